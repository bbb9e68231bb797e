#include "monitors/ToggleKeysMonitor.h"

#include "platform/Timer.h"

TToggleKeysMonitor::TToggleKeysMonitor(std::unique_ptr<ILockKeySource> Source)
    : FSource(Source ? std::move(Source) : Keyboard::CreateLockKeySource()), tmrMonitor(std::make_unique<TTimer>()) {
  tmrMonitor->SetEnabled(false);
  tmrMonitor->SetInterval(200);
  tmrMonitor->SetOnTimer([this](TObject*) { Refresh(); });
  // A reported change is read at once rather than at the next tick; a switched-off
  // monitor ignores it as it ignores the clock.
  FSource->OnChanged = [this] {
    if (FAutoRefresh) Refresh();
  };
}

TToggleKeysMonitor::~TToggleKeysMonitor() { FSource->OnChanged = nullptr; }

void TToggleKeysMonitor::SetAutoRefresh(bool Value) {
  FAutoRefresh = Value;
  tmrMonitor->SetPace(FAutoRefresh, FSource->PollInterval());
  if (FAutoRefresh) Refresh();
}

void TToggleKeysMonitor::Refresh() {
  const TLockKeyState s = FSource->Read();
  tmrMonitor->SetPace(FAutoRefresh, FSource->PollInterval());
  if (s.Caps == FIsCapsLockEnabled && s.Num == FIIsNumLockLockEnabled && s.Scroll == FIsScrollLockEnabled) return;
  FIsCapsLockEnabled = s.Caps;
  FIIsNumLockLockEnabled = s.Num;
  FIsScrollLockEnabled = s.Scroll;
  if (OnChanged) OnChanged(this);
}
