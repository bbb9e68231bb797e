// A list entry with a glyph before its caption.
#pragma once

#include "toolkit/KxGlyph.h"
#include "toolkit/KxItemBase.h"

class TKxItemImage : public TKxItemBase {
public:
  TKxItemImage(const std::string& Caption, TKxImageType ImageType, const std::string& ImageSource, int Margin = 0,
               TObject* Data = nullptr);
  void Paint(TCanvas& Gr, const TRect& R) override;

  TKxImageType ImageType() const { return FImage->ImageType(); }
  // The item requests no repaint here; the caller has to invalidate the view.
  void SetImageType(TKxImageType Value) { FImage->SetImageType(Value); }
  const std::string& ImageSource() const { return FImage->ImageSource(); }
  void SetImageSource(const std::string& Value) { FImage->SetImageSource(Value); }
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value) { FShowCaption = Value; }
  // The item keeps ownership, so the pointer must not be freed or outlive it.
  TKxGlyph* Image() const { return FImage.get(); }

private:
  // When false, the glyph also loses its extra left inset.
  bool FShowCaption = true;
  // Created in the constructor and not replaced, so the accessors use it without a null check.
  std::unique_ptr<TKxGlyph> FImage;
};
