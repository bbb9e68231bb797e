/*
 * Fits the label's width to its caption when AutoSize is on, and has the painter draw the text to
 * the right of the scaled margin. The height is never changed here.
 */
#include "toolkit/KxTextBlock.h"

#include <cmath>

#include "toolkit/PainterBase.h"

TKxTextBlock::TKxTextBlock() { SetBounds(Left(), Top(), 167, 38); }

void TKxTextBlock::UpdateSize() {
  if (FAutoSize) {
    int points = 11;
    switch (FTextStyle) {
      case tsCaption: points = 9; break;
      case tsBody: points = 11; break;
      case tsSubtitle: points = 14; break;
      case tsTitle: points = 17; break;
      case tsTitleLarge: points = 24; break;
    }
    // A canvas font of calc(p) points at 96 pixels per inch; widths are whole pixels.
    static TCanvas measure(1, 1);
    // Points become pixels at 96 per inch: a calc result of 9 gives 12.
    const float px = float(MulDiv(calc(points), 96, 72));
    const int text = FCaption.empty() ? 0 : int(std::lround(measure.MeasureString({"Segoe UI", px}, FCaption).Width));
    SetWidth(calc(FTextMargin) + text + calc(20));
  }
  Invalidate();
}

void TKxTextBlock::Paint(TCanvas& Canvas) {
  if (!CurrentPainter) return;
  // WrapLongText is shared by the whole painter, so the destructor restores it on every way out,
  // exceptions included.
  struct TWrap {
    bool Was = TPainter::WrapLongText;
    ~TWrap() { TPainter::WrapLongText = Was; }
  } wrap;
  TPainter::WrapLongText = FWordWrap;
  CurrentPainter->DrawTextBlock(Dpi(), Canvas, Rect(calc(FTextMargin), 0, Width(), Height()), FCaption, FOpacity,
                                FShowDisabled ? Enabled() : true, FFontStyle, FTextStyle, FHorizAlignment,
                                FVertAlignment);
}
