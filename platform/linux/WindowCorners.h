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

// The soft shadow of a Width x Height rectangle with corners of Radius, drawn Spread pixels
// past it on every side: premultiplied ARGB rows of (Width + 2 Spread) x (Height + 2 Spread)
// pixels, black whose strength falls off with the distance from the rounded outline.
std::vector<std::uint32_t> ShadowPixels(int Width, int Height, int Radius, int Spread);

}  // namespace WindowCorners

// The shadow the window manager draws under a rounded popup, where a compositing manager
// blends it: a 32-bit window of its own directly below the popup, slightly lower, that
// takes no input.
class TX11PopupShadow {
public:
  TX11PopupShadow(xcb_connection_t* C, xcb_visualid_t ArgbVisual);
  ~TX11PopupShadow();
  TX11PopupShadow(const TX11PopupShadow&) = delete;
  TX11PopupShadow& operator=(const TX11PopupShadow&) = delete;
  // Around a popup at Rect (screen coordinates) with corners of Radius.
  void Place(int Left, int Top, int Width, int Height, int Radius);
  // Shows it directly below Popup, or hides it.
  void Show(xcb_window_t Popup);
  void Hide();

private:
  void Paint();

  xcb_connection_t* FConn;
  xcb_window_t FWindow = 0;
  xcb_colormap_t FColormap = 0;
  xcb_pixmap_t FPixmap = 0;
  int FWidth = 0, FHeight = 0, FRadius = 0;  // of the popup
  bool FPainted = false;
};
