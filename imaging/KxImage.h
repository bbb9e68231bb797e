// A picture of the image library: a straight-alpha ARGB bitmap with a nominal bit
// depth and, for 1, 4 and 8 bits, a palette. The toolkit has an image control of the
// same class name, so these classes live in the namespace Icon.
#pragma once

#include <memory>
#include <string>

#include "imaging/ArgbBitmap.h"
#include "imaging/KxPalette.h"

namespace Icon {

class TKxImage {
public:
  // A transparent bitmap of that size and depth; the standard Windows palette for 1, 4, 8 bits.
  TKxImage(int Width, int Height, int DataType);
  virtual ~TKxImage() = default;
  TKxImage(const TKxImage&) = delete;
  TKxImage& operator=(const TKxImage&) = delete;

  virtual void Copy(const TKxImage& From);
  virtual bool IsEqual(const TKxImage& From) const;

  TArgbBitmap& Bitmap() { return FBitmap; }
  const TArgbBitmap& Bitmap() const { return FBitmap; }
  TKxPalette& Palette() { return FPalette; }
  const TKxPalette& Palette() const { return FPalette; }
  int DataType() const { return FDataType; }
  void SetDataType(int Value);
  bool HasPalette() const { return FDataType == 1 || FDataType == 4 || FDataType == 8; }
  int Zoom() const { return FZoom; }
  void SetZoom(int Value) { FZoom = Value; }
  int Width() const { return FBitmap.Width(); }
  int Height() const { return FBitmap.Height(); }

  void Resize(int Width, int Height, bool ResizeImage);
  bool Expand(int X, int Y, int Width, int Height);
  void Crop(const TRect& R);
  void RotateLeft();
  void RotateRight();
  void Rotate(double Angle, double X, double Y, bool Left);

private:
  TArgbBitmap FBitmap;
  int FDataType = 32;
  TKxPalette FPalette;
  int FZoom = 100;
};

class TKxImageIcon : public TKxImage {
public:
  // As TKxImage; Compress is set for 32-bit entries of at least 256 x 256.
  TKxImageIcon(int Width, int Height, int DataType);
  void Copy(const TKxImage& From) override;

  TPoint ScrollPos() const { return FPos; }
  void SetScrollPos(TPoint Value) { FPos = Value; }
  bool Compress() const { return FCompress; }
  void SetCompress(bool Value) { FCompress = Value; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }

private:
  TPoint FPos;
  bool FCompress = false;
  std::string FName;
};

}  // namespace Icon
