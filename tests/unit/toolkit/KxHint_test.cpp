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
  EXPECT_EQ(light.Pixel(0, 0), RGBToARGB(CurrentPainter->FBorderCol));
  EXPECT_EQ(light.Pixel(1, 1), RGBToARGB(CurrentPainter->FBGCol));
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
  EXPECT_EQ(darkHint->Pixel(1, 1), RGBToARGB(CurrentPainter->FBGCol));
  EXPECT_EQ(darkHint->Pixel(0, 0), RGBToARGB(CurrentPainter->FBorderCol));
  HideHint();
}

TEST_F(KxHintTest, LongTextsWrapAtWords) {
  TKxHint w;
  const TRect one = w.CalcHintRect(200, "Short");
  const TRect many = w.CalcHintRect(200, "A much longer hint text that cannot fit on a single line of two hundred pixels");
  EXPECT_LE(many.Width(), 200 + 8);
  EXPECT_GE(many.Height(), 2 * (one.Height() - 4));
}

TEST_F(KxHintTest, StaysOnTheWorkArea) {
  ShowHintAt({10, 10}, "Near the corner");
  THintWindow* w = CurrentHintWindow();
  EXPECT_EQ(w->Left(), 10);
  EXPECT_EQ(w->Top(), 30);  // below the point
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
  form.DispatchMouseMove(0, {20, 20});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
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
