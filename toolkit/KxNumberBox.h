// A text box for numbers: clamps to Minimum..Maximum, steps with keys, wheel and two
// repeat buttons, filters typed characters and formats through a replaceable formatter.
#pragma once

#include <memory>
#include <string>

#include "platform/Timer.h"
#include "toolkit/KxTextBox.h"

class TNumberFormatter {
public:
  virtual ~TNumberFormatter() = default;
  virtual std::string FormatDouble(double Value) = 0;
  // Whether C may be typed into Text with the caret at SelStart and SelLen selected.
  virtual bool IsCharAllowed(char32_t C, const std::string& Text, int SelStart, int SelLen) = 0;
};

// Whole numbers: digits, Backspace and one leading minus sign.
class TIntegerFormatter : public TNumberFormatter {
public:
  std::string FormatDouble(double Value) override;
  bool IsCharAllowed(char32_t C, const std::string& Text, int SelStart, int SelLen) override;
};

class TKxNumberBox : public TKxTextBox {
public:
  TKxNumberBox();
  ~TKxNumberBox() override;

  double Value() const { return FValue; }
  // Clamps (Maximum first, then Minimum) and writes the formatted text.
  void SetValue(double X);
  int ValueInt() const;
  // Stores without clamping; the text change that follows clamps.
  void SetValueInt(int Value);
  double Minimum() const { return FMinimum; }
  void SetMinimum(double V) { FMinimum = V; }
  double Maximum() const { return FMaximum; }
  void SetMaximum(double V) { FMaximum = V; }
  double SmallChange() const { return FSmallChange; }
  void SetSmallChange(double V) { FSmallChange = V; }
  double LargeChange() const { return FLargeChange; }
  void SetLargeChange(double V) { FLargeChange = V; }
  TNumberFormatter& NumberFormatter() const { return *FNumberFormatter; }
  void SetNumberFormatter(std::unique_ptr<TNumberFormatter> Value);
  TKxAppBarButton* IncButton() const { return FIncButton; }
  TKxAppBarButton* DecButton() const { return FDecButton; }
  TTimer& Timer() const { return *FTimer; }
  // The repeat timer's tick: one step, then the fast interval.
  void TimerTick();

  void SmallIncrement() { SetValue(std::min(FMaximum, FValue + FSmallChange)); }
  void SmallDecrement() { SetValue(std::max(FMinimum, FValue - FSmallChange)); }
  void LargeIncrement() { SetValue(std::min(FMaximum, FValue + FLargeChange)); }
  void LargeDecrement() { SetValue(std::max(FMinimum, FValue - FLargeChange)); }

protected:
  void Change(TObject* Sender) override;

private:
  void StartRepeat(int Direction);
  void ParseText();

  double FValue = 0;
  double FMinimum = 0;
  double FMaximum = 10000;
  double FSmallChange = 1;
  double FLargeChange = 10;
  std::unique_ptr<TNumberFormatter> FNumberFormatter;
  std::unique_ptr<TTimer> FTimer;
  TKxAppBarButton* FIncButton = nullptr;
  TKxAppBarButton* FDecButton = nullptr;
  int FRepeatDirection = 0;
};
