/*
 * Covers the way from a catalog file to translated text: parsing the binary format, filling
 * placeholders, choosing languages from the locale variables and loading the first catalog that
 * fits. Most catalogs are built in memory by MoBytes, and the fixture installs them in a temporary
 * folder tree. LoadTranslation sets state for the whole process, which Tr and the battery texts
 * then read, so the fixture resets it after each test. The last test uses the catalogs built with
 * the program instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/BatteryIndicator.h"
#include "monitors/BatteryMonitor.h"
#include "platform/MoCatalog.h"
#include "platform/Translation.h"
#include "platform/linux/LocaleEnvironment.h"

namespace {

// A catalog as msgfmt writes it: header, the two string tables, then the strings.
std::vector<std::uint8_t> MoBytes(const std::vector<std::pair<std::string, std::string>>& Entries,
                                  bool BigEndian = false) {
  std::vector<std::uint8_t> out;
  auto u32 = [&](std::uint32_t v) {
    // Lowest byte first by default (shifts 0, 8, 16, 24), highest first for big-endian.
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (BigEndian ? 24 - 8 * i : 8 * i)));
  };
  const std::uint32_t n = std::uint32_t(Entries.size());
  // The header is seven 32-bit words, 28 bytes. Each entry takes a length and an offset, 8 bytes,
  // in both tables, so with one entry the strings start at 28 + 16 = 44.
  const std::uint32_t tables = 28, strings = tables + 16 * n;
  // Magic, revision, entry count, offsets of the two tables, then an empty hash table.
  u32(0x950412de), u32(0), u32(n), u32(tables), u32(tables + 8 * n), u32(0), u32(0);
  std::string blob;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> from, to;
  // The offset is taken before the blob grows, and the length leaves out the NUL. For "Exit" and
  // "Beenden" alone this gives length 4 at 44, then length 7 at 49, and 57 bytes in all.
  for (const auto& [f, t] : Entries) from.emplace_back(f.size(), strings + blob.size()), blob += f + '\0';
  for (const auto& [f, t] : Entries) to.emplace_back(t.size(), strings + blob.size()), blob += t + '\0';
  for (auto [len, off] : from) u32(len), u32(off);
  for (auto [len, off] : to) u32(len), u32(off);
  out.insert(out.end(), blob.begin(), blob.end());
  return out;
}

class TranslationTest : public ::testing::Test {
 protected:
  std::filesystem::path Dir = std::filesystem::path(::testing::TempDir()) / "glowdock-locale";

  void Install(const std::string& Lang, const std::vector<std::uint8_t>& Data) {
    const auto folder = Dir / Lang / "LC_MESSAGES";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(folder / "glowdock.mo", std::ios::binary).write(reinterpret_cast<const char*>(Data.data()), Data.size());
  }
  // Clears what an aborted earlier run may have left.
  void SetUp() override { std::filesystem::remove_all(Dir); }
  void TearDown() override {
    // Asks for no language in no folder, so that no catalog stays active for later tests.
    LoadTranslation({}, {});
    std::filesystem::remove_all(Dir);
  }
};

}  // namespace

TEST(MoCatalog, ReadsBothByteOrdersAndRefusesBrokenData) {
  for (bool big : {false, true}) {
    TMoCatalog c;
    std::string error;
    // The explicit length 13 keeps both plural forms (5 + 1 + 7 bytes); a plain literal would stop
    // at the inner NUL.
    ASSERT_TRUE(c.Load(MoBytes({{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"Exit", "Beenden"},
                                {"file\0files", std::string("Datei\0Dateien", 13)}}, big), error)) << error;
    ASSERT_NE(c.Find("Exit"), nullptr);
    EXPECT_EQ(*c.Find("Exit"), "Beenden");
    EXPECT_EQ(*c.Find("file"), "Datei");  // a plural entry: its singular
    EXPECT_EQ(c.Find(""), nullptr);     // the header is no text
    EXPECT_EQ(c.Find("Settings..."), nullptr);
  }
  auto good = MoBytes({{"Exit", "Beenden"}});
  struct TCase {
    const char* What;
    std::vector<std::uint8_t> Data;
  };
  auto badMagic = good;
  badMagic[0] ^= 1;
  auto cut = good;
  // 54 of 57 bytes remain, but the last string still claims to end at 49 + 7 = 56.
  cut.resize(cut.size() - 3);  // the last string loses its end
  auto farOffset = good;
  // Byte 12 is the low byte of the fourth header word, so the table offset goes from 28 to 240.
  farOffset[12] = 0xF0;  // the table of originals beyond the data
  auto noNul = good;
  // Lengths and offsets still fit; only the terminator is missing.
  noNul.back() = 'x';
  for (const TCase& t : {TCase{"empty", {}}, TCase{"magic", badMagic}, TCase{"cut", cut},
                         TCase{"offset", farOffset}, TCase{"no NUL", noNul}}) {
    TMoCatalog c;
    std::string error;
    EXPECT_FALSE(c.Load(t.Data, error)) << t.What;
    EXPECT_FALSE(error.empty()) << t.What;
    // A refused catalog must not keep entries read before the error.
    EXPECT_EQ(c.Count(), 0u) << t.What;
  }
}

TEST(FormatText, FillsInOrderByNumberAndKeepsWhatIsNoPlaceholder) {
  struct TCase {
    const char* Pattern;
    const char* Expected;
  } cases[] = {
      {"%s (%d%%) remaining", "1 hr 5 min (87%) remaining"},
      {"Осталось %s (%d %%)", "Осталось 1 hr 5 min (87 %)"},
      {"%2$d%% — %1$s", "87% — 1 hr 5 min"},
      {"100% sure %q %", "100% sure %q %"},
      {"%0$d|%9$s|", "%0$d||"},
  };
  // Numbers start at 1, so "%0$d" is no placeholder and stays, while "%9$s" is one without an
  // argument and becomes empty. In "100% sure" the space after the sign keeps the text as it is.
  for (const TCase& c : cases) EXPECT_EQ(FormatText(c.Pattern, {"1 hr 5 min", "87"}), c.Expected) << c.Pattern;
  // A missing argument gives nothing rather than reading past the list.
  EXPECT_EQ(FormatText("%d/%d/%d", {"1", "2"}), "1/2/");
}

TEST(LanguagesFromEnvironment, FollowsThePrecedenceOfTheLocaleVariables) {
  using V = std::vector<std::string>;
  EXPECT_EQ(LanguagesFromEnvironment(nullptr, nullptr, nullptr, nullptr), V{});
  EXPECT_EQ(LanguagesFromEnvironment("de", nullptr, nullptr, nullptr), V{"de"});
  // A plain "C" locale switches the language list off, whereas "C.UTF-8" below leaves it in force
  // but adds no language itself.
  EXPECT_EQ(LanguagesFromEnvironment("de", nullptr, nullptr, "C"), V{});
  EXPECT_EQ(LanguagesFromEnvironment("de", nullptr, nullptr, "C.UTF-8"), V{"de"});
  EXPECT_EQ(LanguagesFromEnvironment(nullptr, nullptr, nullptr, "C.UTF-8"), V{});
  // Empty counts as unset. Of the last three arguments the first non-empty one decides, and its
  // codeset and modifier are cut off.
  EXPECT_EQ(LanguagesFromEnvironment("", "fr_FR.UTF-8", "de_DE", "ru_RU"), V{"fr_FR"});
  EXPECT_EQ(LanguagesFromEnvironment(nullptr, "", "pt_BR.UTF-8@x", "ru_RU"), V{"pt_BR"});
  // The empty item between the colons is dropped, and the locale's own language follows the list.
  EXPECT_EQ(LanguagesFromEnvironment("ja:zh_CN.UTF-8::uk", nullptr, nullptr, "pl_PL.UTF-8"),
            (V{"ja", "zh_CN", "uk", "pl_PL"}));
  EXPECT_EQ(LanguagesFromEnvironment("de", "POSIX", nullptr, "de_DE.UTF-8"), V{});
}

TEST_F(TranslationTest, FirstLanguageWithACatalogWinsAndEnglishEndsTheSearch) {
  Install("de", MoBytes({{"Exit", "Beenden"}}));
  Install("pt_BR", MoBytes({{"Exit", "Sair"}}));
  Install("ja", {1, 2, 3});  // unreadable: skipped
  const std::vector<std::string> folders{(Dir / "missing").string(), Dir.string()};
  // Loaded is the name of the catalog found, not the language asked for, and empty for English.
  // "de_AT" falls back to "de", but "pt" does not widen to "pt_BR", and "en_GB" ends the search
  // before "de" is tried.
  struct TCase {
    std::vector<std::string> Languages;
    const char* Loaded;
    const char* Exit;
  } cases[] = {
      {{"de_AT"}, "de", "Beenden"},  {{"xx", "pt_BR"}, "pt_BR", "Sair"}, {{"pt"}, "", "Exit"},
      {{"en_GB", "de"}, "", "Exit"}, {{"ja", "de"}, "de", "Beenden"},    {{"tlh"}, "", "Exit"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(LoadTranslation(c.Languages, folders), c.Loaded) << c.Languages[0];
    EXPECT_EQ(Tr("Exit"), c.Exit) << c.Languages[0];
    EXPECT_EQ(Tr("Settings..."), "Settings...");
  }
}

TEST_F(TranslationTest, PatternsAreTranslatedButAWrongPlaceholderFallsBackToEnglish) {
  // The last two translations do not match their originals: one has %s for %d, the other two
  // numbers for one. Both must show the English pattern, while the first two are used.
  Install("de", MoBytes({{"%d hr %d min", "%d Std. %d Min."},
                         {"%s (%d%%) remaining", "%s (%d %%) verbleibend"},
                         {"Your battery is running low (%d%%)", "Akku fast leer (%s)"},
                         {"Charging  (%d%%)...", "Ladevorgang %d %d"}}));
  ASSERT_EQ(LoadTranslation({"de"}, {Dir.string()}), "de");
  // 5400 s are 1 h 30 min; the 7500 s below are 2 h 5 min.
  EXPECT_EQ(TBatteryMonitor::DurationText(5400), "1 Std. 30 Min.");
  TBatteryHintInput in;
  in.Percent = 87;
  in.LifeTimeString = TBatteryMonitor::DurationText(7500);
  EXPECT_EQ(BatteryHintText(in), "2 Std. 5 Min. (87 %) verbleibend");
  in.IsPlugged = in.IsCharging = true;
  EXPECT_EQ(BatteryHintText(in), "Charging  (87%)...");
  TBatteryWarning w;
  EXPECT_EQ(w.Check(true, true, 9, 10), "Your battery is running low (9%)");
}

TEST_F(TranslationTest, ShippedCatalogsKeepThePlaceholders) {
  // The catalogs built beside the test programs: every language gives its own text and
  // keeps both numbers.
  const std::vector<std::string> folders = TranslationFolders();
  for (const char* lang : {"de", "fr", "es", "it", "pt_BR", "pl", "ru", "uk", "zh_CN", "ja"}) {
    ASSERT_EQ(LoadTranslation({lang}, folders), lang);
    const std::string tip = TrFormat("%s (%d%%) remaining", TBatteryMonitor::DurationText(5400), 87);
    EXPECT_NE(tip, "1 hr 30 min (87%) remaining") << lang;
    EXPECT_NE(tip.find("87"), std::string::npos) << lang;
    // The 30 comes through the translated duration text and the 87 straight from the argument, so
    // both patterns have to pass their numbers on.
    EXPECT_NE(tip.find("30"), std::string::npos) << lang;
    EXPECT_NE(Tr("Settings..."), "Settings...") << lang;
  }
}
