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
    if (tmrMonitor->Enabled()) Refresh();
  };
}

TToggleKeysMonitor::~TToggleKeysMonitor() { FSource->OnChanged = nullptr; }

bool TToggleKeysMonitor::AutoRefresh() const { return tmrMonitor->Enabled(); }

void TToggleKeysMonitor::SetAutoRefresh(bool Value) {
  tmrMonitor->SetEnabled(Value);
  if (tmrMonitor->Enabled()) Refresh();
}

void TToggleKeysMonitor::Refresh() {
  const TLockKeyState s = FSource->Read();
  if (s.Caps == FIsCapsLockEnabled && s.Num == FIIsNumLockLockEnabled && s.Scroll == FIsScrollLockEnabled) return;
  FIsCapsLockEnabled = s.Caps;
  FIIsNumLockLockEnabled = s.Num;
  FIsScrollLockEnabled = s.Scroll;
  if (OnChanged) OnChanged(this);
}
