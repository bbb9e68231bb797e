// Which lock-key tray icons show, and what their tooltips say.
#pragma once

#include <optional>
#include <string>

struct TToggleKeys {
  bool Caps = false;
  bool Num = false;
  bool Scroll = false;
};

struct TToggleOptions {
  bool ShowToggle = false;
  bool ShowToggleCaps = true;
  bool ShowToggleNum = true;
  bool ShowToggleScroll = true;
  bool ShowOnlyIfToggled = false;
  bool ToggleShowTooltip = true;
};

struct TToggleVisibility {
  bool Caps = false;
  bool Num = false;
  bool Scroll = false;
};

TToggleVisibility ToggleVisibility(const TToggleOptions& Opt, bool HasNum, bool HasScroll, const TToggleKeys& Keys);

// Tooltips; an empty optional means "keep the hint the icon has".
struct TToggleHints {
  std::optional<std::string> Caps, Num, Scroll;
};

TToggleHints ToggleHints(const TToggleOptions& Opt, bool HasNum, bool HasScroll, const TToggleKeys& Keys);

inline const char* OnOffText(bool B) { return B ? "On" : "Off"; }
