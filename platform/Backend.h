// The system services the form framework and the monitors create at run time, as one
// table of factories. The backend linked in (platform/linux/ today) supplies the table;
// main() installs it, and tests replace single entries with fakes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/TrayItem.h"

class TFormWindow;
class IFormWindowClient;
class IPowerSource;
class ILockKeySource;
class IAppearanceSource;
class IClipboard;

struct TPlatformBackend {
  // A form's window; null when there is no display.
  std::function<std::unique_ptr<TFormWindow>(IFormWindowClient& Form)> CreateFormWindow;

  // Tray hosts: the unique bus name owning the StatusNotifier watcher (empty when none) and
  // its changes; whether an XEmbed tray manager runs, and its comings and goings; an item
  // for an icon in the given host (null when it cannot be made).
  std::function<std::string()> StatusNotifierWatcher;
  std::function<void(std::function<void(const std::string& Owner)> Changed)> WatchStatusNotifierWatcher;
  std::function<bool()> XEmbedTrayRunning;
  std::function<void(std::function<void()> Changed)> WatchXEmbedTray;
  std::function<std::unique_ptr<ITrayItem>(TTrayHostKind Host, ITrayItemOwner& Icon)> CreateTrayItem;
  // Whether any tray host could ever appear: an X display or a session bus is there.
  std::function<bool()> TrayHostPossible;

  std::function<std::unique_ptr<IPowerSource>()> CreatePowerSource;
  std::function<std::unique_ptr<ILockKeySource>()> CreateLockKeySource;
  std::function<std::unique_ptr<IAppearanceSource>()> CreateAppearanceSource;
  // The text clipboard; null leaves the text inside the process.
  std::function<std::unique_ptr<IClipboard>()> CreateClipboard;
};

// The machine's own backend, defined by the backend folder that is built.
TPlatformBackend SystemPlatformBackend();

// The table in use: the system backend until SetPlatformBackend installs another.
TPlatformBackend& PlatformBackend();
void SetPlatformBackend(TPlatformBackend Backend);
