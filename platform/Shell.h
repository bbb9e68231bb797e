// Opening a link with the desktop's default handler.
#pragma once

#include <functional>
#include <string>

namespace Shell {

// True for the schemes a link may open: http, https and mailto (case-insensitive),
// with something after the colon.
bool IsOpenableUrl(const std::string& Url);

// Opens Url with the user's default handler. Other schemes (file:, javascript:, custom
// handlers) are refused: links come from text that may be edited. Returns false when
// refused or when no handler could be started.
bool OpenURL(const std::string& Url);

// Tests: replaces the step that starts the handler (the scheme check stays); null restores it.
void SetLauncherForTesting(std::function<bool(const std::string& Url)> Launcher);

}  // namespace Shell
