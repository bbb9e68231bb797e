// A menu exported as com.canonical.dbusmenu on one connection, for tray hosts that read
// a StatusNotifierItem's menu from the bus and draw it in their own look. The entries come
// from a provider, asked again whenever the host is about to show the menu.
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

#include "platform/TrayMenu.h"

class TDBusMenu {
public:
  // Exports the menu at Path on Connection (not owned; it must outlive the menu).
  TDBusMenu(GDBusConnection* Connection, const char* Path, TTrayMenuProvider Provider);
  ~TDBusMenu();
  TDBusMenu(const TDBusMenu&) = delete;
  TDBusMenu& operator=(const TDBusMenu&) = delete;

  bool Exported() const { return FObjectId != 0; }
  // Ids (or events) one call may name; a menu has a dozen items, so a host never needs
  // more, and the reply to more could pass what the bus carries.
  static constexpr gsize MaxIdsPerCall = 1024;
  // Asks the provider again; when the entries changed, tells the hosts (LayoutUpdated).
  // True when they changed.
  bool Refresh();

private:
  static void MethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* Method,
                         GVariant* Params, GDBusMethodInvocation* Invocation, gpointer Self);
  static GVariant* GetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* Name,
                               GError**, gpointer Self);
  static void ConnectionClosed(GDBusConnection*, gboolean RemotePeerVanished, GError* Error, gpointer);
  void Call(const std::string& Method, GVariant* Params, GDBusMethodInvocation* Invocation);
  bool RequestIds(GVariant* Ids, GDBusMethodInvocation* Invocation, bool AllKnown, std::vector<int>& Out,
                  std::vector<int>* Unknown);
  GVariant* ItemProperties(int Id);
  GVariant* Layout(int Id, bool Children);
  bool ValidId(int Id) const { return Id >= 0 && Id <= static_cast<int>(FItems.size()); }
  void Clicked(int Id);

  GDBusConnection* FConnection;
  std::string FPath;
  guint FObjectId = 0;
  gulong FClosedHandler = 0;
  TTrayMenuProvider FProvider;
  std::vector<TTrayMenuItem> FItems;  // item Id = index + 1; 0 is the root
  guint32 FRevision = 1;
};
