// Glowdock: battery and lock-key indicators in the tray.
#include <cstdio>

#include "app/MainForm.h"
#include "platform/FontSetup.h"
#include "platform/InstanceLock.h"
#include "platform/MainLoop.h"
#include "platform/TrayIcon.h"
#include "settings/Setting.h"

int main() {
  if (!TTrayIcon::HostPossible()) {
    std::fputs("glowdock: no X display and no session bus: no system tray could ever show the icons\n", stderr);
    return 1;
  }
  // The first icon needs the font configuration: load it while the rest starts up.
  StartFontWarmUp();
  CreateInstanceMutexes("GlowdockSetup");
  InitializeSettingsStore();
  {
    TfrmMain form;
    // A logout or kill request ends the program the way "Exit" does, so settings are saved.
    MainLoop::SetTerminateHandler([&form] { form.actExitExecute(); });
    MainLoop::Run();
  }
  FinalizeSettingsStore();
  return 0;
}
