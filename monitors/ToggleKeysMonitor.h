// Follows the three lock keys and tells when any of them differs from the last reading.
// A source that announces every change (the X server's indicator events) is read only
// when it does; otherwise it is polled five times a second.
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

  bool AutoRefresh() const { return FAutoRefresh; }
  // Enabling reads at once, also when already enabled.
  void SetAutoRefresh(bool Value);

  void Refresh();

  TNotifyEvent OnChanged;

  // The polling timer; armed only while auto-refresh is on and the source asks for polls.
  const TTimer& Timer() const { return *tmrMonitor; }

private:
  std::unique_ptr<ILockKeySource> FSource;
  std::unique_ptr<TTimer> tmrMonitor;
  bool FAutoRefresh = false;
  bool FIIsNumLockLockEnabled = false;
  bool FIsCapsLockEnabled = false;
  bool FIsScrollLockEnabled = false;
};
