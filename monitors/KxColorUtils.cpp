/*
 * Converts colours between word layouts and hue, lightness and saturation, and derives accent and
 * backdrop colours from what the desktop reports. The accent functions all end in Accent, which
 * changes the lightness of the desktop's or the caller's colour. GetBackdropColor takes the
 * desktop's solid colour, else the wallpaper's average, else a given colour, and mixes a little of
 * it into a grey. Nothing is cached here: desktop-based calls ask Appearance::Source again, and
 * the wallpaper is loaded anew.
 */
#include "monitors/KxColorUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Appearance.h"

namespace {

constexpr std::uint32_t DefaultAccent = 0xFF2983CC;       // red 41, green 131, blue 204
constexpr std::uint32_t DefaultDesktopColor = 0xFF2D7D9A;  // 45 125 154
constexpr std::uint32_t OpaqueBlack = 0xFF000000;
constexpr std::uint32_t OpaqueWhite = 0xFFFFFFFF;

int Red(std::uint32_t C) { return (C >> 16) & 0xFF; }
int Green(std::uint32_t C) { return (C >> 8) & 0xFF; }
int Blue(std::uint32_t C) { return C & 0xFF; }

std::uint32_t OpaqueARGB(int R, int G, int B) {
  return 0xFF000000u | std::uint32_t(R & 0xFF) << 16 | std::uint32_t(G & 0xFF) << 8 | std::uint32_t(B & 0xFF);
}

// Does not mask as OpaqueARGB does: a channel outside 0..255 would spill into its neighbour, so
// callers pass clamped or mixed values.
std::uint32_t RGBWord(const TRGBValues& C) {
  return std::uint32_t(C.R) | std::uint32_t(C.G) << 8 | std::uint32_t(C.B) << 16;
}

// Nearest integer, halves to even (the FPU's default mode).
int RoundEven(double X) { return static_cast<int>(std::nearbyint(X)); }

struct TLightness {
  int AutoDark, AutoLight;      // fixed lightness with automatic colourisation
  int ChangeDark, ChangeLight;  // change otherwise
};
constexpr TLightness AccentFigures{182, 70, 20, -15};
constexpr TLightness AccentTextFigures{192, 61, 35, -50};

std::uint32_t Accent(bool Dark, int R, int G, int B, bool Auto, const TLightness& Figures) {
  // A grey has hue 0, which full saturation would turn red; this one grey is swapped for a blue
  // first.
  if (R == 58 && G == 58 && B == 58) {
    R = 0;
    G = 90;
    B = 158;
  }
  THLS hls = RGBToHLS(R, G, B);
  if (Auto) {
    hls.S = 255;
    hls.L = Dark ? Figures.AutoDark : Figures.AutoLight;
  } else {
    // Clamped because the shift can leave the range: 240 + 20 gives 255, not 260.
    hls.L = std::clamp(hls.L + (Dark ? Figures.ChangeDark : Figures.ChangeLight), 0, 255);
  }
  return RGBWord(HLSToRGB(hls.H, hls.L, hls.S));
}

std::uint32_t DesktopAccent(bool Dark, const TLightness& Figures) {
  IAppearanceSource& source = Appearance::Source();
  const std::uint32_t c = source.AccentColor().value_or(DefaultAccent);
  return Accent(Dark, Red(c), Green(c), Blue(c), source.AutoColorization(), Figures);
}

}  // namespace

std::uint32_t BlendColors(std::uint32_t Back, std::uint32_t Fore) {
  const std::uint32_t af = Fore >> 24;
  // With the next line, Back's alpha times (255 - af) / 255, rounded without a division. Back
  // opaque and af 128: t = 32513, db = 127, a = 255; a channel of 0 under 255 then becomes 255 *
  // 128 / 255 = 128.
  const std::uint32_t t = (Back >> 24) * (255 - af) + 128;
  const std::uint32_t db = ((t >> 8) + t) >> 8;
  const std::uint32_t a = af + db;
  // Both colours are fully transparent; the division by a below needs this exit.
  if (a == 0) return 0;
  std::uint32_t result = a << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t x = (((Back >> shift) & 0xFF) * db + ((Fore >> shift) & 0xFF) * af) / a;
    result |= x << shift;
  }
  return result;
}

std::uint32_t ARGBToRGB(std::uint32_t C) {
  return std::uint32_t(Red(C)) | (C & 0xFF00) | std::uint32_t(Blue(C)) << 16;
}

std::uint32_t RGBToARGB(std::uint32_t C) {
  return OpaqueARGB(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

std::string ColorToHex(const std::string& Prefix, std::uint32_t C) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%.2x%.2x%.2x", Red(C), Green(C), Blue(C));
  return Prefix + buf;
}

// Equal channels skip the hue branch and give H = S = 0. Pure red gives H 0, L 128 (127.5 to
// even), S 255.
THLS RGBToHLS(int R, int G, int B) {
  const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double l = (max + min) / 2;
  double h = 0, s = 0;
  if (max != min) {
    const double d = max - min;
    s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
    if (r == max)
      h = (g - b) / d;
    else if (g == max)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
    h /= 6;
    // Red as the maximum with more blue than green gives a negative hue: (255, 0, 128) yields
    // about -0.084, wrapped to 0.916, so H is 329.
    if (h < 0) h += 1;
  }
  THLS result;
  result.H = std::isnan(h) ? 0 : RoundEven(h * 359);
  result.L = RoundEven(l * 255);
  result.S = RoundEven(s * 255);
  return result;
}

// Channels run between a low level p and a high level q; f reads them off the hue circle a third
// of a turn apart. Rounding keeps the round trip from being exact: H 0, L 128, S 255 gives (255,
// 1, 1).
TRGBValues HLSToRGB(int H, int L, int S) {
  const double l = L / 255.0, s = S / 255.0, h = H / 360.0;
  double r = l, g = l, b = l;
  if (s != 0) {
    const double q = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    auto f = [p, q](double t) {
      t -= std::floor(t);
      if (6 * t < 1) return p + (q - p) * 6 * t;
      if (2 * t < 1) return q;
      if (3 * t < 2) return p + (q - p) * (2.0 / 3 - t) * 6;
      return p;
    };
    r = f(h + 1.0 / 3);
    g = f(h);
    b = f(h - 1.0 / 3);
  }
  auto channel = [](double x) { return std::clamp(RoundEven(x * 255), 0, 255); };
  return {channel(r), channel(g), channel(b)};
}

std::uint32_t GetAccentColor(bool Dark) { return DesktopAccent(Dark, AccentFigures); }

std::uint32_t GetAccentTextColor(bool Dark) { return DesktopAccent(Dark, AccentTextFigures); }

// Color is read as an ARGB word, though the result is an RGB word.
std::uint32_t AdjustAccentColor(bool Dark, std::uint32_t Color) {
  return Accent(Dark, Red(Color), Green(Color), Blue(Color), false, AccentFigures);
}

std::uint32_t AdjustAccentTextColor(bool Dark, std::uint32_t Color) {
  return Accent(Dark, Red(Color), Green(Color), Blue(Color), false, AccentTextFigures);
}

bool GetDesktopSolidColor(std::uint32_t& Color) {
  // A desktop that keeps no background settings tells nothing: neither a solid colour nor
  // a wallpaper, so the backdrop takes the painter's colours.
  const std::optional<TDesktopBackground> background = Appearance::Source().DesktopBackground();
  if (!background || !background->PictureFile.empty()) return false;
  Color = background->SolidColor.value_or(DefaultDesktopColor);
  return true;
}

bool GetWallpaperColor(std::uint32_t& Color) {
  IAppearanceSource& source = Appearance::Source();
  const std::optional<TDesktopBackground> background = source.DesktopBackground();
  if (!background || background->PictureFile.empty()) return false;
  TArgbPixels image;
  if (!source.LoadPicture(background->PictureFile, image) || image.Pixels.empty()) return false;
  Color = WallpaperAverageColor(image);
  return true;
}

std::uint32_t WallpaperAverageColor(const TArgbPixels& Image) {
  std::uint64_t sumR = 0, sumG = 0, sumB = 0, count = 0;
  for (std::uint32_t p : Image.Pixels) {
    const int r = Red(p), g = Green(p), b = Blue(p);
    // Integer brightness with weights that sum to 100: (0, 0, 90) gives 9 and is skipped, (0, 0,
    // 255) gives 28 and counts.
    const int y = (r * 30 + g * 59 + b * 11) / 100;
    if (y < 10 || y > 245) continue;
    sumR += r;
    sumG += g;
    sumB += b;
    ++count;
  }
  const std::uint64_t n = count < 2 ? 1 : count;
  const int avgR = int(sumR / n), avgG = int(sumG / n), avgB = int(sumB / n);
  // All three are zero only when no pixel counted, since a counted pixel has a brightness of at
  // least 10.
  if (avgR || avgG || avgB) return OpaqueARGB(avgR, avgG, avgB);

  // Nothing but near-black and near-white: the centre cell of the picture scaled to 3 x 3
  // (an area average), then its saturation doubled.
  const int w = Image.Width, h = Image.Height;
  if (w <= 0 || h <= 0 || Image.Pixels.size() < std::size_t(w) * std::size_t(h)) return OpaqueBlack;
  // The max and min keep at least one column, so cells is never 0: width 10 takes columns 3..5,
  // width 1 takes column 0.
  const int x0 = w / 3, x1 = std::min(w, std::max(x0 + 1, 2 * w / 3));
  const int y0 = h / 3, y1 = std::min(h, std::max(y0 + 1, 2 * h / 3));
  double a = 0, r = 0, g = 0, b = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = Image.Pixels[static_cast<std::size_t>(y) * w + x];
      a += p >> 24;
      r += Red(p);
      g += Green(p);
      b += Blue(p);
    }
  const double cells = double(x1 - x0) * (y1 - y0);
  a /= cells;
  r /= cells;
  g /= cells;
  b /= cells;
  // The three weights sum to 1 - s, so each output is twice the channel minus the grey value, and
  // greys stay unchanged. (8, 4, 4) has grey 5.23 and becomes (11, 3, 3).
  constexpr double s = 2, wr = 0.3086 * (1 - s), wg = 0.6094 * (1 - s), wb = 0.082 * (1 - s);
  auto channel = [](double x) { return std::clamp(static_cast<int>(std::lround(x)), 0, 255); };
  const int outR = channel(r * (wr + s) + g * wg + b * wb);
  const int outG = channel(r * wr + g * (wg + s) + b * wb);
  const int outB = channel(r * wr + g * wg + b * (wb + s));
  return (std::uint32_t(channel(a)) << 24) | (OpaqueARGB(outR, outG, outB) & 0xFFFFFF);
}

std::uint32_t GetBackdropColor(bool IsDark, bool Tinted, std::uint32_t ColorA, std::uint32_t ColorB) {
  const double opacity = Tinted && IsDark ? 230 : 240;
  std::uint32_t c = 0;
  if (GetDesktopSolidColor(c)) {
    // the desktop's own colour
  } else if (GetWallpaperColor(c)) {
    // Black and white have no hue and would turn red at full saturation.
    if (Tinted && c != OpaqueBlack && c != OpaqueWhite) {
      THLS hls = RGBToHLS(Red(c), Green(c), Blue(c));
      hls.S = 255;
      hls.L = IsDark ? 192 : 76;
      const TRGBValues rgb = HLSToRGB(hls.H, hls.L, hls.S);
      c = OpaqueARGB(rgb.R, rgb.G, rgb.B);
    }
  } else {
    c = IsDark ? ColorB : ColorA;
  }
  const double base = Tinted ? (IsDark ? 20 : 255) : (IsDark ? 32 : 243);
  const double t = opacity / 255;
  // Mostly base with a trace of the desktop colour: dark and untinted, x = 255 gives 32 * 240 /
  // 255 + 15, rounded to 45.
  auto channel = [&](int x) { return RoundEven(base * t + (1 - t) * x); };
  return RGBWord({channel(Red(c)), channel(Green(c)), channel(Blue(c))});
}
