// PNG encoding and decoding (the one place that talks to the PNG library).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Colour types as stored in a PNG header.
enum TPngColorType : std::uint8_t {
  pctGrey = 0,
  pctRGB = 2,
  pctPalette = 3,
  pctGreyAlpha = 4,
  pctRGBA = 6,
};

// A PNG picture: header facts plus its pixels widened to 8-bit red, green, blue,
// alpha per pixel. A tRNS chunk has already turned its transparent colour or its
// palette entries into alpha (HasTransparency tells it was there); gamma is not applied.
struct TPngImage {
  int Width = 0;
  int Height = 0;
  TPngColorType ColorType = pctRGBA;
  int BitDepth = 8;
  bool HasTransparency = false;
  std::vector<std::uint8_t> Rgba;  // Width * Height * 4 bytes, top row first
};

// Decodes a whole PNG held in memory. False on any decoding error, or when the
// picture is wider or higher than MaxSide (checked before the pixels are allocated).
bool DecodePng(const std::uint8_t* Data, std::size_t Size, int MaxSide, TPngImage& Png);
// Encodes Png as 8-bit RGBA (colour type 6) and appends the file's bytes to Out.
bool EncodePng(const TPngImage& Png, std::vector<std::uint8_t>& Out);
