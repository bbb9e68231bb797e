// Diagnostics on standard error, each line prefixed "glowdock: ". GLOWDOCK_DEBUG picks
// the level: unset shows warnings and errors, "info" adds information, "1" or "debug"
// shows everything.
#pragma once

#include "platform/Compiler.h"

enum class TLogLevel { llError, llWarning, llInfo, llDebug };

void LogError(const char* Fmt, ...) GLOWDOCK_PRINTF_FORMAT(1, 2);
void LogWarning(const char* Fmt, ...) GLOWDOCK_PRINTF_FORMAT(1, 2);
void LogInfo(const char* Fmt, ...) GLOWDOCK_PRINTF_FORMAT(1, 2);
void LogDebug(const char* Fmt, ...) GLOWDOCK_PRINTF_FORMAT(1, 2);

// Whether messages of Level are written (read from the environment once).
bool LogEnabled(TLogLevel Level);

// Tests: sends lines to Sink instead of standard error (nullptr restores it) and reads
// the level from the environment again.
using TLogSink = void (*)(TLogLevel Level, const char* Line);
void SetLogSink(TLogSink Sink);
