/*
 * Connects the battery page's controls to GlobalSetting. The constructor builds the cards and
 * attaches the handlers, InitUI sets glyphs and colour swatches, and InitSettings copies the
 * stored values into the controls; after that each handler writes its control's value back.
 * FInitializing is set while values are loaded, so that handlers raised by the loading do not act
 * as if the user had made a change.
 */
#include "ui/settings/FrameBattery.h"

#include "settings/GlobalSetting.h"
#include "toolkit/KxItemBase.h"
#include "toolkit/PainterBase.h"
#include "ui/settings/ThemePicker.h"
#include "platform/Translation.h"

TfrmBattery::TfrmBattery(const TSettingsController& Controller)
    : TSettingsFrame("pnlBattery", 529, 665), FController(Controller) {
  const TSwitchCard top = SwitchCard("brdBattery", "imgBattery", Tr("Battery"), Tr("Display the battery icon in the taskbar"),
                                     265, "cbBattery", {425, 17});
  imgBattery = top.Image;
  cbBattery = top.Switch;
  cbBattery->OnToggled = [this](TObject* S) { cbBatteryToggled(S); };

  const TThemeCard theme =
      ThemeCard("brdTheme", "imgBatteryTheme", "KxTextBlock10", "grdBatteryThemes", 304, 455, 193);
  brdTheme = theme.Card;
  imgBatteryTheme = theme.Image;
  grdBatteryThemes = theme.Grid;
  grdBatteryThemes->OnClicked = [this](TObject* S) { grdBatteryThemesClicked(S); };

  const TColorCard color = ColorCard("imgBatteryColor", "cmbBatteryAccentColor", "grdBatteryColors");
  brdColor = color.Card;
  imgBatteryColor = color.Image;
  cmbBatteryAccentColor = color.Combo;
  grdBatteryColors = color.Grid;
  cmbBatteryAccentColor->OnChange = [this](TObject* S) { cmbBatteryAccentColorChange(S); };
  grdBatteryColors->OnClicked = [this](TObject* S) { grdBatteryColorsClicked(S); };

  const TCheckCard tip =
      CheckCard("brdTip", "imgBatteryInfo", "cbBatteryTooltip", Tr("Show battery information in the tooltip"), 319);
  imgBatteryInfo = tip.Image;
  cbBatteryTooltip = tip.Check;
  cbBatteryTooltip->OnClicked = [this](TObject* S) { cbBatteryTooltipClicked(S); };

  const TCheckCard message = CheckCard("brdMessage", "imgBatteryWarning", "cbBatteryWarning",
                                       Tr("Show warning when battery drops below"), 319);
  imgBatteryWarning = message.Image;
  cbBatteryWarning = message.Check;
  cbBatteryWarning->OnClicked = [this](TObject* S) { cbBatteryWarningClicked(S); };
  edtPercent = Add<TKxNumberBox>(message.Card, "edtPercent", 389, 16, 122, 38);
  edtPercent->SetAnchors(akTop | akRight);
  edtPercent->SetMaximum(100);
  edtPercent->SetSmallChange(5);
  edtPercent->SetLargeChange(10);
  // Set before OnChange is attached, so this starting value is not written over the stored
  // percentage; InitSettings brings in the real one.
  edtPercent->SetValue(25);
  edtPercent->OnChange = [this](TObject* S) { edtPercentChange(S); };

  // Both cards share one handler, since opening or closing either one changes the height the page
  // needs.
  for (TKxExpander* e : {brdTheme, brdColor}) {
    e->OnExpanded = [this](TObject* S) { brdThemeExpanded(S); };
    e->OnCollapsed = [this](TObject* S) { brdThemeExpanded(S); };
  }
  brdTheme->OnResize = [this](TObject* S) { brdThemeResize(S); };
  brdColor->OnResize = [this](TObject* S) { brdColorResize(S); };
}

void TfrmBattery::InitUI() {
  SetGlyph(*imgBattery, 0xEBA0);
  SetGlyph(*imgBatteryTheme, 0xE771);
  SetGlyph(*imgBatteryInfo, 0xE82F);
  SetGlyph(*imgBatteryWarning, 0xE91C);
  SetGlyph(*imgBatteryColor, 0xE790);
  LoadColors();
}

// Clears FInitializing at its end, so it must not be called from the middle of InitSettings: the
// handlers would then take the remaining values for user input.
void TfrmBattery::LoadColors() {
  FInitializing = true;
  LoadColorGrid(*grdBatteryColors, GlobalSetting->BatteryColor(), CurrentPainter->DarkMode());
  FInitializing = false;
}

void TfrmBattery::LoadThemes() {
  LoadThemeGrid(*grdBatteryThemes, "Battery", GlobalSetting->BatteryThemeName(), CurrentPainter->DarkMode());
}

// Setting a control may raise its handler, which then stores the value just read. FInitializing
// keeps such calls from reaching the controller or switching to a custom colour.
void TfrmBattery::InitSettings() {
  FInitializing = true;
  cbBattery->SetIsOn(GlobalSetting->ShowBattery());
  cbBatteryTooltip->SetChecked(GlobalSetting->BatteryShowTooltip());
  cbBatteryWarning->SetChecked(GlobalSetting->ShowLowBatteryWarning());
  edtPercent->SetValue(GlobalSetting->LowBatteryPercentage());
  cmbBatteryAccentColor->SetItemIndex(GlobalSetting->BatteryColorize() ? 1 : 0);
  const std::uint32_t color = GlobalSetting->BatteryColor();
  // Stored values 0 to 8 are swatch indices, so 3 selects the fourth swatch. A larger value such
  // as 0xFF8000 is no index and selects nothing; the click handler ignores -1, so that stored
  // colour is kept.
  grdBatteryColors->SetItemIndex(color <= 8 ? int(color) : -1);
  LoadThemes();
  FInitializing = false;
}

// Both grids are loaded for either dark or light mode, so they are filled again when the mode may
// have changed.
void TfrmBattery::ThemeChanged() {
  LoadThemes();
  LoadColors();
}

void TfrmBattery::cbBatteryToggled(TObject*) { GlobalSetting->SetShowBattery(cbBattery->IsOn()); }

void TfrmBattery::cbBatteryTooltipClicked(TObject*) {
  GlobalSetting->SetBatteryShowTooltip(cbBatteryTooltip->Checked());
}

void TfrmBattery::cbBatteryWarningClicked(TObject*) {
  GlobalSetting->SetShowLowBatteryWarning(cbBatteryWarning->Checked());
  if (FInitializing) return;
  // The warning options raise no settings event: the controller is told here.
  if (FController.ResetBatteryMessageState) FController.ResetBatteryMessageState();
  if (FController.CheckBatteryLevel) FController.CheckBatteryLevel();
}

// The new limit is stored before the controller is asked to check the level against it.
void TfrmBattery::edtPercentChange(TObject*) {
  GlobalSetting->SetLowBatteryPercentage(edtPercent->ValueInt());
  if (!FInitializing && FController.CheckBatteryLevel) FController.CheckBatteryLevel();
}

void TfrmBattery::cmbBatteryAccentColorChange(TObject*) {
  GlobalSetting->SetBatteryColorize(cmbBatteryAccentColor->ItemIndex() == 1);
}

// The swatch's index itself is stored as the colour, the form InitSettings reads back.
void TfrmBattery::grdBatteryColorsClicked(TObject*) {
  const int index = grdBatteryColors->ItemIndex();
  if (index < 0) return;
  GlobalSetting->SetBatteryColor(std::uint32_t(index));
  if (FInitializing) return;
  // Picking a swatch means a custom colour.
  cmbBatteryAccentColor->SetItemIndex(1);
  // Called directly so that the custom colour setting is stored even if setting the index raises
  // no OnChange; running twice would only store the same value again.
  cmbBatteryAccentColorChange(cmbBatteryAccentColor);
}

void TfrmBattery::grdBatteryThemesClicked(TObject*) {
  if (TKxItemBase* item = grdBatteryThemes->SelectedItem())
    GlobalSetting->SetBatteryThemeName(item->Caption());
}

void TfrmBattery::brdThemeExpanded(TObject*) { Page()->MatchHeightToContent(); }

// Keeps the grid's right edge 19 scaled pixels inside the card.
void TfrmBattery::brdThemeResize(TObject*) {
  grdBatteryThemes->SetWidth(brdTheme->Width() - grdBatteryThemes->Left() - brdTheme->calc(19));
}

// Leaves 44 scaled pixels free to the right of the box: at 96 DPI a card 500 wide with a box of
// 150 puts it at 306.
void TfrmBattery::brdColorResize(TObject*) {
  cmbBatteryAccentColor->SetLeft(brdColor->Width() - cmbBatteryAccentColor->Width() - brdColor->calc(44));
}
