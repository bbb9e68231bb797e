// The program's command line: --help and --version answer and end; nothing else is accepted.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TCommandLineResult {
  int ExitCode = 0;
  std::string Out;  // for standard output
  std::string Err;  // for standard error
};

// What the arguments (without the program name) ask for: nullopt means start normally,
// otherwise print the texts and end with the exit code without starting anything.
std::optional<TCommandLineResult> ParseCommandLine(const std::vector<std::string>& Args);

// ParseCommandLine on main()'s arguments; prints the texts. Returns the exit code when
// the program should end at once.
std::optional<int> HandleCommandLine(int Argc, char** Argv);
