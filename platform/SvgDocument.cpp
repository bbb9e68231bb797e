/*
 * Reads SVG text into a pugixml tree, hands out element references that edit that tree in place,
 * and passes the result to a renderer for drawing. Lookups find nothing until Parse has succeeded:
 * it checks syntax, root name, size bounds and DOCTYPE in turn, then asks the renderer, and a
 * refusal leaves the tree empty. Elements hold a raw node pointer plus a pointer to the document's
 * revision counter, so edits made through them show up as a new revision. The number and length
 * helpers convert between attribute text and doubles in both directions without consulting the
 * locale.
 */
#include "platform/SvgDocument.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/SvgRenderer.h"
#include "platform/SvgXml.h"


namespace {

pugi::xml_node Node(pugi::xml_node_struct* N) { return pugi::xml_node(N); }

struct TUnitName {
  const char* Text;
  TSVGDimensionType Type;
};
// Serves parsing and formatting alike. No unit text is a prefix of another, so the first match is
// the right one in whatever order they stand. dimNone has no entry and so means no suffix.
constexpr TUnitName UnitNames[] = {{"px", dimPX}, {"%", dimPerc}, {"em", dimEM}, {"ex", dimEX}, {"pt", dimPT},
                                   {"pc", dimPC}, {"cm", dimCM},  {"mm", dimMM}, {"in", dimIN}};

std::string_view TrimLeft(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t' || S.front() == '\n' || S.front() == '\r'))
    S.remove_prefix(1);
  return S;
}

// Parses one number at the start of S and drops it from S.
bool TakeNumber(std::string_view& S, double& Value) {
  S = TrimLeft(S);
  // from_chars does not accept a leading plus, which SVG numbers may carry, so it is dropped by
  // hand.
  if (!S.empty() && S.front() == '+') S.remove_prefix(1);
  // An exponent is taken only when digits follow the e, so "2em" yields 2 and leaves "em" for the
  // unit lookup.
  auto [Ptr, Ec] = std::from_chars(S.data(), S.data() + S.size(), Value);
  if (Ec != std::errc()) return false;
  S.remove_prefix(Ptr - S.data());
  return true;
}

// Absolute length in pixels at 96 per inch; percentages of Full.
double ToPixels(const TSVGDimension& D, double Full) {
  // em and ex are fixed at 16 and 8 pixels and ignore any font size in the document. For example,
  // 12pt gives 12 * 96 / 72 = 16 pixels, and 50% with a Full of 200 gives 100.
  switch (D.DimType) {
    case dimPerc: return Full * D.Value / 100.0;
    case dimEM: return D.Value * 16.0;
    case dimEX: return D.Value * 8.0;
    case dimPT: return D.Value * 96.0 / 72.0;
    case dimPC: return D.Value * 16.0;
    case dimCM: return D.Value * 96.0 / 2.54;
    case dimMM: return D.Value * 96.0 / 25.4;
    case dimIN: return D.Value * 96.0;
    default: return D.Value;
  }
}

struct TStringWriter : pugi::xml_writer {
  std::string* Out;
  void write(const void* Data, size_t Size) override { Out->append(static_cast<const char*>(Data), Size); }
};

// Accepts a namespace prefix, as in "s:svg", without looking up what it is bound to. A document
// without a root element yields an empty name and fails here too.
bool IsSvgName(const char* Name) {
  std::string_view N(Name);
  return N == "svg" || (N.size() > 4 && N.substr(N.size() - 4) == ":svg");
}

// Why the tree is beyond MaxSVGElements or MaxSVGDepth; empty when it is within.
std::string CheckBounds(pugi::xml_document& Doc) {
  struct TCount : pugi::xml_tree_walker {
    std::size_t Elements = 0;
    bool TooDeep = false;
    bool for_each(pugi::xml_node& N) override {
      if (N.type() != pugi::node_element) return true;
      // The outermost element has depth 0, so depths 0 to 99 pass under a limit of 100. Returning
      // false ends the walk, so counting stops at the first element over either bound.
      TooDeep = unsigned(depth()) >= MaxSVGDepth;
      return !TooDeep && ++Elements <= MaxSVGElements;
    }
  } Count;
  Doc.traverse(Count);
  if (Count.TooDeep) return "elements nested deeper than " + std::to_string(MaxSVGDepth) + " levels";
  if (Count.Elements > MaxSVGElements) return "more than " + std::to_string(MaxSVGElements) + " elements";
  return {};
}

// "line:column" of a byte offset, both counted from 1, columns in characters: what an
// editor shows, where a byte offset means nothing to a theme author.
std::string TextPosition(std::string_view Text, std::size_t Offset) {
  Offset = std::min(Offset, Text.size());
  std::size_t Line = 1, Column = 1;
  for (std::size_t I = 0; I < Offset; ++I) {
    const char C = Text[I];
    // CR LF counts as one break: the CR is passed over and the LF starts the line. A CR on its own
    // is a break too. In "a\r\nbc", offset 4 gives "2:2".
    if (C == '\n' || (C == '\r' && (I + 1 >= Text.size() || Text[I + 1] != '\n'))) {
      ++Line;
      Column = 1;
    } else if (C != '\r' && (static_cast<unsigned char>(C) & 0xC0) != 0x80) {
      ++Column;
    }
  }
  return std::to_string(Line) + ":" + std::to_string(Column);
}

}  // namespace

// The whole text must be one number, give or take surrounding white space, so "12px" fails. Value
// is written only on success.
bool ParseSVGNumber(std::string_view Text, double& Value) {
  double V;
  if (!TakeNumber(Text, V) || !TrimLeft(Text).empty()) return false;
  Value = V;
  return true;
}

std::string FormatSVGNumber(double Value) {
  if (Value == 0) Value = 0;  // no "-0"
  char Buf[32];
  auto [Ptr, Ec] = std::to_chars(Buf, Buf + sizeof Buf, Value);
  return std::string(Buf, Ec == std::errc() ? Ptr : Buf);
}

// Text after the number that matches no unit is ignored and the type stays dimNone. On failure Dim
// keeps what the caller put there, which Dimension relies on for its default.
bool ParseSVGDimension(std::string_view Text, TSVGDimension& Dim) {
  double V;
  if (!TakeNumber(Text, V)) return false;
  Text = TrimLeft(Text);
  TSVGDimensionType Type = dimNone;
  for (const auto& U : UnitNames)
    if (Text.starts_with(U.Text)) {
      Type = U.Type;
      break;
    }
  Dim = {V, Type};
  return true;
}

std::string FormatSVGDimension(const TSVGDimension& Dim) {
  std::string S = FormatSVGNumber(Dim.Value);
  for (const auto& U : UnitNames)
    if (U.Type == Dim.DimType) S += U.Text;
  return S;
}

// ---- elements ----

std::string ISVGElement::TagName() const { return FNode ? Node(FNode).name() : ""; }

std::string ISVGElement::Attribute(const char* Name) const {
  return FNode ? Node(FNode).attribute(Name).value() : "";
}

bool ISVGElement::HasAttribute(const char* Name) const { return FNode && Node(FNode).attribute(Name); }

void ISVGElement::SetAttribute(const char* Name, std::string_view Value) {
  if (!FNode) return;
  pugi::xml_node N = Node(FNode);
  pugi::xml_attribute A = N.attribute(Name);
  // Returning before Edited keeps the revision unchanged, so a renderer's cached data is not made
  // stale by an edit that changes nothing.
  if (A && Value == A.value()) return;  // the composer sets the same values again and again
  if (!A) A = N.append_attribute(Name);
  A.set_value(Value.data(), Value.size());
  Edited();
}

std::string ISVGElement::Text() const {
  std::string S;
  if (!FNode) return S;
  // The walk visits descendants in document order, so text inside nested elements lands where a
  // reader would meet it.
  struct TCollect : pugi::xml_tree_walker {
    std::string* Out;
    bool for_each(pugi::xml_node& N) override {
      if (N.type() == pugi::node_pcdata || N.type() == pugi::node_cdata) *Out += N.value();
      return true;
    }
  } Walker;
  Walker.Out = &S;
  Node(FNode).traverse(Walker);
  return S;
}

void ISVGElement::SetText(std::string_view Text) {
  if (!FNode) return;
  // Counted before the tree changes and without comparing the old text, so setting the same text
  // again still makes a new revision, unlike SetAttribute.
  Edited();
  pugi::xml_node N = Node(FNode);
  pugi::xml_node First = N.first_child();
  // The usual case, one run of text, is changed in place.
  if (First && First.type() == pugi::node_pcdata && !First.next_sibling()) {
    First.set_value(Text.data(), Text.size());
    return;
  }
  while (N.first_child()) N.remove_child(N.first_child());
  N.append_child(pugi::node_pcdata).set_value(Text.data(), Text.size());
}

// A missing attribute reads as empty text, which does not parse, so the result is then 0 without a
// unit. Use HasAttribute to tell that from a written 0.
TSVGDimension ISVGElement::Dimension(const char* Name) const {
  TSVGDimension D;
  if (FNode) ParseSVGDimension(Node(FNode).attribute(Name).value(), D);
  return D;
}

void ISVGElement::SetDimension(const char* Name, const TSVGDimension& Dim) {
  SetAttribute(Name, FormatSVGDimension(Dim));
}

TSVGRect ISVG::ViewBox() const {
  if (!FNode) return UndefinedSVGRect;
  pugi::xml_attribute A = Node(FNode).attribute("viewBox");
  if (!A) return UndefinedSVGRect;
  std::string_view S = A.value();
  double V[4];
  for (int I = 0; I < 4; ++I) {
    S = TrimLeft(S);
    // One comma may stand between two numbers, with white space around it: "0,0 16 , 16" reads as
    // 0, 0, 16, 16. Fewer than four numbers make the whole viewBox undefined.
    if (I > 0 && !S.empty() && S.front() == ',') S.remove_prefix(1);
    if (!TakeNumber(S, V[I])) return UndefinedSVGRect;
  }
  return {V[0], V[1], V[2], V[3]};
}

// A value that is exactly a single is written as the single's shortest text:
// viewBoxes are kept in single precision.
static std::string FormatViewBoxNumber(double Value) {
  // The single 0.1f widened to double would print as 0.10000000149011612; going back to float
  // prints "0.1". Zero takes the other path, which removes a minus sign.
  float F = float(Value);
  if (double(F) != Value || Value == 0) return FormatSVGNumber(Value);
  char Buf[32];
  auto [Ptr, Ec] = std::to_chars(Buf, Buf + sizeof Buf, F);
  return std::string(Buf, Ec == std::errc() ? Ptr : Buf);
}

void ISVG::SetViewBox(const TSVGRect& R) {
  std::string S = FormatViewBoxNumber(R.Left) + ' ' + FormatViewBoxNumber(R.Top) + ' ' +
                  FormatViewBoxNumber(R.Right) + ' ' + FormatViewBoxNumber(R.Bottom);
  SetAttribute("viewBox", S);
}

// ---- document ----

namespace {
TSvgRendererFactory DefaultFactory = &NewSystemSvgRenderer;
}  // namespace

// Affects documents created afterwards; existing ones keep the renderer they were built with. A
// null factory restores the system engine.
void SetDefaultSvgRenderer(TSvgRendererFactory Factory) { DefaultFactory = Factory ? Factory : &NewSystemSvgRenderer; }
std::unique_ptr<ISvgRenderer> NewDefaultSvgRenderer() { return DefaultFactory(); }

// Lives on the heap at a fixed address for the document's whole life, because elements point
// straight at Revision.
struct TSVGRootVCL::TImpl {
  pugi::xml_document Doc;
  std::uint64_t Revision = 0;
  std::unique_ptr<ISvgRenderer> Renderer = NewDefaultSvgRenderer();
};

const pugi::xml_document& TSvgXmlAccess::Document(const TSVGRootVCL& Doc) { return Doc.FImpl->Doc; }

TSVGRootVCL::TSVGRootVCL() : FImpl(std::make_unique<TImpl>()) {}
TSVGRootVCL::~TSVGRootVCL() = default;

void TSVGRootVCL::SetRenderer(std::unique_ptr<ISvgRenderer> Renderer) {
  if (Renderer) FImpl->Renderer = std::move(Renderer);
}
ISvgRenderer& TSVGRootVCL::Renderer() const { return *FImpl->Renderer; }
std::uint64_t TSVGRootVCL::Revision() const { return FImpl->Revision; }

void TSVGRootVCL::Parse(std::string_view Utf8Text) {
  if (Utf8Text.starts_with("\xEF\xBB\xBF")) Utf8Text.remove_prefix(3);
  // Counted before anything can fail, since the old tree is gone whichever way the parse ends.
  // Element references taken earlier dangle from the reset on.
  ++FImpl->Revision;
  FImpl->Doc.reset();
  // parse_doctype keeps the DOCTYPE as a node, without which the check for declarations below
  // would find nothing. parse_ws_pcdata_single keeps white space that is an element's only
  // content. Error offsets count from after the byte-order mark, matching the trimmed text given
  // to TextPosition.
  pugi::xml_parse_result R = FImpl->Doc.load_buffer(Utf8Text.data(), Utf8Text.size(),
                                                     pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype,
                                                     pugi::encoding_utf8);
  if (!R) {
    FImpl->Doc.reset();
    throw ESVGParseError(TextPosition(Utf8Text, static_cast<std::size_t>(R.offset)) + ": " + R.description());
  }
  if (!IsSvgName(FImpl->Doc.document_element().name())) {
    FImpl->Doc.reset();
    throw ESVGParseError("the outermost element is not svg");
  }
  // Done before Accept, so the renderer does not see a document beyond the bounds.
  if (std::string Why = CheckBounds(FImpl->Doc); !Why.empty()) {
    FImpl->Doc.reset();
    throw ESVGParseError(Why);
  }
  // The renderer is stricter than the tree (namespaces, undefined entities): let it judge
  // the text too, so that a document that parses here also draws. Its XML parser would
  // expand entities defined in the document, a few kB to gigabytes, so declarations are
  // refused first; a DOCTYPE without them merely names a DTD and is dropped.
  for (pugi::xml_node N = FImpl->Doc.first_child(); N;) {
    // Fetched first because remove_child destroys N, and its sibling could not be read from it
    // afterwards.
    pugi::xml_node Next = N.next_sibling();
    if (N.type() == pugi::node_doctype) {
      if (std::strchr(N.value(), '[')) {
        FImpl->Doc.reset();
        throw ESVGParseError("declarations inside the DOCTYPE (entities) are not accepted");
      }
      FImpl->Doc.remove_child(N);
    }
    N = Next;
  }
  // The renderer gets both the tree, now without its DOCTYPE, and the text as it was passed in.
  if (std::string Error = FImpl->Renderer->Accept(*this, Utf8Text); !Error.empty()) {
    FImpl->Doc.reset();
    // Accept may have kept something under the revision counted above, and the tree has been
    // emptied since, so a second count marks that as stale.
    ++FImpl->Revision;
    throw ESVGParseError(Error);
  }
}

bool TSVGRootVCL::Empty() const { return !FImpl->Doc.document_element(); }

// Searches depth first, so when an id occurs twice the first element in document order wins.
static pugi::xml_node FindById(const pugi::xml_document& Doc, std::string_view Id) {
  return Doc.find_node(
      [Id](pugi::xml_node N) { return N.type() == pugi::node_element && Id == N.attribute("id").value(); });
}

ISVGElement TSVGRootVCL::FindElement(std::string_view Id) const {
  return ISVGElement(FindById(FImpl->Doc, Id).internal_object(), &FImpl->Revision);
}

// The id decides first: when its first holder is not a rect the result is empty, even if a later
// rect has the same id.
ISVGRect TSVGRootVCL::FindRect(std::string_view Id) const {
  pugi::xml_node N = FindById(FImpl->Doc, Id);
  return std::string_view(N.name()) == "rect" ? ISVGRect(N.internal_object(), &FImpl->Revision) : ISVGRect();
}

ISVG TSVGRootVCL::Root() const {
  pugi::xml_node R = FImpl->Doc.document_element();
  return R && IsSvgName(R.name()) ? ISVG(R.internal_object(), &FImpl->Revision) : ISVG();
}

std::string TSVGRootVCL::SaveToText() const {
  std::string S;
  TStringWriter W;
  W.Out = &S;
  // Raw format adds no indentation or line breaks, which would otherwise become part of the
  // document's white space.
  FImpl->Doc.save(W, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return S;
}

bool TSVGRootVCL::Render(std::uint32_t* Pixels, int W, int H, int Stride) {
  for (int Y = 0; Y < H; ++Y) std::memset(reinterpret_cast<std::uint8_t*>(Pixels) + std::size_t(Y) * Stride, 0, W * 4);
  ISVG R = Root();
  if (!R || W <= 0 || H <= 0) return false;
  // The root's own size decides how much of the target the drawing covers.
  TSVGDimension DW = R.HasAttribute("width") ? R.Width() : TSVGDimension{100, dimPerc};
  TSVGDimension DH = R.HasAttribute("height") ? R.Height() : TSVGDimension{100, dimPerc};
  // A missing width or height counts as 100%, so the drawing fills the target. One that is present
  // but holds no number reads as 0 and ends in the refusal below.
  double VW = ToPixels(DW, W), VH = ToPixels(DH, H);
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(VW > 0) || !(VH > 0)) return false;
  return FImpl->Renderer->Draw(*this, VW, VH, Pixels, W, H, Stride);
}
