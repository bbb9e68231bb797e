#include "imaging/KxImage.h"

#include <gtest/gtest.h>

#include "imaging/BitmapUtils.h"

using Icon::TKxImage;
using Icon::TKxImageIcon;

namespace {

// Opaque pixels that encode their own position.
void Number(TArgbBitmap& B) {
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) B.SetPixel(X, Y, MakeARGB(255, std::uint8_t(X), std::uint8_t(Y), 7));
}

// The rectangle covered by pixels with any alpha.
TRect Covered(const TArgbBitmap& B) {
  TRect R{B.Width(), B.Height(), 0, 0};
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X)
      if (B.Scanline(Y)[X].rgbReserved) {
        R.Left = std::min(R.Left, X);
        R.Top = std::min(R.Top, Y);
        R.Right = std::max(R.Right, X + 1);
        R.Bottom = std::max(R.Bottom, Y + 1);
      }
  return R;
}

}  // namespace

TEST(KxImage, CreateByDepth) {
  TKxImage I32(16, 16, 32);
  EXPECT_FALSE(I32.HasPalette());
  EXPECT_EQ(I32.Palette().Count(), 0);
  EXPECT_EQ(I32.Zoom(), 100);
  EXPECT_EQ(I32.Bitmap().Pixel(15, 15), 0u);
  TKxImage I4(3, 5, 4);
  EXPECT_TRUE(I4.HasPalette());
  ASSERT_EQ(I4.Palette().Count(), 16);
  EXPECT_EQ(I4.Palette()[9], 0xFFFF0000u);
  EXPECT_EQ(TKxImage(2, 2, 1).Palette()[1], 0xFFFFFFFFu);
  EXPECT_EQ(TKxImage(2, 2, 8).Palette()[7], 0xFFF02C00u);

  EXPECT_FALSE(TKxImageIcon(16, 16, 32).Compress());
  EXPECT_TRUE(TKxImageIcon(256, 256, 32).Compress());
  EXPECT_FALSE(TKxImageIcon(256, 256, 8).Compress());
  EXPECT_FALSE(TKxImageIcon(256, 255, 32).Compress());
}

TEST(KxImage, CopyAndIsEqual) {
  TKxImageIcon A(4, 3, 8);
  Number(A.Bitmap());
  A.SetZoom(250);
  A.SetName("big");
  A.SetCompress(true);
  TKxImageIcon B(1, 1, 32);
  EXPECT_FALSE(B.IsEqual(A));
  B.Copy(A);
  EXPECT_TRUE(B.IsEqual(A));
  EXPECT_EQ(B.DataType(), 8);
  EXPECT_EQ(B.Zoom(), 250);
  EXPECT_EQ(B.Name(), "big");
  EXPECT_TRUE(B.Compress());
  B.Palette()[3] = 1;
  EXPECT_FALSE(B.IsEqual(A));

  TKxImage Plain(1, 1, 32);
  Plain.Copy(A);  // a plain image takes the picture only
  EXPECT_TRUE(Plain.IsEqual(A));
  TKxImageIcon C(1, 1, 32);
  C.Copy(Plain);  // from a plain image: Compress and Name stay
  EXPECT_FALSE(C.Compress());
  EXPECT_EQ(C.Name(), "");
}

TEST(KxImage, ResizeScalesIntoTheMiddle) {
  TKxImage I(32, 16, 32);
  I.Bitmap().Clear(0xFF3366CC);
  I.Resize(64, 64, true);
  ASSERT_EQ(I.Bitmap().Size(), (TSize{64, 64}));
  EXPECT_EQ(Covered(I.Bitmap()), Bounds(0, 16, 64, 32));
  // A flat colour stays that colour, edges included (the edge is mirrored, not darkened).
  EXPECT_EQ(I.Bitmap().Pixel(0, 16), 0xFF3366CCu);
  EXPECT_EQ(I.Bitmap().Pixel(63, 47), 0xFF3366CCu);
  EXPECT_EQ(I.Bitmap().Pixel(31, 30), 0xFF3366CCu);

  TKxImage K(10, 4, 32);
  Number(K.Bitmap());
  const TArgbBitmap Old = K.Bitmap();
  K.Resize(14, 6, false);  // own size, centred
  EXPECT_EQ(Covered(K.Bitmap()), Bounds(2, 1, 10, 4));
  EXPECT_EQ(K.Bitmap().Pixel(2, 1), Old.Pixel(0, 0));
  K.Resize(6, 2, false);  // smaller: negative offsets count as 0
  EXPECT_EQ(K.Bitmap().Pixel(0, 0), 0u);
  EXPECT_EQ(K.Bitmap().Pixel(2, 1), Old.Pixel(0, 0));
}

TEST(KxImage, ExpandCropRotate) {
  TKxImage I(3, 2, 32);
  Number(I.Bitmap());
  I.Bitmap().SetPixel(1, 1, 0x40102030);  // semi-transparent survives 1:1 placement exactly
  const TArgbBitmap Old = I.Bitmap();
  EXPECT_TRUE(I.Expand(2, 1, 6, 4));
  EXPECT_EQ(Covered(I.Bitmap()), Bounds(2, 1, 3, 2));
  EXPECT_EQ(I.Bitmap().Pixel(3, 2), 0x40102030u);
  I.Crop(Bounds(2, 1, 3, 2));
  EXPECT_TRUE(CompareBitmaps(I.Bitmap(), Old));

  I.RotateRight();  // clockwise: old bottom-left goes to top-left
  ASSERT_EQ(I.Bitmap().Size(), (TSize{2, 3}));
  EXPECT_EQ(I.Bitmap().Pixel(0, 0), Old.Pixel(0, 1));
  EXPECT_EQ(I.Bitmap().Pixel(1, 0), Old.Pixel(0, 0));
  EXPECT_EQ(I.Bitmap().Pixel(1, 2), Old.Pixel(2, 0));
  I.RotateLeft();
  EXPECT_TRUE(CompareBitmaps(I.Bitmap(), Old));
  I.RotateLeft();  // counter-clockwise: old top-right goes to top-left
  EXPECT_EQ(I.Bitmap().Pixel(0, 0), Old.Pixel(2, 0));
  EXPECT_EQ(I.Bitmap().Pixel(1, 2), Old.Pixel(0, 1));
}

TEST(KxImage, RotateByAngleAboutAPoint) {
  // A bar on the right of the centre turns to the top (left turn) or the bottom (right turn).
  TKxImage I(21, 21, 32);
  for (int X = 12; X < 20; ++X)
    for (int Y = 9; Y < 12; ++Y) I.Bitmap().SetPixel(X, Y, 0xFFFF0000);
  TKxImage L(1, 1, 32), R(1, 1, 32);
  L.Copy(I);
  R.Copy(I);
  L.Rotate(90, 10.5, 10.5, true);
  R.Rotate(90, 10.5, 10.5, false);
  EXPECT_EQ(L.Bitmap().Pixel(10, 15) >> 24, 0u);
  EXPECT_EQ(L.Bitmap().Pixel(10, 4), 0xFFFF0000u);
  EXPECT_EQ(R.Bitmap().Pixel(10, 16), 0xFFFF0000u);
  EXPECT_EQ(R.Bitmap().Pixel(10, 4) >> 24, 0u);
  EXPECT_EQ(R.Bitmap().Pixel(0, 0), 0x00FFFFFFu);  // the canvas is transparent white
  EXPECT_EQ(Covered(R.Bitmap()), Bounds(9, 12, 3, 8));
}
