// One 32-bit ARGB pixel between straight alpha and the premultiplied alpha of cairo's
// image surfaces, both rounded to nearest.
#pragma once

#include <algorithm>
#include <cstdint>

inline std::uint32_t Premultiply(std::uint32_t C) {
  const std::uint32_t A = C >> 24;
  auto Ch = [&](int Shift) { return (((C >> Shift) & 0xFF) * A + 127) / 255; };
  return (A << 24) | (Ch(16) << 16) | (Ch(8) << 8) | Ch(0);
}

// A fully transparent pixel becomes 0 whatever its colour bytes held.
inline std::uint32_t Unpremultiply(std::uint32_t P) {
  const std::uint32_t A = P >> 24;
  if (A == 0) return 0;
  if (A == 255) return P;
  auto Ch = [&](int Shift) { return std::min<std::uint32_t>(255, (((P >> Shift) & 0xFF) * 255 + A / 2) / A); };
  return (A << 24) | (Ch(16) << 16) | (Ch(8) << 8) | Ch(0);
}
