#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/MainForm.h"
#include "monitors/BatteryMonitor.h"
#include "monitors/ToggleKeysMonitor.h"
#include "forms/TrayIcon.h"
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

TEST_F(MainFormTest, DestroyingTheFormWritesTheSettings) {
  InitializeSettingsStore();
  Start();
  GlobalSetting->SetLowBatteryPercentage(40);
  Form.reset();
  EXPECT_FALSE(SettingsStore);
  std::ifstream in(FDir / "Glowdock/config.cfg");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("LowBatteryPercentage=40\r\n"), std::string::npos);
}
