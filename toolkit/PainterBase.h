// The painter interface: one drawing operation per kind of control, the theme
// colours with the pens and brushes made from them, and the text, symbol and path
// helpers every drawing operation uses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Classes.h"
#include "platform/Types.h"
#include "toolkit/KxDrawState.h"
#include "toolkit/KxTypes.h"

// RGB colour word (GDI layout): red in bits 0..7, green 8..15, blue 16..23.
using TColor = std::uint32_t;

class TKxGlyph;
class TKxItemBase;
using TKxItems = std::vector<std::unique_ptr<TKxItemBase>>;

// Called by DrawSlider so the owner can paint behind the track.
using TBGPaintEvent = std::function<void(TObject* Sender, TCanvas& Canvas)>;

// What ColorizeEditor needs of an inner text editor.
class IKxEditor {
public:
  virtual ~IKxEditor() = default;
  virtual void SetFontColor(TColor C) = 0;
  virtual void SetColor(TColor C) = 0;
  virtual bool Focused() const = 0;
};

class TPainter : public TObject {
public:
  TPainter();
  ~TPainter() override;

  bool DarkMode() const { return FDarkMode; }
  void SetDarkMode(bool Value);
  bool SystemAccentColor() const { return FSystemAccentColor; }
  void SetSystemAccentColor(bool Value);
  TARGB CustomAccentColor() const { return FCustomAccentColor; }
  void SetCustomAccentColor(TARGB Value);

  // Slot 0: the keyboard focus outline (corners of 16 at every DPI).
  virtual void DrawFocusRect(int Dpi, TCanvas& gr, const TGPRectF& R);
  virtual void DrawToggle(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Text, bool IsOn,
                          TKxDrawState State) = 0;
  virtual void DrawCheckBox(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption, bool IsChecked,
                            TKxDrawState State) = 0;
  virtual void DrawRadioButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                               bool IsChecked, TKxDrawState State) = 0;
  virtual void DrawTextBlock(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                             std::uint8_t Opacity, bool Enabled, TFontStyles Style, TKxTextStyle TextStyle,
                             TKxAlignment HorizAlignment, TKxAlignment VertAlignment) = 0;
  virtual void DrawBreadcrumbsBar(int Dpi, TCanvas& Canvas, const TRect& R, const std::vector<std::string>& Items,
                                  int ItemIndex, const std::vector<TRect>& ItemRects, TKxDrawState State,
                                  TKxTextStyle TextStyle) = 0;
  virtual void DrawButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                          TKxDrawState State) = 0;
  virtual void DrawActiveButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                                TKxDrawState State) = 0;
  virtual void DrawHyperlinkButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                                   TKxDrawState State, TKxAlignment HorizAlignment) = 0;
  virtual void DrawTextBox(int Dpi, TCanvas& gr, const TGPRectF& R, const TGPRectF& TextRect,
                           const std::string& Text, TKxDrawState State) = 0;
  virtual void ColorizeEditor(IKxEditor& Edit, TKxDrawState State) = 0;
  virtual void ColorizeRichEditor(IKxEditor& Edit, TKxDrawState State) = 0;
  virtual void DrawListView(int Dpi, TCanvas& Canvas, const TRect& R, int ItemH, const TKxItems& Items,
                            int SelectedItem, int HighlightedItem, int Offset, TKxDrawState State,
                            bool ExpandedScroll, bool ShowBorder, bool ShowScroll) = 0;
  virtual void DrawGridView(int Dpi, TCanvas& Canvas, const TRect& R, int ItemH, int ItemW, int ItemD,
                            const TKxItems& Items, int SelectedItem, int HighlightedItem, int Offset,
                            TKxDrawState State, bool ExpandedScroll, bool ShowBorder, bool ShowScroll) = 0;
  virtual void DrawComboBox(int Dpi, TCanvas& Canvas, const TRect& R, const TRect& TextRect,
                            const std::string& Text, TKxDrawState State) = 0;
  virtual void DrawAppBarButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image,
                                const std::string& Caption, TKxDrawState State) = 0;
  virtual void DrawAppBarToggleButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image,
                                      const std::string& Caption, bool IsToggled, TKxDrawState State) = 0;
  virtual void DrawAppBarColoreButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image,
                                      const std::string& Caption, TARGB Color, TARGB Color2,
                                      TKxDrawState State) = 0;
  virtual void DrawMenuItemButton(int Dpi, TCanvas& gr, const TRect& R, TKxGlyph* Image,
                                  const std::string& Caption, const std::string& Shortcut, TKxDrawState State) = 0;
  virtual void DrawSplitter(int Dpi, TCanvas& gr, const TRect& R, TKxDrawState State, bool ShowLine,
                            bool ShowDragIndicator) = 0;
  virtual void DrawTimePicker(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& TextH,
                              const std::string& TextM, const std::string& TextAM, TKxDrawState State) = 0;
  virtual void DrawSlider(int Dpi, TCanvas& Canvas, const TRect& R, const TBGPaintEvent& BGPaint, int Min,
                          int Max, int Value, int TickFrequency, TKxTickPlacement TickPlacement,
                          TKxDrawState State) = 0;
  virtual void DrawSeparator(int Dpi, TCanvas& gr, const TGPRectF& R, TKxOrientation Orientation,
                             bool Enabled) = 0;
  virtual void DrawAppBarSeparator(int Dpi, TCanvas& gr, const TGPRectF& R, TKxOrientation Orientation,
                                   bool Enabled) = 0;
  virtual void DrawBorder(int Dpi, TCanvas& gr, const TGPRectF& R, TARGB LightColor, TARGB DarkColor,
                          TKxCorners Rounded, int ExpandL, int ExpandR, int ExpandT, int ExpandB, int BorderSize,
                          bool NoFill, TKxDrawState State) = 0;
  // Active: the window the button sits in is the active one.
  virtual void DrawSystemButton(int Dpi, TCanvas& gr, const TRect& R, TColor Color, const std::string& Caption,
                                TKxSystemButtonType ButtonType, bool DrawOnGlass, TKxDrawState State,
                                bool Active) = 0;
  virtual void DrawScrollBar(int Dpi, TCanvas& gr, const TGPRectF& R, int Min, int Max, int PageSize,
                             int Position, TKxDrawState State) = 0;
  // State.Selected marks the chosen day.
  virtual void DrawCalendarItem(int Dpi, TCanvas& gr, const TRect& R, const std::string& Text, bool IsStrong,
                                bool IsToday, bool IsMarked, TKxDrawState State) = 0;

  // Helpers.
  static int calc(int Dpi, int N) { return ::calc(Dpi, N); }
  static TARGB ColorToArgb(TColor Color);
  static TARGB ChangeOpacity(std::uint8_t Opacity, TARGB Color);
  static TARGB MakeGray(std::uint8_t R);
  static TARGB MakeGray(std::uint8_t A, std::uint8_t R);
  static TGPPath GetRectPath(const TGPRectF& R);
  static TGPPath GetRoundRectPath(const TGPRectF& R, float radTL, float radTR, float radBR, float radBL);
  static TGPPath GetPillPath(const TGPRectF& R);
  static TGPPath GetVertPillPath(const TGPRectF& R);

  // Width and height of Text in the UI font at calc(Dpi, Size) pixels.
  TGPSizeF MeasureText(int Dpi, std::string_view Text, int Size);
  // The same in Style, wrapped at Width pixels when Width is positive (for laying out captions).
  TGPSizeF MeasureCaption(int Dpi, std::string_view Text, int Size, TFontStyles Style, int Width = 0);
  // Told of every text a helper draws cut short (ellipsis or clip) for want of width:
  // the text, the width it needs and the width it had. For layout checks.
  static inline std::function<void(std::string_view Text, float Needed, int Room)> OnTextCut;
  // Set while a text block that may wrap paints: a text too wide for a box with room for
  // more lines then wraps at words instead of being cut.
  static inline bool WrapLongText = false;
  // GDI text: one line cut with an ellipsis, cell height calc(Dpi, Size).
  void DrawText(int Dpi, TCanvas& Canvas, const TRect& R, std::string_view Text, TColor Color, int Size,
                TKxAlignment HAlign, TKxAlignment VAlign);
  // GDI+ text in the normal or disabled text colour of CurrentPainter.
  void DrawText2(int Dpi, TCanvas& gr, const TRect& R, std::string_view Text, bool Enabled, TFontStyles Style,
                 int Size, TKxAlignment HAlign, TKxAlignment VAlign);
  void DrawColoredText(int Dpi, TCanvas& gr, const TRect& R, std::string_view Text, TARGB Color,
                       TFontStyles Style, int Size, TKxAlignment HAlign, TKxAlignment VAlign);
  // GDI glyph of the symbol font, aligned in R.
  void DrawSymbol(int Dpi, TCanvas& Canvas, const TRect& R, std::string_view Text, TColor Color, int Size,
                  TKxAlignment HAlign, TKxAlignment VAlign);
  // GDI+ glyph of the symbol font, centred in R.
  void DrawSymbol2(int Dpi, TCanvas& gr, const TRect& R, std::string_view Text, TARGB Color, int Size);

  void UpdateColors();

  // Theme state, read by the drawing operations, items and controls.
  bool FDarkMode = false;
  std::unique_ptr<TCanvas> FMeagureGr;  // 1 x 1 surface used only for measuring
  bool FSystemAccentColor = true;
  TARGB FCustomAccentColor = 0xFF005A9E;
  std::string FFontFamilySymbol;
  TGPPen FocusPen{0xFF1A1A1A, 1};
  std::string FFontFamily;
  TGPPen Pen{0xFF898989, 1};
  TGPBrush Brush{0xFF000000};
  TGPBrush TextBrush{0xFF1A1A1A};
  TGPBrush DisabledTextBrush{0x801A1A1A};
  TGPBrush ActiveBrush{0xFF2D7D9A};
  TARGB FActiveColor = 0;
  TARGB FActiveTextColor = 0;
  TARGB FTextColor = 0;
  TARGB FDisabledTextColor = 0;
  TColor FTextCol = 0;
  TColor FDisabledTextCol = 0;
  TColor FActiveCol = 0;
  TColor FActiveTextCol = 0;
  TColor FBGCol = 0;
  TColor FBorderCol = 0;
  TColor FBGLightCol = 0xF3F3F3;
  TColor FBGDarkCol = 0x202020;
  TColor FLightTextCol = 0x1A1A1A;
  TColor FDarkTextCol = 0xFFFFFF;
  TColor FPopupBGColor = 0;
  TColor FPopupBGLightCol = 0xF3F3F3;
  TColor FPopupBGDarkCol = 0x202020;

protected:
  TFontSpec UIFont(int Dpi, int Size, TFontStyles Style = 0) const;
  TFontSpec SymbolFont(int Dpi, int Size) const;
};

// The one painter of the toolkit, used like a TPainter pointer. A TWin11Painter is
// made on first use (before any form paints) and lives until the program ends.
class TCurrentPainter {
public:
  TPainter* Get() const;
  TPainter* operator->() const { return Get(); }
  operator TPainter*() const { return Get(); }
};
extern const TCurrentPainter CurrentPainter;
// Replaces the painter (freeing the previous one); null frees it and leaves none.
void SetCurrentPainter(std::unique_ptr<TPainter> P);
