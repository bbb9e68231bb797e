/*
 * The log functions pass their arguments to Write, which drops levels above the threshold, formats
 * the rest and hands each line to the sink, or to standard error when there is none. The threshold
 * comes from the environment at first use and is then cached. SetLogSink swaps the sink and reads
 * the threshold afresh.
 */
#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

TLogLevel LevelFromEnvironment() {
  const char* v = std::getenv("GLOWDOCK_DEBUG");
  if (!v || !*v || std::strcmp(v, "0") == 0) return TLogLevel::llWarning;
  if (std::strcmp(v, "info") == 0) return TLogLevel::llInfo;
  if (std::strcmp(v, "warning") == 0) return TLogLevel::llWarning;
  if (std::strcmp(v, "error") == 0) return TLogLevel::llError;
  return TLogLevel::llDebug;  // "1", "debug" and anything else that asks for it
}

TLogLevel& Level() {
  static TLogLevel level = LevelFromEnvironment();
  return level;
}

TLogSink gSink = nullptr;

void Write(TLogLevel L, const char* Fmt, va_list Args) {
  if (!LogEnabled(L)) return;
  // Longer messages are cut to 1023 characters.
  char line[1024];
  std::vsnprintf(line, sizeof line, Fmt, Args);
  if (gSink) {
    gSink(L, line);
    return;
  }
  std::fprintf(stderr, "glowdock: %s\n", line);
}

}  // namespace

// Relies on the enum's order from llError to llDebug: at llWarning (1), llInfo (2) is dropped.
bool LogEnabled(TLogLevel L) { return L <= Level(); }

void SetLogSink(TLogSink Sink) {
  gSink = Sink;
  Level() = LevelFromEnvironment();
}

#define GLOWDOCK_LOG_FUNCTION(Name, L) \
  void Name(const char* Fmt, ...) {    \
    va_list args;                      \
    va_start(args, Fmt);               \
    Write(L, Fmt, args);               \
    va_end(args);                      \
  }

GLOWDOCK_LOG_FUNCTION(LogError, TLogLevel::llError)
GLOWDOCK_LOG_FUNCTION(LogWarning, TLogLevel::llWarning)
GLOWDOCK_LOG_FUNCTION(LogInfo, TLogLevel::llInfo)
GLOWDOCK_LOG_FUNCTION(LogDebug, TLogLevel::llDebug)
