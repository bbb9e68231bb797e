// The system engine: librsvg. The handle parsed from the document's text is kept until
// the document changes, so a theme that is drawn again unchanged is not parsed again.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "platform/FontSetup.h"
#include "platform/Log.h"
#include "platform/SvgRenderer.h"
#include "platform/linux/CairoHandles.h"
#include "platform/linux/GLibHandles.h"

namespace {

// The renderer's handle for the text, or null with the reason in Error.
RsvgHandle* NewHandle(std::string_view Text, std::string* Error) {
  WaitFontWarmUp();
  GError* Err = nullptr;
  RsvgHandle* H = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(Text.data()), Text.size(), &Err);
  const TGErrorPtr Owned(Err);
  if (!H) {
    if (Error) *Error = Err ? Err->message : "the renderer refused the document";
    return nullptr;
  }
  rsvg_handle_set_dpi(H, 96.0);
  return H;
}

class TRsvgRenderer : public ISvgRenderer {
public:
  std::string Accept(const TSVGRootVCL& Doc, std::string_view Text) override {
    // Stricter than the tree (namespaces, undefined entities): a document that parses
    // must also draw.
    std::string Error;
    FHandle.reset(NewHandle(Text, &Error));
    FRevision = Doc.Revision();
    return FHandle ? std::string() : Error;
  }

  bool Draw(const TSVGRootVCL& Doc, double ViewportW, double ViewportH, std::uint32_t* Pixels, int W, int H,
            int Stride) override {
    if (!FHandle || FRevision != Doc.Revision()) {
      FHandle.reset(NewHandle(Doc.SaveToText(), nullptr));
      FRevision = Doc.Revision();
    }
    if (!FHandle) return false;
    RsvgRectangle Viewport{0, 0, ViewportW, ViewportH};
    TCairoSurfacePtr Surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Pixels),
                                                                 CAIRO_FORMAT_ARGB32, W, H, Stride));
    TCairoPtr Cr(cairo_create(Surface.get()));
    GError* Err = nullptr;
    bool Ok = rsvg_handle_render_document(FHandle.get(), Cr.get(), &Viewport, &Err);
    LogGError(TLogLevel::llWarning, Err, "Drawing an SVG document");
    Cr.reset();
    cairo_surface_flush(Surface.get());
    return Ok;
  }

private:
  TGObjectPtr<RsvgHandle> FHandle;
  std::uint64_t FRevision = 0;
};

}  // namespace

std::unique_ptr<ISvgRenderer> NewSystemSvgRenderer() { return std::make_unique<TRsvgRenderer>(); }
