/*
 * Joins the controller and the settings window by callbacks in both directions: the window reaches
 * Form through them, and the controller opens, tests and closes the window.
 */
#include "app/SettingsHooks.h"

#include "app/MainForm.h"
#include "themes/Theme.h"
#include "ui/settings/FormSettings.h"

void ConnectSettingsWindow(TfrmMain& Form) {
  // Static because the Show hook still uses it after this function has returned.
  static TSettingsController controller;
  controller.ResetBatteryMessageState = [&Form] { Form.ResetBatteryMessageState(); };
  controller.CheckBatteryLevel = [&Form] { Form.CheckBatteryLevel(); };
  controller.ToggleThemeHasNum = [&Form] { return Form.ToggleTheme().HasNum(); };
  controller.ToggleThemeHasScroll = [&Form] { return Form.ToggleTheme().HasScroll(); };
  TfrmMain::SettingsWindow.Show = [] { ShowSettingsWindow(controller); };
  TfrmMain::SettingsWindow.Exists = [] { return frmSettings != nullptr; };
  TfrmMain::SettingsWindow.Close = [] { CloseSettingsWindow(); };
}
