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
  const std::string dir = SpecialFolders::AppData();
  return FileSystem::DirectoryExists(dir) ? dir : SpecialFolders::CommonAppData();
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
