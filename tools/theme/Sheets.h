// Pictures the theme tool makes from a loaded theme: single states, the contact sheet
// of every state and the two preview squares of the settings window.
#pragma once

#include <string>
#include <vector>

#include "imaging/ArgbBitmap.h"
#include "themes/Theme.h"

// One state of a tray icon.
struct TIconState {
  int Percent = 100;  // battery
  bool Plugged = false;
  bool Charging = false;
  int Index = 0;  // lock keys: 0 main (Caps), 1 Num, 2 Scroll
  bool Caps = false, Num = false, Scroll = false;
  std::string Label;
};

// The states the contact sheet shows: battery 0/15/50/87/100 %, charging and plugged
// in; lock keys: every on/off combination on every document the theme has.
std::vector<TIconState> BatteryStates();
std::vector<TIconState> ToggleStates(const TToggleTheme& Theme);

// The state drawn at Dpi x 16 / 96 pixels, straight alpha; empty when the document
// has no root.
TArgbBitmap RenderState(TTheme& Theme, const TIconState& State, bool Dark, int Dpi);
// The same state as the exact ICO file the program hands to the tray.
std::vector<std::uint8_t> ExportIcon(TTheme& Theme, const TIconState& State, bool Dark, int Dpi);

// Rows of states; for each DPI a column of the light variant on a dark panel and one of
// the dark variant on a light panel; labels on the left.
TArgbBitmap ContactSheet(TTheme& Theme, const std::vector<TIconState>& States, const std::vector<int>& Dpis);
// A transparent square of up to four typical states at 32 pixels, in the light variant
// (Dark false, for the dark settings window) or the dark one.
TArgbBitmap PreviewSquare(TTheme& Theme, bool Dark);

bool SavePng(const TArgbBitmap& Bitmap, const std::string& FileName, std::string& Error);
