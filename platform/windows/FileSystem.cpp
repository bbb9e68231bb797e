// Files and folders through the wide-character file functions. Folder queries and
// creation only so far: the whole-file read and the atomic write are not built for
// Windows yet.
#include "platform/FileSystem.h"

#include <windows.h>

#include "platform/Log.h"
#include "platform/windows/WideText.h"

namespace {

DWORD Attributes(const std::string& Name) { return GetFileAttributesW(Utf8ToWide(Name).c_str()); }

bool IsSeparator(char C) { return C == '\\' || C == '/'; }

}  // namespace

namespace FileSystem {

bool FileExists(const std::string& FileName) {
  const DWORD a = Attributes(FileName);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& Dir) {
  const DWORD a = Attributes(Dir);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::string& Dir) {
  if (Dir.empty()) return false;
  if (DirectoryExists(Dir)) return true;
  const std::string parent = ExtractFileDir(Dir);
  // A drive ("C:") or share root that is not there cannot be made.
  if (parent.empty() || parent == Dir || !ForceDirectories(parent)) return false;
  if (CreateDirectoryW(Utf8ToWide(Dir).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
    return DirectoryExists(Dir);
  LogWarning("creating the folder %s failed (error %lu)", Dir.c_str(), GetLastError());
  return false;
}

std::string ExtractFileDir(const std::string& FileName) {
  std::size_t end = FileName.size();
  while (end > 0 && !IsSeparator(FileName[end - 1])) --end;
  if (end == 0) return FileName.size() >= 2 && FileName[1] == ':' ? FileName.substr(0, 2) : std::string();
  // The separators before the name go, except the one of a root ("C:\", "\").
  std::size_t cut = end - 1;
  while (cut > 0 && IsSeparator(FileName[cut - 1])) --cut;
  if (cut == 0 || (cut == 2 && FileName[1] == ':')) return FileName.substr(0, cut + 1);
  return FileName.substr(0, cut);
}

}  // namespace FileSystem
