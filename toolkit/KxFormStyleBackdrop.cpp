/*
 * Keeps a form's colours, window-manager attributes, DPI and glass flag in step with its theme and
 * the desktop. Setting the theme or the backdrop type leads to ApplyTheme, which works out the
 * dark flag, gives it to the painter, applies the backdrop and so reaches Refresh, where DPI and
 * glass flag go down the control tree. Backdrops owned by a form also enter a shared registry,
 * through which changes of settings, screens and application activation reach them. CurrentPainter
 * is shared too: the mode or accent last set through one backdrop holds for whatever else paints
 * with it.
 */
#include "toolkit/KxFormStyleBackdrop.h"

#include <algorithm>
#include <vector>

#include "monitors/KxColorUtils.h"
#include "monitors/WindowsThemeManager.h"
#include "platform/AppearanceWatcher.h"
#include "forms/HintWindow.h"
#include "platform/MainLoop.h"
#include "platform/Screen.h"
#include "platform/SystemVersion.h"
#include "toolkit/KxControl.h"
#include "toolkit/KxGraphicControl.h"
#include "toolkit/KxHint.h"
#include "toolkit/PainterBase.h"

namespace {

// Every backdrop that styles a form. The desktop's changes and the application's
// activation reach them all through one watcher.
struct TRegistry {
  // Not owned: a backdrop enters in its constructor and leaves in its destructor.
  std::vector<TKxFormStyleBackdrop*> Backdrops;
  std::unique_ptr<TAppearanceWatcher> Watcher;
  int ScreenHandler = 0;
  bool ActivePosted = false;
};

TRegistry& Registry() {
  static TRegistry r;
  return r;
}

bool Registered(TKxFormStyleBackdrop* B) { return std::ranges::count(Registry().Backdrops, B) > 0; }

// Calls F on every registered backdrop that is still registered when its turn comes
// (a handler may free a form and its backdrop).
template <class F>
void ForEachBackdrop(F Fn) {
  // The loop walks a copy because Register and Unregister change the vector itself. A pointer from
  // the copy is only compared, not followed, until Registered has found it.
  const auto list = Registry().Backdrops;
  for (auto* b : list)
    if (Registered(b)) Fn(b);
}

void Register(TKxFormStyleBackdrop* B) {
  TRegistry& r = Registry();
  r.Backdrops.push_back(B);
  // The watcher and the screen handler come with the first styled form and stay when the last one
  // goes; they then loop over an empty list. DpiChanged(0) makes each backdrop measure its own
  // monitor.
  if (!r.Watcher) {
    r.Watcher = std::make_unique<TAppearanceWatcher>();
    r.Watcher->OnSettingChange = [](TObject*) { ForEachBackdrop([](auto* b) { b->SettingChange(); }); };
    r.Watcher->OnDpiChange = [](TObject*) { ForEachBackdrop([](auto* b) { b->DpiChanged(0); }); };
  }
  if (!r.ScreenHandler)
    r.ScreenHandler = Screen::AddChangeHandler([] { ForEachBackdrop([](auto* b) { b->DpiChanged(0); }); });
}

void Unregister(TKxFormStyleBackdrop* B) { std::erase(Registry().Backdrops, B); }

// The application is active while any of its styled forms is. Focus moves between two
// of its windows as a loss followed by a gain, so the answer waits for the current event.
void PostActiveCheck() {
  TRegistry& r = Registry();
  // One check serves a burst of changes. When focus goes from form A to form B, the loss posts it
  // and the gain finds it pending; it then sees B active, and AppActiveChanged(true) has nothing
  // to do.
  if (r.ActivePosted) return;
  r.ActivePosted = true;
  MainLoop::Post([] {
    // Cleared before the handlers run, so an activation change they cause can post a new check.
    Registry().ActivePosted = false;
    bool active = false;
    for (auto* b : Registry().Backdrops) active = active || (b->Form() && b->Form()->Active());
    ForEachBackdrop([active](auto* b) { b->AppActiveChanged(active); });
  });
}

}  // namespace

TKxFormStyleBackdrop::TKxFormStyleBackdrop(TControl* AOwner)
    : FOwner(AOwner), FForm(dynamic_cast<TCustomForm*>(AOwner)) {
  FSystemAccentColor = true;
  if (CurrentPainter) CurrentPainter->SetSystemAccentColor(true);
  FDrawOnGlass = GetWindowsBuild() >= 22000;
  FDpi = MonitorDpi();
  if (FForm) Refresh(FDpi);
  FBackdropType = FDrawOnGlass ? TKxBackdropType::Mica : TKxBackdropType::Solid;
  // Must exist before a theme of thAuto is applied, since ApplyTheme asks it for the desktop's
  // setting.
  FThemeManager = std::make_unique<TWindowsThemeManager>();
  FTheme = thLight;
  FActive = true;
  // Called from a constructor, this runs the version of this class, not an override, and
  // OnThemeChanged has no handler yet.
  ApplyTheme();
  if (FForm) {
    SetHintWindowClass<TKxHint>();
    FForm->SetHook(this);
    FForm->SetCustomFrame(true);
    if (FForm->Window()) FForm->Window()->SetFrameAttribute(waWindowCornerPreference, 2);
    // Last, so that broadcasts find the theme, DPI and hook already set up.
    Register(this);
  }
}

TKxFormStyleBackdrop::~TKxFormStyleBackdrop() {
  if (FForm) {
    // The form outlives this object, so both the registry and the form's hook must let go of it
    // here.
    Unregister(this);
    FForm->SetHook(nullptr);
  }
}

void TKxFormStyleBackdrop::SetTheme(TKxTheme Value) {
  FTheme = Value;
  ApplyTheme();
}

void TKxFormStyleBackdrop::SetBackdropType(TKxBackdropType Value) {
  FBackdropType = Value;
  ApplyTheme();
}

void TKxFormStyleBackdrop::SetSystemAccentColor(bool Value) {
  FSystemAccentColor = Value;
  if (CurrentPainter) CurrentPainter->SetSystemAccentColor(Value);
}

void TKxFormStyleBackdrop::SetCustomAccentColor(TARGB Value) {
  FCustomAccentColor = Value;
  if (CurrentPainter) CurrentPainter->SetCustomAccentColor(Value);
}

void TKxFormStyleBackdrop::SetPopupFrame(bool Value) {
  FPopupFrame = Value;
  ApplyFrame();
}

void TKxFormStyleBackdrop::ApplyFrame() {
  if (!FForm) return;
  // The corner radius the window manager gives rounded windows: 8 pixels at 96 DPI.
  FForm->SetCornerRadius(FPopupFrame ? calc(FDpi, 8) : 0);
  FForm->SetFrameColor(FPopupFrame && CurrentPainter ? RGBToARGB(CurrentPainter->FBorderCol) : 0);
}

void TKxFormStyleBackdrop::ApplyTheme() {
  // The desktop is asked anew on each call, so SettingChange only has to run this again. The
  // painter gets the mode before ApplyBackdrop reads its colours and before the controls are
  // redrawn.
  FDark = FTheme == thAuto ? !FThemeManager->AppsUseLightTheme() : FTheme == thDark;
  if (CurrentPainter) CurrentPainter->SetDarkMode(FDark);
  if (FForm) ApplyBackdrop();
  if (OnThemeChanged) OnThemeChanged(this);
  DrawControls();
}

void TKxFormStyleBackdrop::ApplyActive() {
  if (FTitlebar) FTitlebar->SetActive(FActive);
}

void TKxFormStyleBackdrop::DrawControls() {
  if (!FForm) return;
  for (TControl* c : FForm->Controls())
    if (auto* k = dynamic_cast<TKxControl*>(c)) k->Draw();
}

void TKxFormStyleBackdrop::InitControl(TControl* Control, int Dpi) {
  if (auto* k = dynamic_cast<TKxControl*>(Control)) {
    k->SetDpi(Dpi);
    k->SetDrawOnGlass(FDrawOnGlass);
  } else if (auto* g = dynamic_cast<TKxGraphicControl*>(Control)) {
    g->SetDpi(Dpi);
  }
  // Children are visited even when the parent is no toolkit control, so toolkit controls inside
  // plain containers are reached.
  if (auto* w = dynamic_cast<TWinControl*>(Control))
    for (TControl* c : w->Controls()) InitControl(c, Dpi);
}

void TKxFormStyleBackdrop::ApplyBackdrop() {
  const int build = GetWindowsBuild();
  // Only this local copy is downgraded; FBackdropType keeps the requested type. Acrylic on build
  // 22000 becomes Mica and is set through waMicaEffect, while on build 19045 it becomes Solid and
  // the glass flag is cleared.
  TKxBackdropType t = FBackdropType;
  const bool material = t == TKxBackdropType::Mica || t == TKxBackdropType::Acrylic || t == TKxBackdropType::Tabbed;
  if (build < 22000 && material) t = TKxBackdropType::Solid;
  if (build < 22523 && (t == TKxBackdropType::Acrylic || t == TKxBackdropType::Tabbed)) t = TKxBackdropType::Mica;
  FDrawOnGlass = t == TKxBackdropType::Mica || t == TKxBackdropType::Acrylic || t == TKxBackdropType::Tabbed;
  TFormWindow* w = FForm->Window();
  auto attribute = [w](int A, int V) {
    // Before the window exists the attributes are skipped; WindowCreated applies them later.
    if (w) w->SetFrameAttribute(A, V);
  };
  TPainter* p = CurrentPainter;
  switch (t) {
    case TKxBackdropType::Solid:
      if (p) FForm->SetColor(FDark ? p->FBGDarkCol : p->FBGLightCol);
      break;
    case TKxBackdropType::Tinted:
      if (p) FForm->SetColor(GetBackdropColor(FDark, true, RGBToARGB(p->FBGDarkCol), RGBToARGB(p->FBGLightCol)));
      break;
    case TKxBackdropType::Mica:
      if (build < 22523)
        attribute(waMicaEffect, 1);
      else
        attribute(waSystemBackdropType, 2);
      break;
    case TKxBackdropType::Acrylic: attribute(waSystemBackdropType, 3); break;
    case TKxBackdropType::Tabbed: attribute(waSystemBackdropType, 4); break;
  }
  if (FDrawOnGlass) attribute(waUseImmersiveDarkMode, FDark ? 1 : 0);
  // At the DPI the controls are laid out for: a change of monitor DPI reaches them through
  // DpiChanged, which scales them as well.
  Refresh(FDpi);
}

void TKxFormStyleBackdrop::Refresh(int Dpi) {
  // Stored first, because ApplyFrame scales the corner radius by FDpi.
  FDpi = Dpi;
  if (!FForm) return;
  ApplyFrame();
  InitControl(FForm, Dpi);
  FForm->InvalidateRect(FForm->ClientRect());
}

int TKxFormStyleBackdrop::MonitorDpi() const {
  if (!FOwner) return Screen::PixelsPerInch();
  const TPoint o = FOwner->ClientToScreen({0, 0});
  return Screen::MonitorFromRect(Bounds(o.X, o.Y, FOwner->Width(), FOwner->Height())).PixelsPerInch;
}

void TKxFormStyleBackdrop::SettingChange() { ApplyTheme(); }

void TKxFormStyleBackdrop::DpiChanged(int Dpi) {
  if (!FForm) return;
  if (Dpi <= 0) Dpi = MonitorDpi();
  // The same change can arrive from several sources; only the first one scales the form.
  if (Dpi == FDpi) return;
  // The form keeps its designed proportions at the new DPI, as the system scales it.
  FForm->ChangeScale(Dpi, FDpi);
  // Must follow ChangeScale, which needs the old FDpi that Refresh overwrites.
  Refresh(Dpi);
}

void TKxFormStyleBackdrop::AppActiveChanged(bool Active) {
  if (Active == FActive) return;
  FActive = Active;
  ApplyActive();
}

int TKxFormStyleBackdrop::FrameThickness() const {
  if (!FForm) return 0;
  const int dpi = MonitorDpi();
  switch (FForm->BorderStyle()) {
    case TBorderStyle::bsSingle:
    case TBorderStyle::bsDialog:
    case TBorderStyle::bsToolWindow: return calc(dpi, 3);
    case TBorderStyle::bsSizeable:
    case TBorderStyle::bsSizeToolWin: return calc(dpi, 4) + calc(dpi, 4);
    case TBorderStyle::bsNone: return 0;
  }
  return 0;
}

// Takes a point relative to the form's top left corner. At 96 DPI a sizeable form has f = 8 and
// side = 4. If it is 800 wide, the top band covers Y up to 8, with corners at X up to 16 and from
// 784; below it the left edge is X 0 to 3 and the right edge X from 796. The top is tested first,
// so it wins where bands overlap.
int TKxFormStyleBackdrop::HitTest(TPoint P) {
  if (!FForm || FForm->WindowState() != TWindowState::wsNormal) return htClient;
  const TBorderStyle b = FForm->BorderStyle();
  if (b != TBorderStyle::bsSizeable && b != TBorderStyle::bsSizeToolWin) return htClient;
  const int f = FrameThickness();
  const int w = FForm->Width(), h = FForm->Height();
  if (P.Y <= f) return P.X <= 2 * f ? htTopLeft : w - P.X <= 2 * f ? htTopRight : htTop;
  // The window has no frame outside its client area here: the other edges resize from
  // a band half as wide inside it, so controls at the edges keep most of their area.
  const int side = std::max(f / 2, 1);
  const bool left = P.X < side, right = w - P.X <= side, bottom = h - P.Y <= side;
  if (bottom) return P.X <= 2 * f ? htBottomLeft : w - P.X <= 2 * f ? htBottomRight : htBottom;
  if (left) return htLeft;
  if (right) return htRight;
  return htClient;
}

// The flag is ignored: one form's loss of focus does not tell whether another form of the
// application gained it.
void TKxFormStyleBackdrop::ActiveChanged(bool /*Active*/) { PostActiveCheck(); }

void TKxFormStyleBackdrop::WindowStateChanged() {
  if (FTitlebar) FTitlebar->UpdateWindowState();
}

void TKxFormStyleBackdrop::WindowCreated() {
  // The attributes belong to the window, so each new window needs them again, and the constructor
  // may have run before there was one.
  FForm->Window()->SetFrameAttribute(waWindowCornerPreference, 2);
  ApplyBackdrop();
}
