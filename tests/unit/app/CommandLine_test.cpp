/*
 * Checks what ParseCommandLine returns for an argument list. No value means that the program goes
 * on to start; a value carries the exit code and the texts for standard output and standard error.
 */
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "app/CommandLine.h"

TEST(ParseCommandLine, NoArgumentsStartsTheProgram) { EXPECT_FALSE(ParseCommandLine({}).has_value()); }

// The first argument decides: "--help" before "--bogus" answers with 0, while "-x" before "--help"
// refuses with 2.
TEST(ParseCommandLine, AnswersOrRefusesWithoutStarting) {
  // Must outlive the table, whose rows keep only the pointer from c_str().
  const std::string Version = std::string("glowdock ") + BuildInfo::Version + "\n";
  struct Case {
    std::vector<std::string> Args;
    int Exit;
    const char* OutStart;  // expected start of standard output ("" = empty)
    std::string Err;       // expected standard error, exactly
  } cases[] = {
      {{"--help"}, 0, "Usage: glowdock [OPTION]\n", ""},
      {{"-h"}, 0, "Usage: glowdock [OPTION]\n", ""},
      {{"--help", "--bogus"}, 0, "Usage: glowdock [OPTION]\n", ""},
      {{"--version"}, 0, Version.c_str(), ""},
      {{"-V"}, 0, Version.c_str(), ""},
      {{"--bogus"}, 2, "", "glowdock: unknown option '--bogus' (try 'glowdock --help')\n"},
      {{"-x", "--help"}, 2, "", "glowdock: unknown option '-x' (try 'glowdock --help')\n"},
      {{"--Help"}, 2, "", "glowdock: unknown option '--Help' (try 'glowdock --help')\n"},
      {{"--version=1"}, 2, "", "glowdock: unknown option '--version=1' (try 'glowdock --help')\n"},
      {{"settings"}, 2, "", "glowdock: unexpected argument 'settings' (try 'glowdock --help')\n"},
      {{"-"}, 2, "", "glowdock: unexpected argument '-' (try 'glowdock --help')\n"},
      {{""}, 2, "", "glowdock: unexpected argument '' (try 'glowdock --help')\n"},
  };
  for (const auto& c : cases) {
    std::string Label = c.Args.front();
    auto R = ParseCommandLine(c.Args);
    ASSERT_TRUE(R.has_value()) << Label;
    EXPECT_EQ(R->ExitCode, c.Exit) << Label;
    // An empty expected start is compared exactly, since starts_with("") would accept whatever
    // text a refusal printed.
    if (*c.OutStart)
      EXPECT_TRUE(R->Out.starts_with(c.OutStart)) << Label << ": " << R->Out;
    else
      EXPECT_EQ(R->Out, "") << Label;
    EXPECT_EQ(R->Err, c.Err) << Label;
  }
}
