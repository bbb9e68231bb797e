/*
 * Starts graphic controls at 96 DPI; SetDpi neither scales nor repaints.
 */
#include "toolkit/KxGraphicControl.h"

TKxGraphicControl::TKxGraphicControl() { SetDpi(96); }

void TKxGraphicControl::SetDpi(int Value) { FDpi = Value; }
