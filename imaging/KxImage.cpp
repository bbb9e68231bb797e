/*
 * Holds the pixels, depth, palette and zoom of one picture and the operations that change its
 * geometry. Resize, Expand and the quarter turns build a second bitmap and move it over the old
 * one, so the source stays intact while it is read. These operations leave depth and palette
 * alone. The icon variant adds a compression flag and a name that travel with Copy.
 */
#include "imaging/KxImage.h"

#include <algorithm>
#include <cmath>

#include "imaging/BitmapUtils.h"
#include "platform/ImageScale.h"

namespace Icon {

namespace {

// Draws Src into Dest at the rectangle (X, Y, W, H), bicubic. At its own size and a
// whole-pixel offset that is a plain copy, which keeps semi-transparent pixels exact.
void DrawInto(const TArgbBitmap& Src, TArgbBitmap& Dest, int X, int Y, int W, int H) {
  // An empty source would divide by zero below. A target side can be 0 too, when Resize rounds it
  // down: 1000 x 1 fitted into 10 x 10 gives a height of 0.
  if (Src.Empty() || Dest.Empty() || W <= 0 || H <= 0)
    return;
  if (W == Src.Width() && H == Src.Height()) {
    // Clipping comes first so that both pointers stay inside their rows. With X = -2, R.Left is 0
    // and copying starts at source column 2.
    const TRect R = ClipRect(Dest.Size(), Bounds(X, Y, W, H));
    for (int Row = R.Top; Row < R.Bottom; ++Row)
      std::copy_n(Src.Scanline(Row - Y) + (R.Left - X), R.Width(), Dest.Scanline(Row) + R.Left);
    return;
  }
  TAffine M;
  M.xx = double(W) / Src.Width();
  M.yy = double(H) / Src.Height();
  M.x0 = X;
  M.y0 = Y;
  DrawImageTransformed(reinterpret_cast<const std::uint8_t*>(Src.Bits()), Src.Width(), Src.Height(),
                       reinterpret_cast<std::uint8_t*>(Dest.Bits()), Dest.Width(), Dest.Height(), M);
}

}  // namespace

TKxImage::TKxImage(int Width, int Height, int DataType) : FBitmap(Width, Height) {
  // Must come before the fills: it gives the palette its slots, and a fill does nothing when there
  // are fewer slots than colours.
  SetDataType(DataType);
  switch (DataType) {
    case 1: FPalette.FillWin2(); break;
    case 4: FPalette.FillWin16(); break;
    case 8: FPalette.FillWin256(); break;
    default: break;
  }
}

// Changes only the nominal depth and the number of palette slots; the pixels are not converted.
void TKxImage::SetDataType(int Value) {
  FDataType = Value;
  FPalette.Resize(Value);
}

void TKxImage::Copy(const TKxImage& From) {
  if (&From == this)
    return;
  FBitmap = From.FBitmap;
  FDataType = From.FDataType;
  FPalette.Copy(From.FPalette);
  FZoom = From.FZoom;
}

// Depth and zoom are not compared.
bool TKxImage::IsEqual(const TKxImage& From) const {
  return FPalette.IsEqual(From.FPalette) && CompareBitmaps(FBitmap, From.FBitmap);
}

void TKxImage::Resize(int Width, int Height, bool ResizeImage) {
  if (Width == FBitmap.Width() && Height == FBitmap.Height())
    return;
  TArgbBitmap Result(Width, Height);
  const int OldW = FBitmap.Width(), OldH = FBitmap.Height();
  if (ResizeImage && OldW > 0 && OldH > 0) {
    // The smaller of the two percentages keeps the proportions and fits the picture inside. From
    // 32 x 32 to 48 x 64 they are 150 and 200, so it becomes 48 x 48 and is drawn at (0, 8).
    const float Scale = std::min(float(Width) * 100.0f / float(OldW), float(Height) * 100.0f / float(OldH));
    const int W = int(std::lround(float(OldW) * Scale / 100.0f));
    const int H = int(std::lround(float(OldH) * Scale / 100.0f));
    DrawInto(FBitmap, Result, int(std::trunc((Width - W) / 2.0)), int(std::trunc((Height - H) / 2.0)), W, H);
  } else {
    // Centres a smaller picture. A larger one would get a negative offset, so it is held at 0: the
    // top left corner stays and the right and bottom are cut off.
    const int X = std::max(0, int(std::trunc((Width - OldW) / 2.0)));
    const int Y = std::max(0, int(std::trunc((Height - OldH) / 2.0)));
    DrawInto(FBitmap, Result, X, Y, OldW, OldH);
  }
  FBitmap = std::move(Result);
}

// X and Y say where the old top left corner lands on the new canvas; negative values cut off the
// left or top. The picture keeps its scale, so its pixels are copied exactly.
bool TKxImage::Expand(int X, int Y, int Width, int Height) {
  if (Width == FBitmap.Width() && Height == FBitmap.Height())
    return true;
  TArgbBitmap Result(Width, Height);
  DrawInto(FBitmap, Result, X, Y, FBitmap.Width(), FBitmap.Height());
  FBitmap = std::move(Result);
  return true;
}

void TKxImage::Crop(const TRect& R) { CropBitmap(FBitmap, R); }

void TKxImage::RotateLeft() {
  // Width and height change places. In a 3 x 2 picture the pixel at (2, 0) goes to (0, 0) of a 2 x
  // 3 one.
  TArgbBitmap Result(FBitmap.Height(), FBitmap.Width());
  // Turning counter-clockwise: the old right column becomes the top row.
  for (int Y = 0; Y < FBitmap.Height(); ++Y)
    for (int X = 0; X < FBitmap.Width(); ++X)
      Result.Scanline(FBitmap.Width() - 1 - X)[Y] = FBitmap.Scanline(Y)[X];
  FBitmap = std::move(Result);
}

void TKxImage::RotateRight() {
  TArgbBitmap Result(FBitmap.Height(), FBitmap.Width());
  // Turning clockwise: the old bottom row becomes the left column.
  for (int Y = 0; Y < FBitmap.Height(); ++Y)
    for (int X = 0; X < FBitmap.Width(); ++X)
      Result.Scanline(X)[FBitmap.Height() - 1 - Y] = FBitmap.Scanline(Y)[X];
  FBitmap = std::move(Result);
}

void TKxImage::Rotate(double Angle, double X, double Y, bool Left) { RotateBitmap(FBitmap, Angle, X, Y, Left); }

TKxImageIcon::TKxImageIcon(int Width, int Height, int DataType)
    : TKxImage(Width, Height, DataType), FCompress(Width >= 256 && Height >= 256 && DataType == 32) {}

void TKxImageIcon::Copy(const TKxImage& From) {
  TKxImage::Copy(From);
  // A plain TKxImage has neither flag nor name, so copying from one keeps the values this entry
  // already had.
  if (const auto* Ico = dynamic_cast<const TKxImageIcon*>(&From)) {
    FCompress = Ico->FCompress;
    FName = Ico->FName;
  }
}

}  // namespace Icon
