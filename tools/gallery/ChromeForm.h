// The gallery's window-chrome form: the toolkit's title bar on an undecorated window,
// menu flyouts at points and beside controls (both directions, near each screen edge)
// and content dialogs of one, two and three buttons. Choices are logged one per line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Actions.h"
#include "forms/Form.h"

class TKxButton;
class TKxFormStyleBackdrop;
class TKxMenuFlyout;
class TKxTitlebar;

class TChromeForm : public TCustomForm {
public:
  TChromeForm();
  ~TChromeForm() override;

  std::function<void(const std::string&)> OnLog;
  // The named controls, for tests that click them.
  const std::vector<TControl*>& Named() const { return FNamed; }
  TKxTitlebar* Titlebar() const { return FTitlebar; }

private:
  void Log(const std::string& Line) {
    if (OnLog) OnLog(Line);
  }
  TKxButton* AddButton(const std::string& Name, const std::string& Caption, int X, int Y,
                       std::function<void(TKxButton*)> Click);
  void Dialog(int Buttons);

  std::unique_ptr<TKxFormStyleBackdrop> FStyle;
  std::unique_ptr<TKxMenuFlyout> FMenu;
  TAction FActions[3];
  TKxTitlebar* FTitlebar = nullptr;
  std::vector<TControl*> FNamed;
};
