// Hint (tooltip) windows: a popup form that shows one text, and the process's one
// hint window, made from the installed hint window class.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "forms/Form.h"

class THintWindow : public TCustomForm {
public:
  THintWindow();
  // The window size that shows Hint wrapped at MaxWidth, placed at the origin.
  virtual TRect CalcHintRect(int MaxWidth, const std::string& Hint);
  // Shows Hint in Rect (screen coordinates) without taking the focus.
  virtual void ActivateHint(const TRect& Rect, const std::string& Hint);
  void ReleaseHandle() { Hide(); }
  // The pixel size of the hint font (9 points at the screen's DPI).
  int FontSize() const;

  void Paint(TCanvas& Canvas) final;

protected:
  // The whole window (its frame), then the client rectangle inside the one-pixel frame.
  virtual void NCPaint(TCanvas& Canvas);
  virtual void ClientPaint(TCanvas& Canvas);
};

using THintWindowFactory = std::function<std::unique_ptr<THintWindow>()>;
// Installs the class of the process's hint window (the current one is dropped).
void SetHintWindowClass(THintWindowFactory Factory);
template <class T>
void SetHintWindowClass() {
  SetHintWindowClass([] { return std::unique_ptr<THintWindow>(std::make_unique<T>()); });
}

// Shows Text in the hint window just below ScreenPos, kept on the monitor's work area.
void ShowHintAt(TPoint ScreenPos, const std::string& Text);
void HideHint();
// The hint window while one exists (tests).
THintWindow* CurrentHintWindow();
