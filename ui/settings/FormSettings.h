// The settings window: a title band, the navigation list on the left, and on the right
// the page title above a scroll box that shows one page at a time. It owns its pages,
// remembers its placement and frees itself when closed.
#pragma once

#include <memory>

#include "forms/Form.h"
#include "toolkit/KxListView.h"
#include "toolkit/KxScrollBox.h"
#include "ui/settings/FrameAbout.h"
#include "ui/settings/FrameBattery.h"
#include "ui/settings/FrameGeneral.h"
#include "ui/settings/FrameToggleKeys.h"
#include "ui/settings/SettingsController.h"

class TFormSetting;
class TKxFormStyleBackdrop;
class TKxTitlebar;

class TfrmSettings : public TCustomForm {
public:
  // CreateEx: the components, the pages and FormCreate. Controller is not owned and
  // outlives the window.
  explicit TfrmSettings(const TSettingsController& Controller);
  // Stores the placement and clears frmSettings.
  ~TfrmSettings() override;

  // Shows page Index (0 General, 1 Battery, 2 Toggle Keys, 3 About) through the list's
  // Select; other indices do nothing.
  void JumpToPanel(int Index);
  // Scales the window and its controls from Old to New pixels per inch, keeping the
  // client size and the size limits proportional.
  void RescaleForDpi(int Old, int New);
  int PixelsPerInch() const { return FPixelsPerInch; }
  // The width of a page: the scroll box's width less 25, at most 1000 (scaled).
  int PageWidth() const;
  // The window's light or dark theme: thAuto follows the desktop's application theme.
  void SetTheme(TKxTheme Value);
  TKxTheme Theme() const;
  bool IsDark() const;
  int MinWidth() const { return FMinWidth; }
  TSize MinimumSize() const override { return {FMinWidth, FMinHeight}; }
  int MinHeight() const { return FMinHeight; }

  // Runs FormShow before the window first appears.
  void SetVisible(bool Value) override;
  // Keeps the size within the limits.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TKxTitlebar* KxTitlebar1 = nullptr;
  TKxPanel* KxPanel1 = nullptr;
  TKxListView* KxListView1 = nullptr;
  TKxTextBlock* lblTitle = nullptr;
  TKxScrollBox* KxScrollBox1 = nullptr;
  TfrmGeneral* General() const { return FGeneral.get(); }
  TfrmBattery* Battery() const { return FBattery.get(); }
  TfrmToggleKeys* ToggleKeys() const { return FToggleKeys.get(); }
  TfrmAbout* About() const { return FAbout.get(); }
  TKxFormStyleBackdrop* KxFormStyleBackdrop1() const { return FBackdrop.get(); }

protected:
  void Resize() override;

private:
  void FormCreate();
  void FormShow();
  void FormResize();
  void KxListView1Clicked(TObject* Sender);
  void ThemeChanged();
  void HideAllPages();
  void ApplySettings();
  void MonitorMaybeChanged();

  std::unique_ptr<TKxFormStyleBackdrop> FBackdrop;
  std::unique_ptr<TFormSetting> FFormSizeSetting;
  std::unique_ptr<TfrmGeneral> FGeneral;
  std::unique_ptr<TfrmBattery> FBattery;
  std::unique_ptr<TfrmToggleKeys> FToggleKeys;
  std::unique_ptr<TfrmAbout> FAbout;

  const TSettingsController& FController;
  int FPixelsPerInch = 96;
  int FMinWidth = 0, FMinHeight = 0;
  bool FShown = false;
  int FScreenHandler = -1;
  std::shared_ptr<bool> FAliveToken = std::make_shared<bool>(true);
};

// The settings window while it is open, else null.
extern TfrmSettings* frmSettings;

// ShowSettings: creates the window, or brings the open one forward (restored, raised).
void ShowSettingsWindow(const TSettingsController& Controller);
// Closes and frees the open window now (its placement is stored); nothing when closed.
void CloseSettingsWindow();
