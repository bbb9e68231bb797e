#include "platform/Shell.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include "platform/linux/GLibHandles.h"

namespace {

std::function<bool(const std::string&)>& Launcher() {
  static std::function<bool(const std::string&)> l;
  return l;
}

}  // namespace

namespace Shell {

bool IsOpenableUrl(const std::string& Url) {
  const auto colon = Url.find(':');
  if (colon == std::string::npos || colon + 1 >= Url.size()) return false;
  std::string scheme = Url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
  // No control characters or blanks: a URI never carries them raw.
  return std::none_of(Url.begin(), Url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

bool OpenURL(const std::string& Url) {
  if (!IsOpenableUrl(Url)) return false;
  if (Launcher()) return Launcher()(Url);
  GError* error = nullptr;
  const gboolean ok = g_app_info_launch_default_for_uri(Url.c_str(), nullptr, &error);
  // A link that does not open is not reported to the user, only logged.
  LogGError(TLogLevel::llWarning, error, "Opening %s", Url.c_str());
  return ok;
}

void SetLauncherForTesting(std::function<bool(const std::string& Url)> L) { Launcher() = std::move(L); }

}  // namespace Shell
