/*
 * Paints a glyph in a square as wide as the row is high, then the caption after it; with no glyph
 * type the caption starts at the base class's position.
 */
#include "toolkit/KxItemImage.h"

#include "toolkit/PainterBase.h"

TKxItemImage::TKxItemImage(const std::string& Caption, TKxImageType ImageType, const std::string& ImageSource,
                           int Margin, TObject* Data)
    : TKxItemBase(Caption, Margin, Data), FImage(std::make_unique<TKxGlyph>()) {
  FImage->SetImageOptions("Stretch=Fill");
  FImage->SetImageType(ImageType);
  FImage->SetImageSource(ImageSource);
}

void TKxItemImage::Paint(TCanvas& Gr, const TRect& R) {
  const int H = R.Height(), D = calc(16);
  int Start = R.Left + calc(16) + calc(FMargin);
  if (FImage->ImageType() != itNone) {
    int X0 = R.Left + calc(FMargin) + (FShowCaption ? calc(6) : 0);
    TARGB C = 0xFF000000;
    if (CurrentPainter) C = ParentEnabled() ? CurrentPainter->FTextColor : CurrentPainter->FDisabledTextColor;
    // Centres the glyph in the square: with H 40, D 16 and X0 6 it starts 18 from the left and 12
    // from the top, and the caption starts at 46.
    FImage->Draw(Gr, Bounds(X0 + (H - D) / 2, R.Top + (H - D) / 2, D, D), C, Dpi());
    Start = X0 + H;
  }
  if (FShowCaption) PaintCaption(Gr, R, Start);
}
