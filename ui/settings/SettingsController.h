// What the pages need of the controller: the low-battery warning routines (whose options
// raise no settings event) and the lock-key theme it has loaded.
#pragma once

#include <functional>

struct TSettingsController {
  std::function<void()> ResetBatteryMessageState;
  std::function<void()> CheckBatteryLevel;
  // Whether the loaded lock-key theme has its own Num Lock and Scroll Lock pictures.
  std::function<bool()> ToggleThemeHasNum;
  std::function<bool()> ToggleThemeHasScroll;
};
