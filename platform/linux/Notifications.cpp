#include "platform/Notifications.h"

#include <gio/gio.h>
#include "platform/linux/GLibHandles.h"

void ShowDesktopNotification(const std::string& AppName, const std::string& Summary, const std::string& Body,
                             int TimeoutMs) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return;
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  GVariant* args = g_variant_new("(susssasa{sv}i)", AppName.c_str(), 0u, "", Summary.c_str(), Body.c_str(), nullptr,
                                 &hints, TimeoutMs);
  // The reply (the notification's id) is of no use; an error only means nobody shows it.
  g_dbus_connection_call(
      bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
      "Notify", args, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      [](GObject* Source, GAsyncResult* Result, gpointer) {
        GError* error = nullptr;
        if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(Source), Result, &error))
          g_variant_unref(reply);
        LogGError(TLogLevel::llDebug, error, "Sending a notification to org.freedesktop.Notifications");
      },
      nullptr);
  g_object_unref(bus);
}
