/*
 * Wraps a real editor in a painted frame. The editor holds the text and the keyboard focus, while
 * the box forwards focus, enabling and scale to it and redraws when the editor's state changes.
 * Inline buttons are stacked from the right edge leftwards and the editor gets the width that is
 * left, so both are laid out again on a resize or a change of scale.
 */
#include "toolkit/KxTextBox.h"

#include "monitors/KxColorUtils.h"
#include "toolkit/PainterBase.h"

TKxTextBox::TKxTextBox() {
  SetBounds(Left(), Top(), 150, 38);
  SetTabStop(true);
  SetCursor(crIBeam);
  auto edit = std::make_unique<TKxEdit>();
  edit->SetBounds(12, 9, Width() - 20, 21);
  edit->SetFontHeight(13);
  edit->SetAnchors(akLeft | akTop | akRight | akBottom);
  // Goes through the virtual Change, so a derived box sees each edit before or instead of
  // OnChange.
  edit->OnChange = [this](TObject* Sender) { Change(Sender); };
  // The editor covers much of the frame, so a pointer over it must count as hovering over the box.
  edit->OnMouseEnter = [this](TObject*) { FHovered = true; };
  edit->OnMouseLeave = [this](TObject*) { FHovered = false; };
  edit->OnMouseMove = [this](TObject*, TShiftState, int, int) { Invalidate(); };
  edit->OnEnter = [this](TObject*) { Invalidate(); };
  edit->OnExit = [this](TObject*) { Invalidate(); };
  FEdit = Adopt(std::move(edit));
}

TKxTextBox::~TKxTextBox() = default;

void TKxTextBox::SetText(const std::string& Value) {
  FEdit->SetText(Value);
  Invalidate();
}

void TKxTextBox::Change(TObject* Sender) {
  if (OnChange) OnChange(Sender);
}

TKxAppBarButton* TKxTextBox::CreateButton() {
  const int n = int(FButtons.size());
  auto b = std::make_unique<TKxAppBarButton>();
  b->SetAutoSize(false);
  b->SetDpi(Dpi());
  const int w = S(36);
  b->SetBounds(Width() - (n + 1) * w - S(7), S(2) + S(3) - 1, w, Height() - 2 * S(2) - 2 * S(3));
  b->SetTabStop(false);
  b->SetShowCaption(false);
  b->SetCaption("");
  b->SetAnchors(akTop | akRight);
  TKxAppBarButton* raw = Adopt(std::move(b));
  FButtons.push_back(raw);
  // The editor gives up one button width per button: unscaled, a box 150 wide with two buttons
  // leaves it 150 - 20 - 72 = 58.
  FEdit->SetWidth(Width() - S(20) - (n + 1) * w);
  return raw;
}

void TKxTextBox::LayoutButtons() {
  if (!FEdit) return;  // still being built
  // FButtons starts with the rightmost button; k is the number of widths to step back from the
  // right edge.
  int k = 1;
  for (TKxAppBarButton* b : FButtons) {
    const int w = S(36);
    b->SetBounds(Width() - k * w - S(6), S(3) + calc(2) - 1, w, Height() - 2 * calc(2) - 2 * S(3));
    ++k;
  }
}

void TKxTextBox::LayoutEditor() {
  // A resize during construction can arrive before the editor exists.
  if (!FEdit) return;
  // Relies on the buttons sharing one width.
  const int buttons = FButtons.empty() ? 0 : FButtons.front()->Width() * int(FButtons.size());
  FEdit->SetBounds(12, calc(9), Width() - calc(20) - buttons, calc(21));
}

void TKxTextBox::Resize() {
  TKxControl::Resize();
  LayoutButtons();
  LayoutEditor();
}

void TKxTextBox::SetDpi(int Value) {
  TKxControl::SetDpi(Value);
  FEdit->SetDpi(Value);
  for (TKxAppBarButton* b : FButtons) b->SetDpi(Value);
  // Buttons come first because LayoutEditor reads their new width.
  LayoutButtons();
  LayoutEditor();
}

void TKxTextBox::SetEnabled(bool Value) {
  TKxControl::SetEnabled(Value);
  FEdit->SetEnabled(Value);
}

void TKxTextBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TKxControl::MouseDown(Button, Shift, X, Y);
  FEdit->SetFocus();
  FEdit->SetSelStart(int(FEdit->Text().size()) + 1);  // clamped: after the last character
}

void TKxTextBox::DoEnter() {
  TKxControl::DoEnter();
  FEdit->SetFocus();
}

void TKxTextBox::SetFocusProgramatically() {
  TKxControl::SetFocusProgramatically();
  FEdit->SetFocus();
}

void TKxTextBox::Paint(TCanvas& Canvas) {
  TKxControl::Paint(Canvas);
  if (!CurrentPainter) return;
  // The editor holds the keyboard focus for the box.
  TKxDrawState state = DrawState();
  // Any other focus look from DrawState is kept.
  if (FEdit->Focused() && state.Focus == fsUnfocused) state.Focus = fsPointer;
  {
    TCanvasScope scope(Canvas);
    Canvas.SetSmoothingMode(TSmoothingMode::AntiAlias);
    const TRect e = FEdit->BoundsRect();
    CurrentPainter->DrawTextBox(Dpi(), Canvas, TGPRectF{0, 0, float(Width() - 1), float(Height() - 1)},
                                TGPRectF{float(e.Left), float(e.Top), float(e.Width()), float(e.Height())},
                                FEdit->Text(), state);
  }
  CurrentPainter->ColorizeEditor(*FEdit, state);
  // Read after ColorizeEditor, which may have changed it, so that the buttons blend into the
  // editor's background.
  const TARGB c = RGBToARGB(FEdit->Color());
  for (TKxAppBarButton* b : FButtons)
    if (b->ColorARGB() != c) b->SetColorARGB(c);
}
