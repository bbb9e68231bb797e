/*
 * Checks how autostart entries are written, found and removed in the registry's Run key. The first
 * two tests hand TRunKey the fixture's scratch root, so the same relative path lands below a key
 * that is deleted afterwards, and they read values back with RawString instead of relying on
 * Contains alone. Command quoting is tested without the registry. The last test goes through the
 * process-wide routines and so writes to the user's real key.
 */
#include "platform/windows/RunKey.h"

#include "platform/Autostart.h"
#include "tests/windows/RegistryFixture.h"

namespace {

const wchar_t* const RunPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

using RunKeyTest = RegistryFixture;

TEST_F(RunKeyTest, AddContainsRemove) {
  const TRunKey run(FRoot);
  // The scratch root is still empty, so these two checks cover a missing Run key as well as a
  // missing value.
  EXPECT_FALSE(run.Contains("Glowdock"));
  EXPECT_TRUE(run.Remove("Glowdock"));  // nothing to remove is no failure

  const std::string command = StartupCommand("C:\\Program Files\\Glowdock\\glowdock.exe");
  ASSERT_TRUE(run.Add("Glowdock", command));
  EXPECT_EQ(RawString(FRoot, RunPath, L"Glowdock"),
            std::make_pair(DWORD(REG_SZ), std::wstring(L"\"C:\\Program Files\\Glowdock\\glowdock.exe\"")));
  EXPECT_TRUE(run.Contains("Glowdock"));

  ASSERT_TRUE(run.Remove("Glowdock"));
  EXPECT_FALSE(run.Contains("Glowdock"));
  // Type 0 shows the value is really gone; Contains would also say false for one merely emptied.
  EXPECT_EQ(RawString(FRoot, RunPath, L"Glowdock").first, 0u);
}

TEST_F(RunKeyTest, PresenceAloneCounts) {
  const TRunKey run(FRoot);
  // An empty value is off; adding overwrites it.
  SetString(RunPath, L"Glowdock", L"");
  EXPECT_FALSE(run.Contains("Glowdock"));
  // UTF-8 in, UTF-16 stored.
  ASSERT_TRUE(run.Add("Glowdock", "\"C:\\Tools\\Glowdöck\\glowdock.exe\""));
  EXPECT_EQ(RawString(FRoot, RunPath, L"Glowdock").second, L"\"C:\\Tools\\Glowd\u00f6ck\\glowdock.exe\"");

  // Another copy's value is on, whatever it starts; so is an expandable string.
  SetString(RunPath, L"Glowdock", L"\"D:\\elsewhere\\glowdock.exe\"");
  EXPECT_TRUE(run.Contains("Glowdock"));
  const std::wstring expand = L"%ProgramFiles%\\Glowdock\\glowdock.exe";
  // Written directly because SetString stores REG_SZ; the byte count includes the terminator.
  ASSERT_EQ(RegSetKeyValueW(FRoot, RunPath, L"Glowdock", REG_EXPAND_SZ, expand.c_str(),
                            DWORD((expand.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  EXPECT_TRUE(run.Contains("Glowdock"));
}

TEST(StartupCommand, QuotesThePathAndRefusesWhatCannotBeQuoted) {
  EXPECT_EQ(StartupCommand("C:\\Program Files\\Glowdock\\glowdock.exe"), "\"C:\\Program Files\\Glowdock\\glowdock.exe\"");
  EXPECT_EQ(StartupCommand(""), "");
  EXPECT_EQ(StartupCommand("C:\\a\"b\\glowdock.exe"), "");
  EXPECT_EQ(StartupCommand("C:\\a\nb\\glowdock.exe"), "");
}

// The process-wide routines use the real Run key of the current user.
TEST(Autostart, RoutinesUseTheCurrentUsersRunKey) {
  // The process id keeps the entry apart from a real one and from a parallel run.
  const std::string name = "GlowdockTest" + std::to_string(GetCurrentProcessId());
  // Widening char by char works because the name is plain ASCII.
  const std::wstring wname(name.begin(), name.end());
  ASSERT_TRUE(AddToStartup(name, "\"C:\\Glowdock\\glowdock.exe\""));
  EXPECT_TRUE(IsInStartup(name, "ignored"));
  HKEY run = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, RunPath, 0, KEY_READ, &run), ERROR_SUCCESS);
  wchar_t text[64] = {};
  DWORD size = sizeof text;
  EXPECT_EQ(RegGetValueW(run, nullptr, wname.c_str(), RRF_RT_REG_SZ, nullptr, text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, L"\"C:\\Glowdock\\glowdock.exe\"");
  ASSERT_TRUE(RemoveFromStartup(name));
  EXPECT_FALSE(IsInStartup(name, ""));
  // The first read left the value's own size here, 54 bytes for 26 characters and the terminator,
  // so the full capacity is set again.
  size = sizeof text;
  EXPECT_EQ(RegGetValueW(run, nullptr, wname.c_str(), RRF_RT_REG_SZ, nullptr, text, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(run);
}

}  // namespace
