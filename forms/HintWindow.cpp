/*
 * Keeps one popup window for the whole process and reuses it for every hint. ShowHintAt creates it
 * on first use through the installed factory, measures the text, picks a position and activates
 * it. The text travels as the form's caption, which ClientPaint reads back when drawing.
 */
#include "forms/HintWindow.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/Screen.h"

namespace {

THintWindowFactory& HintFactory() {
  static THintWindowFactory f = [] { return std::make_unique<THintWindow>(); };
  return f;
}

std::unique_ptr<THintWindow>& Current() {
  static std::unique_ptr<THintWindow> w;
  return w;
}

constexpr int kMaxHintWidth = 400;

}  // namespace

THintWindow::THintWindow() : TCustomForm(TFormKind::fkPopup) {
  // The same colour as ClientPaint's 0xFFFFFFE1, with red in the low byte here.
  SetColor(0xE1FFFF);
}

// Adding 36, half of 72, rounds to the nearest pixel: 96 DPI gives 900 / 72 = 12.
int THintWindow::FontSize() const { return (9 * Screen::PixelsPerInch() + 36) / 72; }

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& Hint) {
  TCanvas& c = Buffer();
  TTextFormat f;
  f.SingleLine = false;
  f.WordBreak = true;
  const TGPSizeF s = c.MeasureText({"Segoe UI", float(FontSize())}, Hint, MaxWidth, f);
  // Text, the two-pixel inset, and the frame.
  return Rect(0, 0, int(s.Width + 0.999f) + 6 + 2, int(s.Height + 0.999f) + 2 + 2);
}

void THintWindow::ActivateHint(const TRect& R, const std::string& Hint) {
  SetCaption(Hint);
  SetBounds(R.Left, R.Top, R.Width(), R.Height());
  // Repaints even when a new text leaves the bounds unchanged.
  InvalidateRect(ClientRect());
  Show();
}

void THintWindow::Paint(TCanvas& Canvas) {
  NCPaint(Canvas);
  Canvas.PushViewport(Rect(1, 1, Width() - 1, Height() - 1));
  ClientPaint(Canvas);
  Canvas.PopViewport();
}

void THintWindow::NCPaint(TCanvas& Canvas) { Canvas.FillRect(ClientRect(), 0xFF767676); }

void THintWindow::ClientPaint(TCanvas& Canvas) {
  Canvas.FillRect(Rect(0, 0, Width() - 2, Height() - 2), 0xFFFFFFE1);
  TTextFormat f;
  f.SingleLine = false;
  f.WordBreak = true;
  Canvas.DrawText({"Segoe UI", float(FontSize())}, Caption(), Rect(2, 2, Width() - 2, Height() - 2), 0xFF000000,
                  f);
}

void SetHintWindowClass(THintWindowFactory Factory) {
  // The next ShowHintAt builds its window from the new factory.
  Current().reset();
  HintFactory() = Factory ? std::move(Factory) : [] { return std::make_unique<THintWindow>(); };
}

void ShowHintAt(TPoint ScreenPos, const std::string& Text) {
  if (Text.empty()) {
    HideHint();
    return;
  }
  auto& w = Current();
  if (!w) w = HintFactory()();
  TRect r = w->CalcHintRect(kMaxHintWidth, Text);
  // Below the pointer, kept inside the work area of its monitor.
  const TRect work = Screen::MonitorFromPoint(ScreenPos).WorkareaRect;
  int x = ScreenPos.X, y = ScreenPos.Y + 20;
  if (x + r.Width() > work.Right) x = work.Right - r.Width();
  // No room below: the bottom edge goes 4 pixels above the pointer.
  if (y + r.Height() > work.Bottom) y = ScreenPos.Y - 4 - r.Height();
  // Clamping left and top last keeps an oversized hint's start visible.
  x = std::max(x, work.Left);
  y = std::max(y, work.Top);
  w->ActivateHint(Bounds(x, y, r.Width(), r.Height()), Text);
}

void HideHint() {
  // Only hides; the window stays in Current() for reuse.
  if (auto& w = Current()) w->ReleaseHandle();
}

THintWindow* CurrentHintWindow() { return Current().get(); }
