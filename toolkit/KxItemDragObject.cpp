/*
 * Builds the drag picture anew at each call by letting the item paint itself into a bitmap.
 */
#include "toolkit/KxItemDragObject.h"

#include "toolkit/KxItemBase.h"

TKxItemDragObject::~TKxItemDragObject() = default;

TDragImageList* TKxItemDragObject::GetDragImages() {
  if (!FDragImages) FDragImages = std::make_unique<TDragImageList>();
  FDragImages->Clear();
  if (FWidth <= 0 || FHeight <= 0) return FDragImages.get();
  auto image = std::make_unique<TGPBitmap>(FWidth, FHeight);
  {
    // The inner block ends the canvas before the bitmap it draws on is moved away.
    TCanvas gr(*image);
    gr.Clear(FDarkMode ? 0xFF000000u : 0xFFFFFFFFu);
    if (FItem) FItem->Paint(gr, Rect(0, 0, FWidth, FHeight));
  }
  FDragImages->Add(std::move(image));
  FDragImages->SetDragImage(HotSpot());
  return FDragImages.get();
}
