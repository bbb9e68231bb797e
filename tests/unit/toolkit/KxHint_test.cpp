/*
 * Checks the hint window TKxHint: its rounded frame, colours, wrapping, placement and timing. The
 * fixture sets up one fake monitor, the hint window class and light mode as global state before
 * each test and resets them afterwards. Some tests bring the window up with ShowHintAt and read it
 * back through CurrentHintWindow, others build a TKxHint directly, and the last lets a button
 * raise its hint through the main loop. Render paints a window into an in-memory canvas whose
 * pixels the tests inspect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "monitors/KxColorUtils.h"
#include "platform/Canvas.h"
#include "forms/Form.h"
#include "forms/HintWindow.h"
#include "platform/MainLoop.h"
#include "platform/Screen.h"
#include "tests/unit/toolkit/RecordingPainter.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxHint.h"
#include "platform/linux/WindowCorners.h"

namespace {

class KxHintTest : public ::testing::Test {
protected:
  THeadlessForms Headless;
  void SetUp() override {
    TMonitor m;
    m.BoundsRect = Bounds(0, 0, 1000, 700);
    m.WorkareaRect = Bounds(0, 0, 1000, 660);  // a panel at the bottom
    m.Primary = true;
    Screen::SetMonitorsForTesting({m}, 96);
    SetHintWindowClass<TKxHint>();
    CurrentPainter->SetDarkMode(false);
  }
  // Monitors, hint class and dark mode outlive the fixture, so a setting left behind here would
  // carry over into the next test of the process.
  void TearDown() override {
    SetHintWindowClass(nullptr);
    Screen::SetMonitorsForTesting({}, 0);
    CurrentPainter->SetDarkMode(false);
  }
  static std::unique_ptr<TCanvas> Render(THintWindow* W) {
    auto c = std::make_unique<TCanvas>(W->Width(), W->Height());
    W->PaintTo(*c, W->ClientRect());
    return c;
  }
  // Clear outside the rounded corners, the frame colour along the straight edges and
  // where the curve starts, the background inside.
  static void ExpectRoundedFrame(THintWindow& W, const TCanvas& C) {
    // Read at call time, so the same checks serve light and dark mode, provided the canvas was
    // rendered in the mode that is still set.
    const TARGB border = RGBToARGB(CurrentPainter->FBorderCol), bg = RGBToARGB(CurrentPainter->FBGCol);
    const int w = C.Width(), h = C.Height(), r = static_cast<TKxHint&>(W).Radius();
    ASSERT_GE(r, 3);
    // Guarantees a straight side at half height: with r = 4, h is at least 11, so row 5 lies
    // between the curves in rows 0 to 3 and 7 to 10.
    ASSERT_GT(h, 2 * r + 2);
    for (TPoint corner : {TPoint{0, 0}, TPoint{w - 1, 0}, TPoint{0, h - 1}, TPoint{w - 1, h - 1}})
      EXPECT_EQ(C.Pixel(corner.X, corner.Y) >> 24, 0u) << corner.X << "," << corner.Y;
    EXPECT_EQ(C.Pixel(w / 2, 0), border);
    EXPECT_EQ(C.Pixel(w / 2, h - 1), border);
    EXPECT_EQ(C.Pixel(0, h / 2), border);
    EXPECT_EQ(C.Pixel(w - 1, h / 2), border);
    EXPECT_EQ(C.Pixel(r, 0), border);
    EXPECT_EQ(C.Pixel(r, 1), bg);
    EXPECT_EQ(C.Pixel(1, h / 2), bg);
  }
};

TEST_F(KxHintTest, PaintsFrameBackgroundAndTextInThePaintersColours) {
  ShowHintAt({100, 100}, "Battery & power");
  THintWindow* w = CurrentHintWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_NE(dynamic_cast<TKxHint*>(w), nullptr);
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(w->Caption(), "Battery & power");
  auto lightHint = Render(w);
  TCanvas& light = *lightHint;
  ExpectRoundedFrame(*w, light);
  // Some pixels carry the text colour (or close to it).
  int dark = 0;
  for (int y = 0; y < light.Height(); ++y)
    for (int x = 0; x < light.Width(); ++x) dark += (light.Pixel(x, y) & 0xFF) < 0x60;
  EXPECT_GT(dark, 10);
  // After the painter turns dark, the next hint shown is dark.
  HideHint();
  EXPECT_FALSE(w->Visible());
  CurrentPainter->SetDarkMode(true);
  ShowHintAt({100, 100}, "Battery & power");
  auto darkHint = Render(CurrentHintWindow());
  ExpectRoundedFrame(*CurrentHintWindow(), *darkHint);
  HideHint();
}

// Where no compositor blends the corners, the window keeps exactly the rows the X shape
// leaves: each pixel kept is mostly painted (so, shown at full strength, it is frame
// colour), each pixel cut mostly clear.
TEST_F(KxHintTest, CutCornersFollowThePaintedOutline) {
  for (int ppi : {96, 144, 192}) {
    TMonitor m;
    m.BoundsRect = m.WorkareaRect = Bounds(0, 0, 1000, 700);
    m.Primary = true;
    Screen::SetMonitorsForTesting({m}, ppi);
    TKxHint w;
    EXPECT_EQ(w.Radius(), 4 * ppi / 96);
    w.SetBounds(0, 0, 90, 8 + 3 * w.Radius());
    EXPECT_EQ(w.CornerRadius(), w.Radius());
    auto c = Render(&w);
    std::vector<bool> kept(std::size_t(c->Width() * c->Height()), false);
    for (const auto& row : WindowCorners::RoundedRows(c->Width(), c->Height(), w.CornerRadius()))
      for (int x = row.Left; x < row.Right; ++x) kept[std::size_t(row.Y * c->Width() + x)] = true;
    int cut = 0;
    for (int y = 0; y < c->Height(); ++y)
      for (int x = 0; x < c->Width(); ++x) {
        const unsigned a = c->Pixel(x, y) >> 24;
        if (kept[std::size_t(y * c->Width() + x)]) {
          // Full alpha is 255, so the limits 110 and 145 overlap around one half: a pixel of alpha
          // 128 may be kept or cut, but one of 100 has to be cut and one of 160 kept.
          EXPECT_GE(a, 110u) << ppi << " dpi, kept " << x << "," << y;
        } else {
          ++cut;
          EXPECT_LE(a, 145u) << ppi << " dpi, cut " << x << "," << y;
        }
      }
    EXPECT_GE(cut, 4 * 3) << ppi;  // every corner loses pixels
  }
}

TEST_F(KxHintTest, LongTextsWrapAtWords) {
  TKxHint w;
  const TRect one = w.CalcHintRect(200, "Short");
  const TRect many = w.CalcHintRect(200, "A much longer hint text that cannot fit on a single line of two hundred pixels");
  EXPECT_LE(many.Width(), 200 + 8);
  // Demands at least two lines of text: if the one-line hint is 20 high, the long one has to reach
  // 2 * 16 = 32.
  EXPECT_GE(many.Height(), 2 * (one.Height() - 4));
}

TEST_F(KxHintTest, StaysOnTheWorkArea) {
  ShowHintAt({10, 10}, "Near the corner");
  THintWindow* w = CurrentHintWindow();
  EXPECT_EQ(w->Left(), 10);
  EXPECT_EQ(w->Top(), 30);  // below the point
  // The checks below still use w from the first call, so they rely on ShowHintAt moving the
  // existing window and not replacing it.
  ShowHintAt({995, 650}, "Near the panel");
  EXPECT_LE(w->Left() + w->Width(), 1000);
  EXPECT_LE(w->Top() + w->Height(), 660);  // above the point instead
  EXPECT_LT(w->Top(), 650);
  ShowHintAt({10, 10}, "");  // nothing to show
  EXPECT_FALSE(w->Visible());
}

TEST_F(KxHintTest, ControlsShowTheirHintAfterThePauseAndHideItOnPress) {
  TCustomForm form;
  form.SetBounds(200, 100, 300, 200);
  auto* b = form.Adopt(std::make_unique<TKxButton>());
  b->SetBounds(10, 10, 100, 30);
  b->SetHint("Saves the settings");
  b->SetShowHint(true);
  form.Show();
  // Client point (20, 20) lies inside the button, which spans 10 to 110 across and 10 to 40 down.
  // On the screen it is (220, 120), hence the expected left edge of 220.
  form.DispatchMouseMove(0, {20, 20});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // The hint appears only after a pause, so the loop has to keep running; the deadline turns a
  // hint that never comes into a failed assertion.
  while (!(CurrentHintWindow() && CurrentHintWindow()->Visible()) && std::chrono::steady_clock::now() < end)
    MainLoop::Iterate(true);
  ASSERT_TRUE(CurrentHintWindow() && CurrentHintWindow()->Visible());
  EXPECT_EQ(CurrentHintWindow()->Caption(), "Saves the settings");
  EXPECT_EQ(CurrentHintWindow()->Left(), 220);
  form.DispatchMouseDown(TMouseButton::mbLeft, 0, {20, 20});
  EXPECT_FALSE(CurrentHintWindow()->Visible());
  form.DispatchMouseUp(TMouseButton::mbLeft, 0, {20, 20});
}

}  // namespace
