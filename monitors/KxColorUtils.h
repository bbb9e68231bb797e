// Colour arithmetic: ARGB composition, the two colour word layouts, hue/lightness/
// saturation, and the accent and backdrop colours derived from the desktop's appearance.
//
// ARGB word: alpha in bits 24..31, red 16..23, green 8..15, blue 0..7.
// RGB word: red in bits 0..7, green 8..15, blue 16..23, top byte 0.
#pragma once

#include <cstdint>
#include <string>

struct TArgbPixels;

// Hue 0..359, lightness 0..255, saturation 0..255.
struct THLS {
  int H = 0;
  int L = 0;
  int S = 0;
  bool operator==(const THLS&) const = default;
};

// Red, green, blue 0..255.
struct TRGBValues {
  int R = 0;
  int G = 0;
  int B = 0;
  bool operator==(const TRGBValues&) const = default;
};

// Fore composed over Back, in integers.
std::uint32_t BlendColors(std::uint32_t Back, std::uint32_t Fore);
std::uint32_t ARGBToRGB(std::uint32_t C);
// Alpha 255.
std::uint32_t RGBToARGB(std::uint32_t C);
// Prefix and "rrggbb" in lower case; alpha is ignored.
std::string ColorToHex(const std::string& Prefix, std::uint32_t C);

// Hue is scaled by 359 here and by 360 in HLSToRGB; rounding is to even.
THLS RGBToHLS(int R, int G, int B);
TRGBValues HLSToRGB(int H, int L, int S);

// Dark: the colour is meant for a dark background (the lighter variant). Results are
// RGB words.
std::uint32_t GetAccentColor(bool Dark);
std::uint32_t GetAccentTextColor(bool Dark);
std::uint32_t AdjustAccentColor(bool Dark, std::uint32_t Color);
std::uint32_t AdjustAccentTextColor(bool Dark, std::uint32_t Color);

// True when the desktop shows no picture; Color is then its solid colour.
bool GetDesktopSolidColor(std::uint32_t& Color);
// True when the wallpaper picture exists and could be read; Color is then its average.
bool GetWallpaperColor(std::uint32_t& Color);
// The average of the pixels that are neither near black nor near white; when there are
// none, the centre of the picture scaled to 3 x 3 with its saturation doubled. Opaque ARGB
// (the alpha of the picture's centre in the second case).
std::uint32_t WallpaperAverageColor(const TArgbPixels& Image);
// The backdrop colour as an RGB word. When neither a solid desktop colour nor a wallpaper
// is known, the tint is ColorB when IsDark, else ColorA.
std::uint32_t GetBackdropColor(bool IsDark, bool Tinted, std::uint32_t ColorA, std::uint32_t ColorB);
