// Painting the gallery form: one full repaint of the back buffer, light and dark, at
// 96 and 144 DPI (the form at its designed 900 x 600, and at 144 DPI also scaled up).
#include <benchmark/benchmark.h>

#include "platform/Canvas.h"
#include "forms/Form.h"
#include "tools/gallery/GalleryForm.h"

namespace {

void BM_GalleryRepaint(benchmark::State& State) {
  SetFormWindowFactory([](TCustomForm&) { return std::unique_ptr<TFormWindow>(); });
  const int dpi = int(State.range(0));
  const bool dark = State.range(1) != 0;
  const bool keepSize = State.range(2) != 0;
  TGalleryForm form;
  form.ApplyDark(dark);
  form.ApplyDpi(dpi);
  if (keepSize) form.SetBounds(0, 0, 900, 600);
  form.Show();
  TCanvas& buffer = form.Buffer();
  for (auto _ : State) {
    form.InvalidateRect(form.ClientRect());
    form.Update();
    buffer.Flush();
    benchmark::DoNotOptimize(buffer.Data());
  }
  State.counters["width"] = form.Width();
  State.counters["height"] = form.Height();
  form.Hide();
  SetFormWindowFactory(nullptr);
}
// dpi, dark, keep the 900 x 600 size
BENCHMARK(BM_GalleryRepaint)
    ->Args({96, 0, 1})
    ->Args({96, 1, 1})
    ->Args({144, 0, 1})
    ->Args({144, 1, 1})
    ->Args({144, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
