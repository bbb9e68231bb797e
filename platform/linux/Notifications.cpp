/*
 * Sends a notification to the desktop's notification service over the session bus. Connecting may
 * block, but the message itself is sent without waiting, and a failure at either step ends up in
 * the log, not with the caller.
 */
#include "platform/Notifications.h"

#include <gio/gio.h>

#include "BuildInfo.h"
#include "platform/linux/GLibHandles.h"

void ShowDesktopNotification(const std::string& AppName, const std::string& Summary, const std::string& Body,
                             int TimeoutMs, TNotificationUrgency Urgency) {
  GError* error = nullptr;
  const TGObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus) {
    LogGError(TLogLevel::llWarning, error, "Notification not shown: finding the session bus");
    return;
  }
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  // The desktop entry and icon name let servers group, theme and configure our notifications.
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(BuildInfo::AppId));
  g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(static_cast<guchar>(Urgency)));
  // The 0 asks for a new notification instead of replacing one, and the null stands for an empty
  // action list. This call also uses up the hints builder, and the texts must be valid UTF-8.
  GVariant* args = g_variant_new("(susssasa{sv}i)", AppName.c_str(), 0u, BuildInfo::AppId, Summary.c_str(),
                                 Body.c_str(), nullptr, &hints, TimeoutMs);
  // The reply (the notification's id) is of no use; an error only means nobody shows it.
  g_dbus_connection_call(
      bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
      "Notify", args, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      [](GObject* Source, GAsyncResult* Result, gpointer) {
        // Runs from the main loop after the function has returned, so it uses only what GLib
        // passes in.
        GError* error = nullptr;
        const TGVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(Source), Result, &error));
        LogGError(TLogLevel::llWarning, error, "Notification not shown: sending it to org.freedesktop.Notifications");
      },
      nullptr);
}
