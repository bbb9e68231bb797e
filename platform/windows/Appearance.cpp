// Pictures for the appearance (the wallpaper): decoded by GDI+, which reads the transcoded
// wallpaper whatever its format (it has no file name extension).
#include "platform/Appearance.h"

#include <windows.h>
#include <gdiplus.h>

#include <cstring>
#include <memory>

#include "platform/Log.h"
#include "platform/windows/WideText.h"

namespace {

// GDI+ is started for one decode and shut down after it: the wallpaper is read rarely.
class TGdiplusSession {
public:
  TGdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    FOk = Gdiplus::GdiplusStartup(&FToken, &input, nullptr) == Gdiplus::Ok;
  }
  ~TGdiplusSession() {
    if (FOk) Gdiplus::GdiplusShutdown(FToken);
  }
  TGdiplusSession(const TGdiplusSession&) = delete;
  TGdiplusSession& operator=(const TGdiplusSession&) = delete;
  bool Ok() const { return FOk; }

private:
  ULONG_PTR FToken = 0;
  bool FOk = false;
};

}  // namespace

bool IAppearanceSource::LoadImageFile(const std::string& FileName, TArgbPixels& Image) {
  const TGdiplusSession session;
  if (!session.Ok()) {
    LogWarning("GDI+ could not be started to read %s", FileName.c_str());
    return false;
  }
  const std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromFile(Utf8ToWide(FileName).c_str()));
  if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) {
    LogDebug("the picture %s cannot be read", FileName.c_str());
    return false;
  }
  const int w = int(bitmap->GetWidth()), h = int(bitmap->GetHeight());
  if (w <= 0 || h <= 0) return false;
  Gdiplus::Rect all(0, 0, w, h);
  Gdiplus::BitmapData data{};
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
    LogDebug("the picture %s cannot be converted to ARGB", FileName.c_str());
    return false;
  }
  Image.Width = w;
  Image.Height = h;
  Image.Pixels.resize(std::size_t(w) * std::size_t(h));
  // 32bppARGB words are the program's ARGB words.
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride;
    std::memcpy(&Image.Pixels[std::size_t(y) * std::size_t(w)], row, std::size_t(w) * 4);
  }
  bitmap->UnlockBits(&data);
  return true;
}
