// The gallery's stand-in for the window backdrop: pushes a DPI into every toolkit control
// of a tree, windowed or not.
#pragma once

#include "forms/Controls.h"
#include "toolkit/KxControl.h"
#include "toolkit/KxGraphicControl.h"
#include "toolkit/KxSplitter.h"

inline void PushDpi(TWinControl* W, int Dpi) {
  for (TControl* c : W->Controls()) {
    if (auto* k = dynamic_cast<TKxControl*>(c)) k->SetDpi(Dpi);
    if (auto* g = dynamic_cast<TKxGraphicControl*>(c)) g->SetDpi(Dpi);
    if (auto* s = dynamic_cast<TKxSplitter*>(c)) s->SetDpi(Dpi);
    if (auto* w = dynamic_cast<TWinControl*>(c)) PushDpi(w, Dpi);
  }
}
