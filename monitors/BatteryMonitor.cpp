#include "monitors/BatteryMonitor.h"

#include <algorithm>

#include "platform/Timer.h"
#include "platform/Translation.h"

TBatteryMonitor::TBatteryMonitor(std::unique_ptr<IPowerSource> Source)
    : FSource(Source ? std::move(Source) : CreateSystemPowerSource()), tmrMonitor(std::make_unique<TTimer>()) {
  tmrMonitor->SetEnabled(false);
  tmrMonitor->SetInterval(1000);
  tmrMonitor->SetOnTimer([this](TObject*) { Tick(); });
  // An announced change is read at once; a switched-off monitor ignores it as it ignores
  // the clock.
  FSource->OnChanged = [this] {
    if (FAutoRefresh) Refresh();
  };
}

TBatteryMonitor::~TBatteryMonitor() { FSource->OnChanged = nullptr; }

void TBatteryMonitor::SetAutoRefresh(bool Value) {
  FAutoRefresh = Value;
  FollowPace();
  if (FAutoRefresh) Refresh();
}

void TBatteryMonitor::FollowPace() {
  const unsigned peek = FSource->PeekInterval(), poll = FSource->PollInterval();
  tmrMonitor->SetPace(FAutoRefresh, peek > 0 && poll > 0 ? std::min(peek, poll) : poll);
}

void TBatteryMonitor::Tick() {
  const unsigned peek = FSource->PeekInterval(), poll = FSource->PollInterval();
  if (peek > 0 && poll > 0 && peek < poll) {
    FSinceReading += peek;
    if (FSinceReading < poll && !FSource->ChargeMoved()) return;
  }
  Refresh();
}

void TBatteryMonitor::Refresh() {
  FSinceReading = 0;
  TPowerStatus s;
  const bool ok = FSource->GetStatus(s);
  // The source may ask for another pace after a reading (its event source came or went,
  // the battery began or stopped moving).
  FollowPace();
  if (!ok) return;
  const bool plugged = s.ACLineStatus == TPowerStatus::ACOnline;
  // 255 is "flags unknown", not every flag at once.
  const bool charging = s.BatteryFlag != TPowerStatus::FlagUnknown && (s.BatteryFlag & TPowerStatus::FlagCharging) != 0;
  const int percent = std::min<int>(s.BatteryLifePercent, 100);
  const std::uint32_t lifeTime = s.BatteryLifeTime;
  // The full-charge time follows along but is no reason to redraw.
  FFullLifeTime = s.BatteryFullLifeTime;
  if (percent == FPercent && charging == FIsCharging && plugged == FIsPlugged && lifeTime == FLifeTime) return;
  FPercent = percent;
  FIsCharging = charging;
  FIsPlugged = plugged;
  FLifeTime = lifeTime;
  if (OnChanged) OnChanged(this);
}

std::string TBatteryMonitor::DurationText(std::uint32_t Seconds) {
  if (Seconds == TPowerStatus::TimeUnknown) return {};
  return TrFormat("%d hr %d min", Seconds / 3600, Seconds / 60 % 60);
}
