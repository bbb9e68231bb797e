// What the desktop says about its appearance: light or dark, the accent colour and the
// desktop background. The process reads it through one source: the desktop's own, or a
// fake that a test installs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class TColorScheme { csNoPreference, csDark, csLight };

// The desktop background: a picture, else a solid colour.
struct TDesktopBackground {
  std::string PictureFile;                  // local file; empty when no picture is shown
  std::optional<std::uint32_t> SolidColor;  // opaque ARGB; unset when not given or unreadable
};

// 32-bit ARGB pixels (not premultiplied), row after row.
struct TArgbPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

class IAppearanceSource {
public:
  virtual ~IAppearanceSource() = default;
  // Light or dark of the shell (panel, tray) and of applications; csNoPreference when the
  // desktop does not say.
  virtual TColorScheme SystemColorScheme() = 0;
  virtual TColorScheme AppsColorScheme() = 0;
  // Asks the desktop to switch both; false when it keeps no setting we can write.
  virtual bool SetColorScheme(TColorScheme Scheme) = 0;
  virtual bool TransparencyEnabled() = 0;
  // Opaque ARGB; unset when the desktop names no accent colour.
  virtual std::optional<std::uint32_t> AccentColor() = 0;
  // The desktop derives its accent colour from the wallpaper.
  virtual bool AutoColorization() = 0;
  // Unset when the desktop keeps no background settings we can read.
  virtual std::optional<TDesktopBackground> DesktopBackground() = 0;
  // Decodes a picture file; false when it cannot be read.
  virtual bool LoadPicture(const std::string& FileName, TArgbPixels& Image) {
    return LoadImageFile(FileName, Image);
  }

  // PNG, JPEG and the other formats of the image loader.
  static bool LoadImageFile(const std::string& FileName, TArgbPixels& Image);
};

namespace Appearance {

// The installed source; the desktop's own unless a test installed another.
IAppearanceSource& Source();
// Installs Source (nullptr: the desktop's own again) and returns the one it replaces.
std::unique_ptr<IAppearanceSource> SetSource(std::unique_ptr<IAppearanceSource> Source);

}  // namespace Appearance
