// The Windows 11 look: light and dark variants, corners of 4 pixels at 96 DPI,
// translucent hover and press overlays, the accent for on, checked and selected.
#pragma once

#include "toolkit/PainterBase.h"

// The text size in pixels at 96 DPI of a text style.
int TextStyleSize(TKxTextStyle S);

// Paints controls straight onto the canvas and adds no fields of its own: whether something is on,
// hovered, pressed or focused arrives with each call. Pen and Brush are inherited and shared, so a
// method sets them up itself or takes them as a helper it just called left them, and must not
// expect them to survive a call to another drawing method.
class TWin11Painter : public TPainter {
public:
  // Text is placed right of the switch at a fixed distance, so a narrow R cuts into the text and
  // not the track.
  void DrawToggle(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Text, bool IsOn,
                  TKxDrawState State) override;
  void DrawCheckBox(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption, bool IsChecked,
                    TKxDrawState State) override;
  void DrawRadioButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption, bool IsChecked,
                       TKxDrawState State) override;
  // Opacity applies to the enabled and the disabled text colour alike.
  void DrawTextBlock(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption, std::uint8_t Opacity,
                     bool Enabled, TFontStyles Style, TKxTextStyle TextStyle, TKxAlignment HorizAlignment,
                     TKxAlignment VertAlignment) override;
  // ItemIndex is the item under the pointer, and ItemRects runs parallel to Items.
  void DrawBreadcrumbsBar(int Dpi, TCanvas& Canvas, const TRect& R, const std::vector<std::string>& Items,
                          int ItemIndex, const std::vector<TRect>& ItemRects, TKxDrawState State,
                          TKxTextStyle TextStyle) override;
  void DrawButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption, TKxDrawState State) override;
  void DrawActiveButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption,
                        TKxDrawState State) override;
  // HorizAlignment moves the caption only; the hover background still fills the whole frame.
  void DrawHyperlinkButton(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& Caption, TKxDrawState State,
                           TKxAlignment HorizAlignment) override;
  // Paints the frame and underline but neither Text nor TextRect, so the text has to come from
  // elsewhere.
  void DrawTextBox(int Dpi, TCanvas& gr, const TGPRectF& R, const TGPRectF& TextRect, const std::string& Text,
                   TKxDrawState State) override;
  // Sets colours on the editor and draws nothing, so it must be called again when the state
  // changes.
  void ColorizeEditor(IKxEditor& Edit, TKxDrawState State) override;
  void ColorizeRichEditor(IKxEditor& Edit, TKxDrawState State) override;
  // ItemH is unscaled. Offset is zero or negative as the content scrolls up, and a negative
  // SelectedItem means no selection.
  void DrawListView(int Dpi, TCanvas& Canvas, const TRect& R, int ItemH, const TKxItems& Items, int SelectedItem,
                    int HighlightedItem, int Offset, TKxDrawState State, bool ExpandedScroll, bool ShowBorder,
                    bool ShowScroll) override;
  // ItemW, ItemH and the gap ItemD are unscaled; the column count follows from the width of R.
  void DrawGridView(int Dpi, TCanvas& Canvas, const TRect& R, int ItemH, int ItemW, int ItemD, const TKxItems& Items,
                    int SelectedItem, int HighlightedItem, int Offset, TKxDrawState State, bool ExpandedScroll,
                    bool ShowBorder, bool ShowScroll) override;
  void DrawComboBox(int Dpi, TCanvas& Canvas, const TRect& R, const TRect& TextRect, const std::string& Text,
                    TKxDrawState State) override;
  void DrawAppBarButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image, const std::string& Caption,
                        TKxDrawState State) override;
  // Paints nothing at all unless IsToggled is set.
  void DrawAppBarToggleButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image, const std::string& Caption,
                              bool IsToggled, TKxDrawState State) override;
  // A zero Color means no tint, and a zero Color2 means a flat fill in the first colour.
  void DrawAppBarColoreButton(int Dpi, TCanvas& Canvas, const TRect& R, TKxGlyph* Image, const std::string& Caption,
                              TARGB Color, TARGB Color2, TKxDrawState State) override;
  // Paints only the shortcut; the image, the caption and the state are ignored.
  void DrawMenuItemButton(int Dpi, TCanvas& gr, const TRect& R, TKxGlyph* Image, const std::string& Caption,
                          const std::string& Shortcut, TKxDrawState State) override;
  void DrawSplitter(int Dpi, TCanvas& gr, const TRect& R, TKxDrawState State, bool ShowLine,
                    bool ShowDragIndicator) override;
  void DrawTimePicker(int Dpi, TCanvas& Canvas, const TRect& R, const std::string& TextH, const std::string& TextM,
                      const std::string& TextAM, TKxDrawState State) override;
  // A set BGPaint replaces the track, while ticks and thumb are still painted over it.
  void DrawSlider(int Dpi, TCanvas& Canvas, const TRect& R, const TBGPaintEvent& BGPaint, int Min, int Max, int Value,
                  int TickFrequency, TKxTickPlacement TickPlacement, TKxDrawState State) override;
  void DrawSeparator(int Dpi, TCanvas& gr, const TGPRectF& R, TKxOrientation Orientation, bool Enabled) override;
  void DrawAppBarSeparator(int Dpi, TCanvas& gr, const TGPRectF& R, TKxOrientation Orientation, bool Enabled) override;
  // The four Expand values are unscaled and push the box outwards from the width and height of R.
  void DrawBorder(int Dpi, TCanvas& gr, const TGPRectF& R, TARGB LightColor, TARGB DarkColor, TKxCorners Rounded,
                  int ExpandL, int ExpandR, int ExpandT, int ExpandB, int BorderSize, bool NoFill,
                  TKxDrawState State) override;
  // Caption holds the symbol to draw, and Color is ignored.
  void DrawSystemButton(int Dpi, TCanvas& gr, const TRect& R, TColor Color, const std::string& Caption,
                        TKxSystemButtonType ButtonType, bool DrawOnGlass, TKxDrawState State, bool Active) override;
  void DrawScrollBar(int Dpi, TCanvas& gr, const TGPRectF& R, int Min, int Max, int PageSize, int Position,
                     TKxDrawState State) override;
  // The flags can be combined; where they compete for the text colour, IsToday wins over a
  // selected state.
  void DrawCalendarItem(int Dpi, TCanvas& gr, const TRect& R, const std::string& Text, bool IsStrong, bool IsToday,
                        bool IsMarked, TKxDrawState State) override;
};
