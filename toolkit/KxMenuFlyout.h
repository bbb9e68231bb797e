// The toolkit's popup menu: a stack of command-bar buttons in a small popup form placed
// beside a control or at a screen point, kept on the work area, closed by a choice,
// Escape or a click elsewhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/Actions.h"
#include "forms/Form.h"
#include "toolkit/KxAppBarButton.h"

class TKxFormStyleBackdrop;
class TKxMenuFlyout;

// The display text of a shortcut: "Shift+Ctrl+S", "F13", "Num5"; empty for 0 and for a
// key without a name.
std::string FormatShortcut(TShortCut ShortCut);

// A menu entry: a command-bar button that also shows its action's shortcut.
class TKxMenuItemButton : public TKxAppBarButton {
public:
  void UpdateAutoSize() override;
  void Paint(TCanvas& Canvas) override;
};

// A line between menu entries (Horizontal) or command-bar buttons (Vertical).
class TKxAppBarSeparator : public TKxAppBarButton {
public:
  TKxAppBarSeparator();
  TKxOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TKxOrientation Value);

  void Paint(TCanvas& Canvas) override;
  void UpdateAutoSize() override;
  void Click() override {}
  int GetDpiIndependentHeight() override { return 5; }

private:
  TKxOrientation FOrientation = TKxOrientation::Vertical;
};

// The popup form of one Popup call; it frees itself when it closes.
class TMenuFlyoutForm : public TCustomForm {
public:
  TMenuFlyoutForm();
  ~TMenuFlyoutForm() override;

  TKxFlyoutDirection FlyoutDirection() const { return FFlyoutDirection; }
  void SetFlyoutDirection(TKxFlyoutDirection Value) { FFlyoutDirection = Value; }
  bool UseControlWidth() const { return FUseControlWidth; }
  void SetUseControlWidth(bool Value) { FUseControlWidth = Value; }

  // Sizes the items, places the form and shows it.
  void Popup(TPoint Pos);
  void Popup(TControl* Control);
  // Closes the form after the current event (a posted close message).
  void PostClose();

  void KeyPress(char32_t& Key) override;

private:
  friend class TKxMenuFlyout;
  void PlaceAndShow(TControl* Control, TPoint Pos);

  std::unique_ptr<TKxFormStyleBackdrop> FStyle;
  TKxFlyoutDirection FFlyoutDirection = fdUp;
  bool FUseControlWidth = false;
  bool FClosePosted = false;
  TKxMenuFlyout* FFlyout = nullptr;  // the flyout whose items are on the form
};

// The items of a flyout, in order; an owning list frees its items when cleared or
// destroyed (also a button given to AddItem).
class TKxMenuItems {
public:
  explicit TKxMenuItems(bool OwnsObjects) : FOwnsObjects(OwnsObjects) {}
  ~TKxMenuItems() { Clear(); }
  TKxMenuItems(const TKxMenuItems&) = delete;
  TKxMenuItems& operator=(const TKxMenuItems&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TKxAppBarButton* operator[](int I) const { return FItems[static_cast<std::size_t>(I)]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  void Add(TKxAppBarButton* Item) { FItems.push_back(Item); }
  void Clear();

private:
  bool FOwnsObjects;
  std::vector<TKxAppBarButton*> FItems;
};

class TKxMenuFlyout : public TObject {
public:
  // Owner (may be null) gives the DPI of new items when it lies on a form.
  explicit TKxMenuFlyout(TControl* AOwner = nullptr) : TKxMenuFlyout(AOwner, true) {}
  TKxMenuFlyout(TControl* AOwner, bool OwnsObjects);
  ~TKxMenuFlyout() override;
  TKxMenuFlyout(const TKxMenuFlyout&) = delete;
  TKxMenuFlyout& operator=(const TKxMenuFlyout&) = delete;

  TKxMenuItems& Items() { return FItems; }
  TKxFlyoutDirection FlyoutDirection() const { return FFlyoutDirection; }
  void SetFlyoutDirection(TKxFlyoutDirection Value) { FFlyoutDirection = Value; }
  bool UseControlWidth() const { return FUseControlWidth; }
  void SetUseControlWidth(bool Value) { FUseControlWidth = Value; }
  TControl* Owner() const { return FOwner; }

  // A menu entry bound to Action (not owned), with a glyph; a click on it closes the
  // flyout after the action ran.
  TKxMenuItemButton* AddItem(TAction* Action, TKxImageType ImageType, const std::string& ImageSource);
  // Appended as it is: clicking it does not close the flyout.
  void AddItem(TKxAppBarButton* Button);
  TKxAppBarSeparator* AddSeparator();

  // Shows the items at Pos (screen coordinates): above it for fdUp, below for fdDown.
  // Nothing happens while there are no items.
  void Popup(TCustomForm* PopupParent, int Dpi, TPoint Pos);
  // Shows the items above (fdUp) or below (fdDown) Control, centred on it.
  void Popup(TCustomForm* PopupParent, int Dpi, TControl* Control);
  // The open form, or null.
  TMenuFlyoutForm* Form() const { return FForm; }

private:
  friend class TMenuFlyoutForm;
  TMenuFlyoutForm* BuildForm(TCustomForm* PopupParent, int Dpi);
  void ItemClick(TObject* Sender);

  TControl* FOwner;
  TKxMenuItems FItems;
  TKxFlyoutDirection FFlyoutDirection = fdUp;
  bool FUseControlWidth = false;
  TMenuFlyoutForm* FForm = nullptr;
};

// Opens Flyout at the screen point P at the DPI of P's monitor, for the form its
// owner lies on.
void ShowMenuFlyoutAt(TKxMenuFlyout* Flyout, TPoint P);
