#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/MainForm.h"
#include "monitors/BatteryMonitor.h"
#include "monitors/ToggleKeysMonitor.h"
#include "forms/TrayIcon.h"
#include "platform/Launcher.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "settings/GlobalSetting.h"
#include "settings/Setting.h"
#include "themes/Theme.h"

namespace fs = std::filesystem;

namespace {

struct TFakePower : IPowerSource {
  TPowerStatus* Status;
  explicit TFakePower(TPowerStatus* S) : Status(S) {}
  bool GetStatus(TPowerStatus& Out) override {
    Out = *Status;
    return true;
  }
};

struct TFakeKeys : ILockKeySource {
  TLockKeyState* State;
  explicit TFakeKeys(TLockKeyState* S) : State(S) {}
  TLockKeyState Read() override { return *State; }
};

// The controller over fake power and keyboard, with no desktop and a private config folder.
class MainFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("glowdock-mainform-" + std::to_string(::getpid()));
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    ::setenv("XDG_CONFIG_HOME", FDir.c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glowdock-test-bus", 1);
    ::unsetenv("DISPLAY");
    Power.ACLineStatus = TPowerStatus::ACOffline;
    Power.BatteryFlag = 0;
    Power.BatteryLifePercent = 87;
    Power.BatteryLifeTime = 7500;
  }
  void TearDown() override {
    Form.reset();
    fs::remove_all(FDir);
  }
  void WriteConfig(const std::string& Body) {
    fs::create_directories(FDir / "Glowdock");
    std::ofstream(FDir / "Glowdock/config.cfg") << "[Global]\n" << Body;
  }
  void Start() {
    TMainFormServices s;
    s.Power = std::make_unique<TFakePower>(&Power);
    s.LockKeys = std::make_unique<TFakeKeys>(&Keys);
    s.WatchDesktop = false;
    Form = std::make_unique<TfrmMain>(std::move(s));
  }
  fs::path FDir;
  TPowerStatus Power;
  TLockKeyState Keys;
  std::unique_ptr<TfrmMain> Form;
};

}  // namespace

TEST_F(MainFormTest, StartUpDrawsTheBatteryIconAndSaysTheRemainingTime) {
  Start();
  EXPECT_TRUE(Form->TrayIcon1().Visible());
  EXPECT_TRUE(Form->TrayIcon1().HasIcon());
  EXPECT_EQ(Form->TrayIcon1().Hint(), "2 hr 5 min (87%) remaining");
  EXPECT_FALSE(Form->trayCaps().Visible());  // ShowToggle is off by default
  EXPECT_FALSE(Form->trayDefault().Visible());

  Power.ACLineStatus = TPowerStatus::ACOnline;
  Power.BatteryFlag = TPowerStatus::FlagCharging;
  Form->BatteryMonitor().Refresh();
  EXPECT_EQ(Form->TrayIcon1().Hint(), "Charging  (87%)...");
}

TEST_F(MainFormTest, AChangeOfTheTimeEstimateAloneUpdatesTheTooltipButNotThePicture) {
  WriteConfig("ShowLowBatteryWarning=1\nLowBatteryPercentage=87\n");
  Start();
  EXPECT_TRUE(Form->BatteryWarningDisplayed());
  Form->ResetBatteryMessageState();
  const unsigned pictures = Form->TrayIcon1().PictureChanges();
  Power.BatteryLifeTime = 7440;
  Form->BatteryMonitor().Refresh();
  EXPECT_EQ(Form->TrayIcon1().Hint(), "2 hr 4 min (87%) remaining");
  EXPECT_TRUE(Form->BatteryWarningDisplayed()) << "the warning is still checked";
  EXPECT_EQ(Form->TrayIcon1().PictureChanges(), pictures);
  // Drawing the same state again (the redraw a second after start) publishes nothing new.
  GlobalSetting->SetBatteryShowTooltip(false);
  EXPECT_EQ(Form->TrayIcon1().PictureChanges(), pictures);
  Power.BatteryLifePercent = 86;
  Form->BatteryMonitor().Refresh();
  EXPECT_EQ(Form->TrayIcon1().PictureChanges(), pictures + 1);
  Power.ACLineStatus = TPowerStatus::ACOnline;
  Form->BatteryMonitor().Refresh();
  EXPECT_EQ(Form->TrayIcon1().PictureChanges(), pictures + 2);
}

TEST_F(MainFormTest, LockKeyIconsFollowTheKeysAndTheSettings) {
  WriteConfig("ShowToggle=1\n");
  Keys.Num = true;
  Start();
  // The built-in theme draws all three keys in one icon.
  EXPECT_TRUE(Form->trayCaps().Visible());
  EXPECT_FALSE(Form->trayNum().Visible());
  EXPECT_EQ(Form->trayCaps().Hint(), "Caps Lock: Off\r\nNum Lock: On\r\nScroll Lock: Off");
  Keys.Caps = true;
  Form->ToggleKeysMonitor().Refresh();
  EXPECT_EQ(Form->trayCaps().Hint(), "Caps Lock: On\r\nNum Lock: On\r\nScroll Lock: Off");

  GlobalSetting->SetToggleShowTooltip(false);
  EXPECT_EQ(Form->trayCaps().Hint(), "Glowdock");
}

TEST_F(MainFormTest, FallbackIconShowsWhenNothingElseDoes) {
  WriteConfig("ShowBattery=0\nShowToggle=0\n");
  Start();
  EXPECT_FALSE(Form->TrayIcon1().Visible());
  EXPECT_TRUE(Form->trayDefault().Visible());
  GlobalSetting->SetShowToggle(true);
  EXPECT_TRUE(Form->trayCaps().Visible());
  EXPECT_FALSE(Form->trayDefault().Visible());
}

TEST_F(MainFormTest, LockKeyIconsAndHintsAreThereBeforeAnyKeyIsPressed) {
  // Every key off: the first poll finds no change, yet the icons are drawn and hinted.
  WriteConfig("ShowToggle=1\n");
  Start();
  EXPECT_TRUE(Form->trayCaps().Visible());
  EXPECT_TRUE(Form->trayCaps().HasIcon());
  EXPECT_EQ(Form->trayCaps().Hint(), "Caps Lock: Off\r\nNum Lock: Off\r\nScroll Lock: Off");
  EXPECT_FALSE(Form->trayDefault().Visible());
}

// A lock-key theme with one document per key, in the user's data folder.
class MainFormSeparateKeysTest : public MainFormTest {
protected:
  void SetUp() override {
    MainFormTest::SetUp();
    const fs::path theme = FDir / "data/glowdock/Themes/Toggle/Sep";
    fs::create_directories(theme);
    for (const char* name : {"main.svg", "num.svg", "scroll.svg"})
      std::ofstream(theme / name) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                                     "<rect width=\"16\" height=\"16\" fill=\"#ffffff\"/></svg>";
    ::setenv("XDG_DATA_HOME", (FDir / "data").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    MainFormTest::TearDown();
  }
};

TEST_F(MainFormSeparateKeysTest, EachKeyHasItsHintFromTheStart) {
  WriteConfig("ToggleThemeName=Sep\nShowToggle=1\n");
  Start();
  ASSERT_TRUE(Form->ToggleTheme().HasNum());
  EXPECT_TRUE(Form->trayCaps().Visible() && Form->trayNum().Visible() && Form->trayScroll().Visible());
  EXPECT_EQ(Form->trayCaps().Hint(), "Caps Lock: Off");
  EXPECT_EQ(Form->trayNum().Hint(), "Num Lock: Off");
  EXPECT_EQ(Form->trayScroll().Hint(), "Scroll Lock: Off");
}

// Each item is named for what it shows; a theme that draws all three keys in one icon
// names that icon for all of them.
TEST_F(MainFormSeparateKeysTest, EachIconHasATitleOfItsOwn) {
  WriteConfig("ToggleThemeName=Sep\nShowToggle=1\n");
  Start();
  const std::pair<TTrayIcon*, const char*> titles[] = {{&Form->TrayIcon1(), "Glowdock battery"},
                                                       {&Form->trayCaps(), "Glowdock Caps Lock"},
                                                       {&Form->trayNum(), "Glowdock Num Lock"},
                                                       {&Form->trayScroll(), "Glowdock Scroll Lock"},
                                                       {&Form->trayDefault(), "Glowdock"}};
  for (const auto& [icon, title] : titles) EXPECT_EQ(icon->ItemTitle(), title) << icon->Name();
  GlobalSetting->SetToggleThemeName("Simple");
  ASSERT_FALSE(Form->ToggleTheme().HasNum());
  EXPECT_EQ(Form->trayCaps().ItemTitle(), "Glowdock lock keys");
}

TEST_F(MainFormSeparateKeysTest, FallbackStepsAsideWhileAKeyIconShows) {
  WriteConfig("ToggleThemeName=Sep\nShowBattery=0\nShowToggle=1\nShowOnlyIfToggled=1\n");
  Start();
  EXPECT_TRUE(Form->trayDefault().Visible());
  Keys.Num = true;
  Form->ToggleKeysMonitor().Refresh();
  EXPECT_TRUE(Form->trayNum().Visible());
  EXPECT_FALSE(Form->trayDefault().Visible());
  Keys.Num = false;
  Form->ToggleKeysMonitor().Refresh();
  EXPECT_FALSE(Form->trayNum().Visible());
  EXPECT_TRUE(Form->trayDefault().Visible());
  // A change of settings that shows an icon puts the fallback away for good.
  GlobalSetting->SetShowBattery(true);
  EXPECT_FALSE(Form->trayDefault().Visible());
}

TEST_F(MainFormTest, FallbackIsNotShownBesideTheLockKeyIconAtStartUp) {
  WriteConfig("ShowBattery=0\nShowToggle=1\n");
  Start();
  EXPECT_TRUE(Form->trayCaps().Visible());
  EXPECT_FALSE(Form->trayDefault().Visible());
}

TEST_F(MainFormTest, LowBatteryWarningOncePerLowPeriod) {
  WriteConfig("ShowLowBatteryWarning=1\nLowBatteryPercentage=25\n");
  Power.BatteryLifePercent = 26;
  Start();
  EXPECT_FALSE(Form->BatteryWarningDisplayed());
  Power.BatteryLifePercent = 25;
  Form->BatteryMonitor().Refresh();
  EXPECT_TRUE(Form->BatteryWarningDisplayed());
  EXPECT_EQ(Form->TrayIcon1().BalloonHint(), "");  // cleared at once after showing
  Power.BatteryLifePercent = 26;
  Form->BatteryMonitor().Refresh();
  EXPECT_FALSE(Form->BatteryWarningDisplayed());
}

// Writing the file is a step of its own: destroying the controller only fills the store,
// the program's end writes it.
TEST_F(MainFormTest, DestroyingTheFormLeavesTheWriteToTheProgramsEnd) {
  InitializeSettingsStore();
  Start();
  GlobalSetting->SetLowBatteryPercentage(40);
  Form.reset();
  EXPECT_FALSE(fs::exists(FDir / "Glowdock/config.cfg"));
  EXPECT_TRUE(FinalizeSettingsStore());
  EXPECT_FALSE(SettingsStore);
  std::ifstream in(FDir / "Glowdock/config.cfg");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("LowBatteryPercentage=40\r\n"), std::string::npos);
}

namespace {

std::vector<std::string> Captions(const std::vector<TTrayMenuItem>& Items) {
  std::vector<std::string> out;
  for (const auto& i : Items) out.push_back(i.Separator ? "-" : i.Caption + (i.Enabled ? "" : " (disabled)"));
  return out;
}

// True when Quit was asked for before: Run then returns at once, else the loop runs the
// posted fallback, which ends it.
bool LoopWasQuit() {
  bool ranInLoop = false;
  MainLoop::Post([&] {
    if (!MainLoop::IsRunning()) return;
    ranInLoop = true;
    MainLoop::Quit();
  });
  MainLoop::Run();
  while (MainLoop::Iterate()) {
  }
  return !ranInLoop;
}

}  // namespace

TEST_F(MainFormTest, BatteryIconHasTheFullMenuAndTheOthersTheShortOne) {
  Start();
  const auto full = Form->TrayIcon1().OnGetMenu();
  // Power Options is enabled as this machine's PATH allows (TrayMenu_test covers both).
  const std::string power = PowerSettingsAvailable() ? "Power Options" : "Power Options (disabled)";
  EXPECT_EQ(Captions(full), (std::vector<std::string>{power, "-", "Settings...", "Exit"}));
  for (TTrayIcon* t : {&Form->trayCaps(), &Form->trayNum(), &Form->trayScroll(), &Form->trayDefault()})
    EXPECT_EQ(Captions(t->OnGetMenu()), (std::vector<std::string>{"Settings...", "Exit"})) << t->Name();
  // Every action entry carries its glyph as a picture.
  for (const auto& i : full) EXPECT_EQ(i.IconPng.empty(), i.Separator) << i.Caption;
  Form->actPreferences.SetEnabled(false);
  EXPECT_EQ(Captions(Form->trayCaps().OnGetMenu())[0], "Settings... (disabled)");
}

TEST_F(MainFormTest, SettingsOpensThroughTheWindowHookFromMenuAndFallbackIcon) {
  int shown = 0;
  TfrmMain::SettingsWindow.Show = [&] { ++shown; };
  Start();
  Form->trayCaps().OnGetMenu()[0].OnClick();
  EXPECT_EQ(shown, 1);
  Form->trayDefault().MouseUp(TMouseButton::mbLeft, 0, 0);
  MainLoop::Iterate();
  EXPECT_EQ(shown, 2);
  Form->trayDefault().MouseUp(TMouseButton::mbMiddle, 0, 0);
  MainLoop::Iterate();
  EXPECT_EQ(shown, 2);
  TfrmMain::SettingsWindow = {};
}

TEST_F(MainFormTest, ExitClosesTheSettingsWindowFirstThenEndsTheLoopAndWritesTheSettings) {
  InitializeSettingsStore();
  std::vector<std::string> order;
  bool open = true;
  TfrmMain::SettingsWindow.Exists = [&] { return open; };
  TfrmMain::SettingsWindow.Close = [&] {
    order.push_back(MainLoop::IsRunning() ? "close (loop running)" : "close");
    open = false;
  };
  Start();
  GlobalSetting->SetLowBatteryPercentage(33);
  const auto menu = Form->TrayIcon1().OnGetMenu();
  menu.back().OnClick();  // "Exit"
  EXPECT_EQ(order, (std::vector<std::string>{"close"}));
  EXPECT_TRUE(LoopWasQuit());
  // No window open: Exit does not close anything.
  menu.back().OnClick();
  EXPECT_EQ(order.size(), 1u);
  EXPECT_TRUE(LoopWasQuit());
  Form.reset();
  std::ifstream in(FDir / "Glowdock/config.cfg");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("LowBatteryPercentage=33\r\n"), std::string::npos);
  // A menu click that arrives after the controller is gone does nothing.
  menu.front().OnClick();
  TfrmMain::SettingsWindow = {};
}

namespace {
std::vector<std::string> gLogLines;
}  // namespace

// Exit into a folder that cannot take the file (a plain file stands where it was): one error
// line names the file and the system's reason, and the controller reports the failure.
TEST_F(MainFormTest, AFailedSaveAtExitSaysWhereAndWhyOnce) {
  Start();
  GlobalSetting->SetLowBatteryPercentage(40);
  fs::remove_all(FDir / "Glowdock");
  std::ofstream(FDir / "Glowdock") << "a file where the folder was";
  gLogLines.clear();
  SetLogSink([](TLogLevel Level, const char* Line) {
    if (Level == TLogLevel::llError) gLogLines.emplace_back(Line);
  });
  Form->actExitExecute();
  const bool nothingLeft = FinalizeSettingsStore();  // nothing left to write, nothing said twice
  SetLogSink(nullptr);
  EXPECT_TRUE(Form->SaveFailed());
  EXPECT_TRUE(nothingLeft);
  ASSERT_EQ(gLogLines.size(), 1u);
  EXPECT_NE(gLogLines[0].find((FDir / "Glowdock/config.cfg").string()), std::string::npos) << gLogLines[0];
  EXPECT_NE(gLogLines[0].find("Not a directory"), std::string::npos) << gLogLines[0];
  EXPECT_TRUE(LoopWasQuit());
}
