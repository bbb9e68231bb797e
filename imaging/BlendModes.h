// Blending one pixel onto another at an opacity in percent.
#pragma once

#include "imaging/ArgbBitmap.h"

class TBlend {
public:
  virtual ~TBlend() = default;
  // Changes dpx by spx at opacity Opac (0..100; values outside are taken as the nearer end).
  virtual void Blend(PRGBQuad dpx, const TRGBQuad* spx, int Opac) const = 0;
};

// Source over destination with straight alpha, in integer arithmetic.
class TBlendNormal : public TBlend {
public:
  void Blend(PRGBQuad dpx, const TRGBQuad* spx, int Opac) const override;
};

// Moves every byte of the destination towards the source by (difference / 255 * Opac);
// a fully transparent destination first takes the source's colour.
class TBlendMask : public TBlend {
public:
  void Blend(PRGBQuad dpx, const TRGBQuad* spx, int Opac) const override;
};

// The shared instances.
const TBlendNormal& BlendNormal();
const TBlendMask& BlendMask();
