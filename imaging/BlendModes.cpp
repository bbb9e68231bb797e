/*
 * Combines one source pixel with one destination pixel in place, at a percentage strength. One
 * blender weighs colours by alpha in integers and divides through a table of reciprocals built at
 * compile time; the other steps the four bytes, alpha included, in floating point. Neither keeps
 * state, so one shared instance of each is enough.
 */
#include "imaging/BlendModes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Rounded division by 255 for 0 <= X <= 255 * 255.
inline unsigned Div255(unsigned X) { return ((X + 128) + ((X + 128) >> 8)) >> 8; }

// Reciprocals scaled by 2^32, rounded up: for N <= 255 * 255 * 2 and 1 <= D <= 255,
// (N * Recip[D]) >> 32 is exactly N div D (the rounding error stays below 1 / D).
constexpr std::array<std::uint64_t, 256> MakeReciprocals() {
  std::array<std::uint64_t, 256> R{};
  for (std::uint64_t D = 1; D < 256; ++D)
    R[D] = ((std::uint64_t(1) << 32) + D - 1) / D;
  return R;
}
constexpr auto Reciprocals = MakeReciprocals();

// D must not be 0: entry 0 of the table stays 0 and would turn every quotient into 0.
inline std::uint8_t FloorDiv(unsigned N, unsigned D) { return std::uint8_t((std::uint64_t(N) * Reciprocals[D]) >> 32); }

}  // namespace

void TBlendNormal::Blend(PRGBQuad dpx, const TRGBQuad* spx, int Opac) const {
  // Beyond 0..100 the weights would leave 0..255 and the reciprocal table.
  Opac = std::clamp(Opac, 0, 100);
  const unsigned sa = unsigned(spx->rgbReserved * Opac / 100);
  const unsigned wd = Div255(dpx->rgbReserved * (255 - sa));
  // With no weight on either side there is no colour to average, and Total would be 0 as a
  // divisor.
  if (wd + sa == 0) {
    *dpx = TRGBQuad{};
    return;
  }
  const unsigned wb = Div255(dpx->rgbReserved * sa);
  // The two source weights add up to sa again, so each sum is at most 255 * Total and its quotient
  // fits a byte.
  const unsigned ws = sa - wb;
  const unsigned Total = wd + sa;
  dpx->rgbBlue = FloorDiv(dpx->rgbBlue * wd + spx->rgbBlue * ws + spx->rgbBlue * wb, Total);
  dpx->rgbGreen = FloorDiv(dpx->rgbGreen * wd + spx->rgbGreen * ws + spx->rgbGreen * wb, Total);
  dpx->rgbRed = FloorDiv(dpx->rgbRed * wd + spx->rgbRed * ws + spx->rgbRed * wb, Total);
  dpx->rgbReserved = std::uint8_t(Total);
}

void TBlendMask::Blend(PRGBQuad dpx, const TRGBQuad* spx, int Opac) const {
  Opac = std::clamp(Opac, 0, 100);
  if (dpx->rgbReserved == 0) {
    dpx->rgbBlue = spx->rgbBlue;
    dpx->rgbGreen = spx->rgbGreen;
    dpx->rgbRed = spx->rgbRed;
  }
  auto Step = [Opac](std::uint8_t& D, std::uint8_t S) {
    // From 200 towards 100 at Opac 50 the step is 19.6, cut to 19, giving 181. Truncation means a
    // difference of 5 moves nothing at 50.
    D = std::uint8_t(int(D) - int(std::trunc((double(D) - double(S)) / 255.0 * Opac)));
  };
  Step(dpx->rgbBlue, spx->rgbBlue);
  Step(dpx->rgbGreen, spx->rgbGreen);
  Step(dpx->rgbRed, spx->rgbRed);
  Step(dpx->rgbReserved, spx->rgbReserved);
}

const TBlendNormal& BlendNormal() {
  static const TBlendNormal Instance;
  return Instance;
}

const TBlendMask& BlendMask() {
  static const TBlendMask Instance;
  return Instance;
}
