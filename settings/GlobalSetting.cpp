/*
 * Holds the program-wide settings, publishes them as named properties and turns the stored palette
 * indexes into opaque colours. Construction sets defaults and then loads; destruction saves. Most
 * setters pass through Change, which calls OnChanged only when a value really differs, while a few
 * store silently. The colour lookups read the shared GlobalSetting instance when there is one,
 * whichever object they are called on.
 */
#include "settings/GlobalSetting.h"

// Owns the shared instance and is empty until assigned. Resetting or replacing it runs the
// destructor, which saves the settings.
std::unique_ptr<TGlobalSetting> GlobalSetting;

namespace {

// Fills the top byte, leaving the colour below it: 0x007AFF becomes 0xFF007AFF.
constexpr std::uint32_t Opaque(std::uint32_t RGB) { return 0xFF000000u | RGB; }

// Row per palette index; the last row serves every other index.
constexpr std::uint32_t DarkTaskbarColors[9] = {0x007AFF, 0xA550A6, 0xF74F9E, 0xFF5355, 0xF7831A,
                                                0xFFC602, 0x63BA47, 0x8F8E8D, 0xFFFFFF};
// Both tables need the same nine rows in the same order, since PaletteColor picks the row before
// it picks the table.
constexpr std::uint32_t LightTaskbarColors[9] = {0x2B7CFB, 0x8B458D, 0xE55D9C, 0xD3454A, 0xE78A3E,
                                                 0xF5B656, 0x79B65A, 0x989898, 0x1B1B1B};

}  // namespace

TGlobalSetting::TGlobalSetting() {
  // Must come before loading: the other way round, the defaults would wipe out what was loaded.
  ResetToDefault();
  LoadSettings();
}

TGlobalSetting::~TGlobalSetting() { SaveSettings(); }

// Assigns the fields directly rather than through the setters, so OnChanged is not called; whoever
// resets an object in use has to refresh what depends on it.
void TGlobalSetting::ResetToDefault() {
  FSectionName = "Global";
  FBatteryThemeName = "Simple";
  FToggleThemeName = "Simple";
  FBatteryShowTooltip = true;
  FToggleShowTooltip = true;
  FShowLowBatteryWarning = false;
  FLowBatteryPercentage = 25;
  FBatteryColorize = false;
  FAppThemeColor = 0;
  FShowBattery = true;
  FShowToggle = false;
  FShowToggleCaps = true;
  FShowToggleNum = true;
  FShowToggleScroll = true;
  FShowOnlyIfToggled = false;
  FToggleColorize = false;
  FBatteryColor = 0;
  FToggleColor = 0;
}

std::vector<TSettingProperty> TGlobalSetting::PublishedProperties() {
  using T = TGlobalSetting;
  // Each entry ties a property name to its getter and setter on this very object, so a write
  // through the list behaves like a direct call of the setter, OnChanged included where that
  // setter raises it.
  return {
      Published("BatteryThemeName", this, &T::BatteryThemeName, &T::SetBatteryThemeName),
      Published("ToggleThemeName", this, &T::ToggleThemeName, &T::SetToggleThemeName),
      Published("BatteryShowTooltip", this, &T::BatteryShowTooltip, &T::SetBatteryShowTooltip),
      Published("ToggleShowTooltip", this, &T::ToggleShowTooltip, &T::SetToggleShowTooltip),
      Published("ShowLowBatteryWarning", this, &T::ShowLowBatteryWarning, &T::SetShowLowBatteryWarning),
      Published("LowBatteryPercentage", this, &T::LowBatteryPercentage, &T::SetLowBatteryPercentage),
      Published("BatteryColorize", this, &T::BatteryColorize, &T::SetBatteryColorize),
      Published("ThemeColor", this, &T::ThemeColor, &T::SetThemeColor),
      Published("AppThemeColor", this, &T::AppThemeColor, &T::SetAppThemeColor),
      Published("ShowBattery", this, &T::ShowBattery, &T::SetShowBattery),
      Published("ShowToggle", this, &T::ShowToggle, &T::SetShowToggle),
      Published("ShowToggleCaps", this, &T::ShowToggleCaps, &T::SetShowToggleCaps),
      Published("ShowToggleNum", this, &T::ShowToggleNum, &T::SetShowToggleNum),
      Published("ShowToggleScroll", this, &T::ShowToggleScroll, &T::SetShowToggleScroll),
      Published("ShowOnlyIfToggled", this, &T::ShowOnlyIfToggled, &T::SetShowOnlyIfToggled),
      Published("ToggleColorize", this, &T::ToggleColorize, &T::SetToggleColorize),
      Published("BatteryColor", this, &T::BatteryColor, &T::SetBatteryColor),
      Published("ToggleColor", this, &T::ToggleColor, &T::SetToggleColor),
  };
}

template <class V>
void TGlobalSetting::Change(V& Field, const V& Value) {
  // Setting an equal value is silent: with 3 stored, setting 3 does nothing, while setting 4
  // stores it and notifies once.
  if (Field == Value) return;
  // Stored before the call, so a handler that reads the property back sees the new value.
  Field = Value;
  if (OnChanged) OnChanged(this);
}

void TGlobalSetting::SetBatteryThemeName(const std::string& Value) { Change(FBatteryThemeName, Value); }
void TGlobalSetting::SetToggleThemeName(const std::string& Value) { Change(FToggleThemeName, Value); }
void TGlobalSetting::SetBatteryShowTooltip(bool Value) { Change(FBatteryShowTooltip, Value); }
void TGlobalSetting::SetToggleShowTooltip(bool Value) { Change(FToggleShowTooltip, Value); }
// Stored without OnChanged, as are LowBatteryPercentage and AppThemeColor; listeners are not told
// of these three.
void TGlobalSetting::SetShowLowBatteryWarning(bool Value) { FShowLowBatteryWarning = Value; }
void TGlobalSetting::SetLowBatteryPercentage(std::int32_t Value) { FLowBatteryPercentage = Value; }
void TGlobalSetting::SetBatteryColorize(bool Value) { Change(FBatteryColorize, Value); }
// Ignores its argument: the property is in the published list, but writing it changes nothing.
void TGlobalSetting::SetThemeColor(TThemeColor) {}
void TGlobalSetting::SetAppThemeColor(std::int32_t Value) { FAppThemeColor = Value; }
void TGlobalSetting::SetShowBattery(bool Value) { Change(FShowBattery, Value); }
void TGlobalSetting::SetShowToggle(bool Value) { Change(FShowToggle, Value); }
void TGlobalSetting::SetShowToggleCaps(bool Value) { Change(FShowToggleCaps, Value); }
void TGlobalSetting::SetShowToggleNum(bool Value) { Change(FShowToggleNum, Value); }
void TGlobalSetting::SetShowToggleScroll(bool Value) { Change(FShowToggleScroll, Value); }
void TGlobalSetting::SetShowOnlyIfToggled(bool Value) { Change(FShowOnlyIfToggled, Value); }
void TGlobalSetting::SetToggleColorize(bool Value) { Change(FToggleColorize, Value); }
void TGlobalSetting::SetBatteryColor(std::uint32_t Value) { Change(FBatteryColor, Value); }
void TGlobalSetting::SetToggleColor(std::uint32_t Value) { Change(FToggleColor, Value); }

std::uint32_t TGlobalSetting::PaletteColor(std::uint32_t Index, bool isDarkMode) {
  // Read as signed, so an index with the top bit set turns negative and falls to the last row. In
  // dark mode 3 gives 0xFFFF5355; 8 or 0xFFFFFFFF gives row 8, which is 0xFFFFFFFF in dark mode
  // and 0xFF1B1B1B in light.
  const auto signedIndex = static_cast<std::int32_t>(Index);
  const int row = signedIndex >= 0 && signedIndex <= 7 ? signedIndex : 8;
  return Opaque(isDarkMode ? DarkTaskbarColors[row] : LightTaskbarColors[row]);
}

// The one instance holds the choice; this object stands in only while it is not yet set.
std::uint32_t TGlobalSetting::GetBatteryColorization(bool isDarkMode) const {
  const TGlobalSetting& s = GlobalSetting ? *GlobalSetting : *this;
  return PaletteColor(s.FBatteryColor, isDarkMode);
}

std::uint32_t TGlobalSetting::GetToggleColorization(bool isDarkMode) const {
  // Called on a second object, this still answers with the shared instance's toggle colour, not
  // that object's own.
  const TGlobalSetting& s = GlobalSetting ? *GlobalSetting : *this;
  return PaletteColor(s.FToggleColor, isDarkMode);
}
