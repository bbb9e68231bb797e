/*
 * Builds a page of two cards and ties each control to its own store. The switch has no saved
 * option behind it: its state is read from the autostart entry and written back there, and a
 * failed write turns the switch to what the entry really says. The theme choice goes to
 * GlobalSetting first and then to the window through OnAppThemeChanged. InitUI has to run before
 * InitSettings, which selects among the items InitUI adds.
 */
#include "ui/settings/FrameGeneral.h"

#include "BuildInfo.h"
#include "platform/Autostart.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "settings/GlobalSetting.h"
#include "platform/Translation.h"

TfrmGeneral::TfrmGeneral() : TSettingsFrame("pnlGeneral", 497, 153) {
  const TSwitchCard startup = SwitchCard("pnlStartup", "imgStartup", Tr("Startup"), Tr("Start Glowdock with the session"),
                                         241, "cbStartup", {395, 16});
  imgStartup = startup.Image;
  cbStartup = startup.Switch;
  cbStartup->OnToggled = [this](TObject* Sender) { cbStartupToggled(Sender); };

  auto* theme = Card<TKxBorder>("KxBorder1", 73);
  imgAppTheme = Picture(theme, "imgAppTheme", 9, 15);
  Text(theme, "KxTextBlock1", Tr("Application Theme"), 56, 13, 153, 24);
  Text(theme, "KxTextBlock2", Tr("Change the color of the user interface"), 56, 33, 441, 25, 180);
  cmbAppTheme = Add<TKxComboBox>(theme, "cmbAppTheme", 331, 16, 150, 38);
  cmbAppTheme->SetAnchors(akTop | akRight);
  cmbAppTheme->SetDropDownCount(8);
  cmbAppTheme->SetItemIndex(-1);
  cmbAppTheme->OnChange = [this](TObject* Sender) { cmbAppThemeChange(Sender); };
}

std::string TfrmGeneral::StartupName() { return BuildInfo::AppId; }

std::string TfrmGeneral::QuotedExeName() { return StartupCommand(SpecialFolders::ExecutablePath()); }

void TfrmGeneral::InitUI() {
  // The item order is the stored value: index 0 is automatic, 1 light and 2 dark.
  cmbAppTheme->SetItems({Tr("Automatic"), Tr("Light"), Tr("Dark")});
  SetGlyph(*imgAppTheme, 0xE2B1);
  SetGlyph(*imgStartup, 0xE102);
}

void TfrmGeneral::InitSettings() {
  cbStartup->SetIsOn(IsInStartup(StartupName(), QuotedExeName()));
  cmbAppTheme->SetItemIndex(GlobalSetting->AppThemeColor());
}

void TfrmGeneral::cbStartupToggled(TObject*) {
  const std::string command = QuotedExeName();
  // Stays true when the entry already agrees with the switch, so setting the switch from code
  // writes nothing.
  bool ok = true;
  if (cbStartup->IsOn()) {
    // An empty command counts as a failure and no entry is added.
    if (!IsInStartup(StartupName(), command)) ok = !command.empty() && AddToStartup(StartupName(), command);
  } else if (IsInStartup(StartupName(), command)) {
    ok = RemoveFromStartup(StartupName());
  }
  // The entry is the only record of this option: the switch shows what is really there.
  if (!ok) {
    // Logged before the switch is reset, because the wording depends on the state that was asked
    // for.
    LogWarning("startup: the autostart entry could not be %s", cbStartup->IsOn() ? "written" : "removed");
    cbStartup->SetIsOn(IsInStartup(StartupName(), command));
  }
}

void TfrmGeneral::cmbAppThemeChange(TObject*) {
  GlobalSetting->SetAppThemeColor(cmbAppTheme->ItemIndex());
  // The value is read back from the settings, so the window gets what was stored.
  if (OnAppThemeChanged) OnAppThemeChanged(GlobalSetting->AppThemeColor());
}
