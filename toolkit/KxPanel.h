// A container that can shrink to its content.
#pragma once

#include "toolkit/KxControl.h"

class TKxPanel : public TKxControl {
public:
  // Height := the lowest bottom of the children (0 with none) + calc(15).
  void MatchHeightToContent();
};
