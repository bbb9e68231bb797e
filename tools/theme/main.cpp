// glowdock-theme: checks a theme folder the way Glowdock loads it, draws every state
// into a contact sheet, writes the settings window's previews and exports tray icons.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "Compare.h"
#include "Sheets.h"
#include "ThemeCheck.h"
#include "settings/GlobalSetting.h"
#include "themes/IconUtils.h"
#include "themes/Theme.h"
#include "themes/svg/SvgRender.h"

namespace fs = std::filesystem;

namespace {

const char* Usage = R"(Usage: glowdock-theme COMMAND FOLDER [ARGUMENTS] [OPTIONS]

FOLDER is a theme folder (its kind is guessed from normal.svg or main.svg, or from a
parent folder named Battery or Toggle), or builtin:battery / builtin:toggle.

Commands:
  check FOLDER                 list what the folder holds, the ids the composer acts on
                               and every problem; exit status 1 when there are problems
  sheet FOLDER OUT.png         contact sheet of every state, light and dark variant,
                               at 96, 144 and 192 DPI (see --dpi)
  previews FOLDER              write preview_dark.png and preview_light.png (see --out)
  export FOLDER OUT.ico        the exact tray icon file of one state
  render FILE.svg -o OUT.png   any SVG file as a square picture (see --size); what the
                               built-in renderer leaves out is named on standard error
  compare FILE.svg...          draws each file with both engines at each --size and prints
                               one line per file and size: the largest channel difference,
                               the pixels more than 16 levels apart, "in" when every feature
                               is drawn by the built-in renderer (else "out"), the size and
                               the file; -o DIR writes the pictures side by side there

Options:
  -h, --help                   show this help and exit
  -V, --version                show the version and exit
  --kind battery|toggle        the theme's kind when it cannot be guessed
  --colors LIGHT,DARK          the two theme colours as rrggbb (default ffffff,1b1b1b)
  --palette N                  the colours of palette entry N of the settings (0..8)
  --accent                     the desktop's accent colours
  --dpi N[,N...]               pixels per inch (export: one value, default 96)
  --out DIR                    previews: the folder to write into (default FOLDER)
  --dark                       export: the dark variant (for a light taskbar)
  --percent P                  export, battery: the percentage (default 100)
  --charging, --plugged        export, battery: the power state
  --renderer own|system        the SVG engine that draws: the built-in renderer (the one
                               Windows uses) or the system's SVG library (default system)
  --size N                     render: the picture's side in pixels (default 48)
  -o OUT.png                   render: the file to write
  --icon main|num|scroll       export, lock keys: which document (default main)
  --keys caps,num,scroll       export, lock keys: the keys that are on (default none)
)";

// Filled by ParseArgs and read by the commands. Kind is the exception: without --kind, or with a
// builtin: name, it is settled later by LoadTheme or Check, which is why those two take the
// options by non-const reference.
struct TOptions {
  std::string Command, Folder, Output, OutDir;
  bool HasKind = false;
  TThemeKind Kind = TThemeKind::tkBattery;
  // Both colours are ARGB with full alpha, the light one first; every option that sets them keeps
  // that order.
  TThemeColors Colors{0xFFFFFFFF, 0xFF1B1B1B};
  bool Accent = false;
  // Empty means --dpi was not given: sheet then draws 96, 144 and 192, and export uses 96.
  std::vector<int> Dpis;
  TIconState State;
  bool Dark = false;
  std::vector<int> Sizes;
  std::vector<std::string> Files;
};

// Code 2 is a usage error: one line that names what was wrong, with the pointer to the help.
[[noreturn]] void Fail(const std::string& Message, int Code = 2) {
  // Being noreturn, this lets callers go on without a return of their own. Only code 2 gets the
  // pointer to the help; failures of files and themes pass 1, where the help text would not be of
  // use.
  std::fprintf(stderr, "glowdock-theme: %s%s\n", Message.c_str(), Code == 2 ? " (try 'glowdock-theme --help')" : "");
  std::exit(Code);
}

// "--help > /dev/full" must not end with success.
[[noreturn]] void PrintAndExit(const std::string& Text) {
  // fputs may do no more than fill the buffer, so a failed write can first show up in the fflush
  // below.
  std::fputs(Text.c_str(), stdout);
  if (std::fflush(stdout) != 0) Fail("cannot write to standard output", 1);
  std::exit(0);
}

// Splits at commas and keeps empty parts: "a,,b" gives "a", "" and "b", and an empty string gives
// one empty part. The result therefore has at least one element, and rejecting empty parts is left
// to the callers.
std::vector<std::string> Split(const std::string& S) {
  std::vector<std::string> Parts;
  std::size_t Start = 0;
  for (;;) {
    std::size_t Comma = S.find(',', Start);
    // Without a further comma, Comma is npos; the count is then still larger than what is left,
    // and substr cuts it to the end of the string.
    Parts.push_back(S.substr(Start, Comma - Start));
    if (Comma == std::string::npos) return Parts;
    Start = Comma + 1;
  }
}

// Accepts a decimal number only if it takes up the whole string: End stops at the first character
// not read, so "12x" fails on *End. An empty string needs its own test, because there *End is
// already zero.
int ToInt(const std::string& S, const char* What) {
  char* End = nullptr;
  long V = std::strtol(S.c_str(), &End, 10);
  // strtol returns LONG_MIN or LONG_MAX on overflow, so the range test catches that too and the
  // cast to int cannot lose bits.
  if (S.empty() || *End || V < -100000 || V > 100000) Fail(std::string("bad ") + What + ": " + S);
  return int(V);
}

// Turns rrggbb, with or without a leading #, into opaque ARGB: "#1b1b1b" becomes 0xFF1B1B1B. The
// length test rules out short forms such as "fff".
std::uint32_t ToColor(const std::string& S) {
  std::string Hex = S.starts_with("#") ? S.substr(1) : S;
  char* End = nullptr;
  unsigned long V = std::strtoul(Hex.c_str(), &End, 16);
  if (Hex.size() != 6 || *End) Fail("bad colour: " + S + " (rrggbb)");
  return 0xFF000000u | std::uint32_t(V);
}

// Options and positional arguments may be mixed in any order; the positional ones are collected
// and counted only after the loop, once the command is known. A repeated option with one value
// overwrites the earlier one, while --dpi and --size add to their lists.
TOptions ParseArgs(int Argc, char** Argv) {
  TOptions O;
  std::vector<std::string> Positional;
  for (int I = 1; I < Argc; ++I) {
    std::string A = Argv[I];
    auto Value = [&]() -> std::string {
      if (I + 1 >= Argc) Fail(A + " needs a value");
      return Argv[++I];
    };
    if (A == "--help" || A == "-h") {
      PrintAndExit(Usage);
    } else if (A == "--version" || A == "-V") {
      PrintAndExit(std::string("glowdock-theme ") + BuildInfo::Version + "\n");
    } else if (A == "--kind") {
      std::string K = Value();
      if (K != "battery" && K != "toggle") Fail("--kind is battery or toggle");
      O.HasKind = true;
      O.Kind = K == "battery" ? TThemeKind::tkBattery : TThemeKind::tkToggle;
    } else if (A == "--colors") {
      auto C = Split(Value());
      if (C.size() != 2) Fail("--colors takes LIGHT,DARK");
      O.Colors = {ToColor(C[0]), ToColor(C[1])};
    } else if (A == "--palette") {
      int N = ToInt(Value(), "palette index");
      // True asks for the light colour and false for the dark one. This writes the same field as
      // --colors, so the later of the two options wins.
      O.Colors = {TGlobalSetting::PaletteColor(std::uint32_t(N), true), TGlobalSetting::PaletteColor(std::uint32_t(N), false)};
    } else if (A == "--accent") {
      // Only a flag: LoadTheme lets it override --colors and --palette wherever it stands on the
      // command line.
      O.Accent = true;
    } else if (A == "--dpi") {
      for (const std::string& D : Split(Value())) {
        int Dpi = ToInt(D, "DPI");
        // At 16 pixels for 96 DPI, the lower limit of 6 still gives an icon 1 pixel wide (6 * 16 /
        // 96), and 9600 gives 1600.
        if (Dpi < 6 || Dpi > 9600) Fail("DPI out of range: " + D);
        O.Dpis.push_back(Dpi);
      }
    } else if (A == "--renderer") {
      std::string R = Value();
      if (R != "own" && R != "system") Fail("--renderer is own or system");
      // Sets a default for the whole process instead of an option field. That works because
      // parsing ends before any command loads or draws a document.
      SetDefaultSvgRenderer(R == "own" ? &NewOwnSvgRenderer : nullptr);
    } else if (A == "--size") {
      for (const std::string& N : Split(Value())) {
        O.Sizes.push_back(ToInt(N, "size"));
        if (O.Sizes.back() < 1 || O.Sizes.back() > 4096) Fail("--size is 1 to 4096");
      }
    } else if (A == "-o") {
      O.Output = Value();
    } else if (A == "--out") {
      O.OutDir = Value();
    } else if (A == "--dark") {
      O.Dark = true;
    } else if (A == "--percent") {
      O.State.Percent = ToInt(Value(), "percentage");
      if (O.State.Percent < 0 || O.State.Percent > 100) Fail("--percent is 0 to 100");
    } else if (A == "--charging") {
      // Charging implies plugged in. --plugged leaves Charging alone, so the two options can come
      // in either order.
      O.State.Charging = O.State.Plugged = true;
    } else if (A == "--plugged") {
      O.State.Plugged = true;
    } else if (A == "--icon") {
      std::string Icon = Value();
      // "caps" is another name for the main document; both map to index 0.
      std::map<std::string, int> Index{{"main", 0}, {"caps", 0}, {"num", 1}, {"scroll", 2}};
      if (!Index.count(Icon)) Fail("--icon is main, num or scroll");
      O.State.Index = Index[Icon];
    } else if (A == "--keys") {
      // An empty part or "none" changes nothing, so "--keys none" leaves the keys as they were.
      // Keys from repeated options add up.
      for (const std::string& K : Split(Value())) {
        if (K == "caps") O.State.Caps = true;
        else if (K == "num") O.State.Num = true;
        else if (K == "scroll") O.State.Scroll = true;
        else if (!K.empty() && K != "none") Fail("unknown key: " + K);
      }
    } else if (A.size() > 1 && A[0] == '-') {
      // A lone "-" does not get here, since the test asks for more than one character; it counts
      // as a positional argument.
      Fail("unknown option '" + A + "'");
    } else {
      Positional.push_back(A);
    }
  }
  if (Positional.empty()) Fail("no command");
  O.Command = Positional[0];
  // Filled in before any command returns, so Render can read the first size and Compare has at
  // least one to loop over.
  if (O.Sizes.empty()) O.Sizes.push_back(48);
  if (O.Command == "render") {
    if (Positional.size() != 2) Fail("render takes one SVG file");
    if (O.Output.empty()) Fail("render needs -o OUT.png");
    if (O.Sizes.size() != 1) Fail("render takes one size");
    // For render this field holds the path of the SVG file, not a folder.
    O.Folder = Positional[1];
    return O;
  }
  if (O.Command == "compare") {
    // An empty list is allowed here: Compare then reads the file names from standard input.
    O.Files.assign(Positional.begin() + 1, Positional.end());
    return O;
  }
  bool NeedsOutput = O.Command == "sheet" || O.Command == "export";
  if (O.Command != "check" && O.Command != "previews" && !NeedsOutput) Fail("unknown command " + O.Command);
  // The count includes the command itself: "check FOLDER" makes 2, "sheet FOLDER OUT.png" makes 3.
  if (Positional.size() != (NeedsOutput ? 3u : 2u)) Fail("wrong number of arguments for " + O.Command);
  O.Folder = Positional[1];
  if (NeedsOutput) O.Output = Positional[2];
  return O;
}

// Loads the theme as Glowdock does; exits when the folder would not load.
std::unique_ptr<TTheme> LoadTheme(TOptions& O) {
  // The built-in names carry their own kind, which replaces one given with --kind. The 8 below is
  // the length of "builtin:".
  bool BuiltIn = O.Folder.starts_with("builtin:");
  if (BuiltIn) {
    std::string K = O.Folder.substr(8);
    if (K != "battery" && K != "toggle") Fail("builtin:battery or builtin:toggle");
    O.Kind = K == "battery" ? TThemeKind::tkBattery : TThemeKind::tkToggle;
  } else if (!O.HasKind && !GuessThemeKind(O.Folder, O.Kind)) {
    Fail(O.Folder + ": neither normal.svg nor main.svg found; name the kind with --kind", 1);
  }
  std::unique_ptr<TTheme> Theme;
  // The class follows O.Kind, and main later casts to TToggleTheme on the strength of the same
  // field. Kind must not change after this point.
  if (O.Kind == TThemeKind::tkBattery)
    Theme = std::make_unique<TBatteryTheme>();
  else
    Theme = std::make_unique<TToggleTheme>();
  // A copy for the lambda to capture by value, so the theme's colour source does not depend on the
  // lifetime of O. The lambda ignores its argument and returns the same pair each time.
  TThemeColors Colors = O.Colors;
  if (O.Accent)
    Theme->SetColorSource(DefaultThemeColors);
  else
    Theme->SetColorSource([Colors](bool) { return Colors; });
  if (BuiltIn) {
    Theme->LoadDefault();
    return Theme;
  }
  std::error_code Ec;
  // With an error code the call does not throw; a missing path and a plain file both come out as
  // false.
  if (!fs::is_directory(O.Folder, Ec)) Fail(O.Folder + ": no such folder", 1);
  if (!Theme->LoadFolder(O.Folder)) Fail(O.Folder + ": " + Theme->LastError() + " (run 'check' for details)", 1);
  return Theme;
}

// Goes through CheckThemeFolder and not LoadTheme, which would exit with a single error; this way
// all the problems in the report are listed. Warnings are printed but leave the exit status at 0.
int Check(TOptions& O) {
  if (!O.HasKind && !GuessThemeKind(O.Folder, O.Kind)) {
    std::printf("%s\n  problem: neither normal.svg nor main.svg found; name the kind with --kind\n", O.Folder.c_str());
    return 1;
  }
  TThemeReport R = CheckThemeFolder(O.Folder, O.Kind);
  std::printf("%s\n", R.Folder.c_str());
  for (const std::string& N : R.Notes) std::printf("  %s\n", N.c_str());
  for (const std::string& W : R.Warnings) std::printf("  warning: %s\n", W.c_str());
  for (const std::string& P : R.Problems) std::printf("  problem: %s\n", P.c_str());
  // The "OK" format has no place for the count; printf evaluates the surplus argument and ignores
  // it.
  std::printf(R.Problems.empty() ? "OK\n" : "%zu problem(s)\n", R.Problems.size());
  return R.Problems.empty() ? 0 : 1;
}

// Exits on failure, so callers need no result to test. When previews fails on its second picture,
// the first one stays on disk.
void Write(const TArgbBitmap& B, const std::string& File) {
  std::string Error;
  if (B.Empty()) Fail(File + ": nothing to draw", 1);
  if (!SavePng(B, File, Error)) Fail(Error, 1);
  std::printf("wrote %s (%d x %d)\n", File.c_str(), B.Width(), B.Height());
}

// Any SVG file, drawn as the tray draws a theme document: its own size and viewBox
// mapped onto a Size x Size square.
int Render(const TOptions& O) {
  std::ifstream F(O.Folder, std::ios::binary);
  if (!F) Fail(O.Folder + ": cannot be read", 1);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  std::string Text((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
  TSVGRootVCL Doc;
  try {
    Doc.Parse(Text);
  } catch (const ESVGParseError& E) {
    Fail(O.Folder + ": malformed SVG: " + E.what(), 1);
  }
  // Printed whichever engine is selected, and only as a notice: the picture is still drawn and the
  // exit status does not change.
  for (const std::string& Feature : SvgUnsupportedFeatures(Doc))
    std::fprintf(stderr, "glowdock-theme: %s: %s is not drawn by the built-in renderer\n", O.Folder.c_str(),
                 Feature.c_str());
  // Has to come before Render, as it maps the document onto the square target.
  FitToTarget(Doc);
  const int Size = O.Sizes[0];
  // The vector starts as zeros, so pixels the renderer does not touch stay fully transparent. A
  // row takes Size * 4 bytes, 192 for the default size of 48.
  std::vector<std::uint32_t> Pixels(std::size_t(Size) * Size);
  if (!Doc.Render(Pixels.data(), Size, Size, Size * 4))
    std::fprintf(stderr, "glowdock-theme: %s: the renderer drew nothing\n", O.Folder.c_str());
  TArgbBitmap B(Size, Size);
  TIconCreator::BitmapToGPBitmap(Pixels.data(), Size * 4, B);
  Write(B, O.Output);
  return 0;
}

// One line per file and size; a file that either engine refuses gets "refused" and why.
int Compare(const TOptions& O) {
  // A copy, because the options are const and names from standard input may have to be added.
  std::vector<std::string> Files = O.Files;
  if (Files.empty())  // the file names on standard input, one a line (corpus runs)
    for (std::string Line; std::getline(std::cin, Line);)
      if (!Line.empty()) Files.push_back(Line);
  if (!O.Output.empty()) {
    std::error_code Ec;
    fs::create_directories(O.Output, Ec);
  }
  for (const std::string& File : Files) {
    std::ifstream F(File, std::ios::binary);
    std::string Text((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
    for (int Size : O.Sizes) {
      TArgbBitmap Picture;
      // The side-by-side picture is asked for only when -o named a folder; otherwise the null
      // pointer leaves just the figures.
      TEngineComparison R = CompareEngines(Text, Size, O.Output.empty() ? nullptr : &Picture);
      // A refused file gets its line for this size and the run goes on; the exit status stays 0.
      if (!R.Parsed) {
        std::printf("refused %d %s\t%s\n", Size, File.c_str(), R.Error.c_str());
        continue;
      }
      std::string Missing;
      for (const std::string& U : R.Unsupported) Missing += (Missing.empty() ? "" : "; ") + U;
      // The tab sets the file name, which may contain spaces, apart from the last column. That
      // column says "blank" if R.Blank is set, and otherwise lists the unsupported features, so it
      // is empty for a file that is fully covered.
      std::printf("%d %d %s %d %s\t%s\n", R.MaxDifference, R.Differing, R.Unsupported.empty() ? "in" : "out", Size,
                  File.c_str(), R.Blank ? "blank" : Missing.c_str());
      if (!O.Output.empty()) {
        std::string Error;
        // The name joins the file's stem and the size: icons/a.svg at 48 becomes a-48.png in the
        // output folder.
        std::string Out = (fs::path(O.Output) / (fs::path(File).stem().string() + "-" + std::to_string(Size) + ".png")).string();
        if (!SavePng(Picture, Out, Error)) Fail(Error, 1);
      }
    }
    // Flushed after each file, so a long run shows its progress through a pipe and finished lines
    // survive if a later file brings the process down.
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int Argc, char** Argv) {
  // Without arguments the help goes to standard error with status 2, whereas --help prints it to
  // standard output and succeeds.
  if (Argc < 2) {
    std::fputs(Usage, stderr);
    return 2;
  }
  // ParseArgs has already refused unknown commands, so the last branch below can only be export.
  // The three commands handled first do their own reading and need no loaded theme.
  TOptions O = ParseArgs(Argc, Argv);
  if (O.Command == "check") return Check(O);
  if (O.Command == "render") return Render(O);
  if (O.Command == "compare") return Compare(O);

  std::unique_ptr<TTheme> Theme = LoadTheme(O);
  if (O.Command == "sheet") {
    std::vector<int> Dpis = O.Dpis.empty() ? std::vector<int>{96, 144, 192} : O.Dpis;
    // The toggle states are worked out from the loaded theme, so this has to follow LoadTheme; the
    // battery states need no theme.
    auto States = O.Kind == TThemeKind::tkBattery ? BatteryStates() : ToggleStates(static_cast<TToggleTheme&>(*Theme));
    Write(ContactSheet(*Theme, States, Dpis), O.Output);
  } else if (O.Command == "previews") {
    std::string Dir = O.OutDir.empty() ? O.Folder : O.OutDir;
    std::error_code Ec;
    fs::create_directories(Dir, Ec);
    // The dark settings window shows the light variant, and the other way round.
    Write(PreviewSquare(*Theme, false), (fs::path(Dir) / "preview_dark.png").string());
    Write(PreviewSquare(*Theme, true), (fs::path(Dir) / "preview_light.png").string());
  } else {
    if (O.Dpis.size() > 1) Fail("export takes one DPI");
    int Dpi = O.Dpis.empty() ? 96 : O.Dpis[0];
    if (O.Kind == TThemeKind::tkToggle) {
      auto& Toggle = static_cast<TToggleTheme&>(*Theme);
      // Index 0, the main document, needs no test; num and scroll can be exported only if the
      // theme has a document of its own for them.
      if ((O.State.Index == 1 && !Toggle.HasNum()) || (O.State.Index == 2 && !Toggle.HasScroll()))
        Fail("this theme has no separate document for that key (main.svg shows it)", 1);
    }
    // The icon is built completely in memory before the output is opened, because opening
    // truncates a file that is already there.
    std::vector<std::uint8_t> Bytes = ExportIcon(*Theme, O.State, O.Dark, Dpi);
    std::ofstream F(O.Output, std::ios::binary);
    if (!F.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size())))
      Fail("cannot write " + O.Output, 1);
    // The side is 16 pixels at 96 DPI and scales with it, rounded down: 144 gives 24, and 100
    // gives 16.
    std::printf("wrote %s (%zu bytes, %d x %d)\n", O.Output.c_str(), Bytes.size(), Dpi * 16 / 96, Dpi * 16 / 96);
  }
  return 0;
}
