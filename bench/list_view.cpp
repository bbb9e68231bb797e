// Repainting a list view of 1000 items while it scrolls: one wheel step, then one repaint
// of the form's dirty region, at 96 and 144 DPI.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Canvas.h"
#include "forms/Form.h"
#include "toolkit/KxListView.h"

namespace {

void BM_ListViewScrollRepaint(benchmark::State& State) {
  SetFormWindowFactory([](TCustomForm&) { return std::unique_ptr<TFormWindow>(); });
  const int dpi = int(State.range(0));
  {
    TCustomForm form;
    form.SetBounds(0, 0, 400, 700);
    auto* v = form.Adopt(std::make_unique<TKxListView>());
    v->SetBounds(0, 0, 300, 600);
    v->SetDpi(dpi);
    v->BeginUpdate();
    for (int i = 0; i < 1000; ++i) v->AddItem(std::make_unique<TKxItemBase>("Item " + std::to_string(i)));
    v->EndUpdate();
    TCanvas canvas(400, 700);
    int delta = -120;
    for (auto _ : State) {
      form.DispatchMouseWheel(0, delta, {50, 50});
      if (v->Offset() == v->MinOffset()) delta = 120;
      if (v->Offset() == 0) delta = -120;
      form.PaintTo(canvas, v->BoundsRect());
      canvas.Flush();
      benchmark::DoNotOptimize(canvas.Data());
    }
  }
  SetFormWindowFactory(nullptr);
}
BENCHMARK(BM_ListViewScrollRepaint)->Arg(96)->Arg(144)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
