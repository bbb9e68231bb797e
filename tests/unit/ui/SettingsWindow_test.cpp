// The settings window without a display: layout at two DPIs, the narrow layout, the
// pages' controls writing GlobalSetting, the warning calls into the controller, theme
// previews from the theme roots, and closing.
#include "ui/settings/FormSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../settings/TempFolder.h"
#include "platform/Canvas.h"
#include "platform/PngCodec.h"
#include "platform/Screen.h"
#include "settings/FormSetting.h"
#include "settings/GlobalSetting.h"
#include "settings/Setting.h"
#include "tests/unit/toolkit/FakeFormWindow.h"
#include "themes/Theme.h"
#include "ui/settings/ThemePicker.h"
#include "toolkit/KxItemBase.h"
#include "toolkit/KxItemBitmap.h"
#include "toolkit/KxItemColor.h"
#include "toolkit/KxScrollBox.h"
#include "toolkit/KxSystemButton.h"
#include "toolkit/KxTitlebar.h"
#include "toolkit/PainterBase.h"

namespace fs = std::filesystem;

namespace {

void WritePreview(const std::string& File, int Side = 2) {
  fs::create_directories(fs::path(File).parent_path());
  TPngImage png;
  png.Width = png.Height = Side;
  png.Rgba.assign(std::size_t(Side) * Side * 4, 0xFF);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodePng(png, bytes));
  std::ofstream(File, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TMonitor Monitor(int Dpi) {
  TMonitor m;
  m.BoundsRect = m.WorkareaRect = Bounds(0, 0, 2560, 1600);
  m.PixelsPerInch = Dpi;
  m.Primary = true;
  return m;
}

// A click as the user makes it: press and release inside the control.
void Click(TControl* C) {
  C->MouseDown(TMouseButton::mbLeft, 0, 3, 3);
  C->MouseUp(TMouseButton::mbLeft, 0, 3, 3);
}

class SettingsWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetFormWindowFactory([](TCustomForm&) { return std::unique_ptr<TFormWindow>(); });
    Screen::SetMonitorsForTesting({Monitor(96)}, 96);
    // Themes: "Alpha" with both previews, "alpha" (case differs) and "LightOnly" with the
    // light one only, "Bare" with none; the second root repeats "Alpha".
    const std::string root = FTmp / "Themes", root2 = FTmp / "Themes2";
    for (const char* kind : {"Battery", "Toggle"}) {
      for (const char* name : {"Alpha", "alpha"}) {
        WritePreview(root + "/" + kind + "/" + name + "/preview_dark.png");
        WritePreview(root + "/" + kind + "/" + name + "/preview_light.png");
      }
      WritePreview(root + "/" + kind + "/LightOnly/preview_light.png");
      fs::create_directories(root + "/" + kind + "/Bare");
      WritePreview(root2 + "/" + kind + "/Alpha/preview_light.png", 3);
    }
    SetThemeRoots({root, root2});
    CurrentPainter->SetDarkMode(false);
    GlobalSetting = std::make_unique<TGlobalSetting>();
    GlobalSetting->SetBatteryThemeName("Alpha");
    GlobalSetting->SetToggleThemeName("alpha");
    FController.ResetBatteryMessageState = [this] { FCalls += "reset;"; };
    FController.CheckBatteryLevel = [this] { FCalls += "check;"; };
    FController.ToggleThemeHasNum = [this] { return FHasNum; };
    FController.ToggleThemeHasScroll = [this] { return FHasScroll; };
  }
  void TearDown() override {
    CloseSettingsWindow();
    GlobalSetting.reset();
    SetThemeRoots({});
    Screen::SetMonitorsForTesting({}, 96);
    SetFormWindowFactory(nullptr);
    CurrentPainter->SetDarkMode(false);
  }
  TfrmSettings& Open() {
    ShowSettingsWindow(FController);
    return *frmSettings;
  }
  static std::vector<std::string> Captions(const TKxItemView& V) {
    std::vector<std::string> out;
    for (const auto& item : V.Items()) out.push_back(item->Caption());
    return out;
  }

  TTempFolder FTmp;
  TSettingsController FController;
  std::string FCalls;
  bool FHasNum = true, FHasScroll = true;
};

TEST_F(SettingsWindowTest, OpensAtItsDesignSizeScaledForTheMonitorAndKeepsItsMinimum) {
  struct TCase {
    int Dpi, W, H, MinW, MinH;
  };
  for (const TCase& c : {TCase{96, 900, 600, 585, 300}, TCase{144, 1350, 900, 878, 450}}) {
    SCOPED_TRACE(c.Dpi);
    Screen::SetMonitorsForTesting({Monitor(c.Dpi)}, c.Dpi);
    TfrmSettings& f = Open();
    EXPECT_EQ(f.PixelsPerInch(), c.Dpi);
    EXPECT_EQ(f.Width(), c.W);
    EXPECT_EQ(f.Height(), c.H);
    EXPECT_EQ(f.KxListView1->RowPitch(), calc(c.Dpi, 40));
    // Controls on the pages are scaled with the window, and drawn for its DPI.
    TKxToggleSwitch& sw = *f.Battery()->cbBattery;
    EXPECT_EQ(sw.Width(), calc(c.Dpi, 86));
    EXPECT_EQ(sw.Dpi(), c.Dpi);
    EXPECT_EQ(f.KxTitlebar1->Height(), calc(c.Dpi, 48));
    EXPECT_EQ(f.KxTitlebar1->btnClose->Left() + f.KxTitlebar1->btnClose->Width(), f.Width());
    f.SetBounds(f.Left(), f.Top(), 100, 100);
    EXPECT_EQ(f.Width(), c.MinW);
    EXPECT_EQ(f.Height(), c.MinH);
    // Opening again raises the same window.
    ShowSettingsWindow(FController);
    EXPECT_EQ(frmSettings, &f);
    CloseSettingsWindow();
    EXPECT_EQ(frmSettings, nullptr);
  }
}

TEST_F(SettingsWindowTest, NarrowLayoutBelow800AndPagesAtMost1000Wide) {
  TfrmSettings& f = Open();
  struct TCase {
    int Width, List, Left;
  };
  for (const TCase& c : {TCase{799, 52, 75}, TCase{800, 230, 265}, TCase{600, 52, 75}, TCase{1100, 230, 265}}) {
    SCOPED_TRACE(c.Width);
    f.SetBounds(f.Left(), f.Top(), c.Width, 600);
    EXPECT_EQ(f.KxListView1->Width(), c.List);
    EXPECT_EQ(f.lblTitle->Left(), c.Left);
    EXPECT_EQ(f.KxScrollBox1->Left(), c.Left);
    EXPECT_EQ(f.KxScrollBox1->Width(), c.Width - c.Left);
    EXPECT_EQ(f.General()->Page()->Width(), c.Width - c.Left - 25);
  }
  f.SetBounds(f.Left(), f.Top(), 2400, 600);
  EXPECT_EQ(f.General()->Page()->Width(), 1000);
}

TEST_F(SettingsWindowTest, EachNavigationItemShowsExactlyItsPage) {
  TfrmSettings& f = Open();
  const std::pair<const char*, TKxPanel*> pages[] = {{"General", f.General()->Page()},
                                                     {"Battery", f.Battery()->Page()},
                                                     {"Toggle Keys", f.ToggleKeys()->Page()},
                                                     {"About", f.About()->Page()}};
  EXPECT_EQ(f.lblTitle->Caption(), "General");  // shown first
  for (int i : {3, 1, 2, 0}) {
    f.JumpToPanel(i);
    EXPECT_EQ(f.lblTitle->Caption(), pages[i].first);
    for (const auto& [name, page] : pages) EXPECT_EQ(page->Visible(), page == pages[i].second) << name;
  }
  f.JumpToPanel(4);
  f.JumpToPanel(-1);
  EXPECT_EQ(f.lblTitle->Caption(), "General");
}

TEST_F(SettingsWindowTest, EveryPageOpensAtItsTopAndTabBringsTheFocusIntoView) {
  TfrmSettings& f = Open();
  f.SetBounds(f.Left(), f.Top(), 900, 300);  // the smallest: every page but About scrolls
  TScrollBox& box = *f.KxScrollBox1->ScrollBox();
  for (int from : {2, 1}) {
    f.JumpToPanel(from);
    box.SetVertPosition(box.MaxPosition());
    ASSERT_GT(box.VertPosition(), 100);
    f.JumpToPanel(0);
    EXPECT_EQ(box.VertPosition(), 0) << from;
    EXPECT_EQ(f.General()->Page()->Top(), 0) << from;
    EXPECT_EQ(f.KxScrollBox1->ScrollBar()->Position(), 0);
  }
  // Tab through the Toggle Keys page: each control that takes the focus lies inside the box.
  f.JumpToPanel(2);
  TKxPanel* page = f.ToggleKeys()->Page();
  int inPage = 0, maxPosition = 0;
  for (int i = 0; i < 40; ++i) {
    f.DispatchKeyDown(VK_TAB, 0);
    TWinControl* c = f.ActiveControl();
    int top = 0;
    TWinControl* p = c;
    for (; p && p != &box; p = p->Parent()) top += p->Top();
    if (p != &box) continue;
    ++inPage;
    maxPosition = std::max(maxPosition, box.VertPosition());
    EXPECT_GE(top, 0) << c->Name();
    EXPECT_LE(top + c->Height(), box.Height()) << c->Name();
  }
  EXPECT_GT(inPage, 3);
  EXPECT_GT(maxPosition, 0);  // something lay below the visible part
  EXPECT_TRUE(page->Visible());
}

TEST_F(SettingsWindowTest, BatteryControlsWriteTheSettingsAndTheWarningCallsTheController) {
  GlobalSetting->SetShowLowBatteryWarning(true);
  GlobalSetting->SetLowBatteryPercentage(30);
  TfrmSettings& f = Open();
  TfrmBattery& b = *f.Battery();
  // Filling the page writes the options back but calls nothing.
  EXPECT_EQ(FCalls, "");
  EXPECT_TRUE(b.cbBatteryWarning->Checked());
  EXPECT_EQ(b.edtPercent->ValueInt(), 30);

  Click(b.cbBattery);
  EXPECT_FALSE(GlobalSetting->ShowBattery());
  Click(b.cbBatteryTooltip);
  EXPECT_FALSE(GlobalSetting->BatteryShowTooltip());
  Click(b.cbBatteryWarning);
  EXPECT_FALSE(GlobalSetting->ShowLowBatteryWarning());
  EXPECT_EQ(FCalls, "reset;check;");
  FCalls.clear();
  b.edtPercent->SetValue(45);
  EXPECT_EQ(GlobalSetting->LowBatteryPercentage(), 45);
  EXPECT_EQ(FCalls, "check;");

  // A swatch means "Custom"; "System" keeps the swatch.
  b.grdBatteryColors->Select(b.grdBatteryColors->GetItem(3));
  EXPECT_EQ(GlobalSetting->BatteryColor(), 3u);
  EXPECT_EQ(b.cmbBatteryAccentColor->ItemIndex(), 1);
  EXPECT_TRUE(GlobalSetting->BatteryColorize());
  b.cmbBatteryAccentColor->SetItemIndex(0);
  b.cmbBatteryAccentColor->OnChange(b.cmbBatteryAccentColor);
  EXPECT_FALSE(GlobalSetting->BatteryColorize());
  EXPECT_EQ(GlobalSetting->BatteryColor(), 3u);
}

TEST_F(SettingsWindowTest, ThemeGridListsEachNameOnceWithThePreviewsOfTheMode) {
  TfrmSettings& f = Open();
  TKxGridView& grid = *f.Battery()->grdBatteryThemes;
  auto sorted = [&] {
    auto v = Captions(grid);
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(), (std::vector<std::string>{"Alpha", "LightOnly", "alpha"}));
  ASSERT_NE(grid.SelectedItem(), nullptr);
  // The hint names the theme; the first root's folder wins, as when the theme is loaded.
  EXPECT_EQ(grid.SelectedItem()->Caption(), "Alpha");
  EXPECT_EQ(static_cast<TKxItemBitmap*>(grid.SelectedItem())->Bitmap()->Width(), 2);

  // Dark: the light-only theme goes; the swatches change to the dark column.
  f.General()->cmbAppTheme->SetItemIndex(2);
  f.General()->cmbAppTheme->OnChange(f.General()->cmbAppTheme);
  EXPECT_EQ(GlobalSetting->AppThemeColor(), 2);
  EXPECT_TRUE(f.IsDark());
  EXPECT_TRUE(CurrentPainter->DarkMode());
  EXPECT_EQ(sorted(), (std::vector<std::string>{"Alpha", "alpha"}));
  EXPECT_EQ(static_cast<TKxItemColor*>(f.Battery()->grdBatteryColors->GetItem(8))->Color(), 0xFFFFFFFFu);

  // Choosing another preview names its folder.
  for (const auto& item : grid.Items())
    if (item->Caption() == "alpha") grid.Select(item.get());
  EXPECT_EQ(GlobalSetting->BatteryThemeName(), "alpha");
}

TEST_F(SettingsWindowTest, ToggleKeyOptionsFollowTheLoadedTheme) {
  TfrmSettings& f = Open();
  TfrmToggleKeys& t = *f.ToggleKeys();
  // The controller reloads the theme on the settings event; the page reads it after.
  GlobalSetting->OnChanged = [this](TObject*) {
    FHasNum = GlobalSetting->ToggleThemeName() != "LightOnly";
    FHasScroll = GlobalSetting->ToggleThemeName() == "Alpha";
  };
  struct TCase {
    const char* Theme;
    bool Caps, Num, Scroll, Only;
  };
  for (const TCase& c : {TCase{"LightOnly", false, false, false, false}, TCase{"alpha", true, true, false, true},
                         TCase{"Alpha", true, true, true, true}}) {
    SCOPED_TRACE(c.Theme);
    for (const auto& item : t.grdToggleThemes->Items())
      if (item->Caption() == c.Theme) t.grdToggleThemes->Select(item.get());
    EXPECT_EQ(GlobalSetting->ToggleThemeName(), c.Theme);
    EXPECT_EQ(t.cbShowCaps->Enabled(), c.Caps);
    EXPECT_EQ(t.cbShowNum->Enabled(), c.Num);
    EXPECT_EQ(t.cbShowScroll->Enabled(), c.Scroll);
    EXPECT_EQ(t.cbShowOnlyIfToggled->Enabled(), c.Only);
    // Disabled boxes keep their state.
    EXPECT_TRUE(t.cbShowCaps->Checked());
  }
  GlobalSetting->OnChanged = nullptr;

  struct TBox {
    TControl* Control;
    bool (TGlobalSetting::*Get)() const;
  };
  for (const TBox& b : {TBox{t.cbToggleKeys, &TGlobalSetting::ShowToggle}, TBox{t.cbShowCaps, &TGlobalSetting::ShowToggleCaps},
                        TBox{t.cbShowNum, &TGlobalSetting::ShowToggleNum}, TBox{t.cbShowScroll, &TGlobalSetting::ShowToggleScroll},
                        TBox{t.cbShowOnlyIfToggled, &TGlobalSetting::ShowOnlyIfToggled}}) {
    SCOPED_TRACE(b.Control->Name());
    const bool before = ((*GlobalSetting).*b.Get)();
    Click(b.Control);
    EXPECT_NE(((*GlobalSetting).*b.Get)(), before);
  }
  t.grdToggleColors->Select(t.grdToggleColors->GetItem(5));
  EXPECT_EQ(GlobalSetting->ToggleColor(), 5u);
  EXPECT_TRUE(GlobalSetting->ToggleColorize());
  EXPECT_EQ(t.cmbAccentColor->ItemIndex(), 1);
}

TEST_F(SettingsWindowTest, ClosingStoresThePlacementAndFreesTheWindow) {
  TfrmSettings& f = Open();
  f.SetBounds(100, 120, 1000, 700);
  f.Close();
  EXPECT_EQ(frmSettings, nullptr);
  const std::string ini = GetFormSettingsFileName("form.ini");
  ASSERT_TRUE(fs::exists(ini));
  // The settings window is a main window: its maximised state is stored too.
  std::ifstream in(ini, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[frmSettings]\r\nMaximized=0\r\nLeft=100\r\nTop=120\r\n"), std::string::npos) << text;
  delete &f;  // the posted free of a loop that does not run here
  TfrmSettings& g = Open();
  EXPECT_EQ(g.BoundsRect(), Bounds(100, 120, 1000, 700));
}

}  // namespace

namespace {
TEST_F(SettingsWindowTest, OpensWithTheNavigationFocusedWithoutAFocusOutline) {
  TfrmSettings& f = Open();
  EXPECT_TRUE(f.KxListView1->Focused());
  EXPECT_EQ(f.KxListView1->FocusState(), fsProgrammatic);
}
}  // namespace

namespace {

// The box of the About page's logo at each DPI shows the whole picture: its rounded
// square lies inside the box with the picture's own clear margin around it.
TEST_F(SettingsWindowTest, TheAboutLogoIsDrawnWholeIntoItsBox) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    Screen::SetMonitorsForTesting({Monitor(dpi)}, dpi);
    TfrmSettings& f = Open();
    TKxImage& logo = *f.About()->imgLogo;
    ASSERT_EQ(logo.Width(), calc(dpi, 24));
    TCanvas c(logo.Width(), logo.Height());
    logo.Paint(c);
    c.Flush();
    int left = c.Width(), top = c.Height(), right = -1, bottom = -1;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x)
        if ((c.Pixel(x, y) >> 24) >= 128) {
          left = std::min(left, x);
          top = std::min(top, y);
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
    EXPECT_GE(left, 1);
    EXPECT_GE(top, 1);
    EXPECT_LE(right, c.Width() - 2);
    EXPECT_LE(bottom, c.Height() - 2);
    // Scaled down, not shrunk to a spot: the square spans most of the box.
    EXPECT_GE(right - left + 1, c.Width() * 3 / 4);
    EXPECT_GE(bottom - top + 1, c.Height() * 3 / 4);
    CloseSettingsWindow();
  }
}

// Another program destroys the window: the form closes as by its close button, storing
// its placement, and "Settings..." then opens a new window.
TEST_F(SettingsWindowTest, AWindowDestroyedByAnotherProgramClosesAndCanBeOpenedAgain) {
  TWindowLog log;
  SetFormWindowFactory([&log](TCustomForm&) { return std::make_unique<TFakeChromeWindow>(&log); });
  TfrmSettings& f = Open();
  f.SetBounds(140, 110, 1000, 700);
  ASSERT_NE(f.Window(), nullptr);
  f.DispatchWindowDestroyed();
  EXPECT_EQ(frmSettings, nullptr);
  EXPECT_FALSE(f.Visible());
  TFakeWindows::Drain();  // frees the dead window and the form
  TfrmSettings& g = Open();
  EXPECT_NE(g.Window(), nullptr);
  EXPECT_TRUE(g.Visible());
  EXPECT_EQ(g.BoundsRect(), Bounds(140, 110, 1000, 700));
  CloseSettingsWindow();  // while the log its window writes to exists
}

}  // namespace
