// glowdock-gallery: a developer program that shows the toolkit's controls in every state
// that matters. State changes are printed to stdout, one per line.
//
//   glowdock-gallery [--dark] [--dpi 96|144] [--views] [--dump FILE.png]
//   glowdock-gallery --chrome [--dark]
//
// --views also opens the window of list, grid, combo, text and number boxes, scrolling.
//
// --dump paints the form (the views window with --views) without a window and writes it as a PNG.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/Canvas.h"
#include "forms/HintWindow.h"
#include "platform/MainLoop.h"
#include "platform/PngCodec.h"
#include "platform/Screen.h"
#include "toolkit/KxHint.h"
#include "tools/gallery/ChromeForm.h"
#include "tools/gallery/GalleryForm.h"
#include "tools/gallery/ViewsPage.h"

namespace {

bool WritePng(TCanvas& C, const std::string& File) {
  TPngImage png;
  png.Width = C.Width();
  png.Height = C.Height();
  png.Rgba.reserve(static_cast<std::size_t>(png.Width) * png.Height * 4);
  for (int y = 0; y < png.Height; ++y)
    for (int x = 0; x < png.Width; ++x) {
      const TARGB p = C.Pixel(x, y);
      png.Rgba.insert(png.Rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)});
    }
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(png, bytes)) return false;
  std::ofstream out(File, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bool(out);
}

int RunChrome(bool Dark) {
  TChromeForm form;
  form.OnLog = [](const std::string& Line) { std::printf("%s\n", Line.c_str()); };
  form.OnClose = [](TObject*, TCloseAction&) { MainLoop::Quit(); };
  if (Dark) CurrentPainter->SetDarkMode(true);
  form.Show();
  for (TControl* c : form.Named()) {
    const TPoint o = c->ClientToForm({0, 0});
    std::printf("rect %s %d %d %d %d\n", c->Name().c_str(), o.X, o.Y, c->Width(), c->Height());
  }
  std::printf("ready\n");
  MainLoop::Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool dark = false;
  bool withViews = false;
  int dpi = 96;
  std::string dump;
  bool chrome = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--dark")) {
      dark = true;
    } else if (!std::strcmp(argv[i], "--dpi") && i + 1 < argc) {
      dpi = std::atoi(argv[++i]);
      if (dpi != 96 && dpi != 144) {
        std::fprintf(stderr, "glowdock-gallery: --dpi takes 96 or 144\n");
        return 2;
      }
    } else if (!std::strcmp(argv[i], "--views")) {
      withViews = true;
    } else if (!std::strcmp(argv[i], "--chrome")) {
      chrome = true;
    } else if (!std::strcmp(argv[i], "--dump") && i + 1 < argc) {
      dump = argv[++i];
    } else {
      std::fprintf(stderr, "usage: glowdock-gallery [--dark] [--dpi 96|144] [--views] [--dump FILE.png] | --chrome [--dark]\n");
      return 2;
    }
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  SetHintWindowClass<TKxHint>();

  if (chrome) return RunChrome(dark);
  TGalleryForm form;
  form.OnLog = [](const std::string& Line) { std::printf("%s\n", Line.c_str()); };
  form.ApplyDark(dark);
  if (dpi != 96) form.ApplyDpi(dpi);

  if (!dump.empty()) {
    // With --views the views window is the one painted.
    TViewsForm views;
    views.ApplyDark(dark);
    if (dpi != 96) views.ApplyDpi(dpi);
    TCustomForm& shown = withViews ? static_cast<TCustomForm&>(views) : form;
    TCanvas c(shown.Width(), shown.Height());
    shown.PaintTo(c, shown.ClientRect());
    c.Flush();
    if (!WritePng(c, dump)) {
      std::fprintf(stderr, "glowdock-gallery: cannot write %s\n", dump.c_str());
      return 1;
    }
    return 0;
  }

  form.SetBounds(40, 40, form.Width(), form.Height());
  form.OnClose = [](TObject*, TCloseAction&) { MainLoop::Quit(); };
  form.Show();
  // Where each control lies in the form, for tests that click them.
  for (const auto& it : form.Items()) {
    const TPoint o = it.Control->ClientToForm({0, 0});
    std::printf("rect %s %d %d %d %d\n", it.Control->Name().c_str(), o.X, o.Y, it.Control->Width(),
                it.Control->Height());
  }
  // The views window beside it: its controls are listed as "vrect NAME X Y W H".
  TViewsForm views;
  views.OnLog = form.OnLog;
  views.ApplyDark(dark);
  if (dpi != 96) views.ApplyDpi(dpi);
  views.SetBounds(form.Left() + form.Width() + 20, 40, views.Width(), views.Height());
  if (withViews) views.Show();
  for (const auto& [name, r] : views.Rects())
    std::printf("vrect %s %d %d %d %d\n", name.c_str(), r.Left, r.Top, r.Width(), r.Height());
  // What the platform reports of the screen.
  std::printf("screen dpi %d\n", Screen::PixelsPerInch());
  for (const TMonitor& m : Screen::Monitors())
    std::printf("monitor %d %s bounds %d %d %d %d work %d %d %d %d%s\n", m.MonitorNum, m.Name.c_str(),
                m.BoundsRect.Left, m.BoundsRect.Top, m.BoundsRect.Width(), m.BoundsRect.Height(), m.WorkareaRect.Left,
                m.WorkareaRect.Top, m.WorkareaRect.Width(), m.WorkareaRect.Height(), m.Primary ? " primary" : "");
  Screen::AddChangeHandler([] { std::printf("screen changed dpi %d\n", Screen::PixelsPerInch()); });
  std::printf("ready\n");
  MainLoop::Run();
  return 0;
}
