#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// Which DACL the mutexes get is Windows' doing (the creator's default DACL); Wine gives
// objects made without attributes none at all, so it cannot be checked here.
TEST(InstanceLock, BothMutexesExistAndAreNotOwned) {
  const std::string name = "GlowdockTest" + std::to_string(GetCurrentProcessId());
  const std::wstring wname(name.begin(), name.end());
  for (const std::wstring& n : {wname, L"Global\\" + wname}) {
    HANDLE before = OpenMutexW(SYNCHRONIZE, FALSE, n.c_str());
    EXPECT_EQ(before, nullptr);
    if (before) CloseHandle(before);
  }

  CreateInstanceMutexes(name);
  CreateInstanceMutexes(name);  // a second copy of the program: no failure, nothing owned

  for (const std::wstring& n : {wname, L"Global\\" + wname}) {
    HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, n.c_str());
    ASSERT_NE(h, nullptr) << "error " << GetLastError();
    // Not owned by the creating thread: another thread acquires it at once.
    DWORD waited = WAIT_FAILED;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* H) -> DWORD {
          const DWORD r = WaitForSingleObject(static_cast<HANDLE>(H), 0);
          if (r == WAIT_OBJECT_0) ReleaseMutex(static_cast<HANDLE>(H));
          return r;
        },
        h, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    GetExitCodeThread(thread, &waited);
    CloseHandle(thread);
    EXPECT_EQ(waited, WAIT_OBJECT_0);

    CloseHandle(h);
  }
}

}  // namespace
