/*
 * Supplies the building blocks from which the pages assemble their cards. Each card helper creates
 * the card on the page panel, adds its children at fixed offsets and returns plain pointers to the
 * parts a page needs later. The helpers attach no event handlers and read no settings; pages do
 * that with the returned pointers. Cards stack from the top, so the order of the calls is the
 * order on the page.
 */
#include "ui/settings/SettingsFrame.h"

#include "toolkit/KxGlyph.h"
#include "platform/Translation.h"

TSettingsFrame::TSettingsFrame(const std::string& PanelName, int Width, int Height)
    : FPage(std::make_unique<TKxPanel>()) {
  FPage->SetName(PanelName);
  FPage->SetBounds(0, 0, Width, Height);
  // Anchored on both sides, so the page follows the width of its parent.
  FPage->SetAnchors(akLeft | akTop | akRight);
}

TSettingsFrame::~TSettingsFrame() = default;

void TSettingsFrame::StyleCard(TKxBorder& Card) {
  // The alignment decides the position, which is why Card passes 0, 0 for every card.
  Card.SetAlign(TAlign::alTop);
  Card.SetExtendBottom(-3);
  Card.SetCornerSize(4);
  Card.SetNoFill(false);
}

TKxTextBlock* TSettingsFrame::Text(TWinControl* Parent, const std::string& Name, const std::string& Caption, int X,
                                   int Y, int W, int H, std::uint8_t Opacity) {
  auto* t = Add<TKxTextBlock>(Parent, Name, X, Y, W, H);
  // Turned off before the caption is set, so a long translation cannot change the given bounds.
  t->SetAutoSize(false);
  t->SetCaption(Caption);
  t->SetOpacity(Opacity);
  return t;
}

TKxImage* TSettingsFrame::Picture(TWinControl* Parent, const std::string& Name, int X, int Y) {
  auto* i = Add<TKxImage>(Parent, Name, X, Y, 41, 38);
  // Stays without an image until a source is set, for example by SetGlyph.
  i->SetImageType(itNone);
  return i;
}

void TSettingsFrame::SetGlyph(TKxImage& Image, char32_t Glyph) {
  Image.SetImageType(itFont);
  Image.SetImageSource(SymbolFontSource(Glyph, 16));
}

TSettingsFrame::TSwitchCard TSettingsFrame::SwitchCard(const std::string& Name, const std::string& ImageName,
                                                       const std::string& Title, const std::string& Line,
                                                       int LineWidth, const std::string& SwitchName,
                                                       TPoint SwitchAt) {
  TSwitchCard c{};
  c.Card = Card<TKxBorder>(Name, 73);
  c.Image = Picture(c.Card, ImageName, 9, 16);
  // The text names derive from the card's: "pnlStartup" gives "pnlStartupTitle" and
  // "pnlStartupLine".
  Text(c.Card, Name + "Title", Title, 56, 13, 153, 24);
  Text(c.Card, Name + "Line", Line, 56, 33, LineWidth, 25, 180);
  // The position is relative to the card at its design width. On a page 497 wide, a switch at 395
  // ends at 481, and the right anchor keeps that gap of 16 when the card is resized.
  c.Switch = Add<TKxToggleSwitch>(c.Card, SwitchName, SwitchAt.X, SwitchAt.Y, 86, 36);
  c.Switch->SetAnchors(akTop | akRight);
  return c;
}

TSettingsFrame::TCheckCard TSettingsFrame::CheckCard(const std::string& Name, const std::string& ImageName,
                                                     const std::string& CheckName, const std::string& Caption,
                                                     int CheckWidth) {
  TCheckCard c{};
  c.Card = Card<TKxBorder>(Name, 73);
  c.Image = Picture(c.Card, ImageName, 9, 16);
  c.Check = Add<TKxCheckBox>(c.Card, CheckName, 50, 16, CheckWidth, 38);
  c.Check->SetCaption(Caption);
  return c;
}

TKxGridView* TSettingsFrame::PickerGrid(TWinControl* Parent, const std::string& Name, int X, int Y, int W, int H,
                                        int ItemSize) {
  auto* g = Add<TKxGridView>(Parent, Name, X, Y, W, H);
  g->SetShowBorder(false);
  g->SetItemWidth(ItemSize);
  g->SetItemHeight(ItemSize);
  g->SetItemDistance(0);
  g->SetCanDragItems(false);
  g->SetAllowEnterSelect(true);
  return g;
}

TSettingsFrame::TThemeCard TSettingsFrame::ThemeCard(const std::string& Name, const std::string& ImageName,
                                                     const std::string& TitleName, const std::string& GridName,
                                                     int Height, int GridWidth, int GridHeight) {
  TThemeCard c{};
  c.Card = Card<TKxExpander>(Name, Height);
  // Header picture and text are disabled so a click on them reaches the card's header;
  // they still look enabled.
  Text(c.Card, TitleName, Tr("Theme"), 56, 24, 153, 24)->SetEnabled(false);
  c.Image = Picture(c.Card, ImageName, 9, 16);
  c.Image->SetEnabled(false);
  c.Grid = PickerGrid(c.Card, GridName, 56, 88, GridWidth, GridHeight, 48);
  // The grid widens with the card, leaving room for more previews in a row.
  c.Grid->SetAnchors(akLeft | akTop | akRight);
  return c;
}

TSettingsFrame::TColorCard TSettingsFrame::ColorCard(const std::string& ImageName, const std::string& ComboName,
                                                     const std::string& GridName) {
  TColorCard c{};
  c.Card = Card<TKxExpander>("brdColor", 135);
  c.Image = Picture(c.Card, ImageName, 9, 16);
  // Disabled for the same reason as in ThemeCard; the combo box stays enabled because it is used
  // directly.
  c.Image->SetEnabled(false);
  Text(c.Card, "KxTextBlock1", Tr("Accent color"), 59, 16, 167, 38)->SetEnabled(false);
  c.Combo = Add<TKxComboBox>(c.Card, ComboName, 339, 16, 150, 38);
  c.Combo->SetAnchors(akTop | akRight);
  // Pages store this choice as a bool by index, 0 for "System" and 1 for "Custom", so the order
  // must stay.
  c.Combo->SetItems({Tr("System"), Tr("Custom")});
  c.Combo->SetItemIndex(0);
  c.Combo->SetDropDownCount(8);
  // Nine swatches of 36 take 324 of the 334 pixels, so they fit in one row.
  c.Grid = PickerGrid(c.Card, GridName, 59, 82, 334, 38, 36);
  return c;
}
