// Usage:
//   glowdock-monitor-probe lockkeys [--events-only] [SECONDS]
//   glowdock-monitor-probe toggle caps|num|scroll
//   glowdock-monitor-probe battery [--upower | --sysfs ROOT] [SECONDS]
// Watching modes print one line per change (the first line is the start-up reading)
// and end after SECONDS or on SIGTERM.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "monitors/BatteryMonitor.h"
#include "monitors/ToggleKeysMonitor.h"
#include "platform/Keyboard.h"
#include "platform/MainLoop.h"
#include "platform/linux/SysfsPowerSource.h"
#include "platform/Timer.h"
#include "platform/linux/UPowerSource.h"

namespace {

// Wall-clock milliseconds since the Unix epoch, so lines can be matched with other logs. 1000LL
// forces 64-bit arithmetic and the nanoseconds are cut to whole milliseconds: 5 s and 7,900,000 ns
// give 5007. The value can jump when the system clock is set.
long long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

void PrintKeys(const char* Tag, bool Caps, bool Num, bool Scroll) {
  std::printf("%s caps=%d num=%d scroll=%d at=%lld\n", Tag, Caps, Num, Scroll, NowMs());
  // Flushed line by line, since stdout is fully buffered when it goes to a pipe and a reader would
  // otherwise see changes late.
  std::fflush(stdout);
}

int Usage() {
  std::fprintf(stderr,
               "usage: glowdock-monitor-probe lockkeys [--events-only] [SECONDS]\n"
               "       glowdock-monitor-probe toggle caps|num|scroll\n"
               "       glowdock-monitor-probe battery [--upower | --sysfs ROOT] [SECONDS]\n");
  return 2;
}

// Runs the loop for Seconds (0: until terminated).
void RunFor(double Seconds) {
  // The timer is held off until interval and handler are both set, and the last call starts it
  // just for a positive time: 1.5 gives 1500 ms. With 0 it stays off, so it does not end the loop.
  TTimer stop;
  stop.SetEnabled(false);
  stop.SetInterval(static_cast<unsigned>(Seconds * 1000));
  stop.SetOnTimer([](TObject*) { MainLoop::Quit(); });
  stop.SetEnabled(Seconds > 0);
  MainLoop::Run();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  int i = 2;
  if (mode == "toggle") {
    if (argc != 3) return Usage();
    const std::string key = argv[2];
    TLockKey k;
    if (key == "caps") k = TLockKey::lkCaps;
    else if (key == "num") k = TLockKey::lkNum;
    else if (key == "scroll") k = TLockKey::lkScroll;
    else return Usage();
    if (!Keyboard::ToggleLockKey(k)) {
      std::fprintf(stderr, "cannot toggle %s (no display, no XTest or no such key)\n", key.c_str());
      return 1;
    }
    return 0;
  }
  if (mode == "lockkeys") {
    bool eventsOnly = false;
    // Steps past the flag, so that the next argument is read as the seconds.
    if (i < argc && !std::strcmp(argv[i], "--events-only")) eventsOnly = true, ++i;
    // atof gives 0 for text that is no number, which RunFor takes as no time limit.
    const double seconds = i < argc ? std::atof(argv[i]) : 0;
    if (eventsOnly) {
      // The source alone, without the monitor's clock: only pushed changes are seen.
      auto source = Keyboard::CreateLockKeySource();
      // The handler below captures this plain pointer by value. It stays valid because source owns
      // the object until after RunFor returns.
      ILockKeySource* s = source.get();
      const TLockKeyState first = s->Read();
      PrintKeys("ready", first.Caps, first.Num, first.Scroll);
      s->OnChanged = [s] {
        const TLockKeyState k = s->Read();
        PrintKeys("event", k.Caps, k.Num, k.Scroll);
      };
      RunFor(seconds);
      return 0;
    }
    TToggleKeysMonitor monitor;
    // Set before refreshing is turned on, so a change reported from then on has a handler to print
    // it.
    monitor.OnChanged = [&](TObject*) {
      PrintKeys("changed", monitor.IsCapsLockEnabled(), monitor.IsNumLockLockEnabled(), monitor.IsScrollLockEnabled());
    };
    monitor.SetAutoRefresh(true);
    PrintKeys("ready", monitor.IsCapsLockEnabled(), monitor.IsNumLockLockEnabled(), monitor.IsScrollLockEnabled());
    RunFor(seconds);
    return 0;
  }
  if (mode == "battery") {
    // Stays null when neither --upower nor --sysfs ROOT is given, and is handed to the monitor
    // like that.
    std::unique_ptr<IPowerSource> source;
    if (i < argc && !std::strcmp(argv[i], "--upower")) {
      source = std::make_unique<TUPowerSource>();
      ++i;
    } else if (i + 1 < argc && !std::strcmp(argv[i], "--sysfs")) {
      source = std::make_unique<TSysfsPowerSource>(argv[i + 1]);
      i += 2;
    }
    const double seconds = i < argc ? std::atof(argv[i]) : 0;
    // The monitor takes over the source here; the local pointer is null afterwards and must not be
    // used.
    TBatteryMonitor monitor(std::move(source));
    auto print = [&](const char* Tag) {
      std::printf("%s percent=%d plugged=%d charging=%d lifetime=%u fulllifetime=%u text=\"%s\"\n", Tag,
                  monitor.Percent(), monitor.IsPlugged(), monitor.IsCharging(), monitor.LifeTime(),
                  monitor.FullLifeTime(), monitor.LifeTimeString().c_str());
      std::fflush(stdout);
    };
    monitor.OnChanged = [&](TObject*) { print("changed"); };
    monitor.SetAutoRefresh(true);
    print("ready");
    RunFor(seconds);
    return 0;
  }
  return Usage();
}
