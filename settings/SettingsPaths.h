// Where the settings live: the application-data folder, portable mode and the file names.
#pragma once

#include <string>

// "$XDG_CONFIG_HOME" (or ~/.config); the common folder (first $XDG_CONFIG_DIRS entry) when
// that does not exist.
std::string GetAppDataFolder();
// Folder of the executable, no trailing slash.
std::string GetExeFolder();
// A file named "portable" lies beside the executable.
bool IsPortable();
// Portable: <exe folder>/Settings; otherwise <app data>/ondrel3/Settings.
std::string GetSettingsFolder();
// GetSettingsFolder() + "/config.cfg".
std::string GetConfigFileName();
// The program's own settings file: <app data>/Glowdock/config.cfg, in portable mode too.
std::string GetProgramConfigFileName();
// Creates the folder of FileName with all missing parents when it does not exist.
void EnsureFileFolder(const std::string& FileName);
