/*
 * Works out placement rectangles, then copies, crops, recolours, rotates and converts pictures
 * pixel by pixel. ClipRect is the shared guard: the block copy and the crop pass their rectangles
 * through it before touching rows. Operations that change a picture's geometry build a second
 * bitmap and move it over the first, so the source stays intact while it is read.
 */
#include "imaging/BitmapUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ImageScale.h"

// A source larger than the destination keeps its full size at offset 0 and overhangs: 48 wide in
// 32 gives X 0, width 48.
TRect CenterRect(TSize Dest, TSize Source) {
  const int X = std::max(0, (Dest.cx - Source.cx) / 2);
  const int Y = std::max(0, (Dest.cy - Source.cy) / 2);
  return Bounds(X, Y, Source.cx, Source.cy);
}

TRect FitRect(TSize Dest, TSize Source) {
  if (Source.cx <= 0 || Source.cy <= 0)
    return Bounds(0, 0, 0, 0);
  const float ScaleX = float(Dest.cx) * 100.0f / float(Source.cx);
  const float ScaleY = float(Dest.cy) * 100.0f / float(Source.cy);
  int W, H;
  // The smaller percentage limits the fit, so the other side cannot overflow. 64x48 into 32x32
  // gives 50 and about 66.7, hence 32x24 placed at (0, 4).
  if (ScaleX <= ScaleY) {
    W = Dest.cx;
    H = int(std::lround(float(Source.cy) * ScaleX / 100.0f));
  } else {
    W = int(std::lround(float(Source.cx) * ScaleY / 100.0f));
    H = Dest.cy;
  }
  return Bounds((Dest.cx - W) / 2, (Dest.cy - H) / 2, W, H);
}

TRect ClipRect(TSize Bounds, TRect R) {
  int W = R.Width(), H = R.Height();
  // The part cut off at the left also comes off the width: Left -3 with width 10 becomes Left 0,
  // width 7.
  if (R.Left < 0) {
    W += R.Left;
    R.Left = 0;
  }
  if (R.Top < 0) {
    H += R.Top;
    R.Top = 0;
  }
  // A rectangle wholly outside ends with size 0, never a negative one.
  W = std::max(0, std::min(W, Bounds.cx - R.Left));
  H = std::max(0, std::min(H, Bounds.cy - R.Top));
  // The parameter Bounds hides the function of that name, hence the qualifier.
  return ::Bounds(R.Left, R.Top, W, H);
}

void BitmapTo24(const TArgbBitmap& Src, TBitmap24& Dest) {
  Dest.Width = Src.Width();
  Dest.Height = Src.Height();
  Dest.Bits.resize(Src.PixelCount() * 3);
  std::uint8_t* Out = Dest.Bits.data();
  for (std::size_t i = 0; i < Src.PixelCount(); ++i, Out += 3) {
    const TRGBQuad& Q = Src.Bits()[i];
    Out[0] = Q.rgbBlue;
    Out[1] = Q.rgbGreen;
    Out[2] = Q.rgbRed;
  }
}

void CopyBlock(const TArgbBitmap& Src, TArgbBitmap& Dest, int X, int Y, int W, int H) {
  TRect R = ClipRect(Dest.Size(), Bounds(X, Y, W, H));
  // Source and destination may differ in size, so the block must fit both.
  R = ClipRect(Src.Size(), R);
  for (int Row = R.Top; Row < R.Bottom; ++Row)
    std::copy_n(Src.Scanline(Row) + R.Left, R.Width(), Dest.Scanline(Row) + R.Left);
}

void CropBitmap(TArgbBitmap& Bitmap, const TRect& R) {
  if (R.Width() == Bitmap.Width() && R.Height() == Bitmap.Height())
    return;
  // A rectangle reaching outside is cut to the bitmap rather than read out of range.
  const TRect C = ClipRect(Bitmap.Size(), R);
  TArgbBitmap Result(C.Width(), C.Height());
  for (int Row = 0; Row < C.Height(); ++Row)
    std::copy_n(Bitmap.Scanline(C.Top + Row) + C.Left, C.Width(), Result.Scanline(Row));
  Bitmap = std::move(Result);
}

// Matches all four bytes, alpha included, so a pixel with the key's colour but another alpha
// stays.
void ReplaceColor(TArgbBitmap& Bitmap, TARGB Key, TARGB Value) {
  const TRGBQuad K = QuadFromARGB(Key), V = QuadFromARGB(Value);
  std::replace(Bitmap.Bits(), Bitmap.Bits() + Bitmap.PixelCount(), K, V);
}

bool CompareBitmaps(const TArgbBitmap& A, const TArgbBitmap& B) { return A == B; }

void RotateBitmap(TArgbBitmap& Bitmap, double Angle, double X, double Y, bool Left) {
  TArgbBitmap Result(Bitmap.Width(), Bitmap.Height());
  // cairo turns clockwise on screen for a positive angle (y points down).
  const double Rad = (Left ? -Angle : Angle) * std::numbers::pi / 180.0;
  const double C = std::cos(Rad), S = std::sin(Rad);
  TAffine M;
  M.xx = C;
  M.yx = S;
  M.xy = -S;
  M.yy = C;
  // These offsets keep (X, Y) fixed: at 90 degrees they are X + Y and Y - X.
  M.x0 = X - C * X + S * Y;
  M.y0 = Y - S * X - C * Y;
  DrawImageTransformed(reinterpret_cast<const std::uint8_t*>(Bitmap.Bits()), Bitmap.Width(), Bitmap.Height(),
                       reinterpret_cast<std::uint8_t*>(Result.Bits()), Result.Width(), Result.Height(), M);
  // The canvas was transparent white where nothing was drawn.
  ReplaceColor(Result, 0, 0x00FFFFFF);
  Bitmap = std::move(Result);
}

std::string ByteToBits(std::uint8_t Value) {
  std::string S(8, '0');
  for (int i = 0; i < 8; ++i)
    if (Value & (0x80 >> i)) S[std::size_t(i)] = '1';
  return S;
}

std::uint8_t BitsToByte(const std::string& Text) {
  unsigned Sum = 0;
  for (std::size_t i = 0; i < 8 && i < Text.size(); ++i)
    Sum += unsigned(Text[i] - '0') * (0x80u >> i);
  // The cast keeps the low eight bits. Short text fills the high bits first: "11" gives 192.
  return std::uint8_t(Sum);
}

void BitmapToPng(const TArgbBitmap& Bitmap, TPngImage& Png) {
  if (Png.ColorType != pctRGBA || Png.BitDepth != 8)
    return;
  Png.Width = Bitmap.Width();
  Png.Height = Bitmap.Height();
  Png.HasTransparency = false;
  Png.Rgba.resize(Bitmap.PixelCount() * 4);
  std::uint8_t* Out = Png.Rgba.data();
  for (std::size_t i = 0; i < Bitmap.PixelCount(); ++i, Out += 4) {
    const TRGBQuad& Q = Bitmap.Bits()[i];
    Out[0] = Q.rgbRed;
    Out[1] = Q.rgbGreen;
    Out[2] = Q.rgbBlue;
    Out[3] = Q.rgbReserved;
  }
}

void PngToBitmap(const TPngImage& Png, TArgbBitmap& Bitmap) {
  Bitmap = TArgbBitmap(Png.Width, Png.Height);
  // With too little pixel data the bitmap stays fully transparent at the PNG's size.
  if (Png.Rgba.size() < Bitmap.PixelCount() * 4)
    return;
  // Palette and grey pictures with a transparency table have on/off transparency:
  // an entry is opaque above 128. Pictures with an alpha channel keep it.
  const bool Binary = Png.HasTransparency && Png.BitDepth <= 8 &&
                      (Png.ColorType == pctPalette || Png.ColorType == pctGrey);
  const std::uint8_t* In = Png.Rgba.data();
  for (std::size_t i = 0; i < Bitmap.PixelCount(); ++i, In += 4) {
    TRGBQuad& Q = Bitmap.Bits()[i];
    Q.rgbRed = In[0];
    Q.rgbGreen = In[1];
    Q.rgbBlue = In[2];
    // Alpha 128 becomes 0 and 129 becomes 255; the colour bytes are kept either way.
    Q.rgbReserved = Binary ? (In[3] > 128 ? 255 : 0) : In[3];
  }
}
