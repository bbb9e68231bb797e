/*
 * Wraps the Win32 registry calls in a move-only owner of one handle. Open and Create turn a root
 * and a path into a key object, and the reads, writes and deletion go through the handle it holds,
 * with the path kept for log lines. An object that failed to open is still usable: its reads give
 * nothing and its writes and deletion give false without calling Windows. Callers may therefore
 * chain a call straight onto Open or Create and test just the final answer.
 */
#include "platform/windows/RegistryKey.h"

#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/windows/WideText.h"

namespace {

bool Missing(LSTATUS Status) { return Status == ERROR_FILE_NOT_FOUND || Status == ERROR_PATH_NOT_FOUND; }

void LogFailure(const char* What, const std::wstring& Path, const std::wstring& Name, LSTATUS Status) {
  LogWarning("registry: %s %s%s%s failed (error %ld)", What, WideToUtf8(Path).c_str(), Name.empty() ? "" : "\\",
             WideToUtf8(Name).c_str(), long(Status));
}

}  // namespace

TRegistryKey TRegistryKey::Open(HKEY Root, const std::wstring& Path, REGSAM Access) {
  // Stays null unless the call succeeds; the failure path returns a default object, whose null
  // handle is what Ok() and the guards below test.
  HKEY key = nullptr;
  const LSTATUS status = RegOpenKeyExW(Root, Path.c_str(), 0, Access, &key);
  if (status == ERROR_SUCCESS) return TRegistryKey(key, Path);
  if (!Missing(status)) LogFailure("opening", Path, L"", status);
  return {};
}

TRegistryKey TRegistryKey::Create(HKEY Root, const std::wstring& Path, REGSAM Access) {
  HKEY key = nullptr;
  const LSTATUS status =
      RegCreateKeyExW(Root, Path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, Access, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) return TRegistryKey(key, Path);
  // Logged even for a missing path, unlike in Open: creating makes the missing keys, so that
  // answer is no ordinary one here.
  LogFailure("creating", Path, L"", status);
  return {};
}

// The source is left with a null handle, so its destructor closes nothing and the handle is closed
// once, by the new owner.
TRegistryKey::TRegistryKey(TRegistryKey&& Other) noexcept
    : FKey(std::exchange(Other.FKey, nullptr)), FPath(std::move(Other.FPath)) {}

TRegistryKey& TRegistryKey::operator=(TRegistryKey&& Other) noexcept {
  // Moving a key onto itself would otherwise close its own handle and leave it empty.
  if (this != &Other) {
    // The handle held so far is released first; overwriting it would leak it.
    Close();
    FKey = std::exchange(Other.FKey, nullptr);
    FPath = std::move(Other.FPath);
  }
  return *this;
}

TRegistryKey::~TRegistryKey() { Close(); }

void TRegistryKey::Close() {
  if (FKey) RegCloseKey(FKey);
  // Cleared so that a second Close, such as the destructor's after an assignment, does not close
  // the same handle again.
  FKey = nullptr;
}

std::optional<std::uint32_t> TRegistryKey::ReadDword(const std::wstring& Name) const {
  if (!FKey) return std::nullopt;
  DWORD value = 0, size = sizeof value;
  const LSTATUS status = RegGetValueW(FKey, nullptr, Name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size);
  if (status == ERROR_SUCCESS) return value;
  // ERROR_UNSUPPORTED_TYPE: a value of another type counts as absent.
  if (!Missing(status) && status != ERROR_UNSUPPORTED_TYPE) LogFailure("reading", FPath, Name, status);
  return std::nullopt;
}

std::optional<std::wstring> TRegistryKey::ReadString(const std::wstring& Name) const {
  if (!FKey) return std::nullopt;
  const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  // The value may grow between asking its size and reading it: ask again then.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = 0;
    LSTATUS status = RegGetValueW(FKey, nullptr, Name.c_str(), flags, nullptr, nullptr, &size);
    if (status == ERROR_SUCCESS) {
      // The size comes back in bytes, terminator included: "abc" gives 8, hence 8 / 2 + 1 = 5
      // characters, one of them spare.
      std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
      size = DWORD(buffer.size() * sizeof(wchar_t));
      status = RegGetValueW(FKey, nullptr, Name.c_str(), flags, nullptr, buffer.data(), &size);
      // Built from the pointer, so the text ends at the first null and the spare characters are
      // dropped.
      if (status == ERROR_SUCCESS) return std::wstring(buffer.data());  // RegGetValueW terminates it
    }
    // The value outgrew the buffer between the two calls; after four such rounds the loop ends and
    // the read counts as failed.
    if (status == ERROR_MORE_DATA) continue;
    if (!Missing(status) && status != ERROR_UNSUPPORTED_TYPE) LogFailure("reading", FPath, Name, status);
    return std::nullopt;
  }
  LogFailure("reading (it keeps changing)", FPath, Name, ERROR_MORE_DATA);
  return std::nullopt;
}

bool TRegistryKey::WriteDword(const std::wstring& Name, std::uint32_t Value) const {
  if (!FKey) return false;
  const DWORD value = Value;
  const LSTATUS status =
      RegSetValueExW(FKey, Name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  if (status != ERROR_SUCCESS) LogFailure("writing", FPath, Name, status);
  return status == ERROR_SUCCESS;
}

bool TRegistryKey::WriteString(const std::wstring& Name, const std::wstring& Value) const {
  if (!FKey) return false;
  // Registry strings are sized in bytes with their terminator: "abc" takes (3 + 1) * 2 = 8.
  const DWORD bytes = DWORD((Value.size() + 1) * sizeof(wchar_t));
  const LSTATUS status =
      RegSetValueExW(FKey, Name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()), bytes);
  if (status != ERROR_SUCCESS) LogFailure("writing", FPath, Name, status);
  return status == ERROR_SUCCESS;
}

bool TRegistryKey::DeleteValue(const std::wstring& Name) const {
  if (!FKey) return false;
  const LSTATUS status = RegDeleteValueW(FKey, Name.c_str());
  if (status == ERROR_SUCCESS || Missing(status)) return true;
  LogFailure("deleting", FPath, Name, status);
  return false;
}
