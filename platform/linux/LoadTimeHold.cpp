// Linked into the program only (never into a library or a test): holds end requests back
// from the moment the dynamic loader hands over, before any library initialises, so that a
// signal then waits for the main loop instead of ending the program half-made.
#include "platform/MainLoop.h"

namespace {

void HoldAtLoad(int, char**, char**) { MainLoop::HoldEndRequestsAtLoad(); }
[[gnu::used, gnu::section(".preinit_array")]] void (*const HoldAtLoadEntry)(int, char**, char**) = HoldAtLoad;

}  // namespace
