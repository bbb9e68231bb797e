// Writing a tray icon: one S x S 32-bit entry as an ICO file into a memory stream.
#include <benchmark/benchmark.h>

#include "imaging/IcoIO.h"
#include "imaging/KxIcon.h"

namespace {

void Paint(TArgbBitmap& B) {
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X)
      B.SetPixel(X, Y, MakeARGB(std::uint8_t((X + Y) % 4 ? 255 : 0), std::uint8_t(X * 8), std::uint8_t(Y * 8), 200));
}

// The writer alone, the icon made once.
void BM_IcoWrite32(benchmark::State& State) {
  const int S = int(State.range(0));
  TKxIcon Ico;
  Paint(Ico.Images(Ico.InsertNewImage(S, S, 32))->Bitmap());
  for (auto _ : State) {
    TMemoryStream Stream;
    TIcoIO IO(false);
    IO.SaveToStream(Ico, Stream);
    benchmark::DoNotOptimize(Stream.Memory());
  }
}
BENCHMARK(BM_IcoWrite32)->Arg(16)->Arg(24)->Arg(32);

// As the tray icon composer does it: a new icon, the picture copied in, written, freed.
void BM_IcoBuildAndWrite32(benchmark::State& State) {
  const int S = int(State.range(0));
  TArgbBitmap Picture(S, S);
  Paint(Picture);
  for (auto _ : State) {
    TKxIcon Ico;
    Ico.Images(Ico.InsertNewImage(S, S, 32))->Bitmap() = Picture;
    TMemoryStream Stream;
    TIcoIO IO(false);
    IO.SaveToStream(Ico, Stream);
    benchmark::DoNotOptimize(Stream.Memory());
  }
}
BENCHMARK(BM_IcoBuildAndWrite32)->Arg(16)->Arg(24)->Arg(32);

}  // namespace
