// Every shipped theme and the settings window's artwork drawn by both SVG engines: the
// built-in renderer (what Windows shows) must give librsvg's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/SvgRenderer.h"
#include "themes/IconUtils.h"
#include "themes/Theme.h"
#include "themes/svg/SvgRender.h"

namespace fs = std::filesystem;

namespace {

// Tolerances. Shapes: both engines hand cairo the same outlines (ours approximates arcs
// and rounded corners by Bézier curves, as librsvg does), so an edge pixel may move by a
// few levels of coverage but no pixel may differ by more than 16 levels. Text and blur:
// the glyph outlines come from the same Pango and fonts, but the run's origin and
// advances are rounded at different points, so a glyph may shift by a fraction of a
// pixel; a blur is a three-box approximation in both, rounded differently. That moves the
// edges of every stroke of a digit at tray sizes: up to 3% of the pixels may differ by
// more than 16 levels (a glyph moved by a whole pixel would change 15% or more).
constexpr int ShapeMaxDifference = 16;
constexpr double SoftShare = 0.03;
// One known difference: the built-in battery theme sets its digits under a transform that
// scales x and y unequally (0.965 and 1.036). The system engine then lays the run out
// about 3% narrower than the outlines it draws, ours as wide as they are, so our digits
// sit up to 0.4 px (16 px icon) further right and up to 32% of the pixels differ. Held to
// that, so that it cannot grow unnoticed.
constexpr double KnownTextShare = 0.35;

struct TDiff {
  int Max = 0;
  int Over16 = 0;
};

std::uint32_t Premultiplied(const TRGBQuad& Q, int Shift) {
  int C = Shift == 24 ? Q.rgbReserved : Shift == 16 ? Q.rgbRed : Shift == 8 ? Q.rgbGreen : Q.rgbBlue;
  return Shift == 24 ? C : (C * Q.rgbReserved + 127) / 255;
}

TDiff Compare(const TArgbBitmap& A, const TArgbBitmap& B) {
  TDiff D;
  for (std::size_t I = 0; I < A.PixelCount(); ++I) {
    int Worst = 0;
    for (int Shift : {0, 8, 16, 24})
      Worst = std::max(Worst, std::abs(int(Premultiplied(A.Bits()[I], Shift)) - int(Premultiplied(B.Bits()[I], Shift))));
    D.Max = std::max(D.Max, Worst);
    D.Over16 += Worst > 16;
  }
  return D;
}

std::string ReadFile(const fs::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// Text and filters are held to the soft tolerance, everything else to the shape one.
bool Soft(const std::string& Text) {
  return Text.find("<text") != std::string::npos || Text.find("<filter") != std::string::npos;
}

void ExpectClose(const TArgbBitmap& Own, const TArgbBitmap& System, bool SoftDoc, const std::string& What,
                 double Share = SoftShare) {
  ASSERT_EQ(Own.Size(), System.Size()) << What;
  TDiff D = Compare(Own, System);
  if (SoftDoc)
    EXPECT_LE(D.Over16, int(Share * Own.PixelCount()) + 1) << What << " (max difference " << D.Max << ")";
  else
    EXPECT_LE(D.Max, ShapeMaxDifference) << What << " (" << D.Over16 << " pixels over 16 levels)";
}

// A theme loaded with the given engine.
std::unique_ptr<TTheme> LoadTheme(const fs::path& Folder, bool Battery, bool Own) {
  SetDefaultSvgRenderer(Own ? &NewOwnSvgRenderer : nullptr);
  std::unique_ptr<TTheme> T;
  if (Battery) T = std::make_unique<TBatteryTheme>();
  else T = std::make_unique<TToggleTheme>();
  T->SetColorSource([](bool) { return TThemeColors{0xFFFFFFFF, 0xFF1B1B1B}; });
  if (Folder.empty()) T->LoadDefault();
  else EXPECT_TRUE(T->LoadFolder(Folder.string())) << Folder << ": " << T->LastError();
  SetDefaultSvgRenderer(nullptr);
  return T;
}

std::vector<fs::path> ThemeFolders(const char* Kind) {
  std::vector<fs::path> Out{fs::path()};  // the built-in theme
  for (const auto& E : fs::directory_iterator(fs::path(GLOWDOCK_SOURCE_DIR) / "Themes" / Kind))
    if (E.is_directory()) Out.push_back(E.path());
  std::sort(Out.begin(), Out.end());
  return Out;
}

bool DocIsSoft(TTheme& T) {
  bool S = false;
  for (int I = 0; I < 3; ++I)
    if (ISVGRoot D = T.GetImage(I)) S = S || Soft(D->SaveToText());
  return S;
}

TEST(SvgEngines, ShippedBatteryThemesMatchInEveryState) {
  for (const fs::path& Folder : ThemeFolders("Battery")) {
    auto Own = LoadTheme(Folder, true, true), System = LoadTheme(Folder, true, false);
    auto& O = static_cast<TBatteryTheme&>(*Own);
    auto& S = static_cast<TBatteryTheme&>(*System);
    for (int Power = 0; Power < 3; ++Power)
      for (bool Dark : {false, true}) {
        for (TBatteryTheme* T : {&O, &S}) {
          T->SetIsPlugged(Power > 0);
          T->SetIsCharging(Power == 2);
          T->SetIsDark(Dark);
        }
        bool SoftDoc = Soft(O.GetImage(0)->SaveToText());
        for (int Percent : {0, 5, 15, 50, 87, 100})
          for (int Size : {16, 24, 32}) {
            auto A = TIconCreator::RenderBatteryBitmap(O.GetImage(0), Size, Size, Percent);
            auto B = TIconCreator::RenderBatteryBitmap(S.GetImage(0), Size, Size, Percent);
            ASSERT_TRUE(A && B);
            ExpectClose(*A, *B, SoftDoc,
                        (Folder.empty() ? std::string("built-in") : Folder.filename().string()) + " power " +
                            std::to_string(Power) + (Dark ? " dark " : " light ") + std::to_string(Percent) + "% " +
                            std::to_string(Size) + " px",
                        Folder.empty() ? KnownTextShare : SoftShare);
          }
      }
  }
}

TEST(SvgEngines, ShippedLockKeyThemesMatchInEveryState) {
  for (const fs::path& Folder : ThemeFolders("Toggle")) {
    auto Own = LoadTheme(Folder, false, true), System = LoadTheme(Folder, false, false);
    bool SoftDoc = DocIsSoft(*Own);
    for (bool Dark : {false, true}) {
      Own->SetIsDark(Dark);
      System->SetIsDark(Dark);
      for (int Index = 0; Index < 3; ++Index)
        for (int Mask = 0; Mask < 8; ++Mask) {
          if (!Own->GetImage(Index)->Root()) continue;  // no separate document for this key
          for (int Size : {16, 24, 32}) {
            bool C = Mask & 1, N = Mask & 2, S = Mask & 4;
            auto A = TIconCreator::RenderToggleBitmap(Own->GetImage(Index), Size, Size, C, N, S);
            auto B = TIconCreator::RenderToggleBitmap(System->GetImage(Index), Size, Size, C, N, S);
            ASSERT_TRUE(A && B);
            ExpectClose(*A, *B, SoftDoc,
                        (Folder.empty() ? std::string("built-in") : Folder.filename().string()) + " doc " +
                            std::to_string(Index) + " keys " + std::to_string(Mask) + (Dark ? " dark " : " light ") +
                            std::to_string(Size) + " px");
          }
        }
    }
  }
}

TEST(SvgEngines, ArtworkMatchesAtEverySizeItIsShownAt) {
  std::vector<fs::path> Files{fs::path(GLOWDOCK_SOURCE_DIR) / "data/logo.svg"};
  for (const auto& E : fs::directory_iterator(fs::path(GLOWDOCK_SOURCE_DIR) / "resources/art"))
    if (E.path().extension() == ".svg") Files.push_back(E.path());
  ASSERT_GE(Files.size(), 2u);
  for (const fs::path& F : Files) {
    std::string Text = ReadFile(F);
    for (int Size : {16, 24, 32, 48, 96}) {
      TArgbBitmap Out[2];
      for (int Own = 0; Own < 2; ++Own) {
        ISVGRoot D = NewSVGRoot();
        D->SetRenderer(Own ? NewOwnSvgRenderer() : NewSystemSvgRenderer());
        D->Parse(Text);
        auto B = TIconCreator::RenderBatteryBitmap(D, Size, Size, 0);
        ASSERT_TRUE(B);
        Out[Own] = *B;
      }
      ExpectClose(Out[1], Out[0], Soft(Text), F.filename().string() + " " + std::to_string(Size) + " px");
    }
  }
}

}  // namespace
