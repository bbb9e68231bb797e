#include "toolkit/KxHint.h"

#include <algorithm>

#include "monitors/KxColorUtils.h"
#include "platform/Canvas.h"
#include "platform/Screen.h"
#include "toolkit/PainterBase.h"

namespace {

// The corner radius at 96 DPI: the small rounding of tooltips, which stays a rounded
// rectangle at the height of one line.
constexpr int kCornerRadius = 4;

// A rounded rectangle on pixel edges, so its outline matches the window's cut corners.
void FillRounded(TCanvas& Canvas, const TRect& R, float Radius, TARGB Color) {
  const float d = std::max(0.f, 2 * Radius);
  const TGPRectF r{float(R.Left), float(R.Top), float(R.Width()), float(R.Height())};
  Canvas.SetSmoothingMode(TSmoothingMode::AntiAlias);
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::Half);
  if (d < 1)
    Canvas.FillRect(R, Color);
  else
    Canvas.FillPath(TGPBrush(Color), TPainter::GetRoundRectPath(r, d, d, d, d));
}

}  // namespace

TKxHint::TKxHint() { SetCornerRadius(Radius()); }

void TKxHint::ActivateHint(const TRect& Rect, const std::string& Hint) {
  SetCornerRadius(Radius());  // the screen's DPI may have changed since the last hint
  THintWindow::ActivateHint(Rect, Hint);
}

int TKxHint::Radius() const { return (kCornerRadius * Screen::PixelsPerInch() + 48) / 96; }

void TKxHint::NCPaint(TCanvas& Canvas) {
  const TColor border = CurrentPainter ? CurrentPainter->FBorderCol : 0xDCDCDC;
  // Outside the rounded frame the window is clear: the desktop shows through, or the
  // corners are cut there.
  Canvas.Clear(0);
  const int r = std::min({Radius(), Width() / 2, Height() / 2});
  FillRounded(Canvas, ClientRect(), float(r), RGBToARGB(border));
}

void TKxHint::ClientPaint(TCanvas& Canvas) {
  const TColor bg = CurrentPainter ? CurrentPainter->FBGCol : 0xF3F3F3;
  const TColor text = CurrentPainter ? CurrentPainter->FTextCol : 0x1A1A1A;
  const TRect client = Rect(0, 0, Width() - 2, Height() - 2);
  // Inside the one-pixel frame, the same curve one pixel in.
  const int r = std::min({Radius(), Width() / 2, Height() / 2});
  FillRounded(Canvas, client, float(r - 1), RGBToARGB(bg));
  TTextFormat f;
  f.SingleLine = false;
  f.WordBreak = true;  // and no prefix: an ampersand is drawn as it is
  Canvas.DrawText({"Segoe UI", float(FontSize())}, Caption(), Rect(2, 2, client.Right, client.Bottom),
                  RGBToARGB(text), f);
}
