#include "platform/Timer.h"

#include <glib.h>

#include "platform/Guard.h"

TTimer::~TTimer() { Stop(); }

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Milliseconds) {
  if (Milliseconds == FInterval) return;
  FInterval = Milliseconds;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Handler) {
  FOnTimer = std::move(Handler);
  UpdateTimer();
}

void TTimer::Stop() {
  if (FSource) g_source_remove(FSource);
  FSource = 0;
}

void TTimer::UpdateTimer() {
  Stop();
  if (FEnabled && FInterval > 0 && FOnTimer)
    FSource = g_timeout_add(FInterval, [](gpointer self) -> gboolean { return TTimer::Tick(self); }, this);
}

int TTimer::Tick(void* Self) {
  // The handler may disable, restart or free the timer: copy it, and touch nothing of
  // the timer afterwards. A source removed during its own dispatch is simply dropped.
  TNotifyEvent handler = static_cast<TTimer*>(Self)->FOnTimer;
  GuardedCall("Timer tick", [&] { handler(static_cast<TTimer*>(Self)); });
  return G_SOURCE_CONTINUE;
}
