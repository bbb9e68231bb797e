// The kernel's power-supply events: a NETLINK_KOBJECT_UEVENT socket joined to the main
// loop that calls back when a battery or a charger changes state, comes or goes.
// Plugging in and out always sends one; charge figures may change without one.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/FallbackPowerSource.h"

class TPowerSupplyUevents : public IPowerEvents {
public:
  // Opens the kernel's event socket. Without one (no netlink, a sandbox) Active is false
  // and nothing is ever called.
  explicit TPowerSupplyUevents(std::function<void()> OnEvent);
  // Reads datagrams from Fd instead (taken over; tests feed it recorded messages). The
  // kernel's sender check does not apply to it.
  TPowerSupplyUevents(std::function<void()> OnEvent, int Fd);
  ~TPowerSupplyUevents() override;
  TPowerSupplyUevents(const TPowerSupplyUevents&) = delete;
  TPowerSupplyUevents& operator=(const TPowerSupplyUevents&) = delete;

  bool Active() const override { return FFd >= 0; }

  // Whether one datagram is a kernel event ("ACTION@DEVPATH", then KEY=VALUE fields, all
  // NUL-terminated) of the power_supply subsystem. udev's rebroadcasts are not.
  static bool IsPowerSupplyEvent(const char* Data, std::size_t Size);

private:
  void Attach();
  // Reads every waiting datagram; calls OnEvent once if any of them mattered.
  void Drain();

  std::function<void()> FOnEvent;
  int FFd = -1;
  bool FKernelOnly = true;  // accept datagrams from the kernel only
  unsigned FWatch = 0;
};
