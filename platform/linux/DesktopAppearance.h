// The desktop's own appearance answers: the settings portal first, then GSettings, the X
// settings manager, GTK's settings file and KDE's kdeglobals. Also the small parsers
// behind them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Appearance.h"
#include "platform/linux/GLibHandles.h"

class TDesktopAppearanceSource : public IAppearanceSource {
public:
  // The panel and applications get the same answer: no desktop we read tells them apart.
  TColorScheme SystemColorScheme() override { return ColorScheme(); }
  TColorScheme AppsColorScheme() override { return ColorScheme(); }
  bool SetColorScheme(TColorScheme Scheme) override;
  // True while a compositing manager runs (it is what makes transparency possible).
  bool TransparencyEnabled() override;
  std::optional<std::uint32_t> AccentColor() override;
  bool AutoColorization() override;
  std::optional<TDesktopBackground> DesktopBackground() override;

private:
  TColorScheme ColorScheme();
  // The value of a key of the portal's appearance namespace, or null.
  TGVariantPtr PortalRead(const char* Key);

  bool FNoReadOne = false;           // the portal predates ReadOne: use Read
  std::int64_t FPortalQuietUntil = 0;  // after a time-out, leave the portal alone a while
};

// The value of Key in [Group] of a KDE configuration text ("Key[$i]=" counts as Key).
// The desktop's own source: the settings portal, then GSettings and the desktop's files.
std::unique_ptr<IAppearanceSource> CreateDesktopAppearanceSource();

std::optional<std::string> KdeConfigValue(const std::string& Text, const std::string& Group,
                                          const std::string& Key);
// "r,g,b", "r,g,b,a" (alpha ignored) or "#rrggbb" as opaque ARGB.
std::optional<std::uint32_t> ParseKdeColor(const std::string& Text);
// GNOME's named accent colours ("blue", "teal", ...) as opaque ARGB.
std::optional<std::uint32_t> GnomeAccentColor(const std::string& Name);
// The family of the desktop's interface font: the X settings manager's Gtk/FontName, else
// GNOME's font-name where the user set it; unset when the desktop names none.
std::optional<std::string> DesktopInterfaceFontFamily();
// The family of a font description ("Cantarell 11", "Noto Sans Bold 10" -> "Noto Sans").
std::string FontDescriptionFamily(const std::string& Description);
// A GTK theme name that names a dark variant ("Adwaita-dark", "Arc-Dark").
bool IsDarkThemeName(const std::string& Name);
