/*
 * Adds the rules of an icon to TKxMultiImage: an entry is refused when its width, height and depth
 * are already present, and new entries get a place in viewing order. The base class does the
 * inserting and editing and asks back through CanInsertImage, GetNewImageIndex and NewImage.
 * Loading and saving go through a TIcoIO made for that one call.
 */
#include "imaging/KxIcon.h"

#include <typeinfo>

#include "imaging/IcoIO.h"

int TKxIcon::GetNewImageIndex(int Width, int Height, int BitCount) const {
  if (!CanInsertImage(Width, Height, BitCount))
    return -1;
  if (!FAutoOrderIconImages)
    return ImageCount();
  // Stops at the first entry that ranks below the new one, which relies on the list being in
  // viewing order. With 48 and 16 wide at 32 bits, then 48 wide at 8 bits, a new 32 wide at 32
  // bits gets index 1.
  for (int i = 0; i < ImageCount(); ++i) {
    const Icon::TKxImage* E = Images(i);
    const bool Before = E->DataType() != BitCount ? E->DataType() < BitCount
                        : E->Width() != Width     ? E->Width() < Width
                                                  : E->Height() < Height;
    if (Before)
      return i;
  }
  return ImageCount();
}

bool TKxIcon::CanInsertImage(int Width, int Height, int BitCount) const {
  return GetImage(Width, Height, BitCount) < 0;
}

bool TKxIcon::LoadFromFile(const std::string& FileName) {
  TIcoIO IO(Verbose());
  return IO.LoadFromFile(FileName, *this);
}

bool TKxIcon::SaveToFile(const std::string& FileName) {
  TIcoIO IO(Verbose());
  return IO.SaveToFile(*this, FileName);
}

// Applies the rule of the TKxImageIcon constructor again after a size change, replacing a flag set
// by hand: 256 x 256 at 32 bits turns it on, 256 x 128 turns it off. With nothing selected the
// cast yields null and nothing happens.
void TKxIcon::UpdateSelectedCompress() {
  if (auto* Img = dynamic_cast<Icon::TKxImageIcon*>(Selected()))
    Img->SetCompress(Img->Width() >= 256 && Img->Height() >= 256 && Img->DataType() == 32);
}

bool TKxIcon::Resize(int Width, int Height, bool ResizeImage) {
  if (!TKxMultiImage::Resize(Width, Height, ResizeImage))
    return false;
  UpdateSelectedCompress();
  return true;
}

bool TKxIcon::Expand(int X, int Y, int Width, int Height) {
  if (!TKxMultiImage::Expand(X, Y, Width, Height))
    return false;
  UpdateSelectedCompress();
  return true;
}

bool TKxIcon::Crop(const TRect& R) {
  if (!TKxMultiImage::Crop(R))
    return false;
  UpdateSelectedCompress();
  return true;
}

std::unique_ptr<TKxMultiImage> TKxIcon::Clone() const {
  auto Result = std::make_unique<TKxIcon>();
  Result->SetAutoOrderIconImages(FAutoOrderIconImages);
  int SelectedIndex = -1;
  for (int i = 0; i < ImageCount(); ++i) {
    const Icon::TKxImage* Src = Images(i);
    std::unique_ptr<Icon::TKxImage> Copy = NewImage(Src->Width(), Src->Height(), Src->DataType());
    Copy->Copy(*Src);
    // Placed through the container: a copy keeps the order even if it breaks a rule.
    Result->Image().Add(Copy.release());
    // The selection is remembered by index, since the copy holds other objects. It stays -1 when
    // nothing is selected, and Select ignores that.
    if (Src == Selected())
      SelectedIndex = i;
  }
  Result->Select(SelectedIndex);
  return Result;
}

template <typename TBefore>
bool TKxIcon::BubbleSort(TBefore Swap) {
  if (!FAutoOrderIconImages)
    return true;
  bool Moved = false;
  for (int Pass = 0; Pass < ImageCount() - 1; ++Pass)
    for (int i = 0; i + 1 < ImageCount(); ++i)
      if (Swap(*Images(i), *Images(i + 1))) {
        // Swaps in the container rather than through TKxMultiImage::Exchange, so OrderChanged runs
        // once after the sort and not for each swap.
        Image().Exchange(i, i + 1);
        Moved = true;
      }
  if (Moved)
    OrderChanged();
  return Moved;
}

bool TKxIcon::SortImagesForViewing() {
  // The predicate says when A must move behind B. It is strict, so equal neighbours stay put.
  return BubbleSort([](const Icon::TKxImage& A, const Icon::TKxImage& B) {
    if (A.DataType() != B.DataType()) return A.DataType() < B.DataType();
    if (A.Width() != B.Width()) return A.Width() < B.Width();
    return A.Height() < B.Height();
  });
}

bool TKxIcon::SortImagesForSaving() {
  return BubbleSort([](const Icon::TKxImage& A, const Icon::TKxImage& B) {
    if (A.DataType() != B.DataType()) return B.DataType() < A.DataType();
    if (A.Width() != B.Width()) return A.Width() < B.Width();
    return A.Height() < B.Height();
  });
}

std::unique_ptr<Icon::TKxImage> TKxIcon::NewImage(int Width, int Height, int BitCount) const {
  return std::make_unique<Icon::TKxImageIcon>(Width, Height, BitCount);
}

bool TKxIcon::IsImageType(const Icon::TKxImage& Img) const { return typeid(Img) == typeid(Icon::TKxImageIcon); }
