#include "settings/MemIniFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileSystem.h"

#include "TempFolder.h"

namespace {

TEST(MemIniFile, ReadRulesAndInPlaceWrites) {
  TTempFolder tmp;
  TMemIniFile ini(tmp / "a.ini");
  ini.SetStrings({
      "orphan=before any section",
      "  ; a comment",
      "",
      "  [ Global ]  ",
      "  Key  =  some value  ",
      "NoEquals",
      "a=b=c",
      "[Other]",
      "[global]",  // the same section again: continues the first
      "key=second",
      "Late=1",
  });
  EXPECT_EQ(ini.GetStrings(), (std::vector<std::string>{"[Global]", "Key=some value", "NoEquals", "a=b=c",
                                                        "key=second", "Late=1", "", "[Other]", ""}));
  EXPECT_EQ(ini.ReadString("GLOBAL", "KEY", "-"), "some value");  // the first of duplicates
  EXPECT_EQ(ini.ReadString("global", "late", "-"), "1");
  EXPECT_EQ(ini.ReadString("Global", "a", "-"), "b=c");
  EXPECT_FALSE(ini.ValueExists("Global", "NoEquals"));
  EXPECT_FALSE(ini.ValueExists("Global", "orphan"));
  EXPECT_EQ(ini.ReadString("Missing", "Key", "dflt"), "dflt");

  ini.WriteString("global", "KEY", "new");
  ini.WriteString("Global", "Added", "");
  ini.WriteInteger("Fresh", "N", -3);
  EXPECT_EQ(ini.GetStrings(), (std::vector<std::string>{"[Global]", "Key=new", "NoEquals", "a=b=c", "key=second",
                                                        "Late=1", "Added=", "", "[Other]", "", "[Fresh]", "N=-3",
                                                        ""}));
  EXPECT_EQ(ini.ReadString("global", "added", "-"), "");
}

TEST(MemIniFile, ReadIntegerAcceptsDecimalAndHexadecimalOnly) {
  const struct {
    const char* Text;
    std::int32_t Expected;
  } cases[] = {
      {"8", 8},           {"-5", -5},
      {"+7", 7},          {"0x8", 8},
      {"0X1f", 31},       {"$1F", 31},
      {"$ff", 255},       {"-$10", -16},
      {"$FFFFFFFF", -1},  {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", 77}, {"4294967295", 77},
      {"$100000000", 77}, {"abc", 77},
      {"", 77},           {"0x", 77},
      {"$", 77},          {"1.5", 77},
      {"12abc", 77},      {"- 1", 77},
  };
  TTempFolder tmp;
  TMemIniFile ini(tmp / "a.ini");
  for (const auto& c : cases) {
    ini.WriteString("S", "V", c.Text);
    EXPECT_EQ(ini.ReadInteger("S", "v", 77), c.Expected) << '"' << c.Text << '"';
  }
  EXPECT_EQ(ini.ReadInteger("S", "Missing", 77), 77);
}

TEST(MemIniFile, FloatsRoundTripAndJunkGivesDefault) {
  TTempFolder tmp;
  TMemIniFile ini(tmp / "a.ini");
  ini.WriteFloat("S", "F", 0.1);
  EXPECT_EQ(ini.ReadString("S", "F", ""), "0.1");
  EXPECT_EQ(ini.ReadFloat("S", "F", 9), 0.1);
  for (const char* junk : {"", "abc", "1.5x", "nan", "+-1"}) {
    ini.WriteString("S", "F", junk);
    EXPECT_EQ(ini.ReadFloat("S", "F", 9), 9) << junk;
  }
}

// The byte-order mark selects the decoding; the encoding it announces is kept for writing.
TEST(MemIniFile, DecodesByByteOrderMark) {
  const std::u16string text = u"[S]\r\nName=Th\u00e8me \U0001F50B\r\nNext=1\n\rLast=2";
  const struct {
    std::string Bytes;
    TTextEncoding Encoding;
  } cases[] = {
      {Utf16(text, false), TTextEncoding::teUTF16LE},
      {Utf16(text, true), TTextEncoding::teUTF16BE},
      {"\xEF\xBB\xBF[S]\r\nName=Th\xC3\xA8me \xF0\x9F\x94\x8B\r\nNext=1\n\rLast=2", TTextEncoding::teUTF8},
      {"[S]\nName=Th\xC3\xA8me \xF0\x9F\x94\x8B\rNext=1\r\nLast=2", TTextEncoding::teUTF8},
  };
  TTempFolder tmp;
  for (const auto& c : cases) {
    WriteBytes(tmp / "a.ini", c.Bytes);
    TMemIniFile ini(tmp / "a.ini");
    EXPECT_EQ(ini.Encoding(), c.Encoding);
    EXPECT_EQ(ini.ReadString("s", "name", ""), "Th\xC3\xA8me \xF0\x9F\x94\x8B");
    EXPECT_EQ(ini.ReadString("s", "next", ""), "1");
    EXPECT_EQ(ini.ReadString("s", "last", ""), "2");
  }
}

TEST(MemIniFile, BrokenUtf16BecomesReplacementCharacters) {
  TTempFolder tmp;
  // A lone high surrogate, a lone low surrogate and an odd trailing byte.
  const char raw[] = "\xFF\xFE[\0S\0]\0\n\0V\0=\0\x00\xD8x\0\x00\xDC\n\0\x41";
  WriteBytes(tmp / "a.ini", std::string(raw, sizeof raw - 1));
  TMemIniFile ini(tmp / "a.ini");
  EXPECT_EQ(ini.ReadString("S", "V", ""), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(MemIniFile, WritesInItsEncodingWithByteOrderMarkAndCrLf) {
  TTempFolder tmp;
  const std::u16string text = u"[S]\r\nName=Th\u00e8me \U0001F50B\r\n\r\n[T]\r\n\r\n";
  WriteBytes(tmp / "le.ini", Utf16(text, false));
  WriteBytes(tmp / "be.ini", Utf16(text, true));
  for (const char* name : {"le.ini", "be.ini"}) {
    const std::string original = AsText(FileBytes(tmp / name));
    TMemIniFile ini(tmp / name);
    ini.UpdateFile();
    EXPECT_EQ(AsText(FileBytes(tmp / name)), original) << name;
    ini.SetEncoding(TTextEncoding::teUTF8);
    ini.UpdateFile();
    EXPECT_EQ(AsText(FileBytes(tmp / name)),
              "\xEF\xBB\xBF[S]\r\nName=Th\xC3\xA8me \xF0\x9F\x94\x8B\r\n\r\n[T]\r\n\r\n");
  }
  TMemIniFile empty(tmp / "empty.ini");
  empty.UpdateFile();
  EXPECT_EQ(AsText(FileBytes(tmp / "empty.ini")), "\xEF\xBB\xBF");
}

TEST(MemIniFile, UnreadableFileRaises) {
  // Reading the process's own memory at address 0 fails even for root.
  EXPECT_THROW(TMemIniFile("/proc/self/mem"), EIniFileException);
  TTempFolder tmp;
  EXPECT_NO_THROW(TMemIniFile(tmp / "missing.ini"));
}

// Files that would block start-up or exhaust memory are refused before anything is read.
TEST(MemIniFile, RefusesWhatIsNotASmallRegularFile) {
  TTempFolder tmp;
  namespace fs = std::filesystem;
  ASSERT_EQ(::mkfifo((tmp / "fifo.cfg").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", tmp / "zero.cfg");
  WriteBytes(tmp / "huge.cfg", "[A]\r\nB=1\r\n");
  fs::resize_file(tmp / "huge.cfg", TMemIniFile::MaxFileSize + 1);
  WriteBytes(tmp / "limit.cfg", "[A]\r\nB=1\r\n");
  fs::resize_file(tmp / "limit.cfg", TMemIniFile::MaxFileSize);
  for (const char* Name : {"fifo.cfg", "zero.cfg", "huge.cfg"})
    EXPECT_THROW(TMemIniFile(tmp / Name), EIniFileException) << Name;
  TMemIniFile limit(tmp / "limit.cfg");
  EXPECT_EQ(limit.ReadString("A", "B", ""), "1") << "a file of exactly the limit is read";
}

// Section and key lookups go through indexes that must agree with the file's order.
TEST(MemIniFile, ManySectionsKeepTheirOrderAndLookups) {
  TTempFolder tmp;
  TMemIniFile ini(tmp / "a.ini");
  std::vector<std::string> lines;
  for (int i = 0; i < 2000; ++i) {
    lines.push_back("[s" + std::to_string(i) + "]");
    lines.push_back("K=" + std::to_string(i));
  }
  lines.push_back("[S7]");
  lines.push_back("k=late");
  lines.push_back("Other=x");
  ini.SetStrings(lines);
  EXPECT_EQ(ini.ReadInteger("S1999", "k", -1), 1999);
  EXPECT_EQ(ini.ReadString("s7", "K", ""), "7") << "the first of duplicate keys";
  EXPECT_EQ(ini.ReadString("s7", "other", ""), "x");
  ini.WriteString("S7", "OTHER", "y");
  ini.WriteString("s1000", "New", "z");
  const std::vector<std::string> out = ini.GetStrings();
  ASSERT_EQ(out.size(), 2000u * 3 + 3);
  EXPECT_EQ(std::vector<std::string>(out.begin() + 21, out.begin() + 26),
            (std::vector<std::string>{"[s7]", "K=7", "k=late", "Other=y", ""}));
  EXPECT_EQ(std::vector<std::string>(out.begin() + 3002, out.begin() + 3006),
            (std::vector<std::string>{"[s1000]", "K=1000", "New=z", ""}));
  ini.SetStrings({"[Fresh]"});
  EXPECT_FALSE(ini.SectionExists("s1"));
  EXPECT_TRUE(ini.SectionExists("FRESH"));
}

// A killed writer leaves its temporary; the next write removes it, while one of a live
// process (a write in progress) stays.
TEST(MemIniFile, UpdateRemovesTemporariesOfGoneWriters) {
  TTempFolder tmp;
  const std::string file = tmp / "config.cfg";
  pid_t dead = ::fork();
  if (dead == 0) _exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string stale = file + ".tmp" + std::to_string(dead) + "-3";
  const std::string live = file + ".tmp1-1";  // init lives as long as the system
  const std::string other = tmp / "other.cfg.tmp" + std::to_string(dead) + "-1";
  for (const std::string& name : {stale, live, other, file + ".tmpx-1"}) WriteBytes(name, "half");
  TMemIniFile ini(file);
  ini.WriteString("A", "B", "c");
  ini.UpdateFile();
  namespace fs = std::filesystem;
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other)) << "the temporaries of another file are not ours";
  EXPECT_TRUE(fs::exists(file + ".tmpx-1")) << "not a name we make";
}

// kill -9 at random moments of a save of a large file: the file is always whole (old or
// new content) and at most one temporary is ever left.
TEST(MemIniFile, KilledSavesNeverTearTheFile) {
  TTempFolder tmp;
  const std::string file = tmp / "config.cfg";
  std::vector<std::string> lines{"[Global]"};
  for (int i = 0; i < 40000; ++i) lines.push_back("Key" + std::to_string(i) + "=" + std::string(20, 'v'));
  {
    TMemIniFile ini(file);
    ini.SetStrings(lines);
    ini.UpdateFile();
  }
  const auto whole = FileBytes(file);
  ASSERT_GT(whole.size(), 1000000u);
  for (int round = 0; round < 50; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TMemIniFile ini(file);
      for (;;) ini.UpdateFile();
    }
    ::usleep(static_cast<useconds_t>(2000 + (round * 7919) % 30000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_EQ(FileBytes(file), whole) << "round " << round;
    int temporaries = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.Path()))
      temporaries += e.path().filename().string().starts_with("config.cfg.tmp");
    ASSERT_LE(temporaries, 1) << "round " << round;
  }
}

// A write that fails half-way (here the file size limit, as a full disk would) must leave
// the old file as it was and no temporary file behind.
TEST(MemIniFile, FailedUpdateKeepsOldFile) {
  TTempFolder tmp;
  const std::string file = tmp / "config.cfg";
  WriteBytes(file, "[Old]\r\nKeep=1\r\n");
  TMemIniFile ini(file);
  ini.WriteString("Old", "Big", std::string(100000, 'x'));

  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(ini.UpdateFile(), EIniFileException);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(AsText(FileBytes(file)), "[Old]\r\nKeep=1\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()), {}), 1);

  // A folder that cannot exist: the error is reported, nothing is created.
  TMemIniFile nowhere(tmp / "config.cfg/sub/x.ini");
  EXPECT_THROW(nowhere.UpdateFile(), EIniFileException);
}

TEST(MemIniFile, UpdateKeepsModeAndSymbolicLink) {
  TTempFolder tmp;
  namespace fs = std::filesystem;
  WriteBytes(tmp / "real.ini", "[A]\r\n");
  fs::permissions(tmp / "real.ini", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(tmp / "real.ini", tmp / "link.ini");
  TMemIniFile ini(tmp / "link.ini");
  ini.WriteString("A", "B", "c");
  ini.UpdateFile();
  EXPECT_TRUE(fs::is_symlink(tmp / "link.ini"));
  EXPECT_EQ(AsText(FileBytes(tmp / "real.ini")), "\xEF\xBB\xBF[A]\r\nB=c\r\n\r\n");
  EXPECT_EQ(fs::status(tmp / "real.ini").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
