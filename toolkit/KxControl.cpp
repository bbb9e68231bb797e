/*
 * Turns mouse, touch, focus and size events into a few state flags and a repaint request, so that
 * painting only has to read state. Mouse handlers keep FHovered and FMouseDown, focus handlers
 * keep FFocusState, and a touch press is led into the same mouse handler. The background colour is
 * found by recursion: a control asks its nearest toolkit ancestor, which blends its own colour
 * over what its ancestors yield, up to the form.
 */
#include "toolkit/KxControl.h"

#include "monitors/KxColorUtils.h"
#include "forms/Form.h"

TKxControl::TKxControl() {
  fBuffer = std::make_unique<TGPBitmap>(0, 0);
  SetBounds(Left(), Top(), 200, 150);
  // SetBounds can reach Resize and BoundsChanged, which mark the buffer changed, so the flag is
  // cleared last.
  fBufferChanged = false;
}

TKxControl::~TKxControl() { fBuffer.reset(); }

void TKxControl::SetColorARGB(TARGB Value) {
  FColorARGB = Value;
  Invalidate();
}

void TKxControl::SetDpi(int Value) { FDpi = Value; }

TGPBitmap* TKxControl::GetBuffer() { return fBuffer.get(); }

void TKxControl::CopyParentBackground(std::unique_ptr<TGPBitmap>& Target) {
  TWinControl* source = Parent();
  if (source && dynamic_cast<TKxControl*>(source) && source->Parent()) source = source->Parent();
  Target = std::make_unique<TGPBitmap>(Width(), Height());
  if (!source) return;
  // The source paints itself and its graphic children (not its windowed children, which
  // lie above the background); the control's offset is taken inside the source, also
  // when the source is the grandparent.
  TCanvas c(*Target);
  const TPoint me = ClientToForm({0, 0});
  const TPoint src = source->ClientToForm({0, 0});
  // Both offsets are in form coordinates, so their difference places the source relative to this
  // control. With the control at (10, 20) inside the source the viewport starts at (-10, -20), and
  // the source's pixel (10, 20) lands on (0, 0) of Target.
  c.PushViewport(Bounds(src.X - me.X, src.Y - me.Y, source->Width(), source->Height()));
  source->Paint(c);
  for (TControl* g : source->Controls()) {
    if (g->IsWindowed() || !g->Visible()) continue;
    c.PushViewport(g->BoundsRect());
    g->Paint(c);
    c.PopViewport();
  }
  c.PopViewport();
}

bool TKxControl::GetBufferChanged() { return fBufferChanged; }

void TKxControl::DoMouseEnter() {}

void TKxControl::DoMouseLeave() {
  FHovered = false;
  Invalidate();
}

void TKxControl::SetDrawOnGlass(bool Value) {
  FDrawOnGlass = Value;
  Invalidate();
}

void TKxControl::HandlePointerMessage(const TPointerMessage& Message) {
  switch (Message.Kind) {
    case TPointerMessage::pmDown: {
      const TPoint p = ScreenToClient(Message.ScreenPos);
      MouseDown(TMouseButton::mbLeft, 0, p.X, p.Y);
      FHovered = false;
      break;
    }
    case TPointerMessage::pmUp: FHovered = false; break;
    case TPointerMessage::pmUpdate: break;
  }
}

void TKxControl::PointerMessage(const TPointerMessage& Message) {
  HandlePointerMessage(Message);
  // The press was delivered above; moves and the release continue as mouse messages.
  if (Message.Kind != TPointerMessage::pmDown) TWinControl::PointerMessage(Message);
}

TARGB ParentBackgroundColor(const TControl& Control, bool DrawOnGlass) {
  // Parents that are neither toolkit controls nor forms are stepped over. DrawOnGlass counts only
  // when the walk reaches a form; a toolkit ancestor answers through GetBackgroundColor, which by
  // default applies its own glass setting.
  for (TWinControl* p = Control.Parent(); p; p = p->Parent()) {
    if (auto* k = dynamic_cast<TKxControl*>(p)) return k->GetBackgroundColor();
    if (auto* f = dynamic_cast<TCustomForm*>(p)) {
      if (DrawOnGlass) break;
      return RGBToARGB(ColorToRGB(f->Color()));
    }
  }
  return 0x00FFFFFF;
}

TARGB TKxControl::GetParentBackgroundColor() { return ParentBackgroundColor(*this, FDrawOnGlass); }

TARGB TKxControl::GetBackgroundColor() {
  // A transparent colour over anything yields what lies below (BlendColors would turn
  // transparent white over transparent white into transparent black).
  const TARGB below = GetParentBackgroundColor();
  // With the default 0x00FFFFFF the alpha byte is 0, so the control takes over the colour below
  // unchanged.
  return (FColorARGB >> 24) == 0 ? below : BlendColors(below, FColorARGB);
}

void TKxControl::setBufferChanged(bool Value) { fBufferChanged = Value; }

void TKxControl::Draw() {
  fBufferChanged = true;
  Invalidate();
}

void TKxControl::SetFocusProgramatically() {
  SetFocus();
  FFocusState = fsProgrammatic;
  // The focus may have come before this call and been painted as keyboard focus.
  Invalidate();
}

void TKxControl::SetEnabled(bool Value) {
  TWinControl::SetEnabled(Value);
  Invalidate();
}

void TKxControl::Paint(TCanvas& Canvas) { PaintBackground(Canvas, GetBackgroundColor()); }

void TKxControl::PaintBackground(TCanvas& Canvas, TARGB Color) {
  if (FDrawOnGlass)
    Canvas.Clear(Color);
  else
    Canvas.FillRect(ClientRect(), RGBToARGB(ARGBToRGB(Color)));
}

void TKxControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (TabStop()) {
    SetFocus();
    // Set after SetFocus, because DoEnter records an arrival of focus as keyboard focus.
    FFocusState = fsPointer;
  }
  if (Button == TMouseButton::mbLeft) FMouseDown = true;
  Invalidate();
}

void TKxControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseUp(Button, Shift, X, Y);
  FMouseDown = false;
  Invalidate();
}

// A lost capture can mean that no MouseUp follows, so the pressed state has to end here too.
void TKxControl::MouseCaptureLost() {
  FMouseDown = false;
  Invalidate();
}

void TKxControl::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  // Hover starts with a move rather than in MouseEnter, so it also returns after a touch press has
  // cleared it. The test limits the repaint to the move that changes the flag.
  if (!FHovered) {
    FHovered = true;
    Invalidate();
  }
}

void TKxControl::MouseEnter() {
  DoMouseEnter();
  if (OnMouseEnter) OnMouseEnter(this);
}

void TKxControl::MouseLeave() {
  DoMouseLeave();
  if (OnMouseLeave) OnMouseLeave(this);
}

void TKxControl::DoEnter() {
  TWinControl::DoEnter();
  FFocusState = fsKeyboard;
  Invalidate();
}

void TKxControl::DoExit() {
  TWinControl::DoExit();
  FFocusState = fsUnfocused;
  Invalidate();
}

void TKxControl::Resize() {
  setBufferChanged(true);
  Invalidate();
  TWinControl::Resize();
}

void TKxControl::BoundsChanged() {
  setBufferChanged(true);
  Invalidate();
}
