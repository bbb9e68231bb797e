#include "settings/FormSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "forms/Form.h"
#include "platform/Screen.h"
#include "platform/SpecialFolders.h"
#include "settings/MemIniFile.h"

namespace {

TMonitor Monitor(int Num, TRect Bounds, int Dpi = 96) {
  TMonitor m;
  m.MonitorNum = Num;
  m.Name = "M" + std::to_string(Num);
  m.BoundsRect = Bounds;
  m.WorkareaRect = Bounds;
  m.PixelsPerInch = Dpi;
  m.Primary = Num == 0;
  return m;
}

// Two monitors: 1920 x 1080 at the origin and 1280 x 1024 to its left, so the virtual
// desktop spans (-1280, 0) to (1920, 1080).
const std::vector<TMonitor> TwoMonitors = {Monitor(0, Bounds(0, 0, 1920, 1080)),
                                          Monitor(1, Bounds(-1280, 0, 1280, 1024))};

class FormSettingTest : public ::testing::Test {
protected:
  void SetUp() override { UseMonitors(TwoMonitors); }
  void TearDown() override { Screen::SetMonitorsForTesting({}, 96); }
  void UseMonitors(const std::vector<TMonitor>& M) { Screen::SetMonitorsForTesting(M, 96); }

  // A fresh settings window of 900 x 600 at (7, 9), placed by a new TFormSetting.
  struct TShown {
    TCustomForm Form;
    std::unique_ptr<TFormSetting> Setting;
  };
  std::unique_ptr<TShown> Show(bool IsMain = true) {
    auto s = std::make_unique<TShown>();
    s->Form.SetName("frmSettings");
    s->Form.SetBounds(7, 9, 900, 600);
    s->Setting = std::make_unique<TFormSetting>(s->Form, IsMain);
    return s;
  }
  std::string FileName() const { return GetFormSettingsFileName("form.ini"); }
  void WriteFile(const std::string& Body) { WriteBytes(FileName(), "[frmSettings]\r\n" + Body); }

  TTempFolder Temp;
};

TEST_F(FormSettingTest, FirstRunCentresOnMonitorZeroAndStoresEveryKeyInOrder) {
  auto w = Show();
  EXPECT_EQ(w->Form.BoundsRect(), Bounds(510, 240, 900, 600));
  EXPECT_FALSE(w->Setting->InvalidMonitor());
  EXPECT_TRUE(w->Setting->IsMaximized());  // the default of a main window
  w->Form.SetBounds(-1000, 100, 700, 500);  // moved to the left monitor
  w->Setting.reset();
  const std::string text = AsText(FileBytes(FileName()));
  EXPECT_NE(text.find("[frmSettings]\r\nMaximized=0\r\nLeft=-1000\r\nTop=100\r\nWidth=700\r\nHeight=500\r\n"
                      "MonNum=1\r\nMonLeft=-1280\r\nMonTop=0\r\nMonWidth=1280\r\nMonHeight=1024\r\nMonDpi=96\r\n"),
            std::string::npos)
      << text;
}

TEST_F(FormSettingTest, SamePlacementComesBackOnTheSameMonitor) {
  Show()->Form.SetBounds(-1000, 100, 700, 500);  // the TShown goes at once: stores
  auto w = Show();
  EXPECT_EQ(w->Form.BoundsRect(), Bounds(-1000, 100, 700, 500));
  EXPECT_FALSE(w->Setting->InvalidMonitor());
}

TEST_F(FormSettingTest, ChangedMonitorCentresWithTheWindowsOwnSize) {
  struct TCase {
    const char* What;
    std::string Keys;
  };
  const std::string saved = "Left=-1000\r\nTop=100\r\nWidth=700\r\nHeight=500\r\n";
  const TCase cases[] = {
      {"monitor unplugged", saved + "MonNum=2\r\nMonLeft=1920\r\nMonTop=0\r\nMonWidth=1920\r\nMonHeight=1080\r\n"},
      {"DPI changed", saved + "MonNum=1\r\nMonLeft=-1280\r\nMonTop=0\r\nMonWidth=1280\r\nMonHeight=1024\r\nMonDpi=144\r\n"},
      {"bounds changed", saved + "MonNum=1\r\nMonLeft=-1280\r\nMonTop=0\r\nMonWidth=1024\r\nMonHeight=768\r\n"},
      {"negative index", saved + "MonNum=-1\r\nMonLeft=-1280\r\nMonTop=0\r\nMonWidth=1280\r\nMonHeight=1024\r\n"},
  };
  for (const TCase& c : cases) {
    WriteFile(c.Keys);
    auto w = Show(false);  // not main: the stored file is not rewritten with Maximized
    EXPECT_EQ(w->Form.BoundsRect(), Bounds(510, 240, 900, 600)) << c.What;
    EXPECT_TRUE(w->Setting->InvalidMonitor()) << c.What;
  }
}

TEST_F(FormSettingTest, AMissingMonitorKeyIsAFirstRun) {
  WriteFile("Left=-1000\r\nTop=100\r\nWidth=700\r\nHeight=500\r\nMonNum=1\r\nMonLeft=-1280\r\nMonTop=0\r\n"
            "MonWidth=1280\r\n");
  auto w = Show();
  EXPECT_EQ(w->Form.BoundsRect(), Bounds(510, 240, 900, 600));
  EXPECT_FALSE(w->Setting->InvalidMonitor());
}

TEST_F(FormSettingTest, StoredBoundsAreCutToTheVirtualDesktop) {
  const std::string mon0 = "MonNum=0\r\nMonLeft=0\r\nMonTop=0\r\nMonWidth=1920\r\nMonHeight=1080\r\n";
  UseMonitors({TwoMonitors[0]});
  // 50 pixels left of the desktop: at its left edge and 50 narrower.
  WriteFile("Left=-50\r\nTop=10\r\nWidth=700\r\nHeight=500\r\n" + mon0);
  EXPECT_EQ(Show(false)->Form.BoundsRect(), Bounds(0, 10, 650, 500));
  // Above the top and wider and higher than the desktop: cut at every edge.
  WriteFile("Left=1500\r\nTop=-30\r\nWidth=700\r\nHeight=1500\r\n" + mon0);
  EXPECT_EQ(Show(false)->Form.BoundsRect(), Bounds(1500, 0, 420, 1080));
  // With a monitor left of the origin, x = -1280 is still on the desktop.
  UseMonitors(TwoMonitors);
  WriteFile("Left=-1280\r\nTop=0\r\nWidth=3300\r\nHeight=500\r\n" + mon0);
  EXPECT_EQ(Show(false)->Form.BoundsRect(), Bounds(-1280, 0, 3200, 500));
}

TEST_F(FormSettingTest, APlacementOffTheDesktopIsNotApplied) {
  // Hand edits that would leave the window outside every monitor or without a size.
  const std::string mon0 = "MonNum=0\r\nMonLeft=0\r\nMonTop=0\r\nMonWidth=1920\r\nMonHeight=1080\r\n";
  for (const std::string& keys : {std::string("Left=5000\r\nTop=10\r\nWidth=700\r\nHeight=500\r\n"),
                                  std::string("Left=10\r\nTop=2000000000\r\nWidth=700\r\nHeight=500\r\n"),
                                  std::string("Left=-5000\r\nTop=10\r\nWidth=700\r\nHeight=500\r\n"),
                                  std::string("Left=10\r\nTop=10\r\nWidth=-70\r\nHeight=500\r\n")}) {
    WriteFile(keys + mon0);
    EXPECT_EQ(Show(false)->Form.BoundsRect(), Bounds(510, 240, 900, 600)) << keys;
  }
}

// The placement lives beside the settings file; one left in the folder of earlier versions
// (named after the executable) is read when the new one does not exist yet.
TEST_F(FormSettingTest, PlacementLivesBesideTheSettingsAndAnOldOneIsReadOnce) {
  EXPECT_EQ(FileName(), Temp / "Glowdock/form.ini");
  const std::string mon0 = "MonNum=0\r\nMonLeft=0\r\nMonTop=0\r\nMonWidth=1920\r\nMonHeight=1080\r\n";
  std::string exe = SpecialFolders::ExecutablePath();
  exe = exe.substr(exe.rfind('/') + 1);
  const std::string legacy = Temp / exe + "/form.ini";
  std::filesystem::create_directories(Temp / exe);
  WriteBytes(legacy, "[frmSettings]\r\nLeft=100\r\nTop=100\r\nWidth=700\r\nHeight=500\r\n" + mon0);
  UseMonitors({TwoMonitors[0]});
  Show(false).reset();  // read from the old file, stored to the new one
  EXPECT_NE(AsText(FileBytes(FileName())).find("Left=100"), std::string::npos);
  WriteFile("Left=200\r\nTop=100\r\nWidth=700\r\nHeight=500\r\n" + mon0);
  EXPECT_EQ(Show(false)->Form.BoundsRect(), Bounds(200, 100, 700, 500)) << "the new file wins";
}

// A form that is never smaller than 585 x 300, as the settings window.
class TMinimumForm : public TCustomForm {
public:
  TSize MinimumSize() const override { return {585, 300}; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override {
    TCustomForm::SetBounds(ALeft, ATop, std::max(AWidth, 585), std::max(AHeight, 300));
  }
};

// The stored size is raised to the minimum before it is checked against the desktop: a
// 1 x 1 window in the bottom-right corner would otherwise open with one pixel on screen.
TEST_F(FormSettingTest, TheMinimumSizeCountsInTheDesktopCheck) {
  const std::string mon0 = "MonNum=0\r\nMonLeft=0\r\nMonTop=0\r\nMonWidth=1920\r\nMonHeight=1080\r\n";
  UseMonitors({TwoMonitors[0]});
  const struct {
    const char* Keys;
    TRect Expected;
  } cases[] = {
      {"Left=1919\r\nTop=1079\r\nWidth=1\r\nHeight=1\r\n", Bounds(510, 240, 900, 600)},
      {"Left=1500\r\nTop=100\r\nWidth=1\r\nHeight=1\r\n", Bounds(510, 240, 900, 600)},
      {"Left=100\r\nTop=100\r\nWidth=1\r\nHeight=1\r\n", Bounds(100, 100, 585, 300)},
      {"Left=1300\r\nTop=700\r\nWidth=700\r\nHeight=500\r\n", Bounds(1300, 700, 620, 380)},
  };
  for (const auto& c : cases) {
    WriteFile(c.Keys + mon0);
    TMinimumForm form;
    form.SetName("frmSettings");
    form.SetBounds(7, 9, 900, 600);
    TFormSetting setting(form, false);
    EXPECT_EQ(form.BoundsRect(), c.Expected) << c.Keys;
  }
}

TEST_F(FormSettingTest, MaximisedWindowStoresItsRestoredBounds) {
  {
    auto w = Show();
    w->Form.SetBounds(100, 50, 800, 500);
    w->Form.SetWindowState(TWindowState::wsMaximized);
    w->Form.DispatchConfigure(Bounds(0, 0, 1920, 1080));  // the window manager's answer
  }
  TMemIniFile ini(FileName());
  EXPECT_EQ(ini.ReadInteger("frmSettings", "Maximized", -1), 1);
  EXPECT_EQ(ini.ReadInteger("frmSettings", "Left", -1), 100);
  EXPECT_EQ(ini.ReadInteger("frmSettings", "Width", -1), 800);
  EXPECT_EQ(ini.ReadInteger("frmSettings", "Height", -1), 500);
  // Another window's section shares the file; a window that is not main writes no state.
  {
    TCustomForm other;
    other.SetName("frmOther");
    other.SetBounds(0, 0, 300, 200);
    TFormSetting s(other, false);
  }
  TMemIniFile again(FileName());
  EXPECT_EQ(again.ReadInteger("frmSettings", "Left", -1), 100);
  EXPECT_FALSE(again.ValueExists("frmOther", "Maximized"));
  EXPECT_EQ(again.ReadInteger("frmOther", "MonDpi", -1), 96);
}

}  // namespace
