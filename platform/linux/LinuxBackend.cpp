#include "platform/linux/LinuxBackend.h"

#include "platform/Backend.h"
#include "platform/linux/DesktopAppearance.h"
#include "platform/linux/StatusNotifierItem.h"
#include "platform/linux/SysfsPowerSource.h"
#include "platform/linux/UPowerSource.h"
#include "platform/linux/XConnection.h"
#include "platform/linux/XEmbedTray.h"

namespace {

// The daemon's figures while it runs (its estimates are smoothed), the kernel's otherwise.
class TSystemPowerSource : public IPowerSource {
public:
  bool GetStatus(TPowerStatus& Status) override {
    return FUPower.GetStatus(Status) || FSysfs.GetStatus(Status);
  }

private:
  TUPowerSource FUPower;
  TSysfsPowerSource FSysfs;
};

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
  b.WatchXEmbedTray = [](std::function<void()> Changed) {
    if (XConnection::Get()) XEmbedTray::Watch(std::move(Changed));
  };
  b.CreateTrayItem = CreateTrayItem;
  b.CreatePowerSource = [] { return std::unique_ptr<IPowerSource>(std::make_unique<TSystemPowerSource>()); };
  b.CreateLockKeySource = [] { return CreateXkbLockKeySource(); };
  b.CreateAppearanceSource = [] { return CreateDesktopAppearanceSource(); };
  return b;
}
