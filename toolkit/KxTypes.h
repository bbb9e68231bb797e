// Enumerations shared by the toolkit's controls and painters, and the DPI rule.
#pragma once

#include <cmath>
#include <cstdint>

// How a control got (or lost) the focus; painters outline the focus only for fsKeyboard.
enum TFocusState : std::uint8_t { fsKeyboard, fsPointer, fsProgrammatic, fsUnfocused };

enum TKxImageType : std::uint8_t { itNone, itSymbol, itFont, itBitmap, itSolid };

enum TKxTextStyle : std::uint8_t { tsCaption, tsBody, tsSubtitle, tsTitle, tsTitleLarge };

// Also the vertical alignment: Left means top and Right means bottom.
enum class TKxAlignment : std::uint8_t { Left, Center, Right };

enum class TKxOrientation : std::uint8_t { Vertical, Horizontal };

enum TKxTickPlacement : std::uint8_t { tpNone, tpTop, tpBottom, tpOutside };

enum TKxFlyoutDirection : std::uint8_t { fdUp, fdDown };

enum TKxSystemButtonType : std::uint8_t { sbOther, sbMinimize, sbMaximize, sbClose };

// Which corners of a frame are rounded; the others stay square.
struct TKxCorners {
  bool TopLeft = true, TopRight = true, BottomLeft = true, BottomRight = true;
};

enum TKxTheme : std::uint8_t { thAuto, thLight, thDark };

enum class TKxBackdropType : std::uint8_t { Solid, Tinted, Mica, Acrylic, Tabbed };

enum class TKxContentDialogResult : std::uint8_t { None, Primary, Secondary };

// N * Numerator / Denominator in 64 bits, rounded to nearest with halves away from zero.
inline int MulDiv(int N, int Numerator, int Denominator) {
  if (Denominator == 0) return -1;
  std::int64_t P = std::int64_t(N) * Numerator;
  std::int64_t D = Denominator;
  if (D < 0) { P = -P; D = -D; }
  std::int64_t Q = (P >= 0 ? P + D / 2 : P - D / 2) / D;
  // Odd denominators have no exact half; even ones round .5 away from zero as above.
  return int(Q);
}

// A length designed at 96 DPI, scaled to Dpi.
inline int calc(int Dpi, int N) { return MulDiv(N, Dpi, 96); }

// Nearest integer with halves going to the even neighbour.
inline int RoundHalfEven(double X) { return int(std::nearbyint(X)); }
