/*
 * Checks the list items on their own, without a view: who frees an item's data, and what each kind
 * paints into a given rectangle. The painting tests draw on a fresh canvas and measure the result
 * with InkBounds, the box around everything drawn, or read single pixels. The bitmap test first
 * writes its own PNG file and loads it back through the item.
 */
#include "toolkit/KxItemBase.h"

#include <gtest/gtest.h>

#include <fstream>

#include "PainterTestUtil.h"
#include "platform/PngCodec.h"
#include "toolkit/KxItemBitmap.h"
#include "toolkit/KxItemColor.h"
#include "toolkit/KxItemImage.h"
#include "toolkit/PainterBase.h"

namespace {

struct TTracked : TObject {
  explicit TTracked(bool& F) : Freed(F) {}
  ~TTracked() override { Freed = true; }
  bool& Freed;
};

TEST(KxItems, OwnsDataDecidesWhoFreesTheData) {
  bool Freed = false;
  auto* Data = new TTracked(Freed);
  {
    // Data has to survive this item, because the next block hands the same pointer to a second
    // item that does own it.
    TKxItemBase Item("A", 0, Data);
  }
  EXPECT_FALSE(Freed);
  {
    TKxItemBase Item("A", 0, Data);
    Item.SetOwnsData(true);
  }
  EXPECT_TRUE(Freed);
}

TEST(KxItems, CaptionStartsAfterIndentAndMargin) {
  TCanvas A(200, 40), B(200, 40);
  TKxItemBase Plain("Caption", 0);
  TKxItemBase Indented("Caption", 20);
  Plain.Paint(A, Rect(0, 0, 200, 40));
  Indented.Paint(B, Rect(0, 0, 200, 40));
  TRect Ia = InkBounds(A), Ib = InkBounds(B);
  EXPECT_NEAR(Ia.Left, 16, 2);
  EXPECT_EQ(Ib.Left - Ia.Left, 20);
  EXPECT_NEAR((Ia.Top + Ia.Bottom) / 2.0, 20, 3);
}

TEST(KxItems, ImageItemWithoutCaptionDrawsOnlyTheGlyph) {
  TKxItemImage Item("Caption", itSymbol, "Home", 0);
  Item.SetShowCaption(false);
  TCanvas Cv(200, 40);
  Item.Paint(Cv, Rect(0, 0, 200, 40));
  // The 16-pixel square at x0 + (H - 16) div 2 = 12, y = 12.
  EXPECT_FALSE(InkBounds(Cv).IsEmpty());
  EXPECT_TRUE(InkBounds(Cv, Rect(0, 0, 200, 40)).Right <= 12 + 16);
  EXPECT_GE(InkBounds(Cv).Left, 12);

  Item.SetShowCaption(true);
  TCanvas With(200, 40);
  Item.Paint(With, Rect(0, 0, 200, 40));
  // With a caption the glyph moves right by 6 and the caption starts at x0 + H = 46.
  EXPECT_GE(InkBounds(With, Rect(0, 0, 40, 40)).Left, 18);
  // The search starts at 35 because the 16-pixel glyph now covers 18 to 34; from there on, only
  // the caption can leave ink.
  EXPECT_GE(InkBounds(With, Rect(35, 0, 200, 40)).Left, 46);
  EXPECT_GT(InkBounds(With).Right, 60);
}

TEST(KxItems, ColorItemIsAnInsetRoundedSwatch) {
  TKxItemColor Item(0xFF0078D4, "Blue");
  TCanvas Cv(40, 40);
  Item.Paint(Cv, Rect(0, 0, 40, 40));
  EXPECT_EQ(Cv.Pixel(20, 20), 0xFF0078D4u);
  EXPECT_EQ(InkBounds(Cv), Rect(3, 3, 37, 37));
  EXPECT_EQ(AlphaOf(Cv.Pixel(3, 3)), 0);  // radius 4 corner
}

TEST(KxItems, BitmapItemLoadsItsFileAndChainsTheRadius) {
  TKxItemBitmap Missing("/nonexistent.png");
  EXPECT_EQ(Missing.Caption(), "/nonexistent.png");
  EXPECT_FALSE(Missing.Bitmap()->Ok());
  TCanvas Blank(40, 40);
  Missing.Paint(Blank, Rect(0, 0, 40, 40));
  EXPECT_TRUE(InkBounds(Blank).IsEmpty());
  EXPECT_EQ(Missing.SetCornerRadius(6), &Missing);
  EXPECT_EQ(Missing.CornerRadius(), 6);

  TPngImage Png;
  Png.Width = Png.Height = 8;
  Png.Rgba.assign(8 * 8 * 4, 255);  // opaque white
  std::vector<std::uint8_t> Bytes;
  ASSERT_TRUE(EncodePng(Png, Bytes));
  const std::string File = ::testing::TempDir() + "item_white.png";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the item below opens it.
  std::ofstream(File, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
  TKxItemBitmap Item(File);
  Item.SetCornerRadius(8);
  TCanvas Cv(46, 46);
  Item.Paint(Cv, Rect(0, 0, 46, 46));
  EXPECT_EQ(InkBounds(Cv), Rect(3, 3, 43, 43));  // stretched into the box inset by 3
  EXPECT_EQ(Cv.Pixel(23, 23), 0xFFFFFFFFu);
  // This pixel tells the radii apart: in a box starting at 3, a corner of radius 8 leaves it
  // clear, while one of radius 4 would cover it.
  EXPECT_EQ(AlphaOf(Cv.Pixel(4, 4)), 0);  // radius 8
}

}  // namespace
