/*
 * Builds a window's title bar out of child controls and turns their clicks into commands for the
 * form that is its parent. Placement is done by hand in ArrangeControls, which runs after a change
 * of size or scale and when a button or the icon is shown or hidden. A resize also checks the
 * form's window state, which keeps the maximize glyph and the full-screen flag in step with it.
 * The system menu is rebuilt from the form's state each time it opens.
 */
#include "toolkit/KxTitlebar.h"

#include "platform/Screen.h"
#include "platform/TextEncoding.h"
#include "toolkit/KxAppBarButton.h"
#include "toolkit/KxImage.h"
#include "toolkit/KxMenuFlyout.h"
#include "toolkit/KxSystemButton.h"
#include "toolkit/KxTextBlock.h"
#include "platform/Translation.h"

namespace {

// Code points from the Unicode private use area: they show as these pictures only in a symbol
// font.
constexpr char32_t kGlyphBack = 0xE112, kGlyphMinimize = 0xE921, kGlyphMaximize = 0xE922, kGlyphRestore = 0xE923,
                   kGlyphClose = 0xE8BB;
constexpr std::uint16_t kVkF4 = 0x73;

}  // namespace

TKxTitlebar::TKxTitlebar() {
  FIsFullScreen = false;
  FCloseOnItconDblClick = true;
  SetAlign(TAlign::alTop);
  SetHeight(48);
  // Shares the button's handler, so a double click also works while the maximize button is hidden.
  // The button is created further down, before any click can arrive.
  OnDblClick = [this](TObject*) { btnMaximize->Click(); };

  btnBack = Adopt(std::make_unique<TKxAppBarButton>());
  btnBack->SetBounds(0, 0, btnBack->Width(), btnBack->Height());
  btnBack->SetImageType(itFont);
  btnBack->SetAutoSize(false);
  btnBack->SetImageSource(SymbolFontSource(kGlyphBack, 16));
  btnBack->SetCaption("");
  // A square as high as the bar, matching the space ArrangeControls reserves for it.
  btnBack->SetBounds(0, 0, Height(), Height());
  btnBack->OnClicked = [this](TObject*) {
    if (OnBackClicked) OnBackClicked(this);
  };
  btnBack->Hide();

  imgIcon = Adopt(std::make_unique<TKxImage>());
  imgIcon->SetBounds(7, 7, 18, 18);
  imgIcon->SetImageOptions("Stretch=Fill");
  imgIcon->OnDblClick = [this](TObject*) {
    if (TCustomForm* f = Form(); f && FCloseOnItconDblClick) f->Close();
  };
  // The icon opens the menu on the press, the bar itself on the release.
  imgIcon->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button == TMouseButton::mbRight) ShowSystemMenu();
  };

  lblCaption = Adopt(std::make_unique<TKxTextBlock>());
  lblCaption->SetBounds(imgIcon->Left() + imgIcon->Width() + 10, lblCaption->Top(), 200, lblCaption->Height());
  lblCaption->SetEnabled(false);  // the pointer over the caption belongs to the bar
  lblCaption->SetCaption("Title");
  lblCaption->SetTextStyle(tsCaption);

  // Adopt takes ownership, so the btn fields are plain pointers that live as long as the bar keeps
  // its children.
  auto button = [this](char32_t Glyph, TKxSystemButtonType Type) {
    TKxSystemButton* b = Adopt(std::make_unique<TKxSystemButton>());
    b->SetCaption(Utf8(Glyph));
    b->SetAnchors(akTop | akRight);
    b->SetButtonType(Type);
    return b;
  };
  btnMinimize = button(kGlyphMinimize, sbMinimize);
  btnMinimize->OnClicked = [this](TObject*) {
    if (TCustomForm* f = Form()) f->SetWindowState(TWindowState::wsMinimized);
  };
  btnMaximize = button(kGlyphMaximize, sbMaximize);
  btnMaximize->OnClicked = [this](TObject*) {
    // A form in any state but maximized becomes maximized.
    if (TCustomForm* f = Form())
      f->SetWindowState(f->WindowState() == TWindowState::wsMaximized ? TWindowState::wsNormal
                                                                      : TWindowState::wsMaximized);
  };
  btnClose = button(kGlyphClose, sbClose);
  btnClose->OnClicked = [this](TObject*) {
    if (TCustomForm* f = Form()) f->Close();
  };
  // SetHeight above can already trigger a resize; until this flag is set, ArrangeControls returns
  // before touching buttons that do not exist yet.
  FBuilt = true;
  ArrangeControls();
}

TKxTitlebar::~TKxTitlebar() = default;

// Null when the parent is not a form, such as a bar inside a panel; window commands then do
// nothing.
TCustomForm* TKxTitlebar::Form() const { return dynamic_cast<TCustomForm*>(Parent()); }

bool TKxTitlebar::ShowMinimize() const { return btnMinimize->Visible(); }
void TKxTitlebar::SetShowMinimize(bool Value) {
  btnMinimize->SetVisible(Value);
  ArrangeControls();
}
bool TKxTitlebar::ShowMaximize() const { return btnMaximize->Visible(); }
void TKxTitlebar::SetShowMaximize(bool Value) {
  btnMaximize->SetVisible(Value);
  ArrangeControls();
}
bool TKxTitlebar::ShowClose() const { return btnClose->Visible(); }
void TKxTitlebar::SetShowClose(bool Value) {
  btnClose->SetVisible(Value);
  ArrangeControls();
}
bool TKxTitlebar::ShowBack() const { return btnBack->Visible(); }
void TKxTitlebar::SetShowBack(bool Value) {
  btnBack->SetVisible(Value);
  ArrangeControls();
}
bool TKxTitlebar::ShowIcon() const { return imgIcon->Visible(); }
void TKxTitlebar::SetShowIcon(bool Value) {
  imgIcon->SetVisible(Value);
  ArrangeControls();
}
bool TKxTitlebar::ShowCaption() const { return lblCaption->Visible(); }
void TKxTitlebar::SetShowCaption(bool Value) { lblCaption->SetVisible(Value); }
const std::string& TKxTitlebar::Caption() const { return lblCaption->Caption(); }
void TKxTitlebar::SetCaption(const std::string& Value) { lblCaption->SetCaption(Value); }
TKxImageType TKxTitlebar::ImageType() const { return imgIcon->ImageType(); }
void TKxTitlebar::SetImageType(TKxImageType Value) { imgIcon->SetImageType(Value); }
const std::string& TKxTitlebar::ImageSource() const { return imgIcon->ImageSource(); }
void TKxTitlebar::SetImageSource(const std::string& Value) { imgIcon->SetImageSource(Value); }
// One button can answer for the three because SetActive sets them together.
bool TKxTitlebar::Active() const { return btnClose->Active(); }
void TKxTitlebar::SetActive(bool Value) {
  btnClose->SetActive(Value);
  btnMaximize->SetActive(Value);
  btnMinimize->SetActive(Value);
}

void TKxTitlebar::ArrangeControls() {
  if (!FBuilt) return;
  // The close button's width serves for all three, even while it is hidden. In a bar 800 wide with
  // 46-pixel buttons, close goes to 754, maximize to 708 and minimize to 662; without maximize,
  // minimize moves to 708.
  const int w = btnClose->Width();
  int x = Width() - w;
  if (btnClose->Visible()) {
    btnClose->SetLeft(x);
    x -= w;
  }
  if (btnMaximize->Visible()) {
    btnMaximize->SetLeft(x);
    x -= w;
  }
  if (btnMinimize->Visible()) btnMinimize->SetLeft(x);
  // Back button and icon each take a square of the bar's height. At height 48 with both visible,
  // an 18-pixel icon lands at 48 + 15 = 63 and the caption starts at 96.
  int l = 0;
  const int h = Height();
  if (btnBack->Visible()) {
    btnBack->SetLeft(0);
    l = h;
  }
  if (imgIcon->Visible()) {
    imgIcon->SetBounds(l + (h - imgIcon->Width()) / 2, (h - imgIcon->Width()) / 2, imgIcon->Width(),
                       imgIcon->Height());
    l += h;
  }
  if (lblCaption->Visible()) lblCaption->SetBounds(l, (h - lblCaption->Height()) / 2, lblCaption->Width(),
                                                   lblCaption->Height());
}

void TKxTitlebar::UpdateWindowState() {
  if (TCustomForm* f = Form()) {
    const bool maximized = f->WindowState() == TWindowState::wsMaximized;
    btnMaximize->SetCaption(Utf8(maximized ? kGlyphRestore : kGlyphMaximize));
    // Full screen is a maximized form without a border, so a form that was restored by other means
    // must get its border back.
    if (FIsFullScreen && !maximized) ToggleFullScreen();
  }
  ArrangeControls();
}

void TKxTitlebar::Resize() {
  TKxPanel::Resize();
  // Maximizing or restoring the form changes the bar's width, which is how the new state is
  // noticed here.
  UpdateWindowState();
}

void TKxTitlebar::ChangeScale(int M, int D) {
  TKxPanel::ChangeScale(M, D);
  ArrangeControls();
}

void TKxTitlebar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TKxPanel::MouseDown(Button, Shift, X, Y);
  // The second press of a double click maximizes (OnDblClick) and starts no move.
  if (Button != TMouseButton::mbLeft || (Shift & ssDouble)) return;
  if (TCustomForm* f = Form()) {
    // The window manager takes over the pointer for the move, so the release that would clear this
    // flag does not come.
    FMouseDown = false;
    f->SysCommand(scDragMove);
  }
}

void TKxTitlebar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TKxPanel::MouseUp(Button, Shift, X, Y);
  // A left press hands the pointer to the window manager, so only the right button's
  // release arrives here.
  if (Button == TMouseButton::mbRight) ShowSystemMenu();
}

void TKxTitlebar::ToggleFullScreen() {
  TCustomForm* f = Form();
  if (!f) return;
  if (!FIsFullScreen) {
    // Maximizing again at the end then happens as a real change of state, with the border already
    // gone.
    if (f->WindowState() == TWindowState::wsMaximized) f->SetWindowState(TWindowState::wsNormal);
    OldBorderStyle = f->BorderStyle();
    f->SetBorderStyle(TBorderStyle::bsNone);
    // Set after the border change and just before maximizing. If the flag were already on, a
    // resize caused by the border would find the form not maximized, and UpdateWindowState would
    // leave full screen at once.
    FIsFullScreen = true;
    f->SetWindowState(TWindowState::wsMaximized);
  } else {
    // Cleared first, so that resizes during the two calls below do not toggle again through
    // UpdateWindowState.
    FIsFullScreen = false;
    f->SetBorderStyle(OldBorderStyle);
    f->SetWindowState(TWindowState::wsNormal);
  }
}

void TKxTitlebar::ShowSystemMenu() {
  TCustomForm* f = Form();
  if (!f) return;
  const TBorderStyle b = f->BorderStyle();
  const TWindowState s = f->WindowState();
  // Sets which commands suit the border. A maximized bsSizeable form offers Restore, Minimize and
  // Close, the second only while its button is visible; Move, Size and Maximize are greyed out.
  const bool sizeable = b == TBorderStyle::bsSizeable || b == TBorderStyle::bsSizeToolWin;
  const bool framed = sizeable || b == TBorderStyle::bsSingle || b == TBorderStyle::bsToolWindow;
  const bool boxes = b == TBorderStyle::bsSingle || b == TBorderStyle::bsSizeable;
  const bool maximized = s == TWindowState::wsMaximized;
  struct TEntry {
    const char* Caption;
    char32_t Glyph;
    unsigned Command;
    bool Enabled;
  };
  // Forms of other border styles keep the menu of a dialog: Move and Close.
  const TEntry entries[6] = {
      {N_("Restore"), kGlyphRestore, scRestore, framed && s != TWindowState::wsNormal},
      {N_("Move"), 0, scMove, !framed || !maximized},
      {N_("Size"), 0, scSize, framed && !maximized && sizeable},
      {N_("Minimize"), kGlyphMinimize, scMinimize, framed && ShowMinimize() && boxes},
      {N_("Maximize"), kGlyphMaximize, scMaximize, framed && ShowMaximize() && boxes && !maximized},
      {N_("Close"), kGlyphClose, scClose, true},
  };
  // The flyout is created on first use and then reused, so the old items are cleared before the
  // actions are filled in again.
  if (!FSystemMenu) FSystemMenu = std::make_unique<TKxMenuFlyout>(this);
  FSystemMenu->Items().Clear();
  FSystemMenu->SetFlyoutDirection(fdDown);
  TKxMenuItemButton* closeItem = nullptr;
  for (int i = 0; i < 6; ++i) {
    const TEntry& e = entries[i];
    // Items are given a pointer to their action, so the actions are members that outlast this
    // call, unlike the entries table.
    TAction& a = FMenuActions[i];
    a.SetCaption(Tr(e.Caption));
    a.SetShortCut(e.Command == scClose ? TShortCut(scAlt | kVkF4) : 0);
    // Copied because the handler runs later, when the entry it came from is gone.
    const unsigned cmd = e.Command;
    a.OnExecute = [f, cmd](TObject*) { f->PostSysCommand(cmd); };
    TKxMenuItemButton* item =
        FSystemMenu->AddItem(&a, e.Glyph ? itFont : itNone, e.Glyph ? SymbolFontSource(e.Glyph, 16) : "");
    item->SetEnabled(e.Enabled);
    if (e.Command == scClose) closeItem = item;
    // Sets Close apart from the commands above it.
    if (e.Command == scMaximize) FSystemMenu->AddSeparator();
  }
  FSystemMenu->Popup(f, Dpi(), Screen::CursorPos());
  // Close is the default: Enter chooses it.
  if (closeItem && closeItem->Parent()) closeItem->SetFocusProgramatically();
}
