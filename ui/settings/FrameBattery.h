// The "Battery" page: the battery icon's switch, theme, colour, tooltip and low-battery
// warning. Every change is written to GlobalSetting at once.
#pragma once

#include "toolkit/KxNumberBox.h"
#include "ui/settings/SettingsController.h"
#include "ui/settings/SettingsFrame.h"

class TfrmBattery : public TSettingsFrame {
public:
  // Controller is not owned and outlives the page.
  explicit TfrmBattery(const TSettingsController& Controller);

  void InitUI() override;
  void InitSettings() override;
  void ThemeChanged() override;

  TKxToggleSwitch* cbBattery = nullptr;
  TKxExpander* brdTheme = nullptr;
  TKxGridView* grdBatteryThemes = nullptr;
  TKxExpander* brdColor = nullptr;
  TKxComboBox* cmbBatteryAccentColor = nullptr;
  TKxGridView* grdBatteryColors = nullptr;
  TKxCheckBox* cbBatteryTooltip = nullptr;
  TKxCheckBox* cbBatteryWarning = nullptr;
  TKxNumberBox* edtPercent = nullptr;

private:
  void LoadThemes();
  void LoadColors();
  void cbBatteryToggled(TObject* Sender);
  void cbBatteryTooltipClicked(TObject* Sender);
  void cbBatteryWarningClicked(TObject* Sender);
  void edtPercentChange(TObject* Sender);
  void cmbBatteryAccentColorChange(TObject* Sender);
  void grdBatteryColorsClicked(TObject* Sender);
  void grdBatteryThemesClicked(TObject* Sender);
  void brdThemeExpanded(TObject* Sender);
  void brdThemeResize(TObject* Sender);
  void brdColorResize(TObject* Sender);

  const TSettingsController& FController;
  TKxImage* imgBattery = nullptr;
  TKxImage* imgBatteryTheme = nullptr;
  TKxImage* imgBatteryInfo = nullptr;
  TKxImage* imgBatteryWarning = nullptr;
  TKxImage* imgBatteryColor = nullptr;
  // True while the page fills its controls from the settings: no side effects then.
  bool FInitializing = false;
};
