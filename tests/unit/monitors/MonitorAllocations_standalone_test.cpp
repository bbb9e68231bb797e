// An unchanged poll of either monitor allocates nothing: operator new and the C heap
// are both counted.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>

#include "monitors/BatteryMonitor.h"
#include "monitors/ToggleKeysMonitor.h"
#include "platform/MainLoop.h"
#include "platform/linux/SysfsPowerSource.h"

extern "C" {
// The C library's own allocator entry points. The replacements below forward to them, because
// calling plain malloc from inside malloc would recurse without end.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {
// Constant-initialised, so they hold valid zeros even for allocations made by static constructors
// before main.
long gNews = 0;
long gMallocs = 0;
}  // namespace

// Defined in the executable, these take the place of the C library's functions for the whole
// process, so calls made inside shared libraries are counted as well.
extern "C" void* malloc(std::size_t N) {
  ++gMallocs;
  return __libc_malloc(N);
}
extern "C" void* calloc(std::size_t N, std::size_t Size) {
  ++gMallocs;
  return __libc_calloc(N, Size);
}
extern "C" void* realloc(void* P, std::size_t N) {
  ++gMallocs;
  return __libc_realloc(P, N);
}
extern "C" void free(void* P) { __libc_free(P); }

// Takes memory from __libc_malloc directly, so a C++ allocation raises gNews alone and the two
// counters never overlap. A request for zero bytes asks for one, since operator new must not
// return null.
void* operator new(std::size_t N) {
  ++gNews;
  if (void* p = __libc_malloc(N ? N : 1)) return p;
  throw std::bad_alloc();
}
// Both forms must release through __libc_free, to match where operator new got the block.
void operator delete(void* P) noexcept { __libc_free(P); }
void operator delete(void* P, std::size_t) noexcept { __libc_free(P); }

namespace {

struct TCounts {
  long News, Mallocs;
};

// Works with differences, so whatever was allocated before the call does not matter. Checks belong
// after Count, otherwise allocations of the test framework would be measured too.
template <class F>
TCounts Count(F Work) {
  const long news = gNews, mallocs = gMallocs;
  Work();
  return {gNews - news, gMallocs - mallocs};
}

struct TFakePower : IPowerSource {
  TPowerStatus Status;
  bool GetStatus(TPowerStatus& S) override {
    S = Status;
    return true;
  }
};

struct TFakeKeys : ILockKeySource {
  TLockKeyState State{true, false, true};
  TLockKeyState Read() override { return State; }
};

}  // namespace

TEST(MonitorAllocations, BatteryPollWithUnchangedRecord) {
  // The monitor takes ownership below; the raw pointer only serves to fill in the record first.
  auto* power = new TFakePower;
  power->Status.ACLineStatus = 0;
  power->Status.BatteryLifePercent = 64;
  power->Status.BatteryLifeTime = 4000;
  TBatteryMonitor monitor{std::unique_ptr<IPowerSource>(power)};
  int events = 0;
  monitor.OnChanged = [&](TObject*) { ++events; };
  // This reading takes in the record and raises the one event expected below; the hundred counted
  // polls then meet equal values and must stay silent.
  monitor.Refresh();
  const TCounts c = Count([&] {
    for (int i = 0; i < 100; ++i) monitor.Refresh();
  });
  EXPECT_EQ(events, 1);
  EXPECT_EQ(c.News, 0);
  EXPECT_EQ(c.Mallocs, 0);
}

TEST(MonitorAllocations, BatteryPollOverSysfs) {
  for (const char* tree : {"discharging", "two_batteries", "no_battery"}) {
    TBatteryMonitor monitor{
        std::make_unique<TSysfsPowerSource>(std::string(GLOWDOCK_TEST_DATA) + "/power_supply/" + tree)};
    // The first poll lists the folder and opens the attribute files; seeing it counted
    // shows the counters are in place.
    const TCounts first = Count([&] { monitor.Refresh(); });
    // One check per counter: operator new bypasses the counted malloc, so neither result could
    // stand in for the other.
    EXPECT_GT(first.News, 0) << tree;
    EXPECT_GT(first.Mallocs, 0) << tree;
    const TCounts c = Count([&] {
      for (int i = 0; i < 100; ++i) monitor.Refresh();
    });
    EXPECT_EQ(c.News, 0) << tree;
    EXPECT_EQ(c.Mallocs, 0) << tree;
  }
}

TEST(MonitorAllocations, LockKeyPollWithUnchangedKeys) {
  TToggleKeysMonitor monitor{std::make_unique<TFakeKeys>()};
  // Takes in the two keys that are on, so that change is handled before counting starts.
  monitor.Refresh();
  const TCounts c = Count([&] {
    for (int i = 0; i < 100; ++i) monitor.Refresh();
  });
  // Proves that the fake was really read, so the zeros do not come from a poll that did nothing.
  EXPECT_TRUE(monitor.IsCapsLockEnabled());
  EXPECT_EQ(c.News, 0);
  EXPECT_EQ(c.Mallocs, 0);
}

// The timer's own tick adds nothing of ours either (the loop itself is the C library's
// business, so only C++ allocations are counted here).
TEST(MonitorAllocations, TimerDrivenLockKeyPolls) {
  TToggleKeysMonitor monitor{std::make_unique<TFakeKeys>()};
  monitor.SetAutoRefresh(true);
  // One pass ahead of the count keeps what the loop allocates on its first run out of the figure.
  MainLoop::Iterate(false);
  const TCounts c = Count([&] {
    // With the monitor's 200 ms timer, ticks fall due at 200, 400, 600, 800 and 1000 ms, which
    // leaves 100 ms to spare for the fifth.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1100);
    while (std::chrono::steady_clock::now() < end) MainLoop::Iterate(false);
  });
  EXPECT_EQ(c.News, 0);
  std::printf("C heap calls of the main loop over five ticks: %ld\n", c.Mallocs);
}
