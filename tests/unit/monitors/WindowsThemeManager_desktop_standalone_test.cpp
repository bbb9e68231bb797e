// The theme manager, the colour utilities and the change watcher against a real session:
// a fake settings portal on a private bus, GSettings in a key file, and Xvfb. The session is
// made by tests/e2e/test_appearance.sh, which names the portal's mode in
// GLOWDOCK_PORTAL_MODE (readone, read, none, or xsettings: no portal, but an X settings
// manager whose pid and configuration file it gives); without it these tests skip.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "monitors/KxColorUtils.h"
#include "monitors/WindowsThemeManager.h"
#include "platform/Appearance.h"
#include "platform/AppearanceWatcher.h"
#include "platform/Dpi.h"
#include "platform/linux/XftDpi.h"

namespace {

std::string PortalMode() {
  const char* mode = std::getenv("GLOWDOCK_PORTAL_MODE");
  return mode ? mode : "";
}

#define REQUIRE_MODE(...)                                                              \
  do {                                                                                 \
    const std::string mode = PortalMode();                                             \
    bool wanted = false;                                                               \
    for (const char* m : {__VA_ARGS__}) wanted = wanted || mode == m;                  \
    if (!wanted) GTEST_SKIP() << "needs the session of tests/e2e/test_appearance.sh"; \
  } while (0)

constexpr std::uint32_t Argb(int R, int G, int B) {
  return 0xFF000000u | std::uint32_t(R) << 16 | std::uint32_t(G) << 8 | std::uint32_t(B);
}

// Runs the main loop until Done or five seconds have passed.
bool WaitFor(const std::function<bool()>& Done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(10000);
  }
  return true;
}

// Lets whatever is already queued arrive.
void Settle() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(10000);
  }
}

// Changes a value of the fake portal, which then emits SettingChanged.
void PortalSet(const char* Namespace, const char* Key, GVariant* Value) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  ASSERT_NE(bus, nullptr);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.glowdock.TestPortal", "Set",
      g_variant_new("(ssv)", Namespace, Key, Value), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  ASSERT_NE(reply, nullptr) << (error ? error->message : "");
  g_variant_unref(reply);
  g_object_unref(bus);
}

void MergeResources(const std::string& Text) {
  const std::string command = "printf '" + Text + "\\n' | xrdb -merge";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

struct TCounts {
  int Setting = 0;
  int Dpi = 0;
};

void Count(TAppearanceWatcher& Watcher, TCounts& Counts) {
  Watcher.OnSettingChange = [&Counts](TObject*) { ++Counts.Setting; };
  Watcher.OnDpiChange = [&Counts](TObject*) { ++Counts.Dpi; };
}

}  // namespace

TEST(DesktopSession, PortalAnswersAndChanges) {
  REQUIRE_MODE("readone", "read");
  TWindowsThemeManager manager;
  // The portal starts with dark and the accent 0.2, 0.4, 0.6.
  EXPECT_FALSE(manager.SystemUsesLightTheme());
  EXPECT_FALSE(manager.AppsUseLightTheme());
  EXPECT_EQ(Appearance::Source().AccentColor(), Argb(51, 102, 153));
  EXPECT_EQ(GetAccentColor(true), AdjustAccentColor(true, Argb(51, 102, 153)));

  TAppearanceWatcher watcher;
  TCounts counts;
  Count(watcher, counts);
  // Another namespace is no change of appearance; its signal comes first.
  PortalSet("org.example.other", "color-scheme", g_variant_new_uint32(2));
  PortalSet("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(2));
  ASSERT_TRUE(WaitFor([&] { return counts.Setting > 0; }));
  Settle();
  EXPECT_EQ(counts.Setting, 1);
  EXPECT_EQ(counts.Dpi, 0);
  EXPECT_TRUE(manager.SystemUsesLightTheme());
  EXPECT_TRUE(manager.UsesLightTheme());

  // An accent out of range means none: KDE's own setting is next.
  std::ofstream(std::string(g_get_user_config_dir()) + "/kdeglobals")
      << "[General]\nAccentColor=10,20,30\naccentColorFromWallpaper=true\n";
  PortalSet("org.freedesktop.appearance", "accent-color", g_variant_new("(ddd)", -1.0, -1.0, -1.0));
  ASSERT_TRUE(WaitFor([&] { return counts.Setting > 1; }));
  EXPECT_EQ(Appearance::Source().AccentColor(), Argb(10, 20, 30));
  EXPECT_TRUE(Appearance::Source().AutoColorization());
  std::remove((std::string(g_get_user_config_dir()) + "/kdeglobals").c_str());
}

TEST(DesktopSession, GSettingsBehindThePortal) {
  REQUIRE_MODE("readone", "none");
  TWindowsThemeManager manager;
  if (PortalMode() == "readone") PortalSet("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(0));
  TAppearanceWatcher watcher;
  TCounts counts;
  Count(watcher, counts);
  // No preference anywhere: the GTK theme (Adwaita) is light.
  EXPECT_TRUE(manager.SystemUsesLightTheme());
  // The GTK settings file comes before the GTK theme of GSettings.
  const std::string gtk = std::string(g_get_user_config_dir()) + "/gtk-3.0";
  g_mkdir_with_parents(gtk.c_str(), 0700);
  std::ofstream(gtk + "/settings.ini") << "[Settings]\ngtk-application-prefer-dark-theme=1\n";
  EXPECT_FALSE(manager.AppsUseLightTheme());
  ASSERT_TRUE(WaitFor([&] { return counts.Setting > 0; }));  // the file is watched
  const int before = counts.Setting;
  std::remove((gtk + "/settings.ini").c_str());
  EXPECT_TRUE(manager.AppsUseLightTheme());
  ASSERT_TRUE(WaitFor([&] { return counts.Setting > before; }));
  Settle();

  // The manager writes GSettings' colour scheme, which it then reads, and which is watched.
  counts = {};
  manager.SetDarkTheme();
  EXPECT_FALSE(manager.SystemUsesLightTheme());
  ASSERT_TRUE(WaitFor([&] { return counts.Setting > 0; }));
  manager.SetLightTheme();
  EXPECT_TRUE(manager.SystemUsesLightTheme());

  // The desktop background: a solid colour, then a picture.
  GSettings* background = g_settings_new("org.gnome.desktop.background");
  g_settings_set_string(background, "picture-uri", "");
  g_settings_set_string(background, "primary-color", "#102030");
  std::uint32_t c = 0;
  EXPECT_TRUE(GetDesktopSolidColor(c));
  EXPECT_EQ(c, Argb(16, 32, 48));
  gchar* uri = g_filename_to_uri(GLOWDOCK_TEST_DATA "/WindowsThemeManager_3x2.jpg", nullptr, nullptr);
  g_settings_set_string(background, "picture-uri", uri);
  g_free(uri);
  EXPECT_FALSE(GetDesktopSolidColor(c));
  ASSERT_TRUE(GetWallpaperColor(c));
  EXPECT_EQ(c, Argb(51, 103, 153));
  g_settings_set_string(background, "picture-options", "none");  // a picture that is not shown
  EXPECT_TRUE(GetDesktopSolidColor(c));
  g_settings_reset(background, "picture-options");
  g_settings_reset(background, "picture-uri");
  g_object_unref(background);
}

TEST(DesktopSession, OlderPortalWithoutReadOne) {
  REQUIRE_MODE("read");
  PortalSet("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(1));
  TWindowsThemeManager manager;
  EXPECT_FALSE(manager.SystemUsesLightTheme());
  PortalSet("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(2));
  EXPECT_TRUE(manager.SystemUsesLightTheme());
}

TEST(DesktopSession, XftDpiChanges) {
  REQUIRE_MODE("readone");
  TAppearanceWatcher watcher;
  TCounts counts;
  Count(watcher, counts);
  EXPECT_EQ(PrimaryMonitorPixelsPerInch(), 96);
  MergeResources("Xft.dpi: 144");
  ASSERT_TRUE(WaitFor([&] { return counts.Dpi > 0; }));
  EXPECT_EQ(PrimaryMonitorPixelsPerInch(), 144);
  EXPECT_GE(counts.Setting, 1);  // the resource database changed too

  // Another resource: a setting change, no DPI change.
  const int settingChanges = counts.Setting;
  MergeResources("Glowdock.colour: 1");
  ASSERT_TRUE(WaitFor([&] { return counts.Setting > settingChanges; }));
  Settle();
  EXPECT_EQ(counts.Dpi, 1);
  MergeResources("Xft.dpi: 120");
  ASSERT_TRUE(WaitFor([&] { return counts.Dpi > 1; }));
  EXPECT_EQ(PrimaryMonitorPixelsPerInch(), 120);
}

TEST(DesktopSession, XSettingsTheme) {
  REQUIRE_MODE("xsettings");
  const char* pid = std::getenv("XSETTINGSD_PID");
  const char* config = std::getenv("XSETTINGSD_CONFIG");
  ASSERT_TRUE(pid && config);
  TWindowsThemeManager manager;
  TAppearanceWatcher watcher;
  TCounts counts;
  Count(watcher, counts);
  // The manager serves Adwaita-dark, which outranks GSettings' light GTK theme.
  EXPECT_FALSE(manager.SystemUsesLightTheme());
  std::ofstream(config) << "Net/ThemeName \"Adwaita\"\n";
  ASSERT_EQ(kill(std::atoi(pid), SIGHUP), 0);  // reload
  ASSERT_TRUE(WaitFor([&] { return counts.Setting > 0; }));
  EXPECT_TRUE(manager.SystemUsesLightTheme());

  // The manager goes away: told as a change, and the next source answers.
  std::ofstream(config) << "Net/ThemeName \"Adwaita-dark\"\n";
  ASSERT_EQ(kill(std::atoi(pid), SIGTERM), 0);
  const int before = counts.Setting;
  ASSERT_TRUE(WaitFor([&] { return counts.Setting > before; }));
  EXPECT_TRUE(manager.SystemUsesLightTheme());
}
