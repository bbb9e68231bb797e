#include "monitors/KxColorUtils.h"
#include "settings/GlobalSetting.h"
#include "themes/Theme.h"

// The palette colour when the user chose one, else the accent colour of the desktop.
TThemeColors DefaultThemeColors(bool Toggle) {
  if (GlobalSetting && (Toggle ? GlobalSetting->ToggleColorize() : GlobalSetting->BatteryColorize())) {
    if (Toggle) return {GlobalSetting->GetToggleColorization(true), GlobalSetting->GetToggleColorization(false)};
    return {GlobalSetting->GetBatteryColorization(true), GlobalSetting->GetBatteryColorization(false)};
  }
  return {RGBToARGB(GetAccentColor(true)), RGBToARGB(GetAccentColor(false))};
}
