#include "platform/linux/PowerSupplyUevents.h"

#include <glib-unix.h>
#include <glib.h>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/Guard.h"
#include "platform/Log.h"

namespace {

constexpr unsigned kKernelGroup = 1;  // udev's own rebroadcasts go to group 2

}  // namespace

TPowerSupplyUevents::TPowerSupplyUevents(std::function<void()> OnEvent) : FOnEvent(std::move(OnEvent)) {
  FFd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
  if (FFd < 0) {
    LogWarning("No kernel event socket (%s); the battery is read every second", std::strerror(errno));
    return;
  }
  sockaddr_nl addr{};
  addr.nl_family = AF_NETLINK;
  addr.nl_groups = kKernelGroup;
  if (bind(FFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) {
    LogWarning("Cannot listen to the kernel's events (%s); the battery is read every second", std::strerror(errno));
    close(FFd);
    FFd = -1;
    return;
  }
  Attach();
}

TPowerSupplyUevents::TPowerSupplyUevents(std::function<void()> OnEvent, int Fd)
    : FOnEvent(std::move(OnEvent)), FFd(Fd), FKernelOnly(false) {
  if (FFd >= 0) Attach();
}

TPowerSupplyUevents::~TPowerSupplyUevents() {
  if (FWatch) g_source_remove(FWatch);
  if (FFd >= 0) close(FFd);
}

void TPowerSupplyUevents::Attach() {
  FWatch = g_unix_fd_add(
      FFd, G_IO_IN,
      [](gint, GIOCondition, gpointer Self) -> gboolean {
        GuardedCall("Kernel power-supply event", [Self] { static_cast<TPowerSupplyUevents*>(Self)->Drain(); });
        return G_SOURCE_CONTINUE;
      },
      this);
}

void TPowerSupplyUevents::Drain() {
  // Uevents are at most a few KiB; a longer datagram is cut and then fails the parse.
  char buf[8192];
  bool matters = false;
  for (;;) {
    sockaddr_nl from{};
    iovec iov{buf, sizeof buf};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    const ssize_t n = recvmsg(FFd, &msg, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Lost events (the queue overflowed): something may have changed.
      if (errno == ENOBUFS) {
        matters = true;
        continue;
      }
      break;  // EAGAIN: drained
    }
    // Only the kernel (port 0) speaks for the hardware; any other process could send here.
    if (FKernelOnly && (msg.msg_namelen != sizeof from || from.nl_family != AF_NETLINK || from.nl_pid != 0)) continue;
    if (IsPowerSupplyEvent(buf, static_cast<std::size_t>(n))) matters = true;
  }
  if (matters && FOnEvent) FOnEvent();
}

bool TPowerSupplyUevents::IsPowerSupplyEvent(const char* Data, std::size_t Size) {
  std::string_view all(Data, Size);
  std::size_t end = all.find('\0');
  if (end == std::string_view::npos) return false;
  const std::string_view head = all.substr(0, end);
  // "libudev" marks udev's binary rebroadcast; kernel events begin with ACTION@DEVPATH.
  if (head.find('@') == std::string_view::npos) return false;
  for (std::size_t pos = end + 1; pos < all.size();) {
    end = all.find('\0', pos);
    if (end == std::string_view::npos) end = all.size();
    if (all.substr(pos, end - pos) == "SUBSYSTEM=power_supply") return true;
    pos = end + 1;
  }
  return false;
}
