// Shared pieces of the Windows 11 painter's drawing files: the theme shorthands and the
// framed field that buttons, combo boxes and time pickers share.
#pragma once

#include "toolkit/Win11Painter.h"

namespace win11painter {

inline TGPRectF RectF(float X, float Y, float W, float H) { return {X, Y, W, H}; }

// A graphics object made on a canvas: fresh modes, anti-aliased, restored afterwards.
class TGraphics {
public:
  explicit TGraphics(TCanvas& C) : FScope(C) { C.SetSmoothingMode(TSmoothingMode::AntiAlias); }

private:
  TCanvasScope FScope;
};

// Shorthands over the painter's theme.
struct TTheme {
  const TPainter& P;
  int Dpi;
  int c(int N) const { return calc(Dpi, N); }
  bool Dark() const { return P.FDarkMode; }
  template <class T>
  T LD(T Light, T Dark) const { return P.FDarkMode ? Dark : Light; }
  TARGB text(int A) const { return TPainter::ChangeOpacity(std::uint8_t(A), P.FTextColor); }
  TARGB accent(int A) const { return TPainter::ChangeOpacity(std::uint8_t(A), P.FActiveColor); }
  TARGB grey(int V, int A = 255) const { return TPainter::MakeGray(std::uint8_t(A), std::uint8_t(V)); }
  float pw() const { return float(RoundHalfEven(Dpi / 96.0)); }
  // (calc(3), calc(3), W - calc(6), H - calc(6)), corners of radius 4.
  TGPPath StandardFrame(float W, float H) const {
    return TPainter::GetRoundRectPath(RectF(c(3), c(3), W - c(6), H - c(6)), c(8), c(8), c(8), c(8));
  }
  // The hover and press overlay.
  TARGB Ladder(TKxDrawState S) const { return text(S.Pressed ? 7 : S.Hovered ? 15 : 0); }
  // Fill of text boxes and combo boxes.
  TARGB FieldFill(TKxDrawState S) const {
    int V = !S.Enabled ? LD(246, 32) : S.Focus != fsUnfocused ? LD(255, 31) : S.Hovered ? LD(245, 50) : LD(249, 45);
    return grey(V);
  }
};

// The framed field of buttons, combo boxes and time pickers: a rounded frame inset by calc(Inset) - pw / 2,
// its outline, and the elevation line unless pressed (dark: at the top edge, light: calc(BottomInset) above
// the bottom). Leaves the pen as the outline pen.
void DrawFieldFrame(TPainter& P, const TTheme& T, TCanvas& Canvas, float W, float H, int Inset, int BottomInset,
                    TARGB Fill, bool Pressed);

}  // namespace win11painter
