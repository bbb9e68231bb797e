// Compose = write the state into the theme document, render it, build the ICO stream.
// Counters: heap allocations per compose (every malloc of the process, libraries
// included) and, for the soak run, resident memory before and after 10,000 composes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "themes/IconUtils.h"
#include "themes/Theme.h"

namespace {
std::atomic<long> Allocations{0};
}

// Every heap allocation of the process, the libraries' C code included, goes through
// malloc and its relatives; they are counted here and handed on to the C library.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t N) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(N);
}
void* calloc(std::size_t N, std::size_t Size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(N, Size);
}
void* realloc(void* P, std::size_t N) {
  if (!P) Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(P, N);
}
void* memalign(std::size_t Align, std::size_t N) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(Align, N);
}
void* aligned_alloc(std::size_t Align, std::size_t N) { return memalign(Align, N); }
int posix_memalign(void** P, std::size_t Align, std::size_t N) {
  *P = memalign(Align, N);
  return *P ? 0 : 12;  // ENOMEM
}
void free(void* P) { __libc_free(P); }
}

namespace {

TThemeColors White(bool) { return {0xFFFFFFFF, 0xFF000000}; }

long ResidentKiB() {
  long Pages = 0, Resident = 0;
  if (FILE* F = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
    std::fclose(F);
  }
  return Resident * 4;
}

// Both variants and all documents stay loaded, as in the program.
struct TThemes {
  TBatteryTheme Battery;
  TToggleTheme Toggle;
  TThemes() {
    Battery.SetColorSource(White);
    Toggle.SetColorSource(White);
    Battery.LoadDefault();
    Toggle.LoadDefault();
  }
};
TThemes& Themes() {
  static TThemes T;
  return T;
}

void BM_ComposeBattery(benchmark::State& State) {
  TIconCreator Creator;
  Creator.SetPixelsPerInch(int(State.range(0)) * 6);
  ISVGRoot Doc = Themes().Battery.GetImage(0);
  Creator.GetIconStream(Doc, 50);  // fonts and caches warm
  int Percent = 0;
  long Before = Allocations.load();
  for (auto _ : State) {
    auto Stream = Creator.GetIconStream(Doc, Percent);
    benchmark::DoNotOptimize(Stream->Memory());
    Percent = (Percent + 7) % 101;
  }
  State.counters["allocs"] =
      benchmark::Counter(double(Allocations.load() - Before), benchmark::Counter::kAvgIterations);
}

void BM_ComposeToggle(benchmark::State& State) {
  TIconCreator Creator;
  Creator.SetPixelsPerInch(int(State.range(0)) * 6);
  ISVGRoot Doc = Themes().Toggle.GetImage(0);
  Creator.GetIconStream(Doc, true, false, true);
  int Keys = 0;
  long Before = Allocations.load();
  for (auto _ : State) {
    auto Stream = Creator.GetIconStream(Doc, Keys & 1, Keys & 2, Keys & 4);
    benchmark::DoNotOptimize(Stream->Memory());
    Keys = (Keys + 1) % 8;
  }
  State.counters["allocs"] =
      benchmark::Counter(double(Allocations.load() - Before), benchmark::Counter::kAvgIterations);
}

// The render alone (no ICO), for comparison.
void BM_RenderBattery(benchmark::State& State) {
  int S = int(State.range(0));
  ISVGRoot Doc = Themes().Battery.GetImage(0);
  int Percent = 0;
  for (auto _ : State) {
    auto B = TIconCreator::RenderBatteryBitmap(Doc, S, S, Percent);
    benchmark::DoNotOptimize(B->Bits());
    Percent = (Percent + 7) % 101;
  }
}

void BM_Soak10000(benchmark::State& State) {
  TIconCreator Creator;
  Creator.SetPixelsPerInch(96);
  ISVGRoot Battery = Themes().Battery.GetImage(0);
  ISVGRoot Toggle = Themes().Toggle.GetImage(0);
  for (int I = 0; I < 200; ++I) Creator.GetIconStream(Battery, I % 101);
  long Start = ResidentKiB();
  for (auto _ : State) {
    for (int I = 0; I < 5000; ++I) {
      benchmark::DoNotOptimize(Creator.GetIconStream(Battery, I % 101)->Memory());
      benchmark::DoNotOptimize(Creator.GetIconStream(Toggle, I & 1, I & 2, I & 4)->Memory());
    }
  }
  State.counters["rss_start_KiB"] = double(Start);
  State.counters["rss_end_KiB"] = double(ResidentKiB());
}

}  // namespace

BENCHMARK(BM_ComposeBattery)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeToggle)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderBattery)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Soak10000)->Iterations(1)->Unit(benchmark::kMillisecond);
