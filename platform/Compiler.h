// Compiler-specific annotations behind portable names. The one file outside the backend
// folders that spells compiler extensions; every other file uses these macros.
#pragma once

#if defined(__MINGW32__)
// MinGW's own printf understands the C99 formats only as gnu_printf.
#define GLOWDOCK_PRINTF_FORMAT(FormatIndex, FirstArg) __attribute__((format(gnu_printf, FormatIndex, FirstArg)))
#elif defined(__GNUC__) || defined(__clang__)
#define GLOWDOCK_PRINTF_FORMAT(FormatIndex, FirstArg) __attribute__((format(printf, FormatIndex, FirstArg)))
#else
#define GLOWDOCK_PRINTF_FORMAT(FormatIndex, FirstArg)
#endif
