// Every user option of the program, persisted in section "Global" of the settings store,
// and the palette that turns a colour choice into icon colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "settings/Setting.h"

enum class TThemeColor : std::uint8_t { tcAuto, tcLight, tcDark };

class TGlobalSetting : public TSetting {
public:
  // Defaults, then the values of SettingsStore.
  TGlobalSetting();
  // Saves every option into SettingsStore.
  ~TGlobalSetting() override;
  TGlobalSetting(const TGlobalSetting&) = delete;
  TGlobalSetting& operator=(const TGlobalSetting&) = delete;

  // Section "Global" and every default; raises nothing.
  void ResetToDefault() override;

  // Icon colour of the palette entry BatteryColor (ToggleColor) of GlobalSetting; isDarkMode
  // selects the variant drawn on a dark taskbar. Opaque ARGB.
  std::uint32_t GetBatteryColorization(bool isDarkMode) const;
  std::uint32_t GetToggleColorization(bool isDarkMode) const;
  // The palette itself: indices outside 0..7 (as signed numbers) take the last row.
  static std::uint32_t PaletteColor(std::uint32_t Index, bool isDarkMode);

  const std::string& BatteryThemeName() const { return FBatteryThemeName; }
  void SetBatteryThemeName(const std::string& Value);
  const std::string& ToggleThemeName() const { return FToggleThemeName; }
  void SetToggleThemeName(const std::string& Value);
  bool BatteryShowTooltip() const { return FBatteryShowTooltip; }
  void SetBatteryShowTooltip(bool Value);
  bool ToggleShowTooltip() const { return FToggleShowTooltip; }
  void SetToggleShowTooltip(bool Value);
  // No event: the battery page tells the controller itself.
  bool ShowLowBatteryWarning() const { return FShowLowBatteryWarning; }
  void SetShowLowBatteryWarning(bool Value);
  std::int32_t LowBatteryPercentage() const { return FLowBatteryPercentage; }
  void SetLowBatteryPercentage(std::int32_t Value);
  bool BatteryColorize() const { return FBatteryColorize; }
  void SetBatteryColorize(bool Value);
  // Kept for the file only: always tcAuto, the setter ignores its value.
  TThemeColor ThemeColor() const { return TThemeColor::tcAuto; }
  void SetThemeColor(TThemeColor Value);
  // 0 automatic, 1 light, 2 dark; no event (the general page re-themes the window itself).
  std::int32_t AppThemeColor() const { return FAppThemeColor; }
  void SetAppThemeColor(std::int32_t Value);
  bool ShowBattery() const { return FShowBattery; }
  void SetShowBattery(bool Value);
  bool ShowToggle() const { return FShowToggle; }
  void SetShowToggle(bool Value);
  bool ShowToggleCaps() const { return FShowToggleCaps; }
  void SetShowToggleCaps(bool Value);
  bool ShowToggleNum() const { return FShowToggleNum; }
  void SetShowToggleNum(bool Value);
  bool ShowToggleScroll() const { return FShowToggleScroll; }
  void SetShowToggleScroll(bool Value);
  bool ShowOnlyIfToggled() const { return FShowOnlyIfToggled; }
  void SetShowOnlyIfToggled(bool Value);
  bool ToggleColorize() const { return FToggleColorize; }
  void SetToggleColorize(bool Value);
  // Palette indices 0..8; all ones stands for no swatch selected.
  std::uint32_t BatteryColor() const { return FBatteryColor; }
  void SetBatteryColor(std::uint32_t Value);
  std::uint32_t ToggleColor() const { return FToggleColor; }
  void SetToggleColor(std::uint32_t Value);

  // Raised after a change, with this object as sender.
  TNotifyEvent OnChanged;

protected:
  std::vector<TSettingProperty> PublishedProperties() override;

private:
  // Stores Value and raises OnChanged when it differs from Field.
  template <class V>
  void Change(V& Field, const V& Value);

  std::string FBatteryThemeName;
  std::string FToggleThemeName;
  bool FBatteryShowTooltip = true;
  bool FToggleShowTooltip = true;
  bool FShowLowBatteryWarning = false;
  std::int32_t FLowBatteryPercentage = 25;
  bool FBatteryColorize = false;
  std::int32_t FAppThemeColor = 0;
  bool FShowBattery = true;
  bool FShowToggle = false;
  bool FShowToggleCaps = true;
  bool FShowToggleNum = true;
  bool FShowToggleScroll = true;
  bool FShowOnlyIfToggled = false;
  bool FToggleColorize = false;
  std::uint32_t FBatteryColor = 0;
  std::uint32_t FToggleColor = 0;
};

// The one settings object of the process; the controller creates it after the store is open
// and frees it before the store is written.
extern std::unique_ptr<TGlobalSetting> GlobalSetting;
