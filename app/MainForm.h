// The hidden controller: owns every long-lived object of the program, wires their
// change events together and keeps the tray icons up to date.
#pragma once

#include <memory>

#include "app/BatteryIndicator.h"
#include "app/ToggleIndicators.h"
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

class TfrmMain : public TObject {
public:
  // FormCreate: opens the settings, loads the themes, starts the monitors.
  explicit TfrmMain(TMainFormServices Services = {});
  // FormDestroy: saves the settings and frees everything in order.
  ~TfrmMain() override;
  TfrmMain(const TfrmMain&) = delete;
  TfrmMain& operator=(const TfrmMain&) = delete;

  void CheckBatteryLevel();
  void ResetBatteryMessageState() { FBatteryWarning.Reset(); }
  TBatteryTheme& BatteryTheme() { return *FBatteryTheme; }
  TToggleTheme& ToggleTheme() { return *FToggleTheme; }

  // The "Exit" command: ends the main loop; the destructor does the rest.
  void actExitExecute();
  // Right clicks on a tray icon: the tray menu at the pointer (full: with Power Options).
  std::function<void(bool Full, TPoint At)> OnTrayMenu;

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
  void UpdateDefaultIcon();
  void BatteryChanged(TObject* Sender);
  void ToggleKeysChanged(TObject* Sender);
  void SettingsChanged(TObject* Sender);
  void tmrDpiTimer(TObject* Sender);
  void SetMenuTheme();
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
};

// The controller while it exists.
extern TfrmMain* frmMain;
