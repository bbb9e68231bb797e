// The drag image list: the picture of a drag and its hot spot (the point of the picture
// that stays under the pointer), shown on the screen while the drag lasts in a small
// undecorated popup that stays on top, follows the pointer and lets it through to the
// windows below.
#pragma once

#include <memory>

#include "platform/Types.h"

class TGPBitmap;
class TCustomForm;

class TDragImageList {
public:
  TDragImageList();
  ~TDragImageList();
  TDragImageList(const TDragImageList&) = delete;
  TDragImageList& operator=(const TDragImageList&) = delete;

  // Drops the picture and takes it off the screen.
  void Clear();
  // The list's one picture; a picture shown at the moment is replaced on the screen.
  void Add(std::unique_ptr<TGPBitmap> Image);
  const TGPBitmap* Image() const { return FImage.get(); }
  void SetDragImage(TPoint HotSpot);
  TPoint HotSpot() const { return FHotSpot; }

  // Shows the picture with its hot spot at ScreenPos; false when there is none to show.
  bool BeginDrag(TPoint ScreenPos);
  void DragMove(TPoint ScreenPos);
  // Takes the picture off the screen.
  void EndDrag();
  bool Dragging() const { return FDragging; }
  // The popup that shows the picture, once made (tests).
  TCustomForm* Window() const;

private:
  class TImageForm;
  void Place(TPoint ScreenPos);

  std::unique_ptr<TGPBitmap> FImage;
  TPoint FHotSpot;
  TPoint FPos;
  bool FDragging = false;
  std::unique_ptr<TImageForm> FForm;
};
