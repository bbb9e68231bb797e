// The icon document: at most one entry per size and bit depth, a viewing order and
// a saving order.
#pragma once

#include "imaging/KxMultiImage.h"

class TKxIcon : public TKxMultiImage {
public:
  TKxIcon() = default;

  bool Compress() const { return FCompress; }
  void SetCompress(bool Value) { FCompress = Value; }
  bool AutoOrderIconImages() const { return FAutoOrderIconImages; }
  void SetAutoOrderIconImages(bool Value) { FAutoOrderIconImages = Value; }
  // The entry at Index as an icon entry, null out of range.
  Icon::TKxImageIcon* Icons(int Index) const { return static_cast<Icon::TKxImageIcon*>(Images(Index)); }

  int GetNewImageIndex(int Width, int Height, int BitCount) const override;
  bool CanInsertImage(int Width, int Height, int BitCount) const override;
  int GetImageIndex(int Width, int Height, int BitCount) const { return GetImage(Width, Height, BitCount); }

  bool LoadFromFile(const std::string& FileName) override;
  bool SaveToFile(const std::string& FileName) override;
  bool Resize(int Width, int Height, bool ResizeImage) override;
  bool Expand(int X, int Y, int Width, int Height) override;
  bool Crop(const TRect& R) override;
  std::unique_ptr<TKxMultiImage> Clone() const override;

  // Highest depth first, then largest width, then largest height. Returns whether
  // anything moved (True at once when AutoOrderIconImages is off).
  bool SortImagesForViewing();
  // Lowest depth first, then largest width, then largest height.
  bool SortImagesForSaving();

protected:
  std::unique_ptr<Icon::TKxImage> NewImage(int Width, int Height, int BitCount) const override;
  bool IsImageType(const Icon::TKxImage& Img) const override;

private:
  template <typename TBefore>
  bool BubbleSort(TBefore Swap);
  void UpdateSelectedCompress();

  bool FCompress = true;
  bool FAutoOrderIconImages = true;
};
