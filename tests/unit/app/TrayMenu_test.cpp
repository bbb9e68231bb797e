/*
 * Checks the tray menu from its list of entries to the exported items: order, glyph pictures and
 * the enabled state of the power entry. The last test points the PATH of the whole process at a
 * private folder, so it puts the old value back before it ends.
 */
#include "app/TrayMenu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/PngCodec.h"
#include "toolkit/KxMenuFlyout.h"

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
  // The short menu drops the separator together with the power entry, so settings comes first.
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
    // The second entry has no action, which is what makes it a separator. The colour is opaque red
    // with alpha in the top byte.
    const auto items = ExportTrayMenu({{&prefs, 0xE115}, {}}, 0xFFFF0000, dpi);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[1].Separator);
    EXPECT_EQ(items[0].Caption, "Settings...");
    TPngImage png;
    ASSERT_TRUE(DecodePng(items[0].IconPng.data(), items[0].IconPng.size(), 256, png));
    // The size follows the dpi: 16 pixels at 96, 24 at 144.
    EXPECT_EQ(png.Width, 16 * dpi / 96);
    // Some ink, all of it red.
    int ink = 0;
    // Four bytes per pixel, alpha last; faint edge pixels are left out of the colour check.
    for (std::size_t i = 0; i < png.Rgba.size(); i += 4)
      if (png.Rgba[i + 3] > 128) {
        ++ink;
        EXPECT_GT(png.Rgba[i], 200);
        EXPECT_LT(png.Rgba[i + 1], 60);
      }
    EXPECT_GT(ink, 10) << dpi;
    items[0].OnClick();
  }
  // One click for each of the two dpi values.
  EXPECT_EQ(runs, 2);
}

TEST(TrayMenu, PowerOptionsIsDisabledWithoutAPowerSettingsTool) {
  namespace fs = std::filesystem;
  const fs::path bin = fs::path(::testing::TempDir()) / ("glowdock-path-" + std::to_string(::getpid()));
  fs::create_directories(bin);
  // Copied into a string because setenv may invalidate the pointer from getenv.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", bin.c_str(), 1);
  TAction power, prefs, exit;
  power.SetCaption("Power Options");
  TKxMenuFlyout flyout;
  // Adds a new item at each call, so the second check does not reuse the state of the first.
  auto menuItem = [&] { return flyout.AddItem(&power, itFont, ""); };
  EXPECT_FALSE(ExportTrayMenu(TrayMenuEntries(true, power, prefs, exit), 0xFF000000, 96)[0].Enabled);
  EXPECT_FALSE(menuItem()->Enabled());
  // A tool installed while the program runs counts at the next menu.
  const fs::path tool = bin / "mate-power-preferences";
  std::ofstream(tool) << "#!/bin/sh\n";
  // A newly written file has no execute permission, which a tool on the PATH needs.
  fs::permissions(tool, fs::perms::owner_all);
  EXPECT_TRUE(ExportTrayMenu(TrayMenuEntries(true, power, prefs, exit), 0xFF000000, 96)[0].Enabled);
  EXPECT_TRUE(menuItem()->Enabled());
  ::setenv("PATH", oldPath.c_str(), 1);
  fs::remove_all(bin);
}

}  // namespace
