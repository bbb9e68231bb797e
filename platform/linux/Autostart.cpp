#include "platform/Autostart.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"

namespace {

std::string Trim(const std::string& S) {
  const auto b = S.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return S.substr(b, S.find_last_not_of(" \t") - b + 1);
}

// A name that stays inside the autostart folder.
bool IsPlainName(const std::string& Name) {
  return !Name.empty() && Name != "." && Name != ".." && Name.find('/') == std::string::npos;
}

}  // namespace

std::string StartupFileName(const std::string& Name) {
  return SpecialFolders::AppData() + "/autostart/" + Name + ".desktop";
}

std::string StartupCommand(const std::string& ExePath) {
  // Inside a quoted argument ", `, $ and \ take a backslash; then the string-value rule
  // doubles every backslash; % starts a field code and is written %%.
  std::string out = "\"";
  for (unsigned char c : ExePath) {
    if (c < 0x20 || c == 0x7F) return {};
    if (c == '"' || c == '`' || c == '$')
      out += "\\\\";
    else if (c == '\\')
      out += "\\\\\\";
    else if (c == '%')
      out += '%';
    out += static_cast<char>(c);
  }
  return out + "\"";
}

bool AddToStartup(const std::string& Name, const std::string& Command) {
  if (!IsPlainName(Name) || Command.empty() || Command.find_first_of("\r\n") != std::string::npos) {
    LogError("autostart: refusing the entry \"%s\" with the command \"%s\"", Name.c_str(), Command.c_str());
    return false;
  }
  const std::string fileName = StartupFileName(Name);
  const std::string dir = FileSystem::ExtractFileDir(fileName);
  if (!FileSystem::ForceDirectories(dir)) {
    LogError("autostart: cannot create the folder %s", dir.c_str());
    return false;
  }
  const std::string text = "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Version=1.0\n"
                           "Name=Glowdock\n"
                           "Comment=Battery charge and lock keys in the notification area\n"
                           "Exec=" + Command + "\n"
                           "Icon=" + Name + "\n"
                           "Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n";
  std::string error;
  // An entry that is a link to some other file (a note, a dotfile) gets our own file in
  // its place; what it pointed at stays as it was.
  if (!FileSystem::WriteFileAtomic(fileName, std::vector<std::uint8_t>(text.begin(), text.end()), error,
                                   FileSystem::TLinkWrite::lwReplaceLink)) {
    LogError("autostart: cannot write %s: %s", fileName.c_str(), error.c_str());
    return false;
  }
  return true;
}

bool RemoveFromStartup(const std::string& Name) {
  if (!IsPlainName(Name)) return false;
  const std::string fileName = StartupFileName(Name);
  if (std::remove(fileName.c_str()) == 0 || errno == ENOENT) return true;
  LogError("autostart: cannot delete %s: %s", fileName.c_str(), std::strerror(errno));
  return false;
}

bool IsInStartup(const std::string& Name, const std::string&) {
  if (!IsPlainName(Name)) return false;
  // Our entry is a few hundred bytes; anything far larger (or no regular file) is not ours.
  constexpr std::size_t MaxEntrySize = 64u << 10;
  std::vector<std::uint8_t> data;
  std::string error;
  if (!FileSystem::ReadWholeFile(StartupFileName(Name), data, error, MaxEntrySize)) return false;  // no entry: off
  bool inEntry = false, hidden = false, disabled = false;
  std::string exec;
  std::size_t pos = 0;
  const std::string text(data.begin(), data.end());
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    const auto eq = line.find('=');
    if (!inEntry || eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (key == "Hidden") hidden = value == "true";
    // Desktops' session settings switch an entry off with this key rather than deleting it.
    if (key == "X-GNOME-Autostart-enabled") disabled = value == "false";
    if (key == "Exec") exec = value;
  }
  return !hidden && !disabled && !exec.empty();
}
