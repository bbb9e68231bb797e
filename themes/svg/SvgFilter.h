// The filter family our engine draws: Gaussian blur and drop shadows (feGaussianBlur,
// feOffset, feFlood, feComposite, feMerge), applied to the pixels of the element's layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/SvgXml.h"

class TSvgFilter {
public:
  // Reads a filter element for an element whose bounding box is Box; false when it holds
  // a primitive outside the family, more than 16 primitives or an empty region (the element
  // is then drawn unfiltered).
  bool Load(pugi::xml_node Filter, const TGPRectF& Box);
  // Replaces the layer's premultiplied pixels by the filter's result.
  void Apply(std::uint32_t* Pixels, int Width, int Height, int Stride, const TGPMatrix& UserToLayer) const;

private:
  enum class TKind { Blur, Offset, Flood, Composite, Merge };
  struct TPrimitive {
    TKind Kind;
    std::string In, In2, Result;
    std::vector<std::string> Inputs;  // feMerge
    double A = 0, B = 0;              // blur: deviations; offset: dx, dy
    double K[4] = {0, 0, 0, 0};       // arithmetic composite
    std::string Operator;
    TARGB Flood = 0;
  };
  std::vector<TPrimitive> FPrimitives;
  bool FLinear = true;  // color-interpolation-filters: linearRGB unless sRGB is asked for
  TGPRectF FRegion{};  // user space
};
