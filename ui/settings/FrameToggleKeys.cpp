/*
 * Builds the lock-key page from four cards and keeps it in step with GlobalSetting. User actions
 * go straight from a control's handler to a setter, while InitSettings carries the stored values
 * the other way. The colour swatches are first loaded in InitUI and the theme previews in
 * InitSettings; ThemeChanged reloads both. Which options are enabled depends on the theme the
 * controller has loaded, so that is worked out again after each theme click.
 */
#include "ui/settings/FrameToggleKeys.h"

#include "settings/GlobalSetting.h"
#include "toolkit/KxItemBase.h"
#include "toolkit/PainterBase.h"
#include "ui/settings/ThemePicker.h"
#include "platform/Translation.h"

TfrmToggleKeys::TfrmToggleKeys(const TSettingsController& Controller)
    : TSettingsFrame("pnlToggleKeys", 533, 641), FController(Controller) {
  const TSwitchCard top = SwitchCard("brdToggle", "imgToggle", Tr("Toggle Keys"),
                                     Tr("Display toggle keys icons in the taskbar"), 281, "cbToggleKeys", {429, 16});
  imgToggle = top.Image;
  cbToggleKeys = top.Switch;
  cbToggleKeys->OnToggled = [this](TObject* S) { cbToggleKeysToggled(S); };

  // The grid ends at 88 + 97 = 185, so the separator at 195 and the check boxes from 211 fit below
  // it; the last box ends at 299 + 38 = 337, inside the height of 352.
  const TThemeCard theme =
      ThemeCard("brdToggleTheme", "imgToggleTheme", "KxTextBlock4", "grdToggleThemes", 352, 459, 97);
  brdToggleTheme = theme.Card;
  imgToggleTheme = theme.Image;
  grdToggleThemes = theme.Grid;
  grdToggleThemes->OnClicked = [this](TObject* S) { grdToggleThemesClicked(S); };
  auto* sep = Add<TKxSeparator>(brdToggleTheme, "KxSeparator1", 0, 195, 533, 10);
  sep->SetAnchors(akLeft | akTop | akRight);
  // One check box per key, each writing its option.
  struct TKeyBox {
    // Address of the page's member pointer, so the loop can store the box it creates there.
    TKxCheckBox** Box;
    const char* Name;
    // Kept untranslated in the table; the loop passes it through Tr.
    const char* Caption;
    int Y, W;
    void (TGlobalSetting::*Set)(bool);
  };
  const TKeyBox keys[] = {
      {&cbShowCaps, "cbShowCaps", N_("Show Caps Lock icon"), 211, 183, &TGlobalSetting::SetShowToggleCaps},
      {&cbShowNum, "cbShowNum", N_("Show Num Lock icon"), 255, 215, &TGlobalSetting::SetShowToggleNum},
      {&cbShowScroll, "cbShowScroll", N_("Show Scroll Lock icon"), 299, 175, &TGlobalSetting::SetShowToggleScroll},
  };
  for (const TKeyBox& k : keys) {
    TKxCheckBox* box = Add<TKxCheckBox>(brdToggleTheme, k.Name, 56, k.Y, k.W, 38);
    box->SetCaption(Tr(k.Caption));
    // The box and the setter are captured by value, because the table is gone once the constructor
    // returns.
    box->OnClicked = [box, set = k.Set](TObject*) { ((*GlobalSetting).*set)(box->Checked()); };
    *k.Box = box;
  }

  const TColorCard color = ColorCard("imgToggleColor", "cmbAccentColor", "grdToggleColors");
  brdColor = color.Card;
  imgToggleColor = color.Image;
  cmbAccentColor = color.Combo;
  grdToggleColors = color.Grid;
  cmbAccentColor->OnChange = [this](TObject* S) { cmbAccentColorChange(S); };
  grdToggleColors->OnClicked = [this](TObject* S) { grdToggleColorsClicked(S); };

  const TCheckCard option = CheckCard("brdToggleOption", "imgShowIfToggled", "cbShowOnlyIfToggled",
                                      Tr("Show icons only when toggled"), 287);
  imgShowIfToggled = option.Image;
  cbShowOnlyIfToggled = option.Check;
  cbShowOnlyIfToggled->OnClicked = [this](TObject*) {
    GlobalSetting->SetShowOnlyIfToggled(cbShowOnlyIfToggled->Checked());
  };

  // Both expanders share one handler for opening and closing, since either one changes the height
  // of the page.
  for (TKxExpander* e : {brdToggleTheme, brdColor}) {
    e->OnExpanded = [this](TObject* S) { brdToggleThemeExpanded(S); };
    e->OnCollapsed = [this](TObject* S) { brdToggleThemeExpanded(S); };
  }
}

void TfrmToggleKeys::InitUI() {
  SetGlyph(*imgToggle, 0xE752);
  SetGlyph(*imgToggleTheme, 0xE771);
  SetGlyph(*imgShowIfToggled, 0xE890);
  SetGlyph(*imgToggleColor, 0xE790);
  LoadColors();
}

void TfrmToggleKeys::LoadColors() {
  // Tells grdToggleColorsClicked that a selection made now comes from the code and must not switch
  // the accent to "Custom".
  FInitializing = true;
  LoadColorGrid(*grdToggleColors, GlobalSetting->ToggleColor(), CurrentPainter->DarkMode());
  FInitializing = false;
}

void TfrmToggleKeys::LoadThemes() {
  LoadThemeGrid(*grdToggleThemes, "Toggle", GlobalSetting->ToggleThemeName(), CurrentPainter->DarkMode());
}

void TfrmToggleKeys::UpdateOptionStates() {
  // Calling an empty std::function throws, so each callback is tested first; one that is not set
  // counts as false.
  const bool hasNum = FController.ToggleThemeHasNum && FController.ToggleThemeHasNum();
  const bool hasScroll = FController.ToggleThemeHasScroll && FController.ToggleThemeHasScroll();
  // With a Num Lock picture but no Scroll Lock picture, only cbShowScroll is disabled. Check marks
  // and stored options are left as they are.
  cbShowCaps->SetEnabled(hasNum);
  cbShowNum->SetEnabled(hasNum);
  cbShowScroll->SetEnabled(hasScroll);
  cbShowOnlyIfToggled->SetEnabled(hasNum);
}

void TfrmToggleKeys::InitSettings() {
  FInitializing = true;
  cbToggleKeys->SetIsOn(GlobalSetting->ShowToggle());
  cbShowCaps->SetChecked(GlobalSetting->ShowToggleCaps());
  cbShowNum->SetChecked(GlobalSetting->ShowToggleNum());
  cbShowScroll->SetChecked(GlobalSetting->ShowToggleScroll());
  cbShowOnlyIfToggled->SetChecked(GlobalSetting->ShowOnlyIfToggled());
  cmbAccentColor->SetItemIndex(GlobalSetting->ToggleColorize() ? 1 : 0);
  const std::uint32_t color = GlobalSetting->ToggleColor();
  // The stored colour is a swatch index. It is compared while still unsigned, so 9 or a huge value
  // gives -1, no selection, and the setting itself is kept.
  grdToggleColors->SetItemIndex(color <= 8 ? int(color) : -1);
  UpdateOptionStates();
  LoadThemes();
  FInitializing = false;
}

void TfrmToggleKeys::ThemeChanged() {
  // Previews and swatches both differ between light and dark, so both grids are rebuilt and their
  // selections taken from the settings again.
  LoadThemes();
  LoadColors();
}

void TfrmToggleKeys::cbToggleKeysToggled(TObject*) { GlobalSetting->SetShowToggle(cbToggleKeys->IsOn()); }

void TfrmToggleKeys::cmbAccentColorChange(TObject*) {
  // Index 1 is "Custom"; index 0, or no selection, stores false.
  GlobalSetting->SetToggleColorize(cmbAccentColor->ItemIndex() == 1);
}

void TfrmToggleKeys::grdToggleColorsClicked(TObject*) {
  const int index = grdToggleColors->ItemIndex();
  // Without this check, -1 would be stored as a huge unsigned number.
  if (index < 0) return;
  GlobalSetting->SetToggleColor(std::uint32_t(index));
  if (FInitializing) return;
  // Picking a swatch implies "Custom". The handler is then called directly, so the option is
  // written even if setting the index raises no change event.
  cmbAccentColor->SetItemIndex(1);
  cmbAccentColorChange(cmbAccentColor);
}

void TfrmToggleKeys::grdToggleThemesClicked(TObject*) {
  // The settings event makes the controller load the theme before the setter returns,
  // so the option states below see the new theme's pictures.
  if (TKxItemBase* item = grdToggleThemes->SelectedItem())
    GlobalSetting->SetToggleThemeName(item->Caption());
  UpdateOptionStates();
}

void TfrmToggleKeys::brdToggleThemeExpanded(TObject*) { Page()->MatchHeightToContent(); }
