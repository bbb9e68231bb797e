#include "app/MainForm.h"

#include "app/ToggleIndicators.h"
#include "app/TrayIconImage.h"
#include "monitors/BatteryMonitor.h"
#include "monitors/ToggleKeysMonitor.h"
#include "monitors/WindowsThemeManager.h"
#include "platform/AppearanceWatcher.h"
#include "forms/HintWindow.h"
#include "platform/Dpi.h"
#include "platform/Keyboard.h"
#include "platform/Launcher.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Screen.h"
#include "platform/PowerSource.h"
#include "platform/Timer.h"
#include "forms/TrayIcon.h"
#include "settings/GlobalSetting.h"
#include "settings/Setting.h"
#include "themes/IconUtils.h"
#include "themes/Theme.h"
#include "toolkit/KxHint.h"
#include "toolkit/PainterBase.h"
#include "platform/Translation.h"

TfrmMain* frmMain = nullptr;
TSettingsWindowHooks TfrmMain::SettingsWindow;

namespace {

// The tray icon's pictures for one composed state: the composer's own ICO entry, plus
// exact renderings at the sizes the hosts ask for.
void AssignIcon(TTrayIcon& Tray, TMemoryStream& Stream, TTrayRenderer Render) {
  std::vector<TTrayPixmap> images = PixmapsFromIcoStream(Stream);
  for (int size : SniIconSizes(TTrayIcon::ScreenDpi())) {
    bool have = false;
    for (const auto& p : images) have = have || p.Width == size;
    if (!have)
      if (TTrayPixmap p = Render(size); !p.IsEmpty()) images.push_back(std::move(p));
  }
  Tray.SetIcon(std::move(images), std::move(Render));
}

}  // namespace

TfrmMain::TfrmMain(TMainFormServices Services) : FServices(std::move(Services)) {
  frmMain = this;
  // In the panel: Caps, Num, Scroll, then the battery.
  FTrayIcon1 = std::make_unique<TTrayIcon>("battery", 3);
  FTrayCaps = std::make_unique<TTrayIcon>("caps", 0);
  FTrayNum = std::make_unique<TTrayIcon>("num", 1);
  FTrayScroll = std::make_unique<TTrayIcon>("scroll", 2);
  FTrayDefault = std::make_unique<TTrayIcon>("default", 4);
  // Names that tell the items apart in a panel's list and for screen readers; the fallback
  // icon stands for the whole program and keeps the application title.
  FTrayIcon1->SetTitle(Tr("Glowdock battery"));
  FTrayCaps->SetTitle(Tr("Glowdock Caps Lock"));
  FTrayNum->SetTitle(Tr("Glowdock Num Lock"));
  FTrayScroll->SetTitle(Tr("Glowdock Scroll Lock"));
  FTrayIcon1->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) { TrayIcon1MouseUp(b); };
  FTrayCaps->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) { LockKeyMouseUp(b, 0); };
  FTrayNum->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) { LockKeyMouseUp(b, 1); };
  FTrayScroll->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) { LockKeyMouseUp(b, 2); };
  FTrayDefault->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) { trayDefaultMouseUp(b); };
  actPowerOptions.SetCaption(Tr("Power Options"));
  actPowerOptions.OnExecute = [](TObject*) { OpenPowerSettings(); };
  actPreferences.SetCaption(Tr("Settings..."));
  actPreferences.OnExecute = [this](TObject*) { ShowSettings(); };
  actExit.SetCaption(Tr("Exit"));
  actExit.OnExecute = [this](TObject*) { actExitExecute(); };
  // Hosts that draw the menu from the bus never report the right click.
  FTrayIcon1->OnGetMenu = [this] { return ExportedMenu(true); };
  for (TTrayIcon* t : {FTrayCaps.get(), FTrayNum.get(), FTrayScroll.get(), FTrayDefault.get()})
    t->OnGetMenu = [this] { return ExportedMenu(false); };
  tmrDpi = std::make_unique<TTimer>();
  tmrDpi->SetEnabled(false);
  tmrDpi->SetInterval(1000);
  tmrDpi->SetOnTimer([this](TObject* Sender) { tmrDpiTimer(Sender); });

  // Light or dark taskbar; a desktop that does not say counts as a dark panel.
  FWindowsThemeManager = std::make_unique<TWindowsThemeManager>(FServices.Appearance);
  FTaskbarIsDark = !FWindowsThemeManager->SystemUsesLightTheme();
  // No warning given yet; the battery icon starts without a picture of its own.
  FBatteryWarning.Reset();
  FTrayIcon1->ClearIcon();
  FDpi = PrimaryMonitorPixelsPerInch();
  TTrayIcon::SetScreenDpi(FDpi);
  TTrayIcon::SetApplicationIcon({}, [](int Size) { return ApplicationIconPixmap(Size); });
  // Trays without tooltips of their own (XEmbed) show the hints in the toolkit's hint window.
  SetHintWindowClass<TKxHint>();
  // The program's own settings file, then the settings.
  ReplaceSettingsStore();
  GlobalSetting = std::make_unique<TGlobalSetting>();
  // The icon composer, then the themes it draws from.
  FIconCreator = std::make_unique<TIconCreator>();
  TIconCreator::DpiQuery = [] { return frmMain ? frmMain->FDpi : 96; };
  FBatteryTheme = std::make_unique<TBatteryTheme>();
  FToggleTheme = std::make_unique<TToggleTheme>();
  ReloadThemes();
  // Settings changes redraw from now on; the warning state starts over with the new settings.
  GlobalSetting->OnChanged = [this](TObject* Sender) { SettingsChanged(Sender); };
  FBatteryWarning.Reset();
  // Switching the monitors on polls at once and so draws the first icons.
  FBatteryMonitor = std::make_unique<TBatteryMonitor>(std::move(FServices.Power));
  FBatteryMonitor->OnChanged = [this](TObject* Sender) { BatteryChanged(Sender); };
  FBatteryMonitor->SetAutoRefresh(true);
  FToggleKeysMonitor = std::make_unique<TToggleKeysMonitor>(std::move(FServices.LockKeys));
  FToggleKeysMonitor->OnChanged = [this](TObject* Sender) { ToggleKeysChanged(Sender); };
  FToggleKeysMonitor->SetAutoRefresh(true);
  // With every lock key off the first poll raises no change: draw and hint the lock-key
  // icons now, so their pictures and tooltips are right from the start.
  UpdateToggleIcons();
  UpdateToggleHints();
  // With every indicator switched off the user would have no icon to reach the program
  // by: the fallback icon's rule applies from the start, once every icon's visibility is known.
  UpdateDefaultIcon();
  // Draw everything once more a second from now.
  tmrDpi->SetEnabled(true);
  if (FServices.WatchDesktop) {
    FAppearanceWatcher = std::make_unique<TAppearanceWatcher>();
    FAppearanceWatcher->OnSettingChange = [this](TObject*) { WMSettingChange(); };
    FAppearanceWatcher->OnDpiChange = [this](TObject*) { WMDpiChanged(); };
  }
}

TfrmMain::~TfrmMain() {
  FAppearanceWatcher.reset();
  tmrDpi.reset();
  // Writing the file is Exit's step (or the program end's), not this one's.
  GlobalSetting.reset();
  FBatteryMonitor.reset();
  FToggleKeysMonitor.reset();
  // The icons go before the composer and themes their renderers draw with.
  FTrayIcon1.reset();
  FTrayCaps.reset();
  FTrayNum.reset();
  FTrayScroll.reset();
  FTrayDefault.reset();
  FIconCreator.reset();
  FBatteryTheme.reset();
  FToggleTheme.reset();
  FWindowsThemeManager.reset();
  TIconCreator::DpiQuery = nullptr;
  if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::ReloadThemes() {
  FBatteryTheme->Load(GlobalSetting->BatteryThemeName());
  FToggleTheme->Load(GlobalSetting->ToggleThemeName());
}

TfrmMain::TBatteryPicture TfrmMain::BatteryPicture() const {
  return {FBatteryMonitor->Percent(), FBatteryMonitor->IsCharging(), FBatteryMonitor->IsPlugged()};
}

void TfrmMain::BatteryChanged(TObject*) {
  if (BatteryPicture() != FBatteryDrawn) UpdateBatteryIcon();
  UpdateBatteryHint();
  CheckBatteryLevel();
}

void TfrmMain::ToggleKeysChanged(TObject*) {
  UpdateToggleIcons();
  UpdateToggleHints();
}

void TfrmMain::SettingsChanged(TObject*) {
  ReloadThemes();
  UpdateBatteryIcon();
  UpdateBatteryHint();
  UpdateToggleIcons();
  UpdateToggleHints();
  UpdateDefaultIcon();
}

bool TfrmMain::AnyIndicatorVisible() const {
  return FTrayIcon1->Visible() || FTrayCaps->Visible() || FTrayNum->Visible() || FTrayScroll->Visible();
}

void TfrmMain::UpdateDefaultIcon() {
  FDefaultWanted = !AnyIndicatorVisible();
  FTrayDefault->SetVisible(FDefaultWanted);
}

void TfrmMain::KeepDefaultIconAlone() {
  // Between changes of settings only the lock keys move icons (show-only-if-on): the
  // fallback steps aside while a lock-key icon shows and comes back when it goes, but
  // only where the last start or change of settings put it.
  FTrayDefault->SetVisible(FDefaultWanted && !AnyIndicatorVisible());
}

void TfrmMain::WMSettingChange() {
  ReloadThemes();
  FTaskbarIsDark = !FWindowsThemeManager->SystemUsesLightTheme();
  tmrDpi->SetEnabled(true);
}

void TfrmMain::WMDpiChanged() { tmrDpi->SetEnabled(true); }

void TfrmMain::tmrDpiTimer(TObject*) {
  tmrDpi->SetEnabled(false);
  const int dpi = PrimaryMonitorPixelsPerInch();
  if (dpi != FDpi) {
    FDpi = dpi;
    TTrayIcon::SetScreenDpi(dpi);
  }
  UpdateBatteryIcon();
  UpdateToggleIcons();
  // The hidden controller has no fonts of its own to reset here: the toolkit's windows
  // take their font sizes from their own DPI.
}

void TfrmMain::UpdateBatteryIcon() {
  FBatteryTheme->SetIsDark(!FTaskbarIsDark);
  FBatteryTheme->SetIsCharging(FBatteryMonitor->IsCharging());
  FBatteryTheme->SetIsPlugged(FBatteryMonitor->IsPlugged());
  ISVGRoot doc = FBatteryTheme->GetImage(0);
  const int percent = FBatteryMonitor->Percent();
  FBatteryDrawn = BatteryPicture();
  if (auto stream = FIconCreator->GetIconStream(doc, percent))
    AssignIcon(*FTrayIcon1, *stream, [doc, percent](int Size) {
      auto bmp = TIconCreator::RenderBatteryBitmap(doc, Size, Size, percent);
      return bmp ? PixmapFromBitmap(*bmp) : TTrayPixmap{};
    });
  FTrayIcon1->SetVisible(GlobalSetting->ShowBattery());
}

void TfrmMain::UpdateBatteryHint() {
  TBatteryHintInput in;
  in.ShowTooltip = GlobalSetting->BatteryShowTooltip();
  in.Percent = FBatteryMonitor->Percent();
  in.IsCharging = FBatteryMonitor->IsCharging();
  in.IsPlugged = FBatteryMonitor->IsPlugged();
  in.LifeTimeString = FBatteryMonitor->LifeTimeString();
  FTrayIcon1->SetHint(BatteryHintText(in));
}

void TfrmMain::CheckBatteryLevel() {
  const std::string text = FBatteryWarning.Check(FTrayIcon1->Visible(), GlobalSetting->ShowLowBatteryWarning(),
                                                 FBatteryMonitor->Percent(), GlobalSetting->LowBatteryPercentage());
  if (text.empty()) return;
  FTrayIcon1->SetBalloonTitle(text);
  FTrayIcon1->SetBalloonHint(BatteryWarningBody(FBatteryMonitor->LifeTimeString()));
  FTrayIcon1->SetBalloonFlags(TBalloonFlags::bfError);
  FTrayIcon1->ShowBalloonHint();
  FTrayIcon1->SetBalloonTitle("");
  FTrayIcon1->SetBalloonHint("");
}

namespace {

TToggleOptions ToggleOptionsOf(const TGlobalSetting& S) {
  TToggleOptions o;
  o.ShowToggle = S.ShowToggle();
  o.ShowToggleCaps = S.ShowToggleCaps();
  o.ShowToggleNum = S.ShowToggleNum();
  o.ShowToggleScroll = S.ShowToggleScroll();
  o.ShowOnlyIfToggled = S.ShowOnlyIfToggled();
  o.ToggleShowTooltip = S.ToggleShowTooltip();
  return o;
}

}  // namespace

TToggleKeys TfrmMain::CurrentKeys() const {
  return {FToggleKeysMonitor->IsCapsLockEnabled(), FToggleKeysMonitor->IsNumLockLockEnabled(),
          FToggleKeysMonitor->IsScrollLockEnabled()};
}

void TfrmMain::UpdateToggleIcons() {
  const TToggleKeys keys = CurrentKeys();
  FToggleTheme->SetIsDark(!FTaskbarIsDark);
  FToggleTheme->SetIsCapsToggled(keys.Caps);
  FToggleTheme->SetIsNumToggled(keys.Num);
  FToggleTheme->SetIsScrollToggled(keys.Scroll);
  const bool hasNum = FToggleTheme->HasNum(), hasScroll = FToggleTheme->HasScroll();
  const TToggleVisibility vis = ToggleVisibility(ToggleOptionsOf(*GlobalSetting), hasNum, hasScroll, keys);

  auto render = [&](TTrayIcon& Tray, int Index) {
    ISVGRoot doc = FToggleTheme->GetImage(Index);
    if (auto stream = FIconCreator->GetIconStream(doc, keys.Caps, keys.Num, keys.Scroll))
      AssignIcon(Tray, *stream, [doc, keys](int Size) {
        auto bmp = TIconCreator::RenderToggleBitmap(doc, Size, Size, keys.Caps, keys.Num, keys.Scroll);
        return bmp ? PixmapFromBitmap(*bmp) : TTrayPixmap{};
      });
  };
  // A theme without Num and Scroll pictures shows all three keys in the Caps icon.
  FTrayCaps->SetTitle(hasNum || hasScroll ? Tr("Glowdock Caps Lock") : Tr("Glowdock lock keys"));
  render(*FTrayCaps, 0);
  FTrayCaps->SetVisible(vis.Caps);
  if (hasNum) render(*FTrayNum, 1);
  FTrayNum->SetVisible(vis.Num);
  if (hasScroll) render(*FTrayScroll, 2);
  FTrayScroll->SetVisible(vis.Scroll);
  KeepDefaultIconAlone();
}

void TfrmMain::UpdateToggleHints() {
  const TToggleKeys keys = CurrentKeys();
  const TToggleHints h =
      ToggleHints(ToggleOptionsOf(*GlobalSetting), FToggleTheme->HasNum(), FToggleTheme->HasScroll(), keys);
  if (h.Caps) FTrayCaps->SetHint(*h.Caps);
  if (h.Num) FTrayNum->SetHint(*h.Num);
  if (h.Scroll) FTrayScroll->SetHint(*h.Scroll);
}

void TfrmMain::SetMenuTheme() {
  // While the settings window is open its backdrop keeps the painter's mode.
  if (!CurrentPainter || (SettingsWindow.Exists && SettingsWindow.Exists())) return;
  // 1 forces light, 2 dark, anything else follows the desktop's application theme.
  const int app = GlobalSetting->AppThemeColor();
  CurrentPainter->SetDarkMode(app != 1 && (app == 2 || !FWindowsThemeManager->AppsUseLightTheme()));
}

std::vector<TTrayMenuEntry> TfrmMain::TrayMenu(bool Full) {
  return TrayMenuEntries(Full, actPowerOptions, actPreferences, actExit);
}

void TfrmMain::ShowTrayMenu(bool Full) {
  const TPoint at = Screen::CursorPos();
  const int dpi = Screen::MonitorFromPoint(at).PixelsPerInch;
  // KxMenuFlyout1 (app/TrayFlyout.cpp) opens through this hook.
  if (OnTrayMenu) {
    OnTrayMenu(TrayMenu(Full), at, dpi);
    return;
  }
  static bool logged = false;
  if (!logged) LogWarning("tray menu: this tray asks for the program's own menu, and there is no flyout yet");
  logged = true;
}

std::vector<TTrayMenuItem> TfrmMain::ExportedMenu(bool Full) {
  // The host draws the menu in the desktop's look: glyphs light on a dark application
  // theme, dark on a light one.
  const bool dark = !FWindowsThemeManager->AppsUseLightTheme();
  std::vector<TTrayMenuItem> items =
      ExportTrayMenu(TrayMenu(Full), dark ? 0xFFFFFFFF : 0xFF1B1B1B, TTrayIcon::ScreenDpi());
  for (TTrayMenuItem& item : items)
    if (item.OnClick)
      item.OnClick = [alive = std::weak_ptr<bool>(FAlive), click = std::move(item.OnClick)] {
        if (alive.lock()) click();
      };
  return items;
}

void TfrmMain::TrayIcon1MouseUp(TMouseButton Button) {
  SetMenuTheme();
  if (Button == TMouseButton::mbLeft)
    actPowerOptions.Execute();
  else if (Button == TMouseButton::mbRight)
    ShowTrayMenu(true);
}

void TfrmMain::LockKeyMouseUp(TMouseButton Button, int Key) {
  if (Button == TMouseButton::mbLeft) {
    static constexpr TLockKey keys[] = {TLockKey::lkCaps, TLockKey::lkNum, TLockKey::lkScroll};
    Keyboard::ToggleLockKey(keys[Key]);
  } else if (Button == TMouseButton::mbRight) {
    SetMenuTheme();
    ShowTrayMenu(false);
  }
}

void TfrmMain::trayDefaultMouseUp(TMouseButton Button) {
  if (Button == TMouseButton::mbLeft) {
    actPreferences.Execute();
  } else if (Button == TMouseButton::mbRight) {
    SetMenuTheme();
    ShowTrayMenu(false);
  }
}

void TfrmMain::ShowSettings() {
  if (SettingsWindow.Show) {
    SettingsWindow.Show();
    return;
  }
  static bool logged = false;
  if (!logged) LogWarning("settings: this build has no settings window");
  logged = true;
}

bool TfrmMain::SaveSettings() {
  if (!SettingsStore) return true;  // nothing was read, so nothing is written over
  GlobalSetting->SaveSettings();
  return CloseSettingsStore();
}

void TfrmMain::actExitExecute() {
  // The window first: its placement is stored before the settings file is written.
  if (SettingsWindow.Exists && SettingsWindow.Exists() && SettingsWindow.Close) SettingsWindow.Close();
  if (!SaveSettings()) FSaveFailed = true;
  MainLoop::Quit();
}
