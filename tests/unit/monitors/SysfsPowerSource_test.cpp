#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "monitors/BatteryMonitor.h"
#include "platform/FallbackPowerSource.h"
#include "platform/Timer.h"
#include "platform/linux/SysfsPowerSource.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTrees = fs::path(GLOWDOCK_TEST_DATA) / "power_supply";
constexpr std::uint32_t kUnknown = TPowerStatus::TimeUnknown;

TPowerStatus Read(const fs::path& Root) {
  TSysfsPowerSource source(Root.string());
  TPowerStatus s;
  EXPECT_TRUE(source.GetStatus(s)) << Root;
  return s;
}

void Write(const fs::path& File, const std::string& Text) {
  fs::create_directories(File.parent_path());
  std::ofstream(File) << Text << "\n";
}

}  // namespace

TEST(TSysfsPowerSource, RecordedTrees) {
  struct {
    const char* Tree;
    int AC, Flag, Percent;
    std::uint32_t Life, FullLife;
  } cases[] = {
      // energy 43.5 of 50 Wh at 10 W
      {"discharging", 0, TPowerStatus::FlagHigh, 87, 15660, 18000},
      // charge-based battery on an adapter: times are unknown on mains
      {"charging", 1, TPowerStatus::FlagCharging, 50, kUnknown, kUnknown},
      {"full", 1, TPowerStatus::FlagHigh, 100, kUnknown, kUnknown},
      {"not_charging", 1, TPowerStatus::FlagHigh, 80, kUnknown, kUnknown},
      // 50 % of 40 Wh and 90 % of 10 Wh: 58 %; 29 Wh left at 5 W
      {"two_batteries", 0, 0, 58, 20880, 36000},
      // only a mouse battery and an idle USB-C port: the machine has none and runs on mains
      {"no_battery", 1, TPowerStatus::FlagNoBattery, 255, kUnknown, kUnknown},
  };
  for (const auto& c : cases) {
    const TPowerStatus s = Read(kTrees / c.Tree);
    EXPECT_EQ(s.ACLineStatus, c.AC) << c.Tree;
    EXPECT_EQ(s.BatteryFlag, c.Flag) << c.Tree;
    EXPECT_EQ(s.BatteryLifePercent, c.Percent) << c.Tree;
    EXPECT_EQ(s.BatteryLifeTime, c.Life) << c.Tree;
    EXPECT_EQ(s.BatteryFullLifeTime, c.FullLife) << c.Tree;
  }
}

TEST(TSysfsPowerSource, FollowsChangedValuesAndSupplies) {
  const fs::path root = fs::temp_directory_path() / ("glowdock-sysfs-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::copy(kTrees / "discharging", root, fs::copy_options::recursive);
  TSysfsPowerSource source(root.string());
  TPowerStatus s;
  ASSERT_TRUE(source.GetStatus(s));
  EXPECT_EQ(s.BatteryLifePercent, 87);

  // The open attribute files are read afresh on every poll.
  Write(root / "BAT0/capacity", "30");
  Write(root / "AC/online", "1");
  Write(root / "BAT0/status", "Charging");
  ASSERT_TRUE(source.GetStatus(s));
  EXPECT_EQ(s.BatteryLifePercent, 30);
  EXPECT_EQ(s.ACLineStatus, 1);
  EXPECT_EQ(s.BatteryFlag, TPowerStatus::FlagLow | TPowerStatus::FlagCharging);
  EXPECT_EQ(s.BatteryLifeTime, kUnknown);

  // A battery plugged in later joins the total; an emptied bay leaves it.
  Write(root / "BAT1/type", "Battery");
  Write(root / "BAT1/present", "1");
  Write(root / "BAT1/status", "Full");
  Write(root / "BAT1/capacity", "100");
  Write(root / "BAT1/energy_now", "50000000");
  Write(root / "BAT1/energy_full", "50000000");
  ASSERT_TRUE(source.GetStatus(s));
  EXPECT_EQ(s.BatteryLifePercent, 65);
  Write(root / "BAT1/present", "0");
  ASSERT_TRUE(source.GetStatus(s));
  EXPECT_EQ(s.BatteryLifePercent, 30);

  // The last battery removed: a machine on mains without a battery.
  fs::remove_all(root / "BAT0");
  fs::remove_all(root / "BAT1");
  ASSERT_TRUE(source.GetStatus(s));
  EXPECT_EQ(s.BatteryFlag, TPowerStatus::FlagNoBattery);
  EXPECT_EQ(s.BatteryLifePercent, TPowerStatus::PercentUnknown);
  fs::remove_all(root);
}

TEST(TSysfsPowerSource, MissingFolderMeansNoBatteryUnreadableOneIsAFailure) {
  TPowerStatus s;
  TSysfsPowerSource missing("/nonexistent/power_supply");
  ASSERT_TRUE(missing.GetStatus(s));
  EXPECT_EQ(s.ACLineStatus, TPowerStatus::ACOnline);
  EXPECT_EQ(s.BatteryFlag, TPowerStatus::FlagNoBattery);

  TSysfsPowerSource notAFolder(kTrees / "discharging/AC/online");
  EXPECT_FALSE(notAFolder.GetStatus(s));
}

// A battery that sends no kernel events, read through the fallback source by the monitor;
// the timer's ticks are driven by hand.
TEST(TSysfsPowerSource, AMovedPercentageShowsAtTheNextPeekTheRestAtTheSlowPoll) {
  struct TNoDaemon : IPowerSource {
    bool GetStatus(TPowerStatus&) override { return false; }
    unsigned PollInterval() const override { return 0; }
  };
  struct TSilentEvents : IPowerEvents {
    bool Active() const override { return true; }
  };
  const fs::path root = fs::temp_directory_path() / ("glowdock-peek-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::copy(kTrees / "discharging", root, fs::copy_options::recursive);
  TBatteryMonitor monitor(std::make_unique<TFallbackPowerSource>(
      std::make_unique<TNoDaemon>(), std::make_unique<TSysfsPowerSource>(root.string()),
      [](std::function<void()>) { return std::make_unique<TSilentEvents>(); }));
  int events = 0;
  monitor.OnChanged = [&](TObject*) { ++events; };
  monitor.SetAutoRefresh(true);
  ASSERT_EQ(monitor.Percent(), 87);
  ASSERT_EQ(monitor.LifeTime(), 15660u);
  ASSERT_TRUE(monitor.Timer().Enabled());
  EXPECT_EQ(monitor.Timer().Interval(), TFallbackPowerSource::kPeekMs);
  constexpr int kTicksPerPoll = TFallbackPowerSource::kMovingMs / TFallbackPowerSource::kPeekMs;
  static_assert(kTicksPerPoll > 1);

  // Runs the timer N times and says at which tick the remaining time first read Life.
  auto ticksUntil = [&](std::uint32_t Life) {
    for (int tick = 1; tick <= 2 * kTicksPerPoll; ++tick) {
      monitor.Tick();
      if (monitor.LifeTime() == Life) return tick;
    }
    return -1;
  };
  // A new draw is not in the cheap look: the full reading sees it at the slow poll.
  Write(root / "BAT0/power_now", "20000000");
  EXPECT_EQ(ticksUntil(7830), kTicksPerPoll);
  EXPECT_EQ(events, 2);

  // A new percentage shows at the very next tick, as a full reading (the time too) ...
  Write(root / "BAT0/capacity", "86");
  Write(root / "BAT0/energy_now", "43000000");
  monitor.Tick();
  EXPECT_EQ(monitor.Percent(), 86);
  EXPECT_EQ(monitor.LifeTime(), 7740u);
  EXPECT_EQ(events, 3);
  // ... which starts the slow period afresh; unchanged looks read nothing else.
  Write(root / "BAT0/power_now", "10000000");
  EXPECT_EQ(ticksUntil(15480), kTicksPerPoll);
  EXPECT_EQ(events, 4);

  // Plugged in and full, the charge rests: no looks, only the resting poll.
  Write(root / "AC/online", "1");
  Write(root / "BAT0/status", "Full");
  Write(root / "BAT0/capacity", "100");
  monitor.Refresh();
  EXPECT_EQ(monitor.Percent(), 100);
  EXPECT_EQ(monitor.Timer().Interval(), TFallbackPowerSource::kRestingMs);
  Write(root / "BAT0/capacity", "99");
  monitor.Tick();  // the resting poll itself
  EXPECT_EQ(monitor.Percent(), 99);
  fs::remove_all(root);
}
