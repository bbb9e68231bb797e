/*
 * Keeps a local copy of UPower's manager and display-device properties and turns it into a
 * TPowerStatus on request, so GetStatus itself causes no bus traffic. The constructor subscribes
 * to property changes, reads both objects with blocking calls and then watches the bus name;
 * replies and signals alike end up in the shared Values through Apply. HaveDevice decides whether
 * GetStatus answers: it is set once the device's properties have been read and cleared when the
 * daemon vanishes. Changes reach the owner's OnChanged through Announce, which merges those
 * arriving close together.
 */
#include "platform/linux/UPowerSource.h"

#include <gio/gio.h>

#include <cmath>
#include <cstring>

#include "platform/Guard.h"
#include "platform/linux/GLibHandles.h"

namespace {

constexpr const char* kName = "org.freedesktop.UPower";
constexpr const char* kManagerPath = "/org/freedesktop/UPower";
constexpr const char* kDevicePath = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* kDeviceIface = "org.freedesktop.UPower.Device";

}  // namespace

TPowerStatus UPowerRecord(const TUPowerValues& V) {
  TPowerStatus s;
  // A battery or UPS that is not present counts as no battery, as does a device of another kind.
  const bool battery = V.IsPresent && (V.Type == TUPowerValues::KindBattery || V.Type == TUPowerValues::KindUps);
  bool plugged;
  // The manager's answer wins over the device's state. Without it only the three discharging or
  // empty states mean unplugged, so an unread State of 0 counts as mains.
  if (V.HaveOnBattery)
    plugged = !V.OnBattery;
  else
    plugged = !battery || (V.State != TUPowerValues::StateDischarging && V.State != TUPowerValues::StateEmpty &&
                           V.State != TUPowerValues::StatePendingDischarge);
  s.ACLineStatus = plugged ? TPowerStatus::ACOnline : TPowerStatus::ACOffline;
  if (!battery) {
    s.BatteryFlag = TPowerStatus::FlagNoBattery;
    return s;
  }
  // Clamping comes before the cast so that the figure fits a byte: 99.5 gives 100, 120 gives 100.
  // A NaN becomes 0, because fmax returns its other argument.
  const int percent = static_cast<int>(std::lround(std::fmin(std::fmax(V.Percentage, 0.0), 100.0)));
  s.BatteryLifePercent = static_cast<std::uint8_t>(percent);
  s.BatteryFlag = PowerLevelFlags(percent) |
                  (V.State == TUPowerValues::StateCharging ? TPowerStatus::FlagCharging : 0);
  if (!plugged) {
    constexpr double kMax = 4294967294.0;  // one below "unknown"
    if (V.TimeToEmpty > 0) s.BatteryLifeTime = static_cast<std::uint32_t>(std::fmin(double(V.TimeToEmpty), kMax));
    // The time from full is energy over rate: 50 Wh at 10 W is 5 h, so 18000 s. Without those
    // figures the remaining time is scaled up: 3600 s at 25 % gives 14400 s.
    if (V.EnergyRate > 0 && V.EnergyFull > 0)
      s.BatteryFullLifeTime = static_cast<std::uint32_t>(std::fmin(V.EnergyFull / V.EnergyRate * 3600.0, kMax));
    else if (V.TimeToEmpty > 0 && V.Percentage > 0)
      s.BatteryFullLifeTime =
          static_cast<std::uint32_t>(std::fmin(double(V.TimeToEmpty) * 100.0 / V.Percentage, kMax));
  }
  return s;
}

// Its address is the user data of every callback below, so it must stay in place until the
// destructor has detached them.
struct TUPowerSource::TImpl {
  TUPowerSource* Owner = nullptr;
  TGObjectPtr<GDBusConnection> Bus;
  TGObjectPtr<GCancellable> Cancel;
  guint SignalId = 0;
  guint WatchId = 0;
  // Set only by a full reply for the device, since a change signal may carry just some of the
  // properties.
  bool HaveDevice = false;
  // Nonzero while a notice is pending; Announce and the destructor rely on that.
  guint AnnounceTimer = 0;
  TUPowerValues Values;

  // Takes the properties this source needs from an a{sv} dictionary.
  void Apply(const char* Path, GVariant* Dict) {
    GVariantIter it;
    const char* key;
    GVariant* value;
    const bool device = std::strcmp(Path, kDevicePath) == 0;
    g_variant_iter_init(&it, Dict);
    // The key is borrowed from the dictionary, but each value comes with its own reference, which
    // owned releases. A property of an unexpected type is skipped and the earlier value stays.
    while (g_variant_iter_next(&it, "{&sv}", &key, &value)) {
      const TGVariantPtr owned(value);
      if (device) {
        if (!std::strcmp(key, "Type") && g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32))
          Values.Type = g_variant_get_uint32(value);
        else if (!std::strcmp(key, "IsPresent") && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
          Values.IsPresent = g_variant_get_boolean(value);
        else if (!std::strcmp(key, "State") && g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32))
          Values.State = g_variant_get_uint32(value);
        else if (!std::strcmp(key, "Percentage") && g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE))
          Values.Percentage = g_variant_get_double(value);
        else if (!std::strcmp(key, "TimeToEmpty") && g_variant_is_of_type(value, G_VARIANT_TYPE_INT64))
          Values.TimeToEmpty = g_variant_get_int64(value);
        else if (!std::strcmp(key, "EnergyFull") && g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE))
          Values.EnergyFull = g_variant_get_double(value);
        else if (!std::strcmp(key, "EnergyRate") && g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE))
          Values.EnergyRate = g_variant_get_double(value);
      } else if (!std::strcmp(key, "OnBattery") && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) {
        Values.OnBattery = g_variant_get_boolean(value);
        Values.HaveOnBattery = true;
      }
    }
  }

  // Tells the reader once the signals that came together are all applied: the daemon
  // reports one change (plugging in) as several signals, the manager's and the device's,
  // and a reader told after the first would see a state that never was.
  static constexpr guint kSettleMs = 10;
  // A pending wait is not restarted, so steady signals cannot postpone the notice: changes at 0, 4
  // and 8 ms give one call after about 10 ms.
  void Announce() {
    if (AnnounceTimer) return;
    AnnounceTimer = g_timeout_add(
        kSettleMs,
        [](gpointer Self) -> gboolean {
          auto* self = static_cast<TImpl*>(Self);
          // Cleared before the handler runs, so that a change during it can start a new wait and
          // the destructor does not remove a source that is already ending.
          self->AnnounceTimer = 0;
          GuardedCall("UPower change", [self] {
            if (self->Owner->OnChanged) self->Owner->OnChanged();
          });
          return G_SOURCE_REMOVE;
        },
        this);
  }

  void ApplyReply(const char* Path, GVariant* Reply) {
    const TGVariantPtr dict(g_variant_get_child_value(Reply, 0));
    Apply(Path, dict.get());
    if (!std::strcmp(Path, kDevicePath)) HaveDevice = true;
  }

  // The manager's interface has the same text as the bus name, hence kName. The returned variant
  // is floating, and the D-Bus call it is passed to takes it over.
  static GVariant* GetAllArgs(const char* Path) {
    return g_variant_new("(s)", std::strcmp(Path, kDevicePath) == 0 ? kDeviceIface : kName);
  }

  bool LoadSync(const char* Path, int TimeoutMs) {
    GError* error = nullptr;
    const TGVariantPtr reply(g_dbus_connection_call_sync(Bus.get(), kName, Path, "org.freedesktop.DBus.Properties",
                                                         "GetAll", GetAllArgs(Path), G_VARIANT_TYPE("(a{sv})"),
                                                         G_DBUS_CALL_FLAGS_NO_AUTO_START, TimeoutMs, nullptr, &error));
    if (!reply) {
      // No daemon answers "unknown name" at once: an expected answer.
      LogGError(TLogLevel::llDebug, error, "Reading UPower's %s", Path);
      return false;
    }
    ApplyReply(Path, reply.get());
    return true;
  }

  // The path is chosen by the template argument because the user data already carries Self.
  template <bool Device>
  static void OnLoaded(GObject* Source, GAsyncResult* Result, gpointer Self) {
    // A cancelled call fails here, so Self is touched only while it is alive.
    GError* error = nullptr;
    const TGVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(Source), Result, &error));
    const char* path = Device ? kDevicePath : kManagerPath;
    if (!reply) {
      LogGError(g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ? TLogLevel::llDebug : TLogLevel::llWarning,
                error, "Reading UPower's %s", path);
      return;
    }
    auto* self = static_cast<TImpl*>(Self);
    GuardedCall("UPower reply", [&] { self->ApplyReply(path, reply.get()); });
    // If the manager's reply comes first it is stored silently; the device's reply then announces
    // both.
    if (self->HaveDevice) self->Announce();
  }

  // Both calls share Cancel, so one cancellation ends them together. They may finish in either
  // order, and -1 selects GDBus's default timeout.
  void LoadAsync() {
    g_dbus_connection_call(Bus.get(), kName, kManagerPath, "org.freedesktop.DBus.Properties", "GetAll",
                           GetAllArgs(kManagerPath), G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                           Cancel.get(), OnLoaded<false>, this);
    g_dbus_connection_call(Bus.get(), kName, kDevicePath, "org.freedesktop.DBus.Properties", "GetAll",
                           GetAllArgs(kDevicePath), G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                           Cancel.get(), OnLoaded<true>, this);
  }

  static void OnPropertiesChanged(GDBusConnection*, const gchar*, const gchar* Path, const gchar*, const gchar*,
                                  GVariant* Parameters, gpointer Self) {
    GuardedCall("UPower PropertiesChanged signal", [&] {
      auto* self = static_cast<TImpl*>(Self);
      const bool device = !std::strcmp(Path, kDevicePath);
      // The subscription names no object path, so signals from UPower's other devices arrive here
      // too and are dropped.
      if (!device && std::strcmp(Path, kManagerPath)) return;
      if (!g_variant_is_of_type(Parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
      const char* iface = nullptr;
      GVariant* changed = nullptr;
      // The interface name is borrowed, the dictionary is a new reference, and the list of
      // invalidated names is not fetched.
      g_variant_get(Parameters, "(&s@a{sv}@as)", &iface, &changed, nullptr);
      const TGVariantPtr owned(changed);
      const bool ours = !std::strcmp(iface, device ? kDeviceIface : kName);
      if (ours) self->Apply(Path, changed);
      if (ours && self->HaveDevice) self->Announce();
    });
  }

  // GDBus also reports a name that already has an owner when the watch starts, so values read by
  // the constructor are loaded once more.
  static void OnAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer Self) {
    GuardedCall("UPower appeared", [&] { static_cast<TImpl*>(Self)->LoadAsync(); });
  }

  // Resetting Values keeps an old OnBattery from outliving the daemon. The notice is sent only if
  // GetStatus had been answering until now.
  static void OnVanished(GDBusConnection*, const gchar*, gpointer Self) {
    auto* self = static_cast<TImpl*>(Self);
    const bool had = self->HaveDevice;
    self->HaveDevice = false;
    self->Values = TUPowerValues();
    if (had) self->Announce();
  }
};

// The device is read only if the manager answered, so a hung daemon costs one timeout; each of the
// two calls has its own limit of SyncTimeoutMs.
TUPowerSource::TUPowerSource(int SyncTimeoutMs) : FImpl(std::make_unique<TImpl>()) {
  TImpl& d = *FImpl;
  d.Owner = this;
  GError* error = nullptr;
  d.Bus.reset(g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error));
  if (!d.Bus) {  // no system bus: never available
    LogGError(TLogLevel::llDebug, error, "Connecting to the system bus for UPower");
    return;
  }
  d.Cancel.reset(g_cancellable_new());
  // Subscribed before the first read, so that a change made between the two is still delivered
  // later by the main loop.
  d.SignalId = g_dbus_connection_signal_subscribe(d.Bus.get(), kName, "org.freedesktop.DBus.Properties",
                                                  "PropertiesChanged", nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                  TImpl::OnPropertiesChanged, &d, nullptr);
  // One bounded blocking read so that the very first poll already has the daemon's
  // figures; a daemon that is not there answers "unknown name" at once.
  if (d.LoadSync(kManagerPath, SyncTimeoutMs)) d.LoadSync(kDevicePath, SyncTimeoutMs);
  d.WatchId = g_bus_watch_name_on_connection(d.Bus.get(), kName, G_BUS_NAME_WATCHER_FLAGS_NONE, TImpl::OnAppeared,
                                             TImpl::OnVanished, &d, nullptr);
}

TUPowerSource::~TUPowerSource() {
  TImpl& d = *FImpl;
  // Removed before the Bus check, as the timer's callback would otherwise run on a destroyed
  // TImpl.
  if (d.AnnounceTimer) g_source_remove(d.AnnounceTimer);
  if (!d.Bus) return;
  // Pending calls still complete later, but with an error, and OnLoaded then returns without using
  // Self.
  g_cancellable_cancel(d.Cancel.get());
  if (d.WatchId) g_bus_unwatch_name(d.WatchId);
  if (d.SignalId) g_dbus_connection_signal_unsubscribe(d.Bus.get(), d.SignalId);
}

bool TUPowerSource::Available() const { return FImpl->HaveDevice; }

bool TUPowerSource::GetStatus(TPowerStatus& Status) {
  // Status is left untouched when there is no device to report.
  if (!FImpl->HaveDevice) return false;
  Status = UPowerRecord(FImpl->Values);
  return true;
}
