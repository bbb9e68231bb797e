// The desktop's appearance as the registry of the current user keeps it: the Personalize
// light/dark values, the DWM accent colour, automatic colourisation and the desktop
// background.
#pragma once

#include <windows.h>

#include <string>

#include "platform/Appearance.h"

class TRegistryAppearanceSource : public IAppearanceSource {
public:
  // Root stands for HKEY_CURRENT_USER (tests give a key of their own); AppData is the
  // roaming application-data folder the transcoded wallpaper lies under.
  explicit TRegistryAppearanceSource(HKEY Root = HKEY_CURRENT_USER, std::string AppData = {});

  // csLight for 1, csDark for any other number and when the Personalize key is missing,
  // csNoPreference when the key holds no such DWORD.
  TColorScheme SystemColorScheme() override;
  TColorScheme AppsColorScheme() override;
  // Writes both values; false when the Personalize key does not exist (it is not made).
  bool SetColorScheme(TColorScheme Scheme) override;
  bool TransparencyEnabled() override;
  // From DWM's AccentColor (red in the low byte); the alpha byte is not used.
  std::optional<std::uint32_t> AccentColor() override;
  bool AutoColorization() override;
  // With a wallpaper set, the picture is Windows' transcoded copy of it; without one, the
  // solid colour of "Control Panel\Colors" Background ("R G B"), unset when that is not
  // three numbers.
  std::optional<TDesktopBackground> DesktopBackground() override;

private:
  TColorScheme Scheme(const wchar_t* Name);
  HKEY FRoot;
  std::string FAppData;
};
