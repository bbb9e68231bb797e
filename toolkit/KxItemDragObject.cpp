#include "toolkit/KxItemDragObject.h"

#include "toolkit/KxItemBase.h"

TKxItemDragObject::~TKxItemDragObject() = default;

TGPBitmap* TKxItemDragObject::GetDragImages() {
  FDragImages.reset();
  if (FWidth <= 0 || FHeight <= 0) return nullptr;
  FDragImages = std::make_unique<TGPBitmap>(FWidth, FHeight);
  TCanvas gr(*FDragImages);
  gr.Clear(FDarkMode ? 0xFF000000u : 0xFFFFFFFFu);
  if (FItem) FItem->Paint(gr, Rect(0, 0, FWidth, FHeight));
  return FDragImages.get();
}
