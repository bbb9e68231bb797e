// The power status as Windows reports it (GetSystemPowerStatus), in the program's record.
#pragma once

#include <windows.h>

#include "platform/PowerSource.h"

// The record of one SYSTEM_POWER_STATUS: the AC line, the battery flags, the percentage
// (0..100 or 255) and the two times (seconds, all ones when unknown) as Windows gives them.
TPowerStatus PowerRecord(const SYSTEM_POWER_STATUS& Status);

class TWindowsPowerSource : public IPowerSource {
public:
  using TQuery = BOOL(WINAPI*)(LPSYSTEM_POWER_STATUS);
  // Query stands in for GetSystemPowerStatus in tests.
  explicit TWindowsPowerSource(TQuery Query = GetSystemPowerStatus) : FQuery(Query) {}

  bool GetStatus(TPowerStatus& Status) override;
  // Polled once a second: Wine sends no power notifications.
  unsigned PollInterval() const override { return 1000; }

private:
  TQuery FQuery;
  bool FFailureLogged = false;
};
