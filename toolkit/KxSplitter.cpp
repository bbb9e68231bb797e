/*
 * Resizes a neighbouring control by dragging. A left press looks up the neighbour and records its
 * size and the pointer's screen position; each move derives the new size from those two values,
 * limits it and raises OnMoved; a release ends the drag. Alignment decides both the axis and the
 * direction, and painting combines the parent's background with an optional colour before the
 * painter adds its parts.
 */
#include "toolkit/KxSplitter.h"

#include <algorithm>

#include "monitors/KxColorUtils.h"
#include "toolkit/KxControl.h"
#include "toolkit/PainterBase.h"

TKxSplitter::TKxSplitter() {
  SetBounds(Left(), Top(), 10, 100);
  SetAlign(TAlign::alLeft);
  SetCursor(crSizeWE);
}

void TKxSplitter::SetShowLine(bool Value) {
  FShowLine = Value;
  Invalidate();
}

void TKxSplitter::SetShowDragIndicator(bool Value) {
  FShowDragIndicator = Value;
  Invalidate();
}

void TKxSplitter::SetDrawOnGlass(bool Value) {
  FDrawOnGlass = Value;
  Invalidate();
}

void TKxSplitter::SetColorARGB(TARGB Value) {
  FColorARGB = Value;
  Invalidate();
}

void TKxSplitter::MouseEnter() {
  FHovered = true;
  Invalidate();
  TControl::MouseEnter();
}

void TKxSplitter::MouseLeave() {
  FHovered = false;
  Invalidate();
  TControl::MouseLeave();
}

// Edges must meet exactly: for a left-aligned splitter at Left 120, a visible left-aligned control
// with Left 0 and Width 120 matches. The first match in the parent's order wins.
TControl* TKxSplitter::FindControl() const {
  if (!Parent()) return nullptr;
  // The neighbour touches the splitter's leading edge and is aligned the same way.
  for (TControl* c : Parent()->Controls()) {
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    switch (Align()) {
      case TAlign::alLeft: if (c->Left() + c->Width() == Left()) return c; break;
      case TAlign::alRight: if (c->Left() == Left() + Width()) return c; break;
      case TAlign::alTop: if (c->Top() + c->Height() == Top()) return c; break;
      case TAlign::alBottom: if (c->Top() == Top() + Height()) return c; break;
      default: break;
    }
  }
  return nullptr;
}

void TKxSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  FDragControl = FindControl();
  // Kept in screen coordinates because the splitter itself moves as the neighbour is resized,
  // which would shift client coordinates under the pointer.
  FDownScreen = ClientToScreen({X, Y});
  if (FDragControl) FDownSize = Horizontal() ? FDragControl->Height() : FDragControl->Width();
}

void TKxSplitter::MouseMove(TShiftState Shift, int X, int Y) {
  TControl::MouseMove(Shift, X, Y);
  if (!FDragControl || !(Shift & ssLeft)) return;
  const TPoint p = ClientToScreen({X, Y});
  int delta = Horizontal() ? p.Y - FDownScreen.Y : p.X - FDownScreen.X;
  // Here the neighbour lies right of or below the splitter, so moving towards it must shrink it.
  if (Align() == TAlign::alRight || Align() == TAlign::alBottom) delta = -delta;
  // The neighbour keeps MinSize, and so does what lies on the other side.
  const int room = Horizontal() ? Parent()->Height() : Parent()->Width();
  // Sums what else is docked along the same axis, this splitter included. A client-aligned control
  // is left out because it takes whatever space remains.
  int others = 0;
  for (TControl* c : Parent()->Controls())
    if (c != FDragControl && c->Visible() && c->Align() != TAlign::alClient && c->Align() != TAlign::alNone)
      if (Horizontal() == (c->Align() == TAlign::alTop || c->Align() == TAlign::alBottom))
        others += Horizontal() ? c->Height() : c->Width();
  // With room 500, others 10 and a minimum of 30 the limit is 460. The inner max keeps the upper
  // bound from falling below the lower one, which std::clamp requires.
  const int size = std::clamp(FDownSize + delta, FMinSize, std::max(FMinSize, room - others - FMinSize));
  if (Horizontal())
    FDragControl->SetHeight(size);
  else
    FDragControl->SetWidth(size);
  if (OnMoved) OnMoved(this);
}

void TKxSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControl::MouseUp(Button, Shift, X, Y);
  FDragControl = nullptr;
}

void TKxSplitter::Paint(TCanvas& Canvas) {
  const TARGB back = ParentBackgroundColor(*this, FDrawOnGlass);
  // A colour with zero alpha, the initial value, leaves the parent's background as it is.
  if (FDrawOnGlass)
    Canvas.Clear(BlendColors(back, FColorARGB));
  else
    Canvas.FillRect(ClientRect(), RGBToARGB(ARGBToRGB((FColorARGB >> 24) ? BlendColors(back, FColorARGB) : back)));
  if (!CurrentPainter) return;
  TCanvasScope scope(Canvas);
  Canvas.SetSmoothingMode(TSmoothingMode::AntiAlias);
  // An FDpi of 0 means none was set and draws at 96. Hovering is always tracked but shown only
  // when highlighting is on.
  CurrentPainter->DrawSplitter(FDpi > 0 ? FDpi : 96, Canvas, Rect(0, 0, Width(), Height()),
                               {.Enabled = Enabled(), .Hovered = FHovered && FHighlightOnMouseHover, .Pressed = false},
                               FShowLine, FShowDragIndicator);
}
