// A single-line editor in an owner-drawn frame, with optional inline command-bar
// buttons at its right end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/KxAppBarButton.h"
#include "toolkit/KxControl.h"
#include "toolkit/KxEdit.h"

class TKxTextBox : public TKxControl {
public:
  TKxTextBox();
  ~TKxTextBox() override;

  TKxEdit* Editor() const { return FEdit; }
  std::string Text() const { return FEdit->Text(); }
  void SetText(const std::string& Value);
  const std::vector<TKxAppBarButton*>& Buttons() const { return FButtons; }
  // Adds an inline button (owned by the text box) left of the existing ones.
  TKxAppBarButton* CreateButton();

  void Paint(TCanvas& Canvas) override;
  void SetDpi(int Value) override;
  void SetEnabled(bool Value) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoEnter() override;
  void SetFocusProgramatically() override;

  // Raised on every text change; the sender is the editor.
  TNotifyEvent OnChange;

protected:
  // The editor's change step; the number box parses the text here.
  virtual void Change(TObject* Sender);
  void Resize() override;
  void LayoutButtons();
  void LayoutEditor();
  int S(int N) const { return FAllowScale ? calc(N) : N; }

  bool FAllowScale = true;

private:
  TKxEdit* FEdit = nullptr;
  std::vector<TKxAppBarButton*> FButtons;
};
