// The command-bar button: a glyph with an optional caption, optionally bound to an action.
#pragma once

#include <memory>
#include <string>

#include "forms/Actions.h"
#include "toolkit/KxControl.h"
#include "toolkit/KxGlyph.h"

class TKxAppBarButton : public TKxControl {
public:
  TKxAppBarButton();
  ~TKxAppBarButton() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& V);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool V);
  // Not owned; the caption is taken from the action once, when it is bound.
  TAction* Action() const { return FAction; }
  void SetAction(TAction* V);
  TKxImageType ImageType() const { return FImage->ImageType(); }
  void SetImageType(TKxImageType V);
  const std::string& ImageSource() const { return FImage->ImageSource(); }
  void SetImageSource(const std::string& V);
  const std::string& ImageOptions() const { return FImage->ImageOptions(); }
  void SetImageOptions(const std::string& V);
  TKxGlyph& Image() const { return *FImage; }

  // Width := calc(3) + glyph + caption + calc(3) while AutoSize is set.
  virtual void UpdateAutoSize();
  // OnClicked first, then the action's Execute.
  virtual void Click();
  // The height at 96 DPI that containers scale.
  virtual int GetDpiIndependentHeight() { return 42; }

  void Paint(TCanvas& Canvas) override;
  void SetDpi(int Value) override;
  void SetParent(TWinControl* AParent) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;

  TNotifyEvent OnClicked;

protected:
  void Resize() override;

private:
  std::string FCaption = "Btn";
  bool FAutoSize = true;
  bool FShowCaption = true;
  TAction* FAction = nullptr;
  std::unique_ptr<TKxGlyph> FImage;
};
