// A monitor over a fake source it owns, counting the change events it raises.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/Classes.h"

template <class TMonitor, class TSource>
struct TMonitorFixture {
  TSource* Source = new TSource;
  TMonitor Monitor{std::unique_ptr<TSource>(Source)};
  int Events = 0;
  TMonitorFixture() {
    Monitor.OnChanged = [this](TObject* Sender) {
      EXPECT_EQ(Sender, &Monitor);
      ++Events;
    };
  }
};
