/*
 * Builds the list of tray menu entries and turns such a list into items for a host that draws the
 * menu itself. Captions and enabled states are copied at export, so a later change to an action
 * shows only after a new export. Both lists keep plain pointers to the actions, which must outlive
 * them.
 */
#include "app/TrayMenu.h"

#include "platform/Launcher.h"
#include "platform/PngCodec.h"
#include "toolkit/KxGlyph.h"
#include "toolkit/KxTypes.h"

namespace {

constexpr char32_t GlyphPowerOptions = 0xEBA0;
constexpr char32_t GlyphSettings = 0xE115;
constexpr char32_t GlyphExit = 0xF3B1;
constexpr int GlyphSize = 16;

std::vector<std::uint8_t> GlyphPng(char32_t Glyph, TARGB Color, int Dpi) {
  // 16 pixels at 96 DPI become 24 at 144 DPI.
  const int px = MulDiv(GlyphSize, Dpi, 96);
  TCanvas canvas(px, px);
  TKxGlyph glyph;
  glyph.SetImageType(itFont);
  glyph.SetImageSource(SymbolFontSource(Glyph, GlyphSize));
  glyph.Draw(canvas, Rect(0, 0, px, px), Color, Dpi);
  canvas.Flush();
  TPngImage png;
  png.Width = png.Height = px;
  png.Rgba.reserve(std::size_t(px) * px * 4);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      // The alpha byte moves from the top to the end: 0x80FF4000 is stored as FF 40 00 80.
      const TARGB c = canvas.Pixel(x, y);
      png.Rgba.insert(png.Rgba.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c),
                                       std::uint8_t(c >> 24)});
    }
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(png, bytes)) bytes.clear();  // the entry then shows its caption alone
  return bytes;
}

}  // namespace

std::vector<TTrayMenuEntry> TrayMenuEntries(bool Full, TAction& PowerOptions, TAction& Preferences, TAction& Exit) {
  std::vector<TTrayMenuEntry> entries;
  if (Full) {
    // Looked up each time, so a tool installed meanwhile counts; without one the entry
    // would do nothing.
    PowerOptions.SetEnabled(PowerSettingsAvailable());
    entries.push_back({&PowerOptions, GlyphPowerOptions});
    entries.push_back({});
  }
  entries.push_back({&Preferences, GlyphSettings});
  entries.push_back({&Exit, GlyphExit});
  return entries;
}

std::vector<TTrayMenuItem> ExportTrayMenu(const std::vector<TTrayMenuEntry>& Entries, TARGB Color, int Dpi) {
  std::vector<TTrayMenuItem> items;
  for (const TTrayMenuEntry& e : Entries) {
    TTrayMenuItem item;
    if (!e.Action) {
      item.Separator = true;
    } else {
      item.Caption = e.Action->Caption();
      // Execute does not look at this flag, so the host has to honour it.
      item.Enabled = e.Action->Enabled();
      if (e.Glyph) item.IconPng = GlyphPng(e.Glyph, Color, Dpi);
      // Captures the action's pointer by value, because e is gone once the export returns.
      item.OnClick = [action = e.Action] { action->Execute(); };
    }
    items.push_back(std::move(item));
  }
  return items;
}
