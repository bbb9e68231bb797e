/*
 * Exercises the switch that starts the program at login, with the entries kept under a scratch
 * configuration folder. The fixture points XDG_CONFIG_HOME at a new temporary folder before each
 * test and puts the old value back afterwards, so the functions under test work on throwaway
 * files. A test either writes an entry by hand and asks for its state, or lets AddToStartup write
 * one and reads it back as text, through GLib or with desktop-file-validate.
 */
#include "platform/Autostart.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A scratch $XDG_CONFIG_HOME for one test.
class AutostartTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so this must be a writable array and not a pointer to
    // a literal.
    char tmpl[] = "/tmp/glowdock-autostart-XXXXXX";
    Dir = ::mkdtemp(tmpl);
    // Copied before setenv below, which may invalidate the pointer getenv returned. Old stays
    // empty when the variable was not set.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) Old = old;
    ::setenv("XDG_CONFIG_HOME", Dir.c_str(), 1);
  }
  void TearDown() override {
    // Unset and set-but-empty both leave Old empty, and both end up unset here.
    if (Old.empty())
      ::unsetenv("XDG_CONFIG_HOME");
    else
      ::setenv("XDG_CONFIG_HOME", Old.c_str(), 1);
    fs::remove_all(Dir);
  }
  static void Write(const std::string& File, const std::string& Text) {
    // An ofstream does not create missing folders, and a new scratch folder has no autostart
    // folder yet.
    fs::create_directories(fs::path(File).parent_path());
    std::ofstream(File) << Text;
  }
  static std::string Read(const std::string& File) {
    std::ifstream f(File);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  // What a session manager would start from the entry: its program, unquoted.
  static std::string ExecutableOf(const std::string& File) {
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(File.c_str());
    if (!info) return "<not a valid entry>";
    // GLib launches the command line split by the shell's quoting rules.
    gchar** argv = nullptr;
    // Kept as the result when the command line cannot be parsed, so a failed comparison shows the
    // reason.
    std::string out = "<no command line>";
    if (g_shell_parse_argv(g_app_info_get_commandline(G_APP_INFO(info)), nullptr, &argv, nullptr)) {
      out = argv[0] ? argv[0] : "";
      // A blank that lost its quoting would split the path into two words; the marker makes that
      // fail the comparison.
      if (argv[0] && argv[1]) out += " <and arguments>";
    }
    // argv is still null if parsing failed, which g_strfreev accepts.
    g_strfreev(argv);
    g_object_unref(info);
    return out;
  }

  const std::string Id = "io.github.glowdock.Glowdock";
  std::string Dir, Old;
};

TEST_F(AutostartTest, CommandQuotesThePathByTheDesktopEntryRules) {
  EXPECT_EQ(StartupCommand("/usr/bin/glowdock"), "\"/usr/bin/glowdock\"");
  // Two layers of escaping add up. Quoting puts a backslash before a quote, dollar, backtick or
  // backslash, then the entry's string rules double each backslash. So a dollar gets two
  // backslashes before it, and one backslash becomes four. The percent sign is doubled because a
  // single one starts a field code.
  EXPECT_EQ(StartupCommand("/opt/my apps/glow\"dock$1`x`\\100%"),
            "\"/opt/my apps/glow\\\\\"dock\\\\$1\\\\`x\\\\`\\\\\\\\100%%\"");
  EXPECT_EQ(StartupCommand("/tmp/a\nb"), "");  // a line break cannot be written
}

TEST_F(AutostartTest, OnWritesAnEntryThatStartsExactlyThisPath) {
  // Programs whose paths hold blanks, quotes, shell characters and backslashes; they
  // exist, as the desktop's own reader only accepts an entry whose program does.
  for (const std::string name : {"glowdock", "my apps/glow\"dock", "$HOME/`id`/a\\b"}) {
    const std::string path = Dir + "/bin/" + name;
    Write(path, "#!/bin/sh\n");
    // The file must be executable to count as a program for GLib's reader.
    fs::permissions(path, fs::perms::owner_all);
    ASSERT_TRUE(AddToStartup(Id, StartupCommand(path))) << path;
    const std::string file = Dir + "/autostart/" + Id + ".desktop";
    EXPECT_EQ(StartupFileName(Id), file);
    EXPECT_TRUE(IsInStartup(Id, StartupCommand(path)));
    EXPECT_EQ(ExecutableOf(file), path);
  }
}

TEST_F(AutostartTest, TheWrittenEntryPassesDesktopFileValidate) {
  // The shell returns non-zero when the tool is not found, which skips the test instead of failing
  // it.
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
  ASSERT_TRUE(AddToStartup(Id, StartupCommand("/opt/my apps/glow\"dock$1\\x%")));
  // The validator's output goes to a file so that the failure message can show it next to the
  // entry.
  const std::string cmd = "desktop-file-validate '" + StartupFileName(Id) + "' >" + Dir + "/validate.log 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << Read(Dir + "/validate.log") << Read(StartupFileName(Id));
}

TEST_F(AutostartTest, StateIsReadFromTheEntry) {
  struct TCase {
    const char* What;
    const char* Text;
    bool On;
  };
  // The loop after this one picks cases 1 and 6 by index, so new rows belong at the end.
  const TCase cases[] = {
      {"another copy", "[Desktop Entry]\nType=Application\nName=G\nExec=/elsewhere/glowdock\n", true},
      {"hidden", "[Desktop Entry]\nType=Application\nName=G\nExec=/usr/bin/glowdock\nHidden=true\n", false},
      {"no Exec", "[Desktop Entry]\nType=Application\nName=G\n", false},
      {"empty Exec", "[Desktop Entry]\nType=Application\nName=G\nExec=\n", false},
      {"Exec of another group", "[Desktop Action x]\nExec=/usr/bin/glowdock\n[Desktop Entry]\nName=G\n", false},
      {"CR LF lines", "[Desktop Entry]\r\nName=G\r\nHidden=false\r\nExec=glowdock\r\n", true},
      {"switched off by the session settings",
       "[Desktop Entry]\nName=G\nExec=/usr/bin/glowdock\nX-GNOME-Autostart-enabled=false\n", false},
      {"switched on by the session settings",
       "[Desktop Entry]\nName=G\nExec=/usr/bin/glowdock\nX-GNOME-Autostart-enabled=true\n", true},
  };
  for (const TCase& c : cases) {
    Write(StartupFileName(Id), c.Text);
    // The first case names a program in another folder and still counts as on: the command passed
    // in need not match the entry.
    EXPECT_EQ(IsInStartup(Id, "\"/usr/bin/glowdock\""), c.On) << c.What;
  }
  // Switching on over an entry that counts as off replaces it.
  for (const TCase& off : {cases[1], cases[6]}) {
    Write(StartupFileName(Id), off.Text);
    ASSERT_TRUE(AddToStartup(Id, "\"/usr/bin/glowdock\""));
    EXPECT_TRUE(IsInStartup(Id, "")) << off.What;
    // Neither off switch may survive: no Hidden key is left, and the session's key now says true.
    EXPECT_EQ(Read(StartupFileName(Id)).find("Hidden"), std::string::npos);
    EXPECT_NE(Read(StartupFileName(Id)).find("X-GNOME-Autostart-enabled=true"), std::string::npos);
  }
}

TEST_F(AutostartTest, AnEntryThatIsALinkIsReplacedNotItsTarget) {
  const std::string note = Dir + "/notes.txt", dotfile = Dir + "/dotfiles/glowdock.desktop";
  Write(note, "my notes\n");
  Write(dotfile, "[Desktop Entry]\nName=G\nExec=/usr/bin/glowdock\nHidden=true\n");
  for (const std::string& target : {note, dotfile}) {
    const std::string before = Read(target);
    // Deletes the file the previous round left behind. In the first round there is nothing to
    // delete, which fs::remove does not treat as an error.
    fs::remove(StartupFileName(Id));
    fs::create_directories(Dir + "/autostart");
    fs::create_symlink(target, StartupFileName(Id));
    // Both targets count as off at first: the note holds no entry at all, and the dotfile is
    // hidden.
    EXPECT_FALSE(IsInStartup(Id, "")) << target;
    ASSERT_TRUE(AddToStartup(Id, "\"/usr/bin/glowdock\""));
    EXPECT_FALSE(fs::is_symlink(StartupFileName(Id))) << target;
    EXPECT_TRUE(IsInStartup(Id, "")) << target;
    EXPECT_EQ(Read(target), before) << "the link's target was written over";
  }
  // Off deletes the link, never its target.
  fs::remove(StartupFileName(Id));
  fs::create_symlink(dotfile, StartupFileName(Id));
  EXPECT_TRUE(RemoveFromStartup(Id));
  EXPECT_FALSE(fs::is_symlink(StartupFileName(Id)));
  EXPECT_TRUE(fs::exists(dotfile));
}

TEST_F(AutostartTest, OffRemovesOnlyOurOwnEntry) {
  // The autostart folder does not exist yet; a missing entry reads as off.
  EXPECT_FALSE(IsInStartup(Id, ""));
  EXPECT_TRUE(RemoveFromStartup(Id));  // nothing to remove is not a failure
  const std::string other = Dir + "/autostart/other.desktop";
  // Another program's entry in the same folder, which must outlive both switching off and the
  // refused names below.
  Write(other, "[Desktop Entry]\nName=O\nExec=other\n");
  ASSERT_TRUE(AddToStartup(Id, StartupCommand("/usr/bin/glowdock")));
  EXPECT_TRUE(RemoveFromStartup(Id));
  EXPECT_FALSE(fs::exists(StartupFileName(Id)));
  EXPECT_FALSE(IsInStartup(Id, ""));
  EXPECT_TRUE(fs::exists(other));
  // Names that would leave the autostart folder are refused.
  for (const std::string bad : {"../other", "a/b", "", ".."}) {
    EXPECT_FALSE(AddToStartup(bad, "x")) << bad;
    EXPECT_FALSE(RemoveFromStartup(bad)) << bad;
  }
  EXPECT_TRUE(fs::exists(other));
}

}  // namespace
