/*
 * Drives the lock key monitor from a fake source whose state each test sets by hand, then compares
 * the number of change events with the number of real changes. A new state reaches the monitor
 * only through a reading, which Refresh, switching on auto refresh or the source's OnChanged
 * brings about. The last test feeds the same readings to a polled and an announcing source and
 * expects identical event counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MonitorFixture.h"
#include "monitors/ToggleKeysMonitor.h"
#include "platform/Timer.h"

namespace {

struct TFakeKeys : ILockKeySource {
  TLockKeyState State;
  int Reads = 0;
  TLockKeyState Read() override {
    ++Reads;
    return State;
  }
};

// The base creates the source and gives it to the monitor, so Keys is a second name for it, valid
// as long as the fixture.
struct TFixture : TMonitorFixture<TToggleKeysMonitor, TFakeKeys> {
  TFakeKeys* const Keys = Source;
};

}  // namespace

TEST(TToggleKeysMonitor, AllOffAtStartRaisesNothing) {
  TFixture f;
  f.Monitor.SetAutoRefresh(true);
  // Switching on reads once straight away, without waiting for the first tick.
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
  // The second reading finds the same state, so the total stops at 2.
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
  // Reported while auto refresh is off, the change is dropped; SetAutoRefresh below finds it with
  // its own reading.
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

TEST(TToggleKeysMonitor, AnAnnouncingSourceRaisesTheSameEventsAsPollingWithoutATimer) {
  struct TAnnouncingKeys : TFakeKeys {
    void Set(TLockKeyState S) {
      State = S;
      if (OnChanged) OnChanged();
    }
    // An interval of 0 asks for no polling, so the monitor leaves its timer off.
    unsigned PollInterval() const override { return 0; }
  };
  // Counts run 0, 1, 1, 2, 3, 3: the first reading equals the starting state, repeats add nothing,
  // and the fifth changes two keys at once yet raises one event.
  const TLockKeyState readings[] = {{false, false, false}, {true, false, false}, {true, false, false},
                                    {true, true, false},   {false, true, true},  {false, true, true}};
  TFixture polled;
  TMonitorFixture<TToggleKeysMonitor, TAnnouncingKeys> told;
  polled.Monitor.SetAutoRefresh(true);
  told.Monitor.SetAutoRefresh(true);
  EXPECT_TRUE(polled.Monitor.Timer().Enabled());
  EXPECT_EQ(polled.Monitor.Timer().Interval(), 200u);
  EXPECT_FALSE(told.Monitor.Timer().Enabled());
  std::vector<int> polledEvents, toldEvents;
  for (const TLockKeyState& r : readings) {
    polled.Keys->State = r;
    polled.Monitor.Refresh();
    // Set announces the change itself, so this monitor needs no Refresh.
    told.Source->Set(r);
    polledEvents.push_back(polled.Events);
    toldEvents.push_back(told.Events);
    EXPECT_EQ(told.Monitor.IsNumLockLockEnabled(), r.Num);
  }
  EXPECT_EQ(toldEvents, polledEvents);
  EXPECT_EQ(toldEvents, (std::vector<int>{0, 1, 1, 2, 3, 3}));
  EXPECT_FALSE(told.Monitor.Timer().Enabled());
}
