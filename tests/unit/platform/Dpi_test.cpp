/*
 * Runs XftDpiFromResources over X resource texts and checks that it returns the resolution as a
 * double, or 0 when the entry is absent, not a positive number, or followed by other text.
 */
#include <gtest/gtest.h>

#include "platform/Dpi.h"
#include "platform/linux/XftDpi.h"

TEST(XftDpiFromResources, Values) {
  struct Case {
    const char* Text;
    double Dpi;
  } cases[] = {
      {"Xft.dpi:\t144\n", 144},
      {"Xft.antialias:\t1\nXft.dpi: 120.5\nXcursor.size: 24\n", 120.5},
      {"*dpi: 110\n", 110},  // a wildcard entry matches too
      {"Xft.dpi: 96 \n", 96},
      {"", 0},
      {"Xft.hinting: 1\n", 0},
      {"Xft.dpi: large\n", 0},
      {"Xft.dpi: 144dpi\n", 0},
      {"Xft.dpi: -96\n", 0},
      {"Xft.dpi: 0\n", 0},
      {"Xft.dpi: nan\n", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(XftDpiFromResources(c.Text), c.Dpi) << c.Text;
}
