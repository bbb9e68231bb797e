/*
 * Builds a form that shows a title bar, one popup menu and a set of buttons, each of which opens
 * that menu at a different place or shows a content dialog. The constructor does all the wiring: a
 * click reaches the button's handler, which works out a screen point or passes the button itself
 * to the shared opening code, or calls the dialog method. The menu's placement, the executed
 * actions and the dialog results end up as log lines. The style and the menu hold on to this form,
 * so the destructor drops them first.
 */
#include "tools/gallery/ChromeForm.h"

#include "platform/Screen.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxContentDialog.h"
#include "toolkit/KxFormStyleBackdrop.h"
#include "toolkit/KxGlyph.h"
#include "toolkit/KxMenuFlyout.h"
#include "toolkit/KxSystemButton.h"
#include "toolkit/KxTitlebar.h"

TChromeForm::TChromeForm() {
  SetCaption("Glowdock chrome");
  SetBounds(60, 60, 720, 420);
  FStyle = std::make_unique<TKxFormStyleBackdrop>(this);
  FTitlebar = Adopt(std::make_unique<TKxTitlebar>());
  FTitlebar->SetName("titlebar");
  FTitlebar->SetCaption("Glowdock chrome");
  FTitlebar->SetImageType(itSymbol);
  FTitlebar->SetImageSource("Setting");
  FStyle->SetTitlebar(FTitlebar);
  FNamed.push_back(FTitlebar);
  FNamed.push_back(FTitlebar->btnMaximize);
  FTitlebar->btnMaximize->SetName("btnMaximize");
  FNamed.push_back(FTitlebar->btnClose);
  FTitlebar->btnClose->SetName("btnClose");

  const char* captions[3] = {"Open", "Save", "Exit"};
  for (int i = 0; i < 3; ++i) {
    FActions[i].SetCaption(captions[i]);
    // The array of pointers is copied into the handler, and the literals they point to live as
    // long as the program, so the captions stay valid after the constructor returns.
    FActions[i].OnExecute = [this, i, captions](TObject*) { Log(std::string("menu ") + captions[i] + " executed"); };
  }
  FActions[1].SetShortCut(scCtrl | 'S');
  FMenu = std::make_unique<TKxMenuFlyout>(this);
  FMenu->AddItem(&FActions[0], itFont, SymbolFontSource(0xE8E5, 16));
  FMenu->AddItem(&FActions[1], itFont, SymbolFontSource(0xE74E, 16));
  FMenu->AddSeparator();
  FMenu->AddItem(&FActions[2], itNone, "");

  // Opens the menu at a point or beside a control and logs where it went.
  auto open = [this](TKxFlyoutDirection D, auto Where) {
    FMenu->SetFlyoutDirection(D);
    FMenu->Popup(this, FTitlebar->Dpi(), Where);
    if (TMenuFlyoutForm* f = FMenu->Form())
      Log("flyout " + std::to_string(f->Left()) + " " + std::to_string(f->Top()) + " " +
          std::to_string(f->Width()) + " " + std::to_string(f->Height()));
  };
  // These two wrappers fix the type of the target, a point or a control. They hold copies of the
  // opener, which captures just the form, so the button handlers can keep them after the
  // constructor ends.
  auto at = [open](TKxFlyoutDirection D, TPoint P) { open(D, P); };
  auto beside = [open](TKxFlyoutDirection D, TControl* C) { open(D, C); };
  AddButton("btnPointUp", "At a point, up", 16, 70, [at](TKxButton* B) {
    // The middle of the button's top edge in screen coordinates: a width of 160 gives x = 80
    // within the button.
    at(fdUp, B->ClientToScreen({B->Width() / 2, 0}));
  });
  AddButton("btnPointDown", "At a point, down", 186, 70, [at](TKxButton* B) {
    at(fdDown, B->ClientToScreen({B->Width() / 2, B->Height()}));
  });
  AddButton("btnBelow", "Below the button", 356, 70, [beside](TKxButton* B) { beside(fdDown, B); });
  AddButton("btnAbove", "Above the button", 526, 70, [beside](TKxButton* B) { beside(fdUp, B); });
  // Near each edge of the work area: the flyout flips and is pushed back onto it.
  AddButton("btnTopLeft", "Top-left edge", 16, 130, [at](TKxButton* B) {
    const TRect w = Screen::MonitorFromPoint(B->ClientToScreen({0, 0})).WorkareaRect;
    // Starts 20 pixels left of the work area and 5 below its top while opening upwards, so neither
    // direction has room.
    at(fdUp, {w.Left - 20, w.Top + 5});
  });
  AddButton("btnBottomRight", "Bottom-right edge", 186, 130, [at](TKxButton* B) {
    const TRect w = Screen::MonitorFromPoint(B->ClientToScreen({0, 0})).WorkareaRect;
    at(fdDown, {w.Right - 5, w.Bottom - 5});
  });
  AddButton("btnDialog1", "Dialog, one button", 16, 190, [this](TKxButton*) { Dialog(1); });
  AddButton("btnDialog2", "Dialog, two buttons", 186, 190, [this](TKxButton*) { Dialog(2); });
  AddButton("btnDialog3", "Dialog, three buttons", 356, 190, [this](TKxButton*) { Dialog(3); });
  FStyle->InitControl(this, FTitlebar->Dpi());
}

TChromeForm::~TChromeForm() {
  // Members die in reverse order of declaration, which would destroy the actions before the menu
  // that was given their addresses. Resetting the menu here, then the style, also ends both while
  // the form they were built with is still whole.
  FMenu.reset();
  FStyle.reset();
}

TKxButton* TChromeForm::AddButton(const std::string& Name, const std::string& Caption, int X, int Y,
                                  std::function<void(TKxButton*)> Click) {
  TKxButton* b = Adopt(std::make_unique<TKxButton>());
  b->SetName(Name);
  b->SetCaption(Caption);
  b->SetBounds(X, Y, 160, 38);
  // The handler belongs to the button it captures, so the pointer is good whenever the click
  // fires.
  b->OnClicked = [b, Click](TObject*) { Click(b); };
  FNamed.push_back(b);
  return b;
}

void TChromeForm::Dialog(int Buttons) {
  // One button shows just Close, two show Save and Cancel, and three add Don't save between them.
  // The result is logged as its number.
  const TKxContentDialogResult r = ShowContentDialog(
      TKxBackdropType::Mica, this, "Save changes?", Buttons > 1 ? "Your changes will be lost otherwise." : "",
      Buttons > 1 ? "Save" : "", Buttons > 2 ? "Don't save" : "", Buttons > 1 ? "Cancel" : "Close",
      Buttons > 1 ? 1 : 0, nullptr);
  Log("dialog result " + std::to_string(int(r)));
}
