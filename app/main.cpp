// Glowdock: battery and lock-key indicators in the tray.
#include "app/MainForm.h"
#include "platform/InstanceLock.h"
#include "platform/MainLoop.h"
#include "settings/Setting.h"

int main() {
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
