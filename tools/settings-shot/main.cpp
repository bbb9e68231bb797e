// glowdock-settings-shot: paints every page of the settings window, light and dark, at
// 96 and 144 DPI, into OUTDIR/settings-<page>-<light|dark>-<dpi>.png, and prints how long
// opening (create, lay out, first paint) and switching pages took, in milliseconds.
// Also the battery icon's tray menu (traymenu-<theme>-<dpi>.png). With --lang it paints in
// that language (OUTDIR/settings-<page>-<theme>-<dpi>-<lang>.png and so on) and fails (exit 3)
// when a text is cut short for want of width, naming each one.
//
//   glowdock-settings-shot OUTDIR [--runs N] [--lang LANGUAGE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Backend.h"
#include "platform/FontSetup.h"
#include "platform/PngCodec.h"
#include "platform/Screen.h"
#include "platform/Translation.h"
#include "settings/GlobalSetting.h"
#include "settings/Setting.h"
#include "toolkit/PainterBase.h"
#include "ui/settings/FormSettings.h"
#include "app/TrayMenu.h"
#include "toolkit/KxGlyph.h"
#include "toolkit/KxMenuFlyout.h"

namespace {

using Clock = std::chrono::steady_clock;
// Measured on the steady clock, so setting the system time during a run cannot distort a result.
double Ms(Clock::time_point From) { return std::chrono::duration<double, std::milli>(Clock::now() - From).count(); }

// Reorders each 0xAARRGGBB pixel into the R, G, B, A bytes a PNG holds and forces the alpha to
// opaque: 0x80112233 is written as 11 22 33 FF.
bool WritePng(TCanvas& C, const std::string& File) {
  TPngImage png;
  png.Width = C.Width();
  png.Height = C.Height();
  for (int y = 0; y < png.Height; ++y)
    for (int x = 0; x < png.Width; ++x) {
      const TARGB p = C.Pixel(x, y);
      png.Rgba.insert(png.Rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 0xFF});
    }
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(png, bytes)) return false;
  std::ofstream out(File, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream's state covers a file that could not be opened as well as a failed write.
  return bool(out);
}

void Paint(TfrmSettings& F, TCanvas& C) {
  F.PaintTo(C, F.ClientRect());
  C.Flush();
}

// Works on a copy, so the caller's samples keep their order. An even count yields the upper of the
// two middle values: 1, 2, 3, 4 gives 3. No samples give 0.
double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V[V.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: glowdock-settings-shot OUTDIR [--runs N] [--lang LANGUAGE]\n");
    return 2;
  }
  const std::string out = argv[1];
  int runs = 20;
  std::string lang;
  // Options are read as name and value pairs; a last name without a value ends the loop unread.
  for (int i = 2; i + 1 < argc; i += 2) {
    // At least one run, because the maxima printed at the end dereference max_element and need a
    // non-empty list.
    if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--lang")) lang = argv[i + 1];
  }
  // The window stores its placement on close: into a scratch folder, not the user's.
  char scratch[] = "/tmp/glowdock-shot-XXXXXX";
  // mkdtemp writes the final name over the X characters, which is why scratch is a writable array
  // and not a pointer to a literal.
  if (!::mkdtemp(scratch)) return 1;
  ::setenv("XDG_CONFIG_HOME", scratch, 1);
  SetPlatformBackend(SystemPlatformBackend());
  // LoadTranslation must hand back the very language asked for; any other result counts as a
  // missing catalog. English is let through without one.
  if (!lang.empty() && lang != "en" && LoadTranslation({lang}, TranslationFolders()) != lang) {
    std::fprintf(stderr, "glowdock-settings-shot: no catalog for %s\n", lang.c_str());
    return 2;
  }
  const std::string suffix = lang.empty() ? "" : "-" + lang;
  int clipped = 0;
  // Started and waited for before the first form exists, so this work falls outside the timings
  // taken below.
  StartFontWarmUp();
  WaitFontWarmUp();
  // No window: the form paints into its own buffer.
  SetFormWindowFactory([](TCustomForm&) { return std::unique_ptr<TFormWindow>(); });
  // Comes after XDG_CONFIG_HOME has been redirected, and before the settings object and the
  // windows that use it.
  InitializeSettingsStore();
  GlobalSetting = std::make_unique<TGlobalSetting>();
  TSettingsController controller;
  controller.ToggleThemeHasNum = [] { return true; };
  controller.ToggleThemeHasScroll = [] { return true; };
  const char* pages[] = {"general", "battery", "togglekeys", "about"};
  std::vector<double> open, firstPaint, change;
  for (int dpi : {96, 144}) {
    TMonitor m;
    // One made-up monitor per DPI keeps the pictures independent of the screen the tool happens to
    // run on.
    m.BoundsRect = m.WorkareaRect = Bounds(0, 0, 2560, 1600);
    m.PixelsPerInch = dpi;
    m.Primary = true;
    Screen::SetMonitorsForTesting({m}, dpi);
    for (int dark : {0, 1}) {
      GlobalSetting->SetAppThemeColor(dark ? 2 : 1);
      ShowSettingsWindow(controller);
      // The reference is good until CloseSettingsWindow, so it is fetched again after each
      // ShowSettingsWindow. The canvas takes its size from the form and is reused for the four
      // pages.
      TfrmSettings& f = *frmSettings;
      TCanvas c(f.Width(), f.Height());
      // p serves both as the panel number and as the index into pages, so that array must follow
      // the panels' order and the bound must match its length.
      for (int p = 0; p < 4; ++p) {
        f.JumpToPanel(p);
        // The hook is a static member shared by all painting, and this lambda refers to locals. It
        // is therefore set just around one paint and cleared right after, so a cut is counted for
        // the page being drawn. "%.*s" is needed because a string_view need not end in a null.
        TPainter::OnTextCut = [&](std::string_view Text, float Needed, int Room) {
          std::fprintf(stderr, "cut (%s, %s, %d DPI): \"%.*s\" needs %.1f px, has %d\n",
                       lang.empty() ? "en" : lang.c_str(), pages[p], dpi, int(Text.size()), Text.data(), Needed, Room);
          ++clipped;
        };
        Paint(f, c);
        TPainter::OnTextCut = nullptr;
        const std::string file = out + "/settings-" + pages[p] + "-" + (dark ? "dark" : "light") + "-" +
                                 std::to_string(dpi) + suffix + ".png";
        if (!WritePng(c, file)) {
          std::fprintf(stderr, "glowdock-settings-shot: cannot write %s\n", file.c_str());
          return 1;
        }
      }
      CloseSettingsWindow();
      // The battery icon's tray menu (the full one), as the flyout shows it.
      TAction power, preferences, exitAction;
      power.SetCaption(Tr("Power Options"));
      preferences.SetCaption(Tr("Settings..."));
      exitAction.SetCaption(Tr("Exit"));
      // Declared after the three actions, whose addresses its items may hold: locals are destroyed
      // in reverse order, so the menu goes first.
      TKxMenuFlyout menu;
      for (const TTrayMenuEntry& e : TrayMenuEntries(true, power, preferences, exitAction)) {
        // An entry without an action stands for a separator.
        if (e.Action)
          menu.AddItem(e.Action, itFont, SymbolFontSource(e.Glyph, 16));
        else
          menu.AddSeparator();
      }
      menu.Popup(nullptr, dpi, TPoint{1000, 1000});
      if (TMenuFlyoutForm* mf = menu.Form()) {
        TCanvas mc(mf->Width(), mf->Height());
        TPainter::OnTextCut = [&](std::string_view Text, float Needed, int Room) {
          std::fprintf(stderr, "cut (%s, tray menu, %d DPI): \"%.*s\" needs %.1f px, has %d\n",
                       lang.empty() ? "en" : lang.c_str(), dpi, int(Text.size()), Text.data(), Needed, Room);
          ++clipped;
        };
        mf->PaintTo(mc, mf->ClientRect());
        mc.Flush();
        TPainter::OnTextCut = nullptr;
        const std::string file = out + "/traymenu-" + (dark ? "dark" : "light") + "-" + std::to_string(dpi) + suffix + ".png";
        if (!WritePng(mc, file)) {
          std::fprintf(stderr, "glowdock-settings-shot: cannot write %s\n", file.c_str());
          return 1;
        }
      } else {
        std::fprintf(stderr, "glowdock-settings-shot: the tray menu did not open\n");
        return 1;
      }
    }
  }
  // Timing at 96 DPI, light, with warm fonts and a warm painter.
  Screen::SetMonitorsForTesting({}, 96);
  GlobalSetting->SetAppThemeColor(1);
  for (int i = 0; i < runs; ++i) {
    // Both samples of a run count from t0, so the first-paint figure includes the opening time and
    // is not to be added to it.
    const auto t0 = Clock::now();
    ShowSettingsWindow(controller);
    TfrmSettings& f = *frmSettings;
    open.push_back(Ms(t0));
    TCanvas c(f.Width(), f.Height());
    Paint(f, c);
    firstPaint.push_back(Ms(t0));
    // Ends on page 0 and gives four samples a run: the default 20 runs yield 80 values for the
    // median.
    for (int p : {1, 2, 3, 0}) {
      const auto t1 = Clock::now();
      f.JumpToPanel(p);
      Paint(f, c);
      change.push_back(Ms(t1));
    }
    // Closed in each run, so that the next one times a new opening and not a window already there.
    CloseSettingsWindow();
  }
  std::printf("open (create, show, lay out): median %.1f ms\n", Median(open));
  std::printf("open -> first paint: median %.1f ms, max %.1f ms\n", Median(firstPaint),
              *std::max_element(firstPaint.begin(), firstPaint.end()));
  std::printf("page switch + full repaint: median %.1f ms, max %.1f ms\n", Median(change),
              *std::max_element(change.begin(), change.end()));
  // Destroyed while the scratch folder still exists.
  GlobalSetting.reset();
  // The error_code form does not throw, so a folder that cannot be removed does not change the
  // exit code.
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  // Checked last, so all pictures and timings are out before the tool fails. Cuts are counted per
  // paint: one text cut in both themes at both DPIs counts four times. The count is kept without
  // --lang too.
  if (clipped) {
    std::fprintf(stderr, "glowdock-settings-shot: %d texts clipped\n", clipped);
    return 3;
  }
  return 0;
}
