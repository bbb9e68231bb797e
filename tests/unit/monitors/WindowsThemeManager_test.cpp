/*
 * Tests the theme manager's light and dark answers, its writes and its transparency answer against
 * a fake appearance source. The fake is either passed to the manager directly or installed as the
 * process-wide source, which must be put back afterwards. Tests change the fake between calls, so
 * a manager that remembered earlier answers would fail.
 */
#include <gtest/gtest.h>

#include <vector>

#include "monitors/WindowsThemeManager.h"
#include "platform/Appearance.h"

namespace {

struct TFakeSchemes : IAppearanceSource {
  TColorScheme System = TColorScheme::csNoPreference, Apps = TColorScheme::csNoPreference;
  bool Transparency = false;
  // Keeps each scheme in the order written, so a test can check the sequence as well as the
  // values.
  std::vector<TColorScheme> Written;

  TColorScheme SystemColorScheme() override { return System; }
  TColorScheme AppsColorScheme() override { return Apps; }
  bool SetColorScheme(TColorScheme Scheme) override {
    Written.push_back(Scheme);
    return true;
  }
  bool TransparencyEnabled() override { return Transparency; }
  std::optional<std::uint32_t> AccentColor() override { return std::nullopt; }
  bool AutoColorization() override { return false; }
  std::optional<TDesktopBackground> DesktopBackground() override { return std::nullopt; }
};

}  // namespace

TEST(TWindowsThemeManager, LightAndDarkAnswers) {
  using enum TColorScheme;
  // System and application schemes are answered separately, so the mixed rows catch a manager that
  // mistakes one for the other.
  struct Case {
    TColorScheme System, Apps;
    bool SystemLight, AppsLight;
  } cases[] = {
      {csLight, csLight, true, true},
      {csDark, csDark, false, false},
      {csDark, csLight, false, true},
      {csLight, csDark, true, false},
      // The desktop does not say: the panel counts as dark, applications as light.
      {csNoPreference, csNoPreference, false, true},
  };
  TFakeSchemes desktop;
  TWindowsThemeManager manager(&desktop);
  for (const auto& c : cases) {
    desktop.System = c.System;
    desktop.Apps = c.Apps;
    // Labels a failure with both schemes as digits, the system's in the tens place.
    SCOPED_TRACE(int(c.System) * 10 + int(c.Apps));
    EXPECT_EQ(manager.SystemUsesLightTheme(), c.SystemLight);
    EXPECT_EQ(manager.AppsUseLightTheme(), c.AppsLight);
    // Light needs both answers to be light and dark is its exact opposite, so a mixed desktop such
    // as csDark with csLight counts as dark.
    EXPECT_EQ(manager.UsesLightTheme(), c.SystemLight && c.AppsLight);
    EXPECT_EQ(manager.UsesDarkTheme(), !(c.SystemLight && c.AppsLight));
  }
}

TEST(TWindowsThemeManager, WritesAndTransparency) {
  TFakeSchemes desktop;
  TWindowsThemeManager manager(&desktop);
  manager.SetLightTheme();
  manager.SetDarkTheme();
  EXPECT_EQ(desktop.Written, (std::vector{TColorScheme::csLight, TColorScheme::csDark}));
  EXPECT_FALSE(manager.TransparencyEnabled());
  desktop.Transparency = true;
  EXPECT_TRUE(manager.TransparencyEnabled());
}

TEST(TWindowsThemeManager, AsksTheInstalledSourceByDefault) {
  auto fake = std::make_unique<TFakeSchemes>();
  // Taken before the move below empties fake; the installed source owns the object from then on.
  TFakeSchemes* desktop = fake.get();
  auto previous = Appearance::SetSource(std::move(fake));
  TWindowsThemeManager manager;
  desktop->System = TColorScheme::csLight;
  EXPECT_TRUE(manager.SystemUsesLightTheme());
  desktop->System = TColorScheme::csDark;  // nothing cached
  EXPECT_FALSE(manager.SystemUsesLightTheme());
  // Puts the former source back for later tests in the same process. The checks above use EXPECT,
  // which does not leave the test on failure, so this line is still reached. The pointer desktop
  // must not be used after it.
  Appearance::SetSource(std::move(previous));
}
