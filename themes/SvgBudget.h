// What drawing a theme document may cost, judged from its tree before it is drawn: a
// document within the size and element limits can still ask the renderer for millions of
// dash segments, exponentially many <use> copies, filters over every element or paths of
// a hundred thousand segments, taking seconds and gigabytes at every battery change.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

// Limits of one document, counted after <use> elements are expanded. A stroked path of
// 5000 crossing segments takes librsvg about 0.25 s at 24 pixels, and it grows faster than
// linearly (19 000: over 3 s).
inline constexpr std::size_t MaxSVGExpandedElements = 10000;
inline constexpr std::size_t MaxSVGPathSegments = 5000;
// Dash segments: the stroked length divided by the dash pattern's period, times its entries.
inline constexpr std::size_t MaxSVGDashSegments = 20000;
// Filter primitives applied, each counted as covering the whole icon.
inline constexpr std::size_t MaxSVGFilterPrimitives = 64;

// Why drawing the document under Root would pass a limit above ("2^18 elements once <use>
// is expanded, more than 10000"); empty when it stays within all of them.
std::string SvgBudgetProblem(const pugi::xml_node& Root);
// The same for UTF-8 text; empty for text that is not XML (the parser says why).
std::string SvgBudgetProblem(std::string_view Utf8Text);
