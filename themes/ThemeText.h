// Reading theme files as text: a byte-order mark selects the encoding (UTF-8,
// UTF-16 LE or BE); without one the text is UTF-8 when it is valid UTF-8, else
// Latin-1, the 8-bit code page Linux falls back to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The bytes as UTF-8 text without a byte-order mark.
std::string DecodeThemeText(std::string_view Bytes);
// Reads a file and decodes it; false when it cannot be read.
bool ReadThemeText(const std::string& FileName, std::string& Text);
// Lines without their ending (CR LF, LF or a bare CR).
std::vector<std::string> SplitLines(const std::string& Text);
// One line of a "dark" file split at every "=" outside double quotes; a quoted
// field keeps its "=" and turns "" into ".
std::vector<std::string> SplitPairLine(const std::string& Line);
// Every occurrence of From replaced by To, left to right; an empty From changes nothing.
void ReplaceAll(std::string& Text, std::string_view From, std::string_view To);
