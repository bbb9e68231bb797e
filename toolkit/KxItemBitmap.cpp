/*
 * Loads a picture once, at creation, and stretches it over the item's box without keeping its
 * proportions; the caption is not painted, and an unreadable picture leaves the box empty.
 */
#include "toolkit/KxItemBitmap.h"

#include <algorithm>

#include "toolkit/PainterBase.h"

TKxItemBitmap::TKxItemBitmap(const std::string& Filename, int Margin, TObject* Data)
    : TKxItemBase(Filename, Margin, Data), FBitmap(TGPBitmap::FromFile(Filename)) {}

void TKxItemBitmap::Paint(TCanvas& Gr, const TRect& R) {
  if (!FBitmap || !FBitmap->Ok()) return;
  Gr.SetInterpolationMode(TInterpolationMode::HighQualityBicubic);
  Gr.SetSmoothingMode(TSmoothingMode::AntiAlias);
  Gr.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  const TGPRectF Box = MakeRectF(R.Left + calc(3), R.Top + calc(3), R.Width() - calc(6), R.Height() - calc(6));
  // The arc is twice the radius, the width of the full corner circle; radius 0 still gives an arc
  // of 1.
  const float Arc = std::max(1, calc(2 * FCornerRadius));
  Gr.SetClip(TPainter::GetRoundRectPath(Box, Arc, Arc, Arc, Arc));
  Gr.DrawImage(*FBitmap, Box);
  Gr.ResetClip();
}
