// Room for captions in the language shown: a caption wider than its control makes the
// control grow into the free room beside it; a text block that still does not fit wraps,
// and its card grows to hold the lines.
#pragma once

class TWinControl;

// Fits every caption of Page and its children at Dpi; run after the page is laid out.
// Grows only, so running it again at the same size changes nothing.
void FitCaptions(TWinControl& Page, int Dpi);
