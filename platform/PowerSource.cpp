/*
 * Sorts a charge percentage into level flags; 33 to 66 gives none.
 */
#include "platform/PowerSource.h"

std::uint8_t PowerLevelFlags(int Percent) {
  if (Percent > 66) return TPowerStatus::FlagHigh;
  if (Percent < 5) return TPowerStatus::FlagLow | TPowerStatus::FlagCritical;
  if (Percent < 33) return TPowerStatus::FlagLow;
  return 0;
}
