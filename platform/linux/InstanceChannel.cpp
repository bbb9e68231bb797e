#include "platform/InstanceChannel.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Guard.h"
#include "platform/linux/GLibHandles.h"

namespace {

// The standard interface of an application that owns its id on the session bus; only
// Activate is answered: it shows the settings window.
constexpr char kApplicationXml[] = R"xml(<node>
 <interface name="org.freedesktop.Application">
  <method name="Activate"><arg name="platform_data" type="a{sv}" direction="in"/></method>
 </interface>
</node>)xml";
constexpr char kApplicationInterface[] = "org.freedesktop.Application";

GDBusInterfaceInfo* ApplicationInterfaceInfo() {
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kApplicationXml, nullptr);
  return node ? g_dbus_node_info_lookup_interface(node, kApplicationInterface) : nullptr;
}

// "invalid.glowdock.glowdock" -> "/invalid/glowdock/glowdock" (a '-' is not allowed in a path).
std::string ObjectPath(const std::string& Id) {
  std::string path = "/";
  for (char c : Id) path += c == '.' ? '/' : c == '-' ? '_' : c;
  return path;
}

// In the runtime folder (per user) or, without one, a name of this user's own in /tmp.
std::string LockFilePath(const std::string& Id) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/" + Id + ".lock";
  return "/tmp/" + Id + "-" + std::to_string(::getuid()) + ".lock";
}

class TLinuxInstanceChannel final : public IInstanceChannel {
public:
  ~TLinuxInstanceChannel() override {
    ReleaseBus();
    if (FLock >= 0) ::close(FLock);
  }

  TInstanceClaim Claim(const std::string& Id) override {
    GError* error = nullptr;
    FBus.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!FBus) {
      LogGError(TLogLevel::llInfo, error, "single instance: no session bus, deciding by a lock file");
      return ClaimLockFile(Id);
    }
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
           GDBusMethodInvocation* Invocation, gpointer Self) {
          GuardedCall("single instance: Activate", [&] {
            auto* channel = static_cast<TLinuxInstanceChannel*>(Self);
            LogInfo("single instance: another start asked for the settings window");
            if (channel->OnActivate) channel->OnActivate();
          });
          g_dbus_method_invocation_return_value(Invocation, nullptr);
        },
        nullptr, nullptr, {}};
    // The object is there before the name, so a later start never finds the name without it.
    const std::string path = ObjectPath(Id);
    FObjectId = g_dbus_connection_register_object(FBus.get(), path.c_str(), ApplicationInterfaceInfo(), &vtable,
                                                  this, nullptr, &error);
    if (!FObjectId) LogGError(TLogLevel::llWarning, error, "single instance: exporting %s", path.c_str());
    const TGVariantPtr reply(g_dbus_connection_call_sync(
        FBus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", Id.c_str(), 4u /* DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, &error));
    if (!reply) {
      LogGError(TLogLevel::llWarning, error, "single instance: requesting the bus name %s", Id.c_str());
      ReleaseBus();
      return ClaimLockFile(Id);
    }
    guint32 result = 0;
    g_variant_get(reply.get(), "(u)", &result);
    if (result == 1 /* PRIMARY_OWNER */ || result == 4 /* ALREADY_OWNER */) return TInstanceClaim::icFirst;
    return TInstanceClaim::icAnother;
  }

  TInstanceAsk AskFirst(const std::string& Id) override {
    if (!FBus) return TInstanceAsk::iaNoWay;
    GError* error = nullptr;
    GVariantBuilder data;
    g_variant_builder_init(&data, G_VARIANT_TYPE("a{sv}"));
    // A first copy still starting answers once its loop runs: wait generously for it.
    const TGVariantPtr reply(g_dbus_connection_call_sync(
        FBus.get(), Id.c_str(), ObjectPath(Id).c_str(), kApplicationInterface, "Activate",
        g_variant_new("(a{sv})", &data), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 60000, nullptr, &error));
    if (!reply) {
      LogGError(TLogLevel::llError, error, "single instance: asking %s to show its settings", Id.c_str());
      return TInstanceAsk::iaNoAnswer;
    }
    return TInstanceAsk::iaAnswered;
  }

private:
  void ReleaseBus() {
    if (FObjectId) g_dbus_connection_unregister_object(FBus.get(), FObjectId);
    FObjectId = 0;
    FBus.reset();
  }

  // Held (exclusively) until the process ends; O_NOFOLLOW and the owner check keep a file
  // planted in a shared /tmp from deciding for us.
  TInstanceClaim ClaimLockFile(const std::string& Id) {
    const std::string file = LockFilePath(Id);
    FLock = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat st {};
    if (FLock < 0 || ::fstat(FLock, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
      LogWarning("single instance: cannot use the lock file %s: %s", file.c_str(),
                 FLock < 0 ? std::strerror(errno) : "not a regular file of this user");
      return TInstanceClaim::icUnknown;
    }
    if (::flock(FLock, LOCK_EX | LOCK_NB) == 0) return TInstanceClaim::icFirst;
    if (errno == EWOULDBLOCK) return TInstanceClaim::icAnother;
    LogWarning("single instance: locking %s: %s", file.c_str(), std::strerror(errno));
    return TInstanceClaim::icUnknown;
  }

  TGObjectPtr<GDBusConnection> FBus;
  guint FObjectId = 0;
  int FLock = -1;
};

}  // namespace

std::unique_ptr<IInstanceChannel> CreateInstanceChannel() { return std::make_unique<TLinuxInstanceChannel>(); }
