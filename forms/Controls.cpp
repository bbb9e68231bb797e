/*
 * Implements the control tree: bounds, visibility, layout, hit testing and the forwarding of
 * events to handlers. Requests travel up, as a control walks its parents to find the form and
 * hands it dirty areas, focus and cursor changes. Layout travels down, as a new size realigns the
 * children, which may realign theirs. A parent lists its children by plain pointer and frees just
 * those it owns. The form is told through ControlLeaving when a control is hidden, disabled,
 * removed or destroyed. The scaling counter is shared by all forms and has no lock, so this
 * belongs on one thread.
 */
#include "forms/Controls.h"

#include <algorithm>

#include "forms/Form.h"

// ---- TControl ----

TControl::TControl() = default;

TControl::~TControl() {
  if (FParent) FParent->RemoveControl(this, true);
}

void TControl::SetParent(TWinControl* AParent) {
  // Only the control itself is refused; a caller must not pass a descendant, or the walks up the
  // parents would never end.
  if (AParent == FParent || AParent == this) return;
  if (FParent) {
    // Must come before the removal, while the old parents still give the position and the form.
    Invalidate();
    TWinControl* old = FParent;
    old->RemoveControl(this, false);
    if (FAlign != TAlign::alNone) old->Realign();
  }
  FParent = AParent;
  if (FParent) {
    FParent->InsertControl(this);
    if (FAlign != TAlign::alNone) FParent->Realign();
    Invalidate();
  }
}

TCustomForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->FParent) c = c->FParent;
  // Null when the topmost control is not a form. A form finds itself, which is why callers compare
  // the result with this. A form already in its base destructor is no longer found.
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool sized = AWidth != FWidth || AHeight != FHeight;
  // Marks the old area; the second call, after the fields change, marks the new one.
  Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  BoundsChanged();
  if (sized) Resize();
  // Puts an aligned control back in its slot. When the parent is itself placing this control, its
  // FAligning flag makes the call return at once.
  if (FAlign != TAlign::alNone && FParent) FParent->Realign();
}

namespace {

// Depth of nested BeginScaling calls; while it is above zero, Realign places nothing.
int gScaling = 0;

void RealignTree(TWinControl* W) {
  // The parent goes first, because its layout decides the sizes the children lay out in.
  W->Realign();
  for (TControl* c : W->Controls())
    if (auto* w = dynamic_cast<TWinControl*>(c)) RealignTree(w);
}

int Scale(int N, int M, int D) {
  // The product is 64 bits wide so it cannot overflow, and halves round away from zero: 5 scaled
  // by 144/96 is 7.5 and gives 8, and -5 gives -8. D must be positive.
  const long long p = static_cast<long long>(N) * M;
  return static_cast<int>(p >= 0 ? (p + D / 2) / D : (p - D / 2) / D);
}

}  // namespace

void TControl::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  SetBounds(Scale(FLeft, M, D), Scale(FTop, M, D), Scale(FWidth, M, D), Scale(FHeight, M, D));
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  if (!Value) {
    // Invalidate ignores hidden controls, so it runs before the flag falls here and after it rises
    // below.
    Invalidate();
    FVisible = false;
    if (TCustomForm* f = ParentForm(); f && f != this) f->ControlLeaving(this, false);
  } else {
    FVisible = true;
    Invalidate();
  }
  // Layout skips hidden controls, so the neighbours close the gap or make room again.
  if (FAlign != TAlign::alNone && FParent) FParent->Realign();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  if (!Value)
    if (TCustomForm* f = ParentForm(); f && f != this) f->ControlLeaving(this, false);
  Invalidate();
}

bool TControl::EnabledInTree() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  if (FParent) FParent->Realign();
}

void TControl::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  if (TCustomForm* f = ParentForm()) f->UpdateCursor();
}

TPoint TControl::ClientToForm(TPoint P) const {
  // Stops below the topmost control, whose own position is not added. A control at (10, 5) in a
  // panel at (100, 50) on the form maps (0, 0) to (110, 55).
  for (const TControl* c = this; c->FParent; c = c->FParent) {
    P.X += c->FLeft;
    P.Y += c->FTop;
  }
  return P;
}

TPoint TControl::FormToClient(TPoint P) const {
  // The mapping is a plain shift, so subtracting the mapped origin reverses it.
  const TPoint o = ClientToForm({0, 0});
  return {P.X - o.X, P.Y - o.Y};
}

TPoint TControl::ClientToScreen(TPoint P) const {
  P = ClientToForm(P);
  if (const TCustomForm* f = ParentForm()) {
    P.X += f->Left();
    P.Y += f->Top();
  }
  return P;
}

TPoint TControl::ScreenToClient(TPoint P) const {
  const TPoint o = ClientToScreen({0, 0});
  return {P.X - o.X, P.Y - o.Y};
}

void TControl::Invalidate() {
  if (!Showing()) return;
  TCustomForm* f = ParentForm();
  if (!f) return;
  const TPoint o = ClientToForm({0, 0});
  f->InvalidateRect(Bounds(o.X, o.Y, FWidth, FHeight));
}

void TControl::Paint(TCanvas&) {}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  return handled;
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::PointerMessage(const TPointerMessage& Message) {
  // Pointer messages carry screen positions and are replayed as left-button mouse events. The
  // release passes no button in Shift, as none is held by then.
  const TPoint p = ScreenToClient(Message.ScreenPos);
  switch (Message.Kind) {
    case TPointerMessage::pmDown: MouseDown(TMouseButton::mbLeft, ssLeft, p.X, p.Y); break;
    case TPointerMessage::pmUpdate: MouseMove(ssLeft, p.X, p.Y); break;
    case TPointerMessage::pmUp: MouseUp(TMouseButton::mbLeft, 0, p.X, p.Y); break;
  }
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// ---- TWinControl ----

TWinControl::TWinControl() = default;

TWinControl::~TWinControl() {
  if (TCustomForm* f = ParentForm()) f->ControlLeaving(this, true);
  // Owned children go first (each removes itself); the rest are left without a parent.
  while (!FOwned.empty()) FOwned.pop_back();
  // Children owned elsewhere live on; a stale parent pointer would make their destructors call
  // into this freed object.
  for (TControl* c : FControls) c->FParent = nullptr;
  FControls.clear();
  FTabList.clear();
}

void TWinControl::FreeOwned(TControl* Child) {
  auto it = std::find_if(FOwned.begin(), FOwned.end(), [Child](const auto& p) { return p.get() == Child; });
  // Destroys the child, which then takes itself out of FControls through RemoveControl. A child
  // not owned here is left alone.
  if (it != FOwned.end()) FOwned.erase(it);
}

void TWinControl::InsertControl(TControl* C) {
  FControls.push_back(C);
  if (auto* w = dynamic_cast<TWinControl*>(C)) FTabList.push_back(w);
}

void TWinControl::RemoveControl(TControl* C, bool Destroying) {
  // Told first, while the child is still linked and the form can trace where it belongs.
  if (TCustomForm* f = ParentForm()) f->ControlLeaving(C, Destroying);
  std::erase(FControls, C);
  // No dynamic_cast here: C may be half destroyed.
  std::erase_if(FTabList, [C](TWinControl* W) { return static_cast<TControl*>(W) == C; });
}

TControl* TWinControl::ControlAtPos(TPoint P) const {
  // Windowed children lie above graphic ones; within each kind the last is on top.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
      TControl* c = *it;
      if (c->IsWindowed() != (pass == 0)) continue;
      // A disabled control is passed over, so the hit goes to whatever lies beneath it or to the
      // parent.
      if (!c->Visible() || !c->Enabled() || !c->BoundsRect().Contains(P)) continue;
      if (pass == 0) {
        // The cast relies on IsWindowed being true for TWinControl objects alone. The point is
        // moved into the child's coordinates: (120, 60) over a child at (100, 50) becomes (20,
        // 10).
        TControl* inner = static_cast<TWinControl*>(c)->ControlAtPos({P.X - c->Left(), P.Y - c->Top()});
        return inner ? inner : c;
      }
      return c;
    }
  }
  return nullptr;
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!Parent()) return;
  auto& list = Parent()->FTabList;
  std::erase(list, this);
  // The control is already out of the list, so the size is the last valid place: among three
  // controls, 9 becomes 2.
  Value = std::clamp(Value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + Value, this);
}

bool TWinControl::Focused() const {
  const TCustomForm* f = ParentForm();
  return f && f->ActiveControl() == this;
}

bool TWinControl::CanFocus() const { return ParentForm() && Showing() && EnabledInTree(); }

void TWinControl::SetFocus() {
  if (TCustomForm* f = ParentForm(); f && f != this) f->SetActiveControl(this);
}

void TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  // Key is passed by reference, so the caller sees a handler's change to it.
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::BeginScaling() { ++gScaling; }

void TWinControl::EndScaling() {
  // Only the outermost call lays out, from its own control down. A missing EndScaling would leave
  // layout off for every form.
  if (--gScaling == 0) RealignTree(this);
}

void TWinControl::ScaleBy(int M, int D) {
  if (M == D || D == 0) return;
  BeginScaling();
  // Scaling runs resize handlers, which may change FControls; the copy keeps the loop's iterators
  // valid.
  const std::vector<TControl*> kids = FControls;
  for (TControl* c : kids) c->ChangeScale(M, D);
  EndScaling();
}

void TWinControl::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  // Must precede the control's own resize. Otherwise a child of width 100 anchored left and right
  // would stretch to 200 when the parent grows from 200 to 300, and then be scaled to 300 instead
  // of 150.
  BeginScaling();
  TControl::ChangeScale(M, D);
  const std::vector<TControl*> kids = FControls;
  for (TControl* c : kids) c->ChangeScale(M, D);
  EndScaling();
}

void TWinControl::Resize() {
  // Children are placed before the handler runs, so it sees the finished layout.
  Realign();
  TControl::Resize();
}

void TWinControl::Realign() {
  if (FAligning) return;
  // Recording the size makes the later difference zero, so anchored children already scaled are
  // not moved again.
  if (gScaling) {
    // Sizes are scaled one by one; layout runs once at the end (see EndScaling).
    FAlignedWidth = Width();
    FAlignedHeight = Height();
    return;
  }
  FAligning = true;
  // A negative recorded size means no layout has run yet; anchored children then keep their given
  // places.
  const int dw = FAlignedWidth < 0 ? 0 : Width() - FAlignedWidth;
  const int dh = FAlignedHeight < 0 ? 0 : Height() - FAlignedHeight;
  FAlignedWidth = Width();
  FAlignedHeight = Height();
  // The area still free; each edge-aligned child cuts its strip from it.
  TRect r = ClientRect();
  auto place = [&](TAlign a) {
    for (TControl* c : FControls) {
      if (c->Align() != a || !c->Visible()) continue;
      switch (a) {
        case TAlign::alTop:
          c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
          r.Top += c->Height();
          break;
        case TAlign::alBottom:
          c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
          r.Bottom -= c->Height();
          break;
        case TAlign::alLeft:
          c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
          r.Left += c->Width();
          break;
        case TAlign::alRight:
          c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
          r.Right -= c->Width();
          break;
        // Takes nothing from r, so several such children cover the same area.
        case TAlign::alClient: c->SetBounds(r.Left, r.Top, r.Width(), r.Height()); break;
        case TAlign::alNone: break;
      }
    }
  };
  // The order decides the corners: in 400 x 300, a top bar of 40 spans the full width, a left bar
  // of 100 gets the 260 below it, and the client child gets 300 x 260 at (100, 40).
  for (TAlign a : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) place(a);
  if (dw || dh) {
    for (TControl* c : FControls) {
      if (c->Align() != TAlign::alNone) continue;
      const TAnchors a = c->Anchors();
      int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
      // With both side anchors the child stretches, with the right one alone it moves. If the
      // parent widens by 50, the first gains 50 in width and the second shifts by 50.
      if (a & akRight) (a & akLeft) ? w += dw : l += dw;
      if (a & akBottom) (a & akTop) ? h += dh : t += dh;
      c->SetBounds(l, t, w, h);
    }
  }
  FAligning = false;
}
