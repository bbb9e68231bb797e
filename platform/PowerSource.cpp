#include "platform/PowerSource.h"

#include "platform/FallbackPowerSource.h"
#include "platform/PowerSupplyUevents.h"
#include "platform/SysfsPowerSource.h"
#include "platform/UPowerSource.h"

std::uint8_t PowerLevelFlags(int Percent) {
  if (Percent > 66) return TPowerStatus::FlagHigh;
  if (Percent < 5) return TPowerStatus::FlagLow | TPowerStatus::FlagCritical;
  if (Percent < 33) return TPowerStatus::FlagLow;
  return 0;
}

std::unique_ptr<IPowerSource> CreateSystemPowerSource(const std::string& SysfsRoot) {
  return std::make_unique<TFallbackPowerSource>(
      std::make_unique<TUPowerSource>(), std::make_unique<TSysfsPowerSource>(SysfsRoot),
      [](std::function<void()> OnEvent) { return std::make_unique<TPowerSupplyUevents>(std::move(OnEvent)); });
}
