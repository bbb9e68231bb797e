// A grid entry showing a picture file with rounded corners.
#pragma once

#include "toolkit/KxItemBase.h"

class TKxItemBitmap : public TKxItemBase {
public:
  // The file name is also the caption.
  TKxItemBitmap(const std::string& Filename, int Margin = 0, TObject* Data = nullptr);
  void Paint(TCanvas& Gr, const TRect& R) override;

  TGPBitmap* Bitmap() const { return FBitmap.get(); }
  int CornerRadius() const { return FCornerRadius; }
  // Stores the radius and returns the item, for chaining at creation.
  TKxItemBitmap* SetCornerRadius(int Value) {
    FCornerRadius = Value;
    return this;
  }

private:
  std::unique_ptr<TGPBitmap> FBitmap;
  int FCornerRadius = 0;
};
