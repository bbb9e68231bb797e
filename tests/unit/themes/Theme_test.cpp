/*
 * Writes theme folders into a temporary directory, loads them into a battery or lock-key theme and
 * checks which document GetImage returns. Documents made by Svg carry a fill that names their
 * source file, so reading it back shows both which file was chosen and what the colour replacement
 * did to it. Built-in themes are told apart by element ids such as "percent" and "capsOn". The
 * search roots are set for the program as a whole, so the fixture sets them before each test and
 * clears them afterwards. The last test needs no folders and checks the text helpers directly:
 * replacing, splitting lines and decoding.
 */
#include "themes/Theme.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "themes/ThemeText.h"

namespace fs = std::filesystem;

namespace {

// A document whose fill tells which file it came from.
std::string Svg(const std::string& Fill, const std::string& Extra = "") {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect id="r" width="16" height="16" fill=")" +
         Fill + R"("/>)" + Extra + "</svg>";
}

class TempFolder {
public:
  TempFolder() {
    // mkdtemp overwrites the X's in place, so the template must be a writable array and not a
    // string literal.
    char Templ[] = "/tmp/glowdock-theme-XXXXXX";
    FPath = mkdtemp(Templ);
  }
  ~TempFolder() {
    // The error_code overloads report failure through Ec instead of throwing, because an exception
    // leaving a destructor would end the whole test program.
    std::error_code Ec;
    fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, Ec);
    fs::remove_all(FPath, Ec);
  }
  const std::string& Path() const { return FPath; }
  // Writes a file below the folder, creating its folders.
  void Write(const std::string& Name, const std::string& Bytes) const {
    fs::path P = fs::path(FPath) / Name;
    fs::create_directories(P.parent_path());
    // Binary mode keeps CR, LF and encoded bytes exactly as given. The unnamed stream closes at
    // the end of the statement, so the file is complete before a Load follows, and writing the
    // same name again replaces the old content.
    std::ofstream(P, std::ios::binary) << Bytes;
  }

private:
  std::string FPath;
};

// Works on documents holding the element with id "r" that Svg writes; tests recognise built-in
// documents by other ids.
std::string Fill(const ISVGRoot& Doc) { return Doc->FindElement("r").Attribute("fill"); }

// Fixed colours keep the expected fills constant. In the light variant "#ffffff" becomes
// "#00ff00"; in the dark one "#000000" becomes "#0000ff", after the theme's own pairs have been
// applied.
TThemeColors TestColors(bool) { return {0xFF00FF00, 0xFF0000FF}; }  // light #00ff00, dark #0000ff

class ThemeTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Neither folder exists until a test writes into it. Their order matters: "first" is searched
    // before "second".
    SetThemeRoots({Root.Path() + "/first", Root.Path() + "/second"});
    Battery.SetColorSource(TestColors);
    Toggle.SetColorSource(TestColors);
  }
  // Runs before Root is destroyed, so the theme code no longer refers to the directory when it is
  // deleted.
  void TearDown() override { SetThemeRoots({}); }
  // Sets all three flags on every call, so no state is left over from an earlier check in the same
  // test.
  ISVGRoot BatteryImage(bool Plugged, bool Charging, bool Dark = false) {
    Battery.SetIsPlugged(Plugged);
    Battery.SetIsCharging(Charging);
    Battery.SetIsDark(Dark);
    return Battery.GetImage(0);
  }
  TempFolder Root;
  TBatteryTheme Battery;
  TToggleTheme Toggle;
};

TEST_F(ThemeTest, BatteryFilesFallBackAsTheFolderTableSays) {
  Root.Write("first/Battery/OnlyNormal/normal.svg", Svg("#ffffff"));
  ASSERT_TRUE(Battery.Load("OnlyNormal"));
  // All four states draw normal.svg, the only file there, with its white turned into the light
  // colour.
  for (bool Plugged : {false, true})
    for (bool Charging : {false, true}) EXPECT_EQ(Fill(BatteryImage(Plugged, Charging)), "#00ff00");

  // "#111111" and "#222222" are neither white nor black, so replacement leaves them alone and each
  // names its file.
  Root.Write("first/Battery/NoPlugged/normal.svg", Svg("#111111"));
  Root.Write("first/Battery/NoPlugged/charging.svg", Svg("#222222"));
  ASSERT_TRUE(Battery.Load("NoPlugged"));
  EXPECT_EQ(Fill(BatteryImage(false, false)), "#111111");
  EXPECT_EQ(Fill(BatteryImage(true, true)), "#222222");
  EXPECT_EQ(Fill(BatteryImage(true, false)), "#222222") << "plugged falls back to charging.svg";
  EXPECT_EQ(Fill(BatteryImage(false, true)), "#111111") << "charging without power draws the normal document";

  // With plugged.svg present but no charging.svg, the charging state goes straight to normal.svg
  // and does not borrow the plugged document.
  Root.Write("first/Battery/All/normal.svg", Svg("#111111"));
  Root.Write("first/Battery/All/plugged.svg", Svg("#333333"));
  ASSERT_TRUE(Battery.Load("All"));
  EXPECT_EQ(Fill(BatteryImage(true, false)), "#333333");
  EXPECT_EQ(Fill(BatteryImage(true, true)), "#111111") << "charging falls back to normal.svg";
}

TEST_F(ThemeTest, VariantsReplaceColoursInOrderAndCaseSensitively) {
  Root.Write("first/Battery/Red/normal.svg", Svg("#ffffff", R"(<rect id="upper" fill="#FFFFFF"/>)"));
  // The file mixes CRLF and LF ends. The empty line, the line with two "=" and the line with none
  // yield no pair, so two pairs remain. They run in file order, each on the result of the one
  // before: "#ffffff" becomes "#000000", then "#ff0000".
  Root.Write("first/Battery/Red/dark", "#ffffff=#000000\r\n#000000=#ff0000\n\n#aaaaaa=#bbbbbb=#cccccc\nnoequals\n");
  ASSERT_TRUE(Battery.Load("Red"));
  EXPECT_EQ(Battery.Colors(), (std::vector<TColorPair>{{"#ffffff", "#000000"}, {"#000000", "#ff0000"}}));
  EXPECT_EQ(Fill(BatteryImage(false, false)), "#00ff00");
  EXPECT_EQ(Fill(BatteryImage(false, false, true)), "#ff0000") << "white turned red; no black left for the dark colour";
  // This is the light variant, which looks for lower-case "#ffffff" only, so the upper-case
  // spelling passes through.
  EXPECT_EQ(BatteryImage(false, false)->FindElement("upper").Attribute("fill"), "#FFFFFF");

  // A dark file saved with bare CR line ends gives the same pairs.
  Root.Write("first/Battery/Red/dark", "#ffffff=#000000\r#000000=#ff0000\r");
  // The changed file takes effect only because the theme is loaded again.
  ASSERT_TRUE(Battery.Load("Red"));
  EXPECT_EQ(Battery.Colors(), (std::vector<TColorPair>{{"#ffffff", "#000000"}, {"#000000", "#ff0000"}}));

  // Without a dark file only "#000000" changes in the dark variant.
  Root.Write("first/Battery/Plain/normal.svg", Svg("#000000"));
  ASSERT_TRUE(Battery.Load("Plain"));
  // The pairs of "Red", loaded just before, must not carry over into a theme that has none.
  EXPECT_TRUE(Battery.Colors().empty());
  EXPECT_EQ(Fill(BatteryImage(false, false)), "#000000");
  EXPECT_EQ(Fill(BatteryImage(false, false, true)), "#0000ff");
}

TEST_F(ThemeTest, ColourPairLinesWithQuotesAndBlanks) {
  // An "=" inside quotes does not split the line, a doubled quote inside quotes stands for one
  // quote, blanks around a part are kept, and a lone "=" gives a pair of two empty strings.
  Root.Write("pairs", "\"a=b\"=c\n x = y \n\"q\"\"t\"=z\n=\n");
  Battery.LoadColorPairs(Root.Path() + "/pairs");
  EXPECT_EQ(Battery.Colors(), (std::vector<TColorPair>{{"a=b", "c"}, {" x ", " y "}, {"q\"t", "z"}, {"", ""}}));
  // A file that is not there clears the four pairs read before instead of keeping them.
  Battery.LoadColorPairs(Root.Path() + "/missing");
  EXPECT_TRUE(Battery.Colors().empty());
}

TEST_F(ThemeTest, MissingOrUnsafeNamesGiveTheBuiltInThemeAndTrue) {
  // A complete theme just outside the roots: from first/Battery, the name "../../outside/Battery"
  // leads exactly here, so a loader that followed it would show "#123456" and not the built-in
  // document.
  Root.Write("outside/Battery/normal.svg", Svg("#123456"));
  for (const char* Name : {"", "NoSuchTheme", "..", "../../outside/Battery", "/tmp", "a/b", "a\\b"}) {
    EXPECT_TRUE(Battery.Load(Name)) << Name;
    // An empty Folder() is how the theme says that it is using its built-in documents.
    EXPECT_TRUE(Battery.Folder().empty()) << Name;
    EXPECT_TRUE(BatteryImage(false, false)->FindElement("percent")) << "built-in document for " << Name;
  }
  // The built-in theme has dark pairs of its own, which are in force after a fallback.
  EXPECT_EQ(Battery.Colors(), (std::vector<TColorPair>{{"#ffffff", "#000000"}, {"#05e02e", "#05D51B"}}));
  std::string Charging = BatteryImage(true, true, true)->SaveToText();
  EXPECT_NE(Charging.find("#05D51B"), std::string::npos) << "charging green of the dark variant";
}

TEST_F(ThemeTest, TheFirstRootHoldingTheNameWins) {
  // "second" is written before "first", so the result for "Shared" cannot come from the order of
  // creation.
  Root.Write("second/Battery/Shared/normal.svg", Svg("#222222"));
  Root.Write("second/Battery/OnlySecond/normal.svg", Svg("#333333"));
  Root.Write("first/Battery/Shared/normal.svg", Svg("#111111"));
  ASSERT_TRUE(Battery.Load("Shared"));
  EXPECT_EQ(Fill(BatteryImage(false, false)), "#111111");
  ASSERT_TRUE(Battery.Load("OnlySecond"));
  EXPECT_EQ(Fill(BatteryImage(false, false)), "#333333");
  // Names from both roots are merged and sorted, and "Shared" appears once although both roots
  // hold it.
  EXPECT_EQ(ThemeNames("Battery"), (std::vector<std::string>{"OnlySecond", "Shared"}));
}

// A folder name is saved as one settings line: one with a line break would add keys of its
// own ("Evil\nShowBattery=0") once picked, so it is neither listed nor loaded.
TEST_F(ThemeTest, NamesWithControlCharactersAreNeitherListedNorLoaded) {
  // Bytes above 0x7F are not control characters, so a UTF-8 name is still listed.
  Root.Write("first/Battery/Fine \xE2\x9A\xA1/normal.svg", Svg("#111111"));
  // DEL is 0x7F, above the printable ASCII range, so a test for bytes below 0x20 alone would let
  // it through.
  for (const std::string Name : {"Evil\nShowBattery=0", "Evil\rX=1", "Tab\tName", "Del\x7F"}) {
    // The folder really exists with a usable normal.svg, so only its name can be the reason for
    // refusing it.
    Root.Write("first/Battery/" + Name + "/normal.svg", Svg("#222222"));
    EXPECT_FALSE(IsSafeThemeName(Name));
    // A refused name counts like a missing theme: Load returns true and the built-in theme is
    // used. False is kept for folders that are found but cannot be used.
    EXPECT_TRUE(Battery.Load(Name));
    EXPECT_TRUE(Battery.Folder().empty()) << "loaded a folder named with a control character";
  }
  EXPECT_EQ(ThemeNames("Battery"), (std::vector<std::string>{"Fine \xE2\x9A\xA1"}));
}

TEST_F(ThemeTest, BadFoldersFallBackToTheBuiltInThemeAndReturnFalse) {
  struct Case {
    const char* Name;
    std::string File;
    std::string Bytes;
  } Cases[] = {
      {"NoNormal", "charging.svg", Svg("#111111")},
      {"Malformed", "normal.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>"},
      {"Empty", "normal.svg", ""},
      {"NotSvg", "normal.svg", "<html/>"},
      {"BadCharging", "charging.svg", "<svg"},
  };
  for (const Case& C : Cases) {
    Root.Write(std::string("first/Battery/") + C.Name + "/" + C.File, C.Bytes);
    // A good normal.svg leaves charging.svg as the only possible cause of this failure.
    if (std::string(C.Name) == "BadCharging") Root.Write("first/Battery/BadCharging/normal.svg", Svg("#111111"));
    EXPECT_FALSE(Battery.Load(C.Name)) << C.Name;
    EXPECT_FALSE(Battery.LastError().empty()) << C.Name;
    EXPECT_TRUE(BatteryImage(false, false)->FindElement("percent")) << C.Name;
    // One bad file rejects the whole folder, so the other states and the dark variant must come
    // from the built-in theme too, never a mixture.
    EXPECT_TRUE(BatteryImage(true, false, true)->FindElement("percent")) << C.Name;
  }
  // LastError still belongs to the last case of the loop, so "BadCharging" has to stay at the end
  // of the table.
  EXPECT_NE(Battery.LastError().find("charging.svg"), std::string::npos) << Battery.LastError();
}

// Crafted folders must fall back to the built-in theme at once, not hang, abort or
// hold hundreds of MB.
TEST_F(ThemeTest, HostileFoldersFallBackToTheBuiltInTheme) {
  const std::string Good = Svg("#ffffff");
  std::string Doubling;
  // Each pair doubles the number of "#" characters, so 40 lines would turn the single "#" of the
  // document into 2^40, about a million million.
  for (int I = 0; I < 40; ++I) Doubling += "#=##\n";
  std::string Entity = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY e \"" + std::string(100000, 'x') +
                       "\">]><svg xmlns=\"http://www.w3.org/2000/svg\"><text>";
  // Expanding 30000 references to a 100000-byte entity would give 3,000,000,000 bytes from a file
  // of about 190 KB.
  for (int I = 0; I < 30000; ++I) Entity += "&e;";
  Entity += "</text></svg>";
  std::string Rects = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
  // The "<=" writes one rect more than MaxSVGElements, just past the limit.
  for (std::size_t I = 0; I <= MaxSVGElements; ++I) Rects += "<rect/>";
  Rects += "</svg>";
  std::string Deep = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
  // The groups alone reach MaxSVGDepth; the svg element around them adds the one level too many.
  for (unsigned I = 0; I < MaxSVGDepth; ++I) Deep += "<g>";
  for (unsigned I = 0; I < MaxSVGDepth; ++I) Deep += "</g>";
  Deep += "</svg>";
  // An empty Dark means that no dark file is written. HugeDark is one byte over the size limit,
  // while the "Fine" theme further down ends 84 bytes below it, so both sides of the limit are
  // covered.
  struct Case {
    const char* Name;
    std::string Normal, Dark;
    const char* Why;  // part of the reason given
  } Cases[] = {
      {"Doubling", Good, Doubling, "longer than"},
      {"Entity", Entity, "", "DOCTYPE"},
      {"Rects", Rects, "", "elements"},
      {"Deep", Deep, "", "deeper"},
      {"HugeSvg", Good + std::string(MaxThemeFileSize, ' '), "", "larger than"},
      {"HugeDark", Good, std::string(MaxThemeFileSize + 1, '\n'), "larger than"},
  };
  for (const Case& C : Cases) {
    const std::string Folder = "first/Battery/" + std::string(C.Name) + "/";
    Root.Write(Folder + "normal.svg", C.Normal);
    if (!C.Dark.empty()) Root.Write(Folder + "dark", C.Dark);
    EXPECT_FALSE(Battery.Load(C.Name)) << C.Name;
    EXPECT_NE(Battery.LastError().find(C.Why), std::string::npos) << C.Name << ": " << Battery.LastError();
    EXPECT_TRUE(BatteryImage(false, false, true)->FindElement("percent")) << C.Name;
  }
  // A FIFO in place of a file would block for ever on open or read.
  for (const char* Fifo : {"main.svg", "dark"}) {
    const std::string Folder = Root.Path() + "/first/Toggle/Fifo-" + Fifo;
    fs::create_directories(Folder);
    // The "dark" round needs a readable main.svg, or the load would fail before it got to the
    // FIFO.
    if (std::string(Fifo) != "main.svg") Root.Write("first/Toggle/Fifo-" + std::string(Fifo) + "/main.svg", Good);
    ASSERT_EQ(mkfifo((Folder + "/" + Fifo).c_str(), 0600), 0);
    EXPECT_FALSE(Toggle.Load("Fifo-" + std::string(Fifo))) << Fifo;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the file's name.
    EXPECT_EQ(Toggle.LastError().rfind(Fifo, 0), 0u) << Toggle.LastError();
    EXPECT_NE(Toggle.LastError().find("not a regular file"), std::string::npos) << Toggle.LastError();
  }
  // Within the limits: a DOCTYPE that only names a DTD, and a dark file near the size limit.
  Root.Write("first/Battery/Fine/normal.svg",
             "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">" +
                 Good);
  // The 16 bytes of the pair line come after MaxThemeFileSize - 100 line breaks, so the pair is
  // found only if the file is read to its end.
  Root.Write("first/Battery/Fine/dark", std::string(MaxThemeFileSize - 100, '\n') + "#ffffff=#123456\n");
  EXPECT_TRUE(Battery.Load("Fine")) << Battery.LastError();
  EXPECT_EQ(Fill(BatteryImage(false, false, true)), "#123456");
}

// A theme folder may be a symbolic link to a folder anywhere (a theme kept elsewhere and
// linked in); its files are read with the same limits.
TEST_F(ThemeTest, AThemeFolderMayLinkOutOfTheRoots) {
  TempFolder Elsewhere;
  Elsewhere.Write("Linked/normal.svg", Svg("#ffffff"));
  // Creates only the parent, because the link itself has to take the place of the theme folder.
  fs::create_directories(Root.Path() + "/first/Battery");
  fs::create_directory_symlink(Elsewhere.Path() + "/Linked", Root.Path() + "/first/Battery/Linked");
  EXPECT_TRUE(Battery.Load("Linked")) << Battery.LastError();
  EXPECT_EQ(Fill(BatteryImage(false, false)), "#00ff00");
}

TEST_F(ThemeTest, AFolderWithoutPermissionsFails) {
  Root.Write("first/Battery/Locked/normal.svg", Svg("#111111"));
  fs::permissions(Root.Path() + "/first/Battery/Locked", fs::perms::none);
  // Returns a bool instead of using EXPECT, because a failure recorded in the forked child would
  // not reach the parent, which sees only the exit status.
  auto Check = [this] {
    return !Battery.Load("Locked") && !Battery.LastError().empty() &&
           BatteryImage(false, false)->FindElement("percent");
  };
  if (geteuid() != 0) {
    EXPECT_TRUE(Check());
    return;
  }
  // Permissions do not bind root: load as an ordinary user in a child process.
  fs::permissions(Root.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  // mkdtemp gives access to the owner alone, so others were let into Root first; otherwise the
  // child would be stopped there and never reach "Locked".
  pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    // The group goes first, since after setuid the process no longer has the right to change it.
    bool Ok = setgid(65534) == 0 && setuid(65534) == 0 && Check();
    // _exit leaves at once. Returning would run the fixture's cleanup in the child, deleting the
    // folder the parent still uses, and then go on with the remaining tests a second time.
    _exit(Ok ? 0 : 1);
  }
  int Status = 0;
  waitpid(Child, &Status, 0);
  // A child killed by a signal has not exited normally and so counts as a failure too.
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

TEST_F(ThemeTest, TextEncodingsFollowTheByteOrderMark) {
  std::string Text = Svg("#ffffff", "<text id=\"t\">\xC3\xA9</text>");  // e acute
  std::string Le = "\xFF\xFE", Be = "\xFE\xFF";
  // Builds both UTF-16 forms by hand. The text is ASCII but for the pair C3 A9, which becomes the
  // single unit 00E9 and uses up a second input byte; "<" becomes 3C 00 in Le and 00 3C in Be.
  for (std::size_t I = 0; I < Text.size(); ++I) {
    char16_t U = std::uint8_t(Text[I]);
    if (U == 0xC3) U = 0xE9, ++I;
    Le += std::string{char(U & 0xFF), char(U >> 8)};
    Be += std::string{char(U >> 8), char(U & 0xFF)};
  }
  std::string Latin1 = Text;
  // A lone E9 followed by "<" is not well-formed UTF-8, so without a byte-order mark the file is
  // read as Latin-1.
  Latin1.replace(Latin1.find("\xC3\xA9"), 2, "\xE9");
  for (const std::string& Bytes : {std::string("\xEF\xBB\xBF") + Text, Le, Be, Latin1}) {
    Root.Write("first/Battery/Enc/normal.svg", Bytes);
    ASSERT_TRUE(Battery.Load("Enc")) << Battery.LastError();
    EXPECT_EQ(BatteryImage(false, false)->FindElement("t").Text(), "\xC3\xA9");
    EXPECT_EQ(Fill(BatteryImage(false, false)), "#00ff00");
  }
}

TEST_F(ThemeTest, LockKeyFilesSetHasNumAndHasScroll) {
  Root.Write("first/Toggle/CapsScroll/main.svg", Svg("#111111"));
  Root.Write("first/Toggle/CapsScroll/scroll.svg", Svg("#333333"));
  ASSERT_TRUE(Toggle.Load("CapsScroll"));
  EXPECT_FALSE(Toggle.HasNum());
  EXPECT_TRUE(Toggle.HasScroll());
  EXPECT_EQ(Fill(Toggle.GetImage(0)), "#111111");
  EXPECT_EQ(Fill(Toggle.GetImage(2)), "#333333");
  // An index with no file of its own draws main.svg; 1 stands for num.svg and 2 for scroll.svg.
  EXPECT_EQ(Fill(Toggle.GetImage(7)), "#111111");

  Root.Write("first/Toggle/All/main.svg", Svg("#111111"));
  Root.Write("first/Toggle/All/num.svg", Svg("#ffffff"));
  // main.svg and num.svg are good, yet one unreadable file must reject the folder as a whole.
  Root.Write("first/Toggle/All/scroll.svg", "not xml");
  EXPECT_FALSE(Toggle.Load("All"));
  EXPECT_FALSE(Toggle.HasNum()) << "a failed load leaves both flags off";
  EXPECT_FALSE(Toggle.HasScroll());
  EXPECT_TRUE(Toggle.GetImage(0)->FindElement("capsOn"));
  EXPECT_EQ(Toggle.Colors(), (std::vector<TColorPair>{{"#ffffff", "#000000"}}));

  Root.Write("first/Toggle/All/scroll.svg", Svg("#333333"));
  ASSERT_TRUE(Toggle.Load("All"));
  EXPECT_TRUE(Toggle.HasNum());
  Toggle.SetIsDark(true);
  EXPECT_EQ(Fill(Toggle.GetImage(1)), "#ffffff") << "no dark file: white stays, and there is no black to colour";
}

TEST_F(ThemeTest, LoadingTwiceGivesIdenticalNewDocuments) {
  Root.Write("first/Battery/Twice/normal.svg", Svg("#ffffff"));
  ASSERT_TRUE(Battery.Load("Twice"));
  ISVGRoot First = BatteryImage(false, false);
  std::string Text = First->SaveToText();
  ASSERT_TRUE(Battery.Load("Twice"));
  ISVGRoot Second = BatteryImage(false, false);
  // The saved texts are equal, so this inequality compares the document objects and not their
  // content.
  EXPECT_NE(First, Second) << "a reload replaces the documents";
  EXPECT_EQ(Second->SaveToText(), Text);
  EXPECT_EQ(First->SaveToText(), Text) << "an old reference keeps its document";
}

TEST(ThemeText, ReplaceAllAndLines) {
  struct Case {
    std::string Text, From, To, Want;
  } Cases[] = {
      {"aXbXXc", "X", "XX", "aXXbXXXXc"},  // longer
      {"aXXbXXXXc", "XX", "X", "aXbXXc"},  // shorter
      {"#fff#ffff", "#fff", "#000", "#000#000f"},
      {"aXXXb", "XX", "", "aXb"},  // left to right, no overlaps
      {"abc", "", "y", "abc"},
      {"abc", "d", "yy", "abc"},
      {"", "a", "b", ""},
  };
  // The scan never looks again at what it has written, so "X" to "XX" ends. An empty From changes
  // nothing and still counts as success.
  for (const Case& C : Cases) {
    std::string S = C.Text;
    EXPECT_TRUE(ReplaceAll(S, C.From, C.To));
    EXPECT_EQ(S, C.Want) << C.Text << " " << C.From << "->" << C.To;
  }
  std::string S = "aXbX";
  // Two replacements of one byte by three turn 4 bytes into 8. A limit of 8 accepts that, so the
  // limit itself is allowed.
  EXPECT_FALSE(ReplaceAll(S, "X", "123", 7)) << "8 bytes would exceed 7";
  EXPECT_EQ(S, "aXbX") << "a refused replacement leaves the text alone";
  EXPECT_TRUE(ReplaceAll(S, "X", "123", 8));
  EXPECT_EQ(S, "a123b123");
  // CRLF ends one line, not two, and a line end at the very end of the text adds no empty line
  // after it.
  EXPECT_EQ(SplitLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(SplitLines("a\rb\r\rc\r"), (std::vector<std::string>{"a", "b", "", "c"})) << "bare CR line ends";
  EXPECT_EQ(SplitLines("a\r\n\rb\n\r"), (std::vector<std::string>{"a", "", "b", ""})) << "mixed line ends";
  // The length is passed because the bytes include a zero, which would cut off a plain literal.
  // The units D83D and DE00 combine to U+1F600.
  EXPECT_EQ(DecodeThemeText(std::string_view("\xFF\xFE\x3D\xD8\x00\xDE", 6)), "\xF0\x9F\x98\x80") << "a surrogate pair";
  EXPECT_EQ(DecodeThemeText(std::string_view("\xFF\xFE\x00\xDE", 4)), "\xEF\xBF\xBD") << "a lone low surrogate";
  // Without a byte-order mark only well-formed UTF-8 stays as it is; anything else is Latin-1.
  EXPECT_EQ(DecodeThemeText("a\xEF\xBF\xBD"), "a\xEF\xBF\xBD") << "a real replacement character";
  // Each byte of the rejected sequence becomes a character of its own: ED gives C3 AD, A0 gives C2
  // A0 and 80 gives C2 80.
  EXPECT_EQ(DecodeThemeText("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80") << "an encoded surrogate";
  EXPECT_EQ(DecodeThemeText("\xE0\x80\xAF"), "\xC3\xA0\xC2\x80\xC2\xAF") << "an overlong form";
  EXPECT_EQ(DecodeThemeText("\xF4\x90\x80\x80"), "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80") << "past U+10FFFF";
}

}  // namespace
