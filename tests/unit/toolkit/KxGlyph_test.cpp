/*
 * Checks how a glyph turns its type, source and option strings into a drawer, and what that drawer
 * puts on a canvas. A drawer exists only when both a type and a non-empty source are set, and the
 * setters may come in different orders because the glyph keeps what it was given. Drawing tests
 * measure the inked area of a blank canvas instead of comparing whole pictures. Bitmap tests first
 * write a small one-colour PNG to the temporary directory and load it by path.
 */
#include "toolkit/KxGlyph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "PainterTestUtil.h"
#include "platform/Fonts.h"
#include "platform/PngCodec.h"
#include "toolkit/PainterBase.h"

namespace {

// Writes a Width x Height PNG of one opaque colour and returns its path.
std::string WritePng(const std::string& Name, int Width, int Height, TARGB Color) {
  // Colours are ARGB words, but the PNG buffer wants red, green, blue, alpha. 0xFF00FF00 therefore
  // becomes the bytes 00 FF 00 FF, with each cast keeping the low eight bits of its shift.
  TPngImage Png;
  Png.Width = Width;
  Png.Height = Height;
  for (int I = 0; I < Width * Height; ++I)
    Png.Rgba.insert(Png.Rgba.end(), {std::uint8_t(Color >> 16), std::uint8_t(Color >> 8), std::uint8_t(Color),
                                     std::uint8_t(Color >> 24)});
  std::vector<std::uint8_t> Bytes;
  EXPECT_TRUE(EncodePng(Png, Bytes));
  std::string Path = ::testing::TempDir() + Name;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the path is returned. Binary mode keeps newline bytes from being translated on Windows.
  std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
  return Path;
}

TEST(KxGlyph, SymbolTableHoldsTheWindowsNames) {
  // The lookup ignores case, as "setting" and "ZOOMOUT" show, and gives 0 for an unknown or empty
  // name.
  struct {
    const char* Name;
    char32_t Code;
  } Cases[] = {{"Accept", 0xE10B}, {"Add", 0xE109},     {"Back", 0xE112},  {"Cancel", 0xE10A},
               {"GlobalNavigationButton", 0xE700},      {"Home", 0xE10F},  {"More", 0xE10C},
               {"Refresh", 0xE149}, {"Save", 0xE105},   {"setting", 0xE115}, {"XboxOneConsole", 0xE990},
               {"ZOOMOUT", 0xE1A4}, {"NoSuchSymbol", 0}, {"", 0}};
  for (auto C : Cases) EXPECT_EQ(FindSymbol(C.Name), C.Code) << C.Name;
}

TEST(KxGlyph, SymbolSourceBuildsAFontDrawer) {
  TKxGlyph G;
  EXPECT_FALSE(G.IsValid());
  G.SetImageType(itSymbol);
  G.SetImageSource("Setting");
  // A symbol is only a name for a font character, so the glyph builds the same drawer class as for
  // a font source.
  auto* D = dynamic_cast<TImageDrawerFont*>(G.ImageDrawer());
  ASSERT_NE(D, nullptr);
  // The drawer holds UTF-8: 0xE115 splits into the bits 1110, 000100 and 010101, giving EE 84 95.
  EXPECT_EQ(D->Glyph(), "\xEE\x84\x95");  // U+E115
  EXPECT_EQ(D->Size(), 16);
  EXPECT_EQ(D->FontFamily(), SymbolFontName());
  EXPECT_EQ(SymbolFontSource(0xE0E4, 16), SymbolFontName() + ",16,\xEE\x83\xA4");

  // Drawn centred at 16 pixels.
  TCanvas Cv(40, 40);
  G.Draw(Cv, Rect(0, 0, 40, 40), 0xFF000000, 96);
  TRect Ink = InkBounds(Cv);
  ASSERT_FALSE(Ink.IsEmpty());
  EXPECT_NEAR((Ink.Left + Ink.Right) / 2.0, 20, 2);
  EXPECT_NEAR((Ink.Top + Ink.Bottom) / 2.0, 20, 2);
  // The ink may be narrower than the 16 pixel font size, because a character rarely fills its
  // whole cell.
  EXPECT_LE(Ink.Width(), 16);
  EXPECT_GE(Ink.Width(), 10);

  // A name outside the table draws a blank.
  G.SetImageSource("NoSuchSymbol");
  // An unknown name still yields a drawer and counts as valid, unlike an empty source.
  EXPECT_TRUE(G.IsValid());
  TCanvas Blank(40, 40);
  G.Draw(Blank, Rect(0, 0, 40, 40), 0xFF000000, 96);
  EXPECT_TRUE(InkBounds(Blank).IsEmpty());
}

TEST(KxGlyph, FontDrawerTakesItsColourOption) {
  TKxGlyph G;
  G.SetImageOptions("Color=$FFFF0000");
  G.SetImageType(itFont);
  G.SetImageSource(SymbolFontSource(0xE922, 32));  // a square outline
  TCanvas Cv(48, 48);
  // The colour passed in is blue and the option is red, so a red stroke shows that the option
  // wins.
  G.Draw(Cv, Rect(0, 0, 48, 48), 0xFF0000FF, 96);
  TRect Ink = InkBounds(Cv, 200);
  ASSERT_FALSE(Ink.IsEmpty());
  // Samples the left stroke at mid-height, as the middle of an outline is empty.
  TARGB Px = Cv.Pixel(Ink.Left, (Ink.Top + Ink.Bottom) / 2);
  EXPECT_GT(RedOf(Px), BlueOf(Px));
  EXPECT_GE(Ink.Width(), 20);  // 32 px at 96 DPI
}

TEST(KxGlyph, OptionsSetBeforeTheSourceReachTheDrawer) {
  std::string File = WritePng("glyph_100x50.png", 100, 50, 0xFF00FF00);
  TKxGlyph G;
  // No drawer exists yet, so the glyph has to keep the options and hand them over when the source
  // creates one.
  G.SetImageOptions("Stretch=Uniform");
  G.SetImageType(itBitmap);
  G.SetImageSource(File);
  ASSERT_TRUE(G.IsValid());
  TCanvas Cv(60, 60);
  G.Draw(Cv, Bounds(10, 10, 40, 40), 0, 96);
  // Uniform scaling uses the smaller ratio, 40 / 100 = 0.4, giving 40 x 20 and a top of 10 + (40 -
  // 20) / 2 = 20.
  EXPECT_EQ(InkBounds(Cv, 128), Bounds(10, 20, 40, 20));
}

TEST(KxGlyph, BitmapStretchModes) {
  std::string File = WritePng("glyph_20x10.png", 20, 10, 0xFF0000FF);
  struct {
    const char* Options;
    TRect Expected;
  } Cases[] = {{"Stretch=Fill", Bounds(10, 10, 40, 40)},
               {"Stretch=UniformToFill", Bounds(10, 10, 40, 40)},  // 80 x 40, clipped to the box
               {"", Bounds(20, 25, 20, 10)},                        // natural size, centred
               {"\"Stretch=Uniform\" CornerRadius=1", Bounds(10, 20, 40, 20)}};
  // Options are set after the source here, so they must reach a drawer that already exists. For
  // the 20 x 10 picture, Uniform scales by 2 and UniformToFill by 4, while no option centres it at
  // 10 + 20 / 2 = 20 and 10 + 30 / 2 = 25.
  for (auto C : Cases) {
    TKxGlyph G;
    G.SetImageType(itBitmap);
    G.SetImageSource(File);
    G.SetImageOptions(C.Options);
    TCanvas Cv(60, 60);
    G.Draw(Cv, Bounds(10, 10, 40, 40), 0, 96);
    EXPECT_EQ(InkBounds(Cv, 128), C.Expected) << C.Options;
  }
}

TEST(KxGlyph, RoundedBitmapCornersFollowTheCornerRadiusOption) {
  std::string File = WritePng("glyph_40.png", 40, 40, 0xFF000000);
  TKxGlyph G;
  G.SetImageType(itBitmap);
  G.SetImageSource(File);
  G.SetImageOptions("Stretch=Fill,CornerRadius=16");
  TCanvas Cv(40, 40);
  G.Draw(Cv, Rect(0, 0, 40, 40), 0, 96);
  // With a radius of 16 the corner's arc is centred on (16, 16). Pixel (1, 1) lies about 20 away
  // from that, outside the arc.
  EXPECT_EQ(AlphaOf(Cv.Pixel(1, 1)), 0);
  EXPECT_EQ(AlphaOf(Cv.Pixel(20, 20)), 255);
  // The clip is reset afterwards.
  Cv.Clear(0xFF00FF00);
  EXPECT_EQ(Cv.Pixel(0, 0), 0xFF00FF00u);
}

TEST(KxGlyph, UnreadableBitmapsAreInvalidAndDrawNothing) {
  TKxGlyph G;
  G.SetImageType(itBitmap);
  // A missing file only makes the glyph invalid, whereas an unknown resource name throws from the
  // setter.
  G.SetImageSource(::testing::TempDir() + "missing.png");
  EXPECT_FALSE(G.IsValid());
  G.SetImageSource("res:OnlyOnePart");  // fewer than two parts: no bitmap
  EXPECT_FALSE(G.IsValid());
  TCanvas Cv(20, 20);
  G.Draw(Cv, Rect(0, 0, 20, 20), 0xFF000000, 96);
  EXPECT_TRUE(InkBounds(Cv).IsEmpty());
}

TEST(KxGlyph, ResourcePrefixIsRecognisedInAnyCase) {
  TKxGlyph G;
  // The type is set first so that setting the source loads the picture at once and the error
  // surfaces in that call.
  G.SetImageType(itBitmap);
  // Treated as a resource, not a file: an unknown name is the resource-not-found error.
  EXPECT_THROW(G.SetImageSource("RES:NOSUCHPICTURE,PNGDATA"), EResNotFound);
  EXPECT_THROW(G.SetImageSource("Res:NoSuchPicture,PNGDATA"), EResNotFound);
  // A known resource is found (an SVG is no PNG, so the bitmap is not valid).
  EXPECT_NO_THROW(G.SetImageSource("RES:NORMAL,RCDATA"));
  EXPECT_FALSE(G.IsValid());
}

TEST(KxGlyph, SolidSources) {
  struct {
    const char* Source;
    TARGB Expected;
  } Cases[] = {{"$FF0078D4", 0xFF0078D4}, {"4278221012", 0xFF0078D4}, {"$1FF0078D4", 0xFF0078D4},
               {"not a number", 0xFF000000}};
  // The decimal text is the same value as the first hexadecimal one. Nine hexadecimal digits are
  // cut to the low 32 bits, and text that is no number gives opaque black.
  for (auto C : Cases) {
    TKxGlyph G;
    G.SetImageType(itSolid);
    G.SetImageSource(C.Source);
    TCanvas Cv(20, 20);
    G.Draw(Cv, Rect(0, 0, 20, 20), 0, 96);
    EXPECT_EQ(Cv.Pixel(10, 10), C.Expected) << C.Source;
    EXPECT_EQ(InkBounds(Cv, 128), Rect(0, 0, 19, 19)) << C.Source;  // (L, T, W - 1, H - 1)
  }
}

TEST(KxGlyph, NoneOrEmptySourceHasNoDrawer) {
  TKxGlyph G;
  G.SetImageSource("Setting");
  EXPECT_EQ(G.ImageDrawer(), nullptr);
  G.SetImageType(itSymbol);
  // The source stored earlier is enough: setting the type builds the drawer without the source
  // being set again.
  EXPECT_NE(G.ImageDrawer(), nullptr);
  G.SetImageSource("");
  EXPECT_EQ(G.ImageDrawer(), nullptr);
  EXPECT_FALSE(G.IsValid());
}

TEST(KxImageDrawer, OptionListParsing) {
  TImageDrawerSolid D("$FF000000");
  // Commas and spaces both separate options, quotes keep a space inside a value, and names match
  // in any case. A name without a value reads as empty, just like a missing one.
  D.SetOptions("Stretch=Uniform, \"Color=$FF 00\" cornerradius=4,Flag");
  EXPECT_EQ(D.GetOption("stretch"), "Uniform");
  EXPECT_EQ(D.GetOption("COLOR"), "$FF 00");
  EXPECT_EQ(D.GetOption("CornerRadius"), "4");
  EXPECT_EQ(D.GetOption("Flag"), "");
  EXPECT_EQ(D.GetOption("Missing"), "");
  // A new list replaces the old one instead of adding to it.
  D.SetOptions("");
  EXPECT_EQ(D.GetOption("Stretch"), "");
}

}  // namespace
