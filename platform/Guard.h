// The one guard at every entry from C code (X events, posted calls, timer ticks, D-Bus
// and GIO callbacks): an exception must not unwind through C frames, so it is logged
// with the entry's name and the loop carries on.
#pragma once

#include <exception>
#include <utility>

#include "platform/Log.h"

template <class F>
void GuardedCall(const char* Where, F&& Work) noexcept {
  try {
    std::forward<F>(Work)();
  } catch (const std::exception& E) {
    LogError("%s failed: %s", Where, E.what());
  } catch (...) {
    LogError("%s failed: unknown exception", Where);
  }
}

// As GuardedCall, for entries that return a value to C: Fallback when Work throws.
template <class R, class F>
R GuardedCall(const char* Where, R Fallback, F&& Work) noexcept {
  R Result = Fallback;
  GuardedCall(Where, [&] { Result = std::forward<F>(Work)(); });
  return Result;
}
