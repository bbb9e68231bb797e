/*
 * Gives one glyph the control's whole area to draw in and repaints after each change of its
 * settings.
 */
#include "toolkit/KxImage.h"

#include "toolkit/PainterBase.h"

TKxImage::TKxImage() : FImage(std::make_unique<TKxGlyph>()) { SetBounds(Left(), Top(), 300, 300); }

void TKxImage::SetImageType(TKxImageType V) {
  FImage->SetImageType(V);
  Invalidate();
}

void TKxImage::SetImageSource(const std::string& V) {
  FImage->SetImageSource(V);
  Invalidate();
}

void TKxImage::SetImageOptions(const std::string& V) {
  FImage->SetImageOptions(V);
  Invalidate();
}

void TKxImage::Paint(TCanvas& Canvas) {
  // Without a painter the mode counts as light, and the glyph gets opaque black.
  const bool dark = CurrentPainter && CurrentPainter->DarkMode();
  FImage->Draw(Canvas, Rect(0, 0, Width(), Height()), dark ? 0xFFFFFFFF : 0xFF000000, Dpi());
}
