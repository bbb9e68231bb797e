// Start with Windows: the value Name in the current user's Run key holds the command.
#include "platform/Autostart.h"

#include "platform/windows/RunKey.h"
#include "platform/windows/WideText.h"

bool AddToStartup(const std::string& Name, const std::string& Command) { return TRunKey().Add(Name, Command); }

bool RemoveFromStartup(const std::string& Name) { return TRunKey().Remove(Name); }

bool IsInStartup(const std::string& Name, const std::string& /*Command*/) { return TRunKey().Contains(Name); }

std::string StartupCommand(const std::string& ExePath) {
  // A Windows path holds no quote; a control character would make a command that starts
  // something else, so none is written.
  for (unsigned char c : ExePath)
    if (c < 0x20 || c == '"') return {};
  return ExePath.empty() ? std::string() : "\"" + ExePath + "\"";
}

std::string StartupFileName(const std::string& Name) {
  // Not a file here: where the value lives, for messages.
  return "HKEY_CURRENT_USER\\" + WideToUtf8(TRunKey::Path) + "\\" + Name;
}
