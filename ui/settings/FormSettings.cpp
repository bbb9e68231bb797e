/*
 * Runs the settings window from creation to release. The constructor builds controls and pages at
 * 96 DPI and FormCreate links each page to its list item; the first SetVisible(true) runs
 * FormShow, which scales to the monitor, restores the placement, opens the first page and loads
 * the settings. A click in the list swaps the page in the scroll box, and a resize lays it out
 * again. FPixelsPerInch and the size limits are shared by all layout code, so they must change
 * together with the controls' own DPI. Work that has to wait is posted to the main loop and
 * guarded by FAliveToken.
 */
#include "ui/settings/FormSettings.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/PngCodec.h"
#include "platform/Screen.h"
#include "resources/Resources.h"
#include "settings/FormSetting.h"
#include "settings/GlobalSetting.h"
#include "toolkit/KxFormStyleBackdrop.h"
#include "toolkit/KxItemImage.h"
#include "toolkit/KxTitlebar.h"
#include "toolkit/PainterBase.h"
#include "ui/settings/CaptionFit.h"
#include "platform/Translation.h"

TfrmSettings* frmSettings = nullptr;

namespace {

// Parent takes ownership of the new control; the returned pointer is only borrowed and ends with
// the parent.
template <class T>
T* AddTo(TWinControl* Parent, const std::string& Name, int X, int Y, int W, int H) {
  T* c = Parent->Adopt(std::make_unique<T>());
  c->SetName(Name);
  c->SetBounds(X, Y, W, H);
  return c;
}

struct TNavItem {
  const char* Caption;
  const char* Image;
};
// The order must match the pages array in FormCreate, which pairs the two by index. The captions
// are only marked for translation here, and Tr looks them up when the items are added.
constexpr TNavItem NavItems[] = {
    {N_("General"), "res:GENERAL,PNGDATA"},
    {N_("Battery"), "res:BATTERY,PNGDATA"},
    {N_("Toggle Keys"), "res:TOGGLEKEYS,PNGDATA"},
    {N_("About"), "res:ABOUT,PNGDATA"},
};

// The logo the desktop entry names, for the task list: as drawn (48 pixels), and 32 and 16.
std::vector<TTrayPixmap> LogoIcons() {
  const std::string_view png = FindResource("LOGO", "PNGDATA");
  TPngImage image;
  if (!DecodePng(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), 256, image)) {
    LogWarning("settings window: the logo picture cannot be decoded");
    return {};
  }
  TTrayPixmap logo{image.Width, image.Height, {}};
  // Turns R, G, B, A bytes into one word with alpha on top: the bytes 10 20 30 FF (hex) become
  // 0xFF102030. The i + 3 test keeps an incomplete last pixel from being read.
  for (std::size_t i = 0; i + 3 < image.Rgba.size(); i += 4)
    logo.Pixels.push_back(std::uint32_t(image.Rgba[i + 3]) << 24 | std::uint32_t(image.Rgba[i]) << 16 |
                          std::uint32_t(image.Rgba[i + 1]) << 8 | image.Rgba[i + 2]);
  return {ScalePixmap(logo, 16, 16), ScalePixmap(logo, 32, 32), logo};
}

}  // namespace

TfrmSettings::TfrmSettings(const TSettingsController& Controller) : FController(Controller) {
  // The window is placed on the monitors as they are now, including any that changed
  // without telling anyone.
  Screen::Refresh();
  SetName("frmSettings");
  SetCaption(Tr("Glowdock"));
  SetIcon(LogoIcons());
  SetColor(0xF3F3F3);
  SetBounds(0, 0, 614, 286);
  OnClose = [this](TObject*, TCloseAction& Action) {
    Action = TCloseAction::caFree;
    // The placement is stored now: the window is freed after this event, and a window
    // opened meanwhile is a new one.
    FFormSizeSetting.reset();
    if (frmSettings == this) frmSettings = nullptr;
  };

  // The window style: its own frame, light or dark, the DPI in every control. Everything
  // below is laid out at 96 DPI; FormShow scales it to the monitor.
  FBackdrop = std::make_unique<TKxFormStyleBackdrop>(this);
  FBackdrop->SetBackdropType(TKxBackdropType::Mica);
  FBackdrop->SetSystemAccentColor(true);
  FBackdrop->DpiChanged(96);
  SetBounds(0, 0, 614, 286);

  KxTitlebar1 = AddTo<TKxTitlebar>(this, "KxTitlebar1", 0, 0, 614, 48);
  KxTitlebar1->SetAlign(TAlign::alTop);
  KxTitlebar1->SetShowMinimize(true);
  KxTitlebar1->SetShowMaximize(true);
  KxTitlebar1->SetShowClose(true);
  KxTitlebar1->SetShowBack(false);
  KxTitlebar1->SetShowCaption(true);
  KxTitlebar1->SetCaption(Tr("Glowdock"));
  KxTitlebar1->SetShowIcon(true);
  KxTitlebar1->SetActive(true);
  KxPanel1 = AddTo<TKxPanel>(this, "KxPanel1", 0, 48, 11, 238);
  KxPanel1->SetAlign(TAlign::alLeft);
  KxListView1 = AddTo<TKxListView>(this, "KxListView1", 8, 48, 230, 238);
  KxListView1->SetAnchors(akLeft | akTop | akBottom);
  KxListView1->SetShowBorder(false);
  KxListView1->SetItemHeight(40);
  KxListView1->SetAllowEnterSelect(true);
  KxListView1->OnClicked = [this](TObject* S) { KxListView1Clicked(S); };
  lblTitle = AddTo<TKxTextBlock>(this, "lblTitle", 299, 48, 283, 38);
  lblTitle->SetTextStyle(tsTitle);
  lblTitle->SetAutoSize(false);
  lblTitle->SetCaption("");
  KxScrollBox1 = AddTo<TKxScrollBox>(this, "KxScrollBox1", 299, 92, 283, 137);

  FGeneral = std::make_unique<TfrmGeneral>();
  FToggleKeys = std::make_unique<TfrmToggleKeys>(FController);
  FBattery = std::make_unique<TfrmBattery>(FController);
  FAbout = std::make_unique<TfrmAbout>();
  for (TSettingsFrame* f : std::initializer_list<TSettingsFrame*>{FGeneral.get(), FToggleKeys.get(), FBattery.get(),
                                                                  FAbout.get()})
    KxScrollBox1->AddPanel(f->Page());
  FGeneral->OnAppThemeChanged = [this](int App) { SetTheme(TKxTheme(std::clamp(App, 0, 2))); };
  FBackdrop->SetTitlebar(KxTitlebar1);
  FBackdrop->OnThemeChanged = [this](TObject*) { ThemeChanged(); };
  FormCreate();

  // The handler holds a weak reference, so a call that comes after the window is gone finds the
  // token expired and does not touch this.
  std::weak_ptr<bool> alive = FAliveToken;
  FScreenHandler = Screen::AddChangeHandler([this, alive] {
    if (alive.lock()) MonitorMaybeChanged();
  });
}

// The order matters: the screen handler goes first so no monitor change arrives during teardown,
// and the placement is stored while the form is still whole. The backdrop goes before the pages,
// since its theme event calls into them.
TfrmSettings::~TfrmSettings() {
  Screen::RemoveChangeHandler(FScreenHandler);
  FFormSizeSetting.reset();
  if (frmSettings == this) frmSettings = nullptr;
  FBackdrop.reset();
  // The pages go before the scroll box that shows them.
  FGeneral.reset();
  FToggleKeys.reset();
  FBattery.reset();
  FAbout.reset();
}

void TfrmSettings::FormCreate() {
  KxTitlebar1->SetImageType(itBitmap);
  KxTitlebar1->SetImageSource("res:LOGO,PNGDATA");

  // Same order as NavItems, not the order in which the constructor made the pages. Each item
  // carries its page as data, and KxListView1Clicked casts it back.
  TKxPanel* pages[] = {FGeneral->Page(), FBattery->Page(), FToggleKeys->Page(), FAbout->Page()};
  KxListView1->BeginUpdate();
  for (int i = 0; i < 4; ++i)
    KxListView1->AddItem(std::make_unique<TKxItemImage>(Tr(NavItems[i].Caption), itBitmap, NavItems[i].Image, 0, pages[i]));
  KxListView1->EndUpdate();
  KxListView1->SetCanDragItems(false);

  const int dpi = FPixelsPerInch;
  lblTitle->SetLeft(KxListView1->Left() + KxListView1->Width() + calc(dpi, 27));
  KxScrollBox1->SetBounds(lblTitle->Left(), KxScrollBox1->Top(), Width() - lblTitle->Left(),
                          Height() - KxScrollBox1->Top());
  KxScrollBox1->SetAnchors(akLeft | akTop | akRight | akBottom);
  // No backdrop material shows through on this desktop: the box paints the window's
  // colour beside and below the page rather than leaving it transparent.
  if (KxScrollBox1->ScrollBox()) KxScrollBox1->ScrollBox()->SetDrawOnGlass(false);

  FGeneral->InitUI();
  FBattery->InitUI();
  FToggleKeys->InitUI();

  FMinWidth = calc(dpi, 585);
  FMinHeight = calc(dpi, 300);
  SetMinSize(FMinWidth, FMinHeight);
  // Centres the default 900 by 600 window in the work area: in one of 1920 by 1040 at 96 DPI it
  // starts 510 from the left and 220 from the top. FormShow may replace this with the remembered
  // place.
  const TRect work = Screen::PrimaryMonitor().WorkareaRect;
  const int w = calc(dpi, 900), h = calc(dpi, 600);
  SetBounds(work.Left + (work.Width() - w) / 2, work.Top + (work.Height() - h) / 2, w, h);
}

// FShown is set before FormShow runs, so a nested call cannot run it twice and SetBounds already
// treats the form as shown.
void TfrmSettings::SetVisible(bool Value) {
  const bool first = Value && !FShown;
  if (first) {
    FShown = true;
    FormShow();
  }
  TCustomForm::SetVisible(Value);
  // Only a showing control can take the focus.
  if (first && Visible()) KxListView1->SetFocusProgramatically();
}

void TfrmSettings::FormShow() {
  RescaleForDpi(FPixelsPerInch, Screen::MonitorFromRect(BoundsRect()).PixelsPerInch);
  FFormSizeSetting = std::make_unique<TFormSetting>(*this, true);
  // The remembered place may lie on a monitor of another DPI.
  RescaleForDpi(FPixelsPerInch, Screen::MonitorFromRect(BoundsRect()).PixelsPerInch);
  JumpToPanel(0);
  ApplySettings();
}

void TfrmSettings::ApplySettings() {
  SetTheme(TKxTheme(std::clamp(GlobalSetting->AppThemeColor(), 0, 2)));
  FGeneral->InitSettings();
  FBattery->InitSettings();
  FToggleKeys->InitSettings();
}

void TfrmSettings::JumpToPanel(int Index) {
  if (Index < 0 || Index >= KxListView1->Count()) return;
  KxListView1->Select(KxListView1->GetItem(Index));
}

void TfrmSettings::HideAllPages() {
  for (TSettingsFrame* f : std::initializer_list<TSettingsFrame*>{FGeneral.get(), FBattery.get(), FToggleKeys.get(),
                                                                  FAbout.get()})
    f->Page()->Hide();
}

// The order of steps counts: the page gets its width first, because FitCaptions wraps texts to
// that width and may make cards taller. Only then can the page height be matched to its content,
// and the scroll bar to the page.
void TfrmSettings::KxListView1Clicked(TObject*) {
  TKxItemBase* item = KxListView1->SelectedItem();
  if (!item) return;
  // Every page starts at its top: the position of the one before would leave the new
  // one lying below the title.
  if (KxScrollBox1->ScrollBox()) KxScrollBox1->ScrollBox()->SetVertPosition(0);
  HideAllPages();
  lblTitle->SetCaption(item->Caption());
  if (auto* page = dynamic_cast<TKxPanel*>(item->Data())) {
    page->Show();
    page->SetBounds(0, 0, PageWidth(), page->Height());
    FitCaptions(*page, FPixelsPerInch);
    page->MatchHeightToContent();
  }
  KxScrollBox1->RefreshScrollBar();
}

// At 96 DPI a scroll box 635 wide gives a page of 610, and one 1200 wide gives 1000, not 1175.
int TfrmSettings::PageWidth() const {
  return std::min(KxScrollBox1->Width() - calc(FPixelsPerInch, 25), calc(FPixelsPerInch, 1000));
}

// Setting bounds in the constructor can lead here before the controls exist. KxScrollBox1 is
// assigned after the list and the title, so once it is set FormResize may use all three.
void TfrmSettings::Resize() {
  TCustomForm::Resize();
  if (KxScrollBox1) FormResize();
}

// Below 800 scaled pixels the list shrinks to a narrow strip. At 96 DPI a width of 900 gives a
// list of 230, a title at 8 + 230 + 27 = 265 and a box 635 wide; a width of 700 gives 52, 75 and
// 625. Only the selected page is fitted, as the others get their width when they are clicked.
void TfrmSettings::FormResize() {
  const int dpi = FPixelsPerInch;
  const bool narrow = Width() < calc(dpi, 800);
  KxListView1->SetWidth(calc(dpi, narrow ? 52 : 230));
  lblTitle->SetLeft(KxListView1->Left() + KxListView1->Width() + calc(dpi, narrow ? 15 : 27));
  KxScrollBox1->SetBounds(lblTitle->Left(), KxScrollBox1->Top(), Width() - lblTitle->Left(), KxScrollBox1->Height());
  if (TKxItemBase* item = KxListView1->SelectedItem())
    if (auto* page = dynamic_cast<TKxPanel*>(item->Data())) {
      page->SetWidth(PageWidth());
      FitCaptions(*page, dpi);
    }
}

// Sizes below the limits are raised to them, so a width of 400 against a minimum of 585 becomes
// 585. While the limits are still 0 they hold nothing back.
void TfrmSettings::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const int w = std::max(AWidth, FMinWidth), h = std::max(AHeight, FMinHeight);
  TCustomForm::SetBounds(ALeft, ATop, w, h);
  if (FShown && Window() && (w != AWidth || h != AHeight)) {
    // The window manager made it smaller than allowed: the window follows the form again.
    std::weak_ptr<bool> alive = FAliveToken;
    // Calls the base method, not this override, so the correction does not post another one.
    MainLoop::Post([this, alive] {
      if (alive.lock()) TCustomForm::SetBounds(Left(), Top(), Width(), Height());
    });
  }
  if (FShown && Window()) {
    std::weak_ptr<bool> alive = FAliveToken;
    // A move may have brought the window onto a monitor of another DPI; the check is posted so
    // that it runs after the current change of bounds is finished.
    MainLoop::Post([this, alive] {
      if (alive.lock()) MonitorMaybeChanged();
    });
  }
}

void TfrmSettings::MonitorMaybeChanged() {
  // The backdrop scales the window itself when the desktop's DPI changes: the layout
  // and the size limits follow it here.
  if (const int applied = KxListView1->Dpi(); applied != FPixelsPerInch) {
    FMinWidth = MulDiv(FMinWidth, applied, FPixelsPerInch);
    FMinHeight = MulDiv(FMinHeight, applied, FPixelsPerInch);
    SetMinSize(FMinWidth, FMinHeight);
    FPixelsPerInch = applied;
    FormResize();
    KxScrollBox1->RefreshScrollBar();
  }
  const int dpi = Screen::MonitorFromRect(BoundsRect()).PixelsPerInch;
  if (dpi != FPixelsPerInch) RescaleForDpi(FPixelsPerInch, dpi);
}

// Returns at once when New is already in force, which also ends nested calls made while the
// scaling is under way.
void TfrmSettings::RescaleForDpi(int Old, int New) {
  if (Old == New || New == FPixelsPerInch || Old <= 0 || New <= 0) return;
  if (KxScrollBox1->ScrollBox()) KxScrollBox1->ScrollBox()->SetVertPosition(0);
  // Size and limits are read before the backdrop scales the form, so the results come from the old
  // values and are not scaled twice: 900 by 600 from 96 to 144 gives 1350 by 900. The limits are
  // zero meanwhile; otherwise, going from 192 down to 96, the old minimum of 1170 would stop the
  // width from reaching 900.
  const int w = Width(), h = Height();
  const int minW = FMinWidth, minH = FMinHeight;
  FMinWidth = FMinHeight = 0;
  // The backdrop scales the form and every control and gives each the new DPI.
  FPixelsPerInch = New;
  FBackdrop->DpiChanged(New);
  SetBounds(Left(), Top(), MulDiv(w, New, Old), MulDiv(h, New, Old));
  FMinWidth = MulDiv(minW, New, Old);
  FMinHeight = MulDiv(minH, New, Old);
  SetMinSize(FMinWidth, FMinHeight);
  FormResize();
  if (TKxItemBase* item = KxListView1->SelectedItem())
    if (auto* page = dynamic_cast<TKxPanel*>(item->Data())) page->MatchHeightToContent();
  KxScrollBox1->RefreshScrollBar();
  InvalidateRect(ClientRect());
}

void TfrmSettings::SetTheme(TKxTheme Value) { FBackdrop->SetTheme(Value); }

TKxTheme TfrmSettings::Theme() const { return FBackdrop->Theme(); }

bool TfrmSettings::IsDark() const { return FBackdrop->IsDark(); }


void TfrmSettings::ThemeChanged() {
  if (FBattery) FBattery->ThemeChanged();
  if (FToggleKeys) FToggleKeys->ThemeChanged();
}

// Controller is used only when a window is created; an open window keeps the one it got. The new
// window has no other owner: it is freed by its close action or by CloseSettingsWindow.
void ShowSettingsWindow(const TSettingsController& Controller) {
  if (!frmSettings) {
    try {
      frmSettings = new TfrmSettings(Controller);
    } catch (const std::exception& E) {
      // The window's pictures are part of the program; without them there is no window.
      LogError("settings window: %s", E.what());
      frmSettings = nullptr;
      return;
    }
  }
  if (frmSettings->WindowState() == TWindowState::wsMinimized) frmSettings->SetWindowState(TWindowState::wsNormal);
  frmSettings->Show();
  frmSettings->BringToFront();
}

void CloseSettingsWindow() {
  if (!frmSettings) return;
  // The destructor stores the placement and clears frmSettings when form goes out of scope. A
  // window closed by the user has already cleared the pointer, so it is not deleted here a second
  // time.
  std::unique_ptr<TfrmSettings> form(frmSettings);
  form->Hide();
}
