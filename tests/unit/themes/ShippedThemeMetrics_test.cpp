#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "themes/IconUtils.h"
#include "themes/Theme.h"

namespace {

// The shipped battery and lock-key themes side by side in a panel: their digits and
// letters stand on one baseline and reach one cap height at every icon size.

ISVGRoot Load(const std::string& Path) {
  std::ifstream In(std::string(GLOWDOCK_SOURCE_DIR) + "/" + Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  ISVGRoot D = NewSVGRoot();
  D->Parse(S.str());
  return D;
}

int Alpha(const TArgbBitmap& B, int X, int Y) { return B.Scanline(Y)[X].rgbReserved; }

struct TRows {
  int Top = -1, Bottom = -1;  // first row of ink, row below the last (the baseline)
};

// The first run of rows for which Hit(row) holds: a glyph, not the mark below it.
template <class F>
TRows FirstRun(int Height, F Hit) {
  TRows R;
  for (int Y = 0; Y < Height; ++Y) {
    if (Hit(Y)) {
      if (R.Top < 0) R.Top = Y;
      R.Bottom = Y + 1;
    } else if (R.Top >= 0) {
      break;
    }
  }
  return R;
}

// Digits and letters drawn in ink.
TRows InkRows(const TArgbBitmap& B) {
  return FirstRun(B.Height(), [&](int Y) {
    for (int X = 0; X < B.Width(); ++X)
      if (Alpha(B, X, Y) >= 128) return true;
    return false;
  });
}

// A letter cut out of a filled key cap: the rows with a hole in the cap's middle half.
TRows HoleRows(const TArgbBitmap& B) {
  const int S = B.Height();
  return FirstRun(S, [&](int Y) {
    if (Y < S / 8 || Y >= S - S / 8) return false;
    for (int X = B.Width() / 4; X < B.Width() * 3 / 4; ++X)
      if (Alpha(B, X, Y) < 128) return true;
    return false;
  });
}

struct TGlyphs {
  const char* Name;
  TRows Rows;
};

std::vector<TGlyphs> Measure(int Size) {
  std::vector<TGlyphs> M;
  for (const char* Path : {"Themes/Battery/Simple/normal.svg", "resources/builtin/normal.svg"}) {
    ISVGRoot D = Load(Path);
    auto B = TIconCreator::RenderBatteryBitmap(D, Size, Size, 100);
    M.push_back({Path, InkRows(*B)});
  }
  {
    ISVGRoot D = Load("Themes/Toggle/Simple/main.svg");
    auto B = TIconCreator::RenderToggleBitmap(D, Size, Size, true, true, true);
    M.push_back({"Themes/Toggle/Simple/main.svg", InkRows(*B)});
  }
  for (const char* Path : {"Themes/Toggle/Keys/main.svg", "Themes/Toggle/Keys/num.svg", "Themes/Toggle/Keys/scroll.svg"}) {
    ISVGRoot D = Load(Path);
    auto B = TIconCreator::RenderToggleBitmap(D, Size, Size, true, true, true);
    M.push_back({Path, HoleRows(*B)});
  }
  return M;
}

TEST(ShippedThemes, DigitsAndLockLettersShareBaselineAndCapHeight) {
  for (int Size : {16, 22, 32}) {
    const std::vector<TGlyphs> M = Measure(Size);
    std::string Report;
    for (const TGlyphs& G : M)
      Report += std::string(G.Name) + ": rows " + std::to_string(G.Rows.Top) + ".." + std::to_string(G.Rows.Bottom) + "\n";
    const TRows Ref = M.front().Rows;
    ASSERT_GE(Ref.Top, 0) << Report;
    for (const TGlyphs& G : M) {
      EXPECT_NEAR(G.Rows.Top, Ref.Top, 1) << "cap height at " << Size << " px\n" << Report;
      EXPECT_NEAR(G.Rows.Bottom, Ref.Bottom, 1) << "baseline at " << Size << " px\n" << Report;
    }
  }
}

}  // namespace
