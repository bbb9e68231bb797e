/*
 * Feeds literal strings to the parsers that turn desktop settings into an accent colour, a dark
 * theme answer and a font family. KdeConfigValue picks a key's text out of a configuration file's
 * contents, and ParseKdeColor reads text of that form as a colour. Lookups and colours without a
 * usable answer yield nullopt, so a caller can tell that from a real value.
 */
#include <gtest/gtest.h>

#include "platform/linux/DesktopAppearance.h"

TEST(KdeConfigValue, FindsTheKeyInItsGroup) {
  const std::string text =
      "[Colors:Window]\nAccentColor=1,1,1\n"
      "[General]\n# comment\nColorScheme=BreezeDark\n AccentColor = 61,174,233 \r\n"
      "accentColorFromWallpaper[$i]=true\nNoValue\n"
      "[General][Sub]\nAccentColor=2,2,2\n";
  // The key stands in three groups, and [General][Sub] must not pass for General. Blanks around
  // key and value and the carriage return are dropped.
  EXPECT_EQ(KdeConfigValue(text, "General", "AccentColor"), "61,174,233");
  // The [$i] flag is not part of the key's name.
  EXPECT_EQ(KdeConfigValue(text, "General", "accentColorFromWallpaper"), "true");
  EXPECT_EQ(KdeConfigValue(text, "Colors:Window", "AccentColor"), "1,1,1");
  EXPECT_EQ(KdeConfigValue(text, "General", "NoValue"), std::nullopt);
  EXPECT_EQ(KdeConfigValue(text, "General", "Missing"), std::nullopt);
  // A key above the first group header belongs to no named group.
  EXPECT_EQ(KdeConfigValue("AccentColor=1,2,3\n", "General", "AccentColor"), std::nullopt);
}

TEST(ParseKdeColor, Forms) {
  // 61,174,233 is 3D AE E9 in hexadecimal. A fourth number is accepted but the result stays
  // opaque, and a component outside 0 to 255 is refused, not clamped.
  struct Case {
    const char* Text;
    std::optional<std::uint32_t> Color;
  } cases[] = {
      {"61,174,233", 0xFF3DAEE9},
      {" 61, 174 ,233 ", 0xFF3DAEE9},
      {"61,174,233,128", 0xFF3DAEE9},
      {"#3daee9", 0xFF3DAEE9},
      {"61,174", std::nullopt},
      {"61,174,256", std::nullopt},
      {"61,174,-1", std::nullopt},
      {"61,174,233,1,2", std::nullopt},
      {"a,b,c", std::nullopt},
      {"61,,233", std::nullopt},
      {"#zzzzzz", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseKdeColor(c.Text), c.Color) << c.Text;
}

TEST(DesktopAppearanceNames, AccentNamesAndDarkThemes) {
  EXPECT_EQ(GnomeAccentColor("blue"), 0xFF3584E4u);
  EXPECT_EQ(GnomeAccentColor("slate"), 0xFF6F8396u);
  EXPECT_EQ(GnomeAccentColor("Blue"), std::nullopt);
  EXPECT_EQ(GnomeAccentColor(""), std::nullopt);
  for (const char* dark : {"Adwaita-dark", "Arc-Dark", "Adwaita:dark", " Yaru-dark "}) EXPECT_TRUE(IsDarkThemeName(dark)) << dark;
  // The word dark counts just as a whole ending after a dash or colon, with a name before it.
  for (const char* light : {"Adwaita", "Darkish", "dark", "-dark", "Arc-Darker"}) EXPECT_FALSE(IsDarkThemeName(light)) << light;
}

TEST(DesktopAppearanceNames, InterfaceFontFamilyFromItsDescription) {
  const std::pair<const char*, const char*> Cases[] = {
      {"Cantarell 11", "Cantarell"},   {"Noto Sans Bold 10", "Noto Sans"}, {"Inter, 10", "Inter"},
      {"DejaVu Sans Condensed Italic 9", "DejaVu Sans"}, {"Sans", "Sans"}, {"", ""}, {"12", ""}};
  for (const auto& [Description, Family] : Cases) EXPECT_EQ(FontDescriptionFamily(Description), Family) << Description;
}
