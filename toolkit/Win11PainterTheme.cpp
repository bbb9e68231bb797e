#include "toolkit/Win11PainterTheme.h"

namespace win11painter {

// The framed field of buttons, combo boxes and time pickers: a rounded frame inset by calc(Inset) - pw / 2,
// its outline, and the elevation line unless pressed (dark: at the top edge, light: calc(BottomInset) above
// the bottom). Leaves the pen as the outline pen.
void DrawFieldFrame(TPainter& P, const TTheme& T, TCanvas& Canvas, float W, float H, int Inset, int BottomInset,
                    TARGB Fill, bool Pressed) {
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::HighQuality);
  const float pw = T.pw();
  P.Pen.SetWidth(pw);
  TGPPath Frame = TPainter::GetRoundRectPath(RectF(T.c(Inset) - pw / 2, T.c(Inset) - pw / 2, W - T.c(6), H - T.c(6)),
                                             T.c(8), T.c(8), T.c(8), T.c(8));
  P.Brush.SetColor(Fill);
  Canvas.FillPath(P.Brush, Frame);
  P.Pen.SetColor(T.LD(T.grey(133, 50), T.grey(153, 25)));
  Canvas.DrawPath(P.Pen, Frame);
  if (!Pressed) {
    const float Y = T.Dark() ? T.c(Inset) - pw / 2 : H - T.c(BottomInset) - pw / 2;
    Canvas.DrawLine(P.Pen, T.c(6), Y, W - T.c(6), Y);
  }
}

}  // namespace win11painter
