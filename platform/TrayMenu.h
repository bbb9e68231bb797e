// A tray icon's menu as handed to hosts that draw menus themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TTrayMenuItem {
  std::string Caption;  // unused for a separator
  bool Separator = false;
  bool Enabled = true;
  std::vector<std::uint8_t> IconPng;  // the item's glyph as a PNG file; empty for none
  std::function<void()> OnClick;      // runs from the main loop after the host's call returns
};

// Builds the entries each time a host is about to show the menu.
using TTrayMenuProvider = std::function<std::vector<TTrayMenuItem>()>;
