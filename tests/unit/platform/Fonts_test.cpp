/*
 * Checks how font names and symbol code points resolve when the Windows symbol fonts may be
 * absent. TOverride makes the font lookup believe that a given list of families is installed,
 * which affects the whole process while it lives. With an empty list, symbols come from a
 * substitute font; the tests compare that mapping with its source tables, then draw glyphs and
 * measure their ink.
 */
#include "platform/Fonts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/Canvas.h"
#include "../toolkit/PainterTestUtil.h"

namespace {

std::string SymbolsDir() { return std::string(GLOWDOCK_SOURCE_DIR) + "/platform/data/symbols/"; }

struct TOverride {
  // The destructor switches the override off and does not bring back an earlier one, so two of
  // these must not be nested.
  explicit TOverride(const std::string& Families) { OverrideInstalledFontsForTesting(Families, true); }
  ~TOverride() { OverrideInstalledFontsForTesting("", false); }
};

TEST(Fonts, UIFontResolvesToAnInstalledFamily) {
  std::string F = ResolveFontFamily("Segoe UI");
  EXPECT_FALSE(F.empty());
  EXPECT_TRUE(FontFamilyInstalled(F)) << F;
  EXPECT_TRUE(FontFamilyInstalled(SubstituteSymbolFamily));
}

TEST(Fonts, SymbolFontFollowsWhatIsInstalled) {
  {
    TOverride O("Segoe Fluent Icons,Segoe MDL2 Assets");
    EXPECT_EQ(SymbolFontName(), "Segoe Fluent Icons");
    EXPECT_FALSE(SymbolFontNeedsSubstitute("Segoe Fluent Icons"));
  }
  {
    TOverride O("Segoe MDL2 Assets");
    EXPECT_EQ(SymbolFontName(), "Segoe MDL2 Assets");
    EXPECT_FALSE(SymbolFontNeedsSubstitute("Segoe MDL2 Assets"));
  }
  {
    TOverride O("");
    // With neither font present the name stays the same as if MDL2 were installed;
    // SymbolFontNeedsSubstitute is what tells the two situations apart.
    EXPECT_EQ(SymbolFontName(), "Segoe MDL2 Assets");
    EXPECT_TRUE(SymbolFontNeedsSubstitute("Segoe MDL2 Assets"));
    // An ordinary family missing from the list is not a symbol font and gets no substitute.
    EXPECT_FALSE(SymbolFontNeedsSubstitute("DejaVu Sans"));
  }
}

TEST(Fonts, CompiledSubstitutesMatchTheTables) {
  int Rows = 0;
  for (const char* Name : {"codepoint-fallback.tsv", "symbol-enum-fallback.tsv"}) {
    std::ifstream In(SymbolsDir() + Name);
    ASSERT_TRUE(In) << Name;
    std::string Line;
    while (std::getline(In, Line)) {
      if (Line.empty() || Line[0] == '#') continue;
      std::stringstream Ss(Line);
      std::string A, B, Family, Target;
      std::getline(Ss, A, '\t');
      std::getline(Ss, B, '\t');
      std::getline(Ss, Family, '\t');
      std::getline(Ss, Target, '\t');
      // Rows come in two forms. Either the first column is the code point itself, as in U+E115, or
      // it is something else and the second column holds the bare hexadecimal code. The target
      // column has the U+ prefix in the first form and lacks it in the second.
      bool Direct = A.rfind("U+", 0) == 0;
      char32_t Win = char32_t(std::stoul(Direct ? A.substr(2) : B, nullptr, 16));
      TSymbolSubstitute S = SubstituteSymbol(Win);
      // A dash marks a symbol that has no substitute, and the lookup must say so.
      if (Target == "-") {
        EXPECT_FALSE(S.Found) << Line;
      } else {
        ASSERT_TRUE(S.Found) << Line;
        EXPECT_EQ(S.CodePoint, char32_t(std::stoul(Direct ? Target.substr(2) : Target, nullptr, 16))) << Line;
      }
      ++Rows;
    }
  }
  // The fixed count keeps the test from passing on a table that was cut short; it changes when
  // rows are added.
  EXPECT_EQ(Rows, 22 + 197);
  EXPECT_EQ(SubstituteSymbol(0xEBA0).QuarterTurns, 1);  // the battery lies on its side
  EXPECT_EQ(SubstituteSymbol(0xE115).QuarterTurns, 0);
  EXPECT_FALSE(SubstituteSymbol(0x41).Found);
}

TEST(Fonts, MissingSymbolFontDrawsTheSubstituteGlyph) {
  TOverride O("");
  TCanvas Cv(32, 32);
  TFontSpec F{"Segoe MDL2 Assets", 16};
  Cv.DrawGlyph(F, 0xE115, MakeRectF(0, 0, 32, 32), 0xFF000000);  // gear
  TRect Ink = InkBounds(Cv);
  ASSERT_FALSE(Ink.IsEmpty());
  EXPECT_NEAR((Ink.Left + Ink.Right) / 2.0, 16, 2);
  EXPECT_NEAR((Ink.Top + Ink.Bottom) / 2.0, 16, 2);

  // A code point without a substitute draws nothing rather than a fallback font's box.
  TCanvas Blank(32, 32);
  Blank.DrawGlyph(F, 0xE1E5, MakeRectF(0, 0, 32, 32), 0xFF000000);
  // These bytes are U+E1E5 in UTF-8, so the text route is checked with the same symbol as
  // DrawGlyph.
  Blank.DrawString(F, "\xEE\x87\xA5", 0, 0, 0xFF000000);
  EXPECT_TRUE(InkBounds(Blank).IsEmpty());

  // The battery is turned to lie horizontally.
  TCanvas Bat(48, 48);
  Bat.DrawGlyph({"Segoe MDL2 Assets", 32}, 0xEBA0, MakeRectF(0, 0, 48, 48), 0xFF000000);
  TRect B = InkBounds(Bat);
  EXPECT_GT(B.Width(), B.Height());
  TCanvas Gdi(48, 48);  // also when drawn as text into a rectangle
  TTextFormat Fmt;
  Fmt.HAlign = TTextHAlign::Center;
  Fmt.VAlign = TTextVAlign::Center;
  // The bytes are U+EBA0 in UTF-8. Text drawing must apply the same turn and centring, so its ink
  // has to match B exactly.
  Gdi.DrawText({"Segoe MDL2 Assets", 32}, "\xEE\xAE\xA0", Rect(0, 0, 48, 48), 0xFF000000, Fmt);
  EXPECT_EQ(InkBounds(Gdi), B);
}

}  // namespace
