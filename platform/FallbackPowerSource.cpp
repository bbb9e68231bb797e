/*
 * Reports power status from the daemon source while it answers and from the kernel source
 * otherwise. FDaemonThere remembers which one is in use; FollowDaemon updates it and creates or
 * drops the kernel event listener to match, and the interval methods depend on it.
 */
#include "platform/FallbackPowerSource.h"

TFallbackPowerSource::TFallbackPowerSource(std::unique_ptr<IPowerSource> Daemon, std::unique_ptr<IPowerSource> Kernel,
                                           TEventsFactory Events)
    : FDaemon(std::move(Daemon)), FKernel(std::move(Kernel)), FEventsFactory(std::move(Events)) {
  FDaemon->OnChanged = [this] {
    FollowDaemon();
    Announce();
  };
  // Sets the initial state, since OnChanged fires only on later changes.
  FollowDaemon();
}

TFallbackPowerSource::~TFallbackPowerSource() {
  // The listener and the daemon's callback both capture this, so they are detached before the
  // members go.
  FEvents.reset();
  FDaemon->OnChanged = nullptr;
}

void TFallbackPowerSource::Announce() {
  if (OnChanged) OnChanged();
}

// The kernel's events matter only while the daemon is away: listening to them meanwhile
// would wake the process for figures the daemon tells anyway.
void TFallbackPowerSource::FollowDaemon() {
  TPowerStatus unused;
  FDaemonThere = FDaemon->GetStatus(unused);
  if (FDaemonThere)
    FEvents.reset();
  else if (!FEvents && FEventsFactory)
    FEvents = FEventsFactory([this] { Announce(); });
}

bool TFallbackPowerSource::GetStatus(TPowerStatus& Status) {
  const bool daemon = FDaemon->GetStatus(Status);
  if (daemon != FDaemonThere) FollowDaemon();  // a change it has not announced yet
  if (daemon) return true;
  if (!FKernel->GetStatus(Status)) return false;
  const bool charging =
      Status.BatteryFlag != TPowerStatus::FlagUnknown && (Status.BatteryFlag & TPowerStatus::FlagCharging) != 0;
  // Running without confirmed mains power, or charging, counts as moving; PollInterval and
  // PeekInterval use the value from the last kernel reading.
  FMoving = Status.ACLineStatus != TPowerStatus::ACOnline || charging;
  return true;
}

unsigned TFallbackPowerSource::PollInterval() const {
  if (FDaemonThere) return 0;
  if (FEvents && FEvents->Active()) return FMoving ? kMovingMs : kRestingMs;
  // Without working events the base class's interval applies.
  return IPowerSource::PollInterval();
}

unsigned TFallbackPowerSource::PeekInterval() const {
  if (FDaemonThere || !FMoving || !FEvents || !FEvents->Active()) return 0;
  return kPeekMs;
}

bool TFallbackPowerSource::ChargeMoved() { return !FDaemonThere && FKernel->ChargeMoved(); }
