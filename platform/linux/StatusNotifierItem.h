// A tray icon as a StatusNotifierItem: one D-Bus connection per shown icon, owning the
// name org.kde.StatusNotifierItem-<pid>-<n> with the item at /StatusNotifierItem, registered
// with the watcher. Releasing the name (closing the connection) takes the item off the
// panel, which an object path alone would not do.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/TrayItem.h"
#include "platform/linux/GLibHandles.h"

class TDBusMenu;

class TStatusNotifierItem : public ITrayItem {
public:
  explicit TStatusNotifierItem(ITrayItemOwner& Icon);
  ~TStatusNotifierItem() override;
  TStatusNotifierItem(const TStatusNotifierItem&) = delete;
  TStatusNotifierItem& operator=(const TStatusNotifierItem&) = delete;

  void IconChanged() override;
  void HintChanged() override;
  void TitleChanged() override;

  // The bus name the item registered (empty when the bus could not be reached).
  const std::string& BusName() const { return FBusName; }

private:
  static void MethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* Method,
                         GVariant* Params, GDBusMethodInvocation* Invocation, gpointer Self);
  static GVariant* GetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* Name,
                               GError**, gpointer Self);
  GVariant* IconPixmapVariant();
  void Emit(const char* Signal, GVariant* Params = nullptr);

  ITrayItemOwner& FIcon;
  TGObjectPtr<GDBusConnection> FConnection;
  guint FObjectId = 0;
  std::string FBusName;
  bool FRead = false;  // a host has read the picture
  TGVariantPtr FPixmapCache;
  std::unique_ptr<TDBusMenu> FMenu;  // on FConnection, so it goes before the connection closes
};

namespace StatusNotifierWatcher {

// The unique bus name owning org.kde.StatusNotifierWatcher now, empty when there is none
// (a synchronous question).
std::string Owner();
// Calls Changed(owner) on the main loop when the watcher appears, vanishes (empty owner)
// or passes to another owner.
void Watch(std::function<void(const std::string& Owner)> Changed);

}  // namespace StatusNotifierWatcher
