// An editable SVG document: an XML tree for lookups and edits, drawn by an SVG
// renderer (platform/SvgRenderer.h) into a premultiplied 32-bit pixel buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pugi {
struct xml_node_struct;
}

class ISvgRenderer;
class TSVGRootVCL;

// Units of a length as written in the document; dimNone is a bare number (user units).
enum TSVGDimensionType { dimNone, dimPX, dimPerc, dimEM, dimEX, dimPT, dimPC, dimCM, dimMM, dimIN };

struct TSVGDimension {
  double Value = 0;
  TSVGDimensionType DimType = dimNone;
  friend bool operator==(const TSVGDimension&, const TSVGDimension&) = default;
};

// A viewBox: Left and Top are its origin, Right and Bottom its width and height,
// in the order the attribute lists them.
struct TSVGRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  friend bool operator==(const TSVGRect&, const TSVGRect&) = default;
};

// What a missing viewBox reads as.
inline constexpr TSVGRect UndefinedSVGRect{65535, 65535, -65535, -65535};
inline bool IsUndefined(const TSVGRect& R) { return R == UndefinedSVGRect; }

// Numbers in the C locale whatever the process locale is.
bool ParseSVGNumber(std::string_view Text, double& Value);
std::string FormatSVGNumber(double Value);
// "12.5px" -> {12.5, dimPX}; false when the text does not start with a number.
bool ParseSVGDimension(std::string_view Text, TSVGDimension& Dim);
std::string FormatSVGDimension(const TSVGDimension& Dim);

// Raised by Parse for text that is not a well-formed SVG document.
class ESVGParseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A reference to one element of a document; empty (false) when a lookup found
// nothing. Valid while its document lives and holds the same parse.
class ISVGElement {
public:
  ISVGElement() = default;
  explicit operator bool() const { return FNode != nullptr; }
  std::string Id() const { return Attribute("id"); }
  std::string TagName() const;
  std::string Attribute(const char* Name) const;
  bool HasAttribute(const char* Name) const;
  void SetAttribute(const char* Name, std::string_view Value);
  // The text content (concatenated character data of the element and below).
  std::string Text() const;
  // Replaces every child by one run of character data.
  void SetText(std::string_view Text);

protected:
  friend class TSVGRootVCL;
  friend struct TSvgXmlAccess;
  // Edits count into *Revision, so that a renderer knows when what it kept is stale.
  ISVGElement(pugi::xml_node_struct* Node, std::uint64_t* Revision) : FNode(Node), FRevision(Revision) {}
  TSVGDimension Dimension(const char* Name) const;
  void SetDimension(const char* Name, const TSVGDimension& Dim);
  void Edited() const {
    if (FRevision) ++*FRevision;
  }
  pugi::xml_node_struct* FNode = nullptr;
  std::uint64_t* FRevision = nullptr;
};

// An element placed by x, y, width and height.
class ISVGBox : public ISVGElement {
public:
  ISVGBox() = default;
  TSVGDimension X() const { return Dimension("x"); }
  TSVGDimension Y() const { return Dimension("y"); }
  TSVGDimension Width() const { return Dimension("width"); }
  TSVGDimension Height() const { return Dimension("height"); }
  void SetWidth(const TSVGDimension& D) { SetDimension("width", D); }
  void SetHeight(const TSVGDimension& D) { SetDimension("height", D); }

protected:
  using ISVGElement::ISVGElement;
};

// A rect element.
class ISVGRect : public ISVGBox {
public:
  ISVGRect() = default;
  void SetX(const TSVGDimension& D) { SetDimension("x", D); }
  void SetY(const TSVGDimension& D) { SetDimension("y", D); }

private:
  friend class TSVGRootVCL;
  using ISVGBox::ISVGBox;
};

// The outermost svg element.
class ISVG : public ISVGBox {
public:
  ISVG() = default;
  TSVGRect ViewBox() const;
  void SetViewBox(const TSVGRect& R);

private:
  friend class TSVGRootVCL;
  using ISVGBox::ISVGBox;
};

// Bounds of a document Parse accepts. A theme icon has tens of elements (the shipped ones
// at most 16) a few levels deep; the bounds keep a crafted file from costing seconds and
// hundreds of MB at every render, or the renderer's recursion from running out of stack.
inline constexpr std::size_t MaxSVGElements = 2000;
inline constexpr unsigned MaxSVGDepth = 100;

// Which engine draws a document: the platform's own SVG library, or ours (themes/svg/).
enum class TSvgEngine { System, Own };

// The document. Parse replaces what it held; Render draws the current tree with the
// document's renderer (by default one of NewDefaultSvgRenderer).
class TSVGRootVCL {
public:
  TSVGRootVCL();
  ~TSVGRootVCL();
  TSVGRootVCL(const TSVGRootVCL&) = delete;
  TSVGRootVCL& operator=(const TSVGRootVCL&) = delete;

  // UTF-8 text (a UTF-8 byte-order mark is skipped). Raises ESVGParseError when
  // the XML is malformed, its outermost element is not svg, it exceeds the bounds
  // above, its DOCTYPE declares anything (entities) or the renderer refuses it; the
  // document is then empty. A DOCTYPE that only names a DTD is dropped.
  void Parse(std::string_view Utf8Text);
  bool Empty() const;

  ISVGElement FindElement(std::string_view Id) const;
  // The element with that id when it is a rect, else empty.
  ISVGRect FindRect(std::string_view Id) const;
  ISVG Root() const;

  // Draws into W x H premultiplied ARGB pixels (native-endian 32-bit words,
  // Stride bytes per row), clearing them first. The root's width and height
  // give the drawing's size (percentages are of W x H); its viewBox and
  // preserveAspectRatio map the content. Returns false when the renderer
  // refuses the document; the pixels are then transparent.
  bool Render(std::uint32_t* Pixels, int W, int H, int Stride);

  // The document as XML text.
  std::string SaveToText() const;

  // Replaces the renderer; the document stays as it is (a null renderer is refused).
  void SetRenderer(std::unique_ptr<ISvgRenderer> Renderer);
  ISvgRenderer& Renderer() const;
  // Counts every parse and edit.
  std::uint64_t Revision() const;

private:
  friend struct TSvgXmlAccess;
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// What a new document draws with: the system engine unless a program chose otherwise
// (the theme tool's --renderer, a backend that has no system engine).
using TSvgRendererFactory = std::unique_ptr<ISvgRenderer> (*)();
void SetDefaultSvgRenderer(TSvgRendererFactory Factory);
std::unique_ptr<ISvgRenderer> NewDefaultSvgRenderer();

// Documents are shared: a theme owns them, callers keep a reference while they draw.
using ISVGRoot = std::shared_ptr<TSVGRootVCL>;
inline ISVGRoot NewSVGRoot() { return std::make_shared<TSVGRootVCL>(); }
