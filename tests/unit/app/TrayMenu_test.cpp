#include "app/TrayMenu.h"

#include <gtest/gtest.h>

#include "platform/PngCodec.h"

namespace {

TEST(TrayMenu, EntriesHoldTheActionsAndGlyphsInMenuOrder) {
  TAction power, prefs, exit;
  const auto full = TrayMenuEntries(true, power, prefs, exit);
  ASSERT_EQ(full.size(), 4u);
  EXPECT_EQ(full[0].Action, &power);
  EXPECT_EQ(full[0].Glyph, 0xEBA0u);
  EXPECT_EQ(full[1].Action, nullptr);  // the separator
  EXPECT_EQ(full[2].Action, &prefs);
  EXPECT_EQ(full[2].Glyph, 0xE115u);
  EXPECT_EQ(full[3].Action, &exit);
  EXPECT_EQ(full[3].Glyph, 0xF3B1u);
  const auto brief = TrayMenuEntries(false, power, prefs, exit);
  ASSERT_EQ(brief.size(), 2u);
  EXPECT_EQ(brief[0].Action, &prefs);
  EXPECT_EQ(brief[1].Action, &exit);
}

TEST(TrayMenu, ExportedGlyphsArePicturesOfTheirSizeAndColour) {
  TAction prefs;
  prefs.SetCaption("Settings...");
  int runs = 0;
  prefs.OnExecute = [&](TObject*) { ++runs; };
  for (int dpi : {96, 144}) {
    const auto items = ExportTrayMenu({{&prefs, 0xE115}, {}}, 0xFFFF0000, dpi);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[1].Separator);
    EXPECT_EQ(items[0].Caption, "Settings...");
    TPngImage png;
    ASSERT_TRUE(DecodePng(items[0].IconPng.data(), items[0].IconPng.size(), 256, png));
    EXPECT_EQ(png.Width, 16 * dpi / 96);
    // Some ink, all of it red.
    int ink = 0;
    for (std::size_t i = 0; i < png.Rgba.size(); i += 4)
      if (png.Rgba[i + 3] > 128) {
        ++ink;
        EXPECT_GT(png.Rgba[i], 200);
        EXPECT_LT(png.Rgba[i + 1], 60);
      }
    EXPECT_GT(ink, 10) << dpi;
    items[0].OnClick();
  }
  EXPECT_EQ(runs, 2);
}

}  // namespace
