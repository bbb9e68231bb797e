#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>

#include "platform/Canvas.h"
#include "platform/FontSetup.h"
#include "platform/Log.h"
#include "platform/linux/DesktopAppearance.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

struct TSubstituteRow {
  char32_t Windows;
  char32_t Substitute;
};

constexpr TSubstituteRow SubstituteTable[] = {
#include "platform/linux/SymbolSubstitutes.inc"
};

constexpr char32_t BatteryCodePoint = 0xEBA0;  // drawn upright by the substitute font

bool GTestOverride = false;
std::set<std::string> GTestFamilies;

std::map<std::string, std::string>& ResolvedCache() {
  static std::map<std::string, std::string> Cache;
  return Cache;
}

std::map<std::string, bool>& InstalledCache() {
  static std::map<std::string, bool> Cache;
  return Cache;
}

bool QueryInstalled(const std::string& Family) {
  EnsureFontSetup();
  FcPattern* Pat = FcPatternCreate();
  FcPatternAddString(Pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
  FcObjectSet* Os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* Fs = FcFontList(nullptr, Pat, Os);
  bool Found = Fs && Fs->nfont > 0;
  if (Fs) FcFontSetDestroy(Fs);
  FcObjectSetDestroy(Os);
  FcPatternDestroy(Pat);
  return Found;
}

std::string QueryMatch(const std::string& Family) {
  EnsureFontSetup();
  FcPattern* Pat = FcPatternCreate();
  FcPatternAddString(Pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
  FcConfigSubstitute(nullptr, Pat, FcMatchPattern);
  FcDefaultSubstitute(Pat);
  FcResult Res = FcResultNoMatch;
  FcPattern* Match = FcFontMatch(nullptr, Pat, &Res);
  std::string Result = "sans-serif";
  FcChar8* Name = nullptr;
  if (Match && FcPatternGetString(Match, FC_FAMILY, 0, &Name) == FcResultMatch && Name)
    Result = reinterpret_cast<const char*>(Name);
  if (Match) FcPatternDestroy(Match);
  FcPatternDestroy(Pat);
  return Result;
}

// The family the toolkit's fixed text widths are known to hold with, where the Windows UI
// font is missing.
constexpr const char* UiFallbackFamily = "Carlito";

// Captions of the settings pages, the menus and the gallery: the text a UI font must set
// in no more width than the fallback does.
constexpr const char* WidthSample[] = {
    "Card that does not expand", "Tab, Space and Enter work on every control", "Disabled text (shown disabled)",
    "Toggles and check boxes",   "Outline only (no fill)",                     "Show battery percentage",
    "Caps Lock: Off",            "Open settings",                              "Start automatically at sign-in",
};

float SampleWidth(const std::string& Family) {
  TCanvas c(1, 1);
  TTextFormat f;
  float w = 0;
  for (const char* t : WidthSample) w += c.MeasureText({Family, 16.f}, t, 0, f).Width;
  return w;
}

std::optional<std::string> GTestDesktopFont;
bool GTestDesktopFontSet = false;
int GTestDesktopFontGeneration = 0;  // the choice is made again after each override

// The desktop's own interface family where it is installed and sets the captions no wider
// than the fallback: the layouts then hold for it as they do for the fallback.
const std::optional<std::string>& DesktopUiFamily() {
  static std::optional<std::string> chosen;
  static int decided = -1;
  if (decided == GTestDesktopFontGeneration) return chosen;
  decided = GTestDesktopFontGeneration;
  chosen.reset();
  const std::optional<std::string> family = GTestDesktopFontSet ? GTestDesktopFont : DesktopInterfaceFontFamily();
  if (!family || *family == UiFallbackFamily) return chosen;
  if (!FontFamilyInstalled(*family)) {
    LogInfo("the desktop's interface font %s is not installed", family->c_str());
    return chosen;
  }
  const float own = SampleWidth(*family), fallback = SampleWidth(UiFallbackFamily);
  if (own <= fallback)
    chosen = family;
  else
    LogInfo("the desktop's interface font %s sets text %.0f%% wider than %s: using %s", family->c_str(),
            100.f * (own / fallback - 1.f), UiFallbackFamily, UiFallbackFamily);
  return chosen;
}

}  // namespace

bool FontFamilyInstalled(const std::string& Family) {
  if (GTestOverride) return GTestFamilies.count(Family) > 0;
  auto& Cache = InstalledCache();
  auto It = Cache.find(Family);
  if (It != Cache.end()) return It->second;
  bool Found = QueryInstalled(Family);
  Cache.emplace(Family, Found);
  return Found;
}

std::string ResolveFontFamily(const std::string& Family) {
  if (FontFamilyInstalled(Family)) return Family;
  // Where the Windows UI font is missing, the toolkit's fixed text widths (designed for
  // it) hold with Carlito: measured against the gallery's captions at 96 and 144 DPI, the
  // common sans-serif fallbacks (DejaVu Sans, Noto Sans, Open Sans, Inter, Liberation Sans)
  // overrun them and Carlito does not. The desktop's own font goes first when it is no
  // wider. Theme icons pick their own narrow face instead.
  if (Family == "Segoe UI") {
    if (const auto& own = DesktopUiFamily()) return *own;
    if (FontFamilyInstalled(UiFallbackFamily)) return UiFallbackFamily;
  }
  auto& Cache = ResolvedCache();
  auto It = Cache.find(Family);
  if (It != Cache.end()) return It->second;
  std::string Result = QueryMatch(Family);
  Cache.emplace(Family, Result);
  return Result;
}

std::string SymbolFontName() {
  return FontFamilyInstalled("Segoe Fluent Icons") ? "Segoe Fluent Icons" : "Segoe MDL2 Assets";
}

bool IsSymbolFontFamily(const std::string& Family) {
  return Family == "Segoe Fluent Icons" || Family == "Segoe MDL2 Assets";
}

bool SymbolFontNeedsSubstitute(const std::string& Family) {
  return IsSymbolFontFamily(Family) && !FontFamilyInstalled(Family);
}

TSymbolSubstitute SubstituteSymbol(char32_t WindowsCodePoint) {
  auto It = std::lower_bound(std::begin(SubstituteTable), std::end(SubstituteTable), WindowsCodePoint,
                             [](const TSubstituteRow& R, char32_t C) { return R.Windows < C; });
  if (It == std::end(SubstituteTable) || It->Windows != WindowsCodePoint) return {};
  return {true, It->Substitute, WindowsCodePoint == BatteryCodePoint ? 1 : 0};
}

void OverrideDesktopUiFontForTesting(const std::optional<std::string>& Family, bool Active) {
  GTestDesktopFontSet = Active;
  GTestDesktopFont = Active ? Family : std::nullopt;
  ++GTestDesktopFontGeneration;
}

void OverrideInstalledFontsForTesting(const std::string& CommaSeparatedFamilies, bool Active) {
  GTestOverride = Active;
  GTestFamilies.clear();
  std::stringstream Ss(CommaSeparatedFamilies);
  std::string Item;
  while (std::getline(Ss, Item, ','))
    if (!Item.empty()) GTestFamilies.insert(Item);
}
