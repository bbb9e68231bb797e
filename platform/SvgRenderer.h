// An engine that draws a TSVGRootVCL. The document owns one; the engine may keep what
// it derived from the tree (a parsed handle, a style sheet) until the document's
// Revision changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/SvgDocument.h"

class ISvgRenderer {
public:
  virtual ~ISvgRenderer() = default;
  // Judges a document just parsed from Text; returns why it is refused, empty when it is
  // taken. Engines that draw from the tree itself take every document.
  virtual std::string Accept(const TSVGRootVCL& Doc, std::string_view Text) = 0;
  // Draws Doc's content into a viewport of ViewportW x ViewportH pixels at the top left
  // of the W x H premultiplied pixels (already cleared). False when nothing could be drawn.
  virtual bool Draw(const TSVGRootVCL& Doc, double ViewportW, double ViewportH, std::uint32_t* Pixels, int W,
                    int H, int Stride) = 0;
};

// The platform's SVG library (librsvg on Linux); defined by the backend.
std::unique_ptr<ISvgRenderer> NewSystemSvgRenderer();
