// Painting the toolkit's controls through the painter into a 900 x 600 surface.
#include <benchmark/benchmark.h>

#include "platform/Canvas.h"
#include "toolkit/KxGlyph.h"
#include "toolkit/KxItemImage.h"
#include "toolkit/Win11Painter.h"

namespace {

// A settings page's worth of controls: 8 cards, each with an icon, two text lines
// and a switch, plus buttons, check boxes, a link, a combo box and a 10-item list.
void PaintPage(TPainter& P, TCanvas& C, TKxGlyph& Icon, const TKxItems& Items, int Dpi) {
  // Runs F inside a viewport placed at X, Y, so each control is drawn in coordinates starting at
  // 0, 0. The pop must follow each push, or the next control would land relative to this one.
  auto At = [&](int X, int Y, int W, int H, auto&& F) {
    C.PushViewport(Bounds(X, Y, W, H));
    F(W, H);
    C.PopViewport();
  };
  // The canvas is reused for each round; clearing it keeps translucent layers from piling up on
  // the last picture.
  C.Clear(TPainter::ColorToArgb(P.FBGCol));
  At(0, 0, 260, 600, [&](int W, int H) {
    P.DrawListView(Dpi, C, Rect(0, 0, W, H), 40, Items, 2, 4, 0, {.Hovered = true}, false, false, true);
  });
  for (int I = 0; I < 8; ++I) {
    // Cards are 62 pixels high at a step of 66, which leaves gaps of 4. The last one starts at 472
    // and ends at 534, just above the buttons at 540.
    int Y = 10 + I * 66;
    At(280, Y, 600, 62, [&](int W, int H) {
      P.DrawBorder(Dpi, C, MakeRectF(0, 0, W, H), 0x80FFFFFF, 0x0FFFFFFF, {}, 0, 0, 0, 0, 8, false, {});
    });
    At(296, Y + 19, 24, 24, [&](int W, int H) { Icon.Draw(C, Rect(0, 0, W, H), P.FTextColor, Dpi); });
    At(336, Y + 8, 300, 24, [&](int W, int H) {
      P.DrawTextBlock(Dpi, C, Rect(0, 0, W, H), "Show the battery percentage", 255, true, 0, tsBody,
                      TKxAlignment::Left, TKxAlignment::Center);
    });
    At(336, Y + 32, 300, 22, [&](int W, int H) {
      P.DrawTextBlock(Dpi, C, Rect(0, 0, W, H), "As a number in the tray icon", 255, true, 0, tsCaption,
                      TKxAlignment::Left, TKxAlignment::Center);
    });
    At(780, Y + 13, 86, 36, [&](int W, int H) {
      // Odd cards are on and even ones off, so both looks are drawn four times per page.
      P.DrawToggle(Dpi, C, Rect(0, 0, W, H), I % 2 ? "On" : "Off", I % 2, {});
    });
  }
  At(280, 540, 150, 38, [&](int W, int H) {
    P.DrawButton(Dpi, C, Rect(0, 0, W - 1, H - 1), "Button", {});
  });
  At(440, 540, 150, 38, [&](int W, int H) {
    P.DrawActiveButton(Dpi, C, Rect(0, 0, W, H), "Save", {.Hovered = true, .Focus = fsKeyboard});
  });
  At(600, 540, 167, 38, [&](int W, int H) {
    P.DrawCheckBox(Dpi, C, Rect(0, 0, W, H), "Only when on", true, {});
  });
}

void BM_PaintSettingsPage(benchmark::State& State) {
  // CurrentPainter must already point to a painter, as it is used without a test.
  TPainter& P = *CurrentPainter;
  TCanvas C(900, 600);
  TKxGlyph Icon;
  Icon.SetImageType(itSymbol);
  Icon.SetImageSource("Setting");
  TKxItems Items;
  // The list is filled once, outside the timing, so the loop measures painting and not the making
  // of items.
  for (const char* S : {"General", "Battery", "Toggle Keys", "About", "Five", "Six", "Seven", "Eight", "Nine", "Ten"})
    Items.push_back(std::make_unique<TKxItemImage>(S, itSymbol, "Home"));
  for (auto _ : State) {
    // Only the DPI passed to the painter changes; the rectangles above stay the same, so both runs
    // cover the same layout.
    PaintPage(P, C, Icon, Items, int(State.range(0)));
    // Inside the loop, so that drawing the canvas may have put off is counted too.
    C.Flush();
    benchmark::DoNotOptimize(C.Data());
  }
}
BENCHMARK(BM_PaintSettingsPage)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

void BM_DrawButton(benchmark::State& State) {
  TPainter& P = *CurrentPainter;
  TCanvas C(150, 38);
  // The same 149 x 37 rectangle as the page's plain button, drawn over itself without clearing or
  // flushing.
  for (auto _ : State) P.DrawButton(96, C, Rect(0, 0, 149, 37), "Button", {});
}
BENCHMARK(BM_DrawButton)->Unit(benchmark::kMicrosecond);

void BM_DrawText(benchmark::State& State) {
  TPainter& P = *CurrentPainter;
  TCanvas C(300, 30);
  for (auto _ : State)
    P.DrawText2(96, C, Rect(0, 0, 300, 30), "Show the battery percentage", true, 0, 14, TKxAlignment::Left,
                TKxAlignment::Center);
}
BENCHMARK(BM_DrawText)->Unit(benchmark::kMicrosecond);

}  // namespace
