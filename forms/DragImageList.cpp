/*
 * Shows a drag picture in a popup form that is made at the first BeginDrag and only hidden between
 * drags. Place works out the popup's bounds from the pointer, the hot spot and the picture's size,
 * so it needs both a form and a picture. BeginDrag makes sure of these before it sets FDragging,
 * and the other callers reach Place only while that flag is set.
 */
#include "forms/DragImageList.h"

#include "forms/Form.h"
#include "platform/Canvas.h"

// The popup behind the list: exactly the picture's size, painted with the picture.
class TDragImageList::TImageForm : public TCustomForm {
public:
  explicit TImageForm(const TDragImageList& List) : TCustomForm(TFormKind::fkPopup), FList(List) {
    SetCaption("DragImage");
  }
  // The pointer must reach the windows below: the drop target and the view itself.
  bool InputTransparent() const override { return true; }
  void Paint(TCanvas& Canvas) override {
    const TGPBitmap* img = FList.Image();
    if (!img) return;
    Canvas.Clear(0);
    Canvas.SetInterpolationMode(TInterpolationMode::NearestNeighbor);
    Canvas.DrawImage(*img, TGPRectF{0, 0, float(img->Width()), float(img->Height())});
  }

private:
  const TDragImageList& FList;
};

TDragImageList::TDragImageList() = default;

TDragImageList::~TDragImageList() = default;

TCustomForm* TDragImageList::Window() const { return FForm.get(); }

void TDragImageList::Clear() {
  // The drag must end before the picture goes, because Place reads FImage while FDragging is set.
  EndDrag();
  FImage.reset();
  FHotSpot = {};
}

void TDragImageList::Add(std::unique_ptr<TGPBitmap> Image) {
  FImage = std::move(Image);
  if (!FDragging) return;
  if (!FImage) {
    EndDrag();
    return;
  }
  Place(FPos);
  FForm->InvalidateRect(FForm->ClientRect());
  FForm->Update();
}

void TDragImageList::SetDragImage(TPoint HotSpot) {
  FHotSpot = HotSpot;
  if (FDragging) Place(FPos);
}

bool TDragImageList::BeginDrag(TPoint ScreenPos) {
  if (!FImage || FImage->Width() <= 0 || FImage->Height() <= 0) return false;
  if (!FForm) FForm = std::make_unique<TImageForm>(*this);
  FDragging = true;
  Place(ScreenPos);
  FForm->InvalidateRect(FForm->ClientRect());
  FForm->Show();
  return true;
}

void TDragImageList::DragMove(TPoint ScreenPos) {
  if (FDragging) Place(ScreenPos);
}

void TDragImageList::EndDrag() {
  if (!FDragging) return;
  FDragging = false;
  if (FForm) FForm->Hide();
}

void TDragImageList::Place(TPoint ScreenPos) {
  FPos = ScreenPos;
  // With the pointer at (500, 300) and a hot spot of (10, 20), the popup's corner lands at (490,
  // 280).
  FForm->SetBounds(ScreenPos.X - FHotSpot.X, ScreenPos.Y - FHotSpot.Y, FImage->Width(), FImage->Height());
}
