#include "platform/Shell.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "BuildInfo.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "platform/linux/GLibHandles.h"

namespace {

std::function<bool(const std::string&)>& Launcher() {
  static std::function<bool(const std::string&)> l;
  return l;
}

std::string& DocumentFolder() {
  static std::string folder;
  return folder;
}

// The file a local file: URI names, resolved; empty when it is no such URI.
std::filesystem::path LocalFile(const std::string& Url) {
  if (Url.size() < 5 || g_ascii_strncasecmp(Url.c_str(), "file:", 5) != 0) return {};
  gchar* hostName = nullptr;
  const TGCharPtr name(g_filename_from_uri(Url.c_str(), &hostName, nullptr));
  const TGCharPtr host(hostName);
  const bool local = name && (!host || !*host || g_ascii_strcasecmp(host.get(), "localhost") == 0);
  std::filesystem::path path = local ? name.get() : "";
  if (path.empty()) return {};
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(path, ec);
  return ec ? std::filesystem::path() : real;
}

// The documentation as installed with this program: at the same place relative to the
// executable as the build put it (a package installs under /usr what the build meant for
// /usr/local), else the build's folder.
std::string InstalledDocFolder() {
  if (!DocumentFolder().empty()) return DocumentFolder();
  std::error_code ec;
  const std::filesystem::path beside = std::filesystem::canonical(
      std::filesystem::path(SpecialFolders::ExecutableFolder()) / BuildInfo::DocDirFromPrograms, ec);
  if (!ec && std::filesystem::is_directory(beside, ec)) return beside.string();
  return BuildInfo::DocDir;
}

// A file: link into the build's documentation folder names the same document in the
// installed one; every other link stays as it is.
std::string Relocated(const std::string& Url, const std::string& Folder) {
  if (Url.size() < 5 || g_ascii_strncasecmp(Url.c_str(), "file:", 5) != 0) return Url;
  const TGCharPtr name(g_filename_from_uri(Url.c_str(), nullptr, nullptr));
  const std::string prefix = std::string(BuildInfo::DocDir) + "/";
  if (!name || Folder == BuildInfo::DocDir || std::string_view(name.get()).substr(0, prefix.size()) != prefix)
    return Url;
  const std::string moved = Folder + "/" + (name.get() + prefix.size());
  const TGCharPtr uri(g_filename_to_uri(moved.c_str(), nullptr, nullptr));
  return uri ? uri.get() : Url;
}

}  // namespace

namespace Shell {

bool IsDocumentUrl(const std::string& Url, const std::string& Folder) {
  if (Folder.empty()) return false;
  const std::filesystem::path file = LocalFile(Url);
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::canonical(Folder, ec);
  if (file.empty() || ec || !std::filesystem::is_regular_file(file, ec)) return false;
  // Inside: the folder's components are a proper prefix of the file's.
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f)
    if (f == file.end() || *f != *d) return false;
  return f != file.end();
}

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
  std::string target = Url;
  if (!IsOpenableUrl(Url)) {
    const std::string folder = InstalledDocFolder();
    const std::string document = Relocated(Url, folder);
    if (!IsDocumentUrl(document, folder)) {
      LogWarning("link refused: %s", Url.c_str());
      return false;
    }
    // The resolved file, so what opens is what was checked.
    const TGCharPtr uri(g_filename_to_uri(LocalFile(document).c_str(), nullptr, nullptr));
    target = uri ? uri.get() : "";
    if (target.empty()) return false;
  }
  if (Launcher()) return Launcher()(target);
  GError* error = nullptr;
  const gboolean ok = g_app_info_launch_default_for_uri(target.c_str(), nullptr, &error);
  LogGError(TLogLevel::llWarning, error, "Opening %s", target.c_str());
  return ok;
}

void SetLauncherForTesting(std::function<bool(const std::string& Url)> L) { Launcher() = std::move(L); }

void SetDocumentFolderForTesting(const std::string& Folder) { DocumentFolder() = Folder; }

}  // namespace Shell
