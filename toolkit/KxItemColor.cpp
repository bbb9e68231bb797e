/*
 * Fills the item's box, inset on all sides, with one colour and rounded corners; the caption is
 * not painted.
 */
#include "toolkit/KxItemColor.h"

#include "toolkit/PainterBase.h"

TKxItemColor::TKxItemColor(TARGB Color, const std::string& Caption, int Margin, TObject* Data)
    : TKxItemBase(Caption, Margin, Data), FColor(Color) {}

void TKxItemColor::Paint(TCanvas& Gr, const TRect& R) {
  if (!CurrentPainter) return;
  Gr.SetSmoothingMode(TSmoothingMode::AntiAlias);
  Gr.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  const TGPRectF Box = MakeRectF(R.Left + calc(3), R.Top + calc(3), R.Width() - calc(6), R.Height() - calc(6));
  // The brush belongs to the shared painter, so its colour must be set before each fill.
  CurrentPainter->Brush.SetColor(FColor);
  Gr.FillPath(CurrentPainter->Brush, TPainter::GetRoundRectPath(Box, calc(8), calc(8), calc(8), calc(8)));
}
