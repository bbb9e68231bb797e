// Polls the three lock keys five times a second, and at once when the keyboard reports a
// change, and tells when any of them differs from the last reading.
#pragma once

#include <memory>

#include "platform/Classes.h"
#include "platform/Keyboard.h"

class TTimer;

class TToggleKeysMonitor : public TObject {
public:
  // Without a source the X server's keyboard indicators are read.
  explicit TToggleKeysMonitor(std::unique_ptr<ILockKeySource> Source = nullptr);
  ~TToggleKeysMonitor() override;
  TToggleKeysMonitor(const TToggleKeysMonitor&) = delete;
  TToggleKeysMonitor& operator=(const TToggleKeysMonitor&) = delete;

  bool IsCapsLockEnabled() const { return FIsCapsLockEnabled; }
  bool IsNumLockLockEnabled() const { return FIIsNumLockLockEnabled; }
  bool IsScrollLockEnabled() const { return FIsScrollLockEnabled; }

  bool AutoRefresh() const;
  // Enabling polls at once, also when already enabled.
  void SetAutoRefresh(bool Value);

  void Refresh();

  TNotifyEvent OnChanged;

private:
  std::unique_ptr<ILockKeySource> FSource;
  std::unique_ptr<TTimer> tmrMonitor;
  bool FIIsNumLockLockEnabled = false;
  bool FIsCapsLockEnabled = false;
  bool FIsScrollLockEnabled = false;
};
