// Monitors, their work areas and DPI: RandR monitors, the desktop's _NET_WORKAREA and
// the resource database's Xft.dpi (96 when unset). Without a display there is one
// 1920 x 1080 monitor at 96 DPI.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Types.h"

struct TMonitor {
  int MonitorNum = 0;
  std::string Name;
  TRect BoundsRect;
  TRect WorkareaRect;
  int PixelsPerInch = 96;
  bool Primary = false;
};

namespace Screen {

std::vector<TMonitor> Monitors();
TMonitor PrimaryMonitor();
// The monitor that contains P, else the nearest one.
TMonitor MonitorFromPoint(TPoint P);
// The monitor that holds the largest part of R, else the nearest to its centre.
TMonitor MonitorFromRect(const TRect& R);
// The desktop's DPI (Xft.dpi).
int PixelsPerInch();
// The pointer's position on the screen.
TPoint CursorPos();

// Forgets the monitors read so far: the next query reads them anew. Monitors defined by a
// client (RandR SetMonitor, DeleteMonitor) change without any event.
void Refresh();

// Called after monitors, work areas or the DPI changed. Returns an id for removal.
int AddChangeHandler(std::function<void()> Handler);
void RemoveChangeHandler(int Id);

// Tests: fixed monitors and DPI instead of the display's (empty list restores them).
void SetMonitorsForTesting(const std::vector<TMonitor>& Monitors, int PixelsPerInch);

// Parses an Xft.dpi value ("144", "96.5"); 0 when it is not a sane DPI.
int ParseDpi(const std::string& Text);

}  // namespace Screen
