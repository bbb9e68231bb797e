// The cost of one unchanged poll of each monitor (the path that runs every 200 ms or
// every second for the life of the program).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "monitors/BatteryMonitor.h"
#include "monitors/ToggleKeysMonitor.h"
#include "platform/linux/SysfsPowerSource.h"

namespace {

const std::string kTree =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/unit/monitors/data/power_supply").string();

void PollSysfs(benchmark::State& State, const std::string& Root) {
  TBatteryMonitor monitor(std::make_unique<TSysfsPowerSource>(Root));
  monitor.Refresh();
  for (auto _ : State) monitor.Refresh();
  benchmark::DoNotOptimize(monitor.Percent());
}

void BM_BatteryPollTwoBatteries(benchmark::State& State) { PollSysfs(State, kTree + "/two_batteries"); }
BENCHMARK(BM_BatteryPollTwoBatteries);

// This machine's own supplies (none on a container or desktop: the listing alone).
void BM_BatteryPollThisMachine(benchmark::State& State) { PollSysfs(State, "/sys/class/power_supply"); }
BENCHMARK(BM_BatteryPollThisMachine);

struct TFixedKeys : ILockKeySource {
  TLockKeyState Read() override { return {true, false, false}; }
};

void BM_LockKeyPoll(benchmark::State& State) {
  TToggleKeysMonitor monitor(std::make_unique<TFixedKeys>());
  monitor.Refresh();
  for (auto _ : State) monitor.Refresh();
  benchmark::DoNotOptimize(monitor.IsCapsLockEnabled());
}
BENCHMARK(BM_LockKeyPoll);

}  // namespace
