/*
 * Builds a modal message dialog with a title, text, an optional caller's control and up to three
 * buttons, and returns which button ended it. The constructor creates the parts at 96 DPI;
 * becoming visible runs PrepareShow, which scales them to the monitor, hides parts without text
 * and computes the final size. Buttons and keys meet in Finish, which records one result and
 * closes. The caller's control is only borrowed: it is placed in the card on showing and detached
 * on closing or destruction.
 */
#include "toolkit/KxContentDialog.h"

#include "platform/Screen.h"
#include "toolkit/KxBorder.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxFormStyleBackdrop.h"
#include "toolkit/KxTextBlock.h"
#include "toolkit/PainterBase.h"

namespace {

int MonitorPpi(const TCustomForm& F) { return Screen::MonitorFromRect(F.BoundsRect()).PixelsPerInch; }

}  // namespace

TKxContentDialog::TKxContentDialog(TCustomForm* AOwner) : FOwnerForm(AOwner) {
  SetCaption("Dialog");
  SetBorderStyle(TBorderStyle::bsSingle);
  // Lets the form see keys before the focused control, so Escape and Enter work wherever the focus
  // is.
  SetKeyPreview(true);
  // The painter's mode before the backdrop resolves its own theme.
  const bool dark = CurrentPainter && CurrentPainter->DarkMode();
  FFormStyle = std::make_unique<TKxFormStyleBackdrop>(this);
  FFormStyle->SetBackdropType(TKxBackdropType::Mica);
  FFormStyle->SetTheme(dark ? thDark : thLight);
  FFormStyle->SetPopupFrame(true);
  if (Window()) Window()->SetFrameAttribute(waWindowCornerPreference, 2);
  // Everything below is laid out at 96 DPI; showing scales it to the dialog's monitor.
  FFormStyle->DpiChanged(96);
  SetBounds(Left(), Top(), 520, 217);
  FMargin = 20;

  FBorder = Adopt(std::make_unique<TKxBorder>());
  FBorder->SetRoundTLCorner(false);
  FBorder->SetRoundTRCorner(false);
  FBorder->SetRoundBLCorner(false);
  FBorder->SetRoundBRCorner(false);
  FBorder->SetBounds(0, 0, Width(), FBorder->Height());
  FBorder->SetAnchors(akLeft | akTop | akRight | akBottom);

  // Title and content are children of the card, so they move with it and take their background
  // from it.
  FTitle = FBorder->Adopt(std::make_unique<TKxTextBlock>());
  FTitle->SetBounds(FMargin, FMargin, FTitle->Width(), FTitle->Height());
  FTitle->SetTextStyle(tsSubtitle);
  FTitle->SetAnchors(akLeft | akTop | akRight);
  FContent = FBorder->Adopt(std::make_unique<TKxTextBlock>());
  FContent->SetBounds(FMargin, FTitle->Top() + FTitle->Height(), FContent->Width(), FContent->Height());
  FContent->SetTextStyle(tsBody);
  FContent->SetAnchors(akLeft | akTop | akRight);

  auto button = [this](TKxContentDialogResult Result) {
    TKxButton* b = Adopt(std::make_unique<TKxButton>());
    b->SetAnchors(akLeft | akBottom);
    // Result is captured by value, as the handler runs long after this helper has returned.
    b->OnClicked = [this, Result](TObject*) { Finish(Result); };
    return b;
  };
  FPrimaryButton = button(TKxContentDialogResult::Primary);
  FSecondaryButton = button(TKxContentDialogResult::Secondary);
  FCloseButton = button(TKxContentDialogResult::None);
  OnClose = [this](TObject*, TCloseAction&) {
    // The caller's control survives the dialog.
    if (FControlPlaced && FControl) FControl->SetParent(nullptr);
    FControlPlaced = false;
  };
}

TKxContentDialog::~TKxContentDialog() {
  if (FControlPlaced && FControl) FControl->SetParent(nullptr);
}

void TKxContentDialog::Finish(TKxContentDialogResult Result) {
  // One result: a key release after the closing key press must not overwrite it.
  if (FFinished) return;
  FFinished = true;
  FModalResult = Result;
  Close();
}

void TKxContentDialog::SetVisible(bool Value) {
  // Layout must be finished before the form appears; showing an already visible dialog does not
  // lay it out again.
  if (Value && !Visible()) PrepareShow();
  TCustomForm::SetVisible(Value);
  if (!Value || !Visible()) return;
  // Focus goes to the active button if it is visible, else to Close. A placed control then takes
  // the focus from either.
  TKxButton* focus = FCloseButton;
  if (FPrimaryButton->Active() && FPrimaryButton->Visible())
    focus = FPrimaryButton;
  else if (FSecondaryButton->Active() && FSecondaryButton->Visible())
    focus = FSecondaryButton;
  focus->SetFocusProgramatically();
  if (FControlPlaced && FControl) FControl->SetFocusProgramatically();
}

void TKxContentDialog::PrepareShow() {
  const int ppi = MonitorPpi(*this);
  // Controls, text heights and buttons to the monitor's DPI, then the layout at it.
  FFormStyle->DpiChanged(ppi);
  FMargin = MulDiv(20, ppi, 96);
  const int extend = MulDiv(10, ppi, 96);
  FBorder->SetExtendLeft(extend);
  FBorder->SetExtendRight(extend);
  FBorder->SetExtendTop(extend);
  int cw = MulDiv(500, ppi, 96);
  // Allows the same dialog to be shown again and give a new result.
  FFinished = false;
  FContent->SetVisible(!FContent->Caption().empty());
  FPrimaryButton->SetVisible(!FPrimaryButton->Caption().empty());
  FSecondaryButton->SetVisible(!FSecondaryButton->Caption().empty());
  FCloseButton->SetVisible(true);
  const int closeH = FCloseButton->Height();
  // At 96 DPI with 38-pixel buttons, a 28-pixel title and 20-pixel content, ch = 80 + 38 + 28 + 20
  // = 166. The card then gets 166 - 76 = 90 and the buttons start at 166 - 38 - 20 = 108.
  int ch = 4 * FMargin + closeH + FTitle->Height() + (FContent->Visible() ? FContent->Height() : 0);
  // Sized before the children are placed, so that anchors keep what is set below.
  SetBounds(Left(), Top(), cw, ch);
  FTitle->SetWidth(cw - 2 * FMargin);
  FContent->SetWidth(cw - 2 * FMargin);
  FBorder->SetBounds(0, 0, cw, ch - 2 * closeH);
  FBorder->SetNoFill(CurrentPainter && CurrentPainter->FBGLightCol == 0xFFFFFF);
  if (FControl) {
    const int top = FContent->Visible() ? FContent->Top() + FContent->Height() + FMargin / 2
                                        : FTitle->Top() + FTitle->Height();
    FControl->SetParent(FBorder);
    FControl->SetAnchors(akLeft | akTop);
    FControl->SetBounds(FMargin, top, FControl->Width(), FControl->Height());
    FControl->Show();
    // Tells OnClose and the destructor that the control has to be detached, so the card does not
    // keep it.
    FControlPlaced = true;
    // A 40-pixel control below visible content adds 40 + 10 at 96 DPI; without content there is no
    // extra gap.
    ch += FControl->Height() + (FContent->Visible() ? FMargin / 2 : 0);
    // The card grows with the dialog (it is anchored on all sides).
    SetBounds(Left(), Top(), cw, ch);
  }
  // Computed after the control has been added, so the buttons sit one margin above the final
  // bottom edge.
  const int buttonsTop = ch - closeH - FMargin;
  for (TKxButton* b : {FPrimaryButton, FSecondaryButton, FCloseButton}) b->SetTop(buttonsTop);
  ArrangeButtons();
  // Centred on the owner, else on the primary monitor's work area.
  const TRect around = FOwnerForm ? FOwnerForm->BoundsRect() : Screen::PrimaryMonitor().WorkareaRect;
  // An owner at left 100 and 800 wide puts a 500-wide dialog at 100 + 150 = 250.
  SetBounds(around.Left + (around.Width() - cw) / 2, around.Top + (around.Height() - ch) / 2, cw, ch);
  FFormStyle->InitControl(this, ppi);
  // Taken after the final size is set, so the laid-out height becomes the smallest one allowed.
  SetMinSize(300, Height());
}

void TKxContentDialog::ArrangeButtons() {
  // Resizing can happen while the constructor is still building. FCloseButton is assigned last, so
  // once it is set all three buttons exist.
  if (!FCloseButton) return;
  // Close alone still counts as two columns and keeps to the right half.
  const int n = FPrimaryButton->Visible() && FSecondaryButton->Visible() ? 3 : 2;
  const int cw = Width();
  // For cw = 500, margin 20 and three buttons, b = (500 - 40 - 4) / 3 = 152. Placed from the
  // right, the lefts are 328, 174 and 20, with 2-pixel gaps and the last one exactly on the
  // margin.
  const int b = (cw - 2 * FMargin - 2 * (n - 1)) / n;
  for (TKxButton* x : {FPrimaryButton, FSecondaryButton, FCloseButton}) x->SetWidth(b);
  FCloseButton->SetLeft(cw - FMargin - b);
  if (FSecondaryButton->Visible()) FSecondaryButton->SetLeft(FCloseButton->Left() - b - 2);
  if (FPrimaryButton->Visible())
    FPrimaryButton->SetLeft((FSecondaryButton->Visible() ? FSecondaryButton->Left() : FCloseButton->Left()) - b - 2);
}

void TKxContentDialog::Resize() {
  TCustomForm::Resize();
  ArrangeButtons();
}

void TKxContentDialog::KeyPress(char32_t& Key) {
  TCustomForm::KeyPress(Key);
  if (Key == 27) {
    // Zeroing the key marks it as used. Enter is used up too when neither button is active, and
    // then nothing closes.
    Key = 0;
    FCloseButton->Click();
  } else if (Key == 13) {
    Key = 0;
    if (FPrimaryButton->Active())
      FPrimaryButton->Click();
    else if (FSecondaryButton->Active())
      FSecondaryButton->Click();
  }
}

std::unique_ptr<TKxContentDialog> CreateContentDialog(TKxBackdropType BackdropType, TCustomForm* Owner,
                                                      const std::string& Title, const std::string& Content,
                                                      const std::string& PrimaryText,
                                                      const std::string& SecondaryText, const std::string& CloseText,
                                                      int DefaultButton, TKxControl* Control) {
  // The caller owns the returned dialog, which is not shown yet. DefaultButton 1 makes the primary
  // button active and 2 the secondary; other values leave both plain, so Close gets the focus.
  auto d = std::make_unique<TKxContentDialog>(Owner);
  d->Title()->SetCaption(Title);
  d->Content()->SetCaption(Content);
  d->SetControl(Control);
  d->CloseButton()->SetCaption(CloseText);
  d->SecondaryButton()->SetCaption(SecondaryText);
  d->SecondaryButton()->SetActive(DefaultButton == 2);
  d->PrimaryButton()->SetCaption(PrimaryText);
  d->PrimaryButton()->SetActive(DefaultButton == 1);
  d->FormStyle()->SetBackdropType(BackdropType);
  if (Owner) d->SetPopupParent(Owner);
  // The control joins the dialog only in PrepareShow, after the children were scaled, so it needs
  // its DPI here for its size to be right when measured.
  if (Control) Control->SetDpi(MonitorPpi(*d));
  return d;
}

TKxContentDialogResult ShowContentDialog(TKxBackdropType BackdropType, TCustomForm* Owner, const std::string& Title,
                                         const std::string& Content, const std::string& PrimaryText,
                                         const std::string& SecondaryText, const std::string& CloseText,
                                         int DefaultButton, TKxControl* Control) {
  auto d = CreateContentDialog(BackdropType, Owner, Title, Content, PrimaryText, SecondaryText, CloseText,
                               DefaultButton, Control);
  d->ShowModal();
  // Read while d still exists; the dialog is destroyed on return.
  return d->ModalResult();
}

TKxContentDialogResult ShowContentDialog(TCustomForm* Owner, const std::string& Title, const std::string& Content,
                                         const std::string& PrimaryText, const std::string& SecondaryText,
                                         const std::string& CloseText, int DefaultButton, TKxControl* Control) {
  return ShowContentDialog(TKxBackdropType::Mica, Owner, Title, Content, PrimaryText, SecondaryText, CloseText,
                           DefaultButton, Control);
}
