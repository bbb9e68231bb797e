/*
 * Checks how the battery monitor turns raw power records into percent, plug and charging states,
 * times and change events. A fake source supplies the records, and the fixture counts the events.
 * Readings reach the monitor by an explicit refresh, by its timer or by the source's own
 * announcement, and all three must lead to the same values. A test changes the fake's record first
 * and then triggers the reading, because the monitor sees nothing until it asks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "MonitorFixture.h"
#include "monitors/BatteryMonitor.h"
#include "platform/MainLoop.h"
#include "platform/Timer.h"

namespace {

struct TFakePower : IPowerSource {
  TPowerStatus Status;
  bool Ok = true;
  int Calls = 0;
  // A failed query counts as a call but leaves S untouched, so a test can see whether the monitor
  // keeps its old values.
  bool GetStatus(TPowerStatus& S) override {
    ++Calls;
    if (Ok) S = Status;
    return Ok;
  }
};

// Both times default to 0xFFFFFFFF, the value for unknown, so a record names a time only where the
// test depends on it.
TPowerStatus Record(std::uint8_t AC, std::uint8_t Flag, std::uint8_t Percent, std::uint32_t Life = 0xFFFFFFFF,
                    std::uint32_t FullLife = 0xFFFFFFFF) {
  TPowerStatus s;
  s.ACLineStatus = AC;
  s.BatteryFlag = Flag;
  s.BatteryLifePercent = Percent;
  s.BatteryLifeTime = Life;
  s.BatteryFullLifeTime = FullLife;
  return s;
}

struct TFixture : TMonitorFixture<TBatteryMonitor, TFakePower> {
  TFakePower* const Power = Source;
};

// A source that tells of each new reading itself, as UPower does.
struct TAnnouncingPower : TFakePower {
  // The record is stored before the announcement, because the monitor queries the source again in
  // response and would otherwise read the old one.
  void Set(const TPowerStatus& S) {
    Status = S;
    if (OnChanged) OnChanged();
  }
  // An interval of 0 asks for no polling, so the monitor's timer stays off.
  unsigned PollInterval() const override { return 0; }
};

}  // namespace

TEST(TBatteryMonitor, DerivesItsValuesFromThePowerRecord) {
  struct TCase {
    const char* Name;
    TPowerStatus In;
    int Percent;
    bool Plugged, Charging;
  } cases[] = {
      {"desktop without battery", Record(1, 128, 255), 100, true, false},
      {"on battery", Record(0, 1, 87, 7500), 87, false, false},
      {"charging", Record(1, 8 | 2, 20), 20, true, true},
      {"AC state unknown counts as unplugged", Record(255, 1, 70), 70, false, false},
      {"flags unknown is not charging", Record(1, 255, 255), 100, true, false},
  };
  for (const TCase& c : cases) {
    // Each case gets a new monitor, so exactly one event is expected and no earlier reading can
    // hide a change. In the last case the flag byte 255 has the charging bit 8 set as well, so
    // unknown must be ruled out before that bit is tested.
    TFixture f;
    f.Power->Status = c.In;
    f.Monitor.Refresh();
    EXPECT_EQ(f.Monitor.Percent(), c.Percent) << c.Name;
    EXPECT_EQ(f.Monitor.IsPlugged(), c.Plugged) << c.Name;
    EXPECT_EQ(f.Monitor.IsCharging(), c.Charging) << c.Name;
    EXPECT_EQ(f.Monitor.LifeTime(), c.In.BatteryLifeTime) << c.Name;
    EXPECT_EQ(f.Events, 1) << c.Name;
  }
}

TEST(TBatteryMonitor, RaisesOneEventPerChangedReadingOnly) {
  TFixture f;
  f.Power->Status = Record(0, 1, 80, 3600, 9000);
  f.Monitor.Refresh();
  f.Monitor.Refresh();
  EXPECT_EQ(f.Events, 1);

  // The remaining time alone is a change.
  f.Power->Status.BatteryLifeTime = 3540;
  f.Monitor.Refresh();
  EXPECT_EQ(f.Events, 2);

  // The full-charge time alone is not, but is visible afterwards.
  f.Power->Status.BatteryFullLifeTime = 8800;
  f.Monitor.Refresh();
  EXPECT_EQ(f.Events, 2);
  EXPECT_EQ(f.Monitor.FullLifeTime(), 8800u);

  // A failed query leaves everything as it was.
  f.Power->Ok = false;
  f.Monitor.Refresh();
  EXPECT_EQ(f.Events, 2);
  EXPECT_EQ(f.Monitor.Percent(), 80);
  EXPECT_EQ(f.Monitor.LifeTime(), 3540u);

  // Percent above 100 is limited, so 100 and 255 read alike.
  f.Power->Ok = true;
  f.Power->Status = Record(1, 1, 100);
  f.Monitor.Refresh();
  // The first of these readings raises event 3. The second is limited to 100 before it is
  // compared, so the count stays at 3.
  f.Power->Status.BatteryLifePercent = 255;
  f.Monitor.Refresh();
  EXPECT_EQ(f.Events, 3);
}

TEST(TBatteryMonitor, AutoRefreshPollsAtOnceEachTimeItIsSwitchedOn) {
  TFixture f;
  EXPECT_FALSE(f.Monitor.AutoRefresh());
  f.Monitor.SetAutoRefresh(true);
  // Switching on again while already on still queries at once, which gives the second call;
  // switching off queries nothing.
  f.Monitor.SetAutoRefresh(true);
  EXPECT_EQ(f.Power->Calls, 2);
  EXPECT_TRUE(f.Monitor.AutoRefresh());
  f.Monitor.SetAutoRefresh(false);
  EXPECT_EQ(f.Power->Calls, 2);
  EXPECT_FALSE(f.Monitor.AutoRefresh());
}

TEST(TBatteryMonitor, PollsEverySecondWhileSwitchedOn) {
  TFixture f;
  f.Power->Status = Record(1, 128, 255);
  f.Monitor.SetAutoRefresh(true);
  ASSERT_EQ(f.Events, 1);
  f.Power->Status = Record(0, 1, 55, 1200);
  const auto start = std::chrono::steady_clock::now();
  // The first event came from switching on, so the second can only come from the timer. The three
  // seconds keep a dead timer from hanging the test, and the 900 ms check below leaves some slack
  // under the one-second period.
  while (f.Events == 1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
    MainLoop::Iterate(true);
  EXPECT_EQ(f.Events, 2);
  EXPECT_EQ(f.Monitor.Percent(), 55);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));

  f.Monitor.SetAutoRefresh(false);
  const int calls = f.Power->Calls;
  // Waiting 1200 ms covers more than one period, so a timer still running would add a call.
  const auto stop = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - stop < std::chrono::milliseconds(1200)) MainLoop::Iterate(false);
  EXPECT_EQ(f.Power->Calls, calls);
}

// Hours and minutes are both cut, not rounded: 7199 s is 1 hour with 3599 s left, which is 59
// minutes. The largest known time, 4294967294 s, is 1193046 hours with 1694 s left, so 28 minutes.
TEST(TBatteryMonitor, DurationText) {
  struct {
    std::uint32_t Seconds;
    const char* Text;
  } cases[] = {
      {0, "0 hr 0 min"},
      {5400, "1 hr 30 min"},
      {7199, "1 hr 59 min"},
      {90000, "25 hr 0 min"},             // not wrapped at a day
      {0xFFFFFFFE, "1193046 hr 28 min"},  // largest known time
      {0xFFFFFFFF, ""},                   // unknown: no made-up duration
  };
  for (const auto& c : cases) EXPECT_EQ(TBatteryMonitor::DurationText(c.Seconds), c.Text) << c.Seconds;

  TFixture f;
  f.Power->Status = Record(0, 1, 90, 0xFFFFFFFF, 36000);
  f.Monitor.Refresh();
  EXPECT_EQ(f.Monitor.LifeTimeString(), "");
  EXPECT_EQ(f.Monitor.FullLifeTimeString(), "10 hr 0 min");
}

TEST(TBatteryMonitor, AnAnnouncingSourceRaisesTheSameEventsAsPollingWithoutATimer) {
  // Unchanged readings, a time-only change, a full-time-only change, a plug-in: the
  // events a reader sees must not depend on how it learns of the readings.
  const TPowerStatus readings[] = {
      Record(0, 1, 80, 3600, 9000), Record(0, 1, 80, 3600, 9000), Record(0, 1, 80, 3540, 9000),
      Record(0, 1, 80, 3540, 8800), Record(1, 8 | 1, 80),       Record(1, 8 | 1, 80),
      Record(1, 1, 100),            Record(1, 1, 255),
  };
  TFixture polled;
  TMonitorFixture<TBatteryMonitor, TAnnouncingPower> told;
  // Both start from the source's first reading (all unknown).
  polled.Monitor.Refresh();
  // Switching on reads at once, which matches the explicit refresh of the polled monitor; both
  // counts therefore start at 1.
  told.Monitor.SetAutoRefresh(true);
  std::vector<int> polledEvents, toldEvents;
  for (const TPowerStatus& r : readings) {
    polled.Power->Status = r;
    polled.Monitor.Refresh();
    told.Source->Set(r);
    polledEvents.push_back(polled.Events);
    toldEvents.push_back(told.Events);
    EXPECT_EQ(told.Monitor.Percent(), polled.Monitor.Percent());
    EXPECT_EQ(told.Monitor.LifeTime(), polled.Monitor.LifeTime());
    EXPECT_EQ(told.Monitor.FullLifeTime(), polled.Monitor.FullLifeTime());
  }
  EXPECT_EQ(toldEvents, polledEvents);
  // The events come from the first real reading, the shorter remaining time, the plug-in and the
  // rise to 100 percent. Repeats, the full-charge time alone and 255 after 100 add none.
  EXPECT_EQ(toldEvents, (std::vector<int>{2, 2, 3, 3, 4, 4, 5, 5}));
  EXPECT_TRUE(told.Monitor.AutoRefresh());
  EXPECT_FALSE(told.Monitor.Timer().Enabled());

  // Switched off, announcements are ignored as the clock is.
  told.Monitor.SetAutoRefresh(false);
  told.Source->Set(Record(0, 1, 50, 100));
  EXPECT_EQ(told.Events, 5);
}

TEST(TBatteryMonitor, FollowsThePaceTheSourceAsksFor) {
  struct TPacedPower : TFakePower {
    unsigned Interval = 1000;
    unsigned PollInterval() const override { return Interval; }
  };
  TMonitorFixture<TBatteryMonitor, TPacedPower> f;
  f.Monitor.SetAutoRefresh(true);
  EXPECT_TRUE(f.Monitor.Timer().Enabled());
  EXPECT_EQ(f.Monitor.Timer().Interval(), 1000u);
  // The source's pace changes (its event source came): the next reading follows it.
  f.Source->Interval = 0;
  // The monitor asks for the interval again with each announced reading, so 0 stops the timer and
  // 30000 starts it again, while automatic refresh stays on throughout.
  f.Source->OnChanged();
  EXPECT_FALSE(f.Monitor.Timer().Enabled());
  f.Source->Interval = 30000;
  f.Source->OnChanged();
  EXPECT_TRUE(f.Monitor.Timer().Enabled());
  EXPECT_EQ(f.Monitor.Timer().Interval(), 30000u);
  f.Monitor.SetAutoRefresh(false);
  EXPECT_FALSE(f.Monitor.Timer().Enabled());
}
