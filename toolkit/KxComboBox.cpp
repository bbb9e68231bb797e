/*
 * Shows the chosen entry and, on a pointer release or Space, opens a separate popup form to choose
 * another. The box copies its entries and index into the popup, which fills its list, places
 * itself over the box and reports back through OnItemSelect and OnClosed. The popup frees itself
 * on closing, so the box holds only a plain pointer that OnClosed clears. Whenever the box lets go
 * of a popup early, it must remove those callbacks first.
 */
#include "toolkit/KxComboBox.h"

#include <algorithm>

#include "platform/MainLoop.h"
#include "platform/Screen.h"
#include "toolkit/KxFormStyleBackdrop.h"
#include "toolkit/PainterBase.h"

// ---- TComboBoxPopupForm ----

TComboBoxPopupForm::TComboBoxPopupForm() : TCustomForm(TFormKind::fkPopup) {
  SetCaption("frmComboPopup");
  SetFormStyle(TFormStyle::fsStayOnTop);
  SetBorderStyle(TBorderStyle::bsNone);
  SetBounds(Left(), Top(), 218, 231);
  auto lv = std::make_unique<TKxListView>();
  lv->SetBounds(0, MulDiv(3, Screen::MonitorFromPoint({Left(), Top()}).PixelsPerInch, 96), lv->Width(),
                lv->Height());
  lv->SetShowBorder(false);
  lv->SetCanDragItems(false);
  lv->OnClicked = [this](TObject*) {
    if (OnItemSelect) OnItemSelect(this);
  };
  // Escape closes without a choice.
  lv->OnKeyDown = [this](TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == VK_ESCAPE) CloseUp();
  };
  FListView = Adopt(std::move(lv));
  const bool dark = CurrentPainter && CurrentPainter->DarkMode();
  SetColor(dark ? 0x202020 : 0xF3F3F3);
  OnDeactivate = [this](TObject*) {
    // Closed after the current event, like a posted message.
    std::weak_ptr<bool> alive = FAliveToken;
    // The form may have freed itself before the posted call runs; its token has then expired and
    // the call does nothing.
    MainLoop::Post([this, alive] {
      if (!alive.expired()) CloseUp();
    });
  };
  OnClose = [this](TObject*, TCloseAction& Action) {
    // The form frees itself after closing, so OnClosed is the owner's last chance to drop its
    // pointer.
    Action = TCloseAction::caFree;
    if (OnClosed) OnClosed(this);
  };
}

TComboBoxPopupForm::~TComboBoxPopupForm() = default;

void TComboBoxPopupForm::Popup(int Dpi, TControl* Control) {
  FListView->SetDpi(Dpi);
  FListView->Clear();
  FListView->BeginUpdate();
  for (const std::string& e : Items) FListView->AddItem(std::make_unique<TKxItemBase>(TKxComboBox::DisplayText(e)));
  FListView->EndUpdate();
  // Set after filling, because the index refers to the rows just added.
  FListView->SetItemIndex(FItemIndex);

  const int rowH = MulDiv(40, Dpi, 96);
  // With 12 entries and a limit of 8, 8 rows show: at 96 DPI the height is 8 + 8 * 40 = 328.
  const int rows = std::min(int(Items.size()), FDropDownCount);
  const int h = MulDiv(8, Dpi, 96) + rows * rowH;
  const int w = Control->Width();
  const TPoint p = Control->ClientToScreen({0, 0});
  SetBounds(p.X, Top(), w, h);
  FListView->SetBounds(0, FListView->Top(), w, h);
  int top;
  if (FItemIndex == -1) {
    // An even row count has a boundary at its middle, so the popup moves down half a row to put a
    // row there. Four rows at 96 DPI give h = 168 and half = 20; a box 38 high then gets top = p.Y
    // + 19 + 20 - 84 = p.Y - 45.
    const int half = (h / rowH) % 2 == 0 ? rowH / 2 : 0;
    top = Control->Height() / 2 + p.Y + half - h / 2;
  } else {
    top = p.Y - FListView->CenterSelectedIntoView();
  }
  int left = p.X;
  const TMonitor m = Screen::MonitorFromPoint({left, top});
  const TRect wa = m.WorkareaRect;
  const TPoint rel{left - m.BoundsRect.Left, top - m.BoundsRect.Top};
  if (rel.Y < 0) top += -rel.Y;
  if (rel.X < 0) left += -rel.X;
  // On a monitor at 0,0 with a work area 1040 high, top 900 and height 328 would end at 1228, so
  // top becomes 1040 - 328 = 712.
  if (rel.Y + h > wa.Height()) top = wa.Top + wa.Height() - h;
  if (rel.X + w > wa.Width()) left = wa.Left + wa.Width() - w;
  SetBounds(left, top, w, h);
  FListView->SetBounds(0, FListView->Top(), w, h);
  // The window style: the parent keeps looking active while the drop-down has the focus,
  // and the popup gets the rounded, outlined frame of popups.
  const bool dark = CurrentPainter && CurrentPainter->DarkMode();
  FStyle = std::make_unique<TKxFormStyleBackdrop>(this);
  FStyle->SetBackdropType(TKxBackdropType::Solid);
  FStyle->SetTheme(dark ? thDark : thLight);
  FStyle->SetPopupFrame(true);
  if (CurrentPainter) SetColor(CurrentPainter->DarkMode() ? CurrentPainter->FPopupBGDarkCol
                                                          : CurrentPainter->FPopupBGLightCol);
  Show();
  BringToFront();
  // Gives the list the keys, so that Escape reaches its OnKeyDown handler.
  FListView->SetFocusProgramatically();
}

void TComboBoxPopupForm::CloseUp() {
  if (FClosing) return;
  // Hiding can deactivate the form, which posts another CloseUp; the flag turns any repeat into a
  // no-op.
  FClosing = true;
  Hide();
  if (FPopupParent) FPopupParent->BringToFront();
  Close();
}

// ---- TKxComboBox ----

TKxComboBox::TKxComboBox() {
  SetBounds(Left(), Top(), 150, 38);
  SetTabStop(true);
}

TKxComboBox::~TKxComboBox() {
  if (FPopup) {
    // The popup outlives the box only until it closes; it must not call back.
    FPopup->OnItemSelect = nullptr;
    FPopup->OnClosed = nullptr;
    FPopup->CloseUp();
  }
}

std::string TKxComboBox::DisplayText(const std::string& Entry) {
  const std::size_t eq = Entry.find('=');
  // "Red=1" shows "Red" and "a=b=c" shows "a", but "=1" has an empty name and is shown whole.
  if (eq == std::string::npos || eq == 0) return Entry;
  return Entry.substr(0, eq);
}

void TKxComboBox::SetItemIndex(int Value) {
  FItemIndex = Value;
  Invalidate();
}

std::string TKxComboBox::GetText() const {
  // Out of range reads as nothing chosen rather than failing.
  if (FItemIndex < 0 || FItemIndex >= int(FItems.size())) return {};
  return FItems[std::size_t(FItemIndex)];
}

void TKxComboBox::Paint(TCanvas& Canvas) {
  TKxControl::Paint(Canvas);
  if (!CurrentPainter) return;
  const std::string text =
      FItemIndex >= 0 && FItemIndex <= int(FItems.size()) - 1 ? DisplayText(FItems[std::size_t(FItemIndex)]) : "";
  CurrentPainter->DrawComboBox(Dpi(), Canvas, Rect(0, 0, Width() - 1, Height() - 1),
                               Rect(calc(12), 0, Width() - calc(45), Height()), text, DrawState());
}

void TKxComboBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TKxControl::MouseUp(Button, Shift, X, Y);
  DropDown();
}

void TKxComboBox::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  TKxControl::KeyUp(Key, Shift);
  if (Key == VK_SPACE) {
    DropDown();
    Invalidate();
  }
}

void TKxComboBox::DropDown() {
  if (FPopup) {
    // An open popup closes first, as losing activation would close it.
    TComboBoxPopupForm* old = FPopup;
    FPopup = nullptr;
    // Without this, the old popup's closing would reach the box and mark the drop-down closed.
    // FIsDropDownOpen is set only after the old one is gone.
    old->OnClosed = nullptr;
    old->OnItemSelect = nullptr;
    old->CloseUp();
  }
  FIsDropDownOpen = true;
  auto* f = new TComboBoxPopupForm();  // frees itself when it closes
  FPopup = f;
  // Entries, limit, index and parent must all be set before Popup, which reads them while filling
  // and placing the list.
  f->Items = FItems;
  f->SetDropDownCount(FDropDownCount);
  f->SetItemIndex(FItemIndex);
  f->OnItemSelect = [this, f](TObject*) {
    // Read before CloseUp, since closing leads to the form freeing itself. OnChange follows even
    // when the same entry is picked again.
    SetItemIndex(f->ItemIndex());
    f->CloseUp();
    if (OnChange) OnChange(this);
    Invalidate();
  };
  f->OnClosed = [this, f](TObject*) {
    // Clears the pointer only if it still refers to this popup, not to a newer one.
    if (FPopup == f) FPopup = nullptr;
    FIsDropDownOpen = false;
  };
  f->SetPopupParent(ParentForm());
  f->Popup(Dpi(), this);
}
