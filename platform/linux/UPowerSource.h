// The power record from UPower's display device on the system bus. The values are read
// once at start and then kept up to date by the daemon's PropertiesChanged signals, which
// are passed on through OnChanged, as are the daemon's coming and going: a reader never
// needs to poll it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/PowerSource.h"

// What the daemon tells, as far as the record needs it.
struct TUPowerValues {
  static constexpr std::uint32_t KindBattery = 2, KindUps = 3;
  static constexpr std::uint32_t StateCharging = 1, StateDischarging = 2, StateEmpty = 3, StateFullyCharged = 4,
                                 StatePendingCharge = 5, StatePendingDischarge = 6;
  std::uint32_t Type = 0;
  bool IsPresent = false;
  std::uint32_t State = 0;
  double Percentage = 0;
  std::int64_t TimeToEmpty = 0;  // seconds, 0 when unknown
  double EnergyFull = 0;         // Wh
  double EnergyRate = 0;         // W
  bool HaveOnBattery = false;    // the daemon's OnBattery was read
  bool OnBattery = false;
};

TPowerStatus UPowerRecord(const TUPowerValues& V);

class TUPowerSource : public IPowerSource {
public:
  // SyncTimeoutMs bounds the one blocking read at start (a hung daemon); afterwards
  // everything arrives through the main loop.
  explicit TUPowerSource(int SyncTimeoutMs = 100);
  ~TUPowerSource() override;
  TUPowerSource(const TUPowerSource&) = delete;
  TUPowerSource& operator=(const TUPowerSource&) = delete;

  // The daemon runs and its display device has been read.
  bool Available() const;
  // False while not Available.
  bool GetStatus(TPowerStatus& Status) override;
  unsigned PollInterval() const override { return 0; }

  struct TImpl;

private:
  std::unique_ptr<TImpl> FImpl;
};
