/*
 * Examines a theme folder and collects findings in a TThemeReport: problems, warnings and neutral
 * notes. CheckThemeFolder looks at the name and the expected files, then runs CheckSvg on the SVGs
 * of the theme's kind. The decoded texts this gathers feed two later passes, one for misspelt ids
 * and colours and one that replays the "dark" file's replacements. Finally the theme class itself
 * loads the folder, and that result is recorded apart from the findings.
 */
#include "ThemeCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/SvgDocument.h"
#include "themes/SvgBudget.h"
#include "themes/svg/SvgRender.h"
#include "themes/Theme.h"
#include "themes/ThemeText.h"

namespace fs = std::filesystem;

namespace {

// The error_code form reports an unreadable path as absent instead of throwing. A folder of that
// name does not count as a file.
bool Exists(const fs::path& P) {
  std::error_code Ec;
  return fs::is_regular_file(P, Ec);
}

// Byte-order marks are tested first. Without one, text that decoding leaves unchanged was UTF-8
// already, and a change means the bytes were taken as Latin-1.
std::string Encoding(const std::string& Bytes) {
  if (Bytes.starts_with("\xEF\xBB\xBF")) return "UTF-8 with byte-order mark";
  if (Bytes.starts_with("\xFF\xFE")) return "UTF-16 little-endian";
  if (Bytes.starts_with("\xFE\xFF")) return "UTF-16 big-endian";
  return DecodeThemeText(Bytes) == Bytes ? "UTF-8" : "Latin-1 (not valid UTF-8)";
}

// One id and the effect reported for it. The tables below serve CheckSvg, NearMissId and
// WarnAboutSlips alike, so a new id has to be added in one place.
struct TIdRule {
  const char* Id;
  const char* Tag;  // required element name, or null for any
  const char* Effect;
};

const TIdRule BatteryIds[] = {{"percent", "text", "takes the percentage as its text"},
                              {"barH", "rect", "width scaled by the percentage"},
                              {"barV", "rect", "height scaled by the percentage, bottom edge kept"}};
const TIdRule ToggleIds[] = {{"capsOn", nullptr, "visible while Caps Lock is on"},
                             {"capsOff", nullptr, "visible while Caps Lock is off"},
                             {"numOn", nullptr, "visible while Num Lock is on"},
                             {"numOff", nullptr, "visible while Num Lock is off"},
                             {"scrollOn", nullptr, "visible while Scroll Lock is on"},
                             {"scrollOff", nullptr, "visible while Scroll Lock is off"}};

std::string Lower(std::string S) {
  // tolower is undefined for negative values, which a plain char can have for bytes above 0x7F;
  // hence the cast to unsigned char.
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

// At most one character inserted, removed or changed.
bool OneEditApart(const std::string& A, const std::string& B) {
  const std::string& Long = A.size() >= B.size() ? A : B;
  const std::string& Short = A.size() >= B.size() ? B : A;
  // Long is at least as long as Short, so the unsigned subtraction cannot wrap.
  if (Long.size() - Short.size() > 1) return false;
  std::size_t I = 0;
  while (I < Short.size() && Short[I] == Long[I]) ++I;
  if (Long.size() == Short.size()) return Long.compare(I + 1, std::string::npos, Short, I + 1) == 0 || I == Short.size();
  // Skips the extra character of Long and compares the rest. "barH" and "brH" part at index 1, and
  // "rH" equals "rH". I + 1 is at most Long.size(), so the position is valid.
  return Long.compare(I + 1, std::string::npos, Short, I) == 0;
}

// The acted-on id that Id was probably meant to be: the same but for letter case or
// one character. Empty when Id is one of them or close to none.
std::string NearMissId(const std::string& Id, TThemeKind Kind) {
  std::vector<std::string> Known;
  if (Kind == TThemeKind::tkBattery)
    for (const TIdRule& Rule : BatteryIds) Known.emplace_back(Rule.Id);
  else
    for (const TIdRule& Rule : ToggleIds) Known.emplace_back(Rule.Id);
  // A correct id is no near miss. It must be ruled out first, or it would be reported as a slip of
  // itself.
  if (std::find(Known.begin(), Known.end(), Id) != Known.end()) return {};
  // Letter case is tried over the whole table before any one-character slip, so "BARH" gives
  // "barH" and not its neighbour "barV". It also means that OneEditApart below gets strings that
  // differ.
  for (const std::string& K : Known)
    if (Lower(K) == Lower(Id)) return K;
  for (const std::string& K : Known)
    if (OneEditApart(Lower(K), Lower(Id))) return K;
  return {};
}

// Why a folder name cannot name a theme; control characters are shown escaped, since a
// line break in the report would pass for lines of its own.
std::string ThemeNameProblem(const std::string& Name) {
  std::string shown;
  bool control = false;
  // Read as unsigned char, so that the bytes of UTF-8 letters are not negative and taken for
  // control characters.
  for (unsigned char C : Name) {
    if (C < 0x20 || C == 0x7F) {
      char Hex[8];
      // A line feed becomes the four characters \x0A; with the closing null that fits in Hex.
      std::snprintf(Hex, sizeof Hex, "\\x%02X", C);
      shown += Hex;
      control = true;
    } else {
      shown += static_cast<char>(C);
    }
  }
  return "\"" + shown + "\" cannot be a theme name" +
         (control ? ": it holds a line break or another control character" : "");
}

// Every id attribute of the text, in document order.
std::vector<std::string> IdsOf(const std::string& Text) {
  // The whitespace in front keeps names such as "data-id" or "xml:id" from matching. Group 1 holds
  // a double-quoted value and group 2 a single-quoted one. The search runs over plain text, so an
  // id inside an SVG comment is found too.
  static const std::regex IdAttr(R"re([\s]id\s*=\s*(?:"([^"]*)"|'([^']*)'))re");
  std::vector<std::string> Ids;
  for (auto It = std::sregex_iterator(Text.begin(), Text.end(), IdAttr); It != std::sregex_iterator(); ++It)
    Ids.push_back((*It)[1].matched ? (*It)[1].str() : (*It)[2].str());
  return Ids;
}

// Reads and parses one SVG file and lists the ids the composer will act on. The
// decoded text joins Texts, for the checks of the "dark" file.
// What drawing the document would cost, judged as the program judges it before it draws.
void CheckBudget(const std::string& Name, const std::string& Text, TThemeReport& R) {
  if (const std::string Problem = SvgBudgetProblem(Text); !Problem.empty())
    R.Problems.push_back(Name + ": too costly to draw: " + Problem);
}

// Returns early for a file that is unreadable, empty or malformed. Texts therefore grows by one
// for a file that parsed and not otherwise, and CheckThemeFolder depends on that.
void CheckSvg(const fs::path& File, TThemeKind Kind, TThemeReport& R, std::vector<std::string>& Texts) {
  std::string Name = File.filename().string();
  std::ifstream F(File, std::ios::binary);
  if (!F) {
    R.Problems.push_back(Name + ": cannot be read (permissions?)");
    return;
  }
  std::string Bytes((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
  if (Bytes.empty()) {
    R.Problems.push_back(Name + ": the file is empty");
    return;
  }
  TSVGRootVCL Doc;
  try {
    Doc.Parse(DecodeThemeText(Bytes));
  } catch (const ESVGParseError& E) {
    R.Problems.push_back(Name + ": malformed SVG: " + E.what());
    return;
  }
  // The text searches below need the decoded form: in the raw bytes of a UTF-16 file they would
  // find nothing.
  std::string Text = DecodeThemeText(Bytes);
  CheckBudget(Name, Text, R);
  Texts.push_back(Text);
  std::string Facts = Name + ": " + Encoding(Bytes);
  ISVG Root = Doc.Root();
  if (IsUndefined(Root.ViewBox()))
    Facts += "; no viewBox (filled in from x, y, width and height: " + Root.Attribute("width") + " x " +
             Root.Attribute("height") + ")";
  else
    Facts += "; viewBox " + Root.Attribute("viewBox");
  // The search is for this exact spelling, because the replacement is by text; "#FFFFFF" or
  // "white" does not count.
  if (Text.find("#ffffff") == std::string::npos)
    Facts += "; no \"#ffffff\", so the light variant takes no accent colour";
  R.Notes.push_back(Facts);
  for (const std::string& Feature : SvgUnsupportedFeatures(Doc))
    R.Notes.push_back("warning: " + Name + ": " + Feature + " is not drawn by the built-in renderer");
  // Documents are drawn from memory with no base folder: nothing outside them is loaded.
  for (std::size_t Pos = Text.find("href="); Pos != std::string::npos; Pos = Text.find("href=", Pos + 5)) {
    // Text[Pos + 5] is the quote that opens the value, and the same character closes it. For
    // href="#a" Ref becomes #a. "xlink:href=" is found too, since it contains the same text. With
    // no closing quote the scan stops.
    std::size_t Start = Pos + 6, End = Text.find(Text[Pos + 5], Start);
    if (End == std::string::npos) break;
    std::string Ref = Text.substr(Start, End - Start);
    if (!Ref.starts_with("#") && !Ref.starts_with("data:"))
      R.Problems.push_back(Name + ": refers to \"" + Ref + "\", which Glowdock does not load (embed it as data:)");
  }

  // Set as soon as one id of the table is found, even on the wrong element, so that the closing
  // note appears just for documents the composer leaves alone.
  bool Any = false;
  auto Check = [&](const TIdRule& Rule) {
    ISVGElement E = Doc.FindElement(Rule.Id);
    if (!E) return;
    Any = true;
    // A null Tag accepts any element. On the wrong element the two kinds differ: a bar is ignored,
    // while "percent" still has its content replaced, so the messages differ as well.
    if (Rule.Tag && E.TagName() != Rule.Tag) {
      if (std::string(Rule.Tag) == "rect")
        R.Problems.push_back(Name + ": \"" + Rule.Id + "\" is a <" + E.TagName() + ">, not a <rect>: ignored");
      else
        R.Problems.push_back(Name + ": \"" + Rule.Id + "\" is a <" + E.TagName() + ">, not a <text>: its content is replaced");
      return;
    }
    R.Notes.push_back(Name + ": id \"" + Rule.Id + "\" <" + E.TagName() + ">: " + Rule.Effect);
  };
  if (Kind == TThemeKind::tkBattery)
    for (const TIdRule& Rule : BatteryIds) Check(Rule);
  else
    for (const TIdRule& Rule : ToggleIds) Check(Rule);
  // Goes over the text's ids, not the table's, because a misspelt id cannot be found by looking up
  // the right one.
  for (const std::string& Id : IdsOf(Text))
    if (std::string Meant = NearMissId(Id, Kind); !Meant.empty())
      R.Problems.push_back(Name + ": id \"" + Id + "\" is not acted on (ids are case-sensitive); probably meant \"" +
                           Meant + "\"");
  if (!Any) R.Notes.push_back(Name + ": no ids the composer acts on: drawn unchanged in every state");
}

// "#" and six hexadecimal digits: a colour as theme SVGs write it.
bool IsHexColour(const std::string& S) {
  return S.size() == 7 && S[0] == '#' &&
         std::all_of(S.begin() + 1, S.end(), [](char C) { return std::isxdigit(static_cast<unsigned char>(C)); });
}

// The "dark" file as Glowdock applies it: pairs in order over every SVG text. SvgTexts
// are the decoded texts of the theme's documents.
void CheckDarkFile(const fs::path& File, std::vector<std::string> SvgTexts, TThemeReport& R) {
  // SvgTexts came in by value, so the replacements made below alter this copy and not the caller's
  // texts.
  if (!Exists(File)) {
    R.Notes.push_back("dark: none (the dark variant differs only where the SVG says \"#000000\")");
    return;
  }
  std::string Text, Error;
  if (!ReadThemeText(File.string(), Text, Error)) {
    R.Problems.push_back("dark: " + Error);
    return;
  }
  // A battery theme serves for both kinds here; it is used just to load the pairs and count them.
  TBatteryTheme Probe;
  Probe.LoadColorPairs(File.string());
  R.Notes.push_back("dark: " + std::to_string(Probe.Colors().size()) + " colour pair(s)");
  int LineNo = 0;
  for (const std::string& Line : SplitLines(Text)) {
    // Counted before blank lines are skipped, so that they are included in the number reported.
    ++LineNo;
    if (Line.empty()) continue;
    const std::string Where = "dark: line " + std::to_string(LineNo) + " \"" + Line + "\"";
    const std::vector<std::string> Fields = SplitPairLine(Line);
    if (Fields.size() != 2) {
      R.Problems.push_back(Where + " is ignored (needs exactly one \"=\")");
      continue;
    }
    const std::string &From = Fields[0], &To = Fields[1];
    // Earlier pairs may make the colour a later one replaces: follow the texts as they
    // stand when this pair's turn comes, every pair applied as Glowdock applies it.
    bool Found = false, TooLong = false;
    for (std::string& Svg : SvgTexts) {
      // Must look before ReplaceAll changes the text. The loop goes on after a hit, since later
      // pairs need the remaining texts updated too. With #ffffff=#111111 followed by
      // #111111=#000000, the second pair finds the colour the first one made.
      Found = Found || (!From.empty() && Svg.find(From) != std::string::npos);
      TooLong = TooLong || !ReplaceAll(Svg, From, To, MaxThemeTextSize);
    }
    // Ends the check of the file: the texts are no longer in the state that later pairs would
    // meet.
    if (TooLong) {
      R.Problems.push_back(Where + " makes an SVG text longer than " + std::to_string(MaxThemeTextSize) +
                           " bytes: Glowdock shows the built-in theme instead");
      break;
    }
    // The tests form one chain, so a line gets at most one of these complaints. Empty sides come
    // first, then malformed colours, then a colour that occurs nowhere; the last is left out when
    // no SVG could be read.
    if (From.empty() || To.empty())
      R.Problems.push_back(Where + " has an empty side" +
                           (To.empty() ? ": it erases the colour, which leaves the dark variant blank" : ""));
    else if (!IsHexColour(From) || !IsHexColour(To))
      R.Problems.push_back(Where + ": \"" + (IsHexColour(From) ? To : From) +
                           "\" is not a colour \"#rrggbb\" (six hexadecimal digits)");
    else if (!Found && !SvgTexts.empty())
      R.Problems.push_back(Where + ": \"" + From +
                           "\" occurs in none of the theme's SVG files (matching is case-sensitive): the pair does nothing");
  }
}

// "#fff", "#FFFFFF", "white": the colour as "#rrggbb" in lower case; empty for anything else.
std::string CanonicalColour(std::string S) {
  // Doubles the digits of the short form: "#FA0" becomes "#ffaa00". The digits themselves are not
  // checked.
  S = Lower(S);
  if (S == "white") return "#ffffff";
  if (S == "black") return "#000000";
  if (S.size() == 4 && S[0] == '#') return std::string("#") + S[1] + S[1] + S[2] + S[2] + S[3] + S[3];
  return S.size() == 7 && S[0] == '#' ? S : std::string();
}

// The two slips theme authors make most, which the composer silently passes over:
// - an id that starts like one the composer acts on ("percentage" for "percent");
// - a colour that the icon colour ("#ffffff") or a "dark" pair is meant to replace,
//   spelt otherwise ("#fff", "#FFFFFF", "white"): the text replacement never finds it,
//   so that part keeps its colour on light panels.
void WarnAboutSlips(const std::vector<std::pair<std::string, std::string>>& Svgs, const fs::path& DarkFile,
                    TThemeKind Kind, TThemeReport& R) {
  std::vector<std::string> Known;
  if (Kind == TThemeKind::tkBattery)
    for (const TIdRule& Rule : BatteryIds) Known.emplace_back(Rule.Id);
  else
    for (const TIdRule& Rule : ToggleIds) Known.emplace_back(Rule.Id);
  // The spellings that are looked for literally: the icon colour and the left side of each "dark"
  // pair.
  std::vector<std::string> Replaced{"#ffffff"};
  if (Exists(DarkFile)) {
    TBatteryTheme Probe;
    Probe.LoadColorPairs(DarkFile.string());
    for (const TColorPair& Pair : Probe.Colors()) Replaced.push_back(Pair.first);
  }
  // Six digits are tried before three, and the lookahead refuses a longer run, so "#ffffff" is not
  // read as "#fff". The colour words need a delimiter in front and no letter or hyphen behind,
  // which keeps "white-space" out.
  static const std::regex Colour(R"re((#[0-9a-fA-F]{6}|#[0-9a-fA-F]{3})(?![0-9a-zA-Z])|[:="'\s](white|black)(?![a-zA-Z-]))re",
                                 std::regex::icase);
  for (const auto& [Name, Text] : Svgs) {
    for (const std::string& Id : IdsOf(Text)) {
      // Near misses are skipped because CheckSvg has reported them as problems already.
      if (std::find(Known.begin(), Known.end(), Id) != Known.end() || !NearMissId(Id, Kind).empty()) continue;
      // For longer ids that begin with a known one, whatever the case. "percentage" is three
      // letters too long for a near miss, yet starts with "percent". The first match ends the
      // search, so an id is warned about once.
      for (const std::string& K : Known)
        if (Id.size() > K.size() && Lower(Id).starts_with(Lower(K))) {
          R.Warnings.push_back(Name + ": id \"" + Id + "\" is not acted on; if it is meant to be \"" + K +
                               "\", rename it");
          break;
        }
    }
    // Spellings already reported for this file, so a colour used many times gives one warning.
    std::vector<std::string> Said;
    for (auto It = std::sregex_iterator(Text.begin(), Text.end(), Colour); It != std::sregex_iterator(); ++It) {
      const std::string Literal = (*It)[1].matched ? (*It)[1].str() : (*It)[2].str();
      const std::string Canon = CanonicalColour(Literal);
      // Target means that some replaced colour is the same one written differently; Matched means
      // that this very spelling is replaced as well. "#FFF" is a Target, since it equals
      // "#ffffff", and is warned about unless a "dark" pair names "#FFF" itself.
      const bool Target = std::any_of(Replaced.begin(), Replaced.end(),
                                      [&](const std::string& C) { return CanonicalColour(C) == Canon && C != Literal; });
      const bool Matched = std::find(Replaced.begin(), Replaced.end(), Literal) != Replaced.end();
      if (!Target || Matched || std::find(Said.begin(), Said.end(), Literal) != Said.end()) continue;
      Said.push_back(Literal);
      R.Warnings.push_back(Name + ": the colour \"" + Literal + "\" is \"" + Canon +
                           "\", but only that exact spelling is replaced (by the icon colour or a \"dark\" pair): "
                           "write \"" + Canon + "\" or it keeps its colour on light panels");
    }
  }
}

}  // namespace

// The files decide before the location does, and normal.svg wins if both are there. When nothing
// fits, Kind is left as the caller set it and the result is false.
bool GuessThemeKind(const std::string& Folder, TThemeKind& Kind) {
  fs::path P(Folder);
  if (Exists(P / "normal.svg")) return Kind = TThemeKind::tkBattery, true;
  if (Exists(P / "main.svg")) return Kind = TThemeKind::tkToggle, true;
  // Made absolute so that a relative name or "." still has a parent to look at. A trailing slash
  // leaves an empty file name, which the next step removes: "/x/Battery/Name/" becomes
  // "/x/Battery/Name", with parent "Battery".
  fs::path Full = fs::absolute(P).lexically_normal();
  if (Full.filename().empty()) Full = Full.parent_path();  // "Name/"
  std::string Parent = Full.parent_path().filename().string();
  if (Parent == "Battery") return Kind = TThemeKind::tkBattery, true;
  if (Parent == "Toggle") return Kind = TThemeKind::tkToggle, true;
  return false;
}

// A missing folder ends the check at once. Other findings are collected and the check goes on, so
// one run shows an author as much as possible.
TThemeReport CheckThemeFolder(const std::string& Folder, TThemeKind Kind) {
  TThemeReport R;
  R.Kind = Kind;
  R.Folder = Folder;
  fs::path P(Folder);
  std::error_code Ec;
  if (!fs::is_directory(P, Ec)) {
    R.Problems.push_back(Folder + ": no such folder");
    return R;
  }
  std::string Name = fs::absolute(P).lexically_normal().filename().string();
  if (Name.empty()) Name = fs::absolute(P).lexically_normal().parent_path().filename().string();
  if (!IsSafeThemeName(Name)) R.Problems.push_back(ThemeNameProblem(Name));

  bool Battery = Kind == TThemeKind::tkBattery;
  R.Notes.push_back(std::string(Battery ? "battery" : "lock-key") + " theme \"" + Name + "\"");
  const char* Required = Battery ? "normal.svg" : "main.svg";
  if (!Exists(P / Required)) R.Problems.push_back(std::string(Required) + ": missing (required)");
  if (Battery) {
    // Kept in a variable because the note on plugged.svg depends on it: charging.svg stands in
    // when present, otherwise normal.svg.
    bool Charging = Exists(P / "charging.svg");
    if (!Charging) R.Notes.push_back("charging.svg: none, normal.svg is drawn while charging");
    if (!Exists(P / "plugged.svg"))
      R.Notes.push_back(std::string("plugged.svg: none, ") + (Charging ? "charging.svg" : "normal.svg") +
                        " is drawn while plugged in");
  } else {
    R.Notes.push_back(Exists(P / "num.svg") ? "num.svg: Num Lock gets an icon of its own"
                                            : "num.svg: none, main.svg shows Num Lock");
    R.Notes.push_back(Exists(P / "scroll.svg") ? "scroll.svg: Scroll Lock gets an icon of its own"
                                               : "scroll.svg: none, main.svg shows Scroll Lock");
  }
  std::vector<std::string> Texts;
  // File names paired with their texts, for messages that must name the file; Texts has no names
  // and is handed over to CheckDarkFile.
  std::vector<std::pair<std::string, std::string>> Named;
  for (const char* File : {"normal.svg", "charging.svg", "plugged.svg", "main.svg", "num.svg", "scroll.svg"}) {
    // True when the file belongs to the kind being checked: both sides true for a battery theme
    // and its files, both false for a lock-key theme and the rest.
    bool Ours = Battery == (std::string(File) == "normal.svg" || std::string(File) == "charging.svg" ||
                            std::string(File) == "plugged.svg");
    if (!Ours || !Exists(P / File)) continue;
    CheckSvg(P / File, Kind, R, Texts);
    // Texts is longer just when CheckSvg accepted the file, so a failed one does not get paired
    // with the text of the file before it.
    if (Texts.size() > Named.size()) Named.emplace_back(File, Texts.back());
  }
  WarnAboutSlips(Named, P / "dark", Kind, R);
  // Last use of Texts, so it can be moved; Named holds copies of its own.
  CheckDarkFile(P / "dark", std::move(Texts), R);
  for (const char* Preview : {"preview_dark.png", "preview_light.png"}) {
    if (!Exists(P / Preview))
      R.Problems.push_back(std::string(Preview) + ": missing, so the theme is not listed in the settings window when it is " +
                           (std::string(Preview) == "preview_dark.png" ? "dark" : "light") +
                           " (\"glowdock-theme previews FOLDER\" makes both)");
  }

  // The program's own verdict.
  std::unique_ptr<TTheme> Theme;
  if (Battery)
    Theme = std::make_unique<TBatteryTheme>();
  else
    Theme = std::make_unique<TToggleTheme>();
  // Supplies default colours for light and dark alike, so the result does not depend on the
  // desktop's colours.
  Theme->SetColorSource([](bool) { return TThemeColors{}; });
  // Needs both a successful return and a folder that the theme kept. Problems found above do not
  // influence it, so a theme can load and still have some.
  R.Loads = Theme->LoadFolder(Folder) && !Theme->Folder().empty();
  if (!R.Loads && !Theme->LastError().empty())
    R.Problems.push_back("Glowdock shows the built-in theme instead: " + Theme->LastError());
  return R;
}
