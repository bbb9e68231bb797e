// The gallery's second window: list and grid views, combo box, text and number boxes,
// scroll box, scroll bar and splitter. State changes go to OnLog, one line each.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "toolkit/KxComboBox.h"
#include "toolkit/KxGridView.h"
#include "toolkit/KxListView.h"
#include "toolkit/KxNumberBox.h"
#include "toolkit/KxScrollBox.h"
#include "toolkit/KxSplitter.h"
#include "toolkit/KxTextBox.h"

class TViewsForm : public TCustomForm {
public:
  TViewsForm();
  std::function<void(const std::string&)> OnLog;

  void ApplyDark(bool Dark);
  void ApplyDpi(int Dpi);
  // Named controls with their rectangles in form coordinates.
  std::vector<std::pair<std::string, TRect>> Rects() const;

  TKxListView* lvItems = nullptr;
  TKxGridView* grdColors = nullptr;
  TKxComboBox* cmbTheme = nullptr;
  TKxTextBox* edtName = nullptr;
  TKxNumberBox* edtPercent = nullptr;
  TKxScrollBox* sbPages = nullptr;

private:
  void Log(const std::string& Line) {
    if (OnLog) OnLog(Line);
  }
  template <class T>
  T* Add(TWinControl* Parent, const std::string& Name, int X, int Y, int W, int H);

  std::vector<TControl*> FNamed;
  TKxPanel* FPage = nullptr;
  int FDpi = 96;
};
