/*
 * Keeps the process's table of factories, filled from SystemPlatformBackend on first use unless
 * one was installed before, and routes the power and lock key factories through it.
 */
#include "platform/Backend.h"

#include "platform/Appearance.h"
#include "platform/FormWindow.h"
#include "platform/Keyboard.h"
#include "platform/PowerSource.h"

namespace {

std::unique_ptr<TPlatformBackend>& Installed() {
  static std::unique_ptr<TPlatformBackend> backend;
  return backend;
}

}  // namespace

TPlatformBackend& PlatformBackend() {
  if (!Installed()) Installed() = std::make_unique<TPlatformBackend>(SystemPlatformBackend());
  return *Installed();
}

void SetPlatformBackend(TPlatformBackend Backend) {
  // Destroys the previous table, so a reference obtained from PlatformBackend must not outlive
  // this call.
  Installed() = std::make_unique<TPlatformBackend>(std::move(Backend));
}

std::unique_ptr<IPowerSource> CreateSystemPowerSource() { return PlatformBackend().CreatePowerSource(); }

namespace Keyboard {
std::unique_ptr<ILockKeySource> CreateLockKeySource() { return PlatformBackend().CreateLockKeySource(); }
}  // namespace Keyboard
