// The toolkit's modal message dialog: a title, an optional text, an optional control of
// the caller and up to three buttons; ShowContentDialog returns the one that ended it.
#pragma once

#include <memory>
#include <string>

#include "forms/Form.h"
#include "toolkit/KxTypes.h"

class TKxBorder;
class TKxButton;
class TKxControl;
class TKxFormStyleBackdrop;
class TKxTextBlock;

class TKxContentDialog : public TCustomForm {
public:
  // Owner (may be null) is the form the dialog is centred on.
  explicit TKxContentDialog(TCustomForm* AOwner);
  ~TKxContentDialog() override;

  // The button that ended the dialog (None for the close button, Escape or any other close).
  TKxContentDialogResult ModalResult() const { return FModalResult; }
  // A control of the caller, placed while the dialog shows and taken off when it closes.
  TKxControl* Control() const { return FControl; }
  void SetControl(TKxControl* Value) { FControl = Value; }
  int Margin() const { return FMargin; }
  TKxTextBlock* Title() const { return FTitle; }
  TKxTextBlock* Content() const { return FContent; }
  TKxButton* PrimaryButton() const { return FPrimaryButton; }
  TKxButton* SecondaryButton() const { return FSecondaryButton; }
  TKxButton* CloseButton() const { return FCloseButton; }
  TKxFormStyleBackdrop* FormStyle() const { return FFormStyle.get(); }
  TKxBorder* ContentBorder() const { return FBorder; }

  // Showing lays the dialog out for its monitor first.
  void SetVisible(bool Value) override;
  void KeyPress(char32_t& Key) override;

protected:
  void Resize() override;

private:
  void PrepareShow();
  void ArrangeButtons();
  void Finish(TKxContentDialogResult Result);

  TKxContentDialogResult FModalResult = TKxContentDialogResult::None;
  int FMargin = 20;
  TKxControl* FControl = nullptr;
  TKxBorder* FBorder = nullptr;
  TKxTextBlock* FTitle = nullptr;
  TKxTextBlock* FContent = nullptr;
  TKxButton* FPrimaryButton = nullptr;
  TKxButton* FSecondaryButton = nullptr;
  TKxButton* FCloseButton = nullptr;
  std::unique_ptr<TKxFormStyleBackdrop> FFormStyle;
  TCustomForm* FOwnerForm;
  bool FFinished = false;
  bool FControlPlaced = false;
};

// Shows a modal dialog and returns the button that closed it. DefaultButton: 0 none,
// 1 primary, 2 secondary (Enter clicks it). Empty texts hide the content and those buttons.
TKxContentDialogResult ShowContentDialog(TKxBackdropType BackdropType, TCustomForm* Owner, const std::string& Title,
                                         const std::string& Content, const std::string& PrimaryText,
                                         const std::string& SecondaryText, const std::string& CloseText,
                                         int DefaultButton, TKxControl* Control);
TKxContentDialogResult ShowContentDialog(TCustomForm* Owner, const std::string& Title, const std::string& Content,
                                         const std::string& PrimaryText, const std::string& SecondaryText,
                                         const std::string& CloseText, int DefaultButton, TKxControl* Control);

// Builds the dialog as ShowContentDialog does, without showing it (tests, and callers
// that show it their own way).
std::unique_ptr<TKxContentDialog> CreateContentDialog(TKxBackdropType BackdropType, TCustomForm* Owner,
                                                      const std::string& Title, const std::string& Content,
                                                      const std::string& PrimaryText,
                                                      const std::string& SecondaryText, const std::string& CloseText,
                                                      int DefaultButton, TKxControl* Control);
