// Whether the panel (taskbar) and the applications use the light or the dark theme, as the
// desktop says. Nothing is cached: every question asks the desktop anew.
#pragma once

#include "platform/Classes.h"

class IAppearanceSource;

class TWindowsThemeManager : public TObject {
public:
  // Without a source the process's installed one (Appearance::Source) is asked.
  explicit TWindowsThemeManager(IAppearanceSource* Source = nullptr) : FSource(Source) {}

  // When the desktop does not say, the panel counts as dark and applications as light.
  bool SystemUsesLightTheme();
  bool AppsUseLightTheme();
  bool UsesLightTheme();
  bool UsesDarkTheme();
  // Ask the desktop to switch; nothing happens where it keeps no such setting.
  void SetLightTheme();
  void SetDarkTheme();
  // Any failure is false.
  bool TransparencyEnabled();

private:
  IAppearanceSource& Source();
  IAppearanceSource* FSource;
};
