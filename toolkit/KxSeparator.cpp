/*
 * Passes bounds and orientation to the current painter; without a painter nothing is drawn.
 */
#include "toolkit/KxSeparator.h"

#include "platform/Canvas.h"
#include "toolkit/PainterBase.h"

void TKxSeparator::Paint(TCanvas& Canvas) {
  if (!CurrentPainter) return;
  CurrentPainter->DrawSeparator(Dpi(), Canvas, MakeRectF(0, 0, float(Width() - 1), float(Height() - 1)),
                                FOrientation, false);
}
