/*
 * Manages the entries of a document and carries out edits on the selected one. Each insertion or
 * edit first checks its arguments and asks the virtual CanInsertImage whether the resulting size
 * and depth are allowed, and only then touches the entry. A refusal therefore leaves the document
 * as it was. Subclasses supply the placement rules and the entry class, and can react to changes
 * through SelectionChanged and OrderChanged.
 */
#include "imaging/KxMultiImage.h"

#include <algorithm>
#include <typeinfo>

#include "imaging/DataType.h"

namespace {

bool KnownDepth(int BitCount) {
  return BitCount == 1 || BitCount == 4 || BitCount == 8 || BitCount == 24 || BitCount == 32;
}

}  // namespace

void TKxMultiImage::Select(Icon::TKxImage* Img) {
  // Null, an entry of another document and the current selection are ignored, so SelectionChanged
  // is not raised for them.
  if (!Img || Img == Selected() || FItems.IndexOf(Img) < 0)
    return;
  FItems.UnSelectAll();
  FItems.Select(Img);
  SelectionChanged();
}

// An index out of range gives a null entry, which the other overload ignores.
void TKxMultiImage::Select(int Idx) { Select(FItems.Item(Idx)); }

int TKxMultiImage::Zoom() const {
  const Icon::TKxImage* Img = Selected();
  return Img ? Img->Zoom() : 100;
}

void TKxMultiImage::SetZoom(int Value) {
  if (Icon::TKxImage* Img = Selected())
    Img->SetZoom(Value);
}

// Compares each pair once; an empty list and a single element count as distinct.
bool TKxMultiImage::AreImageParamsDistinct(const std::vector<TImageParams>& Params) {
  for (std::size_t i = 0; i < Params.size(); ++i)
    for (std::size_t j = i + 1; j < Params.size(); ++j)
      if (Params[i] == Params[j])
        return false;
  return true;
}

int TKxMultiImage::InsertNewImage(int Width, int Height, int BitCount) {
  const int Index = GetNewImageIndex(Width, Height, BitCount);
  return Index < 0 ? -1 : InsertNewImage(Width, Height, BitCount, Index);
}

int TKxMultiImage::InsertNewImage(int Width, int Height, int BitCount, int Index) {
  if (Width <= 0 || Height <= 0 || !KnownDepth(BitCount) || !CanInsertImage(Width, Height, BitCount))
    return -1;
  // An index out of range is moved to the nearest end: 10 with three entries becomes 3, which
  // appends. The returned index is the adjusted one.
  Index = std::clamp(Index, 0, FItems.Count());
  std::unique_ptr<Icon::TKxImage> Img = NewImage(Width, Height, BitCount);
  Icon::TKxImage* Raw = Img.release();
  FItems.Insert(Index, Raw);
  // Selecting has to follow the insertion, because Select ignores an entry that the container does
  // not hold.
  Select(Raw);
  return Index;
}

int TKxMultiImage::AddNewImage(int Width, int Height, int BitCount) {
  return InsertNewImage(Width, Height, BitCount, FItems.Count());
}

// Ownership is released only after all checks, so on refusal the caller still has the image. The
// entry goes to the end, whatever order the document keeps.
int TKxMultiImage::AddNewImage(std::unique_ptr<Icon::TKxImage>&& Img) {
  if (!Img || !IsImageType(*Img) || !CanInsertImage(Img->Width(), Img->Height(), Img->DataType()))
    return -1;
  Icon::TKxImage* Raw = Img.release();
  const int Index = FItems.Add(Raw);
  Select(Raw);
  return Index;
}

void TKxMultiImage::DeleteImage(int Index) {
  FItems.Delete(Index);
  // When the deletion leaves nothing selected, the first remaining entry takes over, so the
  // editing methods still have a target.
  if (!Selected() && FItems.Count() > 0)
    Select(0);
}

bool TKxMultiImage::Exchange(int Index1, int Index2) {
  if (!FItems.Exchange(Index1, Index2))
    return false;
  OrderChanged();
  return true;
}

int TKxMultiImage::GetImage(int Width, int Height, int BitCount) const {
  for (int i = 0; i < FItems.Count(); ++i) {
    const Icon::TKxImage* Img = FItems.Item(i);
    if (Img->Width() == Width && Img->Height() == Height && Img->DataType() == BitCount)
      return i;
  }
  return -1;
}

bool TKxMultiImage::BitCount(int BitCount, int PaletteChoice) {
  Icon::TKxImage* Img = Selected();
  if (!Img || !KnownDepth(BitCount))
    return false;
  // The selected entry is left out of this search, which CanInsertImage could not do. That way the
  // same depth can be applied again with another PaletteChoice, while 32 x 32 at 32 bits cannot go
  // to 8 bits if another 32 x 32 at 8 bits exists.
  for (const Icon::TKxImage* Other : FItems)
    if (Other != Img && Other->Width() == Img->Width() && Other->Height() == Img->Height() &&
        Other->DataType() == BitCount)
      return false;
  TDataType::Change(*Img, BitCount, PaletteChoice);
  return true;
}

bool TKxMultiImage::Resize(int Width, int Height, bool ResizeImage) {
  Icon::TKxImage* Img = Selected();
  if (!Img || Width <= 0 || Height <= 0 || !CanInsertImage(Width, Height, Img->DataType()))
    return false;
  Img->Resize(Width, Height, ResizeImage);
  return true;
}

bool TKxMultiImage::Expand(int X, int Y, int Width, int Height) {
  Icon::TKxImage* Img = Selected();
  if (!Img || Width <= 0 || Height <= 0 || !CanInsertImage(Width, Height, Img->DataType()))
    return false;
  return Img->Expand(X, Y, Width, Height);
}

bool TKxMultiImage::Crop(const TRect& R) {
  Icon::TKxImage* Img = Selected();
  // The size is tested before cropping, as the cropped entry must not match one the document
  // refuses.
  if (!Img || R.IsEmpty() || !CanInsertImage(R.Width(), R.Height(), Img->DataType()))
    return false;
  Img->Crop(R);
  return true;
}

// A square entry keeps its size when turned. Any other needs its swapped size to be free: 32 x 16
// is refused in an icon that has 16 x 32 at the same depth.
bool TKxMultiImage::CanRotate(const Icon::TKxImage& Img) const {
  return Img.Width() == Img.Height() || CanInsertImage(Img.Height(), Img.Width(), Img.DataType());
}

bool TKxMultiImage::RotateEntries(bool All, bool Left) {
  std::vector<Icon::TKxImage*> Targets;
  if (All)
    Targets.assign(FItems.begin(), FItems.end());
  else if (Icon::TKxImage* Img = Selected())
    Targets.push_back(Img);
  if (Targets.empty())
    return false;
  // All targets are checked before the first is turned, so a refusal never leaves the document
  // half rotated.
  for (const Icon::TKxImage* Img : Targets)
    if (!CanRotate(*Img))
      return false;
  for (Icon::TKxImage* Img : Targets)
    Left ? Img->RotateLeft() : Img->RotateRight();
  return true;
}

bool TKxMultiImage::RotateLeft(bool All) { return RotateEntries(All, true); }

bool TKxMultiImage::RotateRight(bool All) { return RotateEntries(All, false); }

std::string TKxMultiImage::GetItemText(int Idx, TTextSize Size) const {
  const Icon::TKxImage* Img = FItems.Item(Idx);
  if (!Img)
    return {};
  const std::string W = std::to_string(Img->Width());
  switch (Size) {
    case TTextSize::tsSmall: return W;
    case TTextSize::tsMedium: return W + " - " + std::to_string(Img->DataType());
    case TTextSize::tsLarge:
      return W + "x" + std::to_string(Img->Height()) + " - " + std::to_string(Img->DataType());
  }
  // Reached only when Size holds none of the named values.
  return {};
}

std::unique_ptr<Icon::TKxImage> TKxMultiImage::NewImage(int Width, int Height, int BitCount) const {
  return std::make_unique<Icon::TKxImage>(Width, Height, BitCount);
}

// Compares the exact class, so a derived class does not pass. A subclass that overrides NewImage
// has to override this as well, or AddNewImage would refuse the very class that NewImage makes.
bool TKxMultiImage::IsImageType(const Icon::TKxImage& Img) const { return typeid(Img) == typeid(Icon::TKxImage); }
