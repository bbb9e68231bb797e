#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "tests/unit/toolkit/RecordingPainter.h"
#include "tools/gallery/GalleryForm.h"

namespace {

// Every caption the gallery paints cut short at the given DPI, with what it needs and had.
std::set<std::string> CutCaptions(int Dpi, std::string& Report) {
  std::set<std::string> Cut;
  TPainter::OnTextCut = [&](std::string_view Text, float Needed, int Room) {
    Cut.emplace(Text);
    char Line[64];
    std::snprintf(Line, sizeof Line, " (%.1f > %d px at %d DPI)\n", Needed, Room, Dpi);
    Report += std::string(Text) + Line;
  };
  {
    TGalleryForm Form;
    if (Dpi != 96) Form.ApplyDpi(Dpi);
    for (bool Dark : {false, true}) {
      Form.ApplyDark(Dark);
      TCanvas C(Form.Width(), Form.Height());
      Form.PaintTo(C, Form.ClientRect());
    }
  }
  TPainter::OnTextCut = nullptr;
  return Cut;
}

}  // namespace

// The toolkit's lengths are designed for the Windows UI font; with the fallback family the
// gallery's captions must still fit, but for the two shown cut on purpose.
const std::set<std::string> OnPurpose{"A button with a rather long caption that does not fit",
                                      "A check box with a long caption that gets cut"};

// Exactly the captions cut on purpose are cut; a narrower font may fit those too.
void ExpectCaptionsFit(bool Exactly) {
  for (int Dpi : {96, 144}) {
    std::string Report;
    std::set<std::string> Cut = CutCaptions(Dpi, Report);
    if (!Exactly) std::erase_if(Cut, [](const std::string& C) { return OnPurpose.count(C) > 0; });
    EXPECT_EQ(Cut, Exactly ? OnPurpose : std::set<std::string>{})
        << "UI font " << ResolveFontFamily("Segoe UI") << " at " << Dpi << " DPI:\n" << Report;
  }
}

TEST(GalleryText, EveryCaptionFitsItsBoxButTheLongOnes) {
  THeadlessForms Headless;
  ExpectCaptionsFit(true);
}

// The desktop's interface font is taken when its text is no wider than the fallback's; the
// gallery then fits with it too. A wider or missing one leaves the fallback.
TEST(GalleryText, TheDesktopFontIsUsedOnlyWhereTheCaptionsStillFit) {
  THeadlessForms Headless;
  struct TRestore {
    ~TRestore() { OverrideDesktopUiFontForTesting(std::nullopt, false); }
  } Restore;
  int Taken = 0, Refused = 0;
  for (const char* Family : {"Nimbus Sans Narrow", "Carlito", "Cantarell", "DejaVu Sans", "Liberation Sans", "Inter",
                             "Lato", "No Such Family"}) {
    SCOPED_TRACE(Family);
    OverrideDesktopUiFontForTesting(std::string(Family), true);
    const std::string Ui = ResolveFontFamily("Segoe UI");
    if (Ui == Family) {
      ++Taken;
      ExpectCaptionsFit(false);
    } else {
      ++Refused;
      EXPECT_EQ(Ui, "Carlito");
    }
  }
  EXPECT_GE(Taken, 2);  // a narrow face and the fallback itself
  EXPECT_GE(Refused, 3);  // the wide faces, the missing one
  OverrideDesktopUiFontForTesting(std::nullopt, true);
  EXPECT_EQ(ResolveFontFamily("Segoe UI"), "Carlito");
}
