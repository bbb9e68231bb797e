/*
 * Turns icon pictures into the exact sizes and byte order that tray hosts take. PixmapAtSize tries
 * the cheapest source first: an image already at that size, then the renderer, then BestPixmap's
 * choice passed through ScalePixmap, which gets its weights for each axis from Spans. A malformed
 * picture counts as empty at each step, so it is passed over rather than read. The functions share
 * no state.
 */
#include "platform/TrayPixmap.h"

#include <algorithm>
#include <cmath>

// The result points into Images, so it lasts only as long as that vector is unchanged. With sides
// 16, 32 and 48, a Size of 22 gives 32 and a Size of 64 gives 48; among equal sides the first one
// wins.
const TTrayPixmap* BestPixmap(const std::vector<TTrayPixmap>& Images, int Size) {
  const TTrayPixmap* atLeast = nullptr;
  const TTrayPixmap* largest = nullptr;
  for (const TTrayPixmap& p : Images) {
    if (p.IsEmpty()) continue;
    int side = std::max(p.Width, p.Height);
    if (!largest || side > std::max(largest->Width, largest->Height)) largest = &p;
    if (side >= Size && (!atLeast || side < std::max(atLeast->Width, atLeast->Height))) atLeast = &p;
  }
  return atLeast ? atLeast : largest;
}

namespace {

// Coverage of source cells by one destination cell along one axis: (index, weight) pairs.
struct TSpan {
  int First = 0;
  std::vector<double> Weights;
};

// Shrinking 3 cells to 2 has a scale of 1.5: the first target cell covers 0 to 1.5 and gets
// weights 1 and 0.5, the second gets 0.5 and 1. The lengths must be positive, which ScalePixmap
// checks beforehand.
std::vector<TSpan> Spans(int SourceLen, int DestLen) {
  std::vector<TSpan> spans(DestLen);
  double scale = double(SourceLen) / DestLen;
  for (int d = 0; d < DestLen; ++d) {
    double a = d * scale, b = (d + 1) * scale;
    if (scale < 1) {  // enlarging: sample the one source cell under the centre
      spans[d].First = std::min(SourceLen - 1, int((a + b) / 2));
      spans[d].Weights = {1.0};
      continue;
    }
    int first = int(std::floor(a)), last = std::min(SourceLen - 1, int(std::ceil(b)) - 1);
    spans[d].First = first;
    for (int s = first; s <= last; ++s) {
      double w = std::min(b, double(s + 1)) - std::max(a, double(s));
      spans[d].Weights.push_back(std::max(0.0, w));
    }
  }
  return spans;
}

}  // namespace

TTrayPixmap ScalePixmap(const TTrayPixmap& Source, int Width, int Height) {
  TTrayPixmap out;
  if (Source.IsEmpty() || Width <= 0 || Height <= 0) return out;
  if (Source.Width == Width && Source.Height == Height) return Source;
  out.Width = Width;
  out.Height = Height;
  out.Pixels.resize(std::size_t(Width) * Height);
  auto xs = Spans(Source.Width, Width), ys = Spans(Source.Height, Height);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      // Premultiplied sums, so transparent pixels lend no colour to their neighbours.
      double sa = 0, sr = 0, sg = 0, sb = 0, sw = 0;
      for (std::size_t j = 0; j < ys[y].Weights.size(); ++j) {
        const std::uint32_t* row = &Source.Pixels[std::size_t(ys[y].First + j) * Source.Width];
        for (std::size_t i = 0; i < xs[x].Weights.size(); ++i) {
          double w = ys[y].Weights[j] * xs[x].Weights[i];
          std::uint32_t p = row[xs[x].First + i];
          double a = (p >> 24) / 255.0;
          sa += w * a;
          sr += w * a * ((p >> 16) & 0xFF);
          sg += w * a * ((p >> 8) & 0xFF);
          sb += w * a * (p & 0xFF);
          sw += w;
        }
      }
      std::uint32_t px = 0;
      // Colour is divided by the summed alpha, alpha by the summed weight. An opaque red and a
      // clear pixel of equal weight give alpha 128 with red still 255. With no alpha at all the
      // pixel stays 0, which also avoids dividing by zero.
      if (sa > 0 && sw > 0) {
        auto c = [&](double v) { return std::uint32_t(std::clamp(std::lround(v / sa), 0L, 255L)); };
        std::uint32_t a = std::uint32_t(std::clamp(std::lround(sa / sw * 255.0), 0L, 255L));
        px = a << 24 | c(sr) << 16 | c(sg) << 8 | c(sb);
      }
      out.Pixels[std::size_t(y) * Width + x] = px;
    }
  }
  return out;
}

TTrayPixmap PixmapAtSize(const std::vector<TTrayPixmap>& Images, const TTrayRenderer& Render, int Size) {
  if (Size <= 0) return {};
  // A picture already made at this size is the one the renderer would draw again.
  for (const TTrayPixmap& p : Images)
    if (p.Width == Size && p.Height == Size && !p.IsEmpty()) return p;
  if (Render) {
    TTrayPixmap p = Render(Size);
    if (!p.IsEmpty()) return p.Width == Size && p.Height == Size ? p : ScalePixmap(p, Size, Size);
  }
  const TTrayPixmap* best = BestPixmap(Images, Size);
  return best ? ScalePixmap(*best, Size, Size) : TTrayPixmap{};
}

std::vector<std::uint8_t> PixmapToNetworkArgb(const TTrayPixmap& Pixmap) {
  std::vector<std::uint8_t> out;
  if (Pixmap.IsEmpty()) return out;
  out.reserve(Pixmap.Pixels.size() * 4);
  for (std::uint32_t p : Pixmap.Pixels) {
    out.push_back(std::uint8_t(p >> 24));
    out.push_back(std::uint8_t(p >> 16));
    out.push_back(std::uint8_t(p >> 8));
    out.push_back(std::uint8_t(p));
  }
  return out;
}

std::vector<int> SniIconSizes(int Dpi) {
  if (Dpi <= 0) Dpi = 96;
  std::vector<int> sizes;
  // Adding 48, half of 96, rounds to nearest: at 120 DPI, 22 gives 2688 / 96 = 28.
  for (int base : {16, 22}) sizes.push_back(int((base * Dpi + 48) / 96));
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}
