// Glowdock: battery and lock-key indicators in the tray.
#include "BuildInfo.h"
#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/SettingsHooks.h"
#include "app/SingleInstance.h"
#include "app/TrayFlyout.h"
#include "forms/TrayIcon.h"
#include "platform/Backend.h"
#include "platform/FontSetup.h"
#include "platform/InstanceChannel.h"
#include "platform/InstanceLock.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Translation.h"
#include "settings/Setting.h"
#include "toolkit/KxMenuFlyout.h"

int main(int argc, char** argv) {
  // Before anything else, so that no end request finds the program half-made.
  MainLoop::HoldEndRequests();
  if (auto Exit = HandleCommandLine(argc, argv)) return *Exit;
  SetPlatformBackend(SystemPlatformBackend());
  LoadUserTranslation();
  if (!TTrayIcon::HostPossible()) {
    LogError("no X display and no session bus: no system tray could ever show the icons");
    return 1;
  }
  // A second copy would double the icons and write the settings over the first one's.
  const std::unique_ptr<IInstanceChannel> Instance = CreateInstanceChannel();
  if (auto Exit = ClaimSingleInstance(*Instance, BuildInfo::AppId)) return *Exit;
  // The first icon needs the font configuration: load it while the rest starts up.
  StartFontWarmUp();
  CreateInstanceMutexes("GlowdockSetup");
  InitializeSettingsStore();
  int status = 0;
  {
    std::unique_ptr<TKxMenuFlyout> KxMenuFlyout1;  // outlives the controller that opens it
    TfrmMain form;
    ConnectSettingsWindow(form);
    Instance->OnActivate = [&form] { form.ShowSettings(); };
    KxMenuFlyout1 = ConnectTrayFlyout(form);
    // A logout or kill request ends the program the way "Exit" does, so settings are saved;
    // so does a lost display or session bus, which is a failure.
    MainLoop::SetEndHandler([&form, &status](MainLoop::TEndCause Cause) {
      if (Cause != MainLoop::TEndCause::ecRequested) status = 1;
      form.actExitExecute();
    });
    MainLoop::Run();
    Instance->OnActivate = nullptr;
    if (form.SaveFailed()) status = 1;
  }
  if (!FinalizeSettingsStore()) status = 1;
  return status;
}
