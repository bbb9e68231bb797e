/*
 * Turns a GError into one log line at the chosen level and then clears it.
 */
#include "platform/linux/GLibHandles.h"

#include <cstdarg>
#include <cstdio>


void LogGError(TLogLevel Level, GError*& Error, const char* What, ...) {
  if (!Error) return;
  // A description longer than 511 characters is cut short, still terminated.
  char what[512];
  va_list args;
  va_start(args, What);
  std::vsnprintf(what, sizeof what, What, args);
  va_end(args);
  switch (Level) {
    case TLogLevel::llError: LogError("%s: %s", what, Error->message); break;
    case TLogLevel::llWarning: LogWarning("%s: %s", what, Error->message); break;
    case TLogLevel::llInfo: LogInfo("%s: %s", what, Error->message); break;
    case TLogLevel::llDebug: LogDebug("%s: %s", what, Error->message); break;
  }
  // Frees the error and nulls the caller's own pointer, ready for the next GLib call.
  g_clear_error(&Error);
}
