#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Lock files live in the runtime folder (per user) or /tmp; the descriptor stays open
// until the process ends, which is what keeps the lock alive.
void HoldLock(const std::string& Name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string dir = runtime && runtime[0] == '/' ? runtime : "/tmp";
  std::string file;
  for (char c : Name) file += (c == '\\' || c == '/') ? '_' : c;
  const int fd = ::open((dir + "/" + file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  // O_NOFOLLOW: in a shared /tmp a planted link must not lead the open elsewhere.
  // Shared, non-blocking: every copy holds it, none waits.
  (void)::flock(fd, LOCK_SH | LOCK_NB);
}

}  // namespace

void CreateInstanceMutexes(const std::string& Name) {
  HoldLock(Name);
  HoldLock("Global\\" + Name);
}
