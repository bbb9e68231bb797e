// The image control: a glyph (symbol, font glyph, bitmap or solid colour) drawn into
// the control. Not the image library's picture class of the same name.
#pragma once

#include <memory>
#include <string>

#include "toolkit/KxGlyph.h"
#include "toolkit/KxGraphicControl.h"

class TKxImage : public TKxGraphicControl {
public:
  TKxImage();

  TKxImageType ImageType() const { return FImage->ImageType(); }
  void SetImageType(TKxImageType V);
  const std::string& ImageSource() const { return FImage->ImageSource(); }
  void SetImageSource(const std::string& V);
  const std::string& ImageOptions() const { return FImage->ImageOptions(); }
  void SetImageOptions(const std::string& V);
  // Stored only; bitmaps are rounded through the image option "CornerRadius".
  int CornerRadius() const { return FCornerRadius; }
  void SetCornerRadius(int V) { FCornerRadius = V; Invalidate(); }
  bool IsValid() const { return FImage->IsValid(); }
  TKxGlyph& Image() const { return *FImage; }

  void Paint(TCanvas& Canvas) override;

private:
  std::unique_ptr<TKxGlyph> FImage;
  int FCornerRadius = 0;
};
