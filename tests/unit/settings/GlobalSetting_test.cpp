/*
 * Checks TGlobalSetting from file to getters and back, and on its own without any store. The file
 * tests write config.cfg into a temporary folder, load it with StartWith(), look at the values and
 * compare what Exit() leaves on disk. GlobalSetting and SettingsStore are shared by the whole
 * process, so the fixture clears both after each test. The other tests work on local objects and
 * check defaults, change events and the palette, where the colour choice comes from the global
 * instance even when another object is asked.
 */
#include "settings/GlobalSetting.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

class GlobalSettingTest : public ::testing::Test {
protected:
  // The settings object goes before the store, the same order as in Exit(). After a test that
  // called Exit() the first reset finds nothing left to free.
  void TearDown() override {
    GlobalSetting.reset();
    SettingsStore.reset();
  }
  // Loads GlobalSetting from a file of the given bytes, as the controller does at start-up.
  void StartWith(const std::string& Bytes) {
    WriteBytes(FTmp / "Glowdock/config.cfg", Bytes);
    // The file must be in place before this call, and the store before TGlobalSetting is made.
    // ASSERT_TRUE returns from the function and so needs a void one; Exit() returns text and has
    // to use EXPECT_TRUE.
    ASSERT_TRUE(ReplaceSettingsStore());
    GlobalSetting = std::make_unique<TGlobalSetting>();
  }
  // Frees GlobalSetting and writes the store, as the controller does at exit.
  std::string Exit() {
    GlobalSetting.reset();
    EXPECT_TRUE(CloseSettingsStore());
    return AsText(FileBytes(FTmp / "Glowdock/config.cfg"));
  }
  TTempFolder FTmp;
};

// These defaults turn up again in this file: as the options appended to the hand-edited file and
// as the SetSame values of the setter test. Changing one means changing it there too.
TEST_F(GlobalSettingTest, DefaultsWithoutStore) {
  TGlobalSetting s;
  EXPECT_EQ(s.SectionName(), "Global");
  EXPECT_EQ(s.BatteryThemeName(), "Simple");
  EXPECT_EQ(s.ToggleThemeName(), "Simple");
  EXPECT_TRUE(s.BatteryShowTooltip() && s.ToggleShowTooltip() && s.ShowBattery());
  EXPECT_TRUE(s.ShowToggleCaps() && s.ShowToggleNum() && s.ShowToggleScroll());
  EXPECT_FALSE(s.ShowLowBatteryWarning() || s.BatteryColorize() || s.ShowToggle() || s.ShowOnlyIfToggled() ||
               s.ToggleColorize());
  EXPECT_EQ(s.LowBatteryPercentage(), 25);
  EXPECT_EQ(s.AppThemeColor(), 0);
  EXPECT_EQ(s.ThemeColor(), TThemeColor::tcAuto);
  EXPECT_EQ(s.BatteryColor(), 0u);
  EXPECT_EQ(s.ToggleColor(), 0u);
}

// Hand edits in UTF-16 (either byte order): comments, other spellings, hexadecimal and junk.
// The file comes back as UTF-8 with the lines in place and the missing options appended.
TEST_F(GlobalSettingTest, HandEditedUtf16FileIsReadAndRewrittenAsUtf8) {
  // Each line tests one rule: section and key names match in any case, 0x8 and $1F are hexadecimal
  // (8 and 31), abc is no number and gives the default 0, any non-zero number such as 5 is true,
  // and ThemeColor=2 still reads as tcAuto. The battery sign lies outside the 16-bit range, so it
  // is a surrogate pair in UTF-16 and four bytes in UTF-8.
  const std::u16string edited =
      u"; my comment\r\n"
      u"[global]\r\n"
      u"showbattery=0\r\n"
      u"BatteryColor=0x8\r\n"
      u"ToggleColor=abc\r\n"
      u"LowBatteryPercentage=$1F\r\n"
      u"  ; indented comment\r\n"
      u"Extra=kept\r\n"
      u"ThemeColor=2\r\n"
      u"ShowToggle=5\r\n"
      u"BatteryThemeName=Th\u00e8me \U0001F50B\r\n"
      u"showbattery=1\r\n";
  for (bool bigEndian : {false, true}) {
    StartWith(Utf16(edited, bigEndian));
    EXPECT_FALSE(GlobalSetting->ShowBattery());  // the first of the two lines counts
    EXPECT_EQ(GlobalSetting->BatteryColor(), 8u);
    EXPECT_EQ(GlobalSetting->ToggleColor(), 0u);
    EXPECT_EQ(GlobalSetting->LowBatteryPercentage(), 31);
    EXPECT_EQ(GlobalSetting->ThemeColor(), TThemeColor::tcAuto);
    EXPECT_TRUE(GlobalSetting->ShowToggle());
    EXPECT_EQ(GlobalSetting->BatteryThemeName(), "Th\xC3\xA8me \xF0\x9F\x94\x8B");
    // Values come back in normal form (0x8 as 8, 5 as 1, abc as 0) while the keys and the section
    // keep the spelling of the file. Both comments are gone, the unknown Extra stays, and the
    // second showbattery keeps its 1 because only the first is used. The eleven missing options
    // follow in alphabetical order.
    EXPECT_EQ(Exit(),
              "\xEF\xBB\xBF[global]\r\n"
              "showbattery=0\r\n"
              "BatteryColor=8\r\n"
              "ToggleColor=0\r\n"
              "LowBatteryPercentage=31\r\n"
              "Extra=kept\r\n"
              "ThemeColor=0\r\n"
              "ShowToggle=1\r\n"
              "BatteryThemeName=Th\xC3\xA8me \xF0\x9F\x94\x8B\r\n"
              "showbattery=1\r\n"
              "AppThemeColor=0\r\n"
              "BatteryColorize=0\r\n"
              "BatteryShowTooltip=1\r\n"
              "ShowLowBatteryWarning=0\r\n"
              "ShowOnlyIfToggled=0\r\n"
              "ShowToggleCaps=1\r\n"
              "ShowToggleNum=1\r\n"
              "ShowToggleScroll=1\r\n"
              "ToggleColorize=0\r\n"
              "ToggleShowTooltip=1\r\n"
              "ToggleThemeName=Simple\r\n"
              "\r\n")
        << (bigEndian ? "big endian" : "little endian");
  }
}

// Unsigned values are written as signed 32-bit numbers and read back to the same value.
TEST_F(GlobalSettingTest, UnsignedOptionsWrapThroughSigned) {
  // All 32 bits set is 4294967295 unsigned and -1 signed; 2147483648 has only the top bit set and
  // becomes -2147483648.
  StartWith("[Global]\r\nToggleColor=$FFFFFFFF\r\n");
  EXPECT_EQ(GlobalSetting->ToggleColor(), 4294967295u);
  GlobalSetting->SetBatteryColor(2147483648u);
  const std::string file = Exit();
  EXPECT_NE(file.find("\r\nToggleColor=-1\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nBatteryColor=-2147483648\r\n"), std::string::npos);
  // The written text is loaded again, so the minus signs must turn back into the same unsigned
  // values.
  StartWith(file);
  EXPECT_EQ(GlobalSetting->ToggleColor(), 4294967295u);
  EXPECT_EQ(GlobalSetting->BatteryColor(), 2147483648u);
}

TEST_F(GlobalSettingTest, SettersStoreFirstThenNotifyOnlyOnChange) {
  TGlobalSetting s;
  int events = 0;
  std::string nameSeen;
  s.OnChanged = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &s);
    nameSeen = s.BatteryThemeName();
    ++events;
  };
  // SetSame passes the value the option already has, SetOther a different one. The cases run on
  // one shared object and none is undone, so an option may appear only once: a second SetSame
  // would no longer match. Raises is false for options that change without an event.
  struct Case {
    const char* Name;
    std::function<void()> SetSame, SetOther;
    bool Raises;
  };
  const Case cases[] = {
      {"BatteryThemeName", [&] { s.SetBatteryThemeName("Simple"); }, [&] { s.SetBatteryThemeName("simple"); }, true},
      {"ToggleThemeName", [&] { s.SetToggleThemeName("Simple"); }, [&] { s.SetToggleThemeName("Other"); }, true},
      {"BatteryShowTooltip", [&] { s.SetBatteryShowTooltip(true); }, [&] { s.SetBatteryShowTooltip(false); }, true},
      {"ToggleShowTooltip", [&] { s.SetToggleShowTooltip(true); }, [&] { s.SetToggleShowTooltip(false); }, true},
      {"BatteryColorize", [&] { s.SetBatteryColorize(false); }, [&] { s.SetBatteryColorize(true); }, true},
      {"ShowBattery", [&] { s.SetShowBattery(true); }, [&] { s.SetShowBattery(false); }, true},
      {"ShowToggle", [&] { s.SetShowToggle(false); }, [&] { s.SetShowToggle(true); }, true},
      {"ShowToggleCaps", [&] { s.SetShowToggleCaps(true); }, [&] { s.SetShowToggleCaps(false); }, true},
      {"ShowToggleNum", [&] { s.SetShowToggleNum(true); }, [&] { s.SetShowToggleNum(false); }, true},
      {"ShowToggleScroll", [&] { s.SetShowToggleScroll(true); }, [&] { s.SetShowToggleScroll(false); }, true},
      {"ShowOnlyIfToggled", [&] { s.SetShowOnlyIfToggled(false); }, [&] { s.SetShowOnlyIfToggled(true); }, true},
      {"ToggleColorize", [&] { s.SetToggleColorize(false); }, [&] { s.SetToggleColorize(true); }, true},
      {"BatteryColor", [&] { s.SetBatteryColor(0); }, [&] { s.SetBatteryColor(4); }, true},
      {"ToggleColor", [&] { s.SetToggleColor(0); }, [&] { s.SetToggleColor(4294967295u); }, true},
      {"ShowLowBatteryWarning", [&] { s.SetShowLowBatteryWarning(false); },
       [&] { s.SetShowLowBatteryWarning(true); }, false},
      {"LowBatteryPercentage", [&] { s.SetLowBatteryPercentage(25); }, [&] { s.SetLowBatteryPercentage(140); }, false},
      {"AppThemeColor", [&] { s.SetAppThemeColor(0); }, [&] { s.SetAppThemeColor(2); }, false},
      {"ThemeColor", [&] { s.SetThemeColor(TThemeColor::tcAuto); }, [&] { s.SetThemeColor(TThemeColor::tcDark); },
       false},
  };
  for (const Case& c : cases) {
    events = 0;
    c.SetSame();
    EXPECT_EQ(events, 0) << c.Name;
    c.SetOther();
    EXPECT_EQ(events, c.Raises ? 1 : 0) << c.Name;
    // The value now equals the stored one, so the count must stay where the first call left it.
    c.SetOther();
    EXPECT_EQ(events, c.Raises ? 1 : 0) << c.Name << " set twice";
  }
  EXPECT_EQ(nameSeen, "simple");  // stored before the event ran
  // The name differs from the default only in case, so the comparison before storing must be
  // case-sensitive.
  EXPECT_EQ(s.BatteryThemeName(), "simple");
  EXPECT_FALSE(s.ToggleShowTooltip());
  EXPECT_EQ(s.ToggleColor(), 4294967295u);
  EXPECT_TRUE(s.ShowLowBatteryWarning());
  // 140 is kept as given: the setter does not limit the percentage to 100.
  EXPECT_EQ(s.LowBatteryPercentage(), 140);
  EXPECT_EQ(s.AppThemeColor(), 2);
  // SetThemeColor(tcDark) ran above, yet the getter still answers tcAuto.
  EXPECT_EQ(s.ThemeColor(), TThemeColor::tcAuto);
}

TEST_F(GlobalSettingTest, PaletteRowsAndFallback) {
  // Indexes 0 to 7 have colours of their own; 8 and above share the fallback pair. The last two
  // rows would be negative as signed numbers (-1 and -2147483648), so they fail if the range check
  // is done signed.
  const struct {
    std::uint32_t Index, Dark, Light;
  } rows[] = {
      {0, 0xFF007AFF, 0xFF2B7CFB}, {1, 0xFFA550A6, 0xFF8B458D}, {2, 0xFFF74F9E, 0xFFE55D9C},
      {3, 0xFFFF5355, 0xFFD3454A}, {4, 0xFFF7831A, 0xFFE78A3E}, {5, 0xFFFFC602, 0xFFF5B656},
      {6, 0xFF63BA47, 0xFF79B65A}, {7, 0xFF8F8E8D, 0xFF989898}, {8, 0xFFFFFFFF, 0xFF1B1B1B},
      {100, 0xFFFFFFFF, 0xFF1B1B1B}, {4294967295u, 0xFFFFFFFF, 0xFF1B1B1B}, {2147483648u, 0xFFFFFFFF, 0xFF1B1B1B},
  };
  // Must exist before the colours are asked for, as other reads its choice from here. The index in
  // other itself stays 0, so from row 1 on a lookup in the wrong object shows: it would give
  // 0xFF007AFF instead of 0xFFA550A6.
  GlobalSetting = std::make_unique<TGlobalSetting>();
  TGlobalSetting other;
  for (const auto& r : rows) {
    GlobalSetting->SetBatteryColor(r.Index);
    GlobalSetting->SetToggleColor(r.Index);
    // The choice is read from the one global instance, whichever object is asked.
    EXPECT_EQ(other.GetBatteryColorization(true), r.Dark) << r.Index;
    EXPECT_EQ(other.GetBatteryColorization(false), r.Light) << r.Index;
    EXPECT_EQ(GlobalSetting->GetToggleColorization(true), r.Dark) << r.Index;
    EXPECT_EQ(GlobalSetting->GetToggleColorization(false), r.Light) << r.Index;
  }
}

}  // namespace
