// Opening a link with the desktop's default handler.
#pragma once

#include <functional>
#include <string>

namespace Shell {

// True for the schemes a link may open: http, https and mailto (case-insensitive),
// with something after the colon.
bool IsOpenableUrl(const std::string& Url);

// True for a file: URI (local, no host but "localhost") naming an existing regular file
// inside Folder once links and ".." are resolved.
bool IsDocumentUrl(const std::string& Url, const std::string& Folder);

// Opens Url with the user's default handler: http, https and mailto, and file: URIs of
// the program's installed documentation (found from the executable's place, else
// BuildInfo::DocDir; a link into BuildInfo::DocDir names the same file there). Everything else (other
// files, javascript:, custom handlers) is refused: links come from text that may be
// edited. Returns false when refused or when no handler could be started.
bool OpenURL(const std::string& Url);

// Tests: replaces the step that starts the handler (the scheme check stays); null restores it.
void SetLauncherForTesting(std::function<bool(const std::string& Url)> Launcher);
// Tests: another documentation folder; empty restores the installed one.
void SetDocumentFolderForTesting(const std::string& Folder);

}  // namespace Shell
