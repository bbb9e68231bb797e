/*
 * Measures the lowest bottom over the children, hidden ones included, and leaves the width alone.
 */
#include "toolkit/KxPanel.h"

#include <algorithm>

void TKxPanel::MatchHeightToContent() {
  int bottom = 0;
  for (TControl* c : Controls()) bottom = std::max(bottom, c->Top() + c->Height());
  SetHeight(bottom + calc(15));
}
