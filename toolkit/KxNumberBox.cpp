/*
 * Keeps a number and its text in step. Typing passes the formatter's character filter, and each
 * text change is parsed into FValue and written back clamped and formatted. Keys, wheel and the
 * two buttons skip the parsing and step FValue through SetValue. A held button steps once at the
 * press, again after 400 ms and then every 50 ms, until the release stops the timer.
 */
#include "toolkit/KxNumberBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/TextEncoding.h"

std::string TIntegerFormatter::FormatDouble(double Value) {
  // nearbyint rounds halves to the even number in the default rounding mode: 2.5 gives "2" and 3.5
  // gives "4".
  return std::to_string(static_cast<long long>(std::nearbyint(Value)));
}

bool TIntegerFormatter::IsCharAllowed(char32_t C, const std::string& Text, int SelStart, int SelLen) {
  const bool minus = Text.find('-') != std::string::npos;
  bool a = C == U'\b' || C == U'-' || (C >= U'0' && C <= U'9');
  // With the caret in front of "-5" a typed 3 would make "3-5", so nothing may be inserted before
  // an existing minus.
  if (SelStart == 0 && SelLen == 0) a = a && !minus;
  if (C == U'-' && (minus || SelStart != 0)) a = false;
  return a;
}

TKxNumberBox::TKxNumberBox()
    : FNumberFormatter(std::make_unique<TIntegerFormatter>()), FTimer(std::make_unique<TTimer>()) {
  TKxEdit* e = Editor();
  e->OnKeyDown = [this](TObject*, std::uint16_t& Key, TShiftState) {
    switch (Key) {
      case VK_UP: SmallIncrement(); break;
      case VK_DOWN: SmallDecrement(); break;
      case VK_PRIOR: LargeIncrement(); break;
      case VK_NEXT: LargeDecrement(); break;
    }
  };
  e->OnKeyPress = [this](TObject*, char32_t& Key) {
    TKxEdit* ed = Editor();
    if (!FNumberFormatter->IsCharAllowed(Key, ed->Text(), ed->SelStart(), ed->SelLength())) Key = 0;
  };
  e->OnMouseWheel = [this](TObject*, TShiftState Shift, int Delta, TPoint, bool& Handled) {
    if (Delta > 0) (Shift & ssCtrl) ? LargeIncrement() : SmallIncrement();
    if (Delta < 0) (Shift & ssCtrl) ? LargeDecrement() : SmallDecrement();
    // Used up here, so a scrolling page around the box stays where it is.
    Handled = true;
  };
  e->OnExit = [this](TObject*) {
    ParseText();
    Invalidate();
  };
  FAllowScale = false;
  FDecButton = CreateButton();
  FDecButton->SetImageType(itFont);
  FDecButton->SetImageSource("Segoe MDL2 Assets,10," + Utf8(U'\uE015'));
  FIncButton = CreateButton();
  FIncButton->SetImageType(itFont);
  FIncButton->SetImageSource("Segoe MDL2 Assets,10," + Utf8(U'\uE014'));
  FAllowScale = true;
  for (auto [b, dir] : {std::pair{FIncButton, 1}, std::pair{FDecButton, -1}}) {
    b->OnMouseDown = [this, dir](TObject*, TMouseButton, TShiftState, int, int) { StartRepeat(dir); };
    b->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { FTimer->SetEnabled(false); };
  }
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer([this](TObject*) { TimerTick(); });
  SetValue(0);
}

// The timer's callback uses this object, so it is stopped before the members go.
TKxNumberBox::~TKxNumberBox() { FTimer->SetEnabled(false); }

void TKxNumberBox::SetValue(double X) {
  double v = std::min(X, FMaximum);
  // Applied last, so Minimum wins if the limits cross: with Minimum 20 and Maximum 10 the value
  // becomes 20.
  v = std::max(v, FMinimum);
  FValue = v;
  TKxEdit* e = Editor();
  const int caret = e->SelStart();
  e->SetText(FNumberFormatter->FormatDouble(v));
  // Puts the caret back where it was, since the text is replaced while the user may be typing in
  // it.
  e->SetSelStart(caret);
  Invalidate();
}

int TKxNumberBox::ValueInt() const { return int(std::nearbyint(FValue)); }

void TKxNumberBox::SetValueInt(int Value) {
  FValue = Value;
  Editor()->SetText(FNumberFormatter->FormatDouble(Value));
}

void TKxNumberBox::SetNumberFormatter(std::unique_ptr<TNumberFormatter> Value) {
  if (!Value) return;
  FNumberFormatter = std::move(Value);
  SetValue(FValue);
}

void TKxNumberBox::ParseText() {
  // strtod follows the process locale, like the text the user sees.
  const std::string t = Editor()->Text();
  char* end = nullptr;
  double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
  // The whole text must be a finite number: "12x", "inf" and an empty box all count as 0, which
  // SetValue then raises to Minimum if that is higher.
  if (t.empty() || end != t.c_str() + t.size() || !std::isfinite(v)) v = 0;
  SetValue(v);
}

void TKxNumberBox::Change(TObject* Sender) {
  // Parsed first, so that the base class handles the change with FValue already up to date.
  ParseText();
  TKxTextBox::Change(Sender);
}

void TKxNumberBox::StartRepeat(int Direction) {
  if (FTimer->Enabled()) return;
  FRepeatDirection = Direction;
  Direction > 0 ? SmallIncrement() : SmallDecrement();
  // Set at each press, because the ticks of the previous repeat left the interval at 50.
  FTimer->SetInterval(400);
  FTimer->SetEnabled(true);
}

void TKxNumberBox::TimerTick() {
  FRepeatDirection > 0 ? SmallIncrement() : SmallDecrement();
  FTimer->SetInterval(50);
}
