/*
 * Answers help and version requests and rejects any other argument. Parsing only builds the texts
 * and an exit code; the handler prints them and hands the code on, or returns nullopt when there
 * were no arguments.
 */
#include "app/CommandLine.h"

#include <cstdio>

#include "BuildInfo.h"

namespace {

const char* const Usage = R"(Usage: glowdock [OPTION]

Shows the battery charge and the Caps Lock, Num Lock and Scroll Lock states as tray
icons. Started without options it runs until "Exit" is chosen from a tray icon's menu;
its settings window opens from "Settings..." in that menu.

Options:
  -h, --help      show this help and exit
  -V, --version   show the version and exit

Files:
  $XDG_CONFIG_HOME/Glowdock/config.cfg   the settings (default ~/.config)
  $XDG_DATA_HOME/glowdock/Themes/        your own battery and lock-key themes

See glowdock(1) and glowdock-theme(1).
)";

}  // namespace

std::optional<TCommandLineResult> ParseCommandLine(const std::vector<std::string>& Args) {
  if (Args.empty()) return std::nullopt;
  const std::string& A = Args.front();
  // The first argument decides: help and version win over anything after them.
  if (A == "-h" || A == "--help") return TCommandLineResult{0, Usage, ""};
  if (A == "-V" || A == "--version") return TCommandLineResult{0, std::string("glowdock ") + BuildInfo::Version + "\n", ""};
  // A lone "-" or an empty string counts as an unexpected argument, while "-x" is an unknown
  // option.
  std::string What = A.size() > 1 && A[0] == '-' ? "unknown option '" : "unexpected argument '";
  return TCommandLineResult{2, "", "glowdock: " + What + A + "' (try 'glowdock --help')\n"};
}

std::optional<int> HandleCommandLine(int Argc, char** Argv) {
  // Skips the program name in Argv[0]; with Argc 0 both ends are Argv, which gives an empty list
  // and a normal start.
  std::vector<std::string> Args(Argv + (Argc > 0 ? 1 : 0), Argv + (Argc > 0 ? Argc : 0));
  auto R = ParseCommandLine(Args);
  if (!R) return std::nullopt;
  // This may only fill the buffer, so a failed write can first show up at the fflush below.
  std::fputs(R->Out.c_str(), stdout);
  std::fputs(R->Err.c_str(), stderr);
  // "glowdock --help > /dev/full" must not report success.
  if (std::fflush(stdout) != 0) {
    std::fputs("glowdock: cannot write to standard output\n", stderr);
    return 1;
  }
  return R->ExitCode;
}
