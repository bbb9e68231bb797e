/*
 * Puts a tray icon on the desktop panel as a StatusNotifierItem over D-Bus. The constructor
 * connects, exports the object and its menu, takes a bus name and then registers that name with
 * the watcher; the order matters because a host may read the item as soon as it is registered.
 * From then on hosts read properties and send clicks, which are passed to the icon's owner, while
 * the Changed methods emit signals that make hosts read again. The watcher functions at the end
 * use the shared session bus and tell whether a watcher is running.
 */
#include "platform/linux/StatusNotifierItem.h"

#include <unistd.h>

#include "platform/Guard.h"
#include "platform/linux/DBusMenu.h"
#include "platform/linux/GLibHandles.h"

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";

// GDBus checks incoming calls and property reads against this description, so the callbacks see
// only what is listed here. A property added here needs its own branch in GetProperty, unless it
// is a string that may be empty: the fallback there returns "", which fits type s alone.
constexpr const char* kItemXml = R"xml(<node>
 <interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconThemePath" type="s" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="OverlayIconName" type="s" access="read"/>
  <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionIconName" type="s" access="read"/>
  <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionMovieName" type="s" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <signal name="NewTitle"/>
  <signal name="NewIcon"/>
  <signal name="NewAttentionIcon"/>
  <signal name="NewOverlayIcon"/>
  <signal name="NewToolTip"/>
  <signal name="NewStatus"><arg name="status" type="s"/></signal>
 </interface>
</node>)xml";

// Parsed once and kept for the life of the process, because the interface returned is part of the
// node. Null if the XML does not parse.
GDBusInterfaceInfo* ItemInterfaceInfo() {
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kItemXml, nullptr);
  return node ? g_dbus_node_info_lookup_interface(node, kItemInterface) : nullptr;
}

// Tells the items of one process apart: their bus names end in the process id and then 1, 2 and so
// on.
unsigned gNextItem = 1;

// Hosts show the tooltip title as one block of text; a CR LF pair would show the CR.
std::string DesktopLineBreaks(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    // Only the CR of a pair is dropped, so "a\r\nb" becomes "a\nb" while a lone CR stays.
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') continue;
    out += Text[i];
  }
  return out;
}

// An empty array has no element to take its type from, so the type is named. The result is
// floating, and whatever it is put into takes it over.
GVariant* EmptyPixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

}  // namespace

// Each step that fails logs or just returns, leaving the item partly built but valid: FBusName
// stays empty, Emit then sends nothing, and the destructor undoes only what was done.
TStatusNotifierItem::TStatusNotifierItem(ITrayItemOwner& Icon) : FIcon(Icon) {
  GError* error = nullptr;
  const TGCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!address) {
    LogGError(TLogLevel::llWarning, error, "Tray item: finding the session bus");
    return;
  }
  // A private connection rather than the shared one. The object path is fixed, so two items on one
  // connection would collide, and the destructor closes the connection, which must not cut off
  // other users of the bus.
  FConnection.reset(g_dbus_connection_new_for_address_sync(
      address.get(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error));
  if (!FConnection) {
    LogGError(TLogLevel::llWarning, error, "Tray item: connecting to the session bus");
    return;
  }
  // Losing the session bus must not end the program.
  g_dbus_connection_set_exit_on_close(FConnection.get(), FALSE);
  static const GDBusInterfaceVTable vtable = {MethodCall, GetProperty, nullptr, {}};
  FObjectId = g_dbus_connection_register_object(FConnection.get(), kItemPath, ItemInterfaceInfo(), &vtable, this, nullptr,
                                                &error);
  if (!FObjectId) {
    LogGError(TLogLevel::llWarning, error, "Tray item: exporting %s", kItemPath);
    return;
  }
  // Hosts read the menu from the item's own bus name, so it lives on this connection.
  if (FIcon.HasMenu()) FMenu = std::make_unique<TDBusMenu>(FConnection.get(), kMenuPath, [this] { return FIcon.MenuItems(); });
  // The object is exported before the name is taken, so the watcher finds it complete.
  std::string name = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(gNextItem++);
  // Waits for the answer, since the name must be held before it is given to the watcher. With
  // DO_NOT_QUEUE a name that is already taken is refused at once instead of being granted at some
  // later time.
  const TGVariantPtr reply(g_dbus_connection_call_sync(
      FConnection.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", name.c_str(), 4u /* DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, &error));
  if (!reply) {
    LogGError(TLogLevel::llWarning, error, "Tray item: requesting the bus name %s", name.c_str());
    return;
  }
  guint32 result = 0;
  g_variant_get(reply.get(), "(u)", &result);
  if (result != 1 /* PRIMARY_OWNER */) return;
  FBusName = name;
  // Does not wait, so a slow watcher cannot hold up the program, and does not start a watcher that
  // is not running. The callback gets no pointer to the item, which may be gone by the time the
  // answer arrives.
  g_dbus_connection_call(FConnection.get(), kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
                         g_variant_new("(s)", FBusName.c_str()), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                         nullptr,
                         [](GObject* Source, GAsyncResult* Result, gpointer) {
                           GError* e = nullptr;
                           const TGVariantPtr r(g_dbus_connection_call_finish(G_DBUS_CONNECTION(Source), Result, &e));
                           // A closed connection is an item hidden again before the answer came.
                           LogGError(g_error_matches(e, G_IO_ERROR, G_IO_ERROR_CLOSED) ? TLogLevel::llDebug
                                                                                        : TLogLevel::llWarning,
                                     e, "Tray item: registering with %s", kWatcherName);
                         },
                         nullptr);
}

TStatusNotifierItem::~TStatusNotifierItem() {
  if (!FConnection) return;
  // The menu was built on this connection, so it goes before the connection is closed.
  FMenu.reset();
  if (FObjectId) g_dbus_connection_unregister_object(FConnection.get(), FObjectId);
  // Closing drops the bus name; the watcher takes the item off the panel when it goes.
  g_dbus_connection_close(FConnection.get(), nullptr, nullptr, nullptr);
}

// Takes over a floating Params whether or not the signal is sent. Signals go out as broadcasts,
// with no destination named.
void TStatusNotifierItem::Emit(const char* Signal, GVariant* Params) {
  if (!FConnection || FBusName.empty()) {
    // Nobody to send it to: take the floating reference and drop it.
    if (Params) TGVariantPtr dropped(g_variant_ref_sink(Params));
    return;
  }
  g_dbus_connection_emit_signal(FConnection.get(), nullptr, kItemPath, kItemInterface, Signal, Params, nullptr);
}

void TStatusNotifierItem::IconChanged() {
  // Cleared before the signal, or a host that reads in response would get the old picture.
  FPixmapCache.reset();
  Emit("NewIcon");
}

void TStatusNotifierItem::HintChanged() { Emit("NewToolTip"); }

void TStatusNotifierItem::TitleChanged() { Emit("NewTitle"); }

GVariant* TStatusNotifierItem::IconPixmapVariant() {
  // Drawn when a host first asks after a change, then kept: hosts read it more than once.
  if (!FPixmapCache) {
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE("a(iiay)"));
    for (int size : SniIconSizes(FIcon.ItemDpi())) {
      TTrayPixmap p = FIcon.PixmapForSize(size);
      // A size that cannot be drawn is left out; if none can, the result is an empty array, still
      // of the right type.
      if (p.IsEmpty()) continue;
      std::vector<std::uint8_t> bytes = PixmapToNetworkArgb(p);
      // The bytes are copied into the variant, so the vector may end with this pass of the loop.
      // The @ in the format below inserts the finished array as it is.
      GVariant* data = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
      g_variant_builder_add(&b, "(ii@ay)", p.Width, p.Height, data);
    }
    // The builder returns a floating reference; sinking it makes the cache an owner.
    FPixmapCache.reset(g_variant_ref_sink(g_variant_builder_end(&b)));
  }
  // GDBus drops one reference to the value a property getter returns. The extra one here is for
  // that, so the cached variant survives the read.
  return g_variant_ref(FPixmapCache.get());
}

void TStatusNotifierItem::MethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* Method,
                                     GVariant* Params, GDBusMethodInvocation* Invocation, gpointer Self) {
  // An invocation must be answered exactly once. The flag lives outside the guarded call so that a
  // failure in the owner's handler, which runs after the answer, does not cause a second one.
  bool answered = false;
  GuardedCall("Tray item method call", [&] {
    auto* self = static_cast<TStatusNotifierItem*>(Self);
    std::string method = Method;
    // Has to come before the arguments are unpacked: Scroll carries an integer and a string, which
    // "(ii)" would not match. Scrolling is acknowledged and otherwise ignored.
    if (method == "Scroll") {
      g_dbus_method_invocation_return_value(Invocation, nullptr);
      answered = true;
      return;
    }
    gint32 x = 0, y = 0;
    g_variant_get(Params, "(ii)", &x, &y);
    g_dbus_method_invocation_return_value(Invocation, nullptr);
    answered = true;
    // What is left after the two names is ContextMenu, as the interface lists no other method.
    TMouseButton button = method == "Activate"            ? TMouseButton::mbLeft
                          : method == "SecondaryActivate" ? TMouseButton::mbMiddle
                                                          : TMouseButton::mbRight;
    // The handler may hide or free this icon; answer first, then let it run.
    self->FIcon.MouseUp(button, x, y);
  });
  // The caller waits for an answer: a failure before it is one.
  if (!answered)
    g_dbus_method_invocation_return_dbus_error(Invocation, "org.freedesktop.DBus.Error.Failed", "The call failed");
}

GVariant* TStatusNotifierItem::GetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                           const gchar* Name, GError** Error, gpointer Self) {
  // A failed read comes out as null, and GDBus requires an error to be set along with a null
  // value; that is done after the call.
  GVariant* value = GuardedCall("Tray item property read", static_cast<GVariant*>(nullptr), [&]() -> GVariant* {
    auto* self = static_cast<TStatusNotifierItem*>(Self);
    std::string n = Name;
    if (n == "Category") return g_variant_new_string("Hardware");
    if (n == "Id") return g_variant_new_string(("glowdock-" + self->FIcon.Name()).c_str());
    if (n == "Title") return g_variant_new_string(self->FIcon.ItemTitle().c_str());
    if (n == "Status") return g_variant_new_string("Active");
    if (n == "WindowId") return g_variant_new_int32(0);
    if (n == "IconPixmap") {
      GVariant* pixmaps = self->IconPixmapVariant();
      // The host has the picture: it can place the item now.
      if (!self->FRead) {
        // Set before the owner is told, so it hears of the first read only, even if its handler
        // leads to another one.
        self->FRead = true;
        self->FIcon.ItemRead();
      }
      return pixmaps;
    }
    if (n == "OverlayIconPixmap" || n == "AttentionIconPixmap") return EmptyPixmaps();
    if (n == "ToolTip") {
      std::string text = DesktopLineBreaks(self->FIcon.EffectiveHint());
      // The fields are icon name, pixmaps, title and description. The whole hint goes into the
      // title, and the description stays empty.
      return g_variant_new("(s@a(iiay)ss)", "", EmptyPixmaps(), text.c_str(), "");
    }
    if (n == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    // An object path may not be an empty string, so an item without an exported menu has to name
    // some path.
    if (n == "Menu")
      return g_variant_new_object_path(self->FMenu && self->FMenu->Exported() ? kMenuPath : "/NO_DBUSMENU");
    return g_variant_new_string("");  // the icon names: the item has pixmaps only
  });
  if (!value) g_set_error(Error, G_DBUS_ERROR, G_DBUS_ERROR_FAILED, "Reading %s failed", Name);
  return value;
}

namespace StatusNotifierWatcher {

// Returns the watcher's unique bus name, or an empty string if there is no watcher or no bus. It
// blocks until the bus answers. Having no watcher is an ordinary case, so it is logged at debug
// level only.
std::string Owner() {
  GError* error = nullptr;
  const TGObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus) {
    LogGError(TLogLevel::llDebug, error, "Tray watcher: finding the session bus");
    return {};
  }
  const TGVariantPtr reply(g_dbus_connection_call_sync(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus", "GetNameOwner",
                                                       g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(s)"),
                                                       G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error));
  if (!reply) {  // NameHasNoOwner: no watcher runs
    LogGError(TLogLevel::llDebug, error, "Tray watcher: asking for the owner of %s", kWatcherName);
    return {};
  }
  const gchar* owner = nullptr;
  // "&s" points into the reply instead of copying; the return statement makes the string before
  // the reply is released.
  g_variant_get(reply.get(), "(&s)", &owner);
  return owner ? owner : "";
}

// Changed gets the new owner's name, or an empty string when the watcher goes, the same convention
// as Owner. GLib also reports the state it finds at the start, so the first call comes without any
// change, from the main loop and not from inside this function.
void Watch(std::function<void(const std::string& Owner)> Changed) {
  GError* error = nullptr;
  const TGObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus) {
    LogGError(TLogLevel::llDebug, error, "Tray watcher: finding the session bus");
    return;
  }
  using THandler = std::function<void(const std::string&)>;
  // The watch holds its own reference to the connection, so releasing bus at the end is fine. Its
  // id is not kept, so it runs on; the handler lives on the heap and is deleted by the last
  // argument when GLib drops the watch.
  g_bus_watch_name_on_connection(
      bus.get(), kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar* Owner, gpointer H) {
        GuardedCall("Tray watcher appeared", [&] { (*static_cast<THandler*>(H))(Owner); });
      },
      [](GDBusConnection*, const gchar*, gpointer H) {
        GuardedCall("Tray watcher vanished", [&] { (*static_cast<THandler*>(H))(std::string()); });
      },
      new THandler(std::move(Changed)), [](gpointer H) { delete static_cast<THandler*>(H); });
}

}  // namespace StatusNotifierWatcher
