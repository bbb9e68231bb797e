// The number grammars of SVG attributes: path data, transform lists, number lists.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Canvas.h"

// Most path segments one path may hold; a longer path is drawn up to there.
inline constexpr std::size_t MaxSvgPathSegments = 100000;

// Appends the figures of a path's d attribute to Path. Stops at the first error and keeps
// what came before it, as SVG asks; false when it stopped early.
bool ParseSvgPathData(std::string_view D, TGPPath& Path);
// A transform attribute (matrix, translate, scale, rotate, skewX, skewY, in a list applied
// left to right as nested groups). False for a malformed list (the identity then applies).
bool ParseSvgTransform(std::string_view Text, TGPMatrix& M);
// Numbers separated by white space and/or commas; stops at the first that is not one.
std::vector<double> ParseSvgNumberList(std::string_view Text);
// One number at the start of S, taken off S (white space and one comma before it skipped).
bool TakeSvgNumber(std::string_view& S, double& Value);
