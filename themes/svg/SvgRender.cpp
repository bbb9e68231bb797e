/*
 * Draws a parsed SVG document into a caller's pixel buffer and, separately, lists what in a
 * document it cannot draw. Draw first indexes ids and style sheets, then walks the tree: DrawNode
 * computes an element's style from its parent's, sets up transform, clip, filter and layer, and
 * hands over to shape, text or container code. Style and viewport are passed down as parameters,
 * while the canvas, the element count and the stack of expanded references are members shared by
 * the whole walk. References are looked up in the id index, so it has to be current before drawing
 * starts. Paints stay symbolic until a shape or text run is painted, when its bounding box is
 * known.
 */
#include "themes/svg/SvgRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/Canvas.h"
#include "platform/SvgXml.h"
#include "themes/svg/SvgFilter.h"
#include "themes/svg/SvgPathData.h"
#include "themes/svg/SvgStyle.h"

namespace {

// Bounds of one render, whatever the document holds: `use` may expand a tree many times.
constexpr int MaxUseDepth = 8;
// Limits the recursion of DrawNode and with it the use of the call stack.
constexpr int MaxNesting = 256;
// Counted over a whole Draw, because a few nested references can multiply into a huge number of
// elements without going deep.
constexpr std::size_t MaxDrawnElements = 50000;
// Compared with an estimate, not an exact count; above it the stroke is drawn solid.
constexpr double MaxDashesPerPath = 10000;
// Equals 4/3 * tan(22.5 degrees). A radius of 10 gives handles about 5.52 long.
constexpr double Kappa = 0.5522847498307936;  // Bézier handle of a quarter circle

// Returns a view into the same characters, so the result lives no longer than the text behind S.
std::string_view Trim(std::string_view S) {
  while (!S.empty() && std::strchr(" \t\r\n\f", S.front())) S.remove_prefix(1);
  while (!S.empty() && std::strchr(" \t\r\n\f", S.back())) S.remove_suffix(1);
  return S;
}

// The element's name without an "svg:" prefix; empty for elements of other namespaces.
std::string_view LocalName(pugi::xml_node N) {
  std::string_view Name = N.name();
  if (Name.starts_with("svg:")) return Name.substr(4);
  if (Name.find(':') != std::string_view::npos) return {};
  return Name;
}

// The id an href ("#id") points at; empty for anything else.
std::string_view RefId(pugi::xml_node N) {
  std::string_view H = N.attribute("href").value();
  // The plain href wins when both spellings are present.
  if (H.empty()) H = N.attribute("xlink:href").value();
  H = Trim(H);
  return H.starts_with("#") ? H.substr(1) : std::string_view();
}

// "url(#id)" -> "id"; Rest gets what follows the reference.
std::string_view UrlId(std::string_view V, std::string_view* Rest = nullptr) {
  // For "url('#g1') red" the result is g1 and Rest is "red". Rest is left alone when V is not a
  // closed url().
  V = Trim(V);
  if (!V.starts_with("url(")) return {};
  std::size_t Close = V.find(')');
  if (Close == std::string_view::npos) return {};
  std::string_view Inner = Trim(V.substr(4, Close - 4));
  if (!Inner.empty() && (Inner.front() == '"' || Inner.front() == '\'')) Inner = Trim(Inner.substr(1, Inner.size() - 2));
  if (Rest) *Rest = Trim(V.substr(Close + 1));
  return Inner.starts_with("#") ? Inner.substr(1) : std::string_view();
}

// A length stays in its own unit until it is used, since a percentage needs a viewport and an em a
// font size.
struct TLength {
  double Value = 0;
  TSVGDimensionType Unit = dimNone;
};

// L is written on success only, so callers can pass a field that already holds its default or
// inherited value.
bool ParseLength(std::string_view S, TLength& L) {
  TSVGDimension D;
  if (!ParseSVGDimension(Trim(S), D) || !std::isfinite(D.Value)) return false;
  L = {D.Value, D.DimType};
  return true;
}

// Tells which side of the viewport a percentage refers to; Other is for lengths with no direction,
// such as radii and stroke widths.
enum class TAxis { X, Y, Other };

// Id and the fallback pair matter for Url only. MakeBrush uses the fallback when the id leads to
// no gradient.
struct TPaint {
  enum TKind { None, Solid, Current, Url } Kind = None;
  TARGB Color = 0xFF000000;
  std::string Id;
  TKind FallbackKind = None;
  TARGB FallbackColor = 0;
};

// P changes only when the value is understood, so a bad value leaves the inherited paint in force.
// In "url(#g) red" the fallback is solid red; a missing or unreadable one stays None.
bool ParsePaint(std::string_view V, TPaint& P) {
  V = Trim(V);
  if (V == "none") {
    P = {};
    return true;
  }
  std::string_view Rest;
  std::string_view Id = UrlId(V, &Rest);
  if (!Id.empty()) {
    TPaint Out;
    Out.Kind = TPaint::Url;
    Out.Id = std::string(Id);
    bool Current = false;
    if (Rest == "none") Out.FallbackKind = TPaint::None;
    else if (!Rest.empty() && ParseSvgColor(Rest, Out.FallbackColor, Current))
      Out.FallbackKind = Current ? TPaint::Current : TPaint::Solid;
    P = Out;
    return true;
  }
  TARGB C;
  bool Current = false;
  if (!ParseSvgColor(V, C, Current)) return false;
  P = {};
  P.Kind = Current ? TPaint::Current : TPaint::Solid;
  P.Color = C;
  return true;
}

// Computed style: inherited properties first, then those every element starts afresh.
struct TStyle {
  // The initial values count for a document without styles: shapes are filled black and have no
  // stroke.
  TPaint Fill{TPaint::Solid, 0xFF000000, {}, TPaint::None, 0};
  TPaint Stroke;
  double FillOpacity = 1, StrokeOpacity = 1;
  TFillMode FillRule = TFillMode::Winding, ClipRule = TFillMode::Winding;
  TLength StrokeWidth{1, dimNone};
  TLineCap Cap = TLineCap::Flat;
  TLineJoin Join = TLineJoin::Miter;
  double MiterLimit = 4;
  std::vector<TLength> Dashes;
  TLength DashOffset;
  TARGB Color = 0xFF000000;
  // Inherited, so a child can turn itself visible inside a hidden group. Display is different:
  // DrawNode leaves the whole subtree when it is off.
  bool Visible = true;
  std::string FontFamily = "sans-serif";
  double FontSize = 16;
  int FontWeight = 400;
  bool Italic = false;
  TLength LetterSpacing;
  TTextHAlign Anchor = TTextHAlign::Left;
  // Not inherited.
  double Opacity = 1;
  bool Display = true;
  // Bare ids taken from url(#id); an empty string means no clip or no filter.
  std::string ClipPath, Filter;
  TARGB StopColor = 0xFF000000;
  double StopOpacity = 1;
  // The stop asked for currentColor, which is resolved when the gradient is built, after the
  // stop's color property is known.
  bool StopCurrent = false;

  // Compute copies the parent's whole style and then calls this. A new property that is not
  // inherited must be added here, or it leaks from a group into its children.
  void ResetUninherited() {
    Opacity = 1;
    Display = true;
    ClipPath.clear();
    Filter.clear();
    StopColor = 0xFF000000;
    StopOpacity = 1;
    StopCurrent = false;
  }
};

// A value of "50%" gives 0.5 and 1.7 is held at 1; an unreadable value keeps Old.
double ParseOpacity(std::string_view V, double Old) {
  TLength L;
  if (!ParseLength(V, L)) return Old;
  double O = L.Unit == dimPerc ? L.Value / 100 : L.Value;
  return std::clamp(O, 0.0, 1.0);
}

// A length in pixels at 96 per inch: percentages of Whole, em of FontSize (an ex is half).
double InPixels(const TLength& L, double Whole, double FontSize) {
  // With these factors 12pt is 16 pixels. Plain numbers and units without a case count as pixels
  // already.
  switch (L.Unit) {
    case dimPerc: return Whole * L.Value / 100;
    case dimEM: return L.Value * FontSize;
    case dimEX: return L.Value * FontSize / 2;
    case dimPT: return L.Value * 96 / 72;
    case dimPC: return L.Value * 16;
    case dimCM: return L.Value * 96 / 2.54;
    case dimMM: return L.Value * 96 / 25.4;
    case dimIN: return L.Value * 96;
    default: return L.Value;
  }
}

double FontSizeOf(std::string_view V, double Parent) {
  // Negative entries are factors of the parent's size, not sizes: with a parent of 20, larger
  // gives 24 and smaller about 16.7.
  static const std::pair<const char*, double> Keywords[] = {
      {"xx-small", 9},  {"x-small", 10}, {"small", 13},     {"medium", 16},  {"large", 18},
      {"x-large", 24},  {"xx-large", 32}, {"larger", -1.2}, {"smaller", -1 / 1.2}};
  for (auto [K, Px] : Keywords)
    if (V == K) return Px < 0 ? Parent * -Px : Px;
  TLength L;
  if (!ParseLength(V, L)) return Parent;
  // Parent serves both as the whole and as the em, so 150% and 1.5em of a parent of 20 both give
  // 30.
  return InPixels(L, Parent, Parent);
}

int FontWeightOf(std::string_view V, int Parent) {
  if (V == "normal") return 400;
  if (V == "bold") return 700;
  // Relative weights move by a fixed 300 within 100 to 900: bolder turns 400 into 700, lighter
  // turns it into 100.
  if (V == "bolder") return std::min(900, Parent + 300);
  if (V == "lighter") return std::max(100, Parent - 300);
  double N;
  if (ParseSVGNumber(V, N) && N >= 1 && N <= 1000) return int(N);
  return Parent;
}

// The quotes go but the commas stay, so the result is still a list of families in order of
// preference.
std::string FamilyOf(std::string_view V) {
  std::string Out;
  for (char C : V)
    if (C != '"' && C != '\'') Out += C;
  return std::string(Trim(Out));
}

// "font: italic bold 12px/1.2 'Segoe UI', sans-serif"
void ApplyFontShorthand(std::string_view V, TStyle& S, double ParentSize) {
  while (!V.empty()) {
    V = Trim(V);
    std::size_t End = V.find(' ');
    std::string_view Word = V.substr(0, End);
    if (Word == "italic" || Word == "oblique") {
      S.Italic = true;
    } else if (Word == "normal" || Word == "small-caps") {
    } else if (Word == "bold" || Word == "bolder" || Word == "lighter" ||
               (Word.size() == 3 && Word[0] >= '1' && Word[0] <= '9' && Word.substr(1) == "00")) {
      S.FontWeight = FontWeightOf(Word, S.FontWeight);
    } else {
      // The first word that is no style or weight keyword is taken as the size, and what follows
      // it is the family. The example above gives italic, 700, size 12 and the family list "Segoe
      // UI, sans-serif"; the line height after the slash is dropped.
      std::string_view Size = Word.substr(0, Word.find('/'));
      S.FontSize = FontSizeOf(Size, ParentSize);
      if (End != std::string_view::npos) S.FontFamily = FamilyOf(V.substr(End + 1));
      return;
    }
    if (End == std::string_view::npos) return;
    // The blank stays at the front of V and is trimmed in the next round, so several blanks
    // between words do no harm.
    V.remove_prefix(End);
  }
}

// Sets one property in S, which already holds the inherited or reset value. Values that can't be
// read mostly leave S as it was, and unknown names are ignored. Parent is needed because relative
// font sizes and weights refer to it, not to what S holds by now.
void ApplyDeclaration(const std::string& Name, std::string_view V, TStyle& S, const TStyle& Parent) {
  V = Trim(V);
  if (V == "inherit") {
    // Opacity was reset before the declarations were applied, so the parent's value has to be
    // fetched explicitly.
    if (Name == "opacity") S.Opacity = Parent.Opacity;
    // Inherited properties already hold the parent's value.
    return;
  }
  if (Name == "fill") ParsePaint(V, S.Fill);
  else if (Name == "stroke") ParsePaint(V, S.Stroke);
  else if (Name == "fill-opacity") S.FillOpacity = ParseOpacity(V, S.FillOpacity);
  else if (Name == "stroke-opacity") S.StrokeOpacity = ParseOpacity(V, S.StrokeOpacity);
  else if (Name == "opacity") S.Opacity = ParseOpacity(V, S.Opacity);
  else if (Name == "fill-rule") S.FillRule = V == "evenodd" ? TFillMode::Alternate : TFillMode::Winding;
  else if (Name == "clip-rule") S.ClipRule = V == "evenodd" ? TFillMode::Alternate : TFillMode::Winding;
  else if (Name == "stroke-width") {
    TLength L;
    // A negative width is ignored and the inherited one stays.
    if (ParseLength(V, L) && L.Value >= 0) S.StrokeWidth = L;
  } else if (Name == "stroke-linecap") {
    S.Cap = V == "round" ? TLineCap::Round : V == "square" ? TLineCap::Square : TLineCap::Flat;
  } else if (Name == "stroke-linejoin") {
    S.Join = V == "round" ? TLineJoin::Round : V == "bevel" ? TLineJoin::Bevel : TLineJoin::Miter;
  } else if (Name == "stroke-miterlimit") {
    double M;
    if (ParseSVGNumber(V, M) && M >= 1) S.MiterLimit = M;
  } else if (Name == "stroke-dasharray") {
    // The inherited pattern is dropped before the new one is read. One unreadable or negative
    // entry clears the list again, which means a solid line.
    S.Dashes.clear();
    if (V == "none") return;
    std::string_view Rest = V;
    while (!Trim(Rest).empty()) {
      Rest = Trim(Rest);
      std::size_t End = Rest.find_first_of(", \t\r\n");
      TLength L;
      if (!ParseLength(Rest.substr(0, End), L) || L.Value < 0) {
        S.Dashes.clear();
        return;
      }
      S.Dashes.push_back(L);
      Rest = End == std::string_view::npos ? std::string_view() : Rest.substr(End + 1);
    }
  } else if (Name == "stroke-dashoffset") {
    ParseLength(V, S.DashOffset);
  } else if (Name == "color") {
    TARGB C;
    bool Current;
    // For the color property itself currentColor means the inherited colour, and S holds that
    // already.
    if (ParseSvgColor(V, C, Current) && !Current) S.Color = C;
  } else if (Name == "visibility") {
    S.Visible = V == "visible";
  } else if (Name == "display") {
    S.Display = V != "none";
  } else if (Name == "font-family") {
    S.FontFamily = FamilyOf(V);
  } else if (Name == "font-size") {
    // Measured from the parent, so two declarations of 2em under a parent of 10 give 20, not 40.
    S.FontSize = FontSizeOf(V, Parent.FontSize);
  } else if (Name == "font-weight") {
    S.FontWeight = FontWeightOf(V, Parent.FontWeight);
  } else if (Name == "letter-spacing") {
    TLength L;
    S.LetterSpacing = V == "normal" ? TLength{} : ParseLength(V, L) ? L : S.LetterSpacing;
  } else if (Name == "font-style") {
    S.Italic = V == "italic" || V == "oblique";
  } else if (Name == "font") {
    ApplyFontShorthand(V, S, Parent.FontSize);
  } else if (Name == "text-anchor") {
    S.Anchor = V == "middle" ? TTextHAlign::Center : V == "end" ? TTextHAlign::Right : TTextHAlign::Left;
  } else if (Name == "clip-path") {
    S.ClipPath = std::string(UrlId(V));
  } else if (Name == "filter") {
    S.Filter = std::string(UrlId(V));
  } else if (Name == "stop-color") {
    TARGB C;
    bool Current;
    if (ParseSvgColor(V, C, Current)) {
      S.StopCurrent = Current;
      // StopColor keeps its old value under currentColor, since StopCurrent then decides which
      // colour is read.
      if (!Current) S.StopColor = C;
    }
  } else if (Name == "stop-opacity") {
    S.StopOpacity = ParseOpacity(V, S.StopOpacity);
  }
}

// The properties this engine reads; other presentation attributes are not style.
bool IsStyleProperty(std::string_view N) {
  // Filters the presentation attributes in Compute. Style sheets and inline styles don't pass
  // through here, so a property added to ApplyDeclaration also needs an entry to work as an
  // attribute.
  static const std::set<std::string_view> Names = {
      "fill", "stroke", "fill-opacity", "stroke-opacity", "opacity", "fill-rule", "clip-rule", "stroke-width",
      "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "stroke-dasharray", "stroke-dashoffset", "color",
      "visibility", "display", "font-family", "font-size", "font-weight", "font-style", "font", "text-anchor", "letter-spacing",
      "clip-path", "filter", "stop-color", "stop-opacity"};
  return Names.count(N) > 0;
}

// Properties we see but do not draw; a value of none or normal asks for nothing.
bool IsUnsupportedProperty(std::string_view N, std::string_view V) {
  // Used for reporting only. The names are compared with attributes as well as with CSS
  // declarations, which is why an attribute such as textLength is among them.
  static const std::set<std::string_view> Names = {
      "mask", "marker", "marker-start", "marker-mid", "marker-end", "mix-blend-mode", "paint-order",
      "word-spacing", "text-decoration", "writing-mode", "vector-effect", "dominant-baseline",
      "alignment-baseline", "baseline-shift", "textLength", "font-variant", "font-stretch"};
  V = Trim(V);
  return Names.count(N) > 0 && !V.empty() && V != "none" && V != "normal" && V != "auto" && V != "0" &&
         V != "baseline" && V != "inherit";
}

// The size that percentages refer to, in the units of the content being drawn, not in device
// pixels.
struct TViewport {
  double W = 0, H = 0;
};

// The map from a viewBox to a viewport by preserveAspectRatio.
TGPMatrix ViewBoxMatrix(const double Vb[4], std::string_view Par, double X, double Y, double W, double H) {
  Par = Trim(Par);
  if (Par.starts_with("defer")) Par = Trim(Par.substr(5));
  // The callers make sure that the viewBox width and height are above zero before they come here.
  double Sx = W / Vb[2], Sy = H / Vb[3];
  if (Par.starts_with("none")) return TGPMatrix::Translate(-Vb[0], -Vb[1]).Then(TGPMatrix::Scale(Sx, Sy)).Then(TGPMatrix::Translate(X, Y));
  std::string_view Align = Par.substr(0, 8);
  bool Slice = Par.find("slice") != std::string_view::npos;
  // Meet takes the smaller factor so the whole viewBox fits; slice takes the larger one so it
  // covers the viewport. A viewBox of 100 by 50 in a viewport of 200 by 200 has factors 2 and 4,
  // so meet scales by 2 and slice by 4.
  double S = Slice ? std::max(Sx, Sy) : std::min(Sx, Sy);
  double Dx = 0, Dy = 0;
  // The room left over, negative under slice. In that example meet leaves 100 in height and YMid
  // shifts by 50; slice leaves -200 in width and xMid shifts by -100.
  double ExtraX = W - Vb[2] * S, ExtraY = H - Vb[3] * S;
  // A missing or too short alignment gets the default. It also guarantees the eight characters
  // that the substr calls below read.
  if (Align.size() < 8) Align = "xMidYMid";
  if (Align.substr(0, 4) == "xMid") Dx = ExtraX / 2;
  else if (Align.substr(0, 4) == "xMax") Dx = ExtraX;
  if (Align.substr(4, 4) == "YMid") Dy = ExtraY / 2;
  else if (Align.substr(4, 4) == "YMax") Dy = ExtraY;
  return TGPMatrix::Translate(-Vb[0], -Vb[1]).Then(TGPMatrix::Scale(S, S)).Then(TGPMatrix::Translate(X + Dx, Y + Dy));
}

// Exactly four numbers are required. Vb stays unset otherwise, so it may be read only after a true
// result; a missing attribute arrives as empty text and gives false.
bool ParseViewBox(std::string_view V, double Vb[4]) {
  std::vector<double> N = ParseSvgNumberList(V);
  if (N.size() != 4) return false;
  std::copy(N.begin(), N.end(), Vb);
  return true;
}

// Serves the report of unsupported features. What is really drawn is decided by the list in
// DrawNode, so a new element belongs in both.
bool IsSupportedElement(std::string_view N) {
  static const std::set<std::string_view> Names = {
      "svg", "g", "defs", "use", "symbol", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon",
      "text", "tspan", "linearGradient", "radialGradient", "stop", "clipPath", "style", "title", "desc",
      "metadata", "a", "switch", "filter", "feGaussianBlur", "feOffset", "feFlood", "feComposite", "feMerge",
      "feMergeNode"};
  return Names.count(N) > 0;
}

// Holds the index of one document and the canvas of one pixel buffer between calls, so repeated
// draws skip both setups. Draw changes this state as it goes, so one object must not run two draws
// at the same time.
class TOwnRenderer : public ISvgRenderer {
public:
  std::string Accept(const TSVGRootVCL&, std::string_view) override { return {}; }
  bool Draw(const TSVGRootVCL& Doc, double VpW, double VpH, std::uint32_t* Pixels, int W, int H,
            int Stride) override;

private:
  // Passed by reference and copied before a change, so a deeper viewport or count ends with its
  // branch and siblings don't see it.
  struct TFrame {
    TViewport Vp;
    int Nesting = 0;
    int UseDepth = 0;
  };

  void Prepare(const TSVGRootVCL& Doc);
  // An unknown or empty id gives a null node, which tests as false at the callers.
  pugi::xml_node Find(std::string_view Id) const {
    auto It = FIds.find(std::string(Id));
    return It == FIds.end() ? pugi::xml_node() : It->second;
  }
  TStyle Compute(pugi::xml_node N, const TStyle& Parent) const;
  // The style N inherits where it stands in the tree (gradient stops and clip paths take
  // theirs from there, not from the element that refers to them).
  TStyle TreeStyle(pugi::xml_node N) const;
  double Len(const TLength& L, TAxis A, const TViewport& Vp, double FontSize) const;
  double Attr(pugi::xml_node N, const char* Name, TAxis A, const TViewport& Vp, double FontSize, double Default = 0) const;

  void DrawNode(pugi::xml_node N, const TStyle& Parent, const TFrame& F);
  void DrawChildren(pugi::xml_node N, const TStyle& S, const TFrame& F);
  void DrawContent(pugi::xml_node N, std::string_view Name, const TStyle& S, const TFrame& F);
  void DrawViewportElement(pugi::xml_node N, pugi::xml_node SizeFrom, const TStyle& S, const TFrame& F, bool Root);
  bool ShapePath(pugi::xml_node N, std::string_view Name, const TStyle& S, const TViewport& Vp, TGPPath& Path) const;
  void DrawShape(const TGPPath& Path, const TStyle& S, const TViewport& Vp, double Alpha);
  void DrawText(pugi::xml_node N, const TStyle& S, const TFrame& F, double Alpha);
  bool MakeBrush(const TPaint& P, double Opacity, const TStyle& S, const TGPRectF& Box, const TViewport& Vp,
                 TGPBrush& Out) const;
  bool GradientBrush(pugi::xml_node G, double Opacity, const TStyle& S, const TGPRectF& Box, const TViewport& Vp,
                     TGPBrush& Out) const;
  bool ClipPath(pugi::xml_node C, const TStyle& S, const TGPRectF& Box, const TViewport& Vp, TGPPath& Out) const;
  TGPRectF Bounds(pugi::xml_node N, std::string_view Name, const TStyle& S, const TViewport& Vp) const;

  // Together with FDoc it tells whether the index still fits the document.
  std::uint64_t FRevision = ~std::uint64_t(0);
  const TSVGRootVCL* FDoc = nullptr;
  // The nodes are handles into the document's tree, not copies, so they are good only as long as
  // that tree stands unchanged.
  std::unordered_map<std::string, pugi::xml_node> FIds;
  TSvgStyleSheet FSheet;
  // Set for the duration of Draw and null outside it; the drawing methods use it without a check.
  TCanvas* FCanvas = nullptr;
  std::unique_ptr<TCanvas> FTarget;
  std::uint32_t* FTargetPixels = nullptr;
  std::size_t FDrawn = 0;
  // Targets of the references being expanded at this moment, outermost first. A target that is
  // already in here would draw itself again.
  std::vector<pugi::xml_node> FUseStack;
};

void TOwnRenderer::Prepare(const TSVGRootVCL& Doc) {
  // The same object at the same revision keeps its index, so drawing one document in many sizes
  // parses its style sheets once.
  if (FDoc == &Doc && FRevision == Doc.Revision()) return;
  FDoc = &Doc;
  FRevision = Doc.Revision();
  FIds.clear();
  FSheet = {};
  std::vector<std::string> Skipped;
  struct TWalk : pugi::xml_tree_walker {
    TOwnRenderer* R;
    std::vector<std::string>* Skipped;
    bool for_each(pugi::xml_node& N) override {
      if (N.type() != pugi::node_element) return true;
      if (const char* Id = N.attribute("id").value(); *Id) R->FIds.emplace(Id, N);  // the first of an id wins
      if (LocalName(N) == "style") {
        std::string_view Type = N.attribute("type").value();
        // Sheets are added in document order. A type other than CSS is skipped, and a missing type
        // counts as CSS.
        if (Type.empty() || Type == "text/css") R->FSheet.Add(N.text().get(), *Skipped);
        // The text() call above yields a single text child, so CDATA sections further on are added
        // one by one.
        for (pugi::xml_node C = N.first_child(); C; C = C.next_sibling())
          if (C.type() == pugi::node_cdata && C != N.first_child()) R->FSheet.Add(C.value(), *Skipped);
      }
      return true;
    }
  } Walk;
  Walk.R = this;
  // Only collected because Add wants a list; SvgUnsupportedFeatures gathers these names for
  // reporting on its own.
  Walk.Skipped = &Skipped;
  // The traverse call is not const, but the walker only reads nodes.
  const_cast<pugi::xml_document&>(TSvgXmlAccess::Document(Doc)).traverse(Walk);
}

// Collects declarations from weakest to strongest: presentation attributes, then style sheet
// rules, then the style attribute. They are applied in that order, so a later one overwrites an
// earlier one: fill="red" with style="fill:blue" ends up blue.
TStyle TOwnRenderer::Compute(pugi::xml_node N, const TStyle& Parent) const {
  TStyle S = Parent;
  S.ResetUninherited();
  std::vector<TSvgDeclaration> Decls;
  for (pugi::xml_attribute A = N.first_attribute(); A; A = A.next_attribute())
    if (IsStyleProperty(A.name())) Decls.push_back({A.name(), A.value()});
  if (!FSheet.Empty()) FSheet.Match(N, Decls);
  if (pugi::xml_attribute St = N.attribute("style")) {
    std::vector<TSvgDeclaration> Inline = ParseSvgDeclarations(St.value());
    Decls.insert(Decls.end(), Inline.begin(), Inline.end());
  }
  // Font size first: em lengths of this element depend on it.
  for (const TSvgDeclaration& D : Decls)
    if (D.Name == "font-size") ApplyDeclaration(D.Name, D.Value, S, Parent);
  for (const TSvgDeclaration& D : Decls)
    if (D.Name != "font-size") ApplyDeclaration(D.Name, D.Value, S, Parent);
  return S;
}

TStyle TOwnRenderer::TreeStyle(pugi::xml_node N) const {
  std::vector<pugi::xml_node> Chain;
  // Gathers ancestors from N upwards, then computes from the root down, because a style can only
  // be computed from a finished parent style.
  for (; N && N.type() == pugi::node_element; N = N.parent()) Chain.push_back(N);
  TStyle S;
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) S = Compute(*It, S);
  return S;
}

double TOwnRenderer::Len(const TLength& L, TAxis A, const TViewport& Vp, double FontSize) const {
  // Directionless percentages take the diagonal divided by the root of 2. For 300 by 400 that is
  // about 353.6, so 10% is about 35.4; for a square it is simply the side.
  const double Whole = L.Unit != dimPerc ? 0
                      : A == TAxis::X     ? Vp.W
                      : A == TAxis::Y     ? Vp.H
                                          : std::sqrt((Vp.W * Vp.W + Vp.H * Vp.H) / 2);
  return InPixels(L, Whole, FontSize);
}

double TOwnRenderer::Attr(pugi::xml_node N, const char* Name, TAxis A, const TViewport& Vp, double FontSize,
                          double Default) const {
  pugi::xml_attribute At = N.attribute(Name);
  TLength L;
  // A missing attribute and an unreadable one both give Default. Callers that must tell "not
  // given" from 0 pass -1.
  if (!At || !ParseLength(At.value(), L)) return Default;
  return Len(L, A, Vp, FontSize);
}

bool TOwnRenderer::Draw(const TSVGRootVCL& Doc, double VpW, double VpH, std::uint32_t* Pixels, int W, int H,
                        int Stride) {
  Prepare(Doc);
  pugi::xml_node Root = TSvgXmlAccess::Document(Doc).document_element();
  if (!Root) return false;
  // The composer draws every state into one buffer: its canvas (and the text machinery
  // behind it) is made once.
  if (!FTarget || FTargetPixels != Pixels || FTarget->Width() != W || FTarget->Height() != H || FTarget->Stride() != Stride) {
    // The canvas is tied to the address, size and stride of the buffer, so a change in any of them
    // needs a new one.
    FTarget = std::make_unique<TCanvas>(Pixels, W, H, Stride);
    FTargetPixels = Pixels;
  }
  TCanvas& Canvas = *FTarget;
  TCanvasScope Fresh(Canvas);
  Canvas.SetSmoothingMode(TSmoothingMode::AntiAlias);
  // Set here once for the whole walk, together with the smoothing above.
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::Half);
  FCanvas = &Canvas;
  // Both limits start anew with each render, otherwise a renderer used often would run out of
  // elements.
  FDrawn = 0;
  FUseStack.clear();
  TStyle Initial;
  TFrame F{{VpW, VpH}, 0, 0};
  // The root does not pass through DrawNode, so its style and display are dealt with here and its
  // transform in DrawViewportElement.
  TStyle S = Compute(Root, Initial);
  if (S.Display) DrawViewportElement(Root, Root, S, F, true);
  Canvas.Flush();
  FCanvas = nullptr;
  return true;
}

// An svg element (the root, a nested one, or one a `use` draws) or a symbol: its viewport,
// viewBox and content.
void TOwnRenderer::DrawViewportElement(pugi::xml_node N, pugi::xml_node SizeFrom, const TStyle& S,
                                       const TFrame& F, bool Root) {
  // The root fills the viewport given by the caller, and its own x, y, width and height are not
  // read here.
  double X = 0, Y = 0, W = F.Vp.W, H = F.Vp.H;
  if (!Root) {
    X = Attr(N, "x", TAxis::X, F.Vp, S.FontSize);
    Y = Attr(N, "y", TAxis::Y, F.Vp, S.FontSize);
    auto Size = [&](const char* Name, TAxis A, double Full) {
      // Size comes from SizeFrom first, then from the element, then from the surrounding viewport.
      // When a use draws an svg, SizeFrom is the use, so its width overrides the target's.
      if (SizeFrom.attribute(Name)) return Attr(SizeFrom, Name, A, F.Vp, S.FontSize);
      if (N.attribute(Name)) return Attr(N, Name, A, F.Vp, S.FontSize);
      return Full;
    };
    W = Size("width", TAxis::X, F.Vp.W);
    H = Size("height", TAxis::Y, F.Vp.H);
  }
  // Written as a negation so that NaN also leaves, as in the other size tests of this renderer.
  if (!(W > 0) || !(H > 0)) return;
  TCanvasScope Scope(*FCanvas, false);
  if (Root) {
    TGPMatrix T;
    // Read here for the root only. DrawNode skips the transform of nested svg elements.
    if (pugi::xml_attribute A = N.attribute("transform"); A && ParseSvgTransform(A.value(), T))
      FCanvas->MultiplyTransform(T);
  }
  TGPPath Clip;
  Clip.AddRectangle({float(X), float(Y), float(W), float(H)});
  std::string_view Overflow = N.attribute("overflow").value();
  // Clipped before the viewBox map is applied, since the rectangle is in the units of the
  // surrounding viewport.
  if (Overflow != "visible" && Overflow != "auto") FCanvas->IntersectClip(Clip);
  TFrame Inner = F;
  Inner.Vp = {W, H};
  double Vb[4];
  if (ParseViewBox(N.attribute("viewBox").value(), Vb)) {
    // A viewBox without an area draws nothing, and the scale factors would otherwise divide by
    // zero.
    if (!(Vb[2] > 0) || !(Vb[3] > 0)) return;
    FCanvas->MultiplyTransform(ViewBoxMatrix(Vb, N.attribute("preserveAspectRatio").value(), X, Y, W, H));
    // Inside a viewBox percentages refer to its size: with a viewBox 24 wide, a width of 50% is 12
    // whatever the size on screen.
    Inner.Vp = {Vb[2], Vb[3]};
  } else {
    FCanvas->MultiplyTransform(TGPMatrix::Translate(X, Y));
  }
  DrawChildren(N, S, Inner);
}

void TOwnRenderer::DrawChildren(pugi::xml_node N, const TStyle& S, const TFrame& F) {
  for (pugi::xml_node C = N.first_child(); C; C = C.next_sibling())
    if (C.type() == pugi::node_element) DrawNode(C, S, F);
}

// Conditional processing: switch draws its first child that asks for nothing we lack.
bool PassesConditions(pugi::xml_node N) {
  // The mere presence of a required extension or feature fails the test, whatever its value. A
  // language list passes when its text starts with "en".
  return !N.attribute("requiredExtensions") && !N.attribute("requiredFeatures") &&
         (!N.attribute("systemLanguage") || std::string_view(N.attribute("systemLanguage").value()).starts_with("en"));
}

// Draws one element in a fixed order: transform, clip, filter, layer, content. Clip and bounding
// box are both in the element's own space, so the transform has to come first.
void TOwnRenderer::DrawNode(pugi::xml_node N, const TStyle& Parent, const TFrame& F) {
  std::string_view Name = LocalName(N);
  static const std::set<std::string_view> Drawn = {"svg",     "g",       "a",        "switch", "use",
                                                   "path",    "rect",    "circle",   "ellipse", "line",
                                                   "polyline", "polygon", "text"};
  // The counter comes last in the test, so elements that are not drawn anyway don't use up the
  // limit.
  if (!Drawn.count(Name) || F.Nesting >= MaxNesting || ++FDrawn > MaxDrawnElements) return;
  TStyle S = Compute(N, Parent);
  if (!S.Display) return;

  TCanvasScope Scope(*FCanvas, false);
  TGPMatrix T;
  if (Name != "svg" && ParseSvgTransform(N.attribute("transform").value(), T)) {
    TGPMatrix Inv;
    if (!T.Invert(Inv)) return;  // a singular transform draws nothing
    FCanvas->MultiplyTransform(T);
  }
  TFrame Inner = F;
  ++Inner.Nesting;

  // The object bounding box, for clip paths, gradients and filters in those units.
  TGPRectF Box{};
  bool NeedBox = !S.ClipPath.empty() || !S.Filter.empty();
  // Computed on demand because it means walking the subtree for a group.
  if (NeedBox) Box = Bounds(N, Name, S, F.Vp);

  if (!S.ClipPath.empty()) {
    // A reference to something that is no clipPath leaves the element unclipped, unlike a missing
    // filter, which hides it.
    if (pugi::xml_node C = Find(S.ClipPath); C && LocalName(C) == "clipPath") {
      TGPPath Clip;
      // False means that the clip is in units of a box without an area, and then nothing of the
      // element shows.
      if (!ClipPath(C, S, Box, F.Vp, Clip)) return;
      FCanvas->IntersectClip(Clip);
    }
  }
  TSvgFilter Filter;
  bool Filtered = false;
  if (!S.Filter.empty()) {
    pugi::xml_node Fe = Find(S.Filter);
    if (!Fe || LocalName(Fe) != "filter") return;  // a reference to nothing draws nothing
    Filtered = Filter.Load(Fe, Box);
  }
  // A lone shape folds its opacity into its paint; anything else draws into a layer.
  bool Shape = Name != "svg" && Name != "g" && Name != "a" && Name != "switch" && Name != "use" && Name != "text";
  // With both a fill and a stroke, half the stroke lies over the fill. At opacity 0.5 applied to
  // each paint the fill would shine through there, so such a shape needs a layer.
  bool OnePaint = S.Fill.Kind == TPaint::None || S.Stroke.Kind == TPaint::None;
  bool Layer = Filtered || (S.Opacity < 1 && !(Shape && OnePaint));
  if (S.Opacity <= 0) return;
  // The opacity goes either into the paint or into the layer. Applying both would turn 0.5 into
  // 0.25.
  double Alpha = Layer ? 1 : S.Opacity;
  // From here to the matching EndLayer there must be no return, or the layer stays open.
  if (Layer) FCanvas->BeginLayer();
  if (Shape) {
    TGPPath Path;
    if (S.Visible && ShapePath(N, Name, S, F.Vp, Path)) DrawShape(Path, S, F.Vp, Alpha);
  } else {
    // Takes Inner with its raised nesting count; a shape has no children to draw, so it uses F.
    DrawContent(N, Name, S, Inner);
    if (Name == "text" && S.Visible) DrawText(N, S, Inner, Alpha);
  }
  if (Layer) {
    if (Filtered)
      FCanvas->EndLayer(float(S.Opacity), [&Filter](std::uint32_t* Px, int W, int H, int Stride, const TGPMatrix& M) {
        Filter.Apply(Px, W, H, Stride, M);
      });
    else
      FCanvas->EndLayer(float(S.Opacity));
  }
}

void TOwnRenderer::DrawContent(pugi::xml_node N, std::string_view Name, const TStyle& S, const TFrame& F) {
  if (Name == "g" || Name == "a") {
    DrawChildren(N, S, F);
  } else if (Name == "switch") {
    for (pugi::xml_node C = N.first_child(); C; C = C.next_sibling())
      if (C.type() == pugi::node_element && !LocalName(C).empty() && PassesConditions(C)) {
        // The first child that passes ends the search, even if it then draws nothing.
        DrawNode(C, S, F);
        break;
      }
  } else if (Name == "svg") {
    DrawViewportElement(N, N, S, F, false);
  } else if (Name == "use") {
    pugi::xml_node Target = Find(RefId(N));
    if (!Target || F.UseDepth >= MaxUseDepth) return;
    // Catches a use that refers to one of its own ancestors, where drawing the target would reach
    // this use again.
    for (pugi::xml_node U = N; U; U = U.parent())
      if (U == Target) return;  // a use inside what it draws
    // Catches loops through several references: a use in A that draws B, with a use in B that
    // draws A.
    if (std::find(FUseStack.begin(), FUseStack.end(), Target) != FUseStack.end()) return;
    double X = Attr(N, "x", TAxis::X, F.Vp, S.FontSize), Y = Attr(N, "y", TAxis::Y, F.Vp, S.FontSize);
    FCanvas->MultiplyTransform(TGPMatrix::Translate(X, Y));
    TFrame Inner = F;
    ++Inner.UseDepth;
    // The pop at the end must be reached on each path from here, so the cases below use nested
    // conditions instead of returns.
    FUseStack.push_back(Target);
    std::string_view TName = LocalName(Target);
    if (TName == "symbol" || TName == "svg") {
      // The target inherits from the use, not from the place where it is defined, so one symbol
      // can appear in different colours.
      TStyle TS = Compute(Target, S);
      if (TS.Display) {
        // The symbol's own x and y do not apply; its viewport is the use's width and height.
        TCanvasScope Scope(*FCanvas, false);
        if (TName == "svg") {
          DrawViewportElement(Target, N, TS, Inner, false);
        } else {
          // A missing size means the full viewport around the use.
          double W = N.attribute("width") ? Attr(N, "width", TAxis::X, F.Vp, S.FontSize) : F.Vp.W;
          double H = N.attribute("height") ? Attr(N, "height", TAxis::Y, F.Vp, S.FontSize) : F.Vp.H;
          double Vb[4];
          if (W > 0 && H > 0) {
            std::string_view Overflow = Target.attribute("overflow").value();
            if (Overflow != "visible" && Overflow != "auto") {
              TGPPath Clip;
              // Placed at 0,0 because the use's x and y are already in the transform.
              Clip.AddRectangle({0, 0, float(W), float(H)});
              FCanvas->IntersectClip(Clip);
            }
            TFrame SymFrame = Inner;
            SymFrame.Vp = {W, H};
            bool HasVb = ParseViewBox(Target.attribute("viewBox").value(), Vb);
            // Without a viewBox the content is drawn unscaled; with one that has no area it is
            // left out.
            if (!HasVb || (Vb[2] > 0 && Vb[3] > 0)) {
              if (HasVb) {
                FCanvas->MultiplyTransform(ViewBoxMatrix(Vb, Target.attribute("preserveAspectRatio").value(), 0, 0, W, H));
                SymFrame.Vp = {Vb[2], Vb[3]};
              }
              DrawChildren(Target, TS, SymFrame);
            }
          }
        }
      }
    } else {
      // Goes through DrawNode so that the target's own transform, clip and opacity apply inside
      // the shift of the use.
      DrawNode(Target, S, Inner);
    }
    FUseStack.pop_back();
  }
}

// Four curves starting at the rightmost point and going through the largest y first, which is
// clockwise on screen. Handles are Kappa times the radius of their axis.
void AddEllipse(TGPPath& P, double Cx, double Cy, double Rx, double Ry) {
  double Kx = Rx * Kappa, Ky = Ry * Kappa;
  P.MoveTo(float(Cx + Rx), float(Cy));
  P.BezierTo(float(Cx + Rx), float(Cy + Ky), float(Cx + Kx), float(Cy + Ry), float(Cx), float(Cy + Ry));
  P.BezierTo(float(Cx - Kx), float(Cy + Ry), float(Cx - Rx), float(Cy + Ky), float(Cx - Rx), float(Cy));
  P.BezierTo(float(Cx - Rx), float(Cy - Ky), float(Cx - Kx), float(Cy - Ry), float(Cx), float(Cy - Ry));
  P.BezierTo(float(Cx + Kx), float(Cy - Ry), float(Cx + Rx), float(Cy - Ky), float(Cx + Rx), float(Cy));
  P.CloseFigure();
}

// Appends the outline in the element's own space, without its transform. False means there is
// nothing to draw, and names that are no shape get that too, which Bounds uses to tell shapes from
// groups.
bool TOwnRenderer::ShapePath(pugi::xml_node N, std::string_view Name, const TStyle& S, const TViewport& Vp,
                             TGPPath& P) const {
  double Fs = S.FontSize;
  if (Name == "path") {
    // The result is ignored on purpose of the grammar: figures before an error are still drawn.
    ParseSvgPathData(N.attribute("d").value(), P);
  } else if (Name == "rect") {
    double X = Attr(N, "x", TAxis::X, Vp, Fs), Y = Attr(N, "y", TAxis::Y, Vp, Fs);
    double W = Attr(N, "width", TAxis::X, Vp, Fs), H = Attr(N, "height", TAxis::Y, Vp, Fs);
    if (!(W > 0) || !(H > 0)) return false;
    // The default of -1 makes an unreadable radius count as not given, just like a negative one.
    bool HasRx = N.attribute("rx") && Attr(N, "rx", TAxis::X, Vp, Fs, -1) >= 0;
    bool HasRy = N.attribute("ry") && Attr(N, "ry", TAxis::Y, Vp, Fs, -1) >= 0;
    double Rx = HasRx ? Attr(N, "rx", TAxis::X, Vp, Fs) : 0, Ry = HasRy ? Attr(N, "ry", TAxis::Y, Vp, Fs) : 0;
    // A single radius serves for both axes before each is capped at half its side. With a width of
    // 20, a height of 100 and only rx = 15, the corner becomes 10 by 15.
    if (HasRx && !HasRy) Ry = Rx;
    if (HasRy && !HasRx) Rx = Ry;
    Rx = std::min(Rx, W / 2);
    Ry = std::min(Ry, H / 2);
    if (Rx <= 0 || Ry <= 0) {
      P.AddRectangle({float(X), float(Y), float(W), float(H)});
    } else {
      double Kx = Rx * Kappa, Ky = Ry * Kappa, R = X + W, B = Y + H;
      P.MoveTo(float(X + Rx), float(Y));
      P.LineTo(float(R - Rx), float(Y));
      P.BezierTo(float(R - Rx + Kx), float(Y), float(R), float(Y + Ry - Ky), float(R), float(Y + Ry));
      P.LineTo(float(R), float(B - Ry));
      P.BezierTo(float(R), float(B - Ry + Ky), float(R - Rx + Kx), float(B), float(R - Rx), float(B));
      P.LineTo(float(X + Rx), float(B));
      P.BezierTo(float(X + Rx - Kx), float(B), float(X), float(B - Ry + Ky), float(X), float(B - Ry));
      P.LineTo(float(X), float(Y + Ry));
      P.BezierTo(float(X), float(Y + Ry - Ky), float(X + Rx - Kx), float(Y), float(X + Rx), float(Y));
      P.CloseFigure();
    }
  } else if (Name == "circle" || Name == "ellipse") {
    double Cx = Attr(N, "cx", TAxis::X, Vp, Fs), Cy = Attr(N, "cy", TAxis::Y, Vp, Fs), Rx, Ry;
    if (Name == "circle") {
      // Neither width nor height alone fits a circle's percentage, so the diagonal measure is
      // used.
      Rx = Ry = Attr(N, "r", TAxis::Other, Vp, Fs);
    } else {
      Rx = Attr(N, "rx", TAxis::X, Vp, Fs, -1);
      Ry = Attr(N, "ry", TAxis::Y, Vp, Fs, -1);
      // A missing radius takes the value of the other. With both missing they stay at -1 and the
      // size test below refuses the shape.
      if (Rx < 0) Rx = Ry;
      if (Ry < 0) Ry = Rx;
    }
    if (!(Rx > 0) || !(Ry > 0)) return false;
    AddEllipse(P, Cx, Cy, Rx, Ry);
  } else if (Name == "line") {
    P.MoveTo(float(Attr(N, "x1", TAxis::X, Vp, Fs)), float(Attr(N, "y1", TAxis::Y, Vp, Fs)));
    P.LineTo(float(Attr(N, "x2", TAxis::X, Vp, Fs)), float(Attr(N, "y2", TAxis::Y, Vp, Fs)));
  } else if (Name == "polyline" || Name == "polygon") {
    std::vector<double> V = ParseSvgNumberList(N.attribute("points").value());
    // Points are taken in pairs, and a coordinate left over at the end is dropped.
    for (std::size_t I = 0; I + 1 < V.size(); I += 2) {
      if (I == 0) P.MoveTo(float(V[I]), float(V[I + 1]));
      else P.LineTo(float(V[I]), float(V[I + 1]));
    }
    if (Name == "polygon" && V.size() >= 4) P.CloseFigure();
  }
  return !P.Empty();
}

TGPRectF TOwnRenderer::Bounds(pugi::xml_node N, std::string_view Name, const TStyle& S, const TViewport& Vp) const {
  TGPPath P;
  // A shape answers at once with the box of its geometry; stroke width does not count.
  if (ShapePath(N, Name, S, Vp, P)) return P.GetBounds();
  // Groups: the union of their shapes' boxes in the group's space (one level of transforms).
  float X0 = 1e30f, Y0 = 1e30f, X1 = -1e30f, Y1 = -1e30f;
  // Shared by all levels of the walk, so it limits the total of children visited. When it runs
  // out, the box covers what was seen so far.
  int Budget = 2000;
  std::function<void(pugi::xml_node, const TGPMatrix&, int)> Walk = [&](pugi::xml_node G, const TGPMatrix& M, int Depth) {
    for (pugi::xml_node C = G.first_child(); C && --Budget > 0; C = C.next_sibling()) {
      if (C.type() != pugi::node_element) continue;
      std::string_view CN = LocalName(C);
      TGPMatrix T;
      ParseSvgTransform(C.attribute("transform").value(), T);
      // Child transform first, then that of the groups around it, which brings the points into the
      // space of N.
      TGPMatrix CM = T.Then(M);
      TGPPath CP;
      if (ShapePath(C, CN, S, Vp, CP)) {
        CP.Transform(CM);
        TGPRectF R = CP.GetBounds();
        X0 = std::min(X0, R.X), Y0 = std::min(Y0, R.Y), X1 = std::max(X1, R.Right()), Y1 = std::max(Y1, R.Bottom());
      } else if ((CN == "g" || CN == "a") && Depth < 32) {
        Walk(C, CM, Depth + 1);
      } else if (CN == "use" && Depth < 32) {
        if (pugi::xml_node Target = Find(RefId(C)); Target && Target != G) {
          TGPPath UP;
          // The offset of a use lies inside its transform, so the translation is applied before
          // CM.
          TGPMatrix UM = TGPMatrix::Translate(Attr(C, "x", TAxis::X, Vp, S.FontSize), Attr(C, "y", TAxis::Y, Vp, S.FontSize)).Then(CM);
          if (ShapePath(Target, LocalName(Target), S, Vp, UP)) {
            TGPMatrix TT;
            ParseSvgTransform(Target.attribute("transform").value(), TT);
            UP.Transform(TT.Then(UM));
            TGPRectF R = UP.GetBounds();
            X0 = std::min(X0, R.X), Y0 = std::min(Y0, R.Y), X1 = std::max(X1, R.Right()), Y1 = std::max(Y1, R.Bottom());
          }
        }
      }
    }
  };
  Walk(N, TGPMatrix(), 0);
  // No shape was found and the limits are still crossed. The empty box makes users of bounding box
  // units give up.
  if (X1 < X0) return {};
  return {X0, Y0, X1 - X0, Y1 - Y0};
}

TARGB WithAlpha(TARGB C, double Opacity) {
  // Multiplies the alpha the colour already has: 128 at an opacity of 0.5 becomes 64. The opacity
  // is clamped, so the result fits its byte.
  auto A = std::uint32_t(std::lround((C >> 24) * std::clamp(Opacity, 0.0, 1.0)));
  return (A << 24) | (C & 0xFFFFFF);
}

// Returns false when nothing is to be painted, and Out is then not to be used. An existing
// gradient decides alone, so if it can't be built the fallback is not tried.
bool TOwnRenderer::MakeBrush(const TPaint& P, double Opacity, const TStyle& S, const TGPRectF& Box,
                             const TViewport& Vp, TGPBrush& Out) const {
  TPaint::TKind Kind = P.Kind;
  TARGB Color = P.Color;
  if (Kind == TPaint::Url) {
    pugi::xml_node G = Find(P.Id);
    std::string_view GName = G ? LocalName(G) : std::string_view();
    if (GName == "linearGradient" || GName == "radialGradient") return GradientBrush(G, Opacity, S, Box, Vp, Out);
    Kind = P.FallbackKind;
    Color = P.FallbackColor;
  }
  if (Kind == TPaint::None) return false;
  // Resolved against the painting element's own color, not that of the ancestor on which the paint
  // was set.
  if (Kind == TPaint::Current) Color = S.Color;
  Out = TGPBrush(WithAlpha(Color, Opacity));
  return true;
}

bool TOwnRenderer::GradientBrush(pugi::xml_node G, double Opacity, const TStyle& S, const TGPRectF& Box,
                                 const TViewport& Vp, TGPBrush& Out) const {
  // The href chain: each attribute and the stops come from the first gradient that has them.
  std::vector<pugi::xml_node> Chain{G};
  // Follows at most 16 gradients and stops at one already in the chain, so gradients that refer to
  // each other end the search.
  for (pugi::xml_node N = G; Chain.size() < 16;) {
    N = Find(RefId(N));
    std::string_view Nm = N ? LocalName(N) : std::string_view();
    if ((Nm != "linearGradient" && Nm != "radialGradient") || std::find(Chain.begin(), Chain.end(), N) != Chain.end())
      break;
    Chain.push_back(N);
  }
  auto Get = [&](const char* Name) -> pugi::xml_attribute {
    for (pugi::xml_node N : Chain)
      if (pugi::xml_attribute A = N.attribute(Name)) return A;
    return {};
  };
  // Stops are not merged: the nearest gradient with at least one stop supplies the whole list.
  pugi::xml_node StopsFrom;
  for (pugi::xml_node N : Chain)
    if (N.child("stop") || N.child("svg:stop")) {
      StopsFrom = N;
      break;
    }
  const TStyle StopsParent = StopsFrom ? TreeStyle(StopsFrom) : S;
  TGPGradient Gr;
  if (StopsFrom) {
    float Last = 0;
    for (pugi::xml_node St = StopsFrom.first_child(); St; St = St.next_sibling()) {
      if (LocalName(St) != "stop") continue;
      TStyle SS = Compute(St, StopsParent);
      TLength L;
      float Off = 0;
      if (ParseLength(St.attribute("offset").value(), L)) Off = float(L.Unit == dimPerc ? L.Value / 100 : L.Value);
      // Offsets never go backwards: 0.2, 0.6, 0.4 become 0.2, 0.6, 0.6, which makes a hard edge at
      // the last one.
      Off = std::max(Last, std::clamp(Off, 0.0f, 1.0f));
      Last = Off;
      TARGB C = SS.StopCurrent ? SS.Color : SS.StopColor;
      // The colour's own alpha is moved into the opacity factor and its byte set to 255, so the
      // three factors are multiplied and rounded once.
      Gr.Stops.push_back({Off, WithAlpha(C | 0xFF000000u, SS.StopOpacity * Opacity * ((C >> 24) / 255.0))});
    }
  }
  if (Gr.Stops.empty()) return false;
  // One stop has nothing to blend with and becomes a plain colour.
  if (Gr.Stops.size() == 1) {
    Out = TGPBrush(Gr.Stops.front().Color);
    return true;
  }
  bool Obb = std::string_view(Get("gradientUnits").value()) != "userSpaceOnUse";
  // A horizontal or vertical line has a box without an area, so bounding box units can't be mapped
  // and the paint is left out.
  if (Obb && (Box.Width <= 0 || Box.Height <= 0)) return false;
  // In bounding box units the gradient lives in a unit square, and Len gets this as its viewport.
  TViewport Unit{1, 1};
  const TViewport& RefVp = Obb ? Unit : Vp;
  auto Coord = [&](const char* Name, TAxis A, double Default) {
    pugi::xml_attribute At = Get(Name);
    TLength L;
    if (!At || !ParseLength(At.value(), L)) return Default;
    if (Obb && L.Unit == dimPerc) return L.Value / 100;
    return Len(L, A, RefVp, S.FontSize);
  };
  if (LocalName(G) == "radialGradient") {
    Gr.Radial = true;
    Gr.CX = Coord("cx", TAxis::X, Obb ? 0.5 : Vp.W / 2);
    Gr.CY = Coord("cy", TAxis::Y, Obb ? 0.5 : Vp.H / 2);
    Gr.R = Coord("r", TAxis::Other, Obb ? 0.5 : Len({50, dimPerc}, TAxis::Other, Vp, S.FontSize));
    // The focus follows the centre unless it is given, so CX and CY must be set before this.
    Gr.FX = Coord("fx", TAxis::X, Gr.CX);
    Gr.FY = Coord("fy", TAxis::Y, Gr.CY);
    Gr.FR = Coord("fr", TAxis::Other, 0);
    // A circle without a radius is painted in the colour of its last stop.
    if (!(Gr.R > 0)) {
      Out = TGPBrush(Gr.Stops.back().Color);
      return true;
    }
  } else {
    Gr.X1 = Coord("x1", TAxis::X, 0);
    Gr.Y1 = Coord("y1", TAxis::Y, 0);
    Gr.X2 = Coord("x2", TAxis::X, Obb ? 1 : Vp.W);
    Gr.Y2 = Coord("y2", TAxis::Y, 0);
  }
  std::string_view Spread = Get("spreadMethod").value();
  Gr.Spread = Spread == "reflect" ? TGradientSpread::Reflect : Spread == "repeat" ? TGradientSpread::Repeat
                                                                                  : TGradientSpread::Pad;
  TGPMatrix T;
  if (pugi::xml_attribute A = Get("gradientTransform")) ParseSvgTransform(A.value(), T);
  // The gradient's own transform acts inside the unit square, then the square is stretched over
  // the box. With X = 10 and a width of 200 the coordinate 0.5 lands at 110.
  if (Obb) T = T.Then(TGPMatrix{Box.Width, 0, 0, Box.Height, Box.X, Box.Y});
  Gr.Transform = T;
  Out = TGPBrush::Gradient(std::move(Gr));
  return true;
}

// Fill goes first and the stroke over it. Alpha is the element's opacity, or 1 when a layer takes
// care of it.
void TOwnRenderer::DrawShape(const TGPPath& Path, const TStyle& S, const TViewport& Vp, double Alpha) {
  bool NeedBox = S.Fill.Kind == TPaint::Url || S.Stroke.Kind == TPaint::Url;
  // The same geometric box serves fill and stroke, so a gradient on the stroke does not grow with
  // its width.
  TGPRectF Box = NeedBox ? Path.GetBounds() : TGPRectF{};
  TGPBrush Brush;
  if (MakeBrush(S.Fill, S.FillOpacity * Alpha, S, Box, Vp, Brush)) {
    // The fill rule is a property of the path, and Path is const, so it is set on a copy.
    TGPPath P = Path;
    P.SetFillMode(S.FillRule);
    FCanvas->FillPath(Brush, P);
  }
  double Width = Len(S.StrokeWidth, TAxis::Other, Vp, S.FontSize);
  if (Width > 0 && MakeBrush(S.Stroke, S.StrokeOpacity * Alpha, S, Box, Vp, Brush)) {
    TGPPen Pen(Brush.GetColor(), float(Width));
    // A solid brush is complete with the pen's colour; a gradient has to be handed over as a
    // brush.
    if (Brush.GetGradient()) Pen.SetBrush(Brush);
    Pen.SetLineCap(S.Cap);
    Pen.SetLineJoin(S.Join);
    Pen.SetMiterLimit(float(S.MiterLimit));
    if (!S.Dashes.empty()) {
      std::vector<float> D;
      double Sum = 0;
      // An odd list is run through twice so that dashes and gaps alternate: 5 3 2 becomes 5 3 2 5
      // 3 2.
      for (int Pass = 0; Pass < (S.Dashes.size() % 2 ? 2 : 1); ++Pass)
        for (const TLength& L : S.Dashes) {
          D.push_back(float(Len(L, TAxis::Other, Vp, S.FontSize)));
          Sum += D.back();
        }
      // A path much longer than its dash pattern would be cut into countless pieces.
      TGPRectF B = Path.GetBounds();
      // A rough length: twice the half perimeter of the box for each path operation. A box of 100
      // by 100 with 5 operations gives 2000, so a pattern 1 long stays dashed, while one of 0.1
      // gives about 20000 pieces and is drawn solid.
      double Reach = (B.Width + B.Height) * 2 * std::max<std::size_t>(1, Path.Ops().size());
      if (Sum > 0 && Reach / Sum < MaxDashesPerPath)
        Pen.SetDashPattern(std::move(D), float(Len(S.DashOffset, TAxis::Other, Vp, S.FontSize)));
    }
    FCanvas->DrawPath(Pen, Path);
  }
}

// Gathers the outlines of the clip's children in one path in the space of the clipped element. The
// style of that element is not used, since a clip takes its style from its own place in the tree.
bool TOwnRenderer::ClipPath(pugi::xml_node C, const TStyle&, const TGPRectF& Box, const TViewport& Vp,
                            TGPPath& Out) const {
  TGPMatrix Base;
  ParseSvgTransform(C.attribute("transform").value(), Base);
  if (std::string_view(C.attribute("clipPathUnits").value()) == "objectBoundingBox") {
    if (Box.Width <= 0 || Box.Height <= 0) return false;
    // Child coordinates from 0 to 1 are spread over the box after the clip's own transform.
    Base = Base.Then(TGPMatrix{Box.Width, 0, 0, Box.Height, Box.X, Box.Y});
  }
  TStyle CS = TreeStyle(C);
  int Children = 0;
  TFillMode Rule = TFillMode::Winding;
  for (pugi::xml_node K = C.first_child(); K; K = K.next_sibling()) {
    if (K.type() != pugi::node_element) continue;
    pugi::xml_node Shape = K;
    TGPMatrix M;
    ParseSvgTransform(K.attribute("transform").value(), M);
    TStyle KS = Compute(K, CS);
    if (LocalName(K) == "use") {
      Shape = Find(RefId(K));
      if (!Shape) continue;
      // Applied from the inside out: the shape's own transform, then the offset of the use, then
      // the transform of the use.
      M = TGPMatrix::Translate(Attr(K, "x", TAxis::X, Vp, KS.FontSize), Attr(K, "y", TAxis::Y, Vp, KS.FontSize)).Then(M);
      TGPMatrix Own;
      ParseSvgTransform(Shape.attribute("transform").value(), Own);
      M = Own.Then(M);
      KS = Compute(Shape, KS);
    }
    // Hidden children are left out and don't count towards Children, so they don't affect the fill
    // rule.
    if (!KS.Display || !KS.Visible) continue;
    TGPPath P;
    if (!ShapePath(Shape, LocalName(Shape), KS, Vp, P)) continue;
    P.Transform(M.Then(Base));
    // Copied operation by operation to join the shapes in a single path that can be clipped with
    // once.
    for (const TGPPath::TOp& Op : P.Ops()) {
      if (Op.Kind == TGPPath::TOpKind::Move) Out.MoveTo(Op.A, Op.B);
      else if (Op.Kind == TGPPath::TOpKind::Line) Out.LineTo(Op.A, Op.B);
      else if (Op.Kind == TGPPath::TOpKind::Bezier) Out.BezierTo(Op.A, Op.B, Op.C, Op.D, Op.E, Op.F);
      else if (Op.Kind == TGPPath::TOpKind::Close) Out.CloseFigure();
    }
    // Ends an open outline, so that the next child does not connect to it.
    Out.StartFigure();
    Rule = KS.ClipRule;
    ++Children;
  }
  // One figure list: the rule of a lone child holds; several children are a union.
  Out.SetFillMode(Children == 1 ? Rule : TFillMode::Winding);
  return true;
}

// xml:space="default": line breaks go, tabs become spaces, runs of spaces become one.
std::string Collapse(std::string_view S, bool& LastSpace) {
  std::string Out;
  for (char C : S) {
    // Dropped without touching LastSpace, so "a", a line break and two spaces before "b" come out
    // as "a b".
    if (C == '\n' || C == '\r') continue;
    if (C == '\t') C = ' ';
    if (C == ' ') {
      // LastSpace is carried from run to run: "a " followed by a tspan with " b" keeps a single
      // space between them.
      if (LastSpace) continue;
      LastSpace = true;
    } else {
      LastSpace = false;
    }
    Out += C;
  }
  return Out;
}

// Works in two passes: first the tree of text and tspan elements is flattened into runs with
// finished styles, then the runs are measured and drawn in chunks. Measuring has to come first
// because a centred or right aligned chunk needs its full width before its first run can be
// placed.
void TOwnRenderer::DrawText(pugi::xml_node N, const TStyle& S, const TFrame& F, double Alpha) {
  // A piece of text in one style. The position fields are filled for the first run of its element
  // only; X and Y are absolute, Dx and Dy are shifts.
  struct TRun {
    std::string Text;
    TStyle Style;
    bool NewChunk = false;
    double X = 0, Y = 0, Dx = 0, Dy = 0;
    bool HasX = false, HasY = false;
  };
  std::vector<TRun> Runs;
  // Starts as if a space had come before, so spaces at the start of the text are dropped.
  bool LastSpace = true;
  std::function<void(pugi::xml_node, const TStyle&, int)> Collect = [&](pugi::xml_node E, const TStyle& ES, int Depth) {
    bool First = true;
    auto Start = [&](TRun& R) {
      // An element's position belongs to its first run. Repeating it on later runs would put text
      // after a tspan back at the start.
      if (!First) return;
      First = false;
      // Only the first of a list of positions: one per run, not per character.
      auto List = [&](const char* Name, TAxis A, double& V, bool& Has) {
        std::string_view Text = Trim(E.attribute(Name).value());
        TLength Le;
        if (ParseLength(Text.substr(0, Text.find_first_of(", \t\r\n")), Le)) {
          V = Len(Le, A, F.Vp, ES.FontSize);
          Has = true;
        }
      };
      List("x", TAxis::X, R.X, R.HasX);
      List("y", TAxis::Y, R.Y, R.HasY);
      bool Dummy;
      List("dx", TAxis::X, R.Dx, Dummy);
      List("dy", TAxis::Y, R.Dy, Dummy);
      R.NewChunk = R.HasX || R.HasY;
    };
    for (pugi::xml_node C = E.first_child(); C; C = C.next_sibling()) {
      if (C.type() == pugi::node_pcdata || C.type() == pugi::node_cdata) {
        TRun R;
        R.Style = ES;
        Start(R);
        R.Text = Collapse(C.value(), LastSpace);
        // An empty run is kept when it opens a chunk, otherwise its absolute position would be
        // lost.
        if (!R.Text.empty() || R.NewChunk) Runs.push_back(std::move(R));
      } else if (C.type() == pugi::node_element && LocalName(C) == "tspan" && Depth < 16) {
        TStyle CS = Compute(C, ES);
        if (!CS.Display) continue;
        // When a tspan comes before any text of its parent, the parent's position is stored in an
        // empty run, so the child continues from there.
        if (First) {
          TRun R;
          R.Style = ES;
          Start(R);
          if (R.NewChunk || R.Dx || R.Dy) Runs.push_back(std::move(R));
        }
        Collect(C, CS, Depth + 1);
      }
    }
    if (First) {
      TRun R;
      R.Style = ES;
      Start(R);
    }
  };
  Collect(N, S, 0);
  // Leading and trailing spaces of the whole text go.
  while (!Runs.empty() && Runs.back().Text.empty() && !Runs.back().NewChunk) Runs.pop_back();
  // Collapse leaves at most one space at the end, so removing one character is enough. Left in, it
  // would count in the width and shift anchored text.
  if (!Runs.empty() && !Runs.back().Text.empty() && Runs.back().Text.back() == ' ') Runs.back().Text.pop_back();
  for (TRun& R : Runs)
    if (!R.Text.empty()) {
      if (R.Text.front() == ' ') R.Text.erase(0, 1);
      break;
    }

  // The weight is not part of the specification built here and is passed separately to measuring
  // and drawing, which must agree.
  auto FontOf = [&](const TStyle& St) {
    TFontSpec Fs;
    Fs.Family = St.FontFamily;
    Fs.Size = float(St.FontSize);
    Fs.Style = St.Italic ? TFontStyles(fsItalic) : 0;
    Fs.LetterSpacing = float(Len(St.LetterSpacing, TAxis::X, F.Vp, St.FontSize));
    return Fs;
  };
  // The pen outlives a chunk, so a tspan that gives only y goes on at the x reached so far.
  double PenX = 0, PenY = 0;
  for (std::size_t I = 0; I < Runs.size();) {
    // A chunk: runs up to the next absolute position; its anchor is its first run's.
    std::size_t End = I + 1;
    while (End < Runs.size() && !Runs[End].NewChunk) ++End;
    if (Runs[I].HasX) PenX = Runs[I].X;
    if (Runs[I].HasY) PenY = Runs[I].Y;
    double Width = 0;
    // The shift of the first run moves the whole chunk and is no part of its width; shifts between
    // later runs are.
    for (std::size_t K = I; K < End; ++K)
      Width += (K > I ? Runs[K].Dx : 0) + FCanvas->MeasureTextRun(FontOf(Runs[K].Style), Runs[K].Style.FontWeight, Runs[K].Text);
    TTextHAlign A = Runs[I].Style.Anchor;
    // With x = 100 and a width of 40, a centred chunk starts at 80 and a right aligned one at 60.
    double X = PenX + Runs[I].Dx - (A == TTextHAlign::Right ? Width : A == TTextHAlign::Center ? Width / 2 : 0);
    double Y = PenY;
    for (std::size_t K = I; K < End; ++K) {
      const TRun& R = Runs[K];
      // The first run's Dx is already in X. Its Dy is not yet in Y, so the next line applies to
      // the first run as well.
      if (K > I) X += R.Dx;
      Y += R.Dy;
      // An invisible run still moves the pen, so the text after it stays in its place.
      if (R.Text.empty() || !R.Style.Visible) {
        X += FCanvas->MeasureTextRun(FontOf(R.Style), R.Style.FontWeight, R.Text);
        continue;
      }
      TGPBrush Brush;
      TFontSpec Fs = FontOf(R.Style);
      double Adv = FCanvas->MeasureTextRun(Fs, R.Style.FontWeight, R.Text);
      // An estimate from the font size, used for gradients in bounding box units: with size 10 and
      // a baseline at 50 it reaches from 40 to 52.
      TGPRectF Box{float(X), float(Y - R.Style.FontSize), float(Adv), float(R.Style.FontSize * 1.2)};
      if (MakeBrush(R.Style.Fill, R.Style.FillOpacity * Alpha, R.Style, Box, F.Vp, Brush))
        FCanvas->DrawTextRun(Fs, R.Style.FontWeight, R.Text, float(X), float(Y), TTextHAlign::Left, Brush);
      X += Adv;
    }
    PenX = X;
    PenY = Y;
    I = End;
  }
}

}  // namespace

// The new renderer holds no document or canvas yet; its first Draw builds both.
std::unique_ptr<ISvgRenderer> NewOwnSvgRenderer() { return std::make_unique<TOwnRenderer>(); }

// Lists features by name, once each, in the order they are first met; names from style sheets come
// last. Nothing is drawn and no renderer is needed, since the document is walked independently of
// Draw.
std::vector<std::string> SvgUnsupportedFeatures(const TSVGRootVCL& Doc) {
  std::vector<std::string> Out;
  auto Add = [&](std::string S) {
    if (std::find(Out.begin(), Out.end(), S) == Out.end()) Out.push_back(std::move(S));
  };
  struct TWalk : pugi::xml_tree_walker {
    std::function<void(pugi::xml_node)> Visit;
    bool for_each(pugi::xml_node& N) override {
      if (N.type() == pugi::node_element) Visit(N);
      return true;
    }
  } Walk;
  std::vector<std::string> SheetSkips;
  Walk.Visit = [&](pugi::xml_node N) {
    std::string_view Name = LocalName(N);
    if (Name.empty()) return;  // editors' own elements (sodipodi:namedview, rdf:RDF) draw nothing
    // Whatever stands inside metadata describes the document and is never drawn, so it isn't
    // reported.
    for (pugi::xml_node P = N.parent(); P; P = P.parent())
      if (LocalName(P) == "metadata") return;
    if (!IsSupportedElement(Name)) Add("element " + std::string(Name));
    // Also true for a use without any href, since RefId gives an empty id for both.
    if (Name == "use" && RefId(N).empty()) Add("reference outside the document");
    if (Name == "style") {
      // The sheet itself is thrown away; only the names that Add puts on the skip list count.
      TSvgStyleSheet Sheet;
      Sheet.Add(N.text().get(), SheetSkips);
    }
    if (Name == "text" && (N.attribute("textLength") || N.attribute("rotate"))) Add("property text layout");
    if (Name == "text" || Name == "tspan") {
      // Text runs are filled only.
      std::string_view Stroke = Trim(N.attribute("stroke").value());
      // A declaration in the style attribute overrides the attribute, so stroke="red" with
      // style="stroke:none" is not reported.
      for (const TSvgDeclaration& D : ParseSvgDeclarations(N.attribute("style").value()))
        if (D.Name == "stroke") Stroke = Trim(D.Value);
      if (!Stroke.empty() && Stroke != "none") Add("property stroke of text");
    }
    for (pugi::xml_attribute A = N.first_attribute(); A; A = A.next_attribute())
      if (IsUnsupportedProperty(A.name(), A.value())) Add("property " + std::string(A.name()));
    for (const TSvgDeclaration& D : ParseSvgDeclarations(N.attribute("style").value()))
      if (IsUnsupportedProperty(D.Name, D.Value)) Add("property " + D.Name);
  };
  const_cast<pugi::xml_document&>(TSvgXmlAccess::Document(Doc)).traverse(Walk);
  for (std::string& S : SheetSkips) Add(std::move(S));
  return Out;
}
