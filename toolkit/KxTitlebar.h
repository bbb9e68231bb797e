// The title bar that replaces the system caption: back button, icon, caption and the
// three caption buttons. Dragging it moves the window, a double click maximizes, and the
// right button opens the window menu.
#pragma once

#include <memory>
#include <string>

#include "forms/Actions.h"
#include "forms/Form.h"
#include "toolkit/KxFormStyleBackdrop.h"
#include "toolkit/KxPanel.h"

class TKxAppBarButton;
class TKxImage;
class TKxMenuFlyout;
class TKxSystemButton;
class TKxTextBlock;

class TKxTitlebar : public TKxPanel, public IKxFrameTitle {
public:
  TKxTitlebar();
  ~TKxTitlebar() override;

  bool ShowMinimize() const;
  void SetShowMinimize(bool Value);
  bool ShowMaximize() const;
  void SetShowMaximize(bool Value);
  bool ShowClose() const;
  void SetShowClose(bool Value);
  bool ShowBack() const;
  void SetShowBack(bool Value);
  bool ShowIcon() const;
  void SetShowIcon(bool Value);
  bool ShowCaption() const;
  void SetShowCaption(bool Value);
  const std::string& Caption() const;
  void SetCaption(const std::string& Value);
  TKxImageType ImageType() const;
  void SetImageType(TKxImageType Value);
  const std::string& ImageSource() const;
  void SetImageSource(const std::string& Value);
  // Read from the close button; written to all three caption buttons.
  bool Active() const;
  void SetActive(bool Value) override;
  bool CloseOnItconDblClick() const { return FCloseOnItconDblClick; }
  void SetCloseOnItconDblClick(bool Value) { FCloseOnItconDblClick = Value; }
  bool IsFullScreen() const { return FIsFullScreen; }

  void ToggleFullScreen();
  // The window menu at the pointer: Restore, Move, Size, Minimize, Maximize, Close.
  void ShowSystemMenu();
  // The window menu while it is open (tests), else null.
  TKxMenuFlyout* SystemMenu() const { return FSystemMenu.get(); }

  // The maximize glyph and full screen follow the form's window state.
  void UpdateWindowState() override;

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  TNotifyEvent OnBackClicked;

  TKxImage* imgIcon;
  TKxTextBlock* lblCaption;
  TKxSystemButton* btnClose;
  TKxSystemButton* btnMaximize;
  TKxSystemButton* btnMinimize;
  TKxAppBarButton* btnBack;

  // The bar is resized before its buttons are scaled: they are packed again afterwards.
  void ChangeScale(int M, int D) override;

protected:
  void Resize() override;

private:
  void ArrangeControls();
  TCustomForm* Form() const;

  bool FIsFullScreen = false;
  TBorderStyle OldBorderStyle = TBorderStyle::bsSizeable;
  bool FCloseOnItconDblClick = true;
  bool FBuilt = false;
  std::unique_ptr<TKxMenuFlyout> FSystemMenu;
  TAction FMenuActions[6];
};
