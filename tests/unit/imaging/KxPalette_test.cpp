/*
 * Checks a colour table whose length follows from a bit depth: how it is resized, filled with
 * fixed colours, searched, edited together with a picture and collected from a picture. The fill
 * calls do not set the length themselves, so a palette has to be resized before it is filled.
 * Searching for the closest colour ignores alpha, while looking up an index compares the whole
 * 32-bit value.
 */
#include "imaging/KxPalette.h"

#include <gtest/gtest.h>

namespace {

TARGB Rgb(int R, int G, int B) { return MakeARGB(255, std::uint8_t(R), std::uint8_t(G), std::uint8_t(B)); }

// A new palette has no entries; this gives it 2, 16 or 256 for depth 1, 4 or 8, all zero until
// they are filled.
TKxPalette Sized(int Depth) {
  TKxPalette P;
  P.Resize(Depth);
  return P;
}

}  // namespace

TEST(KxPalette, ResizeByDepth) {
  TKxPalette P = Sized(4);
  // Filling first makes kept entries tell apart from new ones: entry 15 is white, whereas an added
  // entry is 0.
  P.FillWin16();
  P.Resize(8);
  ASSERT_EQ(P.Count(), 256);
  EXPECT_EQ(P[15], Rgb(255, 255, 255));  // kept
  EXPECT_EQ(P[16], 0u);                  // new
  P.Resize(7);                           // unknown depth: unchanged
  EXPECT_EQ(P.Count(), 256);
  P.Resize(1);
  EXPECT_EQ(P.Count(), 2);
  P.Resize(32);
  EXPECT_EQ(P.Count(), 0);
  EXPECT_EQ(P.GetPaletteIndex(0), -1);
}

TEST(KxPalette, FixedPalettes) {
  TKxPalette P2 = Sized(1);
  P2.FillMac2();
  EXPECT_EQ(P2.Colors(), (TColorArray{Rgb(255, 255, 255), Rgb(0, 0, 0)}));

  TKxPalette P16 = Sized(4);
  P16.FillWin16();
  EXPECT_EQ(P16[1], Rgb(128, 0, 0));
  EXPECT_EQ(P16[7], Rgb(128, 128, 128));
  EXPECT_EQ(P16[8], Rgb(192, 192, 192));
  EXPECT_EQ(P16[13], Rgb(255, 0, 255));
  P16.FillMac16();
  EXPECT_EQ(P16[1], Rgb(252, 243, 5));
  EXPECT_EQ(P16[11], Rgb(144, 113, 58));
  EXPECT_EQ(P16[15], Rgb(0, 0, 0));

  // The first 215 entries step each channel down by 51, blue fastest: index 214 = 5*36 + 5*6 + 4
  // gives red 0, green 0, blue 255 - 4*51 = 51. Ten-entry ramps follow from 215, and black comes
  // last.
  TKxPalette Mac = Sized(8);
  Mac.FillMac256();
  EXPECT_EQ(Mac[0], Rgb(255, 255, 255));
  EXPECT_EQ(Mac[1], Rgb(255, 255, 204));
  EXPECT_EQ(Mac[6], Rgb(255, 204, 255));
  EXPECT_EQ(Mac[214], Rgb(0, 0, 51));
  EXPECT_EQ(Mac[215], Rgb(238, 0, 0));
  EXPECT_EQ(Mac[225], Rgb(0, 238, 0));
  EXPECT_EQ(Mac[244], Rgb(0, 0, 17));
  EXPECT_EQ(Mac[245], Rgb(238, 238, 238));
  EXPECT_EQ(Mac[255], Rgb(0, 0, 0));

  TKxPalette Win = Sized(8);
  Win.FillWin256();
  const TColorArray Ramp0 = {Rgb(0, 0, 0),       Rgb(47, 8, 0),      Rgb(80, 14, 0),     Rgb(112, 20, 0),
                             Rgb(144, 26, 0),    Rgb(176, 32, 0),    Rgb(207, 38, 0),    Rgb(240, 44, 0),
                             Rgb(255, 61, 17),   Rgb(255, 87, 49),   Rgb(255, 113, 81),  Rgb(255, 139, 113),
                             Rgb(255, 165, 145), Rgb(255, 191, 177), Rgb(255, 218, 209), Rgb(255, 255, 255)};
  EXPECT_EQ(TColorArray(Win.Colors().begin(), Win.Colors().begin() + 16), Ramp0);
  const int Full[16][3] = {{240, 44, 0},  {240, 136, 0}, {240, 225, 0}, {166, 240, 0}, {74, 240, 0},  {0, 240, 14},
                           {0, 240, 103}, {0, 240, 194}, {0, 195, 240}, {0, 105, 240}, {0, 14, 240},  {73, 0, 240},
                           {164, 0, 240}, {240, 0, 225}, {240, 0, 136}, {240, 0, 44}};
  // Ramp R starts at R*16 with black, has its full colour at offset 7 and ends in white; ramp 5
  // has its full colour at entry 87.
  for (int R = 0; R < 16; ++R) {
    EXPECT_EQ(Win[R * 16 + 7], Rgb(Full[R][0], Full[R][1], Full[R][2])) << R;
    EXPECT_EQ(Win[R * 16], Rgb(0, 0, 0));
    EXPECT_EQ(Win[R * 16 + 15], Rgb(255, 255, 255));
    // Each channel is compared by itself with the entry before; equal values are allowed, since a
    // channel may rest at 0 or 255.
    for (int J = 1; J < 16; ++J)  // every ramp rises
      for (int Shift : {0, 8, 16})
        EXPECT_GE((Win[R * 16 + J] >> Shift) & 255, (Win[R * 16 + J - 1] >> Shift) & 255) << R << " " << J;
  }

  TKxPalette Small = Sized(4);
  Small.FillWin16();
  Small.FillWin256();  // too few entries: nothing happens
  EXPECT_EQ(Small[1], Rgb(128, 0, 0));
}

TEST(KxPalette, ClosestColourAndIndex) {
  TKxPalette P = Sized(4);
  P.FillWin16();
  EXPECT_EQ(P.GetClosestColor(Rgb(130, 130, 130)), Rgb(128, 128, 128));
  EXPECT_EQ(P.GetClosestColor(0x00FE0101), Rgb(255, 0, 0));  // alpha ignored
  TKxPalette Tie = Sized(1);
  Tie[0] = Rgb(10, 0, 0);
  Tie[1] = Rgb(0, 10, 0);
  // The colour is 5 away in red and 5 in green from both entries, so only their order decides.
  EXPECT_EQ(Tie.GetClosestColor(Rgb(5, 5, 0)), Rgb(10, 0, 0));  // first wins a tie
  EXPECT_EQ(P.GetPaletteIndex(Rgb(0, 0, 128)), 4);
  EXPECT_EQ(P.GetPaletteIndex(0x00000080), -1);  // all 32 bits count
  EXPECT_EQ(TKxPalette().GetClosestColor(Rgb(1, 2, 3)), 0u);  // empty: no read past the end
}

TEST(KxPalette, ChangeColorRepaintsOnlyAColourNoLongerListed) {
  TKxPalette P = Sized(1);
  P.FillWin2();
  TArgbBitmap Img(2, 1);
  Img.SetPixel(0, 0, Rgb(0, 0, 0));
  Img.SetPixel(1, 0, Rgb(255, 255, 255));
  P.ChangeColor(0, Rgb(9, 9, 9), Img);
  EXPECT_EQ(Img.Pixel(0, 0), Rgb(9, 9, 9));
  EXPECT_EQ(P[0], Rgb(9, 9, 9));

  P[1] = Rgb(9, 9, 9);  // now both entries hold it
  // Entry 0 changes, but entry 1 still lists the old colour, so the pixel may belong to that entry
  // and is left alone.
  P.ChangeColor(0, Rgb(1, 2, 3), Img);
  EXPECT_EQ(Img.Pixel(0, 0), Rgb(9, 9, 9));

  P.ChangeColor(2, Rgb(7, 7, 7), Img);  // beyond the palette: nothing
  P.ChangeColor(-1, Rgb(7, 7, 7), Img);
  EXPECT_EQ(P.Colors(), (TColorArray{Rgb(1, 2, 3), Rgb(9, 9, 9)}));
}

TEST(KxPalette, PaletteFromImage) {
  TKxPalette P = Sized(4);
  P.FillWin16();
  TArgbBitmap Img(3, 2);
  Img.SetPixel(0, 0, 0x00FF0000);  // transparent: skipped
  Img.SetPixel(1, 0, 0x80000000);  // black, half transparent: taken opaque
  Img.SetPixel(2, 0, Rgb(128, 0, 0));
  Img.SetPixel(0, 1, Rgb(0, 0, 0));  // same RGB as a taken colour
  Img.SetPixel(1, 1, Rgb(1, 2, 3));
  Img.SetPixel(2, 1, Rgb(128, 0, 0));
  // Pixels are read row by row, so the new entries are black, (128,0,0), (1,2,3); entry 3 is the
  // first that keeps its earlier value.
  P.GetPaletteFromImage(Img);
  // Black matched the old entry 0 but is still taken; later entries keep their values.
  EXPECT_EQ(P[0], Rgb(0, 0, 0));
  EXPECT_EQ(P[1], Rgb(128, 0, 0));
  EXPECT_EQ(P[2], Rgb(1, 2, 3));
  EXPECT_EQ(P[3], Rgb(128, 128, 0));

  TKxPalette Two = Sized(1);
  TArgbBitmap Many(4, 1);
  for (int X = 0; X < 4; ++X) Many.SetPixel(X, 0, Rgb(X + 1, 0, 0));
  Two.GetPaletteFromImage(Many);  // stops when full
  EXPECT_EQ(Two.Colors(), (TColorArray{Rgb(1, 0, 0), Rgb(2, 0, 0)}));
}
