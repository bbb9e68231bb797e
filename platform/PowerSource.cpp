#include "platform/PowerSource.h"

#include "platform/SysfsPowerSource.h"
#include "platform/UPowerSource.h"

std::uint8_t PowerLevelFlags(int Percent) {
  if (Percent > 66) return TPowerStatus::FlagHigh;
  if (Percent < 5) return TPowerStatus::FlagLow | TPowerStatus::FlagCritical;
  if (Percent < 33) return TPowerStatus::FlagLow;
  return 0;
}

namespace {

// The daemon's figures while it runs (its estimates are smoothed), the kernel's otherwise.
class TSystemPowerSource : public IPowerSource {
public:
  bool GetStatus(TPowerStatus& Status) override {
    return FUPower.GetStatus(Status) || FSysfs.GetStatus(Status);
  }

private:
  TUPowerSource FUPower;
  TSysfsPowerSource FSysfs;
};

}  // namespace

std::unique_ptr<IPowerSource> CreateSystemPowerSource() { return std::make_unique<TSystemPowerSource>(); }
