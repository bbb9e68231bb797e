// Tells when the desktop's appearance or resolution changes: the settings portal's
// SettingChanged signal, GSettings, the X settings manager, the GTK and KDE settings files
// and the X resource database. A burst of changes is delivered once, from the main loop.
#pragma once

#include <memory>

#include "platform/Classes.h"

class TAppearanceWatcher : public TObject {
public:
  TAppearanceWatcher();
  ~TAppearanceWatcher() override;
  TAppearanceWatcher(const TAppearanceWatcher&) = delete;
  TAppearanceWatcher& operator=(const TAppearanceWatcher&) = delete;

  // Light or dark, the accent colour, the desktop background or the X resource database
  // changed.
  TNotifyEvent OnSettingChange;
  // Xft.dpi changed (raised after OnSettingChange when both happen together).
  TNotifyEvent OnDpiChange;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};
