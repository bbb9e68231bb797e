// The two named mutexes an installer looks for to see that the program runs.
#include "platform/InstanceLock.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/Log.h"
#include "platform/windows/WideText.h"

namespace {

struct THandleCloser {
  void operator()(HANDLE H) const { CloseHandle(H); }
};
using THandle = std::unique_ptr<void, THandleCloser>;

// Held until the process ends; nothing ever waits on them.
std::vector<THandle>& Held() {
  static std::vector<THandle> handles;
  return handles;
}

void Hold(const std::string& Name) {
  // The default security descriptor (the creator's default DACL), not a null DACL: a null
  // DACL would let any process, of any user, take the mutex's ownership or change its
  // DACL. An installer run by the same user, elevated or not, still finds them.
  HANDLE h = CreateMutexW(nullptr, FALSE, Utf8ToWide(Name).c_str());
  if (!h) {
    LogInfo("mutex %s not created (error %lu)", Name.c_str(), GetLastError());
    return;
  }
  Held().emplace_back(h);
}

}  // namespace

void CreateInstanceMutexes(const std::string& Name) {
  Hold(Name);
  Hold("Global\\" + Name);
}
