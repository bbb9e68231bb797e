// The library's picture: 32-bit pixels with straight (not premultiplied) alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Types.h"

// One pixel as it lies in memory: blue, green, red, alpha.
struct TRGBQuad {
  std::uint8_t rgbBlue = 0;
  std::uint8_t rgbGreen = 0;
  std::uint8_t rgbRed = 0;
  std::uint8_t rgbReserved = 0;  // alpha
  friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};
static_assert(sizeof(TRGBQuad) == 4);
using PRGBQuad = TRGBQuad*;

// ARGB colour word: alpha in bits 24..31, then red, green, blue.
using TARGB = std::uint32_t;

inline TARGB MakeARGB(std::uint8_t A, std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  return (TARGB(A) << 24) | (TARGB(R) << 16) | (TARGB(G) << 8) | TARGB(B);
}
inline TRGBQuad QuadFromARGB(TARGB C) {
  return {std::uint8_t(C), std::uint8_t(C >> 8), std::uint8_t(C >> 16), std::uint8_t(C >> 24)};
}
inline TARGB ARGBFromQuad(TRGBQuad Q) { return MakeARGB(Q.rgbReserved, Q.rgbRed, Q.rgbGreen, Q.rgbBlue); }

// Rows are packed top row first; every pixel starts fully transparent black.
class TArgbBitmap {
public:
  TArgbBitmap() = default;
  TArgbBitmap(int Width, int Height);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TSize Size() const { return {FWidth, FHeight}; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  TRGBQuad* Scanline(int Y) { return FPixels.data() + std::size_t(Y) * FWidth; }
  const TRGBQuad* Scanline(int Y) const { return FPixels.data() + std::size_t(Y) * FWidth; }
  TRGBQuad* Bits() { return FPixels.data(); }
  const TRGBQuad* Bits() const { return FPixels.data(); }
  std::size_t PixelCount() const { return FPixels.size(); }
  TARGB Pixel(int X, int Y) const { return ARGBFromQuad(Scanline(Y)[X]); }
  void SetPixel(int X, int Y, TARGB C) { Scanline(Y)[X] = QuadFromARGB(C); }
  void Clear(TARGB C = 0);
  friend bool operator==(const TArgbBitmap&, const TArgbBitmap&) = default;

private:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<TRGBQuad> FPixels;
};

// A 24-bit picture (blue, green, red per pixel, rows packed), the form the colour
// reduction works on.
struct TBitmap24 {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Bits;
};
