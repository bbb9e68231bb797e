#include <gtest/gtest.h>

#include <cstdio>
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
TEST(GalleryText, EveryCaptionFitsItsBoxButTheLongOnes) {
  THeadlessForms Headless;
  const std::set<std::string> OnPurpose{"A button with a rather long caption that does not fit",
                                        "A check box with a long caption that gets cut"};
  for (int Dpi : {96, 144}) {
    std::string Report;
    const std::set<std::string> Cut = CutCaptions(Dpi, Report);
    EXPECT_EQ(Cut, OnPurpose) << "UI font " << ResolveFontFamily("Segoe UI") << " at " << Dpi << " DPI:\n" << Report;
  }
}
