// A window's remembered placement: restored bounds, maximised state and the monitor it
// was on (index, bounds, DPI), kept in "form.ini" with one section per window.
#pragma once

#include <memory>
#include <string>

class TCustomForm;
class TMemIniFile;

class TFormSetting {
public:
  // Applies the stored placement to Frm: the stored bounds only onto the very monitor
  // (same index, bounds and DPI) they were saved on, else Frm is centred on the first
  // monitor with its own size.
  TFormSetting(TCustomForm& Frm, bool IsMainForm);
  // Stores Frm's current placement.
  ~TFormSetting();
  TFormSetting(const TFormSetting&) = delete;
  TFormSetting& operator=(const TFormSetting&) = delete;

  // A placement was stored but its monitor is gone or changed.
  bool InvalidMonitor() const { return FInvalidMonitor; }
  bool IsMaximized() const { return FMaximized; }

private:
  void Restore();
  void Store();

  TCustomForm& FFrm;
  bool IsMain;
  bool FMaximized = false;
  bool FInvalidMonitor = false;
  std::unique_ptr<TMemIniFile> f;
};

// Portable: <exe folder>/Name; otherwise <app data>/Glowdock/Name, beside the settings file
// (the folder is made when missing).
std::string GetFormSettingsFileName(const std::string& Name);
