// The one drawing surface of the toolkit: anti-aliased paths, pens, brushes, clip,
// text and images over a 32-bit ARGB image, with the GDI+ geometry conventions
// (pixel offset modes, arc angles, em sizes in pixels).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

// ARGB colour word: alpha in bits 24..31, then red, green, blue.
using TARGB = std::uint32_t;

struct TGPPointF {
  float X = 0;
  float Y = 0;
};

struct TGPSizeF {
  float Width = 0;
  float Height = 0;
};

struct TGPRectF {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
  float Right() const { return X + Width; }
  float Bottom() const { return Y + Height; }
};

inline TGPRectF MakeRectF(float X, float Y, float Width, float Height) { return {X, Y, Width, Height}; }
inline TGPRectF MakeRectF(const TRect& R) {
  return {float(R.Left), float(R.Top), float(R.Width()), float(R.Height())};
}

// Where pixel centres lie: None/Default/HighSpeed put them on integer coordinates,
// Half/HighQuality half a pixel further (so a 1-wide line at x + 0.5 fills column x).
enum class TPixelOffsetMode { Default, HighSpeed, HighQuality, None, Half };
// How far a backend whose pixel centres lie at +0.5 (cairo) shifts user space so that
// they land where Mode puts them: 0.5 for None/Default/HighSpeed, 0 for Half/HighQuality.
float PixelOffsetShift(TPixelOffsetMode Mode);
enum class TSmoothingMode { Default, HighSpeed, HighQuality, None, AntiAlias };
enum class TInterpolationMode { Default, NearestNeighbor, Bilinear, Bicubic, HighQualityBilinear, HighQualityBicubic };

// Font style set (the low four bits of a style word).
using TFontStyles = unsigned;
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font request. Size is the em size in pixels, or the cell height (ascent plus
// descent) when CellHeight is set, as a GDI font height given as a positive number.
struct TFontSpec {
  std::string Family;
  float Size = 12;
  TFontStyles Style = 0;
  bool CellHeight = false;
};

// A recorded figure list; angles in degrees, clockwise (y grows downwards), arcs
// given by their ellipse's bounding box.
class TGPPath {
public:
  enum class TOpKind : std::uint8_t { Move, Line, Arc, Close };
  struct TOp {
    TOpKind Kind;
    float A, B, C, D, E, F;  // Move/Line: x, y; Arc: x, y, w, h, start, sweep
    bool NewFigure = false;  // an arc that starts a figure (no joining line)
  };

  // Adds an arc; connects to the figure's last point with a straight line.
  void AddArc(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle);
  void AddArc(const TGPRectF& R, float StartAngle, float SweepAngle) {
    AddArc(R.X, R.Y, R.Width, R.Height, StartAngle, SweepAngle);
  }
  void AddLine(float X1, float Y1, float X2, float Y2);
  void AddLines(const std::vector<TGPPointF>& Points);
  // Closed figures of their own.
  void AddRectangle(const TGPRectF& R);
  void AddEllipse(const TGPRectF& R);
  void StartFigure() { FOpen = false; }
  void CloseFigure();
  void Reset() { FOps.clear(); FOpen = false; }
  bool Empty() const { return FOps.empty(); }
  const std::vector<TOp>& Ops() const { return FOps; }
  // Bounding box of the geometry (exact for circular arcs).
  TGPRectF GetBounds() const;

private:
  std::vector<TOp> FOps;
  bool FOpen = false;
};

class TGPPen {
public:
  explicit TGPPen(TARGB Color = 0xFF000000, float Width = 1) : FColor(Color), FWidth(Width) {}
  TARGB GetColor() const { return FColor; }
  void SetColor(TARGB C) { FColor = C; }
  float GetWidth() const { return FWidth; }
  void SetWidth(float W) { FWidth = W; }

private:
  TARGB FColor;
  float FWidth;
};

// A solid colour, or a linear gradient across a rectangle.
class TGPBrush {
public:
  explicit TGPBrush(TARGB Color = 0xFF000000) : FColor(Color), FColor2(Color) {}
  static TGPBrush LinearGradient(const TGPRectF& R, TARGB Color1, TARGB Color2, bool Horizontal = true);
  TARGB GetColor() const { return FColor; }
  void SetColor(TARGB C) { FColor = C; FColor2 = C; FGradient = false; }
  bool IsGradient() const { return FGradient; }
  TARGB GetColor2() const { return FColor2; }
  const TGPRectF& GradientRect() const { return FRect; }
  bool Horizontal() const { return FHorizontal; }

private:
  TARGB FColor;
  TARGB FColor2;
  bool FGradient = false;
  bool FHorizontal = true;
  TGPRectF FRect{};
};

struct TGPBitmapImpl;

// A 32-bit ARGB picture that a canvas draws or draws into.
class TGPBitmap {
public:
  TGPBitmap(int Width, int Height);  // transparent
  ~TGPBitmap();
  TGPBitmap(const TGPBitmap&) = delete;
  TGPBitmap& operator=(const TGPBitmap&) = delete;
  // Decoded from a PNG file or PNG bytes; Ok() is false when they cannot be read.
  static std::unique_ptr<TGPBitmap> FromFile(const std::string& FileName);
  static std::unique_ptr<TGPBitmap> FromPng(const std::uint8_t* Data, std::size_t Size);
  // From straight (not premultiplied) ARGB words, top row first.
  static std::unique_ptr<TGPBitmap> FromPixels(int Width, int Height, const TARGB* Pixels);
  bool Ok() const;
  int Width() const;
  int Height() const;
  TARGB Pixel(int X, int Y) const;  // straight ARGB; 0 outside
  std::vector<TARGB> Pixels() const;
  TGPBitmapImpl* Impl() const { return FImpl.get(); }

private:
  TGPBitmap();
  std::unique_ptr<TGPBitmapImpl> FImpl;
};

enum class TTextHAlign { Left, Center, Right };
enum class TTextVAlign { Top, Center, Bottom };

// Layout of text drawn into a rectangle (the DrawText of GDI).
struct TTextFormat {
  TTextHAlign HAlign = TTextHAlign::Left;
  TTextVAlign VAlign = TTextVAlign::Top;
  bool SingleLine = true;
  bool EndEllipsis = false;  // cut at a word with "…" when too wide (single line)
  bool WordBreak = false;    // wrap at word boundaries (multi-line)
};

struct TCanvasImpl;

class TCanvas {
public:
  // An owned, transparent image surface.
  TCanvas(int Width, int Height);
  // Draws into Bitmap, which must outlive the canvas.
  explicit TCanvas(TGPBitmap& Bitmap);
  explicit TCanvas(std::unique_ptr<TCanvasImpl> Impl);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  int Width() const;
  int Height() const;
  // Owned surfaces only: a new transparent surface of the given size.
  void Resize(int Width, int Height);
  // Straight ARGB of one device pixel (0 outside the surface).
  TARGB Pixel(int X, int Y) const;
  // Premultiplied ARGB words, Stride() bytes per row; flush before reading.
  const std::uint8_t* Data() const;
  int Stride() const;
  void Flush();

  // Device-space viewport for a child: moves the origin to R's top-left and clips
  // to R. ResetClip never reaches outside the innermost viewport.
  void PushViewport(const TRect& R);
  void PopViewport();

  // Saves and restores modes, clip and the font options (a GDI+ graphics object's life).
  void Save();
  void Restore();
  // Resets modes and clip as on a graphics object just created on this surface.
  void ResetModes();

  TSmoothingMode GetSmoothingMode() const;
  void SetSmoothingMode(TSmoothingMode M);
  TPixelOffsetMode GetPixelOffsetMode() const;
  void SetPixelOffsetMode(TPixelOffsetMode M);
  TInterpolationMode GetInterpolationMode() const;
  void SetInterpolationMode(TInterpolationMode M);

  void SetClip(const TGPPath& Path);   // replaces the clip
  void SetClip(const TRect& R);        // pixel-exact rectangle, replaces the clip
  void IntersectClip(const TRect& R);
  void ResetClip();                    // infinite (within the viewport)

  // Fills the whole surface (within the viewport) with C, alpha included.
  void Clear(TARGB C);
  // Opaque GDI-style fill of whole pixels (no blending of the alpha byte: C is drawn as given).
  void FillRect(const TRect& R, TARGB C);

  void FillPath(const TGPBrush& Brush, const TGPPath& Path);
  void DrawPath(const TGPPen& Pen, const TGPPath& Path);
  void FillRectangle(const TGPBrush& Brush, const TGPRectF& R);
  void DrawRectangle(const TGPPen& Pen, const TGPRectF& R);
  void FillEllipse(const TGPBrush& Brush, const TGPRectF& R);
  void DrawEllipse(const TGPPen& Pen, const TGPRectF& R);
  void DrawLine(const TGPPen& Pen, float X1, float Y1, float X2, float Y2);
  void DrawLines(const TGPPen& Pen, const std::vector<TGPPointF>& Points);
  // Stretches the whole bitmap into Dest with the interpolation mode in force.
  void DrawImage(const TGPBitmap& Bitmap, const TGPRectF& Dest);

  // Text. Fonts named "Segoe MDL2 Assets" or "Segoe Fluent Icons" that are not
  // installed are drawn from the substitute icon font (see platform/Fonts.h).
  TGPSizeF MeasureString(const TFontSpec& Font, std::string_view Text);
  // Draws one line with the top-left of its layout box at (X, Y).
  void DrawString(const TFontSpec& Font, std::string_view Text, float X, float Y, TARGB Color);
  // Draws into R (clipped to it) by Format.
  void DrawText(const TFontSpec& Font, std::string_view Text, const TRect& R, TARGB Color,
                const TTextFormat& Format);
  // Height of the laid-out text when wrapped at Width (for sizing hint windows).
  TGPSizeF MeasureText(const TFontSpec& Font, std::string_view Text, int Width, const TTextFormat& Format);
  // One symbol-font glyph: its em box centred in Box (logical box rounded to whole pixels).
  void DrawGlyph(const TFontSpec& Font, char32_t CodePoint, const TGPRectF& Box, TARGB Color);

  TCanvasImpl* Impl() const { return FImpl.get(); }

private:
  std::unique_ptr<TCanvasImpl> FImpl;
};

// Keeps a canvas's modes and clip for a scope; the scope starts with fresh modes
// when Fresh is set (as a graphics object created on a canvas).
class TCanvasScope {
public:
  explicit TCanvasScope(TCanvas& C, bool Fresh = true) : FCanvas(C) {
    C.Save();
    if (Fresh) C.ResetModes();
  }
  ~TCanvasScope() { FCanvas.Restore(); }
  TCanvasScope(const TCanvasScope&) = delete;
  TCanvasScope& operator=(const TCanvasScope&) = delete;

private:
  TCanvas& FCanvas;
};
