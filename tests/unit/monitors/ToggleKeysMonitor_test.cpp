#include <gtest/gtest.h>

#include "MonitorFixture.h"
#include "monitors/ToggleKeysMonitor.h"

namespace {

struct TFakeKeys : ILockKeySource {
  TLockKeyState State;
  int Reads = 0;
  TLockKeyState Read() override {
    ++Reads;
    return State;
  }
};

struct TFixture : TMonitorFixture<TToggleKeysMonitor, TFakeKeys> {
  TFakeKeys* const Keys = Source;
};

}  // namespace

TEST(TToggleKeysMonitor, AllOffAtStartRaisesNothing) {
  TFixture f;
  f.Monitor.SetAutoRefresh(true);
  EXPECT_EQ(f.Keys->Reads, 1);
  EXPECT_EQ(f.Events, 0);
}

TEST(TToggleKeysMonitor, OneEventPerChangeWithTheNewStates) {
  TFixture f;
  f.Keys->State = {true, false, true};
  f.Monitor.SetAutoRefresh(true);
  EXPECT_EQ(f.Events, 1);

  f.Keys->State.Num = true;
  f.Monitor.Refresh();
  f.Monitor.Refresh();
  EXPECT_EQ(f.Events, 2);
  EXPECT_TRUE(f.Monitor.IsCapsLockEnabled());
  EXPECT_TRUE(f.Monitor.IsNumLockLockEnabled());
  EXPECT_TRUE(f.Monitor.IsScrollLockEnabled());

  // Off and on again between two readings goes unnoticed.
  f.Keys->State.Caps = false;
  f.Keys->State.Caps = true;
  f.Monitor.Refresh();
  EXPECT_EQ(f.Events, 2);
}

TEST(TToggleKeysMonitor, ReportedChangesAreReadAtOnceOnlyWhileSwitchedOn) {
  TFixture f;
  f.Keys->State.Scroll = true;
  f.Keys->OnChanged();
  EXPECT_EQ(f.Events, 0);
  EXPECT_FALSE(f.Monitor.IsScrollLockEnabled());

  f.Monitor.SetAutoRefresh(true);
  EXPECT_EQ(f.Events, 1);
  f.Keys->State.Caps = true;
  f.Keys->OnChanged();
  EXPECT_EQ(f.Events, 2);
  EXPECT_TRUE(f.Monitor.IsCapsLockEnabled());
}
