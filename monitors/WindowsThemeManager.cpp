#include "monitors/WindowsThemeManager.h"

#include "platform/Appearance.h"

IAppearanceSource& TWindowsThemeManager::Source() {
  return FSource ? *FSource : Appearance::Source();
}

bool TWindowsThemeManager::SystemUsesLightTheme() {
  // Most panels are dark out of the box: light tray icons suit them.
  return Source().SystemColorScheme() == TColorScheme::csLight;
}

bool TWindowsThemeManager::AppsUseLightTheme() {
  // Applications are light unless the desktop asks for dark.
  return Source().AppsColorScheme() != TColorScheme::csDark;
}

bool TWindowsThemeManager::UsesLightTheme() { return AppsUseLightTheme() && SystemUsesLightTheme(); }

bool TWindowsThemeManager::UsesDarkTheme() { return !UsesLightTheme(); }

void TWindowsThemeManager::SetLightTheme() { Source().SetColorScheme(TColorScheme::csLight); }

void TWindowsThemeManager::SetDarkTheme() { Source().SetColorScheme(TColorScheme::csDark); }

bool TWindowsThemeManager::TransparencyEnabled() { return Source().TransparencyEnabled(); }
