// The one drawing surface of the toolkit: anti-aliased paths, pens, brushes, clip,
// text and images over a 32-bit ARGB image, with the GDI+ geometry conventions
// (pixel offset modes, arc angles, em sizes in pixels).
#pragma once

#include <cstdint>
#include <functional>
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
  float LetterSpacing = 0;  // text runs: extra pixels after each character
};

// An affine map in the row order of GDI+: x' = M11 x + M21 y + DX, y' = M12 x + M22 y + DY.
struct TGPMatrix {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, DX = 0, DY = 0;
  static TGPMatrix Translate(double X, double Y) { return {1, 0, 0, 1, X, Y}; }
  static TGPMatrix Scale(double X, double Y) { return {X, 0, 0, Y, 0, 0}; }
  // Degrees, clockwise on screen (y grows downwards).
  static TGPMatrix Rotate(double Degrees);
  // This map first, then Next.
  TGPMatrix Then(const TGPMatrix& Next) const;
  // False (and Out unchanged) for a singular map.
  bool Invert(TGPMatrix& Out) const;
  TGPPointF Apply(double X, double Y) const {
    return {float(M11 * X + M21 * Y + DX), float(M12 * X + M22 * Y + DY)};
  }
  // How much the map scales lengths on average (the root of its determinant's magnitude).
  double MeanScale() const;
  friend bool operator==(const TGPMatrix&, const TGPMatrix&) = default;
};

// Which points a closed figure covers: Alternate counts crossings (even-odd),
// Winding counts the figure's turns (non-zero).
enum class TFillMode { Alternate, Winding };

// A recorded figure list; angles in degrees, clockwise (y grows downwards), arcs
// given by their ellipse's bounding box.
class TGPPath {
public:
  enum class TOpKind : std::uint8_t { Move, Line, Arc, Close, Bezier };
  struct TOp {
    TOpKind Kind;
    float A, B, C, D, E, F;  // Move/Line: x, y; Arc: x, y, w, h, start, sweep; Bezier: c1, c2, end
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
  // Pen-style building: a figure starts at each MoveTo; LineTo and BezierTo (cubic, from the
  // last point) without a MoveTo start one at their first point.
  void MoveTo(float X, float Y);
  void LineTo(float X, float Y);
  void BezierTo(float X1, float Y1, float X2, float Y2, float X3, float Y3);
  // Every point mapped by M (arcs become Bézier curves).
  void Transform(const TGPMatrix& M);
  TFillMode GetFillMode() const { return FFillMode; }
  void SetFillMode(TFillMode M) { FFillMode = M; }
  void Reset() { FOps.clear(); FOpen = false; }
  bool Empty() const { return FOps.empty(); }
  const std::vector<TOp>& Ops() const { return FOps; }
  // Bounding box of the geometry (exact for circular arcs).
  TGPRectF GetBounds() const;

private:
  std::vector<TOp> FOps;
  bool FOpen = false;
  TFillMode FFillMode = TFillMode::Alternate;
};

enum class TGradientSpread { Pad, Reflect, Repeat };

struct TGradientStop {
  float Offset;  // 0..1, not decreasing along the list
  TARGB Color;
};

// A linear gradient from (X1, Y1) to (X2, Y2), or a radial one from the focus circle
// (FX, FY, FR) to the circle (CX, CY, R), in a space that Transform maps to user space.
struct TGPGradient {
  bool Radial = false;
  double X1 = 0, Y1 = 0, X2 = 1, Y2 = 0;
  double CX = 0.5, CY = 0.5, R = 0.5, FX = 0.5, FY = 0.5, FR = 0;
  std::vector<TGradientStop> Stops;
  TGradientSpread Spread = TGradientSpread::Pad;
  TGPMatrix Transform;
};

class TGPBrush;

enum class TLineCap { Flat, Square, Round };
enum class TLineJoin { Miter, Bevel, Round };

class TGPPen {
public:
  explicit TGPPen(TARGB Color = 0xFF000000, float Width = 1) : FColor(Color), FWidth(Width) {}
  TARGB GetColor() const { return FColor; }
  void SetColor(TARGB C) { FColor = C; }
  float GetWidth() const { return FWidth; }
  void SetWidth(float W) { FWidth = W; }
  TLineCap GetLineCap() const { return FCap; }
  void SetLineCap(TLineCap C) { FCap = C; }
  TLineJoin GetLineJoin() const { return FJoin; }
  void SetLineJoin(TLineJoin J) { FJoin = J; }
  float GetMiterLimit() const { return FMiterLimit; }
  void SetMiterLimit(float L) { FMiterLimit = L; }
  // Dash and gap lengths in user units (not multiples of the width), and where along
  // the pattern each figure starts; an empty pattern draws solid lines.
  const std::vector<float>& GetDashPattern() const { return FDashes; }
  float GetDashOffset() const { return FDashOffset; }
  void SetDashPattern(std::vector<float> Dashes, float Offset = 0) {
    FDashes = std::move(Dashes);
    FDashOffset = Offset;
  }
  // A gradient paint in place of the colour; null for the colour.
  const TGPBrush* GetBrush() const { return FBrush.get(); }
  void SetBrush(const TGPBrush& B);

private:
  TARGB FColor;
  float FWidth;
  TLineCap FCap = TLineCap::Flat;
  TLineJoin FJoin = TLineJoin::Miter;
  float FMiterLimit = 10;
  std::vector<float> FDashes;
  float FDashOffset = 0;
  std::shared_ptr<const TGPBrush> FBrush;
};

// A solid colour, a linear gradient across a rectangle, or any gradient paint.
class TGPBrush {
public:
  explicit TGPBrush(TARGB Color = 0xFF000000) : FColor(Color), FColor2(Color) {}
  static TGPBrush LinearGradient(const TGPRectF& R, TARGB Color1, TARGB Color2, bool Horizontal = true);
  static TGPBrush Gradient(TGPGradient G);
  TARGB GetColor() const { return FColor; }
  void SetColor(TARGB C) { FColor = C; FColor2 = C; FGradient = false; FPaint.reset(); }
  // The gradient paint, or null.
  const TGPGradient* GetGradient() const { return FPaint.get(); }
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
  std::shared_ptr<const TGPGradient> FPaint;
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
  // Draws into the caller's premultiplied ARGB words (native-endian, Stride bytes per
  // row), which must outlive the canvas.
  TCanvas(std::uint32_t* Pixels, int Width, int Height, int Stride);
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

  // The world transform: user space to the viewport's pixels, applied before the
  // pixel offset mode; saved and restored with the modes.
  TGPMatrix GetTransform() const;
  void SetTransform(const TGPMatrix& M);
  // M applies first, then the current transform (a child's own transform).
  void MultiplyTransform(const TGPMatrix& M);

  // Draws what follows into a transparent layer until EndLayer, which blends it onto
  // what lay below at Opacity. Effect, when given, first changes the layer's premultiplied
  // pixels (Width x Height words, Stride bytes per row); UserToLayer maps the current
  // user space to those pixels. Layers nest.
  using TLayerEffect = std::function<void(std::uint32_t* Pixels, int Width, int Height, int Stride, const TGPMatrix& UserToLayer)>;
  void BeginLayer();
  void EndLayer(float Opacity, const TLayerEffect& Effect = {});

  void SetClip(const TGPPath& Path);   // replaces the clip
  // Intersects the clip with the figures of Path under the path's fill mode.
  void IntersectClip(const TGPPath& Path);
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
  // One run of text whose baseline starts at (X, Y) in user space (the world transform
  // applies), moved left by all of its advance for Right and half of it for Center;
  // Weight is 100..900 (400 normal, 700 bold; Font.Style's bold is ignored). Returns the advance.
  float DrawTextRun(const TFontSpec& Font, int Weight, std::string_view Text, float X, float Y, TTextHAlign Anchor,
                    const TGPBrush& Brush);
  float MeasureTextRun(const TFontSpec& Font, int Weight, std::string_view Text);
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
