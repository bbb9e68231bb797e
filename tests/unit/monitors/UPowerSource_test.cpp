/*
 * Checks the conversion of UPower's values into a power status record with a table of cases,
 * without a bus or a daemon. Each row builds its input through Values, and UPowerRecord's result
 * is compared field by field.
 */
#include <gtest/gtest.h>

#include "platform/linux/UPowerSource.h"

namespace {

// OnBattery has three settings: 1 for on battery, 0 for on mains, and a negative number when that
// answer is not available.
TUPowerValues Values(std::uint32_t Type, bool Present, std::uint32_t State, double Percentage, std::int64_t TimeToEmpty,
                     double EnergyFull, double Rate, int OnBattery) {
  TUPowerValues v;
  v.Type = Type;
  v.IsPresent = Present;
  v.State = State;
  v.Percentage = Percentage;
  v.TimeToEmpty = TimeToEmpty;
  v.EnergyFull = EnergyFull;
  v.EnergyRate = Rate;
  v.HaveOnBattery = OnBattery >= 0;
  v.OnBattery = OnBattery == 1;
  return v;
}

}  // namespace

TEST(UPowerRecord, MapsTheDisplayDevice) {
  using V = TUPowerValues;
  constexpr std::uint32_t U = TPowerStatus::TimeUnknown;
  // The percentage is rounded: 87.4 gives 87 and 20.6 gives 21. Full life comes from energy and
  // rate where both are given: 50 / 10 is 5 hours, or 18000 s. Otherwise it is scaled up from the
  // time left: 600 s at 3 % gives 600 * 100 / 3 = 20000 s. Without OnBattery the battery's state
  // decides the line status, so discharging gives 0 and fully charged gives 1.
  struct {
    const char* Name;
    TUPowerValues In;
    int AC, Flag, Percent;
    std::uint32_t Life, FullLife;
  } cases[] = {
      {"desktop", Values(0, false, 0, 0, 0, 0, 0, 0), 1, TPowerStatus::FlagNoBattery, 255, U, U},
      {"discharging", Values(V::KindBattery, true, V::StateDischarging, 87.4, 5400, 50, 10, 1), 0, 1, 87, 5400, 18000},
      {"estimate unknown", Values(V::KindBattery, true, V::StateDischarging, 60, 0, 0, 0, 1), 0, 0, 60, U, U},
      {"charging", Values(V::KindBattery, true, V::StateCharging, 20.6, 0, 50, 20, 0), 1, 2 | 8, 21, U, U},
      {"pending charge on mains", Values(V::KindBattery, true, V::StatePendingCharge, 79, 0, 50, 0, 0), 1, 1, 79, U, U},
      {"no manager: from the state", Values(V::KindBattery, true, V::StateDischarging, 3, 600, 0, 0, -1), 0, 6, 3, 600,
       20000},
      {"no manager: fully charged", Values(V::KindBattery, true, V::StateFullyCharged, 100, 0, 0, 0, -1), 1, 1, 100, U,
       U},
  };
  for (const auto& c : cases) {
    const TPowerStatus s = UPowerRecord(c.In);
    EXPECT_EQ(s.ACLineStatus, c.AC) << c.Name;
    EXPECT_EQ(s.BatteryFlag, c.Flag) << c.Name;
    EXPECT_EQ(s.BatteryLifePercent, c.Percent) << c.Name;
    EXPECT_EQ(s.BatteryLifeTime, c.Life) << c.Name;
    EXPECT_EQ(s.BatteryFullLifeTime, c.FullLife) << c.Name;
  }
}
