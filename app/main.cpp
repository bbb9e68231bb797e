// Glowdock: battery and lock-key indicators in the tray.
#include "app/MainForm.h"
#include "platform/Backend.h"
#include "platform/FontSetup.h"
#include "platform/InstanceLock.h"
#include "platform/MainLoop.h"
#include "settings/Setting.h"

int main() {
  SetPlatformBackend(SystemPlatformBackend());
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
