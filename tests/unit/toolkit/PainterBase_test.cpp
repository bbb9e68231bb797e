/*
 * Checks what the painter base offers to every style: DPI scaling, theme and accent colours,
 * rounded paths, text, symbols and the focus outline. The colour tests change one setting at a
 * time on a local painter and then read its fields, pens and brushes, which must follow at once.
 * The drawing tests render on small canvases and look at the alpha of the pixels, so the canvases
 * start out transparent and anything visible counts as ink.
 */
#include "toolkit/PainterBase.h"

#include <gtest/gtest.h>

#include "monitors/KxColorUtils.h"
#include "PainterTestUtil.h"
#include "toolkit/Win11Painter.h"

namespace {

// The value is multiplied by DPI / 96 and halves go away from zero: 1 at 144 is 1.5 and gives 2,
// -1 gives -2, and 2 at 120 is 2.5 and gives 3.
TEST(PainterBase, CalcFollowsTheMulDivRule) {
  struct {
    int Dpi, N, Expected;
  } Cases[] = {{144, 1, 2}, {120, 3, 4}, {96, 17, 17}, {96, -5, -5}, {144, -1, -2}, {120, 2, 3}, {192, 8, 16},
               {72, 2, 2}, {168, 5, 9}};
  for (auto C : Cases) EXPECT_EQ(calc(C.Dpi, C.N), C.Expected) << C.Dpi << " " << C.N;
  // This rounding differs from calc: a half goes to the even neighbour, so 2.5 gives 2 where calc
  // would give 3.
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
}

TEST(PainterBase, NewPainterIsLightWithTheSystemAccent) {
  TWin11Painter P;
  EXPECT_FALSE(P.DarkMode());
  EXPECT_TRUE(P.SystemAccentColor());
  EXPECT_EQ(P.FActiveCol, GetAccentColor(false));
  EXPECT_EQ(P.FActiveTextCol, GetAccentTextColor(false));
  // The Col fields hold a colour without alpha and the Color fields the same colour as ARGB; the
  // brush has to agree with the latter.
  EXPECT_EQ(P.FActiveColor, RGBToARGB(P.FActiveCol));
  EXPECT_EQ(P.ActiveBrush.GetColor(), P.FActiveColor);
  ASSERT_NE(static_cast<TPainter*>(CurrentPainter), nullptr);
}

TEST(PainterBase, ColoursFollowTheTheme) {
  TWin11Painter P;
  EXPECT_EQ(P.FTextColor, 0xFF1A1A1Au);
  EXPECT_EQ(P.FDisabledTextColor, 0x801A1A1Au);
  EXPECT_EQ(P.FBGCol, 0xF3F3F3u);
  EXPECT_EQ(P.FBorderCol, 0xDCDCDCu);
  // A Col value cannot be transparent, so the half-opaque text colour is blended over the light
  // background beforehand: 0x1A over 0xF3 at alpha 128 gives about 134 in each channel.
  EXPECT_EQ(P.FDisabledTextCol, ARGBToRGB(BlendColors(0xFFF3F3F3, 0x801A1A1A)));
  EXPECT_EQ(P.FocusPen.GetColor(), 0xFF1A1A1Au);

  // Pens and brushes keep a colour of their own, so they are checked beside the fields; refreshing
  // the fields alone would go on drawing in the light colours.
  P.SetDarkMode(true);
  EXPECT_EQ(P.FTextColor, 0xFFFFFFFFu);
  EXPECT_EQ(P.FDisabledTextColor, 0x78FFFFFFu);  // alpha 120
  EXPECT_EQ(P.FBGCol, 0x202020u);
  EXPECT_EQ(P.FPopupBGColor, 0x202020u);
  EXPECT_EQ(P.FBorderCol, 0x1A1A1Au);
  EXPECT_EQ(P.FocusPen.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(P.TextBrush.GetColor(), P.FTextColor);
  EXPECT_EQ(P.DisabledTextBrush.GetColor(), P.FDisabledTextColor);
  EXPECT_EQ(P.FActiveCol, GetAccentColor(true));
}

TEST(PainterBase, CustomAccentAppliesOnlyWithoutTheSystemAccent) {
  TWin11Painter P;
  // The value is stored at once but has no effect on the active colours while the system accent is
  // on.
  P.SetCustomAccentColor(0xFF107C10);
  EXPECT_EQ(P.CustomAccentColor(), 0xFF107C10u);
  EXPECT_EQ(P.FActiveCol, GetAccentColor(false));  // still the system one

  P.SetSystemAccentColor(false);
  EXPECT_EQ(P.FActiveCol, AdjustAccentColor(false, 0xFF107C10));
  EXPECT_EQ(P.FActiveTextCol, AdjustAccentTextColor(false, 0xFF107C10));
  // The adjustment depends on the theme, so a theme change must derive the accent again from the
  // stored custom colour.
  P.SetDarkMode(true);
  EXPECT_EQ(P.FActiveCol, AdjustAccentColor(true, 0xFF107C10));
  EXPECT_EQ(P.ActiveBrush.GetColor(), RGBToARGB(AdjustAccentColor(true, 0xFF107C10)));
}

TEST(PainterBase, ColourHelpers) {
  EXPECT_EQ(TPainter::ColorToArgb(0x0000FF), 0xFFFF0000u);  // RGB word: red in the low byte
  // The old alpha is replaced, not multiplied: FF goes and 40 takes its place.
  EXPECT_EQ(TPainter::ChangeOpacity(0x40, 0xFF123456), 0x40123456u);
  EXPECT_EQ(TPainter::MakeGray(133), 0xFF858585u);
  // With two arguments the first is the alpha: 50 is 0x32, and 133 is 0x85 in all three channels.
  EXPECT_EQ(TPainter::MakeGray(50, 133), 0x32858585u);
}

TEST(PainterBase, RoundRectArcsAreTwiceTheVisibleRadius) {
  // The four 8s are arc sizes, that is diameters, so the visible corner radius is 4.
  TGPPath Path = TPainter::GetRoundRectPath(MakeRectF(0, 0, 100, 32), 8, 8, 8, 8);
  TGPRectF B = Path.GetBounds();
  EXPECT_FLOAT_EQ(B.Width, 100);
  EXPECT_FLOAT_EQ(B.Height, 32);
  TCanvas Cv(100, 32);
  Cv.SetSmoothingMode(TSmoothingMode::AntiAlias);
  // Puts whole coordinates on pixel edges, so a shape from 0 to 100 fills columns 0 to 99 without
  // half-covered borders.
  Cv.SetPixelOffsetMode(TPixelOffsetMode::Half);
  Cv.FillPath(TGPBrush(0xFF000000), Path);
  // Radius 4: the corner pixel is cut away, one pixel further in is mostly inside; a
  // radius of 8 would leave (1, 1) and (2, 1) empty.
  for (TPoint Corner : {TPoint{0, 0}, TPoint{99, 0}, TPoint{99, 31}, TPoint{0, 31}}) {
    EXPECT_LT(AlphaOf(Cv.Pixel(Corner.X, Corner.Y)), 40) << Corner.X << "," << Corner.Y;
  }
  // The centre of this pixel is (2.5, 1.5), about 2.9 from the arc centre (4, 4) and so inside
  // radius 4. With radius 8 it would be about 8.5 from (8, 8), outside.
  EXPECT_GT(AlphaOf(Cv.Pixel(2, 1)), 128);
  EXPECT_GT(AlphaOf(Cv.Pixel(97, 30)), 128);
  EXPECT_EQ(AlphaOf(Cv.Pixel(4, 0)), 255);
  EXPECT_EQ(AlphaOf(Cv.Pixel(50, 16)), 255);
}

TEST(PainterBase, PillsHaveHalfCircleEnds) {
  TCanvas Cv(60, 60);
  Cv.SetSmoothingMode(TSmoothingMode::AntiAlias);
  Cv.SetPixelOffsetMode(TPixelOffsetMode::Half);
  Cv.FillPath(TGPBrush(0xFF000000), TPainter::GetPillPath(MakeRectF(0, 0, 60, 20)));
  Cv.FillPath(TGPBrush(0xFF000000), TPainter::GetVertPillPath(MakeRectF(0, 30, 10, 30)));
  // Both pills share the canvas; searching above and below row 25 keeps their ink apart.
  EXPECT_EQ(InkBounds(Cv, Rect(0, 0, 60, 25)), Rect(0, 0, 60, 20));
  EXPECT_EQ(AlphaOf(Cv.Pixel(0, 0)), 0);
  EXPECT_GT(AlphaOf(Cv.Pixel(0, 10)), 100);  // the round end reaches the left edge at mid-height
  EXPECT_EQ(AlphaOf(Cv.Pixel(30, 0)), 255);
  EXPECT_EQ(InkBounds(Cv, Rect(0, 25, 60, 60)), Rect(0, 30, 10, 60));
  EXPECT_EQ(AlphaOf(Cv.Pixel(0, 30)), 0);
}

TEST(PainterBase, EmptyTextDrawsNothingAndResetsTheClip) {
  TWin11Painter P;
  TCanvas Cv(40, 20);
  Cv.SetClip(Rect(0, 0, 5, 5));
  P.DrawText2(96, Cv, Rect(0, 0, 40, 20), "", true, 0, 14, TKxAlignment::Left, TKxAlignment::Center);
  EXPECT_TRUE(InkBounds(Cv).IsEmpty());
  // The fill would stop at (5, 5) if the clip set before the call were still in force.
  Cv.FillRectangle(TGPBrush(0xFF000000), MakeRectF(0, 0, 40, 20));
  EXPECT_EQ(InkBounds(Cv), Rect(0, 0, 40, 20));
}

TEST(PainterBase, ColouredTextIsAlignedAndClippedToItsRectangle) {
  TWin11Painter P;
  const TRect R = Rect(10, 0, 190, 40);
  TGPSizeF S = P.MeasureText(96, "Align", 14);
  // Twice the DPI should give twice the width; the tolerance of 2 leaves room for rounding.
  EXPECT_NEAR(P.MeasureText(192, "Align", 14).Width, 2 * S.Width, 2);
  struct {
    TKxAlignment A;
    int ExpectedCentre;
  } Cases[] = {{TKxAlignment::Left, 10 + int(S.Width / 2)},
               {TKxAlignment::Center, 100},
               {TKxAlignment::Right, 190 - int(S.Width / 2)}};
  for (auto C : Cases) {
    TCanvas Cv(200, 40);
    P.DrawColoredText(96, Cv, R, "Align", 0xFF000000, 0, 14, C.A, TKxAlignment::Center);
    TRect Ink = InkBounds(Cv);
    // The middle of the ink stands for the middle of the text. It can be slightly off because
    // glyphs do not fill their measured width exactly.
    EXPECT_NEAR((Ink.Left + Ink.Right) / 2.0, C.ExpectedCentre, 3) << int(C.A);
    EXPECT_NEAR((Ink.Top + Ink.Bottom) / 2.0, 20, 4);
  }
  TCanvas Cv(200, 40);
  P.DrawColoredText(96, Cv, Rect(0, 0, 20, 40), "Clipped text", 0xFF000000, 0, 14, TKxAlignment::Left,
                    TKxAlignment::Center);
  EXPECT_LE(InkBounds(Cv).Right, 20);
}

TEST(PainterBase, SymbolsAreCentredInTheirRectangle) {
  TWin11Painter P;
  TCanvas Cv(60, 40);
  // The rectangle is off the canvas centre on purpose: its middle is x = 35, while that of the
  // canvas is 30.
  P.DrawSymbol2(96, Cv, Rect(10, 0, 60, 40), "\xEE\x84\x95", 0xFF000000, 16);  // U+E115
  TRect Ink = InkBounds(Cv);
  ASSERT_FALSE(Ink.IsEmpty());
  EXPECT_NEAR((Ink.Left + Ink.Right) / 2.0, 35, 2);
  EXPECT_NEAR((Ink.Top + Ink.Bottom) / 2.0, 20, 2);
  EXPECT_LE(Ink.Width(), 17);

  TCanvas Gdi(60, 40);
  P.DrawSymbol(96, Gdi, Rect(0, 0, 60, 40), "\xEE\x84\x95", 0x000000, 16, TKxAlignment::Left, TKxAlignment::Left);
  // The colour passed here has no alpha, yet ink is judged by alpha alone, so the call has to
  // leave visible alpha behind.
  EXPECT_FALSE(InkBounds(Gdi).IsEmpty());
  EXPECT_LT(InkBounds(Gdi).Left, 5);
}

TEST(PainterBase, FocusOutlineIsTheSameAtEveryDpi) {
  TWin11Painter P;
  TCanvas A(60, 40), B(60, 40);
  P.DrawFocusRect(96, A, MakeRectF(0, 0, 59, 39));
  P.DrawFocusRect(192, B, MakeRectF(0, 0, 59, 39));
  // Comparing pixel by pixel shows that neither the line width nor the corners grow from 96 to 192
  // DPI.
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 60; ++X) ASSERT_EQ(A.Pixel(X, Y), B.Pixel(X, Y)) << X << "," << Y;
  EXPECT_EQ(A.Pixel(30, 0), 0xFF1A1A1Au);  // pixel centres on integers: the edge row is solid
  EXPECT_EQ(AlphaOf(A.Pixel(0, 0)), 0);
}

}  // namespace
