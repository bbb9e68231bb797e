/*
 * Drives the toggle switch, check box and hyperlink button through a form that has no window, and
 * checks their events, their state and what they hand to the painter. The switch and the check box
 * are wrapped in one set of callbacks, so a single test body runs over both. Controls are adopted
 * by the form, shown, and then fed mouse and key input in form coordinates. The hyperlink tests
 * replace the global shell launcher with one that writes to the same log as the click event, so
 * the log gives the order of the two.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "platform/Shell.h"
#include "tests/unit/toolkit/RecordingPainter.h"
#include "toolkit/KxCheckBox.h"
#include "toolkit/KxHyperlinkButton.h"
#include "toolkit/KxToggleSwitch.h"

namespace {

// The three toggling controls behave alike: any release after a press on them activates,
// Space activates on release, Enter does nothing.
struct TToggleKind {
  std::string Name;
  std::function<std::unique_ptr<TKxControl>()> Make;
  // Hooks the control's event; the callback gets the state at the time of the event.
  std::function<void(TKxControl*, std::function<void(bool)>)> Hook;
  std::function<bool(TKxControl*)> State;
  std::function<void(TKxControl*, bool)> Write;
};

// The casts below are unchecked, so Hook, State and Write may only get a control that came from
// Make of the same entry.
std::vector<TToggleKind> Kinds() {
  return {
      {"switch", [] { return std::make_unique<TKxToggleSwitch>(); },
       [](TKxControl* C, std::function<void(bool)> F) {
         auto* t = static_cast<TKxToggleSwitch*>(C);
         // The state is read inside the event, so a control that raised it before changing would
         // report the old value and fail the order check.
         t->OnToggled = [t, F](TObject*) { F(t->IsOn()); };
       },
       [](TKxControl* C) { return static_cast<TKxToggleSwitch*>(C)->IsOn(); },
       [](TKxControl* C, bool V) { static_cast<TKxToggleSwitch*>(C)->SetIsOn(V); }},
      {"checkbox", [] { return std::make_unique<TKxCheckBox>(); },
       [](TKxControl* C, std::function<void(bool)> F) {
         auto* t = static_cast<TKxCheckBox*>(C);
         t->OnClicked = [t, F](TObject*) { F(t->Checked()); };
       },
       [](TKxControl* C) { return static_cast<TKxCheckBox*>(C)->Checked(); },
       [](TKxControl* C, bool V) { static_cast<TKxCheckBox*>(C)->SetChecked(V); }},
  };
}

class KxToggleTest : public ::testing::Test {
protected:
  // Declared before Form so that the windowless factory is in place when the form is built and is
  // removed only after the form is gone.
  THeadlessForms Headless;
  TCustomForm Form;
  void SetUp() override { Form.SetBounds(0, 0, 400, 300); }
};

TEST_F(KxToggleTest, PointerAndKeyActivationRaiseTheEventAfterTheChange) {
  for (const TToggleKind& k : Kinds()) {
    SCOPED_TRACE(k.Name);
    TKxControl* c = Form.Adopt(k.Make());
    // Only the position changes; at (10, 10) the point (15, 15) is inside either control, and
    // (390, 290) is outside both.
    c->SetBounds(10, 10, c->Width(), c->Height());
    std::vector<bool> events;
    k.Hook(c, [&](bool State) { events.push_back(State); });
    Form.Show();
    // Right button.
    Form.DispatchMouseDown(TMouseButton::mbRight, 0, {15, 15});
    Form.DispatchMouseUp(TMouseButton::mbRight, 0, {15, 15});
    // Left press inside, release far outside.
    Form.DispatchMouseDown(TMouseButton::mbLeft, 0, {15, 15});
    Form.DispatchMouseUp(TMouseButton::mbLeft, 0, {390, 290});
    // Both controls start off, so the right click gives true and the left one false.
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    // Enter does nothing; a held Space activates once, at release.
    c->SetFocus();
    Form.DispatchKeyDown(VK_RETURN, 0);
    Form.DispatchKeyUp(VK_RETURN, 0);
    // Four downs without an up imitate key repeat; the count must stay at 2 until the release.
    for (int i = 0; i < 4; ++i) Form.DispatchKeyDown(VK_SPACE, 0);
    EXPECT_EQ(events.size(), 2u);
    Form.DispatchKeyUp(VK_SPACE, 0);
    EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(k.State(c));
    // Writing the state from code changes the look only.
    Form.Update();
    // The update just before leaves nothing to repaint, so a dirty area afterwards comes from this
    // write.
    k.Write(c, false);
    EXPECT_FALSE(k.State(c));
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FALSE(Form.DirtyRect().IsEmpty());
    Form.Hide();
    // The hook refers to the local events vector, and the next kind is placed at the same spot, so
    // this control has to go before the loop turns.
    Form.FreeOwned(c);
  }
}

TEST_F(KxToggleTest, SizesAndTextsAfterConstruction) {
  TKxToggleSwitch t;
  EXPECT_EQ(t.Width(), 86);
  EXPECT_EQ(t.Height(), 36);
  EXPECT_FALSE(t.IsOn());
  EXPECT_TRUE(t.TabStop());
  TKxCheckBox c;
  EXPECT_EQ(c.Width(), 167);
  EXPECT_EQ(c.Height(), 38);
  EXPECT_EQ(c.Caption(), "CheckBox");
}

TEST_F(KxToggleTest, PaintHandsStateAndOnOffTextToThePainter) {
  // Must be installed before Show, whose first paint is what the test reads.
  TRecordingScope rec;
  auto* t = Form.Adopt(std::make_unique<TKxToggleSwitch>());
  auto* c = Form.Adopt(std::make_unique<TKxCheckBox>());
  // Below the switch, which is 36 high, so that the two do not overlap.
  c->SetTop(50);
  c->SetCaption("Remember");
  c->SetChecked(true);
  c->SetEnabled(false);
  Form.Show();
  ASSERT_EQ(rec.P->Calls.size(), 2u);
  EXPECT_EQ(rec.P->Calls[0].Op, "DrawToggle");
  EXPECT_EQ(rec.P->Calls[0].Text, "Off");
  EXPECT_EQ(rec.P->Calls[0].R, Rect(0, 0, 86, 36));
  EXPECT_EQ(rec.P->Calls[0].State.Focus, fsKeyboard);  // the first tab stop got the focus
  EXPECT_EQ(rec.P->Calls[1].Op, "DrawCheckBox");
  EXPECT_EQ(rec.P->Calls[1].Text, "Remember");
  EXPECT_TRUE(rec.P->Calls[1].On);
  EXPECT_FALSE(rec.P->Calls[1].State.Enabled);
  t->SetIsOn(true);
  // Drops the first paint, so entry 0 is the switch drawn again with its new state.
  rec.P->Calls.clear();
  Form.Update();
  ASSERT_FALSE(rec.P->Calls.empty());
  EXPECT_EQ(rec.P->Calls[0].Text, "On");
  EXPECT_TRUE(rec.P->Calls[0].On);
}

class KxHyperlinkTest : public KxToggleTest {
protected:
  std::vector<std::string> Log;
  void SetUp() override {
    KxToggleTest::SetUp();
    Shell::SetLauncherForTesting([this](const std::string& U) {
      Log.push_back("open " + U);
      return true;
    });
  }
  // The launcher holds a pointer to this fixture and would outlive it if it stayed installed.
  void TearDown() override { Shell::SetLauncherForTesting(nullptr); }
};

TEST_F(KxHyperlinkTest, OpensTheUrlThenRaisesOnClicked) {
  auto* l = Form.Adopt(std::make_unique<TKxHyperlinkButton>());
  l->OnClicked = [this](TObject*) { Log.push_back("clicked"); };
  EXPECT_EQ(l->Cursor(), crHandPoint);
  EXPECT_EQ(l->Caption(), "URL");
  Form.Show();
  // Empty Url: only the event.
  Form.DispatchMouseDown(TMouseButton::mbLeft, 0, {5, 5});
  Form.DispatchMouseUp(TMouseButton::mbLeft, 0, {5, 5});
  EXPECT_EQ(Log, (std::vector<std::string>{"clicked"}));
  Log.clear();
  l->SetUrl("https://example.org/about");
  Form.DispatchMouseDown(TMouseButton::mbRight, 0, {5, 5});
  Form.DispatchMouseUp(TMouseButton::mbRight, 0, {300, 5});  // any button, anywhere
  Form.DispatchKeyUp(VK_RETURN, 0);                          // Enter does not activate
  Form.DispatchKeyDown(VK_SPACE, 0);
  Form.DispatchKeyUp(VK_SPACE, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"open https://example.org/about", "clicked",
                                           "open https://example.org/about", "clicked"}));
}

TEST_F(KxHyperlinkTest, OtherSchemesAreRefusedButTheClickStillCounts) {
  auto* l = Form.Adopt(std::make_unique<TKxHyperlinkButton>());
  l->OnClicked = [this](TObject*) { Log.push_back("clicked"); };
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share"}) {
    l->SetUrl(url);
    // Calls the handler directly, with no press and no shown form. A log of three clicks and no
    // open entry shows that the launcher was not reached.
    l->MouseUp(TMouseButton::mbLeft, 0, 1, 1);
  }
  EXPECT_EQ(Log, (std::vector<std::string>{"clicked", "clicked", "clicked"}));
}

}  // namespace
