/*
 * Checks the folder lookups, the choice between per-user and portable settings, and the file
 * system helpers against the real disk. The settings tests build on the special folders, comparing
 * each path with the application data or executable folder. Two tests create files or folders and
 * remove them at their end, so the order of their steps matters.
 */
#include "settings/SettingsPaths.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/FileSystem.h"
#include "platform/SpecialFolders.h"

namespace {

// A string shorter than the prefix just compares unequal; compare clamps the count to what is
// there.
bool StartsWith(const std::string& S, const std::string& Prefix) { return S.compare(0, Prefix.size(), Prefix) == 0; }

// The shared path code joins with "/", which Windows takes as well as "\\".
std::string Backslashed(std::string Path) {
  for (char& c : Path)
    if (c == '/') c = '\\';
  return Path;
}

TEST(SpecialFolders, KnownFoldersAndTheExecutable) {
  // Wine sets APPDATA to the same folder the shell names.
  const char* appdata = std::getenv("APPDATA");
  // Stops here on null, since the next line compares a string with this pointer.
  ASSERT_NE(appdata, nullptr);
  EXPECT_EQ(SpecialFolders::AppData(), appdata);
  EXPECT_TRUE(FileSystem::DirectoryExists(SpecialFolders::CommonAppData()));

  const std::string exe = SpecialFolders::ExecutablePath();
  EXPECT_TRUE(FileSystem::FileExists(exe)) << exe;
  // Holds only while the test program is built under this name.
  EXPECT_EQ(exe, SpecialFolders::ExecutableFolder() + "\\test_windows.exe");
}

TEST(SettingsPaths, ProgramFileUnderAppDataAndPortableMarkerBesideTheExecutable) {
  const std::string appdata = GetAppDataFolder();
  EXPECT_EQ(appdata, SpecialFolders::AppData());
  const std::string config = GetProgramConfigFileName();
  EXPECT_TRUE(StartsWith(config, appdata)) << config;
  EXPECT_EQ(Backslashed(config.substr(appdata.size())), "\\Glowdock\\config.cfg");

  const std::string marker = GetExeFolder() + "\\portable";
  // The marker lies beside the executable and would outlive an aborted run, making every
  // non-portable check below fail for the wrong reason.
  ASSERT_FALSE(FileSystem::FileExists(marker)) << "left over: " << marker;
  EXPECT_FALSE(IsPortable());
  EXPECT_TRUE(StartsWith(GetSettingsFolder(), appdata));
  // The temporary stream closes at the end of this statement, so the file exists before IsPortable
  // looks for it.
  std::ofstream(marker).put('\n');
  EXPECT_TRUE(IsPortable());
  EXPECT_EQ(Backslashed(GetSettingsFolder()), GetExeFolder() + "\\Settings");
  // Portable or not, the program's own file stays under application data.
  EXPECT_EQ(GetProgramConfigFileName(), config);
  std::remove(marker.c_str());
  EXPECT_FALSE(IsPortable());
}

TEST(FileSystem, ExtractFileDir) {
  // Separators before the file name are dropped unless they form the root: "C:\a\\b.txt" gives
  // "C:\a", but "C:\b.txt" keeps "C:\", because "C:" alone means the current folder of that drive.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\a\\b.txt", "C:\\a"},     {"C:\\b.txt", "C:\\"},        {"C:b.txt", "C:"},
      {"b.txt", ""},                 {"C:\\a\\\\b.txt", "C:\\a"},  {"C:/a/b.txt", "C:/a"},
      {"C:\\a/Glowdock/x", "C:\\a/Glowdock"}, {"\\\\server\\share\\f", "\\\\server\\share"}, {"\\f", "\\"},
  };
  for (const auto& [name, dir] : cases) EXPECT_EQ(FileSystem::ExtractFileDir(name), dir) << name;
}

TEST(FileSystem, ForceDirectoriesMakesEveryMissingParent) {
  char tmp[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, tmp), 0u);
  // GetTempPathA ends its result with a backslash, so the name is appended without one.
  const std::string base = std::string(tmp) + "glowdock-fs-" + std::to_string(GetCurrentProcessId());
  const std::string deep = base + "\\one\\two/three";
  ASSERT_TRUE(FileSystem::ForceDirectories(deep));
  EXPECT_TRUE(FileSystem::DirectoryExists(deep));
  EXPECT_FALSE(FileSystem::FileExists(deep));
  EXPECT_TRUE(FileSystem::ForceDirectories(deep));  // already there

  // A file in the way is not a folder.
  const std::string file = base + "\\one\\file";
  std::ofstream(file).put('x');
  EXPECT_TRUE(FileSystem::FileExists(file));
  EXPECT_FALSE(FileSystem::ForceDirectories(file + "\\below"));

  EnsureFileFolder(base + "\\four\\config.cfg");
  EXPECT_TRUE(FileSystem::DirectoryExists(base + "\\four"));

  std::remove(file.c_str());
  // RemoveDirectoryA takes only empty folders, hence the file first and then the deepest folder
  // upwards; the empty suffix is base itself. Its results are ignored because the check below
  // notices anything left.
  for (const char* d : {"\\one\\two/three", "\\one\\two", "\\one", "\\four", ""}) RemoveDirectoryA((base + d).c_str());
  EXPECT_FALSE(FileSystem::DirectoryExists(base));
}

}  // namespace
