/*
 * Shows a list of buttons as a popup menu. The flyout keeps the buttons between openings and lends
 * them to a fresh form for each popup: BuildForm parents them to it, PlaceAndShow measures them,
 * picks a position and shows the form, and closing takes them off again. Form and flyout hold
 * plain pointers to each other, so whichever goes first clears the pointer in the other. A click
 * on an entry or the loss of activation posts the close, while Escape closes at once.
 */
#include "toolkit/KxMenuFlyout.h"

#include <algorithm>

#include "platform/KeyNames.h"
#include "platform/Screen.h"
#include "toolkit/KxFormStyleBackdrop.h"
#include "toolkit/PainterBase.h"

namespace {

std::string KeyName(std::uint8_t Key) {
  static const char* const kNavigation[] = {"Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down"};
  switch (Key) {
    case 0x08: return "BkSp";
    case 0x09: return "Tab";
    case 0x0D: return "Enter";
    case 0x1B: return "Esc";
    case 0x2D: return "Ins";
    case 0x2E: return "Del";
    default: break;
  }
  // Codes 0x20 to 0x28 are consecutive, so the table must keep its nine names in code order.
  if (Key >= 0x20 && Key <= 0x28) return kNavigation[Key - 0x20];
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return std::string(1, static_cast<char>(Key));
  if (Key >= 0x60 && Key <= 0x69) return "Num" + std::to_string(Key - 0x60);
  // 0x70 is F1, so 0x7C gives 124 - 111 = 13, "F13".
  if (Key >= 0x70 && Key <= 0x87) return "F" + std::to_string(Key - 0x6F);
  return KeyNameText(Key);
}

std::vector<TKxAppBarButton*> ItemsOf(const TWinControl& Form) {
  std::vector<TKxAppBarButton*> items;
  // Keeps the order of Controls(), which becomes the order of the menu from top to bottom;
  // children that are not buttons take no part in the layout.
  for (TControl* c : Form.Controls())
    if (auto* b = dynamic_cast<TKxAppBarButton*>(c)) items.push_back(b);
  return items;
}

}  // namespace

std::string FormatShortcut(TShortCut ShortCut) {
  const std::string name = KeyName(static_cast<std::uint8_t>(ShortCut & 0xFF));
  // Tested before the modifiers are added, so a modifier without a named key gives no dangling
  // "Ctrl+".
  if (name.empty()) return {};
  std::string text;
  if (ShortCut & scShift) text += "Shift+";
  if (ShortCut & scCtrl) text += "Ctrl+";
  if (ShortCut & scAlt) text += "Alt+";
  return text + name;
}

// ---- TKxMenuItemButton ----

void TKxMenuItemButton::UpdateAutoSize() {
  if (!AutoSize()) return;
  TPainter* p = CurrentPainter;
  auto measure = [&](const std::string& Text) {
    // Without a painter nothing can be measured and a text counts as 0 wide; the fixed gaps still
    // apply.
    return p && !Text.empty() ? RoundHalfEven(p->MeasureText(Dpi(), Text, 14).Width) : 0;
  };
  int s = 0;
  if (Action()) s = calc(4) + measure(FormatShortcut(Action()->ShortCut()));
  const int g = ImageType() != itNone ? calc(36) : calc(8);
  const int t = ShowCaption() ? measure(Caption()) + s : calc(4);
  // In unscaled units, a glyph, a caption 50 wide and a shortcut 40 wide give s = 4 + 40 = 44, t =
  // 94 and a width of 3 + 36 + 94 + 16 = 149. The shortcut counts only while the caption is shown.
  SetWidth(calc(3) + g + t + calc(16));
  Invalidate();
}

void TKxMenuItemButton::Paint(TCanvas& Canvas) {
  TKxAppBarButton::Paint(Canvas);
  if (!CurrentPainter) return;
  CurrentPainter->DrawMenuItemButton(Dpi(), Canvas, Rect(0, 0, Width(), Height()), &Image(),
                                     ShowCaption() ? Caption() : std::string(),
                                     Action() ? FormatShortcut(Action()->ShortCut()) : std::string(), DrawState());
}

// ---- TKxAppBarSeparator ----

TKxAppBarSeparator::TKxAppBarSeparator() {
  SetOrientation(TKxOrientation::Vertical);
  SetTabStop(false);
  SetCaption("");
  SetEnabled(false);
}

void TKxAppBarSeparator::SetOrientation(TKxOrientation Value) {
  FOrientation = Value;
  UpdateAutoSize();
}

// Sets just the thickness and leaves the length to the layout. It does not look at AutoSize(),
// unlike the entry button. The 5 has to agree with GetDpiIndependentHeight, from which
// PlaceAndShow takes the row height.
void TKxAppBarSeparator::UpdateAutoSize() {
  if (FOrientation == TKxOrientation::Horizontal)
    SetHeight(calc(5));
  else
    SetWidth(calc(5));
}

void TKxAppBarSeparator::Paint(TCanvas& Canvas) {
  TKxAppBarButton::Paint(Canvas);
  if (!CurrentPainter) return;
  Canvas.SetSmoothingMode(TSmoothingMode::AntiAlias);
  CurrentPainter->DrawAppBarSeparator(Dpi(), Canvas, MakeRectF(0, 0, float(Width()), float(Height())), FOrientation,
                                      Enabled());
}

// ---- TMenuFlyoutForm ----

TMenuFlyoutForm::TMenuFlyoutForm() : TCustomForm(TFormKind::fkPopup) {
  const bool dark = CurrentPainter && CurrentPainter->DarkMode();
  SetColor(dark ? 0x202020 : 0xF3F3F3);
  SetCaption("MenuFlyoutForm");
  SetBounds(Left(), Top(), 188, 293);
  SetKeyPreview(true);
  // Posted rather than closed directly, because closing frees the form while its own event would
  // still be running.
  OnDeactivate = [this](TObject*) { PostClose(); };
  // With caFree the form goes away after this handler, so the borrowed buttons have to leave it
  // first and the flyout must forget it.
  OnClose = [this](TObject*, TCloseAction& Action) {
    // The items go back to being only the flyout's.
    while (ControlCount() > 0) Controls()[0]->SetParent(nullptr);
    if (FFlyout && FFlyout->FForm == this) FFlyout->FForm = nullptr;
    FFlyout = nullptr;
    Action = TCloseAction::caFree;
  };
}

// Repeats the release for a form destroyed without OnClose; after a normal close there are no
// children and no flyout left to handle.
TMenuFlyoutForm::~TMenuFlyoutForm() {
  while (ControlCount() > 0) Controls()[0]->SetParent(nullptr);
  if (FFlyout && FFlyout->FForm == this) FFlyout->FForm = nullptr;
}

void TMenuFlyoutForm::Popup(TPoint Pos) { PlaceAndShow(nullptr, Pos); }

void TMenuFlyoutForm::Popup(TControl* Control) { PlaceAndShow(Control, {0, 0}); }

void TMenuFlyoutForm::PostClose() {
  // One choice can lead here twice, by the click and by the deactivation, but only one message is
  // posted. The flag is not reset, since a form serves a single popup.
  if (FClosePosted) return;
  FClosePosted = true;
  PostSysCommand(scClose);
}

void TMenuFlyoutForm::KeyPress(char32_t& Key) {
  TCustomForm::KeyPress(Key);
  if (Key == 27) {
    // Zeroed so that Escape counts as used; key preview, set in the constructor, lets the form see
    // it before the focused button does.
    Key = 0;
    Close();
  }
}

void TMenuFlyoutForm::PlaceAndShow(TControl* Control, TPoint Pos) {
  SetBounds(Pos.X, Pos.Y, Width(), Height());
  const std::vector<TKxAppBarButton*> items = ItemsOf(*this);
  auto* first = ControlCount() > 0 ? dynamic_cast<TKxControl*>(Controls()[0]) : nullptr;
  const int pad = first ? first->calc(2) : 2;
  int y = pad;
  for (TKxAppBarButton* b : items) {
    // Worked out afresh from the unscaled height, because BuildForm may just have given the button
    // another DPI.
    const int h = b->calc(b->GetDpiIndependentHeight());
    b->SetBounds(b->Left(), y, b->Width(), h);
    y += h;
  }
  const int height = y + pad;
  int widest = 0;
  for (TKxAppBarButton* b : items) {
    // A line across the menu has no width of its own; counting the one it was given
    // last time would keep a reopened menu from ever narrowing.
    if (auto* sep = dynamic_cast<TKxAppBarSeparator*>(b); sep && sep->Orientation() == TKxOrientation::Horizontal)
      continue;
    // Auto-size is on just long enough to read the button's natural width. It must be off again
    // before the common width is set, or UpdateAutoSize could replace that width later.
    b->SetAutoSize(true);
    widest = std::max(widest, b->Width());
    b->SetAutoSize(false);
  }
  for (TKxAppBarButton* b : items) b->SetWidth(widest);
  // Only a popup at a control can take over a width; at a point the widest entry decides.
  const int width = FUseControlWidth && Control ? Control->Width() : widest;

  // Beside the control or the point, on the side the direction asks for...
  const bool up = FFlyoutDirection == fdUp;
  TPoint p;
  int left, top;
  if (Control) {
    p = Control->ClientToScreen({0, 0});
    left = p.X + (Control->Width() - width) / 2;
    top = up ? p.Y - height : p.Y + Control->Height();
  } else {
    left = Pos.X;
    top = up ? Pos.Y - height : Pos.Y;
  }
  // ...or on the other side when it would leave the monitor...
  const TMonitor m = Screen::MonitorFromPoint({left, top});
  const TRect work = m.WorkareaRect;
  TPoint rel{left - m.BoundsRect.Left, top - m.BoundsRect.Top};
  // A control at Y 100, 30 high, with a menu 200 high going up gives top = -100 on a monitor
  // starting at 0. That is outside, so the menu goes below the control, to 130.
  if (rel.Y < 0 || rel.Y + height > work.Height()) {
    if (Control)
      top = up ? p.Y + Control->Height() : p.Y - height;
    else
      top = up ? Pos.Y : Pos.Y - height;
  }
  // ...and pushed onto it when it still does not fit.
  rel = {left - m.BoundsRect.Left, top - m.BoundsRect.Top};
  if (rel.Y < 0) top -= rel.Y;
  if (rel.X < 0) left -= rel.X;
  if (rel.Y + height > work.Height()) top = work.Top + work.Height() - height;
  if (rel.X + width > work.Width()) left = work.Left + work.Width() - width;
  SetBounds(left, top, width, height);
  // The form may be wider than its entries when it follows the control; they are stretched to fill
  // it.
  if (widest < width)
    for (TKxAppBarButton* b : items) b->SetWidth(width);

  // The painter's mode before the backdrop resolves its own theme.
  const bool dark = CurrentPainter && CurrentPainter->DarkMode();
  FStyle = std::make_unique<TKxFormStyleBackdrop>(this);
  FStyle->SetBackdropType(TKxBackdropType::Solid);
  FStyle->SetTheme(dark ? thDark : thLight);
  FStyle->SetPopupFrame(true);
  if (CurrentPainter) SetColor(CurrentPainter->FPopupBGColor);
  Show();
  BringToFront();
  if (TFormWindow* w = Window()) {
    w->SetFrameAttribute(waWindowCornerPreference, 2);
    w->SetPopupGrab(true);
  }
  if (first) {
    // Shown with the focus the form gave on its own: repaint without the keyboard outline.
    first->SetFocusProgramatically();
  }
}

// ---- TKxMenuItems ----

void TKxMenuItems::Clear() {
  std::vector<TKxAppBarButton*> items;
  // The list is emptied before any button is deleted, so code that runs during a deletion finds no
  // half-freed entries. A list that does not own its buttons merely drops the pointers.
  items.swap(FItems);
  if (FOwnsObjects)
    for (TKxAppBarButton* b : items) delete b;
}

// ---- TKxMenuFlyout ----

TKxMenuFlyout::TKxMenuFlyout(TControl* AOwner, bool OwnsObjects) : FOwner(AOwner), FItems(OwnsObjects) {}

TKxMenuFlyout::~TKxMenuFlyout() {
  if (FForm) {
    // The open form loses its items (they go with this list) and closes.
    TMenuFlyoutForm* f = FForm;
    // Both links are cut before the form closes: its close message is handled after this object is
    // gone, and OnClose must then find no flyout to write to. The buttons are deleted only after
    // this body, when FItems is destroyed.
    FForm = nullptr;
    f->FFlyout = nullptr;
    while (f->ControlCount() > 0) f->Controls()[0]->SetParent(nullptr);
    f->PostClose();
  }
}

TKxMenuItemButton* TKxMenuFlyout::AddItem(TAction* Action, TKxImageType ImageType, const std::string& ImageSource) {
  auto* b = new TKxMenuItemButton;
  if (FOwner && FOwner->ParentForm()) {
    const TCustomForm* f = FOwner->ParentForm();
    // A first DPI for the time before any popup; BuildForm sets the one of the actual popup.
    b->SetDpi(Screen::MonitorFromRect(f->BoundsRect()).PixelsPerInch);
  }
  b->SetAction(Action);
  b->SetImageType(ImageType);
  b->SetImageSource(ImageSource);
  // The handler keeps this flyout's address, so with a list that does not own its buttons an entry
  // must not be clicked after the flyout is destroyed.
  b->OnClicked = [this](TObject* Sender) { ItemClick(Sender); };
  FItems.Add(b);
  return b;
}

void TKxMenuFlyout::AddItem(TKxAppBarButton* Button) { FItems.Add(Button); }

TKxAppBarSeparator* TKxMenuFlyout::AddSeparator() {
  auto* s = new TKxAppBarSeparator;
  s->SetOrientation(TKxOrientation::Horizontal);
  FItems.Add(s);
  return s;
}

void TKxMenuFlyout::ItemClick(TObject* Sender) {
  // The action runs after this handler, while the flyout is still on screen; the form
  // closes when the posted close comes round.
  auto* item = dynamic_cast<TControl*>(Sender);
  // The form is found through the clicked item's parent, not through FForm; an item that lies
  // elsewhere closes nothing.
  if (auto* f = item ? dynamic_cast<TMenuFlyoutForm*>(item->Parent()) : nullptr) f->PostClose();
}

TMenuFlyoutForm* TKxMenuFlyout::BuildForm(TCustomForm* PopupParent, int Dpi) {
  if (FForm) FForm->Close();  // a menu still open gives its items up first
  // Nobody has to delete this form: it frees itself on closing, and FForm is only a reference to
  // it until then.
  auto* f = new TMenuFlyoutForm;
  f->FFlyout = this;
  FForm = f;
  f->SetFlyoutDirection(FFlyoutDirection);
  f->SetFormStyle(TFormStyle::fsStayOnTop);
  int top = 0;
  for (TKxAppBarButton* b : FItems) {
    b->SetParent(f);
    // A provisional stack with the old heights; PlaceAndShow sets the final positions once the DPI
    // is known to every button.
    b->SetBounds(0, top, b->Width(), b->Height());
    top += b->Height();
    b->SetAutoSize(false);
    b->SetDpi(Dpi);
  }
  f->SetPopupParent(PopupParent);
  return f;
}

void TKxMenuFlyout::Popup(TCustomForm* PopupParent, int Dpi, TPoint Pos) {
  // Checked before BuildForm, so an empty flyout creates no form and leaves FForm as it is.
  if (FItems.Count() == 0) return;
  BuildForm(PopupParent, Dpi)->Popup(Pos);
}

void TKxMenuFlyout::Popup(TCustomForm* PopupParent, int Dpi, TControl* Control) {
  if (FItems.Count() == 0) return;
  TMenuFlyoutForm* f = BuildForm(PopupParent, Dpi);
  f->SetUseControlWidth(FUseControlWidth);
  f->Popup(Control);
}

void ShowMenuFlyoutAt(TKxMenuFlyout* Flyout, TPoint P) {
  if (!Flyout) return;
  // A flyout without an owner, or with one that is on no form, still opens, just without a popup
  // parent.
  TCustomForm* parent = Flyout->Owner() ? Flyout->Owner()->ParentForm() : nullptr;
  Flyout->Popup(parent, Screen::MonitorFromPoint(P).PixelsPerInch, P);
}
