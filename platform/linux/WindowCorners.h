// Rounded corners of a form window: a 32-bit visual whose transparent corners a
// compositing manager blends with what lies below, or, with none running, the Shape
// extension cutting the corners away. The same extension empties a window's input shape.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace WindowCorners {

// True while a compositing manager owns the screen's _NET_WM_CM_S<n> selection.
bool CompositorRunning(xcb_connection_t* C);
// The screen's 32-bit TrueColor visual, or 0 when it has none.
xcb_visualid_t ArgbVisual(const xcb_screen_t* Screen);

struct TSpan {
  int Y, Left, Right;  // one row, [Left, Right)
};
// The rows of a Width x Height rectangle with corners of Radius: a pixel stays when its
// centre lies inside the rounded outline, so every pixel kept is at least half covered by
// a rounded rectangle painted on the same outline.
std::vector<TSpan> RoundedRows(int Width, int Height, int Radius);

// Sets the window's bounding shape to the rounded rectangle (Radius 0: no shape).
void Cut(xcb_connection_t* C, xcb_window_t Window, int Width, int Height, int Radius);

// Gives the window an empty input shape: the pointer passes through it to the windows below.
void PassInput(xcb_connection_t* C, xcb_window_t Window);

}  // namespace WindowCorners
