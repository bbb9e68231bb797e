// The hidden controller: owns every long-lived object of the program, wires their
// change events together and keeps the tray icons up to date.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/BatteryIndicator.h"
#include "app/TrayMenu.h"
#include "app/ToggleIndicators.h"
#include "forms/Actions.h"
#include "platform/Classes.h"
#include "platform/Input.h"
#include "platform/Keyboard.h"
#include "platform/PowerSource.h"
#include "platform/Types.h"

class TAppearanceWatcher;
class TBatteryMonitor;
class TBatteryTheme;
class TIconCreator;
class TTimer;
class TToggleKeysMonitor;
class TToggleTheme;
class TTrayIcon;
class TWindowsThemeManager;
class IAppearanceSource;

// Replaceable system services; null members mean the real ones (tests pass fakes).
struct TMainFormServices {
  std::unique_ptr<IPowerSource> Power;
  std::unique_ptr<ILockKeySource> LockKeys;
  IAppearanceSource* Appearance = nullptr;
  bool WatchDesktop = true;  // follow appearance and DPI changes of the desktop
};

// The settings window as the controller reaches it; the window's unit fills these in.
struct TSettingsWindowHooks {
  // ShowSettings: create the window or bring the open one forward (restored, raised).
  std::function<void()> Show;
  // The window is open (frmSettings exists).
  std::function<bool()> Exists;
  // Closes and frees the open window before returning, storing its placement; the main
  // loop may not turn again.
  std::function<void()> Close;
};

class TfrmMain : public TObject {
public:
  // FormCreate: opens the settings, loads the themes, starts the monitors.
  explicit TfrmMain(TMainFormServices Services = {});
  // FormDestroy: puts the settings into the store (writing the file is Exit's step) and
  // frees everything in order.
  ~TfrmMain() override;
  TfrmMain(const TfrmMain&) = delete;
  TfrmMain& operator=(const TfrmMain&) = delete;

  void CheckBatteryLevel();
  void ResetBatteryMessageState() { FBatteryWarning.Reset(); }
  TBatteryTheme& BatteryTheme() { return *FBatteryTheme; }
  TToggleTheme& ToggleTheme() { return *FToggleTheme; }

  // The three commands of the tray menus.
  TAction actPowerOptions;
  TAction actPreferences;
  TAction actExit;
  // "Exit": closes the settings window (its placement is stored), writes the settings
  // file, then ends the main loop.
  void actExitExecute();
  // Exit's saving step: every option into the store, the store into its file. False when
  // the file could not be written (said on standard error; the old file stays as it was).
  bool SaveSettings();
  // An Exit whose save failed: the program's end reports it by its status.
  bool SaveFailed() const { return FSaveFailed; }
  // "Settings...": through SettingsWindow.Show.
  void ShowSettings();
  static TSettingsWindowHooks SettingsWindow;

  // The menu of the battery icon (Full) or of the others, as entries of actions.
  std::vector<TTrayMenuEntry> TrayMenu(bool Full);
  // Right clicks that a tray reports (XEmbed, StatusNotifierItem ContextMenu): the
  // owner-drawn flyout KxMenuFlyout1 opens upwards at At, scaled for Dpi.
  std::function<void(const std::vector<TTrayMenuEntry>& Entries, TPoint At, int Dpi)> OnTrayMenu;

  // For tests and the tray e2e: the five icons and the monitors.
  TTrayIcon& TrayIcon1() { return *FTrayIcon1; }
  TTrayIcon& trayCaps() { return *FTrayCaps; }
  TTrayIcon& trayNum() { return *FTrayNum; }
  TTrayIcon& trayScroll() { return *FTrayScroll; }
  TTrayIcon& trayDefault() { return *FTrayDefault; }
  TBatteryMonitor& BatteryMonitor() { return *FBatteryMonitor; }
  TToggleKeysMonitor& ToggleKeysMonitor() { return *FToggleKeysMonitor; }
  bool TaskbarIsDark() const { return FTaskbarIsDark; }
  bool BatteryWarningDisplayed() const { return FBatteryWarning.Displayed(); }

  // Message handlers (desktop appearance and resolution changes).
  void WMSettingChange();
  void WMDpiChanged();

private:
  void ReloadThemes();
  void UpdateBatteryIcon();
  void UpdateBatteryHint();
  TToggleKeys CurrentKeys() const;
  void UpdateToggleIcons();
  void UpdateToggleHints();
  bool AnyIndicatorVisible() const;
  // The fallback icon's rule, applied at start-up and on a change of settings.
  void UpdateDefaultIcon();
  // Keeps the fallback icon from standing beside a lock-key icon that came with a key.
  void KeepDefaultIconAlone();
  void BatteryChanged(TObject* Sender);
  void ToggleKeysChanged(TObject* Sender);
  void SettingsChanged(TObject* Sender);
  void tmrDpiTimer(TObject* Sender);
  void SetMenuTheme();
  void ShowTrayMenu(bool Full);
  std::vector<TTrayMenuItem> ExportedMenu(bool Full);
  void TrayIcon1MouseUp(TMouseButton Button);
  void LockKeyMouseUp(TMouseButton Button, int Key);
  void trayDefaultMouseUp(TMouseButton Button);

  std::unique_ptr<TTrayIcon> FTrayIcon1, FTrayCaps, FTrayNum, FTrayScroll, FTrayDefault;
  std::unique_ptr<TTimer> tmrDpi;
  std::unique_ptr<TWindowsThemeManager> FWindowsThemeManager;
  std::unique_ptr<TIconCreator> FIconCreator;
  std::unique_ptr<TBatteryTheme> FBatteryTheme;
  std::unique_ptr<TToggleTheme> FToggleTheme;
  std::unique_ptr<TBatteryMonitor> FBatteryMonitor;
  std::unique_ptr<TToggleKeysMonitor> FToggleKeysMonitor;
  std::unique_ptr<TAppearanceWatcher> FAppearanceWatcher;
  TMainFormServices FServices;
  bool FTaskbarIsDark = true;
  bool FDefaultWanted = false;  // the fallback rule's answer at the last start or change of settings
  int FDpi = 96;
  // What the battery picture was last drawn from: a battery change that leaves all three
  // alone (only the time estimate moved) does not draw it again.
  struct TBatteryPicture {
    int Percent = -1;
    bool Charging = false;
    bool Plugged = false;
    bool operator==(const TBatteryPicture&) const = default;
  } FBatteryDrawn;
  TBatteryPicture BatteryPicture() const;
  TBatteryWarning FBatteryWarning;
  bool FSaveFailed = false;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);  // menu clicks posted late check it
};

// The controller while it exists.
extern TfrmMain* frmMain;
