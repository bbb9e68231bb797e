#include "settings/Setting.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "settings/GlobalSetting.h"
#include "platform/SpecialFolders.h"
#include "settings/SettingsPaths.h"

namespace {

namespace fs = std::filesystem;

// Accessors whose names sort differently with and without regard to case.
class TTestSetting : public TSetting {
public:
  TTestSetting() {
    ResetToDefault();
    Loaded = LoadSettings();
  }
  ~TTestSetting() override { SaveSettings(); }

  double Zoom() const { return FZoom; }
  void SetZoom(double V) { FZoom = V; }
  const std::string& alpha() const { return FAlpha; }
  void Setalpha(const std::string& V) { FAlpha = V; }
  std::int8_t Beta() const { return FBeta; }
  void SetBeta(std::int8_t V) { FBeta = V; }

  bool Loaded = false;

protected:
  void ResetToDefault() override {
    FSectionName = "Test";
    FZoom = 1.25;
    FAlpha = "a b";
    FBeta = -2;
  }
  std::vector<TSettingProperty> PublishedProperties() override {
    using T = TTestSetting;
    return {Published("Zoom", this, &T::Zoom, &T::SetZoom), Published("alpha", this, &T::alpha, &T::Setalpha),
            Published("Beta", this, &T::Beta, &T::SetBeta)};
  }

private:
  double FZoom;
  std::string FAlpha;
  std::int8_t FBeta;
};

class SettingsStoreTest : public ::testing::Test {
protected:
  void TearDown() override {
    GlobalSetting.reset();
    SettingsStore.reset();
  }
  TTempFolder FTmp;
};

std::string ExpectedDefaultFile() { return AsText(FileBytes(GLOWDOCK_TEST_DATA "/default-config.cfg")); }

TEST_F(SettingsStoreTest, PathsFollowTheConfigFolder) {
  EXPECT_EQ(GetAppDataFolder(), FTmp.Path());
  EXPECT_EQ(GetProgramConfigFileName(), FTmp / "Glowdock/config.cfg");
  EXPECT_EQ(GetConfigFileName(), FTmp / "ondrel3/Settings/config.cfg");
  EXPECT_FALSE(IsPortable());
  // A config folder that does not exist yet is made, not swapped for the common one.
  ::setenv("XDG_CONFIG_HOME", (FTmp / "absent").c_str(), 1);
  EXPECT_EQ(GetAppDataFolder(), FTmp / "absent");
  EXPECT_TRUE(fs::is_directory(FTmp / "absent"));
  // Only a folder that cannot be made falls back to the common one.
  ::setenv("XDG_CONFIG_HOME", "/proc/glowdock-absent", 1);
  EXPECT_EQ(GetAppDataFolder(), SpecialFolders::CommonAppData());
}

// A fresh start that ends normally writes exactly the default file, in a folder made for it,
// and creates the default settings folder on the way.
TEST_F(SettingsStoreTest, FreshStartWritesTheDefaultFile) {
  InitializeSettingsStore();
  ASSERT_TRUE(SettingsStore);
  EXPECT_EQ(SettingsStore->FileName(), GetConfigFileName());
  EXPECT_FALSE(fs::exists(FTmp / "ondrel3"));  // loading creates no folder

  ASSERT_TRUE(ReplaceSettingsStore());
  EXPECT_TRUE(fs::is_directory(FTmp / "Glowdock"));
  GlobalSetting = std::make_unique<TGlobalSetting>();
  GlobalSetting.reset();
  EXPECT_TRUE(CloseSettingsStore());
  EXPECT_FALSE(SettingsStore);
  FinalizeSettingsStore();  // finds nothing more to write

  EXPECT_EQ(AsText(FileBytes(FTmp / "Glowdock/config.cfg")), ExpectedDefaultFile());
  EXPECT_TRUE(fs::is_directory(FTmp / "ondrel3/Settings"));
  EXPECT_FALSE(fs::exists(FTmp / "ondrel3/Settings/config.cfg"));
}

TEST_F(SettingsStoreTest, UnreadableFileLeavesNoStoreAndDefaults) {
  fs::create_directories(FTmp / "Glowdock");
  fs::create_symlink("/proc/self/mem", FTmp / "Glowdock/config.cfg");
  EXPECT_FALSE(ReplaceSettingsStore());
  EXPECT_FALSE(SettingsStore);
  GlobalSetting = std::make_unique<TGlobalSetting>();
  EXPECT_TRUE(GlobalSetting->ShowBattery());
  GlobalSetting.reset();
  EXPECT_FALSE(CloseSettingsStore());
  EXPECT_TRUE(fs::is_symlink(FTmp / "Glowdock/config.cfg"));
  EXPECT_FALSE(fs::exists(FTmp / "ondrel3"));  // nothing was saved
}

// The write at exit may fail (folder gone, disk full): it is reported, never thrown.
TEST_F(SettingsStoreTest, FailingWriteAtExitDoesNotThrow) {
  ASSERT_TRUE(ReplaceSettingsStore());
  GlobalSetting = std::make_unique<TGlobalSetting>();
  GlobalSetting.reset();
  fs::remove_all(FTmp / "Glowdock");
  WriteBytes(FTmp / "Glowdock", "a file where the folder was");
  EXPECT_FALSE(CloseSettingsStore());
  EXPECT_FALSE(SettingsStore);

  // The module's own exit step too, for a store still open.
  SettingsStore = OpenSettingsFile(FTmp / "Glowdock/sub/config.cfg");
  ASSERT_TRUE(SettingsStore);
  EXPECT_NO_THROW(FinalizeSettingsStore());
  EXPECT_FALSE(SettingsStore);
}

TEST_F(SettingsStoreTest, ModuleExitWritesAStoreStillOpen) {
  fs::create_directories(FTmp / "ondrel3/Settings");
  InitializeSettingsStore();
  SettingsStore->WriteInteger("S", "K", 1);
  FinalizeSettingsStore();
  EXPECT_FALSE(SettingsStore);
  EXPECT_EQ(AsText(FileBytes(FTmp / "ondrel3/Settings/config.cfg")), "\xEF\xBB\xBF[S]\r\nK=1\r\n\r\n");
}

// Properties travel in case-insensitive name order, floats and small integers included.
TEST_F(SettingsStoreTest, PropertiesAreSortedAndConverted) {
  SettingsStore = OpenSettingsFile(FTmp / "t.ini");
  {
    TTestSetting s;
    EXPECT_TRUE(s.Loaded);
    s.SetZoom(0.5);
  }
  EXPECT_EQ(SettingsStore->GetStrings(),
            (std::vector<std::string>{"[Test]", "alpha=a b", "Beta=-2", "Zoom=0.5", ""}));
  SettingsStore->WriteString("test", "zoom", "junk");
  SettingsStore->WriteString("test", "ALPHA", "x");
  SettingsStore->WriteString("test", "beta", "$7F");
  TTestSetting s;
  EXPECT_EQ(s.Zoom(), 1.25);  // junk keeps the default
  EXPECT_EQ(s.alpha(), "x");
  EXPECT_EQ(s.Beta(), 127);
}

}  // namespace
