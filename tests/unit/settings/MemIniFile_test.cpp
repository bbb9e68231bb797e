#include "settings/MemIniFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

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
