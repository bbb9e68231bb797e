#include "settings/SettingsPaths.h"

#include "platform/FileSystem.h"
#include "platform/SpecialFolders.h"

namespace {
const char* const PortableMarker = "portable";
const char* const SettingsFolderName = "Settings";
const char* const VendorFolderName = "ondrel3";
const char* const ConfigFileName = "config.cfg";
const char* const ProgramFolderName = "Glowdock";
}  // namespace

std::string GetAppDataFolder() {
  // A fresh account may not have its config folder yet: it is made, as desktops do,
  // rather than sending the settings to the read-only common folder where they'd be lost.
  const std::string dir = SpecialFolders::AppData();
  if (FileSystem::DirectoryExists(dir) || FileSystem::ForceDirectories(dir)) return dir;
  return SpecialFolders::CommonAppData();
}

std::string GetExeFolder() { return SpecialFolders::ExecutableFolder(); }

bool IsPortable() { return FileSystem::FileExists(GetExeFolder() + "/" + PortableMarker); }

std::string GetSettingsFolder() {
  if (IsPortable()) return GetExeFolder() + "/" + SettingsFolderName;
  return GetAppDataFolder() + "/" + VendorFolderName + "/" + SettingsFolderName;
}

std::string GetConfigFileName() { return GetSettingsFolder() + "/" + ConfigFileName; }

std::string GetProgramConfigFileName() {
  return GetAppDataFolder() + "/" + ProgramFolderName + "/" + ConfigFileName;
}

void EnsureFileFolder(const std::string& FileName) {
  const std::string dir = FileSystem::ExtractFileDir(FileName);
  if (!dir.empty() && !FileSystem::DirectoryExists(dir)) FileSystem::ForceDirectories(dir);
}
