// Font families: the UI font resolved through fontconfig and the symbol font with
// its substitute for systems that have neither Windows symbol font.
#pragma once

#include <optional>
#include <string>

// The installed family that fontconfig picks for Family ("Segoe UI" itself when
// installed, else the desktop's interface font where it sets text no wider than Carlito,
// else Carlito; other names the sans-serif family they fall back to). Cached per name.
std::string ResolveFontFamily(const std::string& Family);
// True when a font of exactly this family name is installed.
bool FontFamilyInstalled(const std::string& Family);

// "Segoe Fluent Icons" when installed, else "Segoe MDL2 Assets" (also when neither is).
std::string SymbolFontName();
// True for the two Windows symbol family names.
bool IsSymbolFontFamily(const std::string& Family);
// True when Family is a Windows symbol font that is not installed, so its code
// points must be drawn through SubstituteSymbol.
bool SymbolFontNeedsSubstitute(const std::string& Family);

// The family that draws the substitute glyphs.
inline constexpr const char* SubstituteSymbolFamily = "Material Design Icons";

// Where a Windows symbol code point is drawn from when no Windows symbol font exists.
struct TSymbolSubstitute {
  bool Found = false;       // false: no substitute glyph, draw nothing
  char32_t CodePoint = 0;   // in SubstituteSymbolFamily
  int QuarterTurns = 0;     // clockwise rotation about the glyph's centre
};
TSymbolSubstitute SubstituteSymbol(char32_t WindowsCodePoint);

// Test hook: pretend the desktop names Family as its interface font (nullopt: none);
// Active false reads the desktop again.
void OverrideDesktopUiFontForTesting(const std::optional<std::string>& Family, bool Active);
// Test hook: pretend the given families are (not) installed; empty restores fontconfig.
void OverrideInstalledFontsForTesting(const std::string& CommaSeparatedFamilies, bool Active);
