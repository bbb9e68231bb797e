/*
 * Scrolls by moving the children themselves: the inner box keeps the offset in FPosition and
 * shifts each child's Top when it changes. The outer control creates the box and the bar once it
 * has a parent and links them both ways. Bar drags set the box's position, and the box's scroll
 * and resize events copy its state back into the bar.
 */
#include "toolkit/KxScrollBox.h"

#include <algorithm>

#include "monitors/KxColorUtils.h"

// ---- TScrollBox ----

int TScrollBox::ContentHeight() const {
  // Children already sit FPosition higher, so it is added back: a child at Top -30 with height 100
  // in a box scrolled by 30 ends at 100.
  int bottom = 0;
  for (TControl* c : Controls())
    if (c->Visible()) bottom = std::max(bottom, c->Top() + c->Height() + FPosition);
  return bottom;
}

int TScrollBox::MaxPosition() const { return std::max(0, ContentHeight() - Height()); }

void TScrollBox::SetVertPosition(int Value) {
  const int v = std::clamp(Value, 0, MaxPosition());
  if (v != FPosition) {
    const int delta = FPosition - v;
    FPosition = v;
    // Hidden children move too, so they are in the right place when shown later.
    for (TControl* c : Controls()) c->SetTop(c->Top() + delta);
    Invalidate();
  }
  // Raised even when the clamped value did not change, so a listener can resynchronize.
  if (OnScrollVert) OnScrollVert(this);
}

void TScrollBox::ScrollInView(TControl* Control) {
  int top = Control->Top();
  TWinControl* p = Control->Parent();
  for (; p && p != this; p = p->Parent()) top += p->Top();
  if (p != this) return;
  // In a box 200 high, a control at 180 with height 50 gives a shift of 30. One at -40 gives -40,
  // which scrolls back up to its top.
  int shift = std::max(0, top + Control->Height() - Height());
  if (top - shift < 0) shift = top;
  if (shift) SetVertPosition(FPosition + shift);
}

void TScrollBox::SetDrawOnGlass(bool Value) {
  FDrawOnGlass = Value;
  Invalidate();
}

void TScrollBox::Resize() {
  TWinControl::Resize();
  // A taller box may leave the content scrolled past its end.
  if (FPosition > MaxPosition()) SetVertPosition(MaxPosition());
}

void TScrollBox::Paint(TCanvas& Canvas) {
  if (FDrawOnGlass)
    Canvas.Clear(0x00FFFFFF);
  else
    Canvas.FillRect(ClientRect(), RGBToARGB(ARGBToRGB(ParentBackgroundColor(*this, false))));
}

void TScrollBox::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  if (OnScrollVert) OnScrollVert(this);
}

// ---- TKxScrollBox ----

TKxScrollBox::TKxScrollBox() { SetBounds(Left(), Top(), 300, 300); }

TKxScrollBox::~TKxScrollBox() = default;

void TKxScrollBox::SetParent(TWinControl* AParent) {
  TKxPanel::SetParent(AParent);
  if (!AParent) return;
  if (!FScrollBar) {
    auto bar = std::make_unique<TKxScrollBar>();
    bar->SetAlign(TAlign::alRight);
    bar->SetDpi(Dpi());
    // This cannot loop: the refresh that follows stores the position with SetPosition, which
    // raises no OnChange.
    bar->OnChange = [this](TObject*) {
      if (FScrollBox) FScrollBox->SetVertPosition(FScrollBar->Position());
    };
    FScrollBar = Adopt(std::move(bar));
  }
  if (!FScrollBox) {
    auto box = std::make_unique<TScrollBox>();
    box->SetAlign(TAlign::alClient);
    box->OnScrollVert = [this](TObject*) { RefreshScrollBar(); };
    box->OnResize = [this](TObject*) { RefreshScrollBar(); };
    box->OnMouseWheel = [this](TObject*, TShiftState, int Delta, TPoint, bool& Handled) { Wheel(Delta, Handled); };
    box->SetDrawOnGlass(true);
    FScrollBox = Adopt(std::move(box));
    RefreshScrollBar();
  }
}

void TKxScrollBox::SetDpi(int Value) {
  TKxPanel::SetDpi(Value);
  if (FScrollBar) FScrollBar->SetDpi(Value);
}

void TKxScrollBox::AddPanel(TKxPanel* Panel) {
  // Does nothing before the inner box exists, so this control needs a parent first. Panel's
  // previous OnResize handler is replaced below.
  if (!Panel || !FScrollBox) return;
  Panel->Show();
  Panel->SetBounds(0, 0, FScrollBox->Width(), Panel->Height());
  Panel->SetAnchors(akLeft | akTop | akRight);
  Panel->OnResize = [this](TObject*) { RefreshScrollBar(); };
  Panel->SetParent(FScrollBox);
  Panel->MatchHeightToContent();
  RefreshScrollBar();
}

void TKxScrollBox::RefreshScrollBar() {
  if (!FScrollBar || !FScrollBox) return;
  const int content = FScrollBox->ContentHeight(), page = FScrollBox->Height();
  FScrollBar->SetMin(0);
  // With content 500 and page 200 the bar's drag limit is 300, the same as the box's MaxPosition.
  FScrollBar->SetMax(content);
  // Content that fits has nothing to scroll: a page of 0 draws no thumb.
  FScrollBar->SetPageSize(content > page ? page : 0);
  FScrollBar->SetPosition(FScrollBox->VertPosition());
  FScrollBar->Invalidate();
}

void TKxScrollBox::Wheel(int WheelDelta, bool& Handled) {
  // At 96 dpi the step is 5, so a WheelDelta of 120 moves the content 24 pixels towards its top.
  const int step = std::max(MulDiv(5, Dpi(), 96), 1);
  FScrollBox->SetVertPosition(FScrollBox->VertPosition() - WheelDelta / step);
  Handled = true;
  RefreshScrollBar();
}
