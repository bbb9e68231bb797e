// Glowdock: battery and lock-key indicators in the tray.
#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/SettingsHooks.h"
#include "app/TrayFlyout.h"
#include "forms/TrayIcon.h"
#include "platform/Backend.h"
#include "platform/FontSetup.h"
#include "platform/InstanceLock.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Translation.h"
#include "settings/Setting.h"
#include "toolkit/KxMenuFlyout.h"

namespace {

// A signal that comes while the libraries initialise waits for the loop as well.
void MaskSignalsAtLoad(int, char**, char**) { MainLoop::MaskTerminationSignals(); }
[[gnu::used, gnu::section(".preinit_array")]] void (*const MaskAtLoad)(int, char**, char**) = MaskSignalsAtLoad;

}  // namespace

int main(int argc, char** argv) {
  // Before anything else, so that no signal finds the program half-made.
  MainLoop::BlockTerminationSignals();
  if (auto Exit = HandleCommandLine(argc, argv)) return *Exit;
  SetPlatformBackend(SystemPlatformBackend());
  LoadUserTranslation();
  if (!TTrayIcon::HostPossible()) {
    LogError("no X display and no session bus: no system tray could ever show the icons");
    return 1;
  }
  // The first icon needs the font configuration: load it while the rest starts up.
  StartFontWarmUp();
  CreateInstanceMutexes("GlowdockSetup");
  InitializeSettingsStore();
  {
    std::unique_ptr<TKxMenuFlyout> KxMenuFlyout1;  // outlives the controller that opens it
    TfrmMain form;
    ConnectSettingsWindow(form);
    KxMenuFlyout1 = ConnectTrayFlyout(form);
    // A logout or kill request ends the program the way "Exit" does, so settings are saved.
    MainLoop::SetTerminateHandler([&form] { form.actExitExecute(); });
    MainLoop::Run();
  }
  FinalizeSettingsStore();
  return 0;
}
