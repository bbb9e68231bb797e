/*
 * Drives forms without a real window: tests pass pointer and key events to the Dispatch methods
 * and compare the lines that probe controls log. The fixture's factory gives forms a TFakeWindow,
 * which reports repaint areas and the cursor back to the fixture. Later tests cover the modal
 * loop, key mapping, monitor lookup and the links the shell will open. The window factory, monitor
 * list, link launcher and document folder are shared by the whole process, so whoever replaces one
 * must reset it before the objects it refers to are gone.
 */
#include <gtest/gtest.h>

#include "BuildInfo.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "platform/Canvas.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "platform/Input.h"
#include "platform/MainLoop.h"
#include "platform/Screen.h"
#include "platform/Shell.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

// Records what the form asks of its window.
struct TFakeWindow : TFormWindow {
  // Both pointers lead into the fixture, which destroys its form, and with it this window, before
  // its own members go.
  std::vector<TRect>* Presented;
  TCursor* Cursor;
  TFakeWindow(std::vector<TRect>* P, TCursor* C) : Presented(P), Cursor(C) {}
  void SetBounds(const TRect&) override {}
  void SetVisible(bool) override {}
  void SetCaption(const std::string&) override {}
  void SetCursor(TCursor C) override { *Cursor = C; }
  void SetStayOnTop(bool) override {}
  void SetDecorated(bool) override {}
  void SetWindowState(TWindowState) override {}
  // Keeps the area and ignores the pixels; what is painted is checked through PaintTo instead.
  void Present(const TPixelView&, const TRect& Dirty) override { Presented->push_back(Dirty); }
  void Activate() override {}
  void BeginMoveResize(TPoint, TMoveResize) override {}
};

// A control that logs its input as text lines.
struct TProbe : TWinControl {
  // Shared by the probes of a test, so one list shows the order of events across controls.
  std::vector<std::string>* Log;
  std::string Id;
  TProbe(std::vector<std::string>* L, std::string I) : Log(L), Id(std::move(I)) {}
  void Add(const std::string& S) { Log->push_back(Id + " " + S); }
  // Produces lines such as "a down0 10,5": the button's number, dbl for a second press, then the
  // position relative to this control.
  void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override {
    Add("down" + std::to_string(int(B)) + (S & ssDouble ? "dbl" : "") + " " + std::to_string(X) + "," +
        std::to_string(Y));
  }
  void MouseUp(TMouseButton B, TShiftState, int X, int Y) override {
    Add("up" + std::to_string(int(B)) + " " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseEnter() override { Add("enter"); }
  void MouseLeave() override { Add("leave"); }
  void DoEnter() override { Add("focus"); }
  void DoExit() override { Add("blur"); }
  void KeyDown(std::uint16_t& K, TShiftState) override { Add("keydown" + std::to_string(K)); }
  void KeyUp(std::uint16_t& K, TShiftState) override { Add("keyup" + std::to_string(K)); }
  void KeyPress(char32_t& K) override { Add("char" + std::to_string(int(K))); }
  // While Handles is false the wheel is logged but not taken, which lets it travel on to the
  // parent.
  bool DoMouseWheel(TShiftState, int Delta, TPoint) override {
    Add("wheel" + std::to_string(Delta));
    return Handles;
  }
  bool Handles = false;
};

class FormTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The lambda holds the fixture's address, so TearDown has to remove it before the fixture
    // dies.
    SetFormWindowFactory([this](TCustomForm&) { return std::make_unique<TFakeWindow>(&Presented, &Cursor); });
    Form = std::make_unique<TCustomForm>();
    Form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    // The form goes first, while the log and the records its window and probes point to still
    // exist.
    Form.reset();
    SetFormWindowFactory(nullptr);
  }
  // The parent owns the new probe; the returned pointer is good for as long as the parent keeps
  // it.
  TProbe* Probe(TWinControl* Parent, const std::string& Id, TRect R, bool TabStop = true) {
    auto* p = Parent->Adopt(std::make_unique<TProbe>(&Log, Id));
    p->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    p->SetTabStop(TabStop);
    return p;
  }
  // Returns the lines so far and empties the log. Tests also call it to throw away what the setup
  // logged.
  std::vector<std::string> Take() { return std::exchange(Log, {}); }

  std::vector<std::string> Log;
  std::vector<TRect> Presented;
  TCursor Cursor = crDefault;
  std::unique_ptr<TCustomForm> Form;
};

TEST_F(FormTest, CaptureSendsTheReleaseOutsideToThePressedControl) {
  Probe(Form.get(), "a", Bounds(10, 10, 50, 20));
  Probe(Form.get(), "b", Bounds(100, 10, 50, 20));
  Form->Show();
  // Showing the form focuses its first tab stop, which logs a line that is of no interest here.
  Take();
  Form->DispatchMouseMove(0, {20, 15});
  // (20, 15) on the form is (10, 5) inside a, whose corner is at (10, 10).
  Form->DispatchMouseDown(TMouseButton::mbLeft, 0, {20, 15});
  // Dragging onto b: a is left, b is not entered while a holds the capture.
  Form->DispatchMouseMove(ssLeft, {120, 15});
  // The release still counts from a's corner, giving 110,5, well outside its width of 50. With the
  // capture gone, b is entered without another move.
  Form->DispatchMouseUp(TMouseButton::mbLeft, 0, {120, 15});
  EXPECT_EQ(Take(), (std::vector<std::string>{"a enter", "a down0 10,5", "a leave", "a up0 110,5", "b enter"}));
}

TEST_F(FormTest, CaptureHoldsUntilTheLastButtonIsUp) {
  Probe(Form.get(), "a", Bounds(10, 10, 50, 20));
  Probe(Form.get(), "b", Bounds(100, 10, 50, 20));
  Form->Show();
  Form->DispatchMouseDown(TMouseButton::mbLeft, 0, {20, 15});
  // This press is over b but belongs to a, which has held the capture since the left button went
  // down.
  Form->DispatchMouseDown(TMouseButton::mbRight, 0, {120, 15});
  // The right button is still down, so the capture has to last past this release.
  Form->DispatchMouseUp(TMouseButton::mbLeft, 0, {120, 15});
  Form->DispatchMouseUp(TMouseButton::mbRight, 0, {120, 15});
  Take();
  Form->DispatchMouseDown(TMouseButton::mbRight, 0, {120, 15});
  auto log = Take();
  ASSERT_FALSE(log.empty());
  // With the capture over, the press lands on b at 120 - 100 and 15 - 10. Other lines may come
  // before it, hence the look at the last one.
  EXPECT_EQ(log.back(), "b down1 20,5");
}

TEST_F(FormTest, DisabledAndHiddenControlsPassThePointerToTheirParent) {
  auto* outer = Probe(Form.get(), "outer", Bounds(0, 0, 200, 100));
  auto* inner = Probe(outer, "inner", Bounds(10, 10, 50, 50));
  Form->Show();
  EXPECT_EQ(Form->ControlAtPos({20, 20}), inner);
  // A disabled control is skipped by the hit test, so the point falls to the parent beneath it.
  inner->SetEnabled(false);
  EXPECT_EQ(Form->ControlAtPos({20, 20}), outer);
  inner->SetEnabled(true);
  inner->Hide();
  EXPECT_EQ(Form->ControlAtPos({20, 20}), outer);
  // Bare form area gives null, not the form itself.
  EXPECT_EQ(Form->ControlAtPos({300, 200}), nullptr);
}

TEST_F(FormTest, TabCyclesTabStopsInTabOrderAndShiftTabGoesBack) {
  auto* a = Probe(Form.get(), "a", Bounds(0, 0, 10, 10));
  // The panel is no tab stop itself, but its child is still reached, at the panel's place in the
  // order.
  auto* panel = Probe(Form.get(), "panel", Bounds(0, 20, 100, 50), false);
  auto* inner = Probe(panel, "inner", Bounds(0, 0, 10, 10));
  auto* b = Probe(Form.get(), "b", Bounds(0, 80, 10, 10));
  auto* off = Probe(Form.get(), "off", Bounds(0, 100, 10, 10));
  off->SetEnabled(false);
  b->SetTabOrder(0);  // b first, then a, then the panel's child
  Form->Show();       // the first tab stop gets the focus
  EXPECT_EQ(Form->ActiveControl(), b);
  Form->DispatchKeyDown(VK_TAB, 0);
  EXPECT_EQ(Form->ActiveControl(), a);
  Form->DispatchKeyDown(VK_TAB, 0);
  EXPECT_EQ(Form->ActiveControl(), inner);
  Form->DispatchKeyDown(VK_TAB, 0);
  EXPECT_EQ(Form->ActiveControl(), b);  // wraps, skipping the disabled one
  // Going back from the first stop wraps to the last one, which is the panel's child.
  Form->DispatchKeyDown(VK_TAB, ssShift);
  EXPECT_EQ(Form->ActiveControl(), inner);
  // Tab is the form's: the focused control never sees it as a key.
  for (const std::string& l : Log) EXPECT_EQ(l.find("keydown9"), std::string::npos) << l;
}

TEST_F(FormTest, KeysGoToTheFocusedControlAndFocusMovesExitThenEnter) {
  auto* a = Probe(Form.get(), "a", Bounds(0, 0, 10, 10));
  auto* b = Probe(Form.get(), "b", Bounds(0, 20, 10, 10));
  Form->Show();
  Take();
  Form->DispatchKeyDown(VK_SPACE, 0);
  // The character is dispatched separately from the key that produces it; the log below shows one
  // line for each call.
  Form->DispatchKeyPress(U' ');
  Form->DispatchKeyUp(VK_SPACE, 0);
  b->SetFocus();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a keydown32", "a char32", "a keyup32", "a blur", "b focus"}));
  // Disabling the focused control takes the focus away from it.
  b->SetEnabled(false);
  // No other control receives the focus in its place, so there is a blur without a focus line.
  EXPECT_EQ(Take(), (std::vector<std::string>{"b blur"}));
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  (void)a;
}

TEST_F(FormTest, DestroyingControlsMidDispatchIsSafe) {
  auto* a = Probe(Form.get(), "a", Bounds(0, 0, 50, 50));
  Form->Show();
  a->OnMouseDown = nullptr;
  // The move makes a the hovered control and the press gives it the capture, so the form now
  // refers to it in several ways.
  Form->DispatchMouseMove(0, {5, 5});
  Form->DispatchMouseDown(TMouseButton::mbLeft, 0, {5, 5});
  Form->FreeOwned(a);  // capture, hover and focus all pointed at it
  EXPECT_EQ(Form->CaptureControl(), nullptr);
  EXPECT_EQ(Form->MouseControl(), nullptr);
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  // The rest of the click and a key arrive after the control is gone and must find no target.
  Form->DispatchMouseUp(TMouseButton::mbLeft, 0, {5, 5});
  Form->DispatchKeyDown(VK_SPACE, 0);
}

TEST_F(FormTest, AClickHandlerMayFreeTheForm) {
  // A plain windowed control raises OnMouseUp; its handler frees the whole form.
  auto* a = Form->Adopt(std::make_unique<TWinControl>());
  a->SetBounds(0, 0, 50, 50);
  a->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Form.reset(); };
  Form->Show();
  // A plain pointer for the calls below, since the handler resets the unique_ptr while
  // DispatchMouseUp is still running.
  TCustomForm* f = Form.get();
  f->DispatchMouseDown(TMouseButton::mbLeft, 0, {5, 5});
  f->DispatchMouseUp(TMouseButton::mbLeft, 0, {5, 5});  // must not touch the freed form
  EXPECT_EQ(Form, nullptr);
}

TEST_F(FormTest, SecondPressInPlaceIsADoubleClick) {
  auto* a = Probe(Form.get(), "a", Bounds(0, 0, 50, 50));
  int dbl = 0;
  a->OnDblClick = [&](TObject*) { ++dbl; };
  Form->Show();
  Take();
  // Three clicks on one spot in quick succession: single, double, then single again, because a
  // double click uses up the pair.
  for (int i = 0; i < 3; ++i) {
    Form->DispatchMouseDown(TMouseButton::mbLeft, 0, {5, 5});
    Form->DispatchMouseUp(TMouseButton::mbLeft, 0, {5, 5});
  }
  // The third press starts a new pair.
  EXPECT_EQ(dbl, 1);
  std::vector<std::string> downs;
  for (const std::string& l : Take())
    if (l.find("down") != std::string::npos) downs.push_back(l);
  EXPECT_EQ(downs, (std::vector<std::string>{"a down0 5,5", "a down0dbl 5,5", "a down0 5,5"}));
}

TEST_F(FormTest, WheelBubblesUpToTheFirstControlThatTakesIt) {
  auto* outer = Probe(Form.get(), "outer", Bounds(0, 0, 200, 100));
  Probe(outer, "inner", Bounds(10, 10, 50, 50));
  // The inner probe logs the wheel and declines it; the outer one then takes it.
  outer->Handles = true;
  Form->Show();
  Take();
  Form->DispatchMouseWheel(0, -120, {20, 20});
  EXPECT_EQ(Take(), (std::vector<std::string>{"inner wheel-120", "outer wheel-120"}));
}

TEST_F(FormTest, InvalidationsMergeIntoOneRepaintOfTheirUnion) {
  auto* a = Probe(Form.get(), "a", Bounds(10, 10, 20, 20));
  auto* b = Probe(Form.get(), "b", Bounds(100, 50, 20, 20));
  Form->Show();
  // Drops whatever showing the form presented, leaving the repaint under test.
  Presented.clear();
  a->Invalidate();
  b->Invalidate();
  a->Invalidate();
  // The controls cover (10, 10) to (30, 30) and (100, 50) to (120, 70); the union spans the outer
  // corners, gap included.
  EXPECT_EQ(Form->DirtyRect(), Rect(10, 10, 120, 70));
  Form->Update();
  // Nothing is dirty any more, so the second call must not present again.
  Form->Update();
  EXPECT_EQ(Presented, (std::vector<TRect>{Rect(10, 10, 120, 70)}));
}

TEST_F(FormTest, PaintsChildrenClippedToTheirParents) {
  struct TFill : TControl {
    TARGB C;
    explicit TFill(TARGB Color) : C(Color) {}
    // Paints far past its own bounds on purpose, so that clipping alone decides where the colour
    // ends.
    void Paint(TCanvas& Canvas) override { Canvas.FillRect(Rect(-50, -50, 500, 500), C); }
  };
  struct TBox : TWinControl {
    void Paint(TCanvas& Canvas) override { Canvas.FillRect(ClientRect(), 0xFF0000FF); }
  };
  Form->SetColor(0x00FF00);  // RGB: green
  auto* box = Form->Adopt(std::make_unique<TBox>());
  box->SetBounds(10, 10, 40, 40);
  auto* fill = box->Adopt(std::make_unique<TFill>(0xFFFF0000));
  // On the form the box spans 10 to 50 and the child 30 to 130. Pixel 45 lies in both, while pixel
  // 60 lies in the child but outside the box.
  fill->SetBounds(20, 20, 100, 100);  // overflows the box
  TCanvas c(400, 300);
  Form->PaintTo(c, Form->ClientRect());
  EXPECT_EQ(c.Pixel(5, 5), 0xFF00FF00u);    // form
  EXPECT_EQ(c.Pixel(15, 15), 0xFF0000FFu);  // box
  EXPECT_EQ(c.Pixel(45, 45), 0xFFFF0000u);  // child inside the box
  EXPECT_EQ(c.Pixel(60, 60), 0xFF00FF00u);  // child cut at the box's edge
  // A partial repaint touches nothing outside its region.
  TCanvas d(400, 300);
  d.Clear(0xFF123456);
  // The region ends at 20, so pixel 45 must keep the colour the canvas was cleared with.
  Form->PaintTo(d, Rect(0, 0, 20, 20));
  EXPECT_EQ(d.Pixel(15, 15), 0xFF0000FFu);
  EXPECT_EQ(d.Pixel(45, 45), 0xFF123456u);
}

TEST_F(FormTest, AlignAnchorsAndScaling) {
  auto* top = Probe(Form.get(), "top", Bounds(0, 0, 10, 30), false);
  top->SetAlign(TAlign::alTop);
  auto* client = Probe(Form.get(), "client", Bounds(0, 0, 10, 10), false);
  client->SetAlign(TAlign::alClient);
  auto* right = Probe(client, "right", Bounds(300, 10, 50, 20), false);
  // Its right edge is at 350 in a parent 400 wide, so the gap to keep is 50.
  right->SetAnchors(akTop | akRight);
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 30));
  // The client control takes what the top one leaves: from 30 down to the form's full height of
  // 300.
  EXPECT_EQ(client->BoundsRect(), Rect(0, 30, 400, 300));
  Form->SetBounds(0, 0, 500, 300);
  // With the parent at 500, a gap of 50 and a width of 50 put the left edge at 400.
  EXPECT_EQ(right->Left(), 400);  // keeps its distance to the right edge
  Form->ChangeScale(3, 2);
  EXPECT_EQ(Form->Width(), 750);
  EXPECT_EQ(top->Height(), 45);
  // Each number is multiplied by 3/2: 400 to 600, 10 to 15, 50 to 75 and 20 to 30. If the anchors
  // also reacted to the wider parent, the left edge would move a second time.
  EXPECT_EQ(right->BoundsRect(), Bounds(600, 15, 75, 30));  // scaled once, not anchored again
}

TEST_F(FormTest, CursorFollowsTheControlUnderThePointer) {
  auto* a = Probe(Form.get(), "a", Bounds(0, 0, 50, 50));
  a->SetCursor(crHandPoint);
  Form->Show();
  Form->DispatchMouseMove(0, {5, 5});
  EXPECT_EQ(Cursor, crHandPoint);
  // This point is off the probe, so its cursor must not stick.
  Form->DispatchMouseMove(0, {100, 100});
  EXPECT_EQ(Cursor, crDefault);
}

// A termination request while a dialog is modal ends the dialog too, or the program
// would outlive the request.
TEST_F(FormTest, QuittingTheLoopEndsAModalDialog) {
  TCustomForm dialog;
  // A value no dialog result uses here, so the check below also shows that ShowModal returned.
  int Result = -1;
  MainLoop::Post([&] {
    // Posted from inside the loop and run by the dialog's own nested loop, since ShowModal below
    // does not return until the dialog ends.
    MainLoop::Post([] { MainLoop::Quit(); });
    Result = dialog.ShowModal();
  });
  MainLoop::Run();
  EXPECT_EQ(Result, mrCancel);
  // The request is used up once the outer loop returns; otherwise the next test to run a loop
  // would end at once.
  EXPECT_FALSE(MainLoop::QuitRequested());
}

TEST_F(FormTest, ShowModalRunsUntilAResultAndBlocksOtherForms) {
  auto* a = Probe(Form.get(), "a", Bounds(0, 0, 50, 50));
  Form->Show();
  TCustomForm dialog;
  auto* ok = Probe(&dialog, "ok", Bounds(0, 0, 50, 50));
  Take();
  // Queued before ShowModal because that call blocks; the steps run inside its loop, with the
  // dialog already open.
  MainLoop::Post([&] {
    Form->DispatchMouseDown(TMouseButton::mbLeft, 0, {5, 5});  // dropped: the dialog is modal
    Form->DispatchKeyDown('X', 0);
    dialog.DispatchMouseDown(TMouseButton::mbLeft, 0, {5, 5});
    // Setting a result is what ends the modal loop.
    dialog.SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_FALSE(dialog.Visible());
  // Nothing from a appears, although it was sent a press and a key. The focus line comes from
  // showing the dialog.
  EXPECT_EQ(Take(), (std::vector<std::string>{"ok focus", "ok down0 5,5"}));
  // Closed without a result: cancel; afterwards the first form takes input again.
  MainLoop::Post([&] { dialog.Close(); });
  // The same dialog is shown again, so the mrOk of the first round must not carry over.
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  Take();
  Form->DispatchMouseDown(TMouseButton::mbLeft, 0, {5, 5});
  EXPECT_EQ(Take().back(), "a down0 5,5");
  (void)a;
  (void)ok;
}

TEST(Input, KeysymsMapToVirtualKeys) {
  // Both letter cases give the capital's code, the keypad's Enter and the shifted Tab share their
  // plain key's code, and F5 is four after F1. A dead key has no virtual key and gives 0.
  const std::pair<std::uint32_t, std::uint16_t> cases[] = {
      {XKB_KEY_Return, VK_RETURN}, {XKB_KEY_KP_Enter, VK_RETURN}, {XKB_KEY_space, VK_SPACE},
      {XKB_KEY_Tab, VK_TAB},       {XKB_KEY_ISO_Left_Tab, VK_TAB}, {XKB_KEY_a, 'A'},
      {XKB_KEY_Q, 'Q'},            {XKB_KEY_7, '7'},               {XKB_KEY_F5, VK_F1 + 4},
      {XKB_KEY_Escape, VK_ESCAPE}, {XKB_KEY_dead_acute, 0}};
  for (auto [sym, vk] : cases) EXPECT_EQ(KeysymToVirtualKey(sym), vk) << std::hex << sym;
}

TEST(Screen, XftDpiValues) {
  EXPECT_EQ(Screen::ParseDpi("96"), 96);
  // The fraction is dropped from the result; text that is no positive number gives 0.
  EXPECT_EQ(Screen::ParseDpi("144.4"), 144);
  EXPECT_EQ(Screen::ParseDpi("0"), 0);
  EXPECT_EQ(Screen::ParseDpi("-96"), 0);
  EXPECT_EQ(Screen::ParseDpi("dpi"), 0);
}

TEST(Screen, MonitorLookupTakesTheNearestAndTheLargestShare) {
  TMonitor a, b;
  a.BoundsRect = a.WorkareaRect = Bounds(0, 0, 1000, 800);
  b.BoundsRect = b.WorkareaRect = Bounds(1000, 0, 800, 600);
  b.MonitorNum = 1;
  Screen::SetMonitorsForTesting({a, b}, 120);
  // The point is 100 below b's bottom edge at 600 but 500 to the right of a's edge at 1000.
  EXPECT_EQ(Screen::MonitorFromPoint({1500, 700}).MonitorNum, 1);  // below b, nearest to it
  // The rectangle spans 900 to 1200, so 100 columns lie on a and 200 on b, although its corner is
  // on a.
  EXPECT_EQ(Screen::MonitorFromRect(Bounds(900, 10, 300, 100)).MonitorNum, 1);
  EXPECT_EQ(Screen::PixelsPerInch(), 120);
  Screen::SetMonitorsForTesting({}, 0);
}

TEST(Shell, OnlyWebAndMailLinksOpen) {
  std::vector<std::string> opened;
  Shell::SetLauncherForTesting([&](const std::string& U) {
    opened.push_back(U);
    return true;
  });
  // The scheme is matched without regard to case. A blank inside the address or a scheme with
  // nothing after it is refused.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/a?b=c", true}, {"HTTP://example.org", true},   {"mailto:someone@example.org", true},
      {"file:///etc/passwd", false},        {"javascript:alert(1)", false}, {"ftp://example.org", false},
      {"https://exa mple.org", false},      {"https:", false},              {"", false},
      {"/usr/bin/xterm", false}};
  for (auto [url, ok] : cases) EXPECT_EQ(Shell::OpenURL(url), ok) << url;
  // Three links were accepted, so a refused one never reached the launcher.
  EXPECT_EQ(opened.size(), 3u);
  // The launcher refers to the local list, so it must be removed before the test returns.
  Shell::SetLauncherForTesting(nullptr);
}

TEST(Shell, FileLinksOpenOnlyTheProgramsDocuments) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time apart, and a leftover folder of the same name
  // is removed first.
  const fs::path root = fs::path(::testing::TempDir()) / ("glowdock-docs-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "doc" / "sub");
  // Its path begins with the document folder's path, which a plain comparison of prefixes would
  // accept.
  fs::create_directories(root / "doc-other");
  for (const char* f : {"doc/LICENSE", "doc/sub/PRIVACY md", "doc-other/x", "outside"})
    std::ofstream(root / f) << "text";
  // The link's own path is inside the folder but its target is not, so the check has to follow
  // links.
  fs::create_symlink(root / "outside", root / "doc" / "link");
  Shell::SetDocumentFolderForTesting((root / "doc").string());
  std::vector<std::string> opened;
  Shell::SetLauncherForTesting([&](const std::string& U) {
    opened.push_back(U);
    return true;
  });
  const std::string base = "file://" + root.string();
  const std::pair<std::string, bool> cases[] = {
      {base + "/doc/LICENSE", true},
      {base + "/doc/sub/PRIVACY%20md", true},
      {"file://localhost" + root.string() + "/doc/LICENSE", true},
      {base + "/doc/sub/../LICENSE", true},
      {"file://otherhost" + root.string() + "/doc/LICENSE", false},
      {base + "/doc/../outside", false},
      {base + "/doc/link", false},  // a link out of the folder
      {base + "/doc-other/x", false},  // a sibling that shares the name's start
      {base + "/doc", false},  // the folder itself
      {base + "/doc/missing", false},
      {"file:" + root.string() + "/doc/LICENSE", true},  // the short form without a host part
      // The build's folder stands for the installed one (a package under another prefix).
      {std::string("file://") + BuildInfo::DocDir + "/LICENSE", true},
      {std::string("file://") + BuildInfo::DocDir + "/../outside", false},
  };
  // The host part may be empty, localhost or left out, and %20 is decoded before the file is
  // looked up. Links into BuildInfo::DocDir are mapped to the folder set above, and climbing out
  // of it is refused there too.
  for (const auto& [url, ok] : cases) EXPECT_EQ(Shell::OpenURL(url), ok) << url;
  // What opens is the resolved file.
  EXPECT_EQ(opened, (std::vector<std::string>{base + "/doc/LICENSE", base + "/doc/sub/PRIVACY%20md",
                                              base + "/doc/LICENSE", base + "/doc/LICENSE",
                                              base + "/doc/LICENSE", base + "/doc/LICENSE"}));
  Shell::SetLauncherForTesting(nullptr);
  // An empty path ends the replacement, so later tests do not depend on the folder deleted below.
  Shell::SetDocumentFolderForTesting("");
  fs::remove_all(root);
}

}  // namespace
