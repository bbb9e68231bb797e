// Starting the power settings: the first known program on PATH, its arguments as given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Launcher.h"

namespace fs = std::filesystem;

namespace {

// PATH is narrowed to one temporary directory, so programs installed on the machine cannot be
// found; the process id in its name keeps parallel runs apart.
class Launcher : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("glowdock-launch-" + std::to_string(getpid()));
    fs::create_directories(FDir);
    FOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", FDir.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", FOldPath.c_str(), 1);
    fs::remove_all(FDir);
  }
  // A program that writes its arguments, one per line, to <name>.args.
  void AddProgram(const std::string& Name) {
    fs::path p = FDir / Name;
    // The script writes to a .tmp file and then renames it, so ArgsOf never reads a half-written
    // list. mv needs its full path because PATH holds only the test directory.
    std::ofstream(p) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" << (FDir / (Name + ".args")).string()
                     << ".tmp\"\n/bin/mv \"" << (FDir / (Name + ".args")).string() << ".tmp\" \""
                     << (FDir / (Name + ".args")).string() << "\"\n";
    chmod(p.c_str(), 0755);
  }
  std::string ArgsOf(const std::string& Name) {
    fs::path p = FDir / (Name + ".args");
    // Polls for at most 200 x 10 ms, about two seconds, as the script may finish after the launch
    // call returns.
    for (int i = 0; i < 200 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Differs from an empty string, which means the program ran without arguments.
    if (!fs::exists(p)) return "<not started>";
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path FDir;
  std::string FOldPath;
};

TEST_F(Launcher, StartsTheFirstKnownProgramFoundWithItsArguments) {
  EXPECT_FALSE(OpenPowerSettings()) << "nothing on PATH";
  AddProgram("systemsettings");
  AddProgram("mate-power-preferences");
  ASSERT_TRUE(OpenPowerSettings());
  EXPECT_EQ(ArgsOf("mate-power-preferences"), "");  // earlier in the list than systemsettings
  EXPECT_FALSE(fs::exists(FDir / "systemsettings.args"));
}

TEST_F(Launcher, ArgumentsReachTheProgramLiterallyAndPathsAreNotLookedUp) {
  AddProgram("tool");
  // /bin/false is passed over for its slash and "missing" for not being on PATH, so the third
  // entry runs.
  ASSERT_TRUE(LaunchFirstAvailable({{"/bin/false"}, {"missing"}, {"tool", "a b", "$(touch x);", "*"}}));
  EXPECT_EQ(ArgsOf("tool"), "a b\n$(touch x);\n*\n");
  // A shell would have run touch here and created x.
  EXPECT_FALSE(fs::exists(FDir / "x"));
  EXPECT_FALSE(LaunchFirstAvailable({{}, {""}, {(FDir / "tool").string()}}));
}

}  // namespace
