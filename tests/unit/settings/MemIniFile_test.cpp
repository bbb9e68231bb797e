#include "settings/MemIniFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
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

// A line break would come back as lines of their own, keys nobody wrote.
TEST(MemIniFile, EntriesThatWouldSplitAreRefused) {
  TTempFolder tmp;
  TMemIniFile ini(tmp / "a.ini");
  ini.WriteString("Global", "BatteryThemeName", "Simple");
  EXPECT_THROW(ini.WriteString("Global", "BatteryThemeName", "Evil\nShowBattery=0"), EIniFileException);
  EXPECT_THROW(ini.WriteString("Global", "A\rB", "1"), EIniFileException);
  EXPECT_THROW(ini.WriteString("X]\n[Global", "A", "1"), EIniFileException);
  EXPECT_EQ(ini.GetStrings(), (std::vector<std::string>{"[Global]", "BatteryThemeName=Simple", ""}));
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

// The file's own text of one-line sections "[s0000001]" with LF line ends, Size bytes.
std::string TinySections(std::size_t Size) {
  std::string text;
  text.reserve(Size);
  char line[16];
  for (int i = 0; text.size() + 11 <= Size; ++i) {
    std::snprintf(line, sizeof line, "[s%07d]\n", i);
    text += line;
  }
  return text;
}

// A file read within the limit is written back within it: CR LF and an empty line per
// section would make a file of tiny sections half as large again, refused at the next start.
TEST(MemIniFile, WhatIsWrittenIsAlwaysReadBack) {
  TTempFolder tmp;
  const std::string file = tmp / "config.cfg";
  WriteBytes(file, TinySections(TMemIniFile::MaxFileSize - 100));
  {
    TMemIniFile ini(file);
    ini.WriteString("Global", "LowBatteryPercentage", "31");
    ini.UpdateFile();
  }
  EXPECT_LE(FileBytes(file).size(), TMemIniFile::MaxFileSize);
  TMemIniFile back(file);
  EXPECT_EQ(back.ReadString("Global", "LowBatteryPercentage", ""), "31");
  EXPECT_TRUE(back.SectionExists("s0000000"));
  EXPECT_EQ(back.GetStrings().size(), (TMemIniFile::MaxFileSize - 100) / 11 * 2 + 3) << "every section kept";
}

// Under a tighter limit: first LF line ends, then other sections are left out in their
// order while the ones written (the program's own) always stay; those alone too large: refused.
TEST(MemIniFile, AnOversizedFileKeepsTheSectionsWritten) {
  TTempFolder tmp;
  TMemIniFile ini(tmp / "a.ini");
  ini.SetStrings({"[A]", "k=1", "[B]", "k=2", "[Global]", "Old=1", "[C]", "k=3"});
  ini.WriteString("Global", "New", "2");
  const auto text = [&](std::size_t Limit) { return AsText(ini.EncodedText(Limit)); };
  const std::string bom = "\xEF\xBB\xBF";
  const std::string crlf = bom + "[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n\r\n[Global]\r\nOld=1\r\nNew=2\r\n\r\n[C]\r\nk=3\r\n\r\n";
  const std::string lf = bom + "[A]\nk=1\n[B]\nk=2\n[Global]\nOld=1\nNew=2\n[C]\nk=3\n";
  EXPECT_EQ(text(crlf.size()), crlf);
  EXPECT_EQ(text(crlf.size() - 1), lf);
  EXPECT_EQ(text(lf.size() - 1), bom + "[A]\nk=1\n[B]\nk=2\n[Global]\nOld=1\nNew=2\n");
  EXPECT_EQ(text(bom.size() + 30), bom + "[A]\nk=1\n[Global]\nOld=1\nNew=2\n");
  EXPECT_EQ(text(bom.size() + 22), bom + "[Global]\nOld=1\nNew=2\n");
  EXPECT_THROW(ini.EncodedText(bom.size() + 20), EIniFileException);
}

// A file of many tiny sections costs a small multiple of its size at its peak, measured in
// a child process so that nothing else of the test counts.
TEST(MemIniFile, TinySectionsCostAtMostFourTimesTheFile) {
  // AddressSanitizer pads every allocation and keeps freed ones: its figures say nothing here.
  if (const char* s = std::getenv("GLOWDOCK_SANITIZED"); s && std::string_view(s) == "1")
    GTEST_SKIP() << "memory is not measured in a sanitized build";
  TTempFolder tmp;
  const std::string file = tmp / "config.cfg";
  const std::size_t size = 12u << 20;
  WriteBytes(file, TinySections(size));
  const auto highWaterKb = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1L;
  };
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const long before = highWaterKb();
    TMemIniFile ini(file);
    const long grown = highWaterKb() - before;
    const bool found = ini.SectionExists("s0000777");
    [[maybe_unused]] auto n = ::write(pipe[1], &grown, sizeof grown);
    _exit(found ? 0 : 1);
  }
  long grownKb = -1;
  ASSERT_EQ(::read(pipe[0], &grownKb, sizeof grownKb), static_cast<ssize_t>(sizeof grownKb));
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipe[0]);
  ::close(pipe[1]);
  EXPECT_EQ(status, 0) << "the sections were not read";
  EXPECT_LE(grownKb * 1024, static_cast<long>(4 * size)) << grownKb << " kB for a file of " << size / 1024 << " kB";
}

}  // namespace
