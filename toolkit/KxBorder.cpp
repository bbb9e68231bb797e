#include "toolkit/KxBorder.h"

#include "monitors/KxColorUtils.h"
#include "toolkit/PainterBase.h"

TKxBorder::TKxBorder() { SetBounds(Left(), Top(), 200, 200); }

TARGB TKxBorder::GetBackgroundColor() {
  const TARGB inherited = TKxControl::GetBackgroundColor();
  if (FNoFill || !CurrentPainter) return inherited;
  return BlendColors(inherited, CurrentPainter->DarkMode() ? FDarkColor : FLightColor);
}

void TKxBorder::Paint(TCanvas& Canvas) {
  // Behind the card lies what lies behind the control; the card's own colour comes from
  // DrawBorder alone, so that it equals what the children paint (GetBackgroundColor).
  PaintBackground(Canvas, TKxControl::GetBackgroundColor());
  if (!CurrentPainter) return;
  Canvas.SetSmoothingMode(TSmoothingMode::AntiAlias);
  const TKxCorners rounded{.TopLeft = FRoundTLCorner,
                           .TopRight = FRoundTRCorner,
                           .BottomLeft = FRoundBLCorner,
                           .BottomRight = FRoundBRCorner};
  CurrentPainter->DrawBorder(Dpi(), Canvas, MakeRectF(0, 0, float(Width()), float(Height())), FLightColor,
                             FDarkColor, rounded, FExtendLeft, FExtendRight, FExtendTop, FExtendBottom,
                             2 * FCornerSize, FNoFill, DrawState());
}
