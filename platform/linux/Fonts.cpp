#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>

#include "platform/FontSetup.h"

#include <algorithm>
#include <map>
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

void OverrideInstalledFontsForTesting(const std::string& CommaSeparatedFamilies, bool Active) {
  GTestOverride = Active;
  GTestFamilies.clear();
  std::stringstream Ss(CommaSeparatedFamilies);
  std::string Item;
  while (std::getline(Ss, Item, ','))
    if (!Item.empty()) GTestFamilies.insert(Item);
}
