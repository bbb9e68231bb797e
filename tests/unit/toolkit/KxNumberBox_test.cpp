#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "forms/Form.h"
#include "tests/unit/toolkit/RecordingPainter.h"
#include "toolkit/KxNumberBox.h"
#include "toolkit/KxTextBox.h"

namespace {

// The text a selection hands out right now.
std::string ClipboardText(TSelection Which) {
  std::string got = "(no answer)";
  Clipboard::Current().RequestText(Which, [&](const std::string& T) { got = T; });
  return got;
}

// A clipboard whose owner answers only when the test says so, as an X owner does.
class TSlowClipboard : public IClipboard {
public:
  std::string Offered[2];
  std::vector<std::pair<TSelection, TTextHandler>> Waiting;
  void SetText(TSelection Which, const std::string& Text) override { Offered[int(Which)] = Text; }
  void RequestText(TSelection Which, TTextHandler Done) override { Waiting.emplace_back(Which, std::move(Done)); }
};

class KxEditorsTest : public ::testing::Test {
protected:
  THeadlessForms Headless;
  TCustomForm Form;
  void SetUp() override {
    Form.SetBounds(0, 0, 400, 300);
    Form.Show();
  }
  TKxNumberBox* Number(double Min, double Max) {
    auto* n = Form.Adopt(std::make_unique<TKxNumberBox>());
    n->SetBounds(10, 10, 150, 38);
    n->SetMinimum(Min);
    n->SetMaximum(Max);
    n->Editor()->SetFocus();
    return n;
  }
  void Type(const std::string& S) {
    for (char c : S) Form.DispatchKeyPress(char32_t(c));
  }
  void Key(std::uint16_t K, TShiftState S = 0) {
    Form.DispatchKeyDown(K, S);
    Form.DispatchKeyUp(K, S);
  }
};

TEST(IntegerFormatter, CharacterFilterAndFormat) {
  TIntegerFormatter f;
  struct Case {
    char32_t C;
    const char* Text;
    int SelStart, SelLen;
    bool Allowed;
  } cases[] = {
      {'5', "", 0, 0, true},     {'-', "", 0, 0, true},     {'-', "12", 1, 0, false},  // minus only first
      {'-', "-5", 0, 0, false},  {'-', "-5", 0, 2, false},  {'7', "-5", 0, 0, false},  // not before a minus
      {'7', "-5", 2, 0, true},   {'\b', "-5", 2, 0, true},  {'7', "-5", 0, 2, true},   // replacing it is fine
      {'a', "", 0, 0, false},    {'.', "1", 1, 0, false},   {'\r', "1", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.C) << " in '" << c.Text << "' at " << c.SelStart);
    EXPECT_EQ(f.IsCharAllowed(c.C, c.Text, c.SelStart, c.SelLen), c.Allowed);
  }
  EXPECT_EQ(f.FormatDouble(2.5), "2");  // halves to even
  EXPECT_EQ(f.FormatDouble(3.5), "4");
  EXPECT_EQ(f.FormatDouble(-7.2), "-7");
}

TEST_F(KxEditorsTest, TypingClampsAtOnceAndNonNumbersGiveZero) {
  TKxNumberBox* n = Number(0, 100);
  std::vector<TObject*> senders;
  n->OnChange = [&](TObject* S) { senders.push_back(S); };
  n->Editor()->SelectAll();
  Type("250");
  EXPECT_EQ(n->Text(), "100");
  EXPECT_EQ(n->Value(), 100);
  ASSERT_FALSE(senders.empty());
  EXPECT_EQ(senders.back(), n->Editor());
  n->Editor()->SelectAll();
  Type("x");  // refused by the filter: nothing changes
  EXPECT_EQ(n->Text(), "100");
  // Pasted letters are filtered as typed ones.
  Clipboard::Current().SetText(TSelection::slClipboard, "4a2");
  n->Editor()->SelectAll();
  Key('V', ssCtrl);
  EXPECT_EQ(n->Text(), "42");
  // A lone minus sign is not a number.
  n->SetMinimum(-50);
  n->Editor()->SelectAll();
  Type("-");
  EXPECT_EQ(n->Text(), "0");
  // '-' after position 0 is refused.
  n->Editor()->SetSelStart(1);
  Type("-");
  EXPECT_EQ(n->Text(), "0");
}

TEST_F(KxEditorsTest, StepsByKeysWheelAndRepeatButtons) {
  TKxNumberBox* n = Number(0, 100);
  n->SetSmallChange(5);
  n->SetLargeChange(10);
  struct Step {
    const char* Name;
    std::function<void()> Do;
    double Expect;
  } steps[] = {
      {"set 100", [&] { n->SetValue(100); }, 100},
      {"up at max", [&] { Key(VK_UP); }, 100},
      {"down", [&] { Key(VK_DOWN); }, 95},
      {"set 5", [&] { n->SetValue(5); }, 5},
      {"pgdn", [&] { Key(VK_NEXT); }, 0},
      {"pgup", [&] { Key(VK_PRIOR); }, 10},
      {"wheel up", [&] { Form.DispatchMouseWheel(0, 120, {40, 25}); }, 15},
      {"ctrl wheel up", [&] { Form.DispatchMouseWheel(ssCtrl, 120, {40, 25}); }, 25},
      {"ctrl wheel down", [&] { Form.DispatchMouseWheel(ssCtrl, -120, {40, 25}); }, 15},
      {"value int 500", [&] { n->SetValueInt(500); }, 100},
      {"set -3", [&] { n->SetValue(-3); }, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    s.Do();
    EXPECT_EQ(n->Value(), s.Expect);
    EXPECT_EQ(n->Text(), std::to_string(int(s.Expect)));
  }
  // Repeat: one step at the press, 400 ms first, 50 ms after the first tick, stop on release.
  const TPoint inc = n->ClientToForm({n->IncButton()->Left() + 5, n->IncButton()->Top() + 5});
  Form.DispatchMouseDown(TMouseButton::mbLeft, 0, inc);
  EXPECT_EQ(n->Value(), 5);
  EXPECT_TRUE(n->Timer().Enabled());
  EXPECT_EQ(n->Timer().Interval(), 400u);
  n->TimerTick();
  EXPECT_EQ(n->Value(), 10);
  EXPECT_EQ(n->Timer().Interval(), 50u);
  Form.DispatchMouseUp(TMouseButton::mbLeft, 0, inc);
  EXPECT_FALSE(n->Timer().Enabled());
  const TPoint dec = n->ClientToForm({n->DecButton()->Left() + 5, n->DecButton()->Top() + 5});
  EXPECT_GT(n->IncButton()->Left(), 0);
  EXPECT_LT(n->IncButton()->Left(), n->DecButton()->Left());  // decrement is rightmost
  Form.DispatchMouseDown(TMouseButton::mbLeft, 0, dec);
  EXPECT_EQ(n->Value(), 5);
  Form.DispatchMouseUp(TMouseButton::mbLeft, 0, dec);
}

TEST_F(KxEditorsTest, EditorCaretSelectionAndClipboard) {
  auto* t = Form.Adopt(std::make_unique<TKxTextBox>());
  t->SetBounds(10, 60, 200, 38);
  int changes = 0;
  t->OnChange = [&](TObject* S) {
    EXPECT_EQ(S, t->Editor());
    ++changes;
  };
  t->Editor()->SetFocus();
  Type("hello world");
  EXPECT_EQ(t->Text(), "hello world");
  EXPECT_EQ(changes, 11);
  TKxEdit* e = t->Editor();
  Key(VK_HOME);
  Key(VK_RIGHT, ssShift);
  Key(VK_RIGHT, ssShift);
  EXPECT_EQ(e->SelText(), "he");
  Key('X', ssCtrl);
  EXPECT_EQ(t->Text(), "llo world");
  Key(VK_END);
  Key('V', ssCtrl);
  EXPECT_EQ(t->Text(), "llo worldhe");
  Type("\b\b");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(t->Text(), "lo world");
  Key(VK_END, ssShift);
  Key('C', ssCtrl);
  EXPECT_EQ(ClipboardText(TSelection::slClipboard), "lo world");
  Type("!");  // replaces the selection
  EXPECT_EQ(t->Text(), "!");
  // Non-ASCII text keeps whole characters.
  t->SetText("grün");
  Type("\b");
  EXPECT_EQ(t->Text(), "grü");
  // Pointer: a press on the frame puts the caret after the last character.
  e->SetSelStart(0);
  Form.DispatchMouseDown(TMouseButton::mbLeft, 0, {12, 62});
  Form.DispatchMouseUp(TMouseButton::mbLeft, 0, {12, 62});
  EXPECT_EQ(e->SelStart(), 3);
  EXPECT_EQ(e->SelLength(), 0);
  // A drag inside the editor selects from the press to the pointer, and offers it as the
  // primary selection.
  Form.DispatchMouseDown(TMouseButton::mbLeft, 0, e->ClientToForm({0, 5}));
  Form.DispatchMouseMove(ssLeft, e->ClientToForm({e->XOfChar(2), 5}));
  Form.DispatchMouseUp(TMouseButton::mbLeft, 0, e->ClientToForm({e->XOfChar(2), 5}));
  EXPECT_EQ(e->SelText(), "gr");
  EXPECT_EQ(ClipboardText(TSelection::slPrimary), "gr");
  EXPECT_EQ(ClipboardText(TSelection::slClipboard), "lo world");  // copying is separate
  // The painter colours the editor.
  TCanvas c(400, 300);
  Form.PaintTo(c, Form.ClientRect());
  EXPECT_EQ(e->Color(), 0xFFFFFFu);  // focused, light
  t->SetEnabled(false);
  EXPECT_FALSE(e->Enabled());
  Form.PaintTo(c, Form.ClientRect());
  EXPECT_EQ(e->Color(), 0xF6F6F6u);
}

TEST_F(KxEditorsTest, PastedTextArrivesLaterAndOnlyWhileTheEditorLives) {
  auto slow = std::make_unique<TSlowClipboard>();
  TSlowClipboard* clip = slow.get();
  Clipboard::Install(std::move(slow));
  TKxNumberBox* n = Number(0, 1000);
  TKxEdit* e = n->Editor();
  e->SelectAll();
  Key('V', ssCtrl);
  ASSERT_EQ(clip->Waiting.size(), 1u);
  EXPECT_EQ(clip->Waiting[0].first, TSelection::slClipboard);
  EXPECT_EQ(n->Text(), "0");  // nothing yet
  clip->Waiting[0].second("7x5\n");  // through the filter: letters and the line break go
  EXPECT_EQ(n->Text(), "75");
  // Shift+Home selects and offers the selection; a middle click pastes the primary text
  // where it was pressed.
  Key(VK_HOME, ssShift);
  EXPECT_EQ(clip->Offered[int(TSelection::slPrimary)], "75");
  EXPECT_EQ(clip->Offered[int(TSelection::slClipboard)], "");
  Form.DispatchMouseDown(TMouseButton::mbMiddle, 0, e->ClientToForm({e->XOfChar(1), 5}));
  Form.DispatchMouseUp(TMouseButton::mbMiddle, 0, e->ClientToForm({e->XOfChar(1), 5}));
  ASSERT_EQ(clip->Waiting.size(), 2u);
  EXPECT_EQ(clip->Waiting[1].first, TSelection::slPrimary);
  clip->Waiting[1].second("3");
  EXPECT_EQ(n->Text(), "735");
  // An answer for an editor that is gone is dropped.
  Key('V', ssCtrl);
  ASSERT_EQ(clip->Waiting.size(), 3u);
  Form.FreeOwned(n);
  clip->Waiting[2].second("9");
}

}  // namespace
