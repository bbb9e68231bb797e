/*
 * Builds a picture's pixel store, refusing negative sizes before the cast to size_t could turn
 * them into huge counts, and recolours it whole.
 */
#include "imaging/ArgbBitmap.h"

#include <algorithm>
#include <stdexcept>

TArgbBitmap::TArgbBitmap(int Width, int Height) {
  if (Width < 0 || Height < 0)
    throw std::invalid_argument("negative bitmap size");
  FWidth = Width;
  FHeight = Height;
  FPixels.resize(std::size_t(Width) * std::size_t(Height));
}

void TArgbBitmap::Clear(TARGB C) { std::fill(FPixels.begin(), FPixels.end(), QuadFromARGB(C)); }
