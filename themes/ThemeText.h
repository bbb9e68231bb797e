// Reading theme files as text: a byte-order mark selects the encoding (UTF-8,
// UTF-16 LE or BE); without one the text is UTF-8 when it is valid UTF-8, else
// Latin-1, the 8-bit code page Linux falls back to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The bytes as UTF-8 text without a byte-order mark.
std::string DecodeThemeText(std::string_view Bytes);
// A theme file (an icon SVG or a "dark" file) is a few kB; larger files are refused
// before they are read, so a theme folder cannot exhaust memory or stall start-up.
inline constexpr std::size_t MaxThemeFileSize = 1u << 20;
// How long the colour pairs may make a text: each pair may replace every match with a
// longer text, so without a bound a few lines double the text again and again.
inline constexpr std::size_t MaxThemeTextSize = 4u << 20;

// Reads a regular file of at most MaxThemeFileSize bytes and decodes it; false (with
// Error set) when it cannot be read or is refused.
bool ReadThemeText(const std::string& FileName, std::string& Text, std::string& Error);
// Lines without their ending (CR LF, LF or a bare CR).
std::vector<std::string> SplitLines(const std::string& Text);
// One line of a "dark" file split at every "=" outside double quotes; a quoted
// field keeps its "=" and turns "" into ".
std::vector<std::string> SplitPairLine(const std::string& Line);
// Every occurrence of From replaced by To, left to right, in one pass; an empty From
// changes nothing. False, with Text unchanged, when the result would exceed MaxSize.
bool ReplaceAll(std::string& Text, std::string_view From, std::string_view To,
                std::size_t MaxSize = std::string::npos);
