/*
 * Draws onto small off-screen canvases and checks the outcome by reading single pixels or the
 * bounds of the ink. The first tests cover state a canvas carries from call to call: pixel offset
 * mode, clip and viewport. The later ones cover paths, gradients, text layout and bitmaps, both as
 * a source and as a drawing target.
 */
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include "../toolkit/PainterTestUtil.h"

namespace {

constexpr TARGB Red = 0xFFFF0000;

TEST(Canvas, PixelOffsetModesPlacePixelCentres) {
  // A 1-wide vertical line at x = 3.5 fills column 3 when centres lie at +0.5 (half),
  // and the same happens for x = 3 when they lie on integers (none).
  struct TCase {
    TPixelOffsetMode Mode;
    float X;
  } Cases[] = {{TPixelOffsetMode::HighQuality, 3.5f}, {TPixelOffsetMode::Half, 3.5f},
               {TPixelOffsetMode::None, 3.0f}, {TPixelOffsetMode::Default, 3.0f}};
  for (const TCase& C : Cases) {
    TCanvas Cv(8, 8);
    Cv.SetSmoothingMode(TSmoothingMode::AntiAlias);
    Cv.SetPixelOffsetMode(C.Mode);
    // With centres at +0.5, a line of width 1 at 3.5 covers 3.0 to 4.0, exactly column 3. Half a
    // pixel off, antialiasing would spread it over two columns, which the neighbour checks catch.
    Cv.DrawLine(TGPPen(Red, 1), C.X, 0, C.X, 8);
    EXPECT_EQ(Cv.Pixel(3, 4), Red) << int(C.Mode);
    EXPECT_EQ(AlphaOf(Cv.Pixel(2, 4)), 0) << int(C.Mode);
    EXPECT_EQ(AlphaOf(Cv.Pixel(4, 4)), 0) << int(C.Mode);
  }
}

TEST(Canvas, ViewportMovesOriginAndBoundsEveryClip) {
  TCanvas Cv(40, 40);
  Cv.PushViewport(Rect(10, 10, 20, 20));
  Cv.SetClip(Rect(0, 0, 5, 5));
  Cv.ResetClip();  // back to the viewport, not to the whole surface
  Cv.Clear(Red);
  Cv.PopViewport();
  // Had the small clip survived the reset, the ink would end at 15, five pixels from the
  // viewport's origin at 10.
  EXPECT_EQ(InkBounds(Cv), Rect(10, 10, 20, 20));
  // Fills after the pop reach the whole surface again.
  Cv.FillRect(Rect(0, 0, 2, 2), 0xFF00FF00);
  EXPECT_EQ(Cv.Pixel(1, 1), 0xFF00FF00u);
}

TEST(Canvas, SaveRestoreKeepsModesAndClip) {
  TCanvas Cv(20, 20);
  Cv.SetPixelOffsetMode(TPixelOffsetMode::Half);
  {
    TCanvasScope Scope(Cv);
    // A scope starts from the default modes instead of inheriting the Half set outside it.
    EXPECT_EQ(Cv.GetPixelOffsetMode(), TPixelOffsetMode::Default);
    Cv.SetClip(Rect(0, 0, 2, 2));
  }
  EXPECT_EQ(Cv.GetPixelOffsetMode(), TPixelOffsetMode::Half);
  Cv.Clear(Red);
  // The corner lies far outside the 2x2 clip set in the scope, so it turns red only if the clip
  // was undone too.
  EXPECT_EQ(Cv.Pixel(19, 19), Red);
}

TEST(Canvas, ArcPathsFollowClockwiseDegrees) {
  // A quarter arc from 180 to 270 degrees of the square (0, 0, 20, 20) runs through the top-left.
  TGPPath P;
  // The arc starts at the left middle (0, 10) and ends at the top middle (10, 0). Swept the other
  // way it would lie in the lower half, with Y at 10.
  P.AddArc(0, 0, 20, 20, 180, 90);
  TGPRectF B = P.GetBounds();
  EXPECT_FLOAT_EQ(B.X, 0);
  EXPECT_FLOAT_EQ(B.Y, 0);
  EXPECT_FLOAT_EQ(B.Width, 10);
  EXPECT_FLOAT_EQ(B.Height, 10);
}

TEST(Canvas, LinearGradientRunsAcrossItsRectangle) {
  TCanvas Cv(100, 10);
  Cv.SetPixelOffsetMode(TPixelOffsetMode::Half);
  Cv.FillRectangle(TGPBrush::LinearGradient(MakeRectF(0, 0, 100, 10), 0xFF000000, 0xFFFFFFFF), MakeRectF(0, 0, 100, 10));
  // Column 2 has its centre at 2.5 of 100, so red is about 6; column 97 gives about 249.
  EXPECT_LT(RedOf(Cv.Pixel(2, 5)), 16);
  EXPECT_GT(RedOf(Cv.Pixel(97, 5)), 240);
  EXPECT_NEAR(RedOf(Cv.Pixel(50, 5)), 128, 6);
}

TEST(Canvas, TextMeasuresAndStaysInsideItsRectangle) {
  TCanvas Cv(200, 40);
  TFontSpec F{"Segoe UI", 14};
  TGPSizeF S = Cv.MeasureString(F, "Hello world");
  EXPECT_GT(S.Width, 40);
  EXPECT_GT(S.Height, 10);
  EXPECT_EQ(Cv.MeasureString(F, "").Width, 0);

  TTextFormat Fmt;
  Fmt.EndEllipsis = true;
  Fmt.VAlign = TTextVAlign::Center;
  Cv.DrawText(F, "A rather long text that cannot fit", Rect(10, 0, 60, 40), 0xFF000000, Fmt);
  TRect Ink = InkBounds(Cv);
  EXPECT_GE(Ink.Left, 10);
  EXPECT_LE(Ink.Right, 60);
  // Guards against passing with no text at all or little more than the ellipsis.
  EXPECT_GT(Ink.Width(), 30);
}

TEST(Canvas, WordBreakWrapsLongTextIntoLines) {
  // Measuring draws nothing, so the surface can be a single pixel.
  TCanvas Cv(1, 1);
  TFontSpec F{"Segoe UI", 12};
  TTextFormat Wrap;
  Wrap.SingleLine = false;
  Wrap.WordBreak = true;
  const char* Text = "one two three four five six seven eight nine ten";
  TGPSizeF One = Cv.MeasureString(F, Text);
  TGPSizeF Wrapped = Cv.MeasureText(F, Text, 80, Wrap);
  EXPECT_LE(Wrapped.Width, 80);
  EXPECT_GE(Wrapped.Height, 3 * One.Height);
  // An ampersand is text, not a mnemonic prefix.
  EXPECT_GT(Cv.MeasureString(F, "&&").Width, Cv.MeasureString(F, "&").Width);
}

TEST(Canvas, BitmapsDrawStretchedAndReadBack) {
  const TARGB Px[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
  auto B = TGPBitmap::FromPixels(2, 2, Px);
  ASSERT_TRUE(B->Ok());
  // Colour channels come back unscaled by the alpha of 0x80, as they were given.
  EXPECT_EQ(B->Pixel(1, 1), 0x80FFFFFFu);
  TCanvas Cv(20, 20);
  Cv.SetInterpolationMode(TInterpolationMode::NearestNeighbor);
  Cv.SetPixelOffsetMode(TPixelOffsetMode::Half);
  // Each source pixel becomes a 10x10 block, and nearest neighbour keeps the blocks free of mixed
  // colours at their edges.
  Cv.DrawImage(*B, MakeRectF(0, 0, 20, 20));
  EXPECT_EQ(Cv.Pixel(4, 4), 0xFFFF0000u);
  EXPECT_EQ(Cv.Pixel(15, 4), 0xFF00FF00u);
  EXPECT_EQ(Cv.Pixel(4, 15), 0xFF0000FFu);

  // A failed load still returns an object, so callers test Ok() and not the pointer.
  EXPECT_FALSE(TGPBitmap::FromFile("/nonexistent/picture.png")->Ok());
  const std::uint8_t Junk[] = {1, 2, 3};
  EXPECT_FALSE(TGPBitmap::FromPng(Junk, sizeof Junk)->Ok());
}

TEST(Canvas, CanvasOnBitmapDrawsIntoIt) {
  TGPBitmap B(4, 4);
  {
    // The inner block ends the canvas before the bitmap is read.
    TCanvas Cv(B);
    Cv.Clear(Red);
  }
  EXPECT_EQ(B.Pixel(3, 3), Red);
}

}  // namespace
