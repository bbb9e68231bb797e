// The gallery form: every button, toggle, card and text primitive of the toolkit in the
// states that matter, with switches for the dark theme and 144 DPI. Shared by the
// gallery program and its painting benchmark.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Actions.h"
#include "forms/Form.h"
#include "platform/MainLoop.h"
#include "toolkit/KxAppBarButton.h"
#include "toolkit/KxBorder.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxCheckBox.h"
#include "toolkit/KxExpander.h"
#include "toolkit/KxGraphicControl.h"
#include "toolkit/KxHyperlinkButton.h"
#include "toolkit/KxImage.h"
#include "toolkit/KxPanel.h"
#include "toolkit/KxSeparator.h"
#include "toolkit/KxTextBlock.h"
#include "toolkit/KxToggleSwitch.h"
#include "toolkit/PainterBase.h"
#include "tools/gallery/PushDpi.h"

// A form that builds its controls once, at fixed 96 DPI coordinates, and then changes theme and
// scale in place. Both changes can come from the two switches on the form or from a caller; the
// Apply methods bring the switches into line in either case. Handlers report through OnLog, which
// is looked up at the time of the event, so it may be set after construction.
class TGalleryForm : public TCustomForm {
public:
  // Every state change, as one line ("btnStandard clicked", "tsOn off", ...).
  std::function<void(const std::string&)> OnLog;

  // Build has to come first, because ApplyDark reads the theme switch that Build creates.
  TGalleryForm() {
    SetCaption("Glowdock gallery");
    Build();
    ApplyDark(false);
  }

  bool Dark() const { return FDark; }
  int GalleryDpi() const { return FDpi; }

  // Sets the theme on the shared current painter and takes the form's background from it; without
  // a painter just the flag, the switch and the repaint remain.
  void ApplyDark(bool Dark) {
    FDark = Dark;
    if (CurrentPainter) {
      CurrentPainter->SetDarkMode(Dark);
      SetColor(Dark ? CurrentPainter->FBGDarkCol : CurrentPainter->FBGLightCol);
    }
    // Set only on a mismatch, so a call that came from the switch's own OnToggled does not set it
    // again.
    if (tsDark->IsOn() != Dark) tsDark->SetIsOn(Dark);
    InvalidateRect(ClientRect());
  }

  // Scales the form and every control from the current DPI to Dpi and pushes the DPI
  // into every toolkit control (as the window's backdrop does on a DPI change).
  void ApplyDpi(int Dpi) {
    // The old DPI is the divisor, so FDpi may be updated only after this call. Going from 96 to
    // 144 scales by 1.5, and going back to 96 scales by 96 / 144.
    ChangeScale(Dpi, FDpi);
    FDpi = Dpi;
    PushDpi(this, Dpi);
    // The switch knows two positions: 144 turns it on, and every other DPI shows as off.
    if (ts144->IsOn() != (Dpi == 144)) ts144->SetIsOn(Dpi == 144);
    InvalidateRect(ClientRect());
  }

  // Named controls, for tests and the layout dump.
  struct TItem {
    TControl* Control;
    // The bounds passed to Add, relative to the parent and in 96 DPI units. Alignment and ApplyDpi
    // move the control but leave this rectangle as it was.
    TRect Designed;
  };
  const std::vector<TItem>& Items() const { return FItems; }
  // Returns the first control with this name in order of creation, or null if there is none.
  TControl* Find(const std::string& Name) const {
    for (const TItem& it : FItems)
      if (it.Control->Name() == Name) return it.Control;
    return nullptr;
  }

  TKxToggleSwitch* tsDark = nullptr;
  TKxToggleSwitch* ts144 = nullptr;

private:
  // Creates a control, hands its ownership to Parent and records it in FItems. The returned
  // pointer is for setting it up and must not be deleted. X and Y count from the parent's corner,
  // so a control inside a card starts again near 0.
  template <class T>
  T* Add(TWinControl* Parent, const std::string& Name, int X, int Y, int W, int H) {
    T* c = Parent->Adopt(std::make_unique<T>());
    c->SetName(Name);
    c->SetBounds(X, Y, W, H);
    FItems.push_back({c, Bounds(X, Y, W, H)});
    return c;
  }

  void Log(const std::string& Line) {
    if (OnLog) OnLog(Line);
  }

  TKxTextBlock* Text(TWinControl* Parent, const std::string& Name, const std::string& Caption, TKxTextStyle Style,
                     int X, int Y, int W, int H) {
    auto* t = Add<TKxTextBlock>(Parent, Name, X, Y, W, H);
    t->SetCaption(Caption);
    t->SetTextStyle(Style);
    return t;
  }

  TKxButton* Button(const std::string& Name, const std::string& Caption, int Y, int W = 150) {
    auto* b = Add<TKxButton>(this, Name, 16, Y, W, 38);
    b->SetCaption(Caption);
    // Name is captured by value, since the parameter is a reference that may be gone by the time
    // of a click.
    b->OnClicked = [this, Name](TObject*) { Log(Name + " clicked"); };
    return b;
  }

  TKxToggleSwitch* Toggle(TWinControl* Parent, const std::string& Name, int X, int Y, bool On) {
    auto* t = Add<TKxToggleSwitch>(Parent, Name, X, Y, 86, 36);
    // The starting state is set before the handler is attached, so building the form logs no
    // toggles.
    t->SetIsOn(On);
    t->OnToggled = [this, t, Name](TObject*) { Log(Name + (t->IsOn() ? " on" : " off")); };
    return t;
  }

  TKxCheckBox* Check(const std::string& Name, const std::string& Caption, int Y, bool Checked, int W = 167) {
    auto* c = Add<TKxCheckBox>(this, Name, 300, Y, W, 38);
    c->SetCaption(Caption);
    // Set ahead of OnClicked for the same reason as in Toggle: the initial state is not an event
    // to log.
    c->SetChecked(Checked);
    c->OnClicked = [this, c, Name](TObject*) { Log(Name + (c->Checked() ? " checked" : " unchecked")); };
    return c;
  }

  TKxHyperlinkButton* Link(const std::string& Name, const std::string& Caption, int Y, TKxAlignment Align) {
    // All links share a width of 250, which leaves short captions room to show their alignment.
    auto* l = Add<TKxHyperlinkButton>(this, Name, 16, Y, 250, 38);
    l->SetCaption(Caption);
    l->SetHorizAlignment(Align);
    l->OnClicked = [this, Name](TObject*) { Log(Name + " clicked"); };
    return l;
  }

  // Makes a card aligned to the top of the panel, so its position of 0, 0 is only a starting
  // value. The icon and title are laid out for a header 70 high: the icon is centred by 23 + 24 +
  // 23, and the title spans the full 70. With a card height of 150 that leaves 80 below for the
  // contents, which Build places from y = 90.
  TKxExpander* Expander(TKxPanel* Panel, const std::string& Name, const std::string& Caption, int Height) {
    auto* e = Add<TKxExpander>(Panel, Name, 0, 0, 294, Height);
    e->SetAlign(TAlign::alTop);
    auto* icon = Add<TKxImage>(e, Name + "Icon", 16, 23, 24, 24);
    icon->SetImageType(itSymbol);
    icon->SetImageSource("Setting");
    icon->SetEnabled(false);
    auto* t = Text(e, Name + "Title", Caption, tsBody, 52, 0, 180, 70);
    t->SetEnabled(false);  // header texts pass the pointer on to the card
    e->OnExpanded = [this, Name](TObject*) { Log(Name + " expanded"); };
    e->OnCollapsed = [this, Name](TObject*) { Log(Name + " collapsed"); };
    return e;
  }

  void Build() {
    Text(this, "lblTitle", "Control gallery", tsTitle, 16, 4, 300, 44);
    Text(this, "lblDark", "Dark theme", tsBody, 470, 8, 100, 36)->SetHorizAlignment(TKxAlignment::Right);
    tsDark = Toggle(this, "tsDark", 580, 8, false);
    // Replaces the handler that Toggle attached, so this switch logs the theme instead of its own
    // name with on or off.
    tsDark->OnToggled = [this](TObject*) {
      ApplyDark(tsDark->IsOn());
      Log(std::string("theme ") + (FDark ? "dark" : "light"));
    };
    Text(this, "lbl144", "144 DPI", tsBody, 680, 8, 100, 36)->SetHorizAlignment(TKxAlignment::Right);
    ts144 = Toggle(this, "ts144", 790, 8, false);
    // Also replaces Toggle's handler. The DPI is read now and carried by value, so the posted call
    // applies the state of this very event even if the switch has moved again since.
    ts144->OnToggled = [this](TObject*) {
      const int dpi = ts144->IsOn() ? 144 : 96;
      // The layout changes under the switch itself: apply it after this event.
      MainLoop::Post([this, dpi] { ApplyDpi(dpi); });
      Log("dpi " + std::to_string(dpi));
    };

    // Buttons, command-bar buttons and links.
    Text(this, "lblButtons", "Buttons", tsSubtitle, 16, 52, 250, 32);
    auto* stdBtn = Button("btnStandard", "Standard", 90);
    stdBtn->SetHint("A standard push button & its hint");
    stdBtn->SetShowHint(true);
    Button("btnAccent", "Accent", 134)->SetActive(true);
    Button("btnDisabled", "Disabled", 178)->SetEnabled(false);
    Button("btnLong", "A button with a rather long caption that does not fit", 222, 250);
    auto* ab = Add<TKxAppBarButton>(this, "abSettings", 16, 270, 72, 42);
    ab->SetImageType(itSymbol);
    ab->SetImageSource("Setting");
    ab->SetCaption("Settings");
    ab->OnClicked = [this](TObject*) { Log("abSettings clicked"); };
    auto* glyph = Add<TKxAppBarButton>(this, "abGlyph", 140, 270, 42, 42);
    glyph->SetImageType(itSymbol);
    glyph->SetImageSource("Add");
    glyph->SetShowCaption(false);
    glyph->OnClicked = [this](TObject*) { Log("abGlyph clicked"); };
    auto* abDis = Add<TKxAppBarButton>(this, "abDisabled", 190, 270, 72, 42);
    abDis->SetImageType(itSymbol);
    abDis->SetImageSource("Delete");
    abDis->SetCaption("Delete");
    abDis->SetEnabled(false);
    FAction.SetCaption("Run action");
    FAction.OnExecute = [this](TObject*) { Log("action executed"); };
    auto* abAct = Add<TKxAppBarButton>(this, "abAction", 16, 318, 72, 42);
    abAct->SetImageType(itSymbol);
    abAct->SetImageSource("Play");
    // The button has both an action and a click handler, and each writes its own line, so the log
    // tells which of them ran.
    abAct->SetAction(&FAction);
    abAct->OnClicked = [this](TObject*) { Log("abAction clicked"); };
    Link("lnkLeft", "Left-aligned link", 368, TKxAlignment::Left)->SetUrl("https://example.org/");
    Link("lnkCenter", "Centred link", 410, TKxAlignment::Center);
    Link("lnkDisabled", "Disabled link", 452, TKxAlignment::Right)->SetEnabled(false);
    auto* sep = Add<TKxSeparator>(this, "sepButtons", 16, 500, 250, 3);
    sep->SetOrientation(TKxOrientation::Horizontal);
    Text(this, "lblNote", "Tab, Space and Enter work on every control", tsCaption, 16, 506, 260, 24);

    // Toggles, check boxes, text styles.
    Text(this, "lblToggles", "Toggles and check boxes", tsSubtitle, 300, 52, 270, 32);
    Toggle(this, "tsOff", 300, 90, false);
    Toggle(this, "tsOn", 400, 90, true);
    Toggle(this, "tsDisabledOff", 300, 130, false)->SetEnabled(false);
    Toggle(this, "tsDisabledOn", 400, 130, true)->SetEnabled(false);
    Check("cbUnchecked", "Unchecked", 174, false);
    Check("cbChecked", "Checked", 214, true);
    Check("cbDisabled", "Disabled", 254, true)->SetEnabled(false);
    Check("cbLong", "A check box with a long caption that gets cut", 294, false, 270);
    Text(this, "lblCaption", "Caption text", tsCaption, 300, 340, 270, 20);
    Text(this, "lblBody", "Body text", tsBody, 300, 362, 270, 24);
    Text(this, "lblSubtitle", "Subtitle text", tsSubtitle, 300, 388, 270, 30);
    Text(this, "lblTitle2", "Title text", tsTitle, 300, 420, 270, 36);
    Text(this, "lblLarge", "Large title", tsTitleLarge, 300, 458, 270, 48);
    auto* dis = Text(this, "lblDisabled", "Disabled text (shown disabled)", tsBody, 300, 508, 270, 24);
    dis->SetShowDisabled(true);
    dis->SetEnabled(false);

    // Cards.
    auto* panel = Add<TKxPanel>(this, "pnlCards", 590, 56, 294, 530);
    auto* a = Expander(panel, "expOpen", "Expanded card", 150);
    Toggle(a, "tsInCard", 16, 90, true);
    auto* keep = Add<TKxCheckBox>(a, "cbKeptDisabled", 120, 90, 160, 38);
    keep->SetCaption("Kept disabled");
    // Disabled on its own inside an enabled card, so a change to the card's state that wrongly
    // reaches its children would show here.
    keep->SetEnabled(false);
    auto* b = Expander(panel, "expClosed", "Collapsed card", 150);
    Add<TKxButton>(b, "btnInCard", 16, 90, 120, 38)->SetCaption("Inside");
    // Only remembered at this point; the card is collapsed at the end of Build.
    FCollapseAfterLayout = b;
    auto* c = Expander(panel, "expFixed", "Card that does not expand", 150);
    FFixedAfterLayout = c;
    // Repeats the geometry of an expander's header, 70 high with the icon at 16, 23 and the text
    // at 52, so the plain card lines up with the cards above it.
    auto* card = Add<TKxBorder>(panel, "brdCard", 0, 0, 294, 70);
    card->SetAlign(TAlign::alTop);
    auto* img = Add<TKxImage>(card, "imgGlobe", 16, 23, 24, 24);
    img->SetImageType(itSymbol);
    img->SetImageSource("Globe");
    Text(card, "lblCard", "A plain card with an icon", tsBody, 52, 0, 230, 70);
    auto* nofill = Add<TKxBorder>(panel, "brdNoFill", 0, 0, 294, 60);
    nofill->SetAlign(TAlign::alTop);
    nofill->SetNoFill(true);
    Text(nofill, "lblNoFill", "Outline only (no fill)", tsBody, 16, 0, 230, 60);
    // Changes the size alone and keeps the form where it is.
    SetBounds(Left(), Top(), 900, 600);
    // Both calls wait until the cards have their contents and the form has its final size.
    FCollapseAfterLayout->Collapse();
    FFixedAfterLayout->SetIsExpandable(false);
  }

  // In order of creation. The pointers do not own: each control belongs to the parent that adopted
  // it.
  std::vector<TItem> FItems;
  TAction FAction;
  bool FDark = false;
  // The DPI the controls are scaled to now, and the divisor for the next change. It starts at 96
  // because Build's coordinates are written for that.
  int FDpi = 96;
  TKxExpander* FCollapseAfterLayout = nullptr;
  TKxExpander* FFixedAfterLayout = nullptr;
};
