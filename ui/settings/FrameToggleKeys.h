// The "Toggle Keys" page: the lock-key icons' switch, theme, which keys get an icon,
// colour, and whether icons show only while their key is on.
#pragma once

#include "toolkit/KxSeparator.h"
#include "ui/settings/SettingsController.h"
#include "ui/settings/SettingsFrame.h"

class TfrmToggleKeys : public TSettingsFrame {
public:
  // Controller is not owned and outlives the page.
  explicit TfrmToggleKeys(const TSettingsController& Controller);

  void InitUI() override;
  void InitSettings() override;
  void ThemeChanged() override;
  // The per-key options apply only to a theme with its own Num Lock (Scroll Lock) picture.
  void UpdateOptionStates();

  TKxToggleSwitch* cbToggleKeys = nullptr;
  TKxExpander* brdToggleTheme = nullptr;
  TKxGridView* grdToggleThemes = nullptr;
  TKxCheckBox* cbShowCaps = nullptr;
  TKxCheckBox* cbShowNum = nullptr;
  TKxCheckBox* cbShowScroll = nullptr;
  TKxExpander* brdColor = nullptr;
  TKxComboBox* cmbAccentColor = nullptr;
  TKxGridView* grdToggleColors = nullptr;
  TKxCheckBox* cbShowOnlyIfToggled = nullptr;

private:
  void LoadThemes();
  void LoadColors();
  void cbToggleKeysToggled(TObject* Sender);
  void cmbAccentColorChange(TObject* Sender);
  void grdToggleColorsClicked(TObject* Sender);
  void grdToggleThemesClicked(TObject* Sender);
  void brdToggleThemeExpanded(TObject* Sender);

  const TSettingsController& FController;
  TKxImage* imgToggle = nullptr;
  TKxImage* imgToggleTheme = nullptr;
  TKxImage* imgShowIfToggled = nullptr;
  TKxImage* imgToggleColor = nullptr;
  bool FInitializing = false;
};
