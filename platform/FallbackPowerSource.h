// The power daemon's figures while it runs (its estimates are smoothed), the kernel's
// otherwise. The daemon announces every change, its coming and its going; without it the
// kernel's power-supply events announce plugging and state changes, and a slow poll (the
// daemon's own pace) catches charge figures that move without an event, with a cheap look
// at the percentage alone in between. Without kernel events the kernel's figures are read
// every second.
#pragma once

#include <functional>
#include <memory>

#include "platform/PowerSource.h"

// Wakes a reader when the kernel's figures may have changed (the backend's event socket).
class IPowerEvents {
public:
  virtual ~IPowerEvents() = default;
  // False when no events can come (the socket could not be opened).
  virtual bool Active() const = 0;
};

class TFallbackPowerSource : public IPowerSource {
public:
  using TEventsFactory = std::function<std::unique_ptr<IPowerEvents>(std::function<void()> OnEvent)>;
  // Daemon: reads false while the daemon is away and announces every change through
  // OnChanged. Kernel: a plain reader. Events: opens the kernel's event socket, called
  // whenever the daemon is away.
  TFallbackPowerSource(std::unique_ptr<IPowerSource> Daemon, std::unique_ptr<IPowerSource> Kernel,
                       TEventsFactory Events);
  ~TFallbackPowerSource() override;
  TFallbackPowerSource(const TFallbackPowerSource&) = delete;
  TFallbackPowerSource& operator=(const TFallbackPowerSource&) = delete;

  bool GetStatus(TPowerStatus& Status) override;
  unsigned PollInterval() const override;
  unsigned PeekInterval() const override;
  bool ChargeMoved() override;

  // Poll intervals over the kernel's figures with its events: while the battery charges
  // or runs down, and while the charge rests (full, pending, or no battery at all).
  static constexpr unsigned kMovingMs = 30000, kRestingMs = 120000;
  // Batteries send no event when their percentage moves: while it moves, the kernel's
  // percentage alone is looked at this often, so a new one shows within seconds.
  static constexpr unsigned kPeekMs = 5000;

private:
  void FollowDaemon();
  void Announce();

  std::unique_ptr<IPowerSource> FDaemon;
  std::unique_ptr<IPowerSource> FKernel;
  TEventsFactory FEventsFactory;
  std::unique_ptr<IPowerEvents> FEvents;
  bool FDaemonThere = false;
  bool FMoving = true;
};
