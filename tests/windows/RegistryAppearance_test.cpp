/*
 * Checks how light and dark mode, accent colour, transparency and desktop background are read from
 * registry values, and how a colour scheme is written back. Each test builds a source on the
 * fixture's root key, changes keys below that root and asks the same source again, so answers have
 * to follow the registry rather than be remembered from the first read. A missing key, a missing
 * value and a value of the wrong type are separate cases with their own expected answers. One test
 * puts the theme manager on top of the source to see what it makes of a missing preference.
 */
#include "platform/windows/RegistryAppearance.h"

#include "monitors/WindowsThemeManager.h"
#include "tests/windows/RegistryFixture.h"

namespace {

// Relative to the fixture's root key, as are the other key paths here.
const wchar_t* const Personalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

class RegistryAppearanceTest : public RegistryFixture {
protected:
  // The folder is only a prefix: the wallpaper test expects it back at the front of the transcoded
  // picture's path.
  TRegistryAppearanceSource Source() { return TRegistryAppearanceSource(FRoot, "C:\\users\\test\\AppData\\Roaming"); }
};

TEST_F(RegistryAppearanceTest, LightAndDarkFromThePersonalizeValues) {
  auto source = Source();
  // No Personalize key at all reads as 0: dark.
  EXPECT_EQ(source.SystemColorScheme(), TColorScheme::csDark);
  EXPECT_EQ(source.AppsColorScheme(), TColorScheme::csDark);

  // The key now exists but holds no values, which is "no preference" and no longer dark.
  MakeKey(Personalize);
  EXPECT_EQ(source.SystemColorScheme(), TColorScheme::csNoPreference);
  EXPECT_EQ(source.AppsColorScheme(), TColorScheme::csNoPreference);

  struct Case {
    DWORD Value;
    TColorScheme Expected;
  };
  for (const Case& c : {Case{1, TColorScheme::csLight}, Case{0, TColorScheme::csDark}, Case{2, TColorScheme::csDark}}) {
    SetDword(Personalize, L"SystemUsesLightTheme", c.Value);
    // The applications get the opposite of the taskbar, 1 to 0 and 0 to 1, so reading the wrong
    // one of the two values fails. For 2 the min gives 1 - 1 = 0, and both sides are dark.
    SetDword(Personalize, L"AppsUseLightTheme", 1 - std::min<DWORD>(c.Value, 1));
    EXPECT_EQ(source.SystemColorScheme(), c.Expected) << c.Value;
    EXPECT_EQ(source.AppsColorScheme(), c.Value == 0 ? TColorScheme::csLight : TColorScheme::csDark) << c.Value;
  }
  // A value of another type is no answer.
  SetString(Personalize, L"SystemUsesLightTheme", L"1");
  EXPECT_EQ(source.SystemColorScheme(), TColorScheme::csNoPreference);
}

TEST_F(RegistryAppearanceTest, MissingValuesMeanADarkTaskbarAndLightApplications) {
  MakeKey(Personalize);
  auto source = Source();
  // The manager is given a pointer to the source, which is declared first and so outlives it.
  TWindowsThemeManager manager(&source);
  // Both values are missing, yet the same "no preference" turns into opposite defaults;
  // UsesDarkTheme sides with the taskbar here.
  EXPECT_FALSE(manager.SystemUsesLightTheme());
  EXPECT_TRUE(manager.AppsUseLightTheme());
  EXPECT_TRUE(manager.UsesDarkTheme());
}

TEST_F(RegistryAppearanceTest, SwitchingWritesBothValuesOnlyWhereTheKeyExists) {
  auto source = Source();
  // Without the key the switch reports failure and must not create it.
  EXPECT_FALSE(source.SetColorScheme(TColorScheme::csLight));
  EXPECT_FALSE(KeyExists(Personalize));

  MakeKey(Personalize);
  ASSERT_TRUE(source.SetColorScheme(TColorScheme::csLight));
  EXPECT_EQ(source.SystemColorScheme(), TColorScheme::csLight);
  EXPECT_EQ(source.AppsColorScheme(), TColorScheme::csLight);
  ASSERT_TRUE(source.SetColorScheme(TColorScheme::csDark));
  EXPECT_EQ(source.SystemColorScheme(), TColorScheme::csDark);
  EXPECT_EQ(source.AppsColorScheme(), TColorScheme::csDark);
}

TEST_F(RegistryAppearanceTest, AccentColourTransparencyAndAutoColorization) {
  auto source = Source();
  EXPECT_FALSE(source.AccentColor());
  EXPECT_FALSE(source.TransparencyEnabled());
  EXPECT_FALSE(source.AutoColorization());

  // DWM keeps red in the low byte; the alpha byte is not the colour's.
  SetDword(L"Software\\Microsoft\\Windows\\DWM", L"AccentColor", 0x10D77800);
  SetDword(Personalize, L"EnableTransparency", 1);
  SetDword(L"Control Panel\\Desktop", L"AutoColorization", 1);
  // 0x10D77800 holds blue D7, green 78 and red 00; red and blue trade places and the alpha 10
  // becomes FF, giving 0xFF0078D7.
  EXPECT_EQ(source.AccentColor(), 0xFF0078D7u);
  EXPECT_TRUE(source.TransparencyEnabled());
  EXPECT_TRUE(source.AutoColorization());

  SetDword(Personalize, L"EnableTransparency", 2);
  // Only 1 switches transparency on; 2 counts as off, just as it does not count as light above.
  EXPECT_FALSE(source.TransparencyEnabled());
}

TEST_F(RegistryAppearanceTest, DesktopBackground) {
  auto source = Source();
  // Nothing stored: no wallpaper and Windows' default blue-grey.
  auto background = source.DesktopBackground();
  ASSERT_TRUE(background);
  EXPECT_EQ(background->PictureFile, "");
  EXPECT_EQ(background->SolidColor, 0xFF2D7D9Au);

  struct Case {
    const wchar_t* Text;
    std::optional<std::uint32_t> Expected;
  };
  // Three decimal numbers split by single spaces: 10 20 30 becomes 0A 14 1E. Each keeps its low
  // byte, so 300 (0x12C) becomes 2C. Text that does not parse gives no colour at all, not the
  // default used when nothing is stored.
  for (const Case& c : {Case{L"10 20 30", 0xFF0A141Eu}, Case{L"300 20 30", 0xFF2C141Eu}, Case{L"10  20 30", std::nullopt},
                        Case{L"10 20", std::nullopt}, Case{L"a b c", std::nullopt}, Case{L"", std::nullopt}}) {
    SetString(L"Control Panel\\Colors", L"Background", c.Text);
    background = source.DesktopBackground();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->SolidColor, c.Expected) << testing::PrintToString(std::wstring(c.Text));
  }

  // A wallpaper: Windows' transcoded copy is the picture to read.
  SetString(L"Control Panel\\Desktop", L"WallPaper", L"C:\\pictures\\lake.jpg");
  background = source.DesktopBackground();
  ASSERT_TRUE(background);
  // The path is built from the folder passed in Source(); the stored lake.jpg only tells that a
  // wallpaper is set.
  EXPECT_EQ(background->PictureFile, "C:\\users\\test\\AppData\\Roaming\\Microsoft\\Windows\\Themes\\TranscodedWallpaper");
  EXPECT_FALSE(background->SolidColor);
}

}  // namespace
