// The folders the settings and themes are found in.
#pragma once

#include <string>
#include <vector>

namespace SpecialFolders {

// Application data: $XDG_CONFIG_HOME, else ~/.config. No trailing slash.
std::string AppData();
// Common application data: first entry of $XDG_CONFIG_DIRS, else /etc/xdg.
std::string CommonAppData();
// User data: $XDG_DATA_HOME, else ~/.local/share.
std::string UserData();
// System data folders: $XDG_DATA_DIRS entries, else /usr/local/share and /usr/share.
std::vector<std::string> DataDirs();
// Folder of the running executable (from /proc/self/exe), no trailing slash.
std::string ExecutableFolder();
// Full path of the running executable.
std::string ExecutablePath();

}  // namespace SpecialFolders
