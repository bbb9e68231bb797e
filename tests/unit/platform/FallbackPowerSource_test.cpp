#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "monitors/BatteryMonitor.h"
#include "platform/FallbackPowerSource.h"
#include "platform/MainLoop.h"
#include "platform/linux/PowerSupplyUevents.h"
#include "platform/Timer.h"

namespace {

std::string Recorded(const char* Name) {
  std::ifstream in(std::string(GLOWDOCK_TEST_DATA) + "/uevents/" + Name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TPowerStatus OnBattery(std::uint8_t Percent, std::uint32_t Life) {
  TPowerStatus s;
  s.ACLineStatus = TPowerStatus::ACOffline;
  s.BatteryFlag = PowerLevelFlags(Percent);
  s.BatteryLifePercent = Percent;
  s.BatteryLifeTime = Life;
  return s;
}

TPowerStatus OnMains(std::uint8_t Percent) {
  TPowerStatus s;
  s.ACLineStatus = TPowerStatus::ACOnline;
  s.BatteryFlag = PowerLevelFlags(Percent);
  s.BatteryLifePercent = Percent;
  return s;
}

// The daemon: reads only while it is there, and tells of everything itself.
struct TFakeDaemon : IPowerSource {
  bool There = false;
  TPowerStatus Status;
  bool GetStatus(TPowerStatus& S) override {
    if (There) S = Status;
    return There;
  }
  unsigned PollInterval() const override { return 0; }
  void Tell() {
    if (OnChanged) OnChanged();
  }
};

// The kernel's folder: always readable, never tells.
struct TFakeKernel : IPowerSource {
  TPowerStatus Status = OnMains(100);
  int Reads = 0;
  bool GetStatus(TPowerStatus& S) override {
    ++Reads;
    S = Status;
    return true;
  }
};

// A monitor over the fallback source, with the kernel's event socket replaced by one end
// of a datagram pair that the test writes recorded events into.
struct TFallbackFixture {
  TFakeDaemon* Daemon = new TFakeDaemon;
  TFakeKernel* Kernel = new TFakeKernel;
  int Opened = 0;
  int Writer = -1;
  bool EventsWork = true;
  std::unique_ptr<TBatteryMonitor> Monitor;
  int Events = 0;

  explicit TFallbackFixture(bool DaemonThere, bool WithEvents = true) : EventsWork(WithEvents) {
    Daemon->There = DaemonThere;
    Daemon->Status = OnBattery(64, 7200);
    auto factory = [this](std::function<void()> OnEvent) {
      ++Opened;
      if (Writer >= 0) close(Writer);
      Writer = -1;
      int pair[2] = {-1, -1};
      if (EventsWork) {
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair), 0);
        Writer = pair[1];
      }
      return std::make_unique<TPowerSupplyUevents>(std::move(OnEvent), pair[0]);
    };
    Monitor = std::make_unique<TBatteryMonitor>(std::make_unique<TFallbackPowerSource>(
        std::unique_ptr<IPowerSource>(Daemon), std::unique_ptr<IPowerSource>(Kernel), factory));
    Monitor->OnChanged = [this](TObject*) { ++Events; };
    Monitor->SetAutoRefresh(true);
  }
  ~TFallbackFixture() {
    Monitor.reset();
    if (Writer >= 0) close(Writer);
  }

  void Send(const std::string& Datagram) {
    ASSERT_GE(Writer, 0);
    ASSERT_EQ(send(Writer, Datagram.data(), Datagram.size(), 0), ssize_t(Datagram.size()));
  }
  // Runs the loop until nothing more is pending (the timers here are far away).
  void Settle() {
    while (MainLoop::Iterate(false)) {
    }
  }
  const TTimer& Timer() const { return Monitor->Timer(); }
};

}  // namespace

TEST(PowerSupplyUevents, TellsPowerSupplyEventsFromOthers) {
  struct {
    const char* File;
    bool Power;
  } cases[] = {
      {"battery-change.bin", true},
      {"ac-unplug.bin", true},
      {"usb-add.bin", false},
      {"udev-rebroadcast.bin", false},  // udev's copy, not the kernel's
  };
  for (const auto& c : cases) {
    const std::string m = Recorded(c.File);
    ASSERT_FALSE(m.empty()) << c.File;
    EXPECT_EQ(TPowerSupplyUevents::IsPowerSupplyEvent(m.data(), m.size()), c.Power) << c.File;
  }
  // Cut or malformed datagrams are not events.
  const std::string whole = Recorded("ac-unplug.bin");
  EXPECT_FALSE(TPowerSupplyUevents::IsPowerSupplyEvent(whole.data(), 20));
  EXPECT_FALSE(TPowerSupplyUevents::IsPowerSupplyEvent("", 0));
  const std::string fake = std::string("change\0SUBSYSTEM=power_supply\0", 31);
  EXPECT_FALSE(TPowerSupplyUevents::IsPowerSupplyEvent(fake.data(), fake.size()));
  const std::string prefix = std::string("change@/x\0SUBSYSTEM=power_supply_x\0", 35);
  EXPECT_FALSE(TPowerSupplyUevents::IsPowerSupplyEvent(prefix.data(), prefix.size()));
}

TEST(TFallbackPowerSource, WhileTheDaemonRunsNothingPollsAndTheKernelIsNotListenedTo) {
  TFallbackFixture f(true);
  EXPECT_EQ(f.Monitor->Percent(), 64);
  EXPECT_EQ(f.Events, 1);
  EXPECT_FALSE(f.Timer().Enabled());
  EXPECT_EQ(f.Opened, 0);
  EXPECT_EQ(f.Kernel->Reads, 0);
  // The daemon's signal is read at once.
  f.Daemon->Status = OnBattery(63, 7000);
  f.Daemon->Tell();
  EXPECT_EQ(f.Monitor->Percent(), 63);
  EXPECT_EQ(f.Events, 2);
  EXPECT_FALSE(f.Timer().Enabled());
}

TEST(TFallbackPowerSource, TheDaemonLeavingStartsKernelEventsAndASlowPollItsReturnStopsThem) {
  TFallbackFixture f(true);
  f.Kernel->Status = OnBattery(61, 6000);

  f.Daemon->There = false;
  f.Daemon->Tell();
  EXPECT_EQ(f.Monitor->Percent(), 61);
  EXPECT_EQ(f.Monitor->LifeTime(), 6000u);
  EXPECT_EQ(f.Opened, 1);
  ASSERT_TRUE(f.Timer().Enabled());
  // Running down: cheap looks at the percentage between the slow polls.
  EXPECT_EQ(f.Timer().Interval(), TFallbackPowerSource::kPeekMs);

  // Plugged in: the kernel's event wakes the reader at once, not at the next poll.
  f.Kernel->Status = OnMains(100);
  f.Send(Recorded("ac-unplug.bin"));
  f.Settle();
  EXPECT_TRUE(f.Monitor->IsPlugged());
  EXPECT_EQ(f.Events, 3);
  // A resting battery is polled more slowly still.
  EXPECT_EQ(f.Timer().Interval(), TFallbackPowerSource::kRestingMs);

  // Events of other subsystems do not read anything.
  const int reads = f.Kernel->Reads;
  f.Send(Recorded("usb-add.bin"));
  f.Send(Recorded("udev-rebroadcast.bin"));
  f.Settle();
  EXPECT_EQ(f.Kernel->Reads, reads);

  f.Daemon->There = true;
  f.Daemon->Tell();
  EXPECT_EQ(f.Monitor->Percent(), 64);
  EXPECT_FALSE(f.Monitor->IsPlugged());
  EXPECT_FALSE(f.Timer().Enabled());
  // The kernel's socket is closed: its events reach nobody (the writer's peer is gone).
  EXPECT_LT(send(f.Writer, "x", 1, 0), 0);
}

TEST(TFallbackPowerSource, WithoutDaemonOrKernelEventsTheKernelIsReadEverySecond) {
  TFallbackFixture withEvents(false);
  EXPECT_EQ(withEvents.Opened, 1);
  EXPECT_TRUE(withEvents.Monitor->IsPlugged());
  EXPECT_EQ(withEvents.Timer().Interval(), TFallbackPowerSource::kRestingMs);

  TFallbackFixture without(false, false);
  EXPECT_EQ(without.Opened, 1);
  EXPECT_TRUE(without.Timer().Enabled());
  EXPECT_EQ(without.Timer().Interval(), 1000u);
}
