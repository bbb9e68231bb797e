// The "General" page: start with the desktop session, and the theme of the program's
// own windows.
#pragma once

#include <functional>
#include <string>

#include "ui/settings/SettingsFrame.h"

class TfrmGeneral : public TSettingsFrame {
public:
  TfrmGeneral();

  void InitUI() override;
  void InitSettings() override;

  // The autostart entry's name and command.
  static std::string StartupName();
  static std::string QuotedExeName();

  // The window re-themes itself with the new application theme (0 auto, 1 light, 2 dark).
  std::function<void(int AppThemeColor)> OnAppThemeChanged;

  TKxImage* imgStartup = nullptr;
  TKxToggleSwitch* cbStartup = nullptr;
  TKxImage* imgAppTheme = nullptr;
  TKxComboBox* cmbAppTheme = nullptr;

private:
  void cbStartupToggled(TObject* Sender);
  void cmbAppThemeChange(TObject* Sender);
};
