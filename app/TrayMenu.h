// The tray menus: which actions each one holds, in order, with their symbol glyphs, and
// the same entries prepared for hosts that draw the menu themselves.
#pragma once

#include <vector>

#include "forms/Actions.h"
#include "platform/Canvas.h"
#include "platform/TrayMenu.h"

struct TTrayMenuEntry {
  TAction* Action = nullptr;  // null: a separator
  char32_t Glyph = 0;         // code point of the symbol font, drawn at 16 pixels (96 DPI)
};

// Full (the battery icon): Power Options, separator, Settings..., Exit. Short (every other
// icon): Settings..., Exit.
std::vector<TTrayMenuEntry> TrayMenuEntries(bool Full, TAction& PowerOptions, TAction& Preferences, TAction& Exit);

// The entries with their captions, enabled states and glyphs as PNG pictures drawn in
// Color at 16 pixels scaled by Dpi; choosing one executes its action.
std::vector<TTrayMenuItem> ExportTrayMenu(const std::vector<TTrayMenuEntry>& Entries, TARGB Color, int Dpi);
