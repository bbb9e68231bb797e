/*
 * Renders small SVG documents through TIconCreator and checks the pixels, the bytes of the icon
 * stream and the state the document is left in. A test parses its SVG with Doc or takes a theme's
 * built-in image, renders it, then reads coverage through Alpha or whole pixels through Pixel.
 * Rendering edits the document it is given, so several tests inspect the document as well as the
 * bitmap. The DPI test swaps the static TIconCreator::DpiQuery, which is shared state and has to
 * be put back.
 */
#include "themes/IconUtils.h"

#include <gtest/gtest.h>

#include <cstring>

#include "themes/Theme.h"

namespace {

// Horizontal bar across the top half, vertical bar in the lower left quarter.
const char* Bars = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
  <rect id="barH" x="0" y="0" width="16px" height="8" fill="#ffffff"/>
  <rect id="barV" x="0" y="8" width="8" height="8" fill="#ff0000"/>
  <text id="percent" x="12" y="14">100</text>
</svg>)";

ISVGRoot Doc(const char* Text) {
  ISVGRoot D = NewSVGRoot();
  D->Parse(Text);
  return D;
}

// The alpha of a pixel is its rgbReserved byte; callers keep X and Y inside the bitmap.
int Alpha(const TArgbBitmap& B, int X, int Y) { return B.Scanline(Y)[X].rgbReserved; }

// Columns of row Y whose alpha is at least 128.
int CoveredColumns(const TArgbBitmap& B, int Y) {
  int N = 0;
  // The comparison adds 0 or 1. A bar 12.8 columns wide counts as 13, because its last column is
  // 0.8 covered and so has alpha 204.
  for (int X = 0; X < B.Width(); ++X) N += Alpha(B, X, Y) >= 128;
  return N;
}
// Counts the full height of column X, so whatever the horizontal bar covers there is included and
// the caller has to subtract it.
int CoveredRows(const TArgbBitmap& B, int X) {
  int N = 0;
  for (int Y = 0; Y < B.Height(); ++Y) N += Alpha(B, X, Y) >= 128;
  return N;
}

std::uint32_t U16(const std::uint8_t* P) { return P[0] | P[1] << 8; }
// Both readers are little-endian. U16 returns an unsigned 32-bit value, so shifting the upper half
// by 16 cannot run into a sign bit.
std::uint32_t U32(const std::uint8_t* P) { return U16(P) | U16(P + 2) << 16; }

TEST(IconCreator, BarsFollowThePercentageAndAreRestored) {
  ISVGRoot D = Doc(Bars);
  // The counts are the full bar sizes times the percentage, rounded by the 128 threshold: at 37
  // the bars are 5.92 columns and 2.96 rows, seen as 6 and 3; at 80 they are 12.8 and 6.4, seen as
  // 13 and 6.
  struct Case {
    int Percent;
    int BarHColumns;  // of row 2
    int BarVRows;     // of column 2 below row 8
  } Cases[] = {{0, 0, 0}, {50, 8, 4}, {100, 16, 8}, {37, 6, 3}, {80, 13, 6}};
  for (const Case& C : Cases) {
    auto B = TIconCreator::RenderBatteryBitmap(D, 16, 16, C.Percent);
    ASSERT_TRUE(B);
    EXPECT_EQ(CoveredColumns(*B, 2), C.BarHColumns) << C.Percent;
    // Column 2 also crosses the 8 rows of the horizontal bar once that bar is more than 2 columns
    // wide. At 50 percent 12 rows are covered, less 8 gives 4; at 0 nothing is subtracted.
    EXPECT_EQ(CoveredRows(*B, 2) - 8 * (C.BarHColumns > 2), C.BarVRows) << C.Percent;
    if (C.BarVRows > 0) {
      EXPECT_EQ(Alpha(*B, 2, 15), 255) << "the vertical bar keeps its bottom edge";
    }
    // The text keeps the last percentage, while both bars are back at their source geometry, units
    // included. Without that, each render would shrink the bars left by the one before.
    EXPECT_EQ(D->FindElement("percent").Text(), std::to_string(C.Percent));
    EXPECT_EQ(D->FindRect("barH").Attribute("width"), "16px");
    EXPECT_EQ(D->FindRect("barV").Attribute("height"), "8");
    EXPECT_EQ(D->FindRect("barV").Attribute("y"), "8");
  }
  // 37 then 80: the second starts from the theme geometry (80 % of 16 is 12.8 columns).
  auto B = TIconCreator::RenderBatteryBitmap(D, 16, 16, 80);
  EXPECT_EQ(Alpha(*B, 11, 2), 255);
  // Column 12 is covered by the remaining 0.8 of a column, and 0.8 * 255 is 204.
  EXPECT_NEAR(Alpha(*B, 12, 2), 204, 2);
  EXPECT_EQ(Alpha(*B, 13, 2), 0);
}

TEST(IconCreator, OnlyTheListedTracesStayInTheDocument) {
  const char* Plain = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#0000ff"/></svg>)";
  ISVGRoot D = Doc(Plain);
  auto B = TIconCreator::RenderBatteryBitmap(D, 32, 32, 42);
  ASSERT_TRUE(B);
  // The fixed size becomes 100% so that the drawing scales to the target, and the old width and
  // height live on as the viewBox, without which the scale would be lost.
  EXPECT_EQ(D->SaveToText(),
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%" viewBox="0 0 16 16"><rect width="16" height="16" fill="#0000ff"/></svg>)");
  // The 16 x 16 drawing fills the 32 x 32 icon.
  EXPECT_EQ(B->Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(B->Pixel(31, 31), 0xFF0000FFu);

  // A second render changes nothing more.
  std::string After = D->SaveToText();
  TIconCreator::RenderBatteryBitmap(D, 16, 16, 7);
  EXPECT_EQ(D->SaveToText(), After);

  // The viewBox is filled in from single-precision values.
  ISVGRoot Odd = Doc(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4.2333" height="4.2333mm"/>)");
  TIconCreator::RenderToggleBitmap(Odd, 16, 16, true, true, true);
  // The unit of the height is dropped, and the number must come out short, without the extra
  // digits a float shows when it is printed as a double.
  EXPECT_EQ(Odd->Root().Attribute("viewBox"), "0 0 4.2333 4.2333");
}

TEST(IconCreator, LockKeyVisibility) {
  ISVGRoot D = NewSVGRoot();
  TToggleTheme Theme;
  // Both colours are fixed and opaque, so an alpha below 255 comes from the document's own opacity
  // or from partly covered pixels.
  Theme.SetColorSource([](bool) { return TThemeColors{0xFFFFFFFF, 0xFF000000}; });
  Theme.LoadDefault();
  D = Theme.GetImage(0);
  auto B = TIconCreator::RenderToggleBitmap(D, 16, 16, true, false, true);
  ASSERT_TRUE(B);
  const std::pair<const char*, const char*> Expected[] = {{"capsOn", "visible"},  {"capsOff", "hidden"},
                                                          {"numOn", "hidden"},    {"numOff", "visible"},
                                                          {"scrollOn", "visible"}, {"scrollOff", "hidden"}};
  for (auto [Id, Value] : Expected) EXPECT_EQ(D->FindElement(Id).Attribute("visibility"), Value) << Id;
  // Caps (top row) bright, Num (middle row) dimmed to 0.3.
  EXPECT_EQ(Alpha(*B, 0, 1), 255);
  // 0.3 * 255 is 76.5, hence 77 with a tolerance of 1.
  EXPECT_NEAR(Alpha(*B, 0, 7), 77, 1);
}

TEST(IconCreator, IconSizeFollowsTheDpi) {
  ISVGRoot D = Doc(Bars);
  TIconCreator Creator;
  // The size is 16 * Dpi / 96 in whole pixels: 120 gives 20, and 200 gives 33.3, cut to 33.
  struct Case {
    int Dpi, Size;
  } Cases[] = {{96, 16}, {120, 20}, {144, 24}, {192, 32}, {200, 33}};
  for (const Case& C : Cases) {
    Creator.SetPixelsPerInch(C.Dpi);
    auto P = Creator.GetIconPreview(D, 50);
    ASSERT_TRUE(P);
    EXPECT_EQ(P->Width(), C.Size);
    EXPECT_EQ(P->Height(), C.Size);
    auto S = Creator.GetIconStream(D, true, false, false);
    ASSERT_GE(S->Size(), 22);
    // The directory entry starts after the 6-byte file header with its width byte. The bitmap
    // header follows at 6 + 16 = 22, its width after a 4-byte size field.
    EXPECT_EQ(S->Memory()[6], C.Size) << "directory entry width";
    EXPECT_EQ(U32(S->Memory() + 22 + 4), std::uint32_t(C.Size)) << "bitmap header width";
    // A DPI passed with the call wins over the one set on the creator: 16 * 144 / 96 is 24 in
    // every round.
    EXPECT_EQ(Creator.GetIconPreview(D, false, false, false, 144)->Width(), 24);
  }
  // Zero means no fixed DPI, so the value comes from DpiQuery; when that yields 0 as well, 96 is
  // used.
  Creator.SetPixelsPerInch(0);
  TDpiQuery Platform = TIconCreator::DpiQuery;
  TIconCreator::DpiQuery = [] { return 168; };
  EXPECT_EQ(Creator.PixelsPerInch(), 168);
  TIconCreator::DpiQuery = [] { return 0; };
  EXPECT_EQ(Creator.PixelsPerInch(), 96);
  TIconCreator::DpiQuery = Platform;
}

TEST(IconCreator, IcoStreamLayoutAt16Pixels) {
  // Top row opaque red, the rest transparent.
  ISVGRoot D = Doc(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">
    <rect width="16" height="1" fill="#ff0000"/></svg>)");
  TIconCreator Creator;
  Creator.SetPixelsPerInch(96);
  std::unique_ptr<TMemoryStream> S = Creator.GetIconStream(D, 100);
  // 22 bytes of file header and directory, 40 of bitmap header, 16 * 16 * 4 = 1024 of colour and
  // 16 * 4 = 64 of mask make 1150.
  ASSERT_EQ(S->Size(), 1150);
  EXPECT_EQ(S->Position(), 1150) << "positioned at its end";
  const std::uint8_t* P = S->Memory();
  EXPECT_EQ(U16(P), 0u);
  EXPECT_EQ(U16(P + 2), 1u);
  EXPECT_EQ(U16(P + 4), 1u);
  const std::uint8_t Dir[8] = {16, 16, 0, 0, 1, 0, 32, 0};
  EXPECT_EQ(std::memcmp(P + 6, Dir, 8), 0);
  EXPECT_EQ(U32(P + 14), 1128u);
  EXPECT_EQ(U32(P + 18), 22u);
  const std::uint8_t* H = P + 22;
  EXPECT_EQ(U32(H), 40u);
  EXPECT_EQ(U32(H + 4), 16u);
  // The height in an icon's bitmap header counts colour and mask rows together, so 16 pixels are
  // stored as 32.
  EXPECT_EQ(U32(H + 8), 32u);
  EXPECT_EQ(U16(H + 12), 1u);
  EXPECT_EQ(U16(H + 14), 32u);
  EXPECT_EQ(U32(H + 16), 0u);
  EXPECT_EQ(U32(H + 20), 1088u);
  for (int I = 24; I < 40; ++I) EXPECT_EQ(H[I], 0) << I;
  // Colour rows bottom-up: the last row stored is the red top row.
  const std::uint8_t* Rows = H + 40;
  // Pixels are stored in the byte order blue, green, red, alpha.
  const std::uint8_t Red[4] = {0, 0, 255, 255}, Clear[4] = {0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(Rows + 15 * 64 + 5 * 4, Red, 4), 0);
  EXPECT_EQ(std::memcmp(Rows + 0 * 64 + 5 * 4, Clear, 4), 0);
  // Mask: 4 bytes per row, set where alpha is 0.
  const std::uint8_t* Mask = Rows + 1024;
  EXPECT_EQ(Mask[0], 0xFF);
  EXPECT_EQ(Mask[1], 0xFF);
  // The last mask row belongs to the opaque top row of the picture, so its bits are clear. Sixteen
  // pixels need two bytes; the other two pad the row.
  EXPECT_EQ(Mask[15 * 4], 0x00);
  EXPECT_EQ(Mask[15 * 4 + 1], 0x00);
}

TEST(IconCreator, StraightAlphaRoundsTiesToEven) {
  // Premultiplied ARGB words in, straight BGRA out.
  const std::uint32_t In[4] = {0x06010305, 0x0A010000, 0x80400000, 0x00000000};
  TArgbBitmap B(4, 1);
  // The 16 is the row stride in bytes, four pixels of four bytes.
  TIconCreator::BitmapToGPBitmap(In, 16, B);
  // Each channel is multiplied by 255 and divided by alpha: with alpha 6, the channels 1, 3 and 5
  // give exact halves, which tell ties-to-even from rounding up.
  EXPECT_EQ(B.Pixel(0, 0), 0x062A80D4u) << "42.5 -> 42, 127.5 -> 128, 212.5 -> 212";
  EXPECT_EQ(B.Pixel(1, 0), 0x0A1A0000u) << "25.5 -> 26";
  EXPECT_EQ(B.Pixel(2, 0), 0x80800000u);
  EXPECT_EQ(B.Pixel(3, 0), 0u);
}

TEST(IconCreator, NoRootGivesNoBitmapButAStillLoadableIcon) {
  ISVGRoot Empty = NewSVGRoot();
  EXPECT_FALSE(TIconCreator::RenderBatteryBitmap(Empty, 16, 16, 50));
  TIconCreator Creator;
  Creator.SetPixelsPerInch(96);
  // The length equals that of a drawn 16-pixel icon, so a document without a root still yields a
  // complete stream.
  EXPECT_EQ(Creator.GetIconStream(Empty, 50)->Size(), 1150);
}

// The built-in battery text must stay inside the icon and keep its digits apart (the
// text is narrow on Linux only through the theme's font list). The
// document is drawn with a quarter of the icon's width to spare on either side, so
// that ink outside the icon shows.
TEST(IconCreator, BuiltInPercentageIsLegible) {
  TBatteryTheme Theme;
  Theme.SetColorSource([](bool) { return TThemeColors{0xFFFFFFFF, 0xFF000000}; });
  Theme.LoadDefault();
  for (int Size : {16, 24, 32}) {
    for (int Percent : {100, 87}) {
      // This render puts the percentage into the theme's document; the copy parsed from its text
      // can then get a wider viewBox without touching the theme.
      TIconCreator::RenderBatteryBitmap(Theme.GetImage(0), Size, Size, Percent);
      ISVGRoot Wide = NewSVGRoot();
      Wide->Parse(Theme.GetImage(0)->SaveToText());
      // The width is 1.5 * 4.2333 and the left edge -4.2333 / 4, matching W = 1.5 * Size, so the
      // scale stays that of the real icon. At 16 pixels the margin is 4 and W is 24.
      Wide->Root().SetViewBox({-1.058325, 0, 6.34995, 4.2333});
      int Margin = Size / 4, W = Size + 2 * Margin;
      auto B = TIconCreator::RenderBatteryBitmap(Wide, W, Size, Percent);
      ASSERT_TRUE(B);
      int Runs = 0, Inside = 0;
      bool InInk = false;
      for (int X = 0; X < W; ++X) {
        int Ink = 0;
        // Each column is reduced to its strongest alpha, so a gap between digits must be clear
        // over the full height.
        for (int Y = 0; Y < Size; ++Y) Ink = std::max(Ink, Alpha(*B, X, Y));
        bool Outside = X < Margin || X >= Margin + Size;
        // Above 16 pixels a faint anti-aliased fringe may fall outside, no more.
        if (Outside) {
          EXPECT_LT(Ink, Size == 16 ? 32 : 64) << Percent << " at " << Size << ": ink outside, column " << X;
        }
        Inside += !Outside && Ink >= 128;
        bool Dark = Ink >= 160;
        // Counts the steps from light to dark, one for each separate digit. Digits that touch
        // would merge into one run and lower the count.
        Runs += Dark && !InInk;
        InInk = Dark;
      }
      EXPECT_GE(Inside, Size / 2) << "wide enough to read: " << Percent << " at " << Size;
      EXPECT_EQ(Runs, Percent == 100 ? 3 : 2) << "separate digits: " << Percent;
    }
  }
}

}  // namespace
