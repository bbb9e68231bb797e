/*
 * Fills the table of callbacks through which the rest of the program reaches the Linux desktop:
 * windows, tray, power, lock keys, appearance and clipboard. Building the table connects to
 * nothing, since each service is looked up or created when its callback is called. Several
 * callbacks ask for the X connection first and do without their service when there is none.
 */
#include "platform/linux/LinuxBackend.h"

#include "platform/Backend.h"
#include "platform/FallbackPowerSource.h"
#include "platform/linux/DesktopAppearance.h"
#include "platform/linux/PowerSupplyUevents.h"
#include "platform/linux/GLibHandles.h"
#include "platform/linux/StatusNotifierItem.h"
#include "platform/linux/SysfsPowerSource.h"
#include "platform/linux/UPowerSource.h"
#include "platform/linux/XClipboard.h"
#include "platform/linux/XConnection.h"
#include "platform/linux/XEmbedTray.h"

namespace {

// The uevent listener is passed as a factory, not an object: it comes into being only when the
// wrapper calls the factory with its own callback.
std::unique_ptr<IPowerSource> CreatePowerSource() {
  return std::make_unique<TFallbackPowerSource>(
      std::make_unique<TUPowerSource>(), std::make_unique<TSysfsPowerSource>(),
      [](std::function<void()> OnEvent) { return std::make_unique<TPowerSupplyUevents>(std::move(OnEvent)); });
}

// Returns null for thNone, so a caller must be ready to get no item.
std::unique_ptr<ITrayItem> CreateTrayItem(TTrayHostKind Host, ITrayItemOwner& Icon) {
  switch (Host) {
    case TTrayHostKind::thStatusNotifier: return std::make_unique<TStatusNotifierItem>(Icon);
    case TTrayHostKind::thXEmbed: return std::make_unique<TXEmbedItem>(Icon);
    case TTrayHostKind::thNone: break;
  }
  return nullptr;
}

}  // namespace

TPlatformBackend SystemPlatformBackend() {
  TPlatformBackend b;
  b.CreateFormWindow = [](IFormWindowClient& Form) { return CreateX11FormWindow(Form); };
  b.StatusNotifierWatcher = [] { return StatusNotifierWatcher::Owner(); };
  b.WatchStatusNotifierWatcher = [](std::function<void(const std::string&)> Changed) {
    StatusNotifierWatcher::Watch(std::move(Changed));
  };
  b.XEmbedTrayRunning = [] { return XConnection::Get() && XEmbedTray::Manager() != XCB_NONE; };
  // Without an X connection Changed is dropped and will not be called.
  b.WatchXEmbedTray = [](std::function<void()> Changed) {
    if (XConnection::Get()) XEmbedTray::Watch(std::move(Changed));
  };
  b.CreateTrayItem = CreateTrayItem;
  // Asks whether an icon could ever be shown, not whether a tray runs now: an X connection is
  // enough, even with no tray manager yet.
  b.TrayHostPossible = [] {
    if (XConnection::Get()) return true;
    // Without X only a StatusNotifierWatcher on the session bus could ever show an icon.
    GError* Error = nullptr;
    // May block while connecting; Bus gives its reference back on return.
    TGObjectPtr<GDBusConnection> Bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &Error));
    if (!Bus) LogGError(TLogLevel::llDebug, Error, "session bus");
    return Bus != nullptr;
  };
  b.CreatePowerSource = CreatePowerSource;
  b.CreateLockKeySource = [] { return CreateXkbLockKeySource(); };
  b.CreateAppearanceSource = [] { return CreateDesktopAppearanceSource(); };
  // The return type is spelled out because the two returns differ in type and could not be
  // deduced.
  b.CreateClipboard = []() -> std::unique_ptr<IClipboard> {
    if (xcb_connection_t* C = XConnection::Get()) return std::make_unique<TXClipboard>(C);
    return nullptr;
  };
  return b;
}
