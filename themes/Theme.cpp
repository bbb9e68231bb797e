/*
 * Finds theme folders and turns their SVG text into pairs of parsed documents, one for the normal
 * look and one for the dark look. A load creates fresh documents, reads the colour pairs into
 * FColors, then rewrites and parses the files; FColors must be filled first, because the dark text
 * is built from it. When a folder fails, the built-in theme is loaded over whatever was already
 * parsed, so a half-read folder is not left in use. GetImage then picks a document from the state
 * flags without loading anything.
 */
#include "themes/Theme.h"
#include "themes/SvgBudget.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "monitors/KxColorUtils.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "resources/Resources.h"
#include "themes/ThemeText.h"

namespace fs = std::filesystem;

namespace {

// Built on first use, so the list exists even when another file's static initialiser asks for it.
std::vector<std::string>& RootOverride() {
  static std::vector<std::string> Roots;
  return Roots;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsFile(const std::string& Path) {
  std::error_code Ec;
  return fs::is_regular_file(Path, Ec);
}

bool IsDirectory(const std::string& Path) {
  std::error_code Ec;
  return fs::is_directory(Path, Ec);
}

}  // namespace

// ---- folders ----

std::vector<std::string> ThemeRoots() {
  // The order decides which theme wins: FindThemeFolder stops at the first root that has the name,
  // so a theme beside the executable hides one of the same name in the user's data folder.
  if (!RootOverride().empty()) return RootOverride();
  std::vector<std::string> Roots{SpecialFolders::ExecutableFolder() + "/Themes",
                                 SpecialFolders::UserData() + "/glowdock/Themes"};
  for (const std::string& D : SpecialFolders::DataDirs()) Roots.push_back(D + "/glowdock/Themes");
  return Roots;
}

void SetThemeRoots(std::vector<std::string> Roots) { RootOverride() = std::move(Roots); }

bool IsSafeThemeName(const std::string& ThemeName) {
  // The name comes from a hand-edited file or a folder anyone may create: it must name a
  // folder directly under a root, and be one value of one line in the settings file.
  const auto control = [](unsigned char C) { return C < 0x20 || C == 0x7F; };
  // The lambda takes unsigned char because a UTF-8 byte such as 0xC3 is negative as a signed char
  // and would pass for a control character.
  return !ThemeName.empty() && ThemeName != "." && ThemeName != ".." &&
         ThemeName.find_first_of("/\\") == std::string::npos &&
         std::none_of(ThemeName.begin(), ThemeName.end(), control);
}

// A refused name gives the same empty result as an unknown one, so Load falls back to the built-in
// theme and still returns true. Kind is not checked here.
std::string FindThemeFolder(const std::string& Kind, const std::string& ThemeName) {
  if (!IsSafeThemeName(ThemeName)) return "";
  for (const std::string& Root : ThemeRoots()) {
    std::string Folder = Root + "/" + Kind + "/" + ThemeName;
    if (IsDirectory(Folder)) return Folder + "/";
  }
  return "";
}

std::vector<std::string> ThemeNames(const std::string& Kind) {
  std::set<std::string> Names;
  for (const std::string& Root : ThemeRoots()) {
    std::error_code Ec;
    // A root without this kind sets Ec and ends the loop at once. The increment sets Ec anew, so
    // an entry that is_directory could not examine is skipped without ending the scan.
    for (fs::directory_iterator It(Root + "/" + Kind, Ec), End; !Ec && It != End; It.increment(Ec)) {
      std::string Name = It->path().filename().string();
      if (IsSafeThemeName(Name) && It->is_directory(Ec)) Names.insert(Name);
    }
  }
  return {Names.begin(), Names.end()};
}

// ---- TTheme ----

TTheme::TTheme() : FColorSource(DefaultThemeColors) {}

// Asked again at every load, so a changed colour setting shows after the next load. The
// string_view compares the text; comparing the two char pointers would compare addresses.
TThemeColors TTheme::CurrentColors() const { return FColorSource(std::string_view(KindFolder()) == "Toggle"); }

bool TTheme::Load(const std::string& ThemeName) { return LoadFolder(FindThemeFolder(KindFolder(), ThemeName)); }

bool TTheme::LoadFolder(const std::string& FolderName) {
  CreateDocuments();
  FLastError.clear();
  FFolder.clear();
  std::string Folder = FolderName;
  if (!Folder.empty() && Folder.back() != '/') Folder += '/';
  // No folder is not an error: the built-in theme is the expected result and FLastError stays
  // empty.
  if (Folder.empty() || !IsDirectory(Folder)) {
    LoadDefault();
    return true;
  }
  try {
    LoadFromFolder(Folder, CurrentColors());
    // Set after the load succeeded, so FFolder stays empty whenever the built-in theme is in
    // place.
    FFolder = Folder;
    return true;
  } catch (const std::exception& E) {
    FLastError = E.what();
  }
  LogWarning("theme %s not loaded (%s); using the built-in theme", Folder.c_str(), FLastError.c_str());
  // Outside the try block: an exception from the built-in theme reaches the caller.
  LoadDefault();
  return false;
}

void TTheme::LoadColorPairs(const std::string& FileName) {
  // Cleared before the file is looked for, so a theme without a "dark" file does not inherit the
  // pairs of the previous one.
  FColors.clear();
  std::string Text, Error;
  std::error_code Ec;
  if (!fs::exists(FileName, Ec)) return;
  if (!ReadThemeText(FileName, Text, Error)) throw ETheme("dark: " + Error);
  for (const std::string& Line : SplitLines(Text)) {
    std::vector<std::string> Fields = SplitPairLine(Line);
    // Lines with another number of fields are skipped: "a=b=c" gives three. "a=" gives two, the
    // second empty, and so deletes "a" from the dark text.
    if (Fields.size() == 2) FColors.emplace_back(std::move(Fields[0]), std::move(Fields[1]));
  }
}

void TTheme::LoadVariants(const std::string& Text, bool Colorize, std::uint32_t LightColor, std::uint32_t DarkColor,
                          const ISVGRoot& Normal, const ISVGRoot& Dark) {
  std::string DarkText = Text;
  std::string NormalText = Text;
  // Refused before the renderer sees it: a document asking for too much would cost
  // seconds and gigabytes at every battery change.
  const auto checkBudget = [](const std::string& Svg) {
    if (const std::string Problem = SvgBudgetProblem(Svg); !Problem.empty())
      throw ESVGParseError("too costly to draw: " + Problem);
  };
  // The match is exact, so "#FFFFFF" in capitals keeps its colour.
  if (Colorize) ReplaceAll(NormalText, "#ffffff", ColorToHex("#", LightColor));
  checkBudget(NormalText);
  Normal->Parse(NormalText);
  // Pairs apply in file order, each to the result of the one before. The DarkColor step must come
  // last: the built-in pair turns "#ffffff" into "#000000", which then becomes DarkColor. When
  // something throws from here on, Normal already holds the new text, so the caller has to reload
  // both documents.
  for (const TColorPair& P : FColors)
    if (!ReplaceAll(DarkText, P.first, P.second, MaxThemeTextSize))
      throw ETheme("dark: the colour pairs make the text longer than " + std::to_string(MaxThemeTextSize) + " bytes");
  if (Colorize) ReplaceAll(DarkText, "#000000", ColorToHex("#", DarkColor));
  // The colour pairs may change any text, numbers of a dash pattern too.
  if (DarkText != NormalText) checkBudget(DarkText);
  Dark->Parse(DarkText);
}

void TTheme::LoadVariantsFromFile(const std::string& FileName, bool Colorize, std::uint32_t LightColor,
                                  std::uint32_t DarkColor, const ISVGRoot& Normal, const ISVGRoot& Dark) {
  std::string Name = fs::path(FileName).filename().string();
  std::string Text, Error;
  std::error_code Ec;
  if (!fs::exists(FileName, Ec)) throw ETheme(Name + ": no such file");
  if (!ReadThemeText(FileName, Text, Error)) throw ETheme(Name + ": " + Error);
  try {
    LoadVariants(Text, Colorize, LightColor, DarkColor, Normal, Dark);
  } catch (const ESVGParseError& E) {
    // Raised again with the same type, now naming the file, since the parser sees just the text.
    throw ESVGParseError(Name + ": " + E.what());
  }
}

void TTheme::LoadBuiltIn(const char* Resource, const ISVGRoot& Normal, const ISVGRoot& Dark,
                         const TThemeColors& Colors) {
  std::string_view Data = FindResource(Resource, "RCDATA");
  LoadVariants(DecodeThemeText(Data), true, Colors.Light, Colors.Dark, Normal, Dark);
}

// ---- TBatteryTheme ----

TBatteryTheme::TBatteryTheme() { CreateDocuments(); }

// Called from this class's constructor as well: during TTheme's constructor the object is not yet
// a TBatteryTheme, so a virtual call there could not reach this version.
void TBatteryTheme::CreateDocuments() {
  FNormal = NewSVGRoot();
  FCharging = NewSVGRoot();
  FPluggedIn = NewSVGRoot();
  FNormalDark = NewSVGRoot();
  FChargingDark = NewSVGRoot();
  FPluggedInDark = NewSVGRoot();
}

void TBatteryTheme::LoadDefault() {
  FColors = {{"#ffffff", "#000000"}, {"#05e02e", "#05D51B"}};
  TThemeColors C = CurrentColors();
  LoadBuiltIn("NORMAL", FNormal, FNormalDark, C);
  LoadBuiltIn("CHARGING", FCharging, FChargingDark, C);
  LoadBuiltIn("PLUGGED", FPluggedIn, FPluggedInDark, C);
}

void TBatteryTheme::LoadFromFolder(const std::string& Folder, const TThemeColors& C) {
  LoadColorPairs(Folder + "dark");
  // The fallbacks chain: plugged.svg, else the file chosen for charging, else normal.svg. A folder
  // with normal.svg alone loads it three times, into separate documents. A missing normal.svg
  // fails the whole load.
  std::string Charging = IsFile(Folder + "charging.svg") ? "charging.svg" : "normal.svg";
  std::string Plugged = IsFile(Folder + "plugged.svg") ? "plugged.svg" : Charging;
  LoadVariantsFromFile(Folder + "normal.svg", true, C.Light, C.Dark, FNormal, FNormalDark);
  LoadVariantsFromFile(Folder + Charging, true, C.Light, C.Dark, FCharging, FChargingDark);
  LoadVariantsFromFile(Folder + Plugged, true, C.Light, C.Dark, FPluggedIn, FPluggedInDark);
}

ISVGRoot TBatteryTheme::GetImage(int) {
  // Charging counts only together with plugged; with FIsCharging set alone the normal document is
  // returned.
  if (FIsPlugged && FIsCharging) return FIsDark ? FChargingDark : FCharging;
  if (FIsPlugged) return FIsDark ? FPluggedInDark : FPluggedIn;
  return FIsDark ? FNormalDark : FNormal;
}

// ---- TToggleTheme ----

TToggleTheme::TToggleTheme() { CreateDocuments(); }

void TToggleTheme::CreateDocuments() {
  FCaps = NewSVGRoot();
  FNum = NewSVGRoot();
  FScroll = NewSVGRoot();
  FCapsDark = NewSVGRoot();
  FNumDark = NewSVGRoot();
  FScrollDark = NewSVGRoot();
}

void TToggleTheme::LoadDefault() {
  FColors = {{"#ffffff", "#000000"}};
  LoadBuiltIn("MAIN", FCaps, FCapsDark, CurrentColors());
  // The built-in theme draws Caps alone. Clearing the flags also hides a Num document already
  // parsed from a folder that failed later, at scroll.svg for example.
  FHasNum = false;
  FHasScroll = false;
}

void TToggleTheme::LoadFromFolder(const std::string& Folder, const TThemeColors& C) {
  FHasNum = false;
  FHasScroll = false;
  LoadColorPairs(Folder + "dark");
  LoadVariantsFromFile(Folder + "main.svg", true, C.Light, C.Dark, FCaps, FCapsDark);
  if (IsFile(Folder + "num.svg")) {
    LoadVariantsFromFile(Folder + "num.svg", true, C.Light, C.Dark, FNum, FNumDark);
    // Set after the parse, so the flag never announces a document that failed to load.
    FHasNum = true;
  }
  if (IsFile(Folder + "scroll.svg")) {
    LoadVariantsFromFile(Folder + "scroll.svg", true, C.Light, C.Dark, FScroll, FScrollDark);
    FHasScroll = true;
  }
}

// The Has flags are not consulted: ask HasNum or HasScroll before using index 1 or 2.
ISVGRoot TToggleTheme::GetImage(int Index) {
  switch (Index) {
    case 1: return FIsDark ? FNumDark : FNum;
    case 2: return FIsDark ? FScrollDark : FScroll;
    default: return FIsDark ? FCapsDark : FCaps;
  }
}
