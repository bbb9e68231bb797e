/*
 * Paints the frames of text and combo boxes and colours the editors that hold the text. The frames
 * take a fill from the theme, whereas an editor gets a solid colour picked from the same kind of
 * state, so the two sets of shades have to be changed together.
 */
#include "toolkit/Win11Painter.h"

#include "toolkit/Win11PainterTheme.h"

using namespace win11painter;

void TWin11Painter::DrawTextBox(int Dpi, TCanvas& gr, const TGPRectF& R, const TGPRectF& /*TextRect*/,
                                const std::string& /*Text*/, TKxDrawState State) {
  TTheme T{*this, Dpi};
  const float W = R.Width, H = R.Height;
  gr.SetSmoothingMode(TSmoothingMode::AntiAlias);
  gr.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  const float pw = T.pw();
  TGPPath Frame = GetRoundRectPath(RectF(T.c(3) - pw / 2, T.c(3) - pw / 2, W - T.c(6), H - T.c(6)), T.c(8),
                                   T.c(8), T.c(8), T.c(8));
  Brush.SetColor(T.FieldFill(State));
  gr.FillPath(Brush, Frame);
  Pen.SetWidth(T.c(1));
  Pen.SetColor(T.LD(T.grey(133, 50), T.grey(153, 25)));
  gr.DrawPath(Pen, Frame);
  const float Y = H - T.c(3) - pw / 2;
  if (State.Focus == fsUnfocused) {
    Pen.SetColor(T.LD(T.grey(133, 100), T.grey(153, 100)));
    // Two translucent lines at the same height, the second one pixel shorter at both ends, make
    // the underline fade out towards the corners.
    gr.DrawLine(Pen, T.c(6), Y, W - T.c(6), Y);
    gr.DrawLine(Pen, T.c(7), Y, W - T.c(7), Y);
  } else {
    Pen.SetColor(FActiveColor);
    gr.DrawLine(Pen, T.c(6), Y, W - T.c(6), Y);
    // The second accent line lies one scaled pixel higher and reaches further out, which thickens
    // the underline and follows the rounded corners. With H 32 and pw 1 at 96 DPI the lines are at
    // 28.5 and 27.5.
    const float Y2 = H - T.c(4) - pw / 2;
    gr.DrawLine(Pen, T.c(4), Y2, W - T.c(4), Y2);
  }
}

namespace {

void Colorize(const TPainter& P, IKxEditor& Edit, TKxDrawState State) {
  const bool D = P.FDarkMode;
  Edit.SetFontColor(State.Enabled ? P.FTextCol : P.FDisabledTextCol);
  // The first match wins: disabled, then focused, then hovered. Focus counts whether the editor or
  // the passed state reports it.
  TColor Back = !State.Enabled                                   ? (D ? 0x202020 : 0xF6F6F6)
                : Edit.Focused() || State.Focus != fsUnfocused ? (D ? 0x1F1F1F : 0xFFFFFF)
                : State.Hovered                                  ? (D ? 0x323232 : 0xF5F5F5)
                                                                 : (D ? 0x2D2D2D : 0xF9F9F9);
  Edit.SetColor(Back);
}

}  // namespace

void TWin11Painter::ColorizeEditor(IKxEditor& Edit, TKxDrawState State) { Colorize(*this, Edit, State); }

void TWin11Painter::ColorizeRichEditor(IKxEditor& Edit, TKxDrawState State) { Colorize(*this, Edit, State); }

void TWin11Painter::DrawComboBox(int Dpi, TCanvas& Canvas, const TRect& R, const TRect& TextRect,
                                 const std::string& Text, TKxDrawState State) {
  TGraphics G(Canvas);
  TTheme T{*this, Dpi};
  const float W = R.Width(), H = R.Height();
  DrawFieldFrame(*this, T, Canvas, W, H, 4, 2, T.FieldFill(State), State.Pressed);
  DrawText2(Dpi, Canvas, TextRect, Text, State.Enabled, 0, 14, TKxAlignment::Left, TKxAlignment::Center);
  // Only the colour is set here; the width is the one the Pen has after DrawFieldFrame.
  Pen.SetColor(T.text(175));
  // The arrow is placed from the right edge and at a fixed height. With W 120 at 96 DPI it runs
  // 93, 96, 97, 100, so both arms are 3 wide around a flat tip.
  Canvas.DrawLines(Pen, {{W - T.c(27), float(T.c(17))},
                         {W - T.c(24), float(T.c(20))},
                         {W - T.c(24) + 1, float(T.c(20))},
                         {W - T.c(20), float(T.c(17))}});
  if (State.Focus == fsKeyboard) DrawFocusRect(Dpi, Canvas, RectF(0, 0, W, H));
}
