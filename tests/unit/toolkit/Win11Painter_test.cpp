/*
 * Renders the Windows 11 style operation by operation on small canvases and checks single pixels,
 * ink boxes or peak alpha against figures worked out by hand. The fixture installs a fresh painter
 * for each test and keeps a plain pointer to it; the theme is switched on that same painter within
 * a test. Most canvases start transparent, so a pixel holds just what the painter put there, and
 * empty captions keep text out of the measured places. The table tests run one operation through
 * several states, and one long table sends most operations through both themes.
 */
#include "toolkit/Win11Painter.h"

#include <gtest/gtest.h>

#include <functional>

#include "PainterTestUtil.h"
#include "toolkit/KxGlyph.h"
#include "toolkit/KxItemBase.h"

namespace {

// Each test draws with a painter of its own, installed as CurrentPainter (the text
// helpers take their brushes from there), with a fixed accent.
class Win11PainterTest : public ::testing::Test {
protected:
  // The installed painter is owned by the global, so P is valid only until the next
  // SetCurrentPainter. The accent is taken off the system setting so that colours do not depend on
  // the desktop.
  void SetUp() override {
    SetCurrentPainter(std::make_unique<TWin11Painter>());
    P = CurrentPainter;
    P->SetSystemAccentColor(false);
  }
  // A new painter keeps the dark mode and accent of one test from reaching the next.
  void TearDown() override { SetCurrentPainter(std::make_unique<TWin11Painter>()); }
  TPainter* P = nullptr;
};

// First and last column with ink in row Y.
std::pair<int, int> InkSpan(const TCanvas& C, int Y) {
  int First = -1, Last = -1;
  for (int X = 0; X < C.Width(); ++X)
    if (AlphaOf(C.Pixel(X, Y)) > 0) {
      // Set once, at the first ink; a row without ink returns -1 for both ends.
      if (First < 0) First = X;
      Last = X;
    }
  return {First, Last};
}

TEST_F(Win11PainterTest, ButtonFrameSpansFromThreeAndAHalfToWidthLessTwoAndAHalf) {
  // 96 DPI: 1-pixel pen on x = 3.5 and x = W - 2.5 (W the rectangle's width, 119).
  TCanvas A(120, 40);
  P->DrawButton(96, A, Rect(0, 0, 119, 39), "", {});
  // The pen covers half a pixel on either side of its line: 3.5 fills column 3, and 119 - 2.5 =
  // 116.5 fills column 116.
  EXPECT_EQ(InkSpan(A, 20), std::make_pair(3, 116));
  // 192 DPI: a 2-pixel pen, frame from x = 7 to 7 + W - 12, corner arcs 16.
  TCanvas B(240, 80);
  P->DrawButton(192, B, Rect(0, 0, 239, 79), "", {});
  // The right line is at 7 + 239 - 12 = 234. A pen of 2 reaches one pixel to each side, so the ink
  // runs from column 6 to column 234.
  EXPECT_EQ(InkSpan(B, 40), std::make_pair(6, 234));
  EXPECT_EQ(AlphaOf(B.Pixel(7, 7)), 0);       // cut away by the radius-8 corner
  EXPECT_GT(AlphaOf(B.Pixel(7, 16)), 0);
}

TEST_F(Win11PainterTest, ButtonFillFollowsStateAndTheme) {
  struct {
    // Disabled outranks hovered: the last row sets both in the dark theme and expects 10, not the
    // 20 of a hovered button.
    bool Dark, Enabled, Hovered, Pressed;
    int Alpha;
  } Cases[] = {{false, true, false, false, 150}, {false, true, true, false, 50}, {false, true, false, true, 50},
               {false, false, false, false, 75},  {true, true, false, false, 15},  {true, true, true, false, 20},
               {true, true, false, true, 5},      {true, false, true, false, 10}};
  for (auto C : Cases) {
    P->SetDarkMode(C.Dark);
    TCanvas Cv(120, 40);
    P->DrawButton(96, Cv, Rect(0, 0, 119, 39), "", {.Enabled = C.Enabled, .Hovered = C.Hovered, .Pressed = C.Pressed});
    // This point is inside the frame and clear of its line, so on a transparent canvas it shows
    // the fill itself, for example 0x96FFFFFF for alpha 150.
    EXPECT_EQ(Cv.Pixel(10, 8), (TARGB(C.Alpha) << 24) | 0xFFFFFF)
        << C.Dark << C.Enabled << C.Hovered << C.Pressed;
  }
}

TEST_F(Win11PainterTest, DisabledButtonCaptionIsHalfOpaque) {
  // Glyph pixels are black at 255 (enabled) or 127 (disabled) over the white fill.
  const TRect Caption = Rect(20, 8, 100, 32);
  TCanvas On(120, 40), Off(120, 40);
  P->DrawButton(96, On, Rect(0, 0, 119, 39), "Button", {});
  P->DrawButton(96, Off, Rect(0, 0, 119, 39), "Button", {.Enabled = false});
  // The peak alpha finds a pixel wholly covered by a glyph, whatever the font's shapes are.
  EXPECT_EQ(MaxAlpha(On, Caption), 255);
  // Drawing over something adds its alpha to the uncovered share: 75 * 128 / 255 is 37 in whole
  // numbers, so the peak should be 164.
  const int Full = 127 + 75 * (255 - 127) / 255;  // 127 over the fill at alpha 75
  EXPECT_NEAR(MaxAlpha(Off, Caption), Full, 2);
}

TEST_F(Win11PainterTest, ToggleKnobStretchesWhilePressed) {
  // Width of the light knob (grey 240) across its middle row, by state.
  struct {
    // Pressed outranks hovered: with both set the knob is 17 wide, just as with the press alone,
    // against 14 for hover and 12 at rest.
    bool IsOn, Hovered, Pressed;
    int Width;
  } Cases[] = {{true, false, false, 12}, {true, true, false, 14}, {true, false, true, 17}, {true, true, true, 17},
               {false, false, true, 17}};
  for (auto C : Cases) {
    TCanvas Cv(86, 36);
    // An opaque ground is needed because the knob is told from its surroundings by colour, not by
    // alpha.
    Cv.Clear(0xFF000000);
    P->DrawToggle(96, Cv, Rect(0, 0, 86, 36), "", C.IsOn, {.Hovered = C.Hovered, .Pressed = C.Pressed});
    int Width = 0;
    const int Row = 17;  // through the knob's centre
    for (int X = 0; X < 60; ++X) {
      TARGB Px = Cv.Pixel(X, Row);
      // When on, the knob is the light part, and asking for red and green together keeps a
      // strongly coloured track from counting. When off, it is a middle tone, so a band with both
      // ends excluded is used.
      bool Knob = C.IsOn ? RedOf(Px) > 160 && GreenOf(Px) > 160 : RedOf(Px) > 50 && RedOf(Px) < 120;
      Width += Knob;
    }
    EXPECT_EQ(Width, C.Width) << C.IsOn << C.Hovered << C.Pressed;
  }
}

TEST_F(Win11PainterTest, FocusOutlineOnlyForKeyboardFocus) {
  for (TFocusState S : {fsKeyboard, fsPointer, fsProgrammatic, fsUnfocused}) {
    TCanvas Button(120, 40), Toggle(86, 36), Link(120, 38);
    P->DrawButton(96, Button, Rect(0, 0, 119, 39), "B", {.Focus = S});
    P->DrawToggle(96, Toggle, Rect(0, 0, 86, 36), "On", true, {.Focus = S});
    P->DrawHyperlinkButton(96, Link, Rect(0, 0, 120, 38), "L", {.Focus = S}, TKxAlignment::Left);
    const bool Expect = S == fsKeyboard;
    // The button's own frame starts at column 3, so ink in column 0 can only come from the focus
    // outline.
    EXPECT_EQ(AlphaOf(Button.Pixel(0, 20)) > 0, Expect) << int(S);
    EXPECT_EQ(AlphaOf(Toggle.Pixel(0, 18)) > 0, Expect) << int(S);
    EXPECT_EQ(AlphaOf(Link.Pixel(0, 19)) > 0, Expect) << int(S);
  }
}

TEST_F(Win11PainterTest, DisabledTextBlockAtFullOpacityIsTheDisabledColourOpaque) {
  TCanvas Cv(200, 40);
  P->DrawTextBlock(96, Cv, Rect(0, 0, 200, 40), "Text block", 255, false, 0, tsBody, TKxAlignment::Left,
                   TKxAlignment::Center);
  // The light theme's disabled colour has alpha 128. A peak of 255 shows that the block uses the
  // blended opaque form instead.
  EXPECT_EQ(MaxAlpha(Cv, Rect(0, 0, 200, 40)), 255);
  TCanvas Faint(200, 40);
  P->DrawTextBlock(96, Faint, Rect(0, 0, 200, 40), "Text block", 100, true, 0, tsBody, TKxAlignment::Left,
                   TKxAlignment::Center);
  // The opacity argument is an upper limit for every pixel, including those that glyphs cover
  // fully.
  EXPECT_LE(MaxAlpha(Faint, Rect(0, 0, 200, 40)), 100);
  // Larger styles draw taller text.
  TCanvas Title(300, 60);
  P->DrawTextBlock(96, Title, Rect(0, 0, 300, 60), "Text block", 255, true, 0, tsTitleLarge, TKxAlignment::Left,
                   TKxAlignment::Center);
  // Compares ink heights, not font sizes, so 4 pixels of slack are allowed.
  EXPECT_GT(InkBounds(Title).Height(), 2 * InkBounds(Faint).Height() - 4);
}

TEST_F(Win11PainterTest, EmptyListViewDrawsOnlyItsBorder) {
  TKxItems None;
  TCanvas Cv(100, 200);
  P->DrawListView(96, Cv, Rect(0, 0, 100, 200), 40, None, -1, -1, 0, {.Focus = fsKeyboard}, false, true, true);
  EXPECT_EQ(InkBounds(Cv), Rect(0, 0, 100, 200));
  // Keyboard focus is set, yet without items nothing may appear inside the 2-pixel edge.
  EXPECT_TRUE(InkBounds(Cv, Rect(2, 2, 98, 198)).IsEmpty());

  // Two items in a taller area: no scroll indicator; the selection bar is drawn.
  TKxItems Two;
  Two.push_back(std::make_unique<TKxItemBase>("One"));
  Two.push_back(std::make_unique<TKxItemBase>("Two"));
  TCanvas L(100, 200);
  P->DrawListView(96, L, Rect(0, 0, 100, 200), 40, Two, 1, -1, 0, {}, false, false, true);
  // Two rows of 40 end at y = 80, so ink below that would be a stray row or a scroll indicator.
  EXPECT_TRUE(InkBounds(L, Rect(0, 80, 100, 200)).IsEmpty());
  // Row 60 is the middle of the second item, the selected one. Setting the alpha bits compares the
  // colour alone, whatever the bar's own alpha is.
  EXPECT_EQ(L.Pixel(5, 60) | 0xFF000000u, P->FActiveColor);  // accent bar at x = 4..7
  // Five items overflow: the indicator appears at the right.
  TKxItems Many;
  // Six rows of 40 need 240 pixels, 40 more than the area has.
  for (int I = 0; I < 6; ++I) Many.push_back(std::make_unique<TKxItemBase>("Item"));
  TCanvas S(100, 200);
  P->DrawListView(96, S, Rect(0, 0, 100, 200), 40, Many, -1, -1, 0, {}, false, false, true);
  EXPECT_FALSE(InkBounds(S, Rect(94, 0, 100, 200)).IsEmpty());
}

TEST_F(Win11PainterTest, GridViewWrapsRowsAndSurvivesANarrowArea) {
  TKxItems Items;
  // Without captions, the selection ring is the only thing that can leave ink.
  for (int I = 0; I < 5; ++I) Items.push_back(std::make_unique<TKxItemBase>(""));
  // Two 40-wide columns with gaps of 4 fit in 100 pixels; the fifth item starts row three.
  TCanvas Cv(100, 200);
  // Two columns take 4 + 40 + 4 + 40 + 4 = 92 pixels and a third would need 136. Index 4 is
  // therefore row 2, column 0, with its top at 4 + 2 * 44 = 92.
  P->DrawGridView(96, Cv, Rect(0, 0, 100, 200), 40, 40, 4, Items, 4, -1, 0, {}, false, false, true);
  // The selected item's ring: the box (4, 92, 40, 40) inset by 3, under a 2-pixel pen.
  EXPECT_EQ(InkBounds(Cv), Rect(6, 94, 43, 131));
  // Narrower than one column: no division by the column count.
  TCanvas Narrow(30, 200);
  P->DrawGridView(96, Narrow, Rect(0, 0, 30, 200), 40, 40, 4, Items, -1, -1, 0, {}, false, false, true);
  EXPECT_TRUE(InkBounds(Narrow).IsEmpty());  // nothing selected, no captions, no indicator
}

TEST_F(Win11PainterTest, SystemButtonsOnGlass) {
  // The hovered close button keeps its white glyph on glass.
  TCanvas Close(46, 32);
  P->DrawSystemButton(96, Close, Rect(0, 0, 46, 32), 0, "\xEE\xA2\xBB", sbClose, true, {.Hovered = true}, true);
  // Near the corner and away from the glyph, so this is the plain hover fill.
  EXPECT_EQ(Close.Pixel(2, 2), 0xFFC42B1Cu);
  // One bright pixel anywhere is enough, so the check does not depend on where the glyph sits or
  // how it is smoothed.
  bool White = false;
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 46; ++X) White |= GreenOf(Close.Pixel(X, Y)) > 120;  // the fill's green is 43
  EXPECT_TRUE(White);
  // Other buttons on glass show only the overlay.
  TCanvas Min(46, 32);
  P->DrawSystemButton(96, Min, Rect(0, 0, 46, 32), 0, "\xEE\xA4\xA1", sbMinimize, true, {.Hovered = true}, true);
  // If each pixel equals the corner, no glyph was drawn over the overlay.
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 46; ++X) ASSERT_EQ(Min.Pixel(X, Y), Min.Pixel(0, 0));
  TCanvas MinOpaque(46, 32);
  P->DrawSystemButton(96, MinOpaque, Rect(0, 0, 46, 32), 0, "\xEE\xA4\xA1", sbMinimize, false, {.Hovered = true},
                      true);
  // The same button off glass must have some pixel denser than its corner, which is the glyph.
  EXPECT_GT(MaxAlpha(MinOpaque, Rect(0, 0, 46, 32)), AlphaOf(MinOpaque.Pixel(0, 0)));
}

TEST_F(Win11PainterTest, ScrollBarWithoutRangeStillDrawsItsThumb) {
  TCanvas Cv(20, 100);
  // Both ends of the range are 5, so its length is zero and the thumb cannot be sized by dividing
  // by it.
  P->DrawScrollBar(96, Cv, MakeRectF(0, 0, 20, 100), 5, 5, 1, 0, {});
  EXPECT_FALSE(InkBounds(Cv).IsEmpty());
  TCanvas Half(20, 100);
  P->DrawScrollBar(96, Half, MakeRectF(0, 0, 20, 100), 0, 100, 50, 50, {});
  TRect Ink = InkBounds(Half);
  // Half way through a range of 0 to 100 on a bar 100 high puts the top of the thumb at y = 50.
  EXPECT_NEAR(Ink.Top, 50, 1);
  EXPECT_EQ(Ink.Left, 15);  // right - calc(5), width calc(2)
  EXPECT_EQ(Ink.Right, 17);
}

// Stands in for an edit control and keeps the last colours it was given. Both start at 1, which no
// check expects, so a call that never came is noticed.
class TFakeEditor : public IKxEditor {
public:
  void SetFontColor(TColor C) override { Font = C; }
  void SetColor(TColor C) override { Back = C; }
  bool Focused() const override { return HasFocus; }
  TColor Font = 1, Back = 1;
  bool HasFocus = false;
};

TEST_F(Win11PainterTest, EditorColoursFollowState) {
  TFakeEditor E;
  P->ColorizeEditor(E, {});
  EXPECT_EQ(E.Back, 0xF9F9F9u);
  EXPECT_EQ(E.Font, P->FTextCol);
  P->ColorizeEditor(E, {.Hovered = true});
  EXPECT_EQ(E.Back, 0xF5F5F5u);
  // The focus is taken from the editor itself: the state passed next says only hovered, and still
  // the focused background is expected, not the hover one.
  E.HasFocus = true;
  P->ColorizeRichEditor(E, {.Hovered = true});
  EXPECT_EQ(E.Back, 0xFFFFFFu);
  P->SetDarkMode(true);
  // The editor still has the focus and the state is hovered as well, but disabled wins over both
  // and gives the plain dark background.
  P->ColorizeEditor(E, {.Enabled = false, .Hovered = true, .Focus = fsKeyboard});
  EXPECT_EQ(E.Back, 0x202020u);
  EXPECT_EQ(E.Font, P->FDisabledTextCol);
}

// Every drawing operation leaves ink on its canvas (or, for the two that draw
// nothing in the given state, none), in both themes.
TEST_F(Win11PainterTest, EveryOperationDraws) {
  // The table's lambdas hold the glyph, items and rectangles by reference, so these must live
  // until the last loop has run.
  TKxGlyph Glyph;
  Glyph.SetImageType(itSymbol);
  Glyph.SetImageSource("Home");
  TKxItems Items;
  for (int I = 0; I < 4; ++I) Items.push_back(std::make_unique<TKxItemBase>("Item"));
  const TRect R = Rect(0, 0, 160, 40);
  const TGPRectF F = MakeRectF(0, 0, 160, 40);
  using TOp = std::function<void(TCanvas&)>;
  struct {
    const char* Name;
    TOp Draw;
    // States whether ink is expected, so an entry that should leave the canvas empty is checked as
    // strictly as the others.
    bool Ink;
  } Ops[] = {
      {"CheckBox",
       [&](TCanvas& C) { P->DrawCheckBox(96, C, R, "Check", true, {.Hovered = true, .Focus = fsKeyboard}); }, true},
      {"Radio", [&](TCanvas& C) { P->DrawRadioButton(96, C, R, "Radio", false, {.Hovered = true}); }, true},
      {"Breadcrumbs",
       [&](TCanvas& C) {
         // One rectangle is passed for each of the two crumbs, in the same order.
         P->DrawBreadcrumbsBar(96, C, R, {"A", "B"}, 0, {Rect(0, 0, 40, 40), Rect(60, 0, 100, 40)},
                               {.Hovered = true}, tsBody);
       },
       true},
      {"ActiveButton", [&](TCanvas& C) { P->DrawActiveButton(96, C, R, "OK", {}); }, true},
      {"TextBox", [&](TCanvas& C) { P->DrawTextBox(96, C, F, F, "", {.Focus = fsKeyboard}); }, true},
      {"ComboBox",
       [&](TCanvas& C) { P->DrawComboBox(96, C, R, Rect(12, 0, 130, 40), "Light", {}); },
       true},
      {"GridView",
       [&](TCanvas& C) {
         P->DrawGridView(96, C, R, 30, 30, 4, Items, 1, 2, 0, {.Focus = fsKeyboard}, false, true, true);
       },
       true},
      {"AppBarButton",
       [&](TCanvas& C) { P->DrawAppBarButton(96, C, R, &Glyph, "Home", {}); }, true},
      {"AppBarToggle on",
       [&](TCanvas& C) { P->DrawAppBarToggleButton(96, C, R, &Glyph, "Pin", true, {}); },
       true},
      {"AppBarToggle off",
       [&](TCanvas& C) {
         // Hovered, pressed and focused are all set, and an off toggle is still expected to leave
         // nothing.
         P->DrawAppBarToggleButton(96, C, R, &Glyph, "Pin", false,
                                   {.Hovered = true, .Pressed = true, .Focus = fsKeyboard});
       },
       false},
      {"AppBarColore",
       [&](TCanvas& C) {
         P->DrawAppBarColoreButton(96, C, R, &Glyph, "Red", 0xFFFF0000, 0, {});
       },
       true},
      {"MenuItem",
       [&](TCanvas& C) { P->DrawMenuItemButton(96, C, R, &Glyph, "Exit", "Ctrl+Q", {}); },
       true},
      {"Splitter", [&](TCanvas& C) { P->DrawSplitter(96, C, Rect(0, 0, 6, 40), {}, true, true); }, true},
      {"TimePicker",
       [&](TCanvas& C) { P->DrawTimePicker(96, C, R, "10", "30", "AM", {}); }, true},
      {"Slider",
       [&](TCanvas& C) {
         // A null background painter makes the slider draw its own track; the slider test at the
         // end passes a real one.
         P->DrawSlider(96, C, R, nullptr, 0, 10, 3, 1, tpOutside, {.Hovered = true, .Pressed = true});
       },
       true},
      {"Separator", [&](TCanvas& C) { P->DrawSeparator(96, C, F, TKxOrientation::Horizontal, true); }, true},
      {"AppBarSeparator",
       [&](TCanvas& C) { P->DrawAppBarSeparator(96, C, F, TKxOrientation::Vertical, true); }, true},
      {"Border",
       [&](TCanvas& C) {
         P->DrawBorder(96, C, F, 0x80FFFFFF, 0x0FFFFFFF, {.BottomLeft = false, .BottomRight = false}, 0, 0, 0, 0, 8,
                       true, {});
       },
       true},
      {"CalendarItem",
       [&](TCanvas& C) {
         P->DrawCalendarItem(96, C, Rect(0, 0, 40, 40), "14", true, true, true, {.Hovered = true, .Selected = true});
       },
       true},
  };
  for (bool Dark : {false, true}) {
    // The lambdas look up P when they run, so the same table draws in the new theme without being
    // rebuilt.
    P->SetDarkMode(Dark);
    for (auto& Op : Ops) {
      // A new canvas for each operation keeps the ink of one from hiding that another drew
      // nothing.
      TCanvas Cv(160, 40);
      Op.Draw(Cv);
      EXPECT_EQ(!InkBounds(Cv).IsEmpty(), Op.Ink) << Op.Name << (Dark ? " dark" : " light");
    }
  }
}

TEST_F(Win11PainterTest, SliderCallsTheBackgroundPainterInsteadOfTheTrack) {
  int Calls = 0;
  TCanvas Cv(200, 40);
  // The value is 0, so the thumb sits at the left end and a track still drawn by the painter would
  // show as ink from x = 60 on. The callback gets the painter as its sender, not a control.
  P->DrawSlider(96, Cv, Rect(0, 0, 200, 40), [&](TObject* Sender, TCanvas&) {
    ++Calls;
    EXPECT_EQ(Sender, P);
  }, 0, 100, 0, 0, tpNone, {});
  EXPECT_EQ(Calls, 1);
  // Only the thumb: nothing right of it on the track row.
  EXPECT_TRUE(InkBounds(Cv, Rect(60, 14, 200, 19)).IsEmpty());
}

}  // namespace
