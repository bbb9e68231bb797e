/*
 * Gathers signs that the desktop's look or DPI changed and reports them through the owner's two
 * events. The sources are the settings portal on the session bus, GSettings keys, two
 * configuration files and X events. Their callbacks end in Raise, which only marks what changed
 * and queues one idle call; Deliver then runs the handlers from the main loop. The constructor
 * connects the sources, and the destructor must disconnect them before TImpl goes, as they hold
 * raw pointers to it.
 */
#include "platform/AppearanceWatcher.h"

#include <gio/gio.h>
#include <xcb/xcb.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dpi.h"
#include "platform/linux/XftDpi.h"
#include "platform/Guard.h"
#include "platform/linux/GLibHandles.h"
#include "platform/linux/XConnection.h"
#include "platform/linux/XSettings.h"
#include "platform/linux/XcbReply.h"

namespace {

// For "/" and "." the result equals the argument, which is how the climb in TFileWatch::Start
// knows it can go no higher.
std::string FolderOf(const std::string& Path) {
  const TGCharPtr folder(g_path_get_dirname(Path.c_str()));
  return folder.get();
}

}  // namespace

struct TAppearanceWatcher::TImpl {
  // One watched file. GLib keeps looking every few seconds for the folder of a watched
  // file that does not exist; such a file is watched through the nearest folder that
  // does, and the watch moves down the path as its folders appear.
  struct TFileWatch {
    TImpl* Owner = nullptr;
    std::string FileName;
    TGObjectPtr<GFileMonitor> Monitor;
    bool OnFolder = false;  // watching an ancestor folder for the path to appear

    ~TFileWatch() { Stop(); }
    // The signal carries this watch as its data, so the handler is disconnected before the monitor
    // is let go; otherwise a reference held elsewhere could still deliver to a freed watch.
    void Stop() {
      if (!Monitor) return;
      g_signal_handlers_disconnect_by_data(Monitor.get(), this);
      g_file_monitor_cancel(Monitor.get());
      Monitor.reset();
    }
    void Start() {
      Stop();
      std::string folder = FolderOf(FileName);
      std::string existing = folder;
      while (!g_file_test(existing.c_str(), G_FILE_TEST_IS_DIR)) {
        std::string up = FolderOf(existing);
        if (up == existing) return;  // nothing of the path exists
        existing = std::move(up);
      }
      OnFolder = existing != folder;
      const TGObjectPtr<GFile> file(g_file_new_for_path((OnFolder ? existing : FileName).c_str()));
      GError* error = nullptr;
      Monitor.reset(OnFolder ? g_file_monitor_directory(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, &error)
                             : g_file_monitor_file(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, &error));
      if (!Monitor) {
        LogGError(TLogLevel::llWarning, error, "Watching %s", existing.c_str());
        return;
      }
      g_signal_connect(Monitor.get(), "changed", G_CALLBACK(&TFileWatch::Changed), this);
    }
    static void Changed(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent Event, gpointer Data) {
      GuardedCall("Appearance file change", [&] { static_cast<TFileWatch*>(Data)->Handle(Event); });
    }
    void Handle(GFileMonitorEvent Event) {
      TFileWatch* self = this;
      if (self->OnFolder) {
        // A folder on the way may have appeared (perhaps with the file in it): move down.
        if (Event != G_FILE_MONITOR_EVENT_CREATED && Event != G_FILE_MONITOR_EVENT_MOVED_IN &&
            Event != G_FILE_MONITOR_EVENT_RENAMED)
          return;
        self->Start();
        // The file may have arrived together with its folder and would then send no event of its
        // own, so reaching the folder counts as a change. While still on an ancestor there is
        // nothing to report.
        if (!self->OnFolder) self->Owner->Raise(false);
        return;
      }
      // CHANGED comes in pieces; CHANGES_DONE_HINT follows once the writer is done.
      if (Event == G_FILE_MONITOR_EVENT_CHANGED || Event == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED) return;
      self->Owner->Raise(false);
    }
  };

  TAppearanceWatcher* Owner = nullptr;
  TGObjectPtr<GDBusConnection> Bus;
  guint PortalSubscription = 0;
  std::vector<TGObjectPtr<GSettings>> Settings;
  std::vector<std::unique_ptr<TFileWatch>> Files;
  int XHandler = 0;
  double LastDpi = 0;
  xcb_atom_t XSettingsSelection = XCB_NONE;
  xcb_window_t XSettingsOwner = XCB_NONE;
  bool SettingPending = false;
  bool DpiPending = false;
  guint Idle = 0;

  // Several changes before the next idle run merge into one delivery: a theme switch that touches
  // three keys and a file sets the same flag four times but queues one call.
  void Raise(bool Dpi) {
    (Dpi ? DpiPending : SettingPending) = true;
    if (!Idle) Idle = g_idle_add(&TImpl::Deliver, this);
  }

  static gboolean Deliver(gpointer Data) {
    auto* self = static_cast<TImpl*>(Data);
    // Cleared before the handlers run, so a change raised inside one queues a new delivery and the
    // destructor does not try to remove a source that is already finishing.
    self->Idle = 0;
    const bool setting = std::exchange(self->SettingPending, false);
    const bool dpi = std::exchange(self->DpiPending, false);
    // A handler may replace the handlers or free the watcher: call copies.
    TAppearanceWatcher* owner = self->Owner;
    const TNotifyEvent onSetting = owner->OnSettingChange;
    const TNotifyEvent onDpi = owner->OnDpiChange;
    GuardedCall("Appearance change handler", [&] {
      if (setting && onSetting) onSetting(owner);
      if (dpi && onDpi) onDpi(owner);
    });
    return G_SOURCE_REMOVE;
  }

  static void PortalSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant* Parameters, gpointer Data) {
    GuardedCall("Settings portal signal", [&] {
      if (!g_variant_is_of_type(Parameters, G_VARIANT_TYPE("(ssv)"))) return;
      const gchar* ns = nullptr;
      // "&s" borrows the string from Parameters: it must not be freed and is valid only during
      // this call.
      g_variant_get_child(Parameters, 0, "&s", &ns);
      if (ns && std::string(ns) == "org.freedesktop.appearance") static_cast<TImpl*>(Data)->Raise(false);
    });
  }

  static void SettingsChanged(GSettings*, const gchar*, gpointer Data) {
    static_cast<TImpl*>(Data)->Raise(false);
  }

  void WatchSchema(const char* Id, std::initializer_list<const char*> Keys) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    const TGSettingsSchemaPtr schema(source ? g_settings_schema_source_lookup(source, Id, TRUE) : nullptr);
    // GLib aborts the program when settings are opened for a schema that is not installed or a key
    // is read that the schema lacks, so both are looked up first. A desktop without them simply
    // has one source fewer.
    if (!schema) return;
    TGObjectPtr<GSettings> settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    for (const char* key : Keys) {
      if (!g_settings_schema_has_key(schema.get(), key)) continue;
      const std::string signal = std::string("changed::") + key;
      g_signal_connect(settings.get(), signal.c_str(), G_CALLBACK(&TImpl::SettingsChanged), this);
      // GSettings reports changes only of keys read since a handler was connected.
      const TGVariantPtr read(g_settings_get_value(settings.get(), key));
    }
    Settings.push_back(std::move(settings));
  }

  void WatchFile(const std::string& FileName) {
    // Held by pointer because the monitor's signal keeps the watch's address, which must not move
    // when Files grows.
    auto watch = std::make_unique<TFileWatch>();
    watch->Owner = this;
    watch->FileName = FileName;
    watch->Start();
    Files.push_back(std::move(watch));
  }

  // The X settings manager's settings live on its window, which changes when another
  // manager takes over (announced by a MANAGER message on the root window).
  void FollowXSettingsOwner() {
    XSettingsOwner = XSettings::OwnerWindow();
    if (!XSettingsOwner) return;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Event masks belong to one window, so each new owner needs its own selection. Property
    // changes tell of new settings, structure events of the window's destruction.
    xcb_change_window_attributes(XConnection::Get(), XSettingsOwner, XCB_CW_EVENT_MASK, &mask);
    XConnection::Flush();
  }

  void WatchX() {
    xcb_connection_t* conn = XConnection::Get();
    if (!conn) return;
    const xcb_window_t root = XConnection::Root();
    // Other parts of the program listen on the root window too: add to their mask.
    std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (auto attrs = Reply(xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, root), nullptr)))
      mask |= attrs->your_event_mask;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
    // The starting value for ResourcesChanged, read before the event handler exists so that the
    // first comparison has a real DPI to work with.
    LastDpi = XftDpi();
    XSettingsSelection = XConnection::Atom(XSettings::SelectionName());
    FollowXSettingsOwner();
    const xcb_atom_t manager = XConnection::Atom("MANAGER");
    const xcb_atom_t settings = XConnection::Atom("_XSETTINGS_SETTINGS");
    XHandler = XConnection::AddEventHandler([this, root, manager, settings](const xcb_generic_event_t& Event) {
      // The top bit marks events sent by another client. MANAGER messages arrive that way and
      // would match no case with the bit left in.
      switch (Event.response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
          const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(Event);
          if (e.window == root && e.atom == XCB_ATOM_RESOURCE_MANAGER)
            ResourcesChanged();
          else if (e.window == XSettingsOwner && XSettingsOwner && e.atom == settings)
            Raise(false);
          break;
        }
        case XCB_CLIENT_MESSAGE: {
          const auto& e = reinterpret_cast<const xcb_client_message_event_t&>(Event);
          // A MANAGER message names the selection taken over in its second data word; managers of
          // other selections announce themselves on the root window too and are ignored here.
          if (e.window == root && e.type == manager && e.format == 32 && e.data.data32[1] == XSettingsSelection) {
            FollowXSettingsOwner();
            Raise(false);
          }
          break;
        }
        case XCB_DESTROY_NOTIFY: {
          const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(Event);
          if (XSettingsOwner && e.window == XSettingsOwner) {
            // Forgotten at once, since the server may give the same id to an unrelated window
            // later. A new manager is picked up through its MANAGER message.
            XSettingsOwner = XCB_NONE;
            Raise(false);
          }
          break;
        }
      }
    });
    XConnection::Flush();
  }

  // The resource string holds more than the DPI, so a change to it always raises a setting change,
  // and a DPI change only when the number differs: from 96 to 120 raises both.
  void ResourcesChanged() {
    Raise(false);
    const double dpi = XftDpi();
    if (dpi != LastDpi) {
      LastDpi = dpi;
      Raise(true);
    }
  }
};

// Each source is optional: without a session bus, a schema or an X connection the remaining ones
// still work.
TAppearanceWatcher::TAppearanceWatcher() : FImpl(std::make_unique<TImpl>()) {
  TImpl& impl = *FImpl;
  impl.Owner = this;
  GError* error = nullptr;
  impl.Bus.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!impl.Bus)
    LogGError(TLogLevel::llDebug, error, "Appearance watcher: finding the session bus");
  else
    // No sender filter: the portal may start after us, under a new unique name.
    impl.PortalSubscription = g_dbus_connection_signal_subscribe(
        impl.Bus.get(), nullptr, "org.freedesktop.portal.Settings", "SettingChanged",
        "/org/freedesktop/portal/desktop", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &TImpl::PortalSignal,
        &impl, nullptr);
  impl.WatchSchema("org.gnome.desktop.interface", {"color-scheme", "gtk-theme", "accent-color"});
  impl.WatchSchema("org.gnome.desktop.background",
                   {"picture-uri", "picture-uri-dark", "picture-options", "primary-color"});
  const std::string config = g_get_user_config_dir();
  impl.WatchFile(config + "/kdeglobals");
  impl.WatchFile(config + "/gtk-3.0/settings.ini");
  impl.WatchX();
}

TAppearanceWatcher::~TAppearanceWatcher() {
  TImpl& impl = *FImpl;
  // A delivery still queued would run on a freed TImpl, so it is removed first.
  if (impl.Idle) g_source_remove(impl.Idle);
  if (impl.XHandler) XConnection::RemoveEventHandler(impl.XHandler);
  impl.Files.clear();
  // Something else may hold a reference to the settings object, so dropping ours would not be
  // enough to stop its signals.
  for (const TGObjectPtr<GSettings>& s : impl.Settings) g_signal_handlers_disconnect_by_data(s.get(), &impl);
  impl.Settings.clear();
  if (impl.Bus && impl.PortalSubscription) g_dbus_connection_signal_unsubscribe(impl.Bus.get(), impl.PortalSubscription);
}
