/*
 * Finds the user's and the system's configuration and data folders by the XDG variables, and the
 * program's own location through /proc. A variable counts only if it holds an absolute path;
 * otherwise the standard default is used. Paths taken from the variables lose their trailing
 * slashes, so callers can append "/name".
 */
#include "platform/SpecialFolders.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string Env(const char* Name) {
  const char* v = std::getenv(Name);
  return v ? std::string(v) : std::string();
}

// HOME comes first, so a user can redirect it; the password database is asked only when it is
// unset or empty.
std::string Home() {
  std::string h = Env("HOME");
  if (h.empty()) {
    if (const passwd* pw = getpwuid(getuid())) h = pw->pw_dir;
  }
  return h;
}

std::string StripSlash(std::string P) {
  while (P.size() > 1 && P.back() == '/') P.pop_back();
  return P;
}

// Keeps the order of the list and drops empty entries: "/etc/xdg/:rel::/opt" gives "/etc/xdg" and
// "/opt".
std::vector<std::string> SplitPath(const std::string& List) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= List.size()) {
    std::size_t end = List.find(':', start);
    if (end == std::string::npos) end = List.size();
    // Relative entries are invalid in the XDG lists and ignored.
    if (end > start && List[start] == '/') out.push_back(StripSlash(List.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

std::string AbsoluteOr(const char* Var, const std::string& Fallback) {
  std::string v = Env(Var);
  return !v.empty() && v[0] == '/' ? StripSlash(v) : Fallback;
}

}  // namespace

namespace SpecialFolders {

std::string AppData() { return AbsoluteOr("XDG_CONFIG_HOME", Home() + "/.config"); }

std::string CommonAppData() {
  auto dirs = SplitPath(Env("XDG_CONFIG_DIRS"));
  return dirs.empty() ? std::string("/etc/xdg") : dirs.front();
}

std::string UserData() { return AbsoluteOr("XDG_DATA_HOME", Home() + "/.local/share"); }

std::vector<std::string> DataDirs() {
  auto dirs = SplitPath(Env("XDG_DATA_DIRS"));
  if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
  return dirs;
}

std::string ExecutablePath() {
  char buf[PATH_MAX];
  // readlink does not terminate the string, so the length it returns sets the end.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string ExecutableFolder() {
  const std::string p = ExecutablePath();
  const auto slash = p.rfind('/');
  // "/app" gives "/", and an unknown path gives ".".
  return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : p.substr(0, slash));
}

}  // namespace SpecialFolders
