// Converting an image to a bit depth: partial transparency removed, a palette built or
// chosen, the pixels mapped onto it.
#pragma once

#include "imaging/KxImage.h"

class TDataType {
public:
  // PaletteChoice: 0 an optimised palette from the picture, 1 the standard Windows
  // palette, 2 the standard Macintosh palette. 32 bits only records the depth.
  static void Change(Icon::TKxImage& Img, int BitCount, int PaletteChoice);
  // Maps the picture onto its current palette with error diffusion; transparent
  // pixels stay as they are, all others become opaque palette colours.
  static void NewPalette(Icon::TKxImage& Img);
  // Make an image fit its depth before saving; True when anything may have changed.
  static bool ProcessImageWithoutAsk(Icon::TKxImage& Img);
  static bool ProcessImage(Icon::TKxImage& Img);
  // Pixels with alpha >= 128 become opaque, blended over white; the others transparent black.
  static void RemovePartialTransparency(TArgbBitmap& Bitmap);

private:
  static bool FitsPalette(const Icon::TKxImage& Img);
  static bool Prepare(Icon::TKxImage& Img, bool& Result);
};
