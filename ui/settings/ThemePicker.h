// What the battery and lock-key pages pick from: the previews of the installed themes
// and the nine colour swatches.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Canvas.h"

class TKxGridView;

// The swatch at Index (0..8) as the painter shows it in dark or light mode.
TARGB SwatchColor(int Index, bool Dark);
// Grid := the nine swatches of the mode; the one at Selected is selected (none when it
// is outside 0..8). Raises nothing.
void LoadColorGrid(TKxGridView& Grid, std::uint32_t Selected, bool Dark);
// Grid := one preview per theme folder of Kind ("Battery", "Toggle") in every theme root,
// in the order each folder lists them, a name once (the first root holding it wins, as
// when the theme is loaded). A folder without "preview_dark.png" (dark) or
// "preview_light.png" is left out. The folder named exactly SelectedName is selected.
// Each item's caption, shown as its hint, is the theme's name (its folder's name).
// Raises nothing.
void LoadThemeGrid(TKxGridView& Grid, const std::string& Kind, const std::string& SelectedName, bool Dark);
