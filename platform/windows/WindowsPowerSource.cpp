/*
 * Takes one reading from Windows through a replaceable query function and copies it field by field
 * into the program's record. The copy involves no translation, which holds only while both sides
 * use the same codes; the assertions stop the build if they ever differ. Between calls just one
 * flag is kept, to hold back repeated warnings.
 */
#include "platform/windows/WindowsPowerSource.h"

#include "platform/Log.h"

// The record keeps Windows' own codes, so a reading is copied as it is.
static_assert(TPowerStatus::ACOffline == AC_LINE_OFFLINE && TPowerStatus::ACOnline == AC_LINE_ONLINE &&
              TPowerStatus::ACUnknown == AC_LINE_UNKNOWN);
static_assert(TPowerStatus::FlagHigh == BATTERY_FLAG_HIGH && TPowerStatus::FlagLow == BATTERY_FLAG_LOW &&
              TPowerStatus::FlagCritical == BATTERY_FLAG_CRITICAL &&
              TPowerStatus::FlagCharging == BATTERY_FLAG_CHARGING &&
              TPowerStatus::FlagNoBattery == BATTERY_FLAG_NO_BATTERY &&
              TPowerStatus::FlagUnknown == BATTERY_FLAG_UNKNOWN);
static_assert(TPowerStatus::PercentUnknown == BATTERY_PERCENTAGE_UNKNOWN &&
              TPowerStatus::TimeUnknown == BATTERY_LIFE_UNKNOWN);

TPowerStatus PowerRecord(const SYSTEM_POWER_STATUS& Status) {
  TPowerStatus record;
  record.ACLineStatus = Status.ACLineStatus;
  record.BatteryFlag = Status.BatteryFlag;
  record.BatteryLifePercent = Status.BatteryLifePercent;
  record.BatteryLifeTime = Status.BatteryLifeTime;
  record.BatteryFullLifeTime = Status.BatteryFullLifeTime;
  return record;
}

bool TWindowsPowerSource::GetStatus(TPowerStatus& Status) {
  SYSTEM_POWER_STATUS status{};
  // On failure the caller's Status is left as it was.
  if (!FQuery(&status)) {
    // Polled every second: one line, not one a second.
    if (!FFailureLogged) LogWarning("GetSystemPowerStatus failed (error %lu)", GetLastError());
    FFailureLogged = true;
    return false;
  }
  // A success arms the warning again, so a later run of failures is logged once more.
  FFailureLogged = false;
  Status = PowerRecord(status);
  return true;
}
