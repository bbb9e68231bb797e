/*
 * Checks the change of an image to another colour depth and the quantizer that picks and applies
 * palettes. TDataType::Change works in place on pixels, depth and palette, so the tests copy the
 * bitmap first when they compare. Its last argument chooses the palette: 0 where the tests expect
 * one fitted to the picture, 1 and 2 where they expect fixed colours. The ProcessImage calls
 * instead bring an image in line with the depth it already has. The quantizer tests work on plain
 * 24-bit buffers and get back a palette or one palette index per pixel.
 */
#include "imaging/DataType.h"

#include <gtest/gtest.h>

#include <set>

#include "imaging/ColorQuantizer.h"

using Icon::TKxImage;

namespace {

// Alpha is part of the value, so a transparent pixel counts as a colour of its own.
std::set<TARGB> Colours(const TArgbBitmap& B) {
  std::set<TARGB> S;
  for (std::size_t i = 0; i < B.PixelCount(); ++i) S.insert(ARGBFromQuad(B.Bits()[i]));
  return S;
}

}  // namespace

TEST(DataType, ThirtyTwoBitsOnlyRecordsTheDepth) {
  TKxImage I(4, 4, 8);
  I.Bitmap().SetPixel(1, 1, 0x7F123456);
  I.Bitmap().SetPixel(2, 2, 0x01ABCDEF);
  const TArgbBitmap Old = I.Bitmap();
  TDataType::Change(I, 32, 0);
  EXPECT_EQ(I.DataType(), 32);
  EXPECT_FALSE(I.HasPalette());
  EXPECT_EQ(I.Bitmap(), Old);
}

TEST(DataType, PartialTransparencyIsRemoved) {
  TKxImage I(2, 1, 32);
  I.Bitmap().SetPixel(0, 0, 0x7F000000);  // alpha 127: vanishes
  I.Bitmap().SetPixel(1, 0, 0x80000000);  // alpha 128 black over white: 127 grey
  TDataType::Change(I, 24, 0);
  EXPECT_EQ(I.DataType(), 24);
  EXPECT_EQ(I.Bitmap().Pixel(0, 0), 0u);
  EXPECT_EQ(I.Bitmap().Pixel(1, 0), 0xFF7F7F7Fu);
}

TEST(DataType, OneBitWindowsPaletteIsBlackAndWhite) {
  TKxImage I(8, 8, 32);
  // Column 0 is transparent but has a colour, so the 0 expected below also shows that the colour
  // is cleared.
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 8; ++X) I.Bitmap().SetPixel(X, Y, MakeARGB(X == 0 ? 0 : 255, 200, std::uint8_t(X * 30), 90));
  TDataType::Change(I, 1, 1);
  EXPECT_EQ(I.Palette().Colors(), (TColorArray{0xFF000000, 0xFFFFFFFF}));
  for (int Y = 0; Y < 8; ++Y) {
    EXPECT_EQ(I.Bitmap().Pixel(0, Y), 0u);  // transparent stays transparent
    for (int X = 1; X < 8; ++X) {
      const TARGB C = I.Bitmap().Pixel(X, Y);
      // Which of the two a pixel gets is left open; only a value outside the palette fails.
      EXPECT_TRUE(C == 0xFF000000 || C == 0xFFFFFFFF) << std::hex << C;
    }
  }
}

TEST(DataType, OptimisedPaletteKeepsFewColoursExactly) {
  TKxImage I(16, 16, 32);
  // Two of the greys differ by a single step of blue, so merging near colours would break the
  // exact comparison. Five colours and black fit easily into 16 entries.
  const TARGB Set[] = {0xFF102030, 0xFFFEFDFC, 0xFF808081, 0xFF808080, 0xFF00FF00};
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) I.Bitmap().SetPixel(X, Y, Set[(X + Y * 3) % 5]);
  I.Bitmap().SetPixel(0, 0, 0);  // one transparent pixel
  const TArgbBitmap Old = I.Bitmap();
  TDataType::Change(I, 4, 0);
  EXPECT_EQ(I.Bitmap(), Old);
  for (TARGB C : Set) EXPECT_GE(I.Palette().GetPaletteIndex(C), 0) << std::hex << C;
  EXPECT_GE(I.Palette().GetPaletteIndex(0xFF000000), 0);  // black is always there
  // The call runs first and the bitmap is compared after it, so a true result is accepted as long
  // as the pixels stay the same.
  EXPECT_FALSE(TDataType::ProcessImageWithoutAsk(I) && I.Bitmap() != Old);
}

TEST(DataType, ManyColoursReduceToThePalette) {
  TKxImage I(64, 64, 32);
  // Gives 64 * 64 = 4096 different colours, more than the 16 or 256 entries can hold.
  for (int Y = 0; Y < 64; ++Y)
    for (int X = 0; X < 64; ++X) I.Bitmap().SetPixel(X, Y, MakeARGB(255, std::uint8_t(X * 4), std::uint8_t(Y * 4), 128));
  for (int Depth : {4, 8}) {
    TKxImage C(1, 1, 32);
    // Each depth starts from the untouched picture; Copy brings the size along, as C is read at 64
    // x 64 below.
    C.Copy(I);
    TDataType::Change(C, Depth, 0);
    const auto Used = Colours(C.Bitmap());
    EXPECT_LE(int(Used.size()), 1 << Depth);
    for (TARGB Col : Used) EXPECT_GE(C.Palette().GetPaletteIndex(Col), 0);
    // The palette follows the picture: the average error stays small.
    double Err = 0;
    for (int Y = 0; Y < 64; ++Y)
      for (int X = 0; X < 64; ++X) {
        const TARGB A = I.Bitmap().Pixel(X, Y), B = C.Bitmap().Pixel(X, Y);
        // The shifts pick blue, green and red; alpha is left out, hence the 3 in the divisor
        // below.
        for (int S : {0, 8, 16}) Err += std::abs(int((A >> S) & 255) - int((B >> S) & 255));
      }
    EXPECT_LT(Err / (64 * 64 * 3), Depth == 8 ? 6 : 20) << Depth;
  }
}

TEST(DataType, MacintoshPalette) {
  TKxImage I(2, 1, 32);
  I.Bitmap().SetPixel(0, 0, 0xFFFFFFFF);
  I.Bitmap().SetPixel(1, 0, 0xFFFCF305);
  TDataType::Change(I, 4, 2);
  EXPECT_EQ(I.Palette()[1], 0xFFFCF305u);
  EXPECT_EQ(I.Bitmap().Pixel(1, 0), 0xFFFCF305u);
}

TEST(DataType, ProcessImageRules) {
  // 32 bits: nothing to do.
  TKxImage A(2, 2, 32);
  A.Bitmap().SetPixel(0, 0, 0x80112233);
  EXPECT_FALSE(TDataType::ProcessImage(A));
  EXPECT_EQ(A.Bitmap().Pixel(0, 0), 0x80112233u);

  // 24 bits: partial transparency removed, no palette to fit.
  TKxImage B(2, 2, 24);
  B.Bitmap().SetPixel(0, 0, 0x80000000);
  EXPECT_TRUE(TDataType::ProcessImageWithoutAsk(B));
  EXPECT_EQ(B.Bitmap().Pixel(0, 0), 0xFF7F7F7Fu);

  // 1 bit with a stray colour: mapped onto the existing palette.
  TKxImage C(2, 1, 1);
  // The stray blue 0xF0 is 15 steps from this entry and far from black, so it must land here while
  // the entry itself stays unchanged.
  C.Palette()[1] = 0xFF0000FF;
  C.Bitmap().SetPixel(0, 0, 0xFF0000F0);
  EXPECT_TRUE(TDataType::ProcessImageWithoutAsk(C));
  EXPECT_EQ(C.Bitmap().Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(C.Palette()[1], 0xFF0000FFu);

  // 4 bits with a stray colour: a new palette that holds it.
  TKxImage D(2, 1, 4);
  D.Bitmap().SetPixel(0, 0, 0xFF123456);
  EXPECT_TRUE(TDataType::ProcessImage(D));
  EXPECT_EQ(D.Bitmap().Pixel(0, 0), 0xFF123456u);
  EXPECT_GE(D.Palette().GetPaletteIndex(0xFF123456), 0);
}

TEST(ColorQuantizer, OctreeKeepsAtMostNColours) {
  TBitmap24 Img{32, 32, {}};
  // The casts wrap modulo 256, yet all 1024 pixels differ: i * 7 repeats only every 256 pixels,
  // and by then i / 4 has moved on by 64.
  for (int i = 0; i < 32 * 32; ++i) {
    Img.Bits.push_back(std::uint8_t(i * 7));
    Img.Bits.push_back(std::uint8_t(i / 4));
    Img.Bits.push_back(std::uint8_t(i * 13));
  }
  for (int N : {1, 15, 255}) {
    const auto Pal = OctreeQuantize(Img, N);
    EXPECT_LE(int(Pal.size()), N);
    // The lower bound keeps the palette from being wasted: at least 7 colours for 15 and 127 for
    // 255. For 1 it is 0 and says nothing.
    EXPECT_GE(int(Pal.size()), N / 2) << N;
  }
  // Bytes are blue, green, red with no row padding, so 1, 2, 3 becomes 0xFF030201. The comparison
  // also fixes the order of the palette.
  TBitmap24 Few{3, 1, {1, 2, 3, 9, 9, 9, 1, 2, 3}};
  EXPECT_EQ(OctreeQuantize(Few, 2), (std::vector<TARGB>{0xFF030201, 0xFF090909}));
}

TEST(ColorQuantizer, GreyRampDithersToTheRightAverage) {
  const int W = 64, H = 64;
  TBitmap24 Img{W, H, {}};
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      for (int c = 0; c < 3; ++c) Img.Bits.push_back(std::uint8_t(X * 4));
  const auto Idx = FloydSteinbergReduce(Img, {0xFF000000, 0xFFFFFFFF});
  // Each column's share of white matches its grey level.
  for (int X = 0; X < W; X += 8) {
    int White = 0;
    // White is palette index 1 and black 0, so adding up indices counts the white pixels.
    for (int Y = 0; Y < H; ++Y) White += Idx[std::size_t(Y * W + X)];
    // Column 32 has grey 128, so about half of its 64 pixels should be white; 0.08 allows some 5
    // pixels either way.
    EXPECT_NEAR(double(White) / H, X * 4 / 255.0, 0.08) << X;
  }
  int Total = 0;
  for (int I : Idx) Total += I;
  // The mean of X * 4 over the row is (W - 1) * 2 = 126, a share of 0.494. Over 4096 pixels the
  // tolerance can be much tighter than for one column.
  EXPECT_NEAR(double(Total) / (W * H), (W - 1) * 2 / 255.0, 0.01);
}
