// Square-ish icon pictures handed to tray hosts, and the conversions the hosts need.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Straight (not premultiplied) ARGB32 pixels, alpha in bits 24..31, row-major, top row first.
struct TTrayPixmap {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // Width * Height entries
  bool IsEmpty() const { return Width <= 0 || Height <= 0 || Pixels.size() != std::size_t(Width) * Height; }
  bool operator==(const TTrayPixmap&) const = default;
};

// Draws the picture at exactly Size x Size pixels (an empty result means "cannot").
using TTrayRenderer = std::function<TTrayPixmap(int Size)>;

// The image that best serves a host of Size pixels: the smallest one at least that large,
// else the largest. Null when there is none that is well formed.
const TTrayPixmap* BestPixmap(const std::vector<TTrayPixmap>& Images, int Size);

// Resamples Source to Width x Height (area-weighted, alpha-correct).
TTrayPixmap ScalePixmap(const TTrayPixmap& Source, int Width, int Height);

// Size-exact picture: an image of that size, else the renderer's when it gives one, else
// the best image scaled.
TTrayPixmap PixmapAtSize(const std::vector<TTrayPixmap>& Images, const TTrayRenderer& Render, int Size);

// StatusNotifierItem wire form: ARGB32 in network byte order (A, R, G, B bytes), straight alpha.
std::vector<std::uint8_t> PixmapToNetworkArgb(const TTrayPixmap& Pixmap);

// Sizes offered to StatusNotifierItem hosts at the given DPI: 16 and 22 scaled (rounded,
// duplicates removed, ascending). Common hosts draw the largest picture they are given,
// scaled to their slot: offering more than the usual slot size of 22 would have them
// shrink a big picture, which blurs the figures of the icon.
std::vector<int> SniIconSizes(int Dpi);
