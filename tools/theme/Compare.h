// Both SVG engines on one document: how far the built-in renderer's pixels are from the
// system library's.
#pragma once

#include <string>
#include <vector>

#include "imaging/ArgbBitmap.h"

struct TEngineComparison {
  bool Parsed = false;                   // both engines took the document
  std::vector<std::string> Unsupported;  // what the built-in renderer leaves out
  int MaxDifference = 0;                 // largest premultiplied channel difference
  int Differing = 0;                     // pixels with a channel more than 16 levels apart
  bool Blank = false;                    // the system engine drew nothing
  std::string Error;
};

// Makes the document fill whatever it is drawn into, as the tray's composer does: its
// width and height become 100% and a missing viewBox is made from them.
class TSVGRootVCL;
void FitToTarget(TSVGRootVCL& Doc);

// Draws Text at Size x Size with both engines; Picture, when given, gets them side by side
// with the difference (built-in, system, difference x4).
TEngineComparison CompareEngines(const std::string& Text, int Size, TArgbBitmap* Picture = nullptr);
