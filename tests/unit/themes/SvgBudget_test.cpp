/*
 * Feeds SVG text to SvgBudgetProblem, which returns an empty string for an acceptable document and
 * a reason for one too costly to draw. The first test pairs oversized documents, built by small
 * string helpers, with modest ones of the same kind, so that a limit set too low fails as surely
 * as a missing one. The second runs the same check over the theme files in the source tree.
 * Nothing is rendered here.
 */
#include "themes/SvgBudget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Both namespaces are declared so that a body may use href or xlink:href; an unbound prefix would
// make the XML invalid.
std::string Svg(const std::string& Body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"16\" "
         "height=\"16\">" + Body + "</svg>";
}

std::string Repeat(const std::string& S, int N) {
  std::string out;
  for (int i = 0; i < N; ++i) out += S;
  return out;
}

// Levels of groups that each use the one before twice: 2^Levels copies of a rect.
std::string DoubledUses(int Levels, const char* Href = "href") {
  // With Levels 2, a1 uses a0 twice and a2 uses a1 twice, so the final use draws 4 rects. At 18 a
  // short text stands for 262144.
  std::string body = "<defs><g id=\"a0\"><rect width=\"1\" height=\"1\"/></g>";
  for (int i = 1; i <= Levels; ++i)
    body += "<g id=\"a" + std::to_string(i) + "\"><use " + Href + "=\"#a" + std::to_string(i - 1) + "\"/><use " +
            Href + "=\"#a" + std::to_string(i - 1) + "\"/></g>";
  return body + "</defs><use " + Href + "=\"#a" + std::to_string(Levels) + "\"/>";
}

std::string LongPath(int Segments) {
  std::string d = "M0 0";
  // The points alternate between 15,15 and 1,1, so each segment has a length and stays inside the
  // 16 x 16 picture.
  for (int i = 0; i < Segments; ++i) d += (i % 2 ? " L1 1" : " L15 15");
  return d;
}

// The documents that once took seconds and gigabytes, beside ones of the same kind a theme
// may well hold.
TEST(SvgBudget, RefusesWhatWouldBeCostlyToDrawAndNothingElse) {
  // Two primitives per use: 1990 filtered rects ask for 3980, three ask for 6.
  const std::string filter = "<filter id=\"f\"><feTurbulence baseFrequency=\"0.5\" numOctaves=\"8\"/>"
                             "<feGaussianBlur stdDeviation=\"3\"/></filter>";
  // The first line would need about 100 million dashes, while the circle, 44 units round with a
  // 3-unit pattern, needs about 15. The long path with a fine dash has to be refused for its
  // segments, not its dashes.
  const struct {
    const char* What;
    std::string Svg;
    const char* Problem;  // a part of the reason; null: accepted
  } cases[] = {
      {"a fine dash over a long line",
       Svg("<line x1=\"0\" y1=\"8\" x2=\"1000000\" y2=\"8\" stroke=\"#fff\" stroke-dasharray=\"0.01\"/>"), "dash segments"},
      {"a fine dash set in style on a group",
       Svg("<g style=\"stroke:#fff;stroke-dasharray:0.01 0.02\"><rect width=\"16000\" height=\"16000\"/></g>"),
       "dash segments"},
      {"a dash of an icon's scale", Svg("<circle r=\"7\" cx=\"8\" cy=\"8\" stroke-dasharray=\"2 1\"/>"), nullptr},
      {"18 levels of doubled use", Svg(DoubledUses(18)), "once <use> is expanded"},
      {"the same through xlink:href", Svg(DoubledUses(18, "xlink:href")), "once <use> is expanded"},
      {"a few levels of use", Svg(DoubledUses(4)), nullptr},
      {"a use that refers to itself", Svg("<g id=\"l\"><use href=\"#l\"/></g>"), "refers to itself"},
      {"1990 filtered rects", Svg("<defs>" + filter + "</defs>" + Repeat("<rect width=\"16\" height=\"16\" filter=\"url(#f)\"/>", 1990)),
       "filter primitives"},
      {"a glow on a few elements", Svg("<defs>" + filter + "</defs>" + Repeat("<rect width=\"4\" height=\"4\" filter=\"url(#f)\"/>", 3)),
       nullptr},
      {"a path of 95000 segments", Svg("<path d=\"" + LongPath(95000) + "\"/>"), "path segments"},
      {"a path of 95000 segments with a fine dash",
       Svg("<path stroke-dasharray=\"0.001\" d=\"" + LongPath(95000) + "\"/>"), "path segments"},
      {"a detailed path", Svg("<path d=\"" + LongPath(2000) + "\"/>"), nullptr},
  };
  for (const auto& c : cases) {
    const std::string problem = SvgBudgetProblem(c.Svg);
    if (c.Problem)
      EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.What << ": \"" << problem << "\"";
    else
      EXPECT_EQ(problem, "") << c.What;
  }
}

TEST(SvgBudget, EveryShippedThemeIsWithin) {
  // Counts the files read, because a wrong path or an empty folder would otherwise let the test
  // pass without checking anything.
  int checked = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(GLOWDOCK_SOURCE_DIR "/Themes")) {
    if (e.path().extension() != ".svg") continue;
    std::ifstream f(e.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    EXPECT_EQ(SvgBudgetProblem(text), "") << e.path();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
