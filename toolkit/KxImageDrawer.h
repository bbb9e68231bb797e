// Image drawers: a glyph of a font, a bitmap (file or built-in resource) or a solid
// colour, drawn into a rectangle in a given colour at a given DPI.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Classes.h"
#include "platform/Types.h"

// Raised when a "res:" source names a resource the program does not hold.
class EResNotFound : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TKxImageDrawer : public TObject {
public:
  TKxImageDrawer() = default;
  virtual void Draw(TCanvas& Gr, const TRect& R, TARGB Color, int Dpi) = 0;
  virtual bool IsValid() = 0;
  // Loads Name=Value pairs separated by commas or blanks; a pair may be double-quoted.
  void SetOptions(const std::string& Options);
  // The value of Name (case-insensitive); empty when absent.
  std::string GetOption(const std::string& Name) const;

protected:
  std::vector<std::pair<std::string, std::string>> FOptions;
  // Option "CornerRadius" as the corner arc, at least 1 (also when absent or not a number).
  int CornerArc() const;
};

// Source "Family,Size,Glyph" (split at commas only).
class TImageDrawerFont : public TKxImageDrawer {
public:
  explicit TImageDrawerFont(const std::string& Source);
  void Draw(TCanvas& Gr, const TRect& R, TARGB Color, int Dpi) override;
  bool IsValid() override { return true; }
  const std::string& FontFamily() const { return FFontFamily; }
  int Size() const { return FSize; }
  const std::string& Glyph() const { return FGlyph; }

private:
  std::string FFontFamily;
  int FSize = 0;
  int FDpi = 96;
  std::string FGlyph;  // one character, UTF-8
};

// Source "res:NAME,TYPE" (prefix in any case) or a file name.
class TImageDrawerBitmap : public TKxImageDrawer {
public:
  explicit TImageDrawerBitmap(const std::string& Source);  // may throw EResNotFound
  void Draw(TCanvas& Gr, const TRect& R, TARGB Color, int Dpi) override;
  bool IsValid() override;
  TGPBitmap* Bitmap() const { return FBitmap.get(); }

private:
  std::unique_ptr<TGPBitmap> FBitmap;
};

// Source an unsigned number (decimal or "$" hexadecimal) whose low 32 bits are ARGB.
class TImageDrawerSolid : public TKxImageDrawer {
public:
  explicit TImageDrawerSolid(const std::string& Source);
  void Draw(TCanvas& Gr, const TRect& R, TARGB Color, int Dpi) override;
  bool IsValid() override { return true; }
  TARGB Color() const { return FBrush.GetColor(); }

private:
  TGPBrush FBrush;
};

// Parses "123" or "$7B" as unsigned 64-bit; false when it is not such a number.
bool TryParseUInt(const std::string& S, unsigned long long& Value);
