// The shell's known folders and the executable's own place.
#include "platform/SpecialFolders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/Log.h"
#include "platform/windows/WideText.h"

namespace {

// Empty when the shell does not know the folder (logged).
std::string KnownFolder(const KNOWNFOLDERID& Id, const char* What) {
  PWSTR path = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(Id, KF_FLAG_DEFAULT, nullptr, &path);
  std::string result;
  if (SUCCEEDED(hr)) {
    result = WideToUtf8(path);
  } else {
    LogWarning("the %s folder is unknown to the shell (0x%08lx)", What, static_cast<unsigned long>(hr));
  }
  CoTaskMemFree(path);  // also when the call failed, as the shell asks
  return result;
}

}  // namespace

namespace SpecialFolders {

std::string AppData() { return KnownFolder(FOLDERID_RoamingAppData, "application data"); }

std::string CommonAppData() { return KnownFolder(FOLDERID_ProgramData, "common application data"); }

std::string UserData() { return KnownFolder(FOLDERID_LocalAppData, "local application data"); }

// Programs keep their data beside the executable: there are no shared data folders to search.
std::vector<std::string> DataDirs() { return {}; }

std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  // Long paths: grow until the name fits (the result then is shorter than the buffer).
  while (path.size() <= 32768) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) {
      LogWarning("GetModuleFileNameW failed (error %lu)", GetLastError());
      return {};
    }
    if (n < path.size()) {
      path.resize(n);
      return WideToUtf8(path);
    }
    path.resize(path.size() * 2);
  }
  return {};
}

std::string ExecutableFolder() {
  const std::string p = ExecutablePath();
  const auto sep = p.find_last_of("\\/");
  if (sep == std::string::npos) return ".";
  // "C:\prog.exe" lies in the root "C:\", which keeps its backslash.
  return sep == 2 && p[1] == ':' ? p.substr(0, 3) : p.substr(0, sep);
}

}  // namespace SpecialFolders
