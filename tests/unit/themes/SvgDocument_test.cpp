/*
 * Exercises the SVG layer from the bottom up: numbers with units, then finding and editing
 * elements, then rendering into a pixel buffer. Documents are parsed from text into a TSVGRootVCL,
 * edited through element handles, and checked by attribute, by saved text or by premultiplied ARGB
 * pixels. The locale test changes process-wide state, and the outside-file test writes a temporary
 * picture that it later removes.
 */
#include "platform/SvgDocument.h"

#include "platform/PngCodec.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Holds one of each kind the tests need: a length with a unit, a text with a nested tspan, an
// empty group, and a viewBox that differs from the size.
const char* Square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 4 4">
  <rect id="bar" x="0" y="1" width="2" height="3mm" fill="#ff0000"/>
  <text id="label" x="1" y="2">old<tspan>er</tspan></text>
  <g id="group"/>
</svg>)";

// Alpha of pixel (X, Y) of a premultiplied buffer.
int AlphaAt(const std::vector<std::uint32_t>& Px, int W, int X, int Y) { return Px[Y * W + X] >> 24; }

TEST(SvgDimension, ParsesAndFormatsNumbersWithUnits) {
  // Written is the normalised form: a leading space or plus, an exponent and a gap before the unit
  // are accepted when reading but not written back, so " +2.5e1mm" becomes "25mm".
  struct Case {
    const char* Text;
    double Value;
    TSVGDimensionType Type;
    const char* Written;
  } Cases[] = {
      {"16", 16, dimNone, "16"},        {"3.6px", 3.6, dimPX, "3.6px"}, {"100%", 100, dimPerc, "100%"},
      {" +2.5e1mm", 25, dimMM, "25mm"}, {"-.5in", -0.5, dimIN, "-0.5in"}, {"1.25 em", 1.25, dimEM, "1.25em"},
  };
  for (const Case& C : Cases) {
    TSVGDimension D;
    ASSERT_TRUE(ParseSVGDimension(C.Text, D)) << C.Text;
    EXPECT_DOUBLE_EQ(D.Value, C.Value) << C.Text;
    EXPECT_EQ(D.DimType, C.Type) << C.Text;
    EXPECT_EQ(FormatSVGDimension(D), C.Written) << C.Text;
  }
  TSVGDimension D;
  EXPECT_FALSE(ParseSVGDimension("", D));
  // A unit alone is refused; there has to be a number before it.
  EXPECT_FALSE(ParseSVGDimension("px", D));
  // Shortest text that reads back as the same double.
  double Odd = 4.2333 * 37 / 100.0, Back = 0;
  ASSERT_TRUE(ParseSVGNumber(FormatSVGNumber(Odd), Back));
  // Compared exactly, since a value that drifted at each write and read would change a document's
  // geometry over repeated edits.
  EXPECT_EQ(Back, Odd);
  EXPECT_EQ(FormatSVGNumber(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(FormatSVGNumber(-0.0), "0");
}

// Numbers must not follow the process locale, where "3.6" may read as 3 or 36.
TEST(SvgDimension, IgnoresAGermanLocale) {
  // Copied into a string because a later setlocale call may overwrite the text the returned
  // pointer refers to.
  std::string Old = std::setlocale(LC_ALL, nullptr);
  const char* Set = nullptr;
  for (const char* Name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    if ((Set = std::setlocale(LC_ALL, Name))) break;
  if (!Set) {
    // Build the locale privately when the system has not generated it.
    std::string Dir = (std::filesystem::temp_directory_path() / "glowdock-locale").string();
    std::string Cmd = "localedef -i de_DE -f UTF-8 " + Dir + "/de_DE.UTF-8 >/dev/null 2>&1";
    std::filesystem::create_directories(Dir);
    if (std::filesystem::exists(Dir + "/de_DE.UTF-8") || std::system(Cmd.c_str()) == 0) {
      // LOCPATH must be set before setlocale, which looks there for the locale just built or left
      // by an earlier run.
      setenv("LOCPATH", Dir.c_str(), 1);
      Set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
  }
  if (!Set) GTEST_SKIP() << "no German locale available";
  // Proves that the C library now uses a decimal comma; with a point the checks below would pass
  // whatever the parser does.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  TSVGDimension D;
  ASSERT_TRUE(ParseSVGDimension("3.6", D));
  EXPECT_DOUBLE_EQ(D.Value, 3.6);
  EXPECT_EQ(FormatSVGNumber(1.5), "1.5");
  TSVGRootVCL Doc;
  Doc.Parse(Square);
  EXPECT_EQ(Doc.Root().ViewBox(), (TSVGRect{0, 0, 4, 4}));
  ISVGRect Bar = Doc.FindRect("bar");
  // The write direction matters too: a comma in the attribute would turn 0.75 into something an
  // SVG reader takes for two numbers.
  Bar.SetWidth({0.75, dimNone});
  EXPECT_EQ(Bar.Attribute("width"), "0.75");
  // The locale belongs to the whole process, so it is put back for the tests that run after this
  // one.
  std::setlocale(LC_ALL, Old.c_str());
}

TEST(SvgDocument, FindsElementsAndEditsThem) {
  TSVGRootVCL Doc;
  Doc.Parse(Square);
  EXPECT_TRUE(Doc.FindElement("group"));
  EXPECT_FALSE(Doc.FindElement("missing"));
  EXPECT_TRUE(Doc.FindRect("bar"));
  EXPECT_FALSE(Doc.FindRect("label")) << "a text element is no rect";
  EXPECT_FALSE(Doc.FindRect("missing"));

  ISVGRect Bar = Doc.FindRect("bar");
  EXPECT_EQ(Bar.Height(), (TSVGDimension{3, dimMM}));
  EXPECT_EQ(Bar.Y(), (TSVGDimension{1, dimNone}));
  Bar.SetHeight({1.5, dimMM});
  EXPECT_EQ(Bar.Attribute("height"), "1.5mm");

  ISVGElement Label = Doc.FindElement("label");
  // Text joins the element's own text with that of its tspan: "old" and "er".
  EXPECT_EQ(Label.Text(), "older");
  Label.SetText("87");
  EXPECT_EQ(Label.Text(), "87");
  Label.SetText("100");
  EXPECT_EQ(Label.Text(), "100");
  // The new text stands directly before the closing tag, so the tspan was replaced along with the
  // old text.
  EXPECT_NE(Doc.SaveToText().find(">100</text>"), std::string::npos);

  Doc.FindElement("group").SetAttribute("visibility", "hidden");
  Doc.FindElement("group").SetAttribute("visibility", "visible");
  // The second SetAttribute must overwrite the first; a repeated attribute would make the saved
  // XML invalid.
  EXPECT_NE(Doc.SaveToText().find(R"(<g id="group" visibility="visible"/>)"), std::string::npos);
}

TEST(SvgDocument, RootGeometryAndTheUndefinedViewBox) {
  TSVGRootVCL Doc;
  Doc.Parse(R"(<svg xmlns="http://www.w3.org/2000/svg" x="1" width="16px" height="12"/>)");
  ISVG Root = Doc.Root();
  ASSERT_TRUE(Root);
  EXPECT_EQ(Root.X(), (TSVGDimension{1, dimNone}));
  EXPECT_EQ(Root.Width(), (TSVGDimension{16, dimPX}));
  // Without a viewBox attribute the result is an inside-out rectangle, left greater than right,
  // which IsUndefined recognises and no ordinary viewBox equals.
  EXPECT_EQ(Root.ViewBox(), (TSVGRect{65535, 65535, -65535, -65535}));
  EXPECT_TRUE(IsUndefined(Root.ViewBox()));
  Root.SetViewBox({0, 0, 16, 12});
  EXPECT_EQ(Root.Attribute("viewBox"), "0 0 16 12");
  EXPECT_EQ(Root.ViewBox(), (TSVGRect{0, 0, 16, 12}));

  // Commas and spaces may be mixed between the numbers. The parse also replaces the previous
  // document.
  Doc.Parse(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0,0 , 4.5 3"/>)");
  EXPECT_EQ(Doc.Root().ViewBox(), (TSVGRect{0, 0, 4.5, 3}));
  EXPECT_FALSE(TSVGRootVCL().Root()) << "an empty document has no root";
}

TEST(SvgDocument, RejectsWhatIsNotAnSvgDocument) {
  const char* Bad[] = {
      "",
      "   ",
      "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>",
      "<html/>",
      "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>&nbsp;</text></svg>",  // undefined entity
      "<svg xmlns=\"http://www.w3.org/2000/svg\"><a:rect/></svg>",            // unbound prefix
  };
  for (const char* Text : Bad) {
    TSVGRootVCL Doc;
    // Starts from a good document, so that Empty below shows that the failed parse cleared it and
    // did not merely leave a new object empty.
    Doc.Parse(Square);
    EXPECT_THROW(Doc.Parse(Text), ESVGParseError) << Text;
    EXPECT_TRUE(Doc.Empty()) << "a failed parse leaves nothing behind: " << Text;
  }
  TSVGRootVCL Doc;
  // A leading UTF-8 byte order mark is accepted.
  EXPECT_NO_THROW(Doc.Parse("\xEF\xBB\xBF<svg xmlns=\"http://www.w3.org/2000/svg\"/>"));
}

TEST(SvgDocument, RendersPremultipliedAndTransparentElsewhere) {
  TSVGRootVCL Doc;
  Doc.Parse(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%" viewBox="0 0 4 4">
    <rect x="0" y="0" width="2" height="4" fill="#ff0000" fill-opacity="0.5"/></svg>)");
  // The buffer starts with non-zero words so that pixels the drawing does not touch show whether
  // Render clears them.
  std::vector<std::uint32_t> Px(16 * 16, 0xDEADBEEF);
  ASSERT_TRUE(Doc.Render(Px.data(), 16, 16, 16 * 4));
  // Half of 255 rounds to 128, or 0x80, in alpha, and premultiplied full red has the same value.
  // The viewBox is scaled by 4, so the rect covers columns 0 to 7.
  EXPECT_EQ(Px[5 * 16 + 3], 0x80800000u) << "half-transparent red, premultiplied";
  EXPECT_EQ(Px[5 * 16 + 12], 0u) << "old content is cleared";
  EXPECT_EQ(AlphaAt(Px, 16, 7, 0), 128);
  EXPECT_EQ(AlphaAt(Px, 16, 8, 0), 0);
}

TEST(SvgDocument, TheDocumentsOwnSizeApplies) {
  // An 8 x 8 document without a viewBox is drawn at its own size, not stretched to 16 x 16.
  TSVGRootVCL Doc;
  Doc.Parse(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">
    <rect width="4" height="4" fill="#00ff00"/></svg>)");
  std::vector<std::uint32_t> Px(16 * 16);
  ASSERT_TRUE(Doc.Render(Px.data(), 16, 16, 64));
  EXPECT_EQ(AlphaAt(Px, 16, 3, 3), 255);
  // Stretched to 16 pixels the rect would reach column 7; at the document's own size it ends after
  // column 3.
  EXPECT_EQ(AlphaAt(Px, 16, 4, 3), 0);
  EXPECT_EQ(AlphaAt(Px, 16, 3, 4), 0);

  // preserveAspectRatio centres a square viewBox in a wide target.
  Doc.Parse(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%" viewBox="0 0 1 1">
    <rect width="1" height="1" fill="#00ff00"/></svg>)");
  std::vector<std::uint32_t> Wide(32 * 16);
  ASSERT_TRUE(Doc.Render(Wide.data(), 32, 16, 128));
  // The square is drawn 16 pixels high and wide, which leaves 32 - 16 = 16 columns, 8 on either
  // side: columns 8 to 23 are filled.
  EXPECT_EQ(AlphaAt(Wide, 32, 7, 8), 0);
  EXPECT_EQ(AlphaAt(Wide, 32, 8, 8), 255);
  EXPECT_EQ(AlphaAt(Wide, 32, 23, 8), 255);
  EXPECT_EQ(AlphaAt(Wide, 32, 24, 8), 0);
}

// Theme documents come from folders anyone may hand out: they draw nothing from outside.
TEST(SvgDocument, LoadsNoOutsideFiles) {
  std::string File = (std::filesystem::temp_directory_path() / "glowdock-red.png").string();
  TPngImage Red;
  Red.Width = Red.Height = 4;
  // Every byte at 255 gives an opaque white picture, which any drawn pixel would reveal.
  Red.Rgba.assign(4 * 4 * 4, 255);
  std::vector<std::uint8_t> Bytes;
  ASSERT_TRUE(EncodePng(Red, Bytes));
  std::ofstream(File, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
  // The same file is named by absolute path, by file URL and by bare name, as a reference may be
  // resolved differently for each.
  for (std::string Ref : {File, "file://" + File, std::string("glowdock-red.png")}) {
    TSVGRootVCL Doc;
    Doc.Parse(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><image href=")" + Ref +
              R"(" width="16" height="16"/></svg>)");
    std::vector<std::uint32_t> Px(16 * 16);
    Doc.Render(Px.data(), 16, 16, 64);
    EXPECT_EQ(Px[8 * 16 + 8], 0u) << Ref;
  }
  std::filesystem::remove(File);

  // The same picture inside the document is drawn: the test would see a loaded file.
  gchar* Base64 = g_base64_encode(Bytes.data(), Bytes.size());
  TSVGRootVCL Doc;
  Doc.Parse(std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><image href="data:image/png;base64,)") +
            Base64 + R"(" width="16" height="16"/></svg>)");
  // g_base64_encode returns memory the caller must free with g_free; the document's text was built
  // from a copy, so it can go now.
  g_free(Base64);
  std::vector<std::uint32_t> Px(16 * 16);
  Doc.Render(Px.data(), 16, 16, 64);
  // Opaque white at the same pixel shows that image elements do work, so the zeros above come from
  // the reference being refused.
  EXPECT_EQ(Px[8 * 16 + 8], 0xFFFFFFFFu);
}

}  // namespace
