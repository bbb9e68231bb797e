/*
 * Holds the pixel blends, the rectangle and bitmap helpers and the PNG conversions against
 * hand-worked values, and the normal blend also against a slower second implementation. The blends
 * write their result into the destination passed first, so each test keeps what it needs of the
 * old pixel before the call. PNG data goes from bytes through DecodePng and PngToBitmap to a
 * bitmap, and back through BitmapToPng and EncodePng. Expected pixels come either as Q values,
 * blue first, or as packed numbers with alpha in the top byte.
 */
#include "imaging/BitmapUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "imaging/BlendModes.h"

namespace {

// The order is that of TRGBQuad, blue first, while MakeARGB takes alpha, red, green, blue. The
// casts are needed because brace initialisation refuses to narrow an int.
TRGBQuad Q(int B, int G, int R, int A) {
  return {std::uint8_t(B), std::uint8_t(G), std::uint8_t(R), std::uint8_t(A)};
}

// The blend written out with plain integer division, to hold the fast one against.
TRGBQuad ReferenceNormal(TRGBQuad D, TRGBQuad S, int Opac) {
  // Divides by 255 with rounding, exact for a product of two bytes: 255 * 128 = 32640 gives 32768,
  // plus 128 from the shift is 32896, and 32896 >> 8 is 128.
  auto Div = [](int X) { return ((X + 128) + ((X + 128) >> 8)) >> 8; };
  const int sa = S.rgbReserved * Opac / 100;
  // The destination keeps what the source leaves free: alpha 255 under a source of 128 gives 255 *
  // 127 / 255 = 127, and 127 + 128 makes the new alpha 255.
  const int wd = Div(D.rgbReserved * (255 - sa));
  // The sum is zero only when both pixels contribute nothing; leaving here also avoids the
  // division by zero below.
  if (wd + sa == 0) return {};
  // The source weight is split into the part over the destination and the rest. Both parts use the
  // source colour here, so together they count as s * sa.
  const int wb = Div(D.rgbReserved * sa), ws = sa - wb;
  // Floors the weighted mean: black at alpha 128 over opaque white gives 255 * 127 / 255 = 127.
  auto C = [&](int d, int s) { return std::uint8_t((d * wd + s * ws + s * wb) / (wd + sa)); };
  return {C(D.rgbBlue, S.rgbBlue), C(D.rgbGreen, S.rgbGreen), C(D.rgbRed, S.rgbRed), std::uint8_t(wd + sa)};
}

// A file that cannot be opened yields an empty vector, not an error.
std::vector<std::uint8_t> ReadFile(const std::string& Name) {
  std::ifstream F(std::string(GLOWDOCK_TEST_DATA) + "/" + Name, std::ios::binary);
  return {std::istreambuf_iterator<char>(F), {}};
}

}  // namespace

TEST(BlendNormal, KnownCases) {
  struct Case {
    TRGBQuad D, S;
    int Opac;
    TRGBQuad Want;
  } Cases[] = {
      {Q(10, 20, 30, 255), Q(200, 100, 50, 255), 100, Q(200, 100, 50, 255)},  // opaque over opaque
      {Q(0, 0, 0, 0), Q(0, 0, 0, 0), 100, Q(0, 0, 0, 0)},                     // nothing over nothing
      {Q(9, 9, 9, 0), Q(7, 7, 7, 0), 50, Q(0, 0, 0, 0)},                      // all four bytes cleared
      {Q(255, 255, 255, 255), Q(0, 0, 0, 128), 100, Q(127, 127, 127, 255)},   // half black over white
      {Q(255, 255, 255, 255), Q(0, 0, 0, 255), 0, Q(255, 255, 255, 255)},     // opacity 0 changes nothing
      {Q(0, 0, 0, 0), Q(40, 80, 120, 77), 100, Q(40, 80, 120, 77)},            // over transparent: the source
      {Q(255, 255, 255, 255), Q(0, 0, 0, 255), 200, Q(0, 0, 0, 255)},          // above 100 counts as 100
      {Q(255, 255, 255, 255), Q(0, 0, 0, 255), -50, Q(255, 255, 255, 255)},    // below 0 counts as 0
  };
  for (const Case& C : Cases) {
    TRGBQuad D = C.D;
    BlendNormal().Blend(&D, &C.S, C.Opac);
    EXPECT_EQ(D, C.Want) << int(C.S.rgbReserved) << "/" << C.Opac;
  }
}

TEST(BlendNormal, MatchesPlainDivisionForEveryAlphaPair) {
  // Colours at the ends and in between exercise the floor division for every total weight.
  const int Levels[] = {0, 1, 127, 128, 254, 255};
  // 65536 alpha pairs times 36 colour pairs; ASSERT_EQ stops at the first mismatch so that a
  // broken blend does not print millions of lines.
  for (int da = 0; da < 256; ++da)
    for (int sa = 0; sa < 256; ++sa)
      for (int dc : Levels)
        for (int sc : Levels) {
          // The two levels are swapped between blue and green and complemented in red, so one
          // blend checks three different channel pairs.
          TRGBQuad D = Q(dc, sc, 255 - dc, da);
          const TRGBQuad S = Q(sc, dc, 255 - sc, sa);
          // Must be worked out before Blend, which overwrites D.
          const TRGBQuad Want = ReferenceNormal(D, S, 100);
          BlendNormal().Blend(&D, &S, 100);
          ASSERT_EQ(D, Want) << da << " " << sa << " " << dc << " " << sc;
        }
}

TEST(BlendMask, MovesTowardsTheSource) {
  TRGBQuad D = Q(0, 100, 255, 0);
  const TRGBQuad S = Q(255, 100, 0, 255);
  BlendMask().Blend(&D, &S, 50);
  // Transparent destination took the source colour first; alpha moved by 255 / 255 * 50.
  EXPECT_EQ(D, Q(255, 100, 0, 50));
  // Opacity 100 moves a channel by only 100 / 255 of the difference, so even the full value does
  // not reach the source. Red and alpha already agree with it and stay.
  TRGBQuad E = Q(200, 10, 0, 255);
  BlendMask().Blend(&E, &S, 100);
  // 200 - trunc(-55 / 255 * 100) = 221, 10 - trunc(-90 / 255 * 100) = 45.
  EXPECT_EQ(E, Q(221, 45, 0, 255));
  TRGBQuad F = Q(200, 10, 0, 255);
  BlendMask().Blend(&F, &S, 250);  // taken as 100
  EXPECT_EQ(F, Q(221, 45, 0, 255));
}

TEST(Rectangles, CentreFitClip) {
  // A picture larger than the box starts at 0, 0 with its full size instead of at a negative
  // offset.
  EXPECT_EQ(CenterRect({32, 32}, {48, 48}), Bounds(0, 0, 48, 48));
  EXPECT_EQ(CenterRect({32, 32}, {16, 8}), Bounds(8, 12, 16, 8));
  // The longer side fills the box: 100 x 50 shrinks to 64 x 32, and the 32 rows left over are
  // split into 16 above and 16 below.
  EXPECT_EQ(FitRect({64, 64}, {100, 50}), Bounds(0, 16, 64, 32));
  EXPECT_EQ(FitRect({64, 64}, {50, 100}), Bounds(16, 0, 32, 64));
  // Small pictures are enlarged too: 3 x 3 grows to 20 x 20, limited by the height, with (30 - 20)
  // / 2 = 5 at the left.
  EXPECT_EQ(FitRect({30, 20}, {3, 3}), Bounds(5, 0, 20, 20));
  // The rectangle ends at 3, 4, so cutting the negative part leaves 3 x 4.
  EXPECT_EQ(ClipRect({10, 10}, Bounds(-3, -2, 6, 6)), Bounds(0, 0, 3, 4));
  EXPECT_EQ(ClipRect({10, 10}, Bounds(8, 9, 6, 6)), Bounds(8, 9, 2, 1));
  // A rectangle wholly outside gets width 0, not a negative one; its other values are left open.
  EXPECT_EQ(ClipRect({10, 10}, Bounds(12, 0, 6, 6)).Width(), 0);
  EXPECT_EQ(ClipRect({10, 10}, Bounds(-20, 0, 6, 6)).Width(), 0);
}

TEST(BitmapHelpers, CopyCropReplaceCompare) {
  TArgbBitmap A(4, 3);
  // Red holds X and green holds Y, so a copy or crop that is off by one shows up as a wrong
  // colour.
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < 4; ++X) A.SetPixel(X, Y, MakeARGB(255, std::uint8_t(X), std::uint8_t(Y), 0));

  TArgbBitmap B(3, 3);
  // The same coordinates apply in source and destination, so row 0 and column 0 of B keep their
  // initial 0.
  CopyBlock(A, B, 1, 1, 10, 10);  // clipped to B (and A)
  EXPECT_EQ(B.Pixel(0, 0), 0u);
  EXPECT_EQ(B.Pixel(1, 1), A.Pixel(1, 1));
  EXPECT_EQ(B.Pixel(2, 2), A.Pixel(2, 2));
  EXPECT_EQ(B.Pixel(0, 2), 0u);

  TArgbBitmap C = A;
  EXPECT_TRUE(CompareBitmaps(A, C));
  CropBitmap(C, Bounds(1, 1, 2, 2));
  ASSERT_EQ(C.Size(), (TSize{2, 2}));
  EXPECT_EQ(C.Pixel(0, 0), A.Pixel(1, 1));
  EXPECT_EQ(C.Pixel(1, 1), A.Pixel(2, 2));
  EXPECT_FALSE(CompareBitmaps(A, C));
  // C is 2 x 2 by now, so from 1, 1 only a single pixel is left.
  CropBitmap(C, Bounds(1, 1, 5, 5));  // reaching outside: cut, never read beyond
  EXPECT_EQ(C.Size(), (TSize{1, 1}));

  TArgbBitmap D = A;
  // Same colour as A's pixel at 1, 2 but with alpha 0x80 instead of 0xFF.
  D.SetPixel(3, 2, 0x80010200);
  ReplaceColor(D, A.Pixel(1, 2), 0x12345678);
  EXPECT_EQ(D.Pixel(1, 2), 0x12345678u);
  EXPECT_EQ(D.Pixel(3, 2), 0x80010200u);  // alpha differs: not the key
  // Puts the replaced pixel back, so that D differs from A at 3, 2 alone.
  D.SetPixel(1, 2, A.Pixel(1, 2));
  EXPECT_FALSE(CompareBitmaps(A, D));
}

TEST(BitmapHelpers, BitStrings) {
  EXPECT_EQ(ByteToBits(0), "00000000");
  EXPECT_EQ(ByteToBits(0xA5), "10100101");
  EXPECT_EQ(BitsToByte("10100101"), 0xA5);
  EXPECT_EQ(BitsToByte("111111119"), 255);  // only 8 characters count
  EXPECT_EQ(BitsToByte("2"), 0);           // 2 * 128 = 256, modulo 256
  for (int V = 0; V < 256; ++V) ASSERT_EQ(BitsToByte(ByteToBits(std::uint8_t(V))), V);
}

TEST(PngToBitmap, TransparencyRules) {
  struct Case {
    const char* File;
    std::vector<TARGB> Want;
  } Cases[] = {
      // Palette with a table: opaque above 128, else transparent (colour kept).
      {"pal_trns.png", {0x00FF0000, 0x0000FF00, 0xFF0000FF, 0xFFFFFFFF}},
      {"pal_plain.png", {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
      // One transparent grey level or colour.
      {"grey_trns.png", {0xFF0A0A0A, 0x00141414, 0xFF1E1E1E}},
      {"rgb_trns.png", {0x00010203, 0xFF040506, 0x00010203}},
      {"grey_alpha.png", {0x4D323232, 0x00C8C8C8}},
      {"rgba.png", {0x280A141E, 0xFFFAF0E6}},
  };
  for (const Case& C : Cases) {
    const auto Bytes = ReadFile(C.File);
    TPngImage Png;
    ASSERT_TRUE(DecodePng(Bytes.data(), Bytes.size(), 1024, Png)) << C.File;
    TArgbBitmap Bmp;
    PngToBitmap(Png, Bmp);
    // Fatal on purpose: the loop below indexes Want by the bitmap's width.
    ASSERT_EQ(Bmp.Width(), int(C.Want.size())) << C.File;
    for (int X = 0; X < Bmp.Width(); ++X) EXPECT_EQ(Bmp.Pixel(X, 0), C.Want[std::size_t(X)]) << C.File << " " << X;
  }
}

TEST(PngCodec, RoundTripAndRefusals) {
  TArgbBitmap Bmp(5, 3);
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < 5; ++X) Bmp.SetPixel(X, Y, MakeARGB(std::uint8_t(X * 60), std::uint8_t(Y * 90), 7, 200));
  TPngImage Png;
  BitmapToPng(Bmp, Png);
  std::vector<std::uint8_t> Bytes;
  ASSERT_TRUE(EncodePng(Png, Bytes));
  TPngImage Back;
  ASSERT_TRUE(DecodePng(Bytes.data(), Bytes.size(), 1024, Back));
  EXPECT_EQ(Back.ColorType, pctRGBA);
  TArgbBitmap Out;
  PngToBitmap(Back, Out);
  EXPECT_TRUE(CompareBitmaps(Bmp, Out));

  EXPECT_FALSE(DecodePng(Bytes.data(), Bytes.size(), 4, Back));              // wider than allowed
  EXPECT_FALSE(DecodePng(Bytes.data(), Bytes.size() / 2, 1024, Back));       // cut short
  EXPECT_FALSE(DecodePng(Bytes.data() + 1, Bytes.size() - 1, 1024, Back));   // no signature

  // A default TPngImage was filled above, so here the preset colour type is what leaves Rgba
  // empty.
  TPngImage Grey;
  Grey.ColorType = pctGrey;
  BitmapToPng(Bmp, Grey);  // only 8-bit RGBA is filled
  EXPECT_TRUE(Grey.Rgba.empty());
}
