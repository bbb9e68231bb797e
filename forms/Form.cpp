/*
 * Ties a tree of controls to a platform window, carrying input one way and pictures the other.
 * Invalidated areas merge into FDirty, and a single posted Update paints them into the back buffer
 * and presents them. Mouse input follows the capture or the control under the point, key input the
 * active control. Handlers may free the form or a control in the middle of a dispatch: FAlive
 * tells whether the form still exists, and ControlLeaving drops the pointers the form keeps to a
 * control that leaves the tree.
 */
#include "forms/Form.h"

#include <algorithm>
#include <cstdlib>

#include "forms/HintWindow.h"
#include "platform/Backend.h"
#include "platform/Canvas.h"
#include "platform/MainLoop.h"
#include "platform/Screen.h"
#include "platform/Timer.h"

namespace {

// Rectangles that don't overlap give an all-zero result instead of one with negative extents.
TRect Intersect(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

// An empty side is left out, not merged; otherwise a clean, all-zero FDirty would stretch the next
// dirty area to the form's origin.
TRect Union(const TRect& A, const TRect& B) {
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}

// A rounded rectangle as one closed figure; D is the side of each corner's arc square.
void AddRoundRect(TGPPath& Path, const TGPRectF& R, float D) {
  Path.StartFigure();
  if (D < 1) {
    Path.AddRectangle(R);
    return;
  }
  // Angles run clockwise from the positive x axis, so the arcs follow each other from top left
  // round to bottom left and the path joins them with the straight sides.
  Path.AddArc(R.X, R.Y, D, D, 180, 90);
  Path.AddArc(R.X + R.Width - D, R.Y, D, D, 270, 90);
  Path.AddArc(R.X + R.Width - D, R.Y + R.Height - D, D, D, 0, 90);
  Path.AddArc(R.X, R.Y + R.Height - D, D, D, 90, 90);
  Path.CloseFigure();
}

// The innermost form in ShowModal.
TCustomForm* gModalForm = nullptr;

TRect Offset(const TRect& R, int DX, int DY) { return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY}; }

unsigned ButtonBit(TMouseButton B) {
  switch (B) {
    case TMouseButton::mbLeft: return ssLeft;
    case TMouseButton::mbRight: return ssRight;
    case TMouseButton::mbMiddle: return ssMiddle;
  }
  return 0;
}

// A control counts as inside itself, and a null X gives false, so the form's pointers can be
// passed without a test.
bool Inside(const TControl* X, const TControl* Root) {
  for (; X; X = X->Parent())
    if (X == Root) return true;
  return false;
}

// Focusable windowed controls in tab order, depth first.
void TabOrderList(const TWinControl* W, std::vector<TWinControl*>& Out) {
  std::vector<TWinControl*> kids;
  for (TControl* c : W->Controls())
    if (auto* w = dynamic_cast<TWinControl*>(c)) kids.push_back(w);
  // The stable sort keeps controls with equal tab orders in their z-order.
  std::stable_sort(kids.begin(), kids.end(),
                   [](TWinControl* A, TWinControl* B) { return A->TabOrder() < B->TabOrder(); });
  for (TWinControl* k : kids) {
    // A container comes before its own children. Nothing is filtered here; SelectNext removes what
    // can't take the focus.
    Out.push_back(k);
    TabOrderList(k, Out);
  }
}

}  // namespace

TColor ColorToRGB(TColor Color) {
  switch (Color) {
    case clWindow: return 0xFFFFFF;
    case clBtnFace: return 0xF0F0F0;
    default: return Color & 0xFFFFFF;
  }
}

void SetFormWindowFactory(TFormWindowFactory F) {
  // A reference into the back end's own table: assigning to it changes which windows EnsureWindow
  // makes from now on, while windows already made stay as they are.
  auto& create = PlatformBackend().CreateFormWindow;
  if (!F) {
    create = SystemPlatformBackend().CreateFormWindow;
    return;
  }
  // Only forms ask for windows, so the client is always a form.
  create = [F = std::move(F)](IFormWindowClient& Client) { return F(static_cast<TCustomForm&>(Client)); };
}

// The qualified calls bypass the form's overrides, so construction raises no OnHide and touches no
// window. The form starts hidden, at 320 by 240.
TCustomForm::TCustomForm(TFormKind Kind) : FKind(Kind), FAlive(std::make_shared<TCustomForm*>(this)) {
  TControl::SetVisible(false);
  TControl::SetBounds(0, 0, 320, 240);
  if (Kind == TFormKind::fkPopup) {
    FBorderStyle = TBorderStyle::bsNone;
    FFormStyle = TFormStyle::fsStayOnTop;
  }
}

// The shared slot is nulled first, so a posted call that still manages to lock it finds no form to
// act on.
TCustomForm::~TCustomForm() {
  *FAlive = nullptr;
  CancelHint();
  FActiveControl = nullptr;
  FCaptureControl = nullptr;
  FEnteredControl = nullptr;
  FWindow.reset();
}

// Does nothing once a window exists. The back end may also deliver none, which is why other
// methods test FWindow before using it.
void TCustomForm::EnsureWindow() {
  if (FWindow) return;
  FWindow = PlatformBackend().CreateFormWindow(*this);
  if (!FWindow) return;
  FWindow->SetCaption(FCaption);
  if (!FIcon.empty()) FWindow->SetIcon(FIcon);
  FWindow->SetStayOnTop(FFormStyle == TFormStyle::fsStayOnTop);
  FWindow->SetDecorated(FBorderStyle != TBorderStyle::bsNone && !FCustomFrame);
  if (FPopupParent) {
    // The parent needs its window first, since that window is what this one is made transient for.
    FPopupParent->EnsureWindow();
    FWindow->SetTransientFor(FPopupParent->Window());
  }
  FWindow->SetBounds(Bounds(Left(), Top(), Width(), Height()));
  FWindow->SetMinSize(FMinSize.X, FMinSize.Y);
  // The hook hears of the window only after caption, style and bounds have been applied to it.
  if (FHook) FHook->WindowCreated();
}

void TCustomForm::SetCornerRadius(int Radius) {
  FCornerRadius = std::max(Radius, 0);
  if (FWindow) FWindow->SetCornerRadius(FCornerRadius);
}

void TCustomForm::SetFrameColor(std::uint32_t Value) {
  if (Value == FFrameColor) return;
  FFrameColor = Value;
  InvalidateRect(ClientRect());
}

void TCustomForm::SetMinSize(int AWidth, int AHeight) {
  FMinSize = {std::max(AWidth, 0), std::max(AHeight, 0)};
  if (FWindow) FWindow->SetMinSize(FMinSize.X, FMinSize.Y);
}

// Showing marks the form visible before painting, because ScheduleUpdate and Update do nothing on
// a hidden form. The first picture is presented before the window is made visible, and OnShow
// comes last. Hiding withdraws the window first, then ends the capture and the entered state, and
// then raises OnHide.
void TCustomForm::SetVisible(bool Value) {
  if (Value == Visible()) return;
  if (Value) {
    EnsureWindow();
    TControl::SetVisible(true);
    if (!FActiveControl) SelectNext(nullptr, true, true);
    InvalidateRect(ClientRect());
    Update();
    if (FWindow) FWindow->SetVisible(true);
    if (OnShow) OnShow(this);
  } else {
    CancelHint();
    TControl::SetVisible(false);
    if (FWindow) FWindow->SetVisible(false);
    ReleaseCapture();
    if (FEnteredControl) {
      TControl* e = FEnteredControl;
      // Cleared before the call, so a MouseLeave handler that comes back into the form finds no
      // entered control.
      FEnteredControl = nullptr;
      e->MouseLeave();
    }
    if (OnHide) OnHide(this);
  }
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // While DispatchConfigure runs, the bounds came from the window itself and must not be sent back
  // to it.
  if (FWindow && !FConfiguring) FWindow->SetBounds(Bounds(Left(), Top(), Width(), Height()));
}

void TCustomForm::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  // Adding half the divisor rounds to nearest: 101 at 144 / 96 is (14544 + 48) / 96 = 152. The
  // product is taken in long long so that it can't overflow an int.
  auto scale = [&](int N) { return static_cast<int>((static_cast<long long>(N) * M + D / 2) / D); };
  BeginScaling();
  // Only the size is scaled; the form keeps its place on the screen.
  SetBounds(Left(), Top(), scale(Width()), scale(Height()));
  ScaleBy(M, D);
  EndScaling();
}

void TCustomForm::Resize() {
  // A side of 0 becomes 1, so the canvas has at least one pixel each way. Buffer applies the same
  // minimum.
  if (FBuffer) FBuffer->Resize(std::max(Width(), 1), std::max(Height(), 1));
  InvalidateRect(ClientRect());
  TWinControl::Resize();
}

// OnCloseQuery can refuse the close. After that OnClose may change the action, which is to hide
// the form if no handler picks another.
void TCustomForm::Close() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  switch (action) {
    case TCloseAction::caNone: break;
    case TCloseAction::caHide: Hide(); break;
    case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); break;
    case TCloseAction::caFree:
      Hide();
      // Release only posts the delete, so the handlers now running on this form can return first.
      Release();
      break;
  }
}

void TCustomForm::Release() {
  // The post holds a weak reference. If the form is freed before the post runs, or Release is
  // called twice, the lock fails or finds null and nothing is deleted again.
  std::weak_ptr<TCustomForm*> alive = FAlive;
  MainLoop::Post([alive] {
    if (auto p = alive.lock(); p && *p) delete *p;
  });
}

// Runs the main loop until a result is set, the form is hidden or the program is to quit. The
// previous modal form is kept in a local and put back at the end, so modal calls can nest.
int TCustomForm::ShowModal() {
  std::weak_ptr<TCustomForm*> alive = FAlive;
  TCustomForm* outer = gModalForm;
  gModalForm = this;
  FModal = true;
  // A result left from an earlier run would end the loop at once.
  FModalResult = mrNone;
  Show();
  BringToFront();
  while (FModalResult == mrNone && Visible() && !MainLoop::QuitRequested()) {
    MainLoop::Iterate(true);
    // Once the form is gone only the locals may be used, which is why the outer form is restored
    // from one and no member is touched.
    if (auto p = alive.lock(); !p || !*p) {  // freed while modal
      gModalForm = outer;
      return mrCancel;
    }
  }
  gModalForm = outer;
  FModal = false;
  // Hiding or quitting without a result counts as a cancel.
  if (FModalResult == mrNone) FModalResult = mrCancel;
  if (Visible()) Hide();
  return FModalResult;
}

void TCustomForm::SetModalResult(int Value) { FModalResult = Value; }

// While another form is modal, this raises that form and refuses the input. Presses, key
// characters and the wheel ask here; moves and releases don't, so a press begun earlier can still
// finish.
bool TCustomForm::AcceptsInput() {
  if (!gModalForm || gModalForm == this) return true;
  gModalForm->BringToFront();
  return false;
}

void TCustomForm::SetCaption(const std::string& Value) {
  FCaption = Value;
  if (FWindow) FWindow->SetCaption(Value);
}

void TCustomForm::SetIcon(std::vector<TTrayPixmap> Images) {
  FIcon = std::move(Images);
  if (FWindow) FWindow->SetIcon(FIcon);
}

void TCustomForm::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  InvalidateRect(ClientRect());
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  FFormStyle = Value;
  if (FWindow) FWindow->SetStayOnTop(Value == TFormStyle::fsStayOnTop);
}

void TCustomForm::SetBorderStyle(TBorderStyle Value) {
  FBorderStyle = Value;
  if (FWindow) FWindow->SetDecorated(Value != TBorderStyle::bsNone && !FCustomFrame);
}

void TCustomForm::SetCustomFrame(bool Value) {
  FCustomFrame = Value;
  // The platform draws its decoration only with a border style and without a custom frame.
  // EnsureWindow and SetBorderStyle use the same condition, so the three must change together.
  if (FWindow) FWindow->SetDecorated(FBorderStyle != TBorderStyle::bsNone && !Value);
}

void TCustomForm::SetPopupParent(TCustomForm* Value) {
  FPopupParent = Value;
  if (FWindow && Value) {
    Value->EnsureWindow();
    FWindow->SetTransientFor(Value->Window());
  }
}

void TCustomForm::SysCommand(unsigned Command) {
  const auto edge = [](unsigned C) {
    // The pointer-size commands carry the side in their low bits (1 left .. 8 bottom right).
    using M = TMoveResize;
    static const M kEdges[] = {M::mrMove,        M::mrLeft,        M::mrRight,   M::mrTop,   M::mrTopLeft,
                               M::mrTopRight, M::mrBottom, M::mrBottomLeft, M::mrBottomRight};
    return kEdges[C & 0xF];
  };
  // The low four bits carry the side or the kind of move, so they are masked off to find the
  // command.
  switch (Command & 0xFFF0) {
    case scSize:
      // The range keeps the index within the nine entries of kEdges: scSize + 8 picks
      // mrBottomRight. A bare scSize falls through to sizing by keyboard.
      if ((Command & 0xF) >= 1 && (Command & 0xF) <= 8) {
        ReleaseCapture();
        if (FWindow) FWindow->BeginMoveResize(Screen::CursorPos(), edge(Command));
      } else if (FWindow) {
        FWindow->BeginMoveResize(Screen::CursorPos(), TMoveResize::mrKeyboardSize);
      }
      break;
    case scMove:
      ReleaseCapture();
      // A bare scMove starts a move by keyboard; low bits that are set mean a drag with the
      // pointer.
      if (FWindow)
        FWindow->BeginMoveResize(Screen::CursorPos(),
                                 Command == scMove ? TMoveResize::mrKeyboardMove : TMoveResize::mrMove);
      break;
    case scMinimize: SetWindowState(TWindowState::wsMinimized); break;
    case scMaximize: SetWindowState(TWindowState::wsMaximized); break;
    case scRestore: SetWindowState(TWindowState::wsNormal); break;
    case scClose: Close(); break;
    default: break;
  }
}

void TCustomForm::PostSysCommand(unsigned Command) {
  std::weak_ptr<TCustomForm*> alive = FAlive;
  MainLoop::Post([alive, Command] {
    if (auto p = alive.lock(); p && *p) (*p)->SysCommand(Command);
  });
}

void TCustomForm::ReleaseCapture() {
  TControl* lost = FCaptureControl;
  // Both fields are cleared before the callback, so the control already sees the capture as gone
  // and a nested call does nothing.
  FCaptureControl = nullptr;
  FButtons = 0;
  // No release will reach it now.
  if (lost) lost->MouseCaptureLost();
}

void TCustomForm::SetWindowState(TWindowState Value) {
  // Bounds are saved only on leaving the normal state. Going from maximized to minimized therefore
  // keeps the normal bounds, not the maximized ones.
  if (FWindowState == TWindowState::wsNormal) FRestoredBounds = BoundsRect();
  FWindowState = Value;
  if (FWindow) FWindow->SetWindowState(Value);
}

void TCustomForm::BringToFront() {
  if (FWindow) FWindow->Activate();
}

// ---- focus ----

void TCustomForm::SetActiveControl(TWinControl* Control) {
  // The form itself is not accepted as its own active control; without one, keys go to the form
  // anyway.
  if (Control == FActiveControl || Control == this) return;
  if (Control && (Control->ParentForm() != this || !Control->CanFocus())) return;
  TWinControl* old = FActiveControl;
  FActiveControl = Control;
  if (old) old->DoExit();
  // The DoExit handler may have moved the focus again, so the new control is told only if it is
  // still the active one.
  if (Control && FActiveControl == Control) Control->DoEnter();
  // Focus that lands below the visible part of a scrolled page brings it into view.
  if (Control && FActiveControl == Control)
    for (TWinControl* p = Control->Parent(); p && p != this; p = p->Parent()) p->ScrollInView(Control);
}

bool TCustomForm::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  std::vector<TWinControl*> list;
  TabOrderList(this, list);
  // CurControl stays in the list even if it can't take the focus, because its position is where
  // the search starts.
  std::erase_if(list, [&](TWinControl* W) {
    return W != CurControl && (!W->CanFocus() || (CheckTabStop && !W->TabStop()));
  });
  if (list.empty() || (list.size() == 1 && list[0] == CurControl)) return false;
  auto it = std::find(list.begin(), list.end(), CurControl);
  TWinControl* next;
  // With no current control, or one outside this form, the search starts from the end of the list
  // that suits the direction.
  if (it == list.end()) {
    next = GoForward ? list.front() : list.back();
  } else {
    const std::size_t i = static_cast<std::size_t>(it - list.begin());
    const std::size_t n = list.size();
    // The index is unsigned, so n is added before 1 is taken away: from index 0 of 3, going back
    // gives (0 + 3 - 1) % 3 = 2.
    next = list[GoForward ? (i + 1) % n : (i + n - 1) % n];
  }
  SetActiveControl(next);
  return true;
}

// Forgets each remembered control that is Control or lies below it. DispatchMouseDown relies on
// this: a cleared FDispatchTarget tells it that a handler removed its target.
void TCustomForm::ControlLeaving(TControl* Control, bool Destroying) {
  if (Control == this) return;
  if (Inside(FDispatchTarget, Control)) FDispatchTarget = nullptr;
  if (Inside(FLastDownControl, Control)) FLastDownControl = nullptr;
  if (Inside(FCaptureControl, Control)) FCaptureControl = nullptr;
  if (Inside(FHintControl, Control)) CancelHint();
  if (Inside(FEnteredControl, Control)) {
    TControl* e = FEnteredControl;
    FEnteredControl = nullptr;
    // With Destroying set the control gets no MouseLeave, and below no DoExit, as it must not run
    // handlers on its way out.
    if (!Destroying) e->MouseLeave();
  }
  if (Inside(FActiveControl, Control)) {
    TWinControl* a = FActiveControl;
    FActiveControl = nullptr;
    if (!Destroying) a->DoExit();
  }
}

// ---- painting ----

TCanvas& TCustomForm::Buffer() {
  if (!FBuffer) FBuffer = std::make_unique<TCanvas>(std::max(Width(), 1), std::max(Height(), 1));
  return *FBuffer;
}

void TCustomForm::InvalidateRect(const TRect& FormRect) {
  const TRect r = Intersect(FormRect, ClientRect());
  if (r.IsEmpty()) return;
  // The dirty area is one bounding box: (0, 0, 10, 10) and (90, 90, 100, 100) together repaint (0,
  // 0, 100, 100).
  FDirty = Union(FDirty, r);
  ScheduleUpdate();
}

void TCustomForm::ScheduleUpdate() {
  // One post serves all the invalidations until it runs. A hidden form posts nothing, but
  // SetVisible invalidates the whole client area when the form is shown.
  if (FUpdatePosted || !Visible()) return;
  FUpdatePosted = true;
  std::weak_ptr<TCustomForm*> alive = FAlive;
  MainLoop::Post([alive] {
    if (auto p = alive.lock(); p && *p) {
      (*p)->FUpdatePosted = false;
      (*p)->Update();
    }
  });
}

void TCustomForm::Update() {
  if (FDirty.IsEmpty() || !Visible()) return;
  const TRect dirty = FDirty;
  // Cleared before painting, so that an Invalidate from within a Paint is kept for the next turn
  // and not lost.
  FDirty = {};
  TCanvas& c = Buffer();
  PaintTo(c, dirty);
  c.Flush();
  if (FWindow) FWindow->Present({c.Data(), c.Stride(), c.Width(), c.Height()}, dirty);
}

void TCustomForm::Paint(TCanvas& Canvas) {
  const TColor rgb = ColorToRGB(FColor);
  // TColor holds red in its low byte and TARGB holds blue there, so the two are swapped and full
  // opacity is added: 0x0000FF becomes 0xFFFF0000.
  const TARGB argb = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  Canvas.FillRect(ClientRect(), argb);
}

void TCustomForm::PaintTo(TCanvas& Canvas, const TRect& Clip) {
  // Nested viewports: every control paints in its own coordinates, and no clip it sets
  // (or resets) reaches outside its parents or the region being painted.
  Canvas.PushViewport(Clip);
  // Shifts the origin back to the form's corner: for a clip at (100, 50) the inner viewport starts
  // at (-100, -50), and form coordinates hold again.
  Canvas.PushViewport(Offset(ClientRect(), -Clip.Left, -Clip.Top));
  PaintControl(Canvas, this, Clip);
  PaintFrame(Canvas);
  Canvas.PopViewport();
  Canvas.PopViewport();
}

void TCustomForm::PaintControl(TCanvas& Canvas, TControl* C, const TRect& Clip) {
  // Runs inside C's viewport; Clip is in form coordinates.
  Canvas.Save();
  Canvas.ResetModes();
  C->Paint(Canvas);
  Canvas.Restore();
  auto* w = dynamic_cast<TWinControl*>(C);
  if (!w) return;
  // Graphic children are drawn on the parent's surface, windowed ones above them.
  for (int pass = 0; pass < 2; ++pass)
    for (TControl* child : w->Controls()) {
      if (!child->Visible() || child->IsWindowed() != (pass == 1)) continue;
      const TPoint o = child->ClientToForm({0, 0});
      // The test is made in form coordinates, like Clip. A child outside it is skipped with its
      // whole subtree, which could paint only within the child's viewport.
      if (Intersect(Clip, Bounds(o.X, o.Y, child->Width(), child->Height())).IsEmpty()) continue;
      // BoundsRect is relative to the parent, whose viewport is the current one.
      Canvas.PushViewport(child->BoundsRect());
      PaintControl(Canvas, child, Clip);
      Canvas.PopViewport();
    }
}

void TCustomForm::PaintFrame(TCanvas& Canvas) {
  // Forms without an outline (hint windows) paint their own corners.
  if (!FFrameColor) return;
  // The radius is held to half the shorter side, so opposite corners can't overlap: a form 320 by
  // 12 with a radius of 10 uses 6.
  const int r = std::max(0, std::min({FCornerRadius, Width() / 2, Height() / 2}));
  // Over the controls, so nothing a control paints reaches past the corners or the line.
  Canvas.Save();
  Canvas.ResetModes();
  Canvas.SetSmoothingMode(TSmoothingMode::AntiAlias);
  Canvas.SetPixelOffsetMode(TPixelOffsetMode::Half);
  const TGPRectF outer{0, 0, float(Width()), float(Height())};
  if (r > 0) {
    // Clear outside the outline: what lies below shows there, or the window cuts it away.
    TGPPath corners;
    corners.AddRectangle(outer);
    // Together with the rectangle this leaves just the four corners between the two outlines as
    // the clip.
    AddRoundRect(corners, outer, 2.f * r);
    Canvas.SetClip(corners);
    Canvas.Clear(0);
    Canvas.ResetClip();
  }
  if (Width() > 2 && Height() > 2) {
    // The ring between the outline and the same curve one pixel inside it.
    TGPPath ring;
    AddRoundRect(ring, outer, 2.f * r);
    // The inner curve has a radius one pixel smaller to keep the line's width even: for a radius
    // of 8 the arc squares are 16 outside and 14 inside.
    AddRoundRect(ring, {1, 1, float(Width() - 2), float(Height() - 2)}, std::max(0.f, 2.f * (r - 1)));
    Canvas.FillPath(TGPBrush(FFrameColor), ring);
  }
  Canvas.Restore();
}

void TCustomForm::DispatchExpose(const TRect& FormRect) {
  // The buffer still holds the picture: present it again, painting first what is pending.
  Update();
  // Without a buffer there is no picture to present again, so the area goes through the normal
  // repaint.
  if (!FWindow || !FBuffer) {
    InvalidateRect(FormRect);
    return;
  }
  TCanvas& c = *FBuffer;
  const TRect r = Intersect(FormRect, Rect(0, 0, c.Width(), c.Height()));
  if (!r.IsEmpty()) FWindow->Present({c.Data(), c.Stride(), c.Width(), c.Height()}, r);
}

// ---- pointer ----

TControl* TCustomForm::ControlAt(TPoint P) {
  if (!ClientRect().Contains(P)) return nullptr;
  TControl* c = ControlAtPos(P);
  return c ? c : this;
}

void TCustomForm::UpdateEntered(TPoint P, bool InsideForm) {
  // A point on the form that hits no child gives the form itself; outside the form there is no
  // target.
  TControl* target = InsideForm ? ControlAt(P) : nullptr;
  // While a control holds the capture only it can be entered (and left).
  if (FCaptureControl && target != FCaptureControl) target = nullptr;
  if (target == FEnteredControl) return;
  TControl* old = FEnteredControl;
  FEnteredControl = target;
  if (old) {
    if (old == FHintControl) CancelHint();
    old->MouseLeave();
  }
  // The MouseLeave handler may have removed the target or changed the entered control, so this is
  // checked again before MouseEnter, and once more before a hint starts.
  if (target && FEnteredControl == target) {
    target->MouseEnter();
    if (FEnteredControl == target && !FButtons) StartHint(target);
  }
  UpdateCursor();
}

void TCustomForm::UpdateCursor() {
  // A frame edge under the pointer wins over the controls' cursors.
  TCursor cur = FFrameCursor;
  TControl* from = FCaptureControl ? FCaptureControl : FEnteredControl;
  // The nearest control with a cursor of its own decides, looking upwards from the capture or the
  // entered control.
  for (TControl* c = cur != crDefault ? nullptr : from; c; c = c->Parent())
    if (c->Cursor() != crDefault) {
      cur = c->Cursor();
      break;
    }
  if (cur == FShownCursor) return;
  FShownCursor = cur;
  if (FWindow) FWindow->SetCursor(cur);
}

void TCustomForm::DispatchMouseDown(TMouseButton Button, TShiftState Shift, TPoint P) {
  if (!AcceptsInput()) return;
  CancelHint();
  FMousePos = P;
  // Only a first left press can start sizing at the frame; with a button held or a capture set,
  // the press belongs to the control.
  if (FHook && Button == TMouseButton::mbLeft && !FButtons && !FCaptureControl) {
    const int ht = FHook->HitTest(P);
    if (ht >= htLeft && ht <= htBottomRight) {
      // Hit codes from htLeft on map to the sides 1 to 8, so htLeft gives scSize + 1, which
      // SysCommand turns into mrLeft.
      SysCommand(scSize + static_cast<unsigned>(ht - htLeft + 1));
      return;
    }
  }
  TControl* target = FCaptureControl ? FCaptureControl : ControlAt(P);
  if (!target) target = this;
  FButtons |= ButtonBit(Button);
  // Moves and the release now go to this control even when the pointer has left it.
  FCaptureControl = target;
  const auto now = std::chrono::steady_clock::now();
  // A double click needs the same control and button, less than 500 ms between the presses, and at
  // most 4 pixels of travel on each axis.
  const bool dbl = target == FLastDownControl && Button == FLastDownButton &&
                   now - FLastDownTime < std::chrono::milliseconds(500) && std::abs(P.X - FLastDownPos.X) <= 4 &&
                   std::abs(P.Y - FLastDownPos.Y) <= 4;
  // Forgetting the control after a double click makes a third quick press count as a first one.
  FLastDownControl = dbl ? nullptr : target;
  FLastDownButton = Button;
  FLastDownPos = P;
  FLastDownTime = now;
  FDispatchTarget = target;
  const std::weak_ptr<TCustomForm*> alive = FAlive;
  if (dbl && Button == TMouseButton::mbLeft) target->DblClick();
  if (alive.expired() || FDispatchTarget != target) return;  // the handler freed the form or the control
  const TPoint l = target->FormToClient(P);
  target->MouseDown(Button, Shift | FButtons | (dbl ? ssDouble : 0), l.X, l.Y);
  if (!alive.expired()) FDispatchTarget = nullptr;
}

void TCustomForm::DispatchMouseUp(TMouseButton Button, TShiftState Shift, TPoint P) {
  FMousePos = P;
  TControl* target = FCaptureControl ? FCaptureControl : ControlAt(P);
  FButtons &= ~ButtonBit(Button);
  // The capture lasts until the last button is up: with left and right held, releasing the right
  // one keeps it.
  if (!FButtons) FCaptureControl = nullptr;
  if (target) {
    const std::weak_ptr<TCustomForm*> alive = FAlive;
    FDispatchTarget = target;
    const TPoint l = target->FormToClient(P);
    target->MouseUp(Button, Shift | FButtons, l.X, l.Y);
    if (alive.expired()) return;  // a click handler freed the form
    FDispatchTarget = nullptr;
  }
  // During the capture no other control could be entered, so the one now under the pointer gets
  // its MouseEnter here.
  UpdateEntered(P, ClientRect().Contains(P));
}

void TCustomForm::DispatchMouseMove(TShiftState Shift, TPoint P) {
  // An event that reports the same position must not take down a hint that is showing.
  const bool moved = P.X != FMousePos.X || P.Y != FMousePos.Y;
  FMousePos = P;
  FMouseInside = ClientRect().Contains(P);
  if (moved && FHintShown) CancelHint();
  if (FHook && !FButtons) {
    // The entries follow the order of the hit codes from htLeft to htBottomRight, the same order
    // as kEdges in SysCommand.
    static const TCursor kCursors[] = {crSizeWE, crSizeWE, crSizeNS, crSizeNWSE, crSizeNESW,
                                       crSizeNS, crSizeNESW, crSizeNWSE};
    const int ht = FMouseInside ? FHook->HitTest(P) : htClient;
    FFrameCursor = ht >= htLeft && ht <= htBottomRight ? kCursors[ht - htLeft] : crDefault;
  }
  UpdateEntered(P, FMouseInside);
  // UpdateEntered returns early while the control stays the same, but the frame cursor may have
  // changed within it.
  UpdateCursor();
  TControl* target = FCaptureControl ? FCaptureControl : ControlAt(P);
  if (!target) return;
  const TPoint l = target->FormToClient(P);
  target->MouseMove(Shift | FButtons, l.X, l.Y);
}

void TCustomForm::DispatchMouseLeave() {
  FMouseInside = false;
  UpdateEntered(FMousePos, false);
}

void TCustomForm::DispatchMouseWheel(TShiftState Shift, int WheelDelta, TPoint P) {
  if (!AcceptsInput()) return;
  CancelHint();
  TControl* c = FCaptureControl ? FCaptureControl : ControlAt(P);
  const TPoint screen = ClientToScreen(P);
  // The wheel climbs from the control under the pointer through its parents until one handles it;
  // disabled controls are passed over.
  for (; c; c = c->Parent())
    if (c->EnabledInTree() && c->DoMouseWheel(Shift, WheelDelta, screen)) return;
}

void TCustomForm::DispatchPointer(TPointerMessage::TKind Kind, TPointerType Type, TPoint P) {
  if (Kind == TPointerMessage::pmDown && !AcceptsInput()) return;
  CancelHint();
  TControl* target = FCaptureControl ? FCaptureControl : ControlAt(P);
  if (Kind == TPointerMessage::pmDown) {
    if (!target) target = this;
    // A contact takes the capture and the left button's bit like a left press, so later contact
    // messages reach the same control.
    FCaptureControl = target;
    FButtons |= ssLeft;
  } else if (Kind == TPointerMessage::pmUp) {
    FButtons &= ~ssLeft;
    if (!FButtons) FCaptureControl = nullptr;
  }
  if (!target) return;
  FDispatchTarget = target;
  target->PointerMessage({Kind, Type, ClientToScreen(P)});
  FDispatchTarget = nullptr;
}

// ---- keyboard ----

void TCustomForm::DispatchKeyDown(std::uint16_t Key, TShiftState Shift) {
  if (!AcceptsInput()) return;
  CancelHint();
  // Notes the press for DispatchKeyUp, which drops releases whose press this form never got.
  // Auto-repeat adds no second entry.
  if (std::find(FKeysDown.begin(), FKeysDown.end(), Key) == FKeysDown.end()) FKeysDown.push_back(Key);
  // Tab, with or without Shift, moves the focus and reaches no KeyDown; with Ctrl or Alt it is
  // handled as an ordinary key.
  if (Key == VK_TAB && !(Shift & (ssCtrl | ssAlt))) {
    SelectNext(FActiveControl, !(Shift & ssShift), true);
    return;
  }
  TWinControl* target = FActiveControl && FActiveControl->EnabledInTree() ? FActiveControl : this;
  if (FKeyPreview && target != this) {
    const std::weak_ptr<TCustomForm*> alive = FAlive;
    KeyDown(Key, Shift);
    // The form's preview takes Key by reference and swallows it by setting 0. If the preview moved
    // the focus, the old target doesn't get the key either.
    if (alive.expired() || !Key || FActiveControl != target) return;
  }
  target->KeyDown(Key, Shift);
}

void TCustomForm::DispatchKeyUp(std::uint16_t Key, TShiftState Shift) {
  // Controls act on release: one whose press closed another window (a dialog's Enter)
  // must not act again here.
  const auto down = std::find(FKeysDown.begin(), FKeysDown.end(), Key);
  if (down == FKeysDown.end()) return;
  FKeysDown.erase(down);
  TWinControl* target = FActiveControl && FActiveControl->EnabledInTree() ? FActiveControl : this;
  target->KeyUp(Key, Shift);
}

void TCustomForm::DispatchKeyPress(char32_t Key) {
  if (!AcceptsInput()) return;
  // Tab has already moved the focus in DispatchKeyDown and must not arrive as text.
  if (Key == U'\t') return;
  TWinControl* target = FActiveControl && FActiveControl->EnabledInTree() ? FActiveControl : this;
  if (FKeyPreview && target != this) {
    const std::weak_ptr<TCustomForm*> alive = FAlive;
    KeyPress(Key);
    if (alive.expired() || !Key || FActiveControl != target) return;
  }
  target->KeyPress(Key);
}

void TCustomForm::DispatchActivate(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  if (!Value) CancelHint();
  if (FHook) FHook->ActiveChanged(Value);
  if (Value && OnActivate) OnActivate(this);
  if (!Value && OnDeactivate) OnDeactivate(this);
}

void TCustomForm::DispatchConfigure(const TRect& ScreenRect) {
  // Keeps SetBounds from sending the window's own bounds back to it.
  FConfiguring = true;
  SetBounds(ScreenRect.Left, ScreenRect.Top, ScreenRect.Width(), ScreenRect.Height());
  FConfiguring = false;
}

void TCustomForm::DispatchWindowDestroyed() {
  if (!FWindow) return;
  // The dead window goes after the current event (it is the one reporting this).
  std::shared_ptr<TFormWindow> dead(FWindow.release());
  // The empty function holds the last reference, so the window is freed when the loop lets go of
  // it.
  MainLoop::Post([dead] {});
  const std::weak_ptr<TCustomForm*> alive = FAlive;
  Close();
  // Refused or not, there is no window to show any more.
  if (auto p = alive.lock(); p && *p && Visible()) Hide();
}

void TCustomForm::DispatchWindowState(TWindowState State) {
  // A state that SetWindowState has already stored ends here, when the window reports it back.
  if (State == FWindowState) return;
  if (FWindowState == TWindowState::wsNormal) FRestoredBounds = BoundsRect();
  FWindowState = State;
  if (FHook) FHook->WindowStateChanged();
  // A size change follows; controls that depend on the state read it then.
}

// ---- hints ----

void TCustomForm::StartHint(TControl* C) {
  CancelHint();
  if (!C->ShowHint() || C->Hint().empty() || FKind == TFormKind::fkPopup) return;
  FHintControl = C;
  if (!FHintTimer) {
    FHintTimer = std::make_unique<TTimer>();
    // The one timer serves two stages: the first tick shows the hint and sets the longer-term
    // interval HintHidePause, the next one takes it down.
    FHintTimer->SetOnTimer([this](TObject*) {
      if (!FHintShown && FHintControl) {
        FHintShown = true;
        FHintTimer->SetInterval(HintHidePause);
        ShowHintAt(ClientToScreen(FMousePos), FHintControl->Hint());
      } else {
        CancelHint();
      }
    });
  }
  // Switched off and on again so that the pause counts from this control's entry.
  FHintTimer->SetEnabled(false);
  FHintTimer->SetInterval(HintPause);
  FHintTimer->SetEnabled(true);
}

void TCustomForm::RestartHint(TControl* Control) {
  // Only the control under the pointer can restart its hint.
  if (Control != FEnteredControl) return;
  CancelHint();
  if (!FButtons) StartHint(Control);
}

void TCustomForm::CancelHint() {
  // The timer is stopped, not freed, since its own handler calls this method.
  if (FHintTimer) FHintTimer->SetEnabled(false);
  if (FHintShown) HideHint();
  FHintShown = false;
  FHintControl = nullptr;
}
