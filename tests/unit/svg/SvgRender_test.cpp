/*
 * Checks the SVG code from its parsers up to whole drawings. Path data, transform lists and
 * colours are first parsed alone and compared with worked-out values. Small documents are then
 * wrapped by one helper, drawn by another with either the built-in or the system engine, and the
 * two pixel buffers compared channel by channel. The remaining tests use the built-in engine
 * alone: what it reports as left out, whether it copes with very costly input, and how a document
 * reacts to edits between renders.
 */
#include "themes/svg/SvgRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "themes/svg/SvgPathData.h"
#include "themes/svg/SvgStyle.h"

namespace {

// The viewBox stays 32 units wide whatever Size is, so a body is written once in 32-unit
// coordinates and scaled: at Size 48 one unit covers 1.5 pixels.
std::string Svg(const std::string& Body, int Size = 32) {
  return R"x(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width=")x" +
         std::to_string(Size) + R"x(" height=")x" + std::to_string(Size) + R"x(" viewBox="0 0 32 32">)x" + Body + "</svg>";
}

// Returns the pixels whether or not rendering succeeded; the result is handed over only when the
// caller passes Ok. The buffer starts as 0xDEADBEEF rather than zero, so a pixel the engine never
// wrote shows up as a difference or as a non-blank value. The stride is in bytes, four per pixel.
std::vector<std::uint32_t> Draw(const std::string& Text, bool Own, int Size = 32, bool* Ok = nullptr) {
  TSVGRootVCL Doc;
  Doc.SetRenderer(Own ? NewOwnSvgRenderer() : NewSystemSvgRenderer());
  Doc.Parse(Text);
  std::vector<std::uint32_t> Px(std::size_t(Size) * Size, 0xDEADBEEF);
  bool R = Doc.Render(Px.data(), Size, Size, Size * 4);
  if (Ok) *Ok = R;
  return Px;
}

struct TDiff {
  int Max = 0, Over16 = 0;
};

// B is read up to the length of A, so both must come from drawings of one size. A pixel is judged
// by its worst channel and counted once: channel differences of 3, 20, 0 and 18 give W = 20, which
// raises Max to at least 20 and adds one to Over16.
TDiff Compare(const std::vector<std::uint32_t>& A, const std::vector<std::uint32_t>& B) {
  TDiff D;
  for (std::size_t I = 0; I < A.size(); ++I) {
    int W = 0;
    for (int S = 0; S < 32; S += 8) W = std::max(W, std::abs(int((A[I] >> S) & 0xFF) - int((B[I] >> S) & 0xFF)));
    D.Max = std::max(D.Max, W);
    D.Over16 += W > 16;
  }
  return D;
}

TEST(SvgPathData, ReadsEveryCommandAndStopsAtTheFirstError) {
  // Ops counts stored operations, not letters in the text. The first case stores a move, two lines
  // and a close, hence 4. In "1010 0" the two arc flags take one digit each, leaving 10 and 0 as
  // the end point.
  struct Case {
    const char* D;
    bool Ok;
    std::size_t Ops;
    float EndX, EndY;  // last point
  } Cases[] = {
      {"M0 0L10 0 10 10z", true, 4, 0, 0},
      {"m1 1 2 0 0 2", true, 3, 3, 3},              // pairs after a moveto are linetos
      {"M.5.5-1e1,2", true, 2, -10, 2},             // numbers run together
      {"M0 0H5V5h-5v-5", true, 5, 0, 0},
      {"M0 0C1 1 2 1 3 0S5 -1 6 0", true, 3, 6, 0},
      {"M0 0Q5 10 10 0T20 0", true, 3, 20, 0},
      {"M0 0a5 5 0 1010 0", true, 3, 10, 0},        // compact arc flags; a half turn is two curves
      {"M0 0L10 0 L", false, 2, 10, 0},             // a broken tail keeps what came before
      {"L10 10", false, 0, 0, 0},                   // no moveto first
      {"M0 0 A0 5 0 0 1 4 4", true, 2, 4, 4},       // a zero radius draws a line
  };
  for (const Case& C : Cases) {
    TGPPath P;
    EXPECT_EQ(ParseSvgPathData(C.D, P), C.Ok) << C.D;
    ASSERT_EQ(P.Ops().size(), C.Ops) << C.D;
    // back() on an empty list is undefined, so a path that stored nothing ends here.
    if (C.Ops == 0) continue;
    const TGPPath::TOp& L = P.Ops().back();
    // A close is not checked for an end point, so the EndX and EndY of such a case are unused.
    if (L.Kind == TGPPath::TOpKind::Close) continue;
    // A curve stores its two control points first and its end point in E and F; other operations
    // have their point in A and B.
    float X = L.Kind == TGPPath::TOpKind::Bezier ? L.E : L.A, Y = L.Kind == TGPPath::TOpKind::Bezier ? L.F : L.B;
    EXPECT_NEAR(X, C.EndX, 1e-4) << C.D;
    EXPECT_NEAR(Y, C.EndY, 1e-4) << C.D;
  }
  // A half turn of radius 5 from (0,0) to (10,0): two quarter curves whose control points
  // lie on the box of the half disc, below the chord for this sweep.
  TGPPath Arc;
  ParseSvgPathData("M0 0A5 5 0 1 0 10 0", Arc);
  TGPRectF B = Arc.GetBounds();
  EXPECT_NEAR(B.Width, 10, 1e-4);
  EXPECT_NEAR(B.Height, 5, 1e-4);
  // Y tells the two possible half discs apart: the one on the other side of the chord has the same
  // width and height but starts at -5.
  EXPECT_NEAR(B.Y, 0, 1e-4);
}

// The rightmost transform meets the point first. For "translate(10) scale(2)", (1, 1) becomes (2,
// 2) and then (12, 2), the missing y offset counting as 0. For "rotate(90 5 5)", the offset from
// the centre is (-4, -4), which turns into (4, -4) and lands on (9, 1).
TEST(SvgPathData, TransformListsApplyAsNestedGroups) {
  struct Case {
    const char* T;
    float X, Y;  // where (1, 1) goes
  } Cases[] = {
      {"translate(10) scale(2)", 12, 2},
      {"rotate(90 5 5)", 9, 1},
      {"matrix(1 0 0 1 3 4)", 4, 5},
      {"skewX(45)", 2, 1},
      {"scale(2,3)translate(1 1)", 4, 6},
  };
  for (const Case& C : Cases) {
    TGPMatrix M;
    ASSERT_TRUE(ParseSvgTransform(C.T, M)) << C.T;
    TGPPointF P = M.Apply(1, 1);
    EXPECT_NEAR(P.X, C.X, 1e-5) << C.T;
    EXPECT_NEAR(P.Y, C.Y, 1e-5) << C.T;
  }
  TGPMatrix M;
  // Both a wrong number of arguments and an unknown name must make the parser return false.
  EXPECT_FALSE(ParseSvgTransform("scale(1,2,3)", M));
  EXPECT_FALSE(ParseSvgTransform("spin(3)", M));
}

// CSS writes alpha last while TARGB keeps it in the top byte, so #FF880080 becomes 0x80FF8800.
// Short forms double each digit, and fractions round to the nearest level: alpha 0.5 is 127.5 and
// gives 0x80, alpha 0.25 is 63.75 and gives 0x40.
TEST(SvgStyle, ColoursInEveryForm) {
  struct Case {
    const char* Text;
    bool Ok;
    TARGB Color;
  } Cases[] = {
      {"#f80", true, 0xFFFF8800},        {"#FF880080", true, 0x80FF8800}, {"rgb(255, 0, 128)", true, 0xFFFF0080},
      {"rgba(100%,0%,0%,0.5)", true, 0x80FF0000}, {"hsl(120, 100%, 25%)", true, 0xFF008000},
      {"hsla(0 100% 50% / 0.25)", true, 0x40FF0000}, {"RebeccaPurple", true, 0xFF663399},
      {"transparent", true, 0},          {"#12345", false, 0},            {"rgb(1,2)", false, 0},
      {"nosuchcolour", false, 0},
  };
  for (const Case& C : Cases) {
    TARGB Got = 0x12345678;
    bool Current = true;
    EXPECT_EQ(ParseSvgColor(C.Text, Got, Current), C.Ok) << C.Text;
    // Only success fixes the colour; what a failed parse leaves in Got is not tested.
    if (C.Ok) {
      EXPECT_EQ(Got, C.Color) << C.Text;
    }
  }
  TARGB Got = 0;
  bool Current = false;
  // currentColor depends on the element it is used on, so the parser reports it through the flag
  // instead of a colour. The blanks around the word must not matter.
  EXPECT_TRUE(ParseSvgColor(" currentColor ", Got, Current));
  EXPECT_TRUE(Current);
}

// Small documents, each about one feature, drawn by both engines. The shipped themes'
// table test holds the same tolerance: no pixel more than 16 levels apart for shapes.
TEST(SvgRender, DrawsTheCoveredFeaturesAsTheSystemEngineDoes) {
  // The bodies need the x delimiter in their raw strings, because text such as url(#g)" would end
  // a plain one.
  struct Case {
    const char* Name;
    std::string Body;
  } Cases[] = {
      {"linear gradient, href, user space, reflect",
       R"x(<defs><linearGradient id="base" x1="4" y1="0" x2="12" y2="0" gradientUnits="userSpaceOnUse" spreadMethod="reflect">
          <stop offset="0" stop-color="red"/><stop offset="100%" stop-color="blue" stop-opacity="0.5"/></linearGradient>
          <linearGradient id="g" href="#base" gradientTransform="rotate(30)"/></defs>
          <rect x="2" y="2" width="28" height="28" fill="url(#g)"/>)x"},
      {"radial gradient with focus, bounding box",
       R"x(<radialGradient id="r" cx="0.5" cy="0.5" r="0.5" fx="0.3" fy="0.3">
          <stop offset="0.1" style="stop-color:#ff0"/><stop offset="1" stop-color="#080"/></radialGradient>
          <ellipse cx="16" cy="16" rx="14" ry="10" fill="url(#r)"/>)x"},
      {"clip path, even-odd, bounding-box units",
       R"x(<clipPath id="c" clipPathUnits="objectBoundingBox"><path clip-rule="evenodd" d="M0 0H1V1H0Z M.25 .25H.75V.75H.25Z"/></clipPath>
          <rect x="4" y="4" width="24" height="24" fill="#333" clip-path="url(#c)"/>)x"},
      {"use of a symbol with a viewBox",
       R"x(<symbol id="s" viewBox="0 0 10 10"><circle cx="5" cy="5" r="4" fill="currentColor"/></symbol>
          <use xlink:href="#s" x="2" y="2" width="12" height="12" color="#c00"/><use href="#s" x="16" y="10" width="14" height="20" style="color:hsl(200,80%,40%)"/>)x"},
      {"nested svg, slice",
       R"x(<svg x="4" y="4" width="24" height="12" viewBox="0 0 10 10" preserveAspectRatio="xMaxYMin slice"><rect width="10" height="10" rx="3" fill="teal"/></svg>)x"},
      {"group opacity over overlapping shapes",
       R"x(<g opacity="0.5"><rect x="2" y="2" width="20" height="20" fill="red"/><rect x="10" y="10" width="20" height="20" fill="blue"/></g>
          <circle cx="8" cy="24" r="6" fill="green" stroke="black" stroke-width="2" opacity="0.6"/>)x"},
      {"strokes: dashes, caps, joins",
       R"x(<path d="M4 28L16 4 28 28" fill="none" stroke="#123" stroke-width="3" stroke-linejoin="round" stroke-linecap="square" stroke-dasharray="5 2 1" stroke-dashoffset="3"/>
          <polyline points="4 4 10 8 4 12" fill="none" stroke="#900" stroke-width="2" stroke-linejoin="bevel"/>
          <polygon points="20,4 28,4 24,12" fill="#0a0" stroke="#000" stroke-miterlimit="1"/>
          <line x1="2" y1="30" x2="30" y2="16" stroke="purple" stroke-linecap="round"/>)x"},
      {"style sheet: element, class, id, grouping, style attribute",
       R"x(<style>rect { fill: red } .a, #b { fill: #0c0 } #b.a { fill: blue; stroke: black }</style>
          <rect x="2" y="2" width="12" height="12"/><rect class="a" x="18" y="2" width="12" height="12"/>
          <rect id="b" class="a" x="2" y="18" width="12" height="12"/><rect class="a" style="fill:orange" x="18" y="18" width="12" height="12"/>)x"},
      {"display, visibility, units",
       R"x(<g visibility="hidden"><rect width="10" height="10"/><rect x="12" width="10" height="10" visibility="visible" fill="navy"/></g>
          <g display="none"><rect width="32" height="32"/></g>
          <g font-size="8"><rect x="0.5em" y="2em" width="25%" height="1em" fill="#a50"/></g>)x"},
      {"drop shadow",
       R"x(<filter id="f" x="-50%" y="-50%" width="200%" height="200%"><feOffset in="SourceAlpha" dx="2" dy="2" result="o"/>
          <feGaussianBlur in="o" stdDeviation="1.5" result="b"/><feFlood flood-color="#000" flood-opacity="0.5"/>
          <feComposite in2="b" operator="in" result="s"/><feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>
          <rect x="6" y="6" width="16" height="16" rx="2" fill="#fc0" filter="url(#f)"/>)x"},
  };
  for (const Case& C : Cases)
    for (int Size : {16, 32, 48}) {
      std::string Text = Svg(C.Body, Size);
      // A feature the built-in engine skips would make the comparison meaningless, so each body
      // must first report nothing unsupported.
      TSVGRootVCL Probe;
      Probe.SetRenderer(NewOwnSvgRenderer());
      Probe.Parse(Text);
      EXPECT_TRUE(SvgUnsupportedFeatures(Probe).empty()) << C.Name;
      std::vector<std::uint32_t> Own = Draw(Text, true, Size), System = Draw(Text, false, Size);
      TDiff D = Compare(Own, System);
      // The limit is chosen by the case's name, so renaming that case puts it under the strict
      // one. Blurred output is held to a count of differing pixels, 2% rounded down: 5 at size 16,
      // 20 at 32 and 46 at 48. The others are held to the largest single difference.
      bool Blurred = std::string(C.Name) == "drop shadow";
      EXPECT_LE(Blurred ? D.Over16 : D.Max, Blurred ? Size * Size / 50 : 16)
          << C.Name << " at " << Size << " px: max " << D.Max << ", " << D.Over16 << " pixels over 16";
      // Two blank drawings would agree perfectly, so the built-in one must contain something.
      EXPECT_TRUE(std::any_of(Own.begin(), Own.end(), [](std::uint32_t P) { return P != 0; })) << C.Name;
    }
}

TEST(SvgRender, NamesWhatItLeavesOut) {
  TSVGRootVCL Doc;
  Doc.SetRenderer(NewOwnSvgRenderer());
  Doc.Parse(Svg(R"x(<style>g rect { fill: red }</style><metadata><foo/></metadata><sodipodi:namedview xmlns:sodipodi="x"/>
      <mask id="m"/><path d="M0 0L4 4" marker-end="url(#a)" style="mask:url(#m)"/><image href="a.png"/>
      <rect width="4" height="4" style="paint-order:normal"/>)x"));
  std::vector<std::string> F = SvgUnsupportedFeatures(Doc);
  // The order is part of the expectation: elements and properties as they occur in the document,
  // then selectors, even though the style element comes first. The metadata, the foreign-namespace
  // element and paint-order:normal must not be listed.
  EXPECT_EQ(F, (std::vector<std::string>{"element mask", "property marker-end", "property mask", "element image",
                                         "style selector g rect"}));
}

// Documents built to cost without end: each must still come back, drawn as far as the
// bounds allow.
TEST(SvgRender, HostileDocumentsStayBounded) {
  // Each level refers ten times to the one below, so about 120 use elements stand for 10^12 copies
  // of a single rectangle once u12 is drawn.
  std::string Bomb = R"x(<rect id="u0" width="1" height="1"/>)x";
  for (int I = 1; I <= 12; ++I) {
    Bomb += "<g id=\"u" + std::to_string(I) + "\">";
    for (int K = 0; K < 10; ++K) Bomb += "<use href=\"#u" + std::to_string(I - 1) + "\"/>";
    Bomb += "</g>";
  }
  // After the nested copies come groups that use themselves directly and through each other,
  // gradients that inherit in a circle, a dash pattern that would cut a line of 2,000,000 units
  // into about 10^9 dashes, and an enormous blur radius.
  const std::string Cases[] = {
      Svg(R"x(<defs>)x" + Bomb + R"x(</defs><use href="#u12"/>)x"),
      Svg(R"x(<g id="self"><use href="#self"/><use href="#other"/></g><use id="other" href="#self"/>)x"),
      Svg(R"x(<linearGradient id="a" href="#b"/><linearGradient id="b" href="#a"/><rect width="9" height="9" fill="url(#a) red"/>)x"),
      Svg(R"x(<path d="M0 0L1e6 0L1e6 1e6" stroke="red" stroke-dasharray="0.001"/>)x"),
      Svg(R"x(<rect width="9" height="9" filter="url(#f)"/><filter id="f"><feGaussianBlur stdDeviation="1e9"/></filter>)x"),
  };
  for (const std::string& C : Cases) {
    bool Ok = false;
    Draw(C, true, 32, &Ok);
    // Only the return value is checked, since how much gets drawn depends on the engine's limits.
    EXPECT_TRUE(Ok);
  }
}

TEST(SvgRender, FollowsEditsAndLeavesNothingBehind) {
  TSVGRootVCL Doc;
  Doc.SetRenderer(NewOwnSvgRenderer());
  Doc.Parse(Svg(R"x(<rect id="bar" width="16" height="32" fill="#fff"/>)x"));
  // Starting from opaque white makes leftovers visible: the bar covers columns 0 to 15, so column
  // 20 is zero only if Render cleared it.
  std::vector<std::uint32_t> Px(32 * 32, 0xFFFFFFFF);
  ASSERT_TRUE(Doc.Render(Px.data(), 32, 32, 128));
  EXPECT_EQ(Px[20], 0u);  // right half cleared, not kept
  EXPECT_EQ(Px[10], 0xFFFFFFFFu);
  // The revision must stay put when a setter writes the value already there and change when the
  // width really does.
  std::uint64_t Before = Doc.Revision();
  Doc.FindRect("bar").SetWidth({16, dimNone});  // the same value: nothing to redo
  EXPECT_EQ(Doc.Revision(), Before);
  Doc.FindRect("bar").SetWidth({32, dimNone});
  EXPECT_NE(Doc.Revision(), Before);
  ASSERT_TRUE(Doc.Render(Px.data(), 32, 32, 128));
  EXPECT_EQ(Px[20], 0xFFFFFFFFu);
  // A root without size draws nothing and says so.
  Doc.Root().SetWidth({0, dimNone});
  EXPECT_FALSE(Doc.Render(Px.data(), 32, 32, 128));
  // The previous render left column 20 white, so all zeros here means the failing call cleared the
  // buffer too.
  EXPECT_TRUE(std::all_of(Px.begin(), Px.end(), [](std::uint32_t P) { return P == 0; }));
}

}  // namespace
