/*
 * Fills the two picker grids, one from fixed colour tables and one from the theme folders on disk.
 * Both loaders clear the grid, add the items and restore the selection inside a single update, so
 * they can be called again whenever the mode changes. A colour is identified by its index, a theme
 * by its folder name.
 */
#include "ui/settings/ThemePicker.h"

#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "themes/Theme.h"
#include "toolkit/KxGridView.h"
#include "toolkit/KxItemBitmap.h"
#include "toolkit/KxItemColor.h"

namespace fs = std::filesystem;

namespace {

// Alpha goes in the top byte: Opaque(0, 122, 255) gives 0xFF007AFF. Parts must be within 0..255,
// as nothing masks them.
constexpr TARGB Opaque(int R, int G, int B) { return 0xFF000000u | (TARGB(R) << 16) | (TARGB(G) << 8) | TARGB(B); }

// Settings store the index, so both tables must keep matching colours at the same position.
constexpr TARGB DarkSwatches[9] = {Opaque(0, 122, 255),   Opaque(165, 80, 166), Opaque(247, 79, 158),
                                   Opaque(255, 83, 85),   Opaque(247, 131, 26), Opaque(255, 198, 2),
                                   Opaque(99, 186, 71),   Opaque(143, 142, 141), Opaque(255, 255, 255)};
constexpr TARGB LightSwatches[9] = {Opaque(45, 123, 240), Opaque(143, 68, 142), Opaque(226, 95, 157),
                                    Opaque(210, 69, 75),  Opaque(231, 136, 59), Opaque(241, 185, 72),
                                    Opaque(121, 182, 89), Opaque(152, 152, 152), Opaque(27, 27, 27)};

}  // namespace

TARGB SwatchColor(int Index, bool Dark) {
  // Zero is fully transparent, so it cannot be confused with a real swatch.
  if (Index < 0 || Index > 8) return 0;
  return Dark ? DarkSwatches[Index] : LightSwatches[Index];
}

void LoadColorGrid(TKxGridView& Grid, std::uint32_t Selected, bool Dark) {
  Grid.BeginUpdate();
  Grid.Clear();
  for (int i = 0; i < 9; ++i) Grid.AddItem(std::make_unique<TKxItemColor>(SwatchColor(i, Dark), ""));
  Grid.SetItemIndex(Selected <= 8 ? int(Selected) : -1);
  Grid.EndUpdate();
}

void LoadThemeGrid(TKxGridView& Grid, const std::string& Kind, const std::string& SelectedName, bool Dark) {
  Grid.BeginUpdate();
  Grid.Clear();
  const std::string previewName = Dark ? "preview_dark.png" : "preview_light.png";
  std::set<std::string> listed;
  int selected = -1;
  for (const std::string& root : ThemeRoots()) {
    const std::string kindRoot = root + "/" + Kind;
    std::error_code ec;
    fs::directory_iterator it(kindRoot, ec);
    if (ec) continue;  // a root without this kind of theme is normal
    // On an error, increment sets the iterator to the end, so the loop stops and the warning below
    // reports it.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!IsSafeThemeName(name) || listed.count(name)) continue;
      const std::string preview = kindRoot + "/" + name + "/" + previewName;
      if (!FileSystem::FileExists(preview)) continue;
      // Recorded only once a preview is found, so a folder left out here does not hide one of the
      // same name in a later root.
      listed.insert(name);
      auto item = std::make_unique<TKxItemBitmap>(preview);
      item->SetCornerRadius(0);
      // The hover hint: the theme's name, not where its preview lies.
      item->SetCaption(name);
      // An unreadable preview is only logged; the theme can still be picked.
      if (!item->Bitmap() || !item->Bitmap()->Ok()) LogWarning("theme preview %s cannot be read", preview.c_str());
      Grid.AddItem(std::move(item));
      if (name == SelectedName) selected = Grid.Count() - 1;
    }
    if (ec) LogWarning("theme folder %s: %s", kindRoot.c_str(), ec.message().c_str());
  }
  Grid.SetItemIndex(selected);
  Grid.EndUpdate();
}
