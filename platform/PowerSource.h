// Where the power status comes from: the record the battery monitor reads, and the
// machine's own source (UPower's display device when the daemon runs, else sysfs).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// The power record in the layout the monitor expects.
struct TPowerStatus {
  static constexpr std::uint8_t ACOffline = 0, ACOnline = 1, ACUnknown = 255;
  // BatteryFlag bits
  static constexpr std::uint8_t FlagHigh = 1, FlagLow = 2, FlagCritical = 4, FlagCharging = 8,
                                FlagNoBattery = 128, FlagUnknown = 255;
  static constexpr std::uint8_t PercentUnknown = 255;
  static constexpr std::uint32_t TimeUnknown = 0xFFFFFFFFu;

  std::uint8_t ACLineStatus = ACUnknown;
  std::uint8_t BatteryFlag = FlagUnknown;
  std::uint8_t BatteryLifePercent = PercentUnknown;  // 0..100, or PercentUnknown
  std::uint32_t BatteryLifeTime = TimeUnknown;       // seconds left on battery
  std::uint32_t BatteryFullLifeTime = TimeUnknown;   // seconds a full battery lasts

  bool operator==(const TPowerStatus&) const = default;
};

// The high/low/critical bits for a percentage (no battery and charging bits excluded).
std::uint8_t PowerLevelFlags(int Percent);

class IPowerSource {
public:
  virtual ~IPowerSource() = default;
  // One reading; false when the status cannot be had (the caller keeps its last one).
  // Must not allocate when called repeatedly on an unchanged system.
  virtual bool GetStatus(TPowerStatus& Status) = 0;
  // How often a reader must poll to see every change, in ms; 0 while the source announces
  // every change itself through OnChanged. May change after a reading or an OnChanged.
  virtual unsigned PollInterval() const { return 1000; }
  // How often a cheap look between polls is worth taking, in ms (0: none), and the look
  // itself: true when the charge has moved since the last reading, so that a full reading
  // is due now rather than at the next poll.
  virtual unsigned PeekInterval() const { return 0; }
  virtual bool ChargeMoved() { return false; }
  // Called when the source learns of a change (or of a new PollInterval) by itself.
  std::function<void()> OnChanged;
};

// UPower when its daemon owns its name on the system bus, sysfs otherwise (woken by the
// kernel's power-supply events).
std::unique_ptr<IPowerSource> CreateSystemPowerSource();
