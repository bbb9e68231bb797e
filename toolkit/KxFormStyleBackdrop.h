// The window style of a toolkit form: light or dark (fixed or following the desktop),
// the backdrop colour or material, the painter's mode and accent, DPI and glass flag
// pushed into every control, and the form's own frame (no system caption, resize edges).
#pragma once

#include <memory>

#include "platform/Canvas.h"
#include "forms/Form.h"
#include "toolkit/KxTypes.h"

class TWindowsThemeManager;

// What the backdrop tells the form's title bar (TKxTitlebar): the activation and window
// state changes it reports to the form.
class IKxFrameTitle {
public:
  virtual ~IKxFrameTitle() = default;
  virtual void SetActive(bool Value) = 0;
  virtual void UpdateWindowState() = 0;
};

// Window-manager attributes of the frame (see TFormWindow::SetFrameAttribute).
constexpr int waUseImmersiveDarkMode = 20, waWindowCornerPreference = 33, waSystemBackdropType = 38,
              waMicaEffect = 1029;

class TKxFormStyleBackdrop : public TObject, public TFormHook {
public:
  // Owner is usually the form (or a control on it); a form owner gets the frame and
  // the hooks, and must outlive this component.
  explicit TKxFormStyleBackdrop(TControl* AOwner);
  ~TKxFormStyleBackdrop() override;
  TKxFormStyleBackdrop(const TKxFormStyleBackdrop&) = delete;
  TKxFormStyleBackdrop& operator=(const TKxFormStyleBackdrop&) = delete;

  TKxTheme Theme() const { return FTheme; }
  virtual void SetTheme(TKxTheme Value);
  // Not owned.
  IKxFrameTitle* Titlebar() const { return FTitlebar; }
  void SetTitlebar(IKxFrameTitle* Value) { FTitlebar = Value; }
  TKxBackdropType BackdropType() const { return FBackdropType; }
  void SetBackdropType(TKxBackdropType Value);
  bool SystemAccentColor() const { return FSystemAccentColor; }
  void SetSystemAccentColor(bool Value);
  TARGB CustomAccentColor() const { return FCustomAccentColor; }
  void SetCustomAccentColor(TARGB Value);
  bool IsDark() const { return FDark; }
  // The application (any of its toolkit forms) is active.
  bool Active() const { return FActive; }
  bool DrawOnGlass() const { return FDrawOnGlass; }
  // The frame the window manager gives popups and dialogs: rounded corners and a
  // one-pixel line in the painter's border colour, kept through theme and DPI changes.
  bool PopupFrame() const { return FPopupFrame; }
  void SetPopupFrame(bool Value);
  // The owner when it is a form, else null.
  TCustomForm* Form() const { return FForm; }

  virtual void ApplyTheme();
  virtual void ApplyActive();
  // Redraws the form's direct toolkit children.
  void DrawControls();
  // DPI and the glass flag into Control and everything below it.
  void InitControl(TControl* Control, int Dpi);

  // What the form's window reports (the messages its hook handles).
  // The desktop's appearance changed.
  void SettingChange();
  // The form's monitor now has Dpi pixels per inch.
  void DpiChanged(int Dpi);
  // The application became active or inactive.
  void AppActiveChanged(bool Active);

  // The width of the form's resize frame at its monitor's DPI (0 without a border).
  int FrameThickness() const;
  int HitTest(TPoint FormPos) override;
  void ActiveChanged(bool Active) override;
  void WindowStateChanged() override;
  void WindowCreated() override;

  TNotifyEvent OnThemeChanged;

private:
  void ApplyBackdrop();
  // DPI and glass flag into every control of the form, and a repaint.
  void Refresh(int Dpi);
  void ApplyFrame();
  int MonitorDpi() const;

  TControl* FOwner;
  TCustomForm* FForm;  // the owner when it is a form
  TKxTheme FTheme = thLight;
  IKxFrameTitle* FTitlebar = nullptr;
  TKxBackdropType FBackdropType = TKxBackdropType::Solid;
  bool FSystemAccentColor = true;
  TARGB FCustomAccentColor = 0xFF005A9E;
  bool FDark = false;
  bool FActive = true;
  bool FDrawOnGlass = false;
  bool FPopupFrame = false;
  int FDpi = 96;
  std::unique_ptr<TWindowsThemeManager> FThemeManager;
};
