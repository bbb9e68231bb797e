/*
 * Paints the shortcut text of menu items and the caption buttons of a window, placing both by the
 * real coordinates of R.
 */
#include "toolkit/Win11Painter.h"

#include "toolkit/Win11PainterTheme.h"

using namespace win11painter;

void TWin11Painter::DrawMenuItemButton(int Dpi, TCanvas& gr, const TRect& R, TKxGlyph* /*Image*/,
                                       const std::string& /*Caption*/, const std::string& Shortcut,
                                       TKxDrawState /*State*/) {
  // Passing false for enabled gives the shortcut the disabled text look, whatever state the item
  // is in.
  DrawText2(Dpi, gr, Rect(R.Left, R.Top, R.Right - calc(Dpi, 16), R.Bottom), Shortcut, false, 0, 14,
            TKxAlignment::Right, TKxAlignment::Center);
}

void TWin11Painter::DrawSystemButton(int Dpi, TCanvas& gr, const TRect& R, TColor /*Color*/, const std::string& Caption,
                                     TKxSystemButtonType ButtonType, bool DrawOnGlass, TKxDrawState State,
                                     bool Active) {
  TTheme T{*this, Dpi};
  gr.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  const bool HotClose = ButtonType == sbClose && State.Hovered;
  Brush.SetColor(HotClose ? (TARGB(State.Pressed ? 220 : 255) << 24) | 0xC42B1Cu : T.Ladder(State));
  gr.FillRectangle(Brush, MakeRectF(R));
  // On glass the symbol is left out after the background is filled, except on a hovered close
  // button, whose red fill needs its white symbol.
  if (DrawOnGlass && !HotClose) return;
  const TARGB C = HotClose ? 0xFFFFFFFFu : T.text(Active || State.Hovered || State.Pressed ? 255 : 128);
  DrawSymbol2(Dpi, gr, R, Caption, C, 10);
}
