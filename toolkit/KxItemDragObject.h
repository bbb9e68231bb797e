// The drag object of list and grid views: which item is dragged and the drag image,
// painted by the item itself on black (dark mode) or white.
#pragma once

#include <memory>

#include "forms/DragImageList.h"
#include "platform/Canvas.h"
#include "platform/Classes.h"
#include "platform/Types.h"

class TKxItemBase;
class TKxControl;

class TKxItemDragObject : public TObject {
public:
  explicit TKxItemDragObject(TKxControl* Control) : FControl(Control) {}
  ~TKxItemDragObject() override;

  TKxControl* Control() const { return FControl; }
  TKxItemBase* Item() const { return FItem; }
  void SetItem(TKxItemBase* Value) { FItem = Value; }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value; }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { FHeight = Value; }
  // The hot spot of the drag image.
  int X() const { return FX; }
  void SetX(int Value) { FX = Value; }
  int Y() const { return FY; }
  void SetY(int Value) { FY = Value; }
  bool DarkMode() const { return FDarkMode; }
  void SetDarkMode(bool Value) { FDarkMode = Value; }

  // Repaints the drag image (Width x Height) into the list and returns the list, which
  // shows it on the screen while the drag lasts. The list holds no picture when either
  // size is not positive.
  TDragImageList* GetDragImages();
  // The list once GetDragImages made it, else null.
  TDragImageList* DragImages() const { return FDragImages.get(); }
  TPoint HotSpot() const { return {FX, FY}; }

private:
  TKxControl* FControl;
  std::unique_ptr<TDragImageList> FDragImages;
  TKxItemBase* FItem = nullptr;
  int FHeight = 0, FWidth = 0;
  int FX = 0, FY = 0;
  bool FDarkMode = false;
};
