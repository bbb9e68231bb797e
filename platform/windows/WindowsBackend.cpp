// The Windows backend's table. Only the services built for Windows so far are filled in;
// the form windows, the tray hosts, the lock keys and the clipboard follow with the main
// loop and the tray host, and stay unset (empty) until then.
#include "platform/Backend.h"

#include "platform/windows/RegistryAppearance.h"
#include "platform/windows/WindowsPowerSource.h"

TPlatformBackend SystemPlatformBackend() {
  TPlatformBackend backend;
  backend.CreatePowerSource = [] { return std::make_unique<TWindowsPowerSource>(); };
  backend.CreateAppearanceSource = [] { return std::make_unique<TRegistryAppearanceSource>(); };
  return backend;
}
