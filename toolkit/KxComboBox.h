// A combo box: shows the chosen entry of a list of strings and opens a drop-down popup
// whose list lays the chosen entry over the box. Entries may be written name=value; the
// name is shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "toolkit/KxControl.h"
#include "toolkit/KxListView.h"

class TKxFormStyleBackdrop;

// The drop-down: a stay-on-top popup with a list view. It frees itself when it closes.
class TComboBoxPopupForm : public TCustomForm {
public:
  TComboBoxPopupForm();
  ~TComboBoxPopupForm() override;

  TKxListView* ListView() const { return FListView; }
  // The window style, made when the popup shows (null before).
  TKxFormStyleBackdrop* Style() const { return FStyle.get(); }
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value) { FDropDownCount = Value; }
  // Writes the entry to choose when shown; reads the list's selection.
  int ItemIndex() const { return FListView->ItemIndex(); }
  void SetItemIndex(int Value) { FItemIndex = Value; }
  // Fills, places (the chosen row over Control, on the work area) and shows the popup.
  void Popup(int Dpi, TControl* Control);
  // Hides, gives the focus back to the parent form and closes (the form then frees itself).
  void CloseUp();
  TCustomForm* PopupParent() const { return FPopupParent; }
  void SetPopupParent(TCustomForm* Value) { FPopupParent = Value; }

  std::vector<std::string> Items;
  TNotifyEvent OnItemSelect;
  TNotifyEvent OnClosed;

private:
  std::unique_ptr<TKxFormStyleBackdrop> FStyle;
  TKxListView* FListView = nullptr;
  int FDropDownCount = 8;
  int FItemIndex = -1;
  TCustomForm* FPopupParent = nullptr;
  bool FClosing = false;
  std::shared_ptr<bool> FAliveToken = std::make_shared<bool>(true);
};

class TKxComboBox : public TKxControl {
public:
  TKxComboBox();
  ~TKxComboBox() override;

  const std::vector<std::string>& Items() const { return FItems; }
  void SetItems(const std::vector<std::string>& Value) { FItems = Value; Invalidate(); }
  int ItemIndex() const { return FItemIndex; }
  // Stores and repaints; no range check, no event.
  void SetItemIndex(int Value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value) { FDropDownCount = Value; }
  // The whole entry at ItemIndex (not only its name); empty when nothing is chosen.
  std::string GetText() const;
  bool IsDropDownOpen() const { return FIsDropDownOpen; }
  // The open drop-down (null when closed).
  TComboBoxPopupForm* PopupForm() const { return FPopup; }
  // An entry's display text: the name of name=value when not empty, else the whole entry.
  static std::string DisplayText(const std::string& Entry);

  void Paint(TCanvas& Canvas) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;

  TNotifyEvent OnChange;

private:
  void DropDown();

  std::vector<std::string> FItems;
  int FDropDownCount = 8;
  int FItemIndex = -1;
  bool FIsDropDownOpen = false;
  TComboBoxPopupForm* FPopup = nullptr;
};
