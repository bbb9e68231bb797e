#include "app/BatteryIndicator.h"

std::string BatteryHintText(const TBatteryHintInput& In) {
  const std::string pct = std::to_string(In.Percent);
  if (!In.ShowTooltip) return "Glowdock";
  if (!In.IsPlugged) {
    // Without an estimate there is no time to tell; the percentage alone stays true.
    if (In.LifeTimeString.empty()) return pct + "% remaining";
    return In.LifeTimeString + " (" + pct + "%) remaining";
  }
  if (In.IsCharging) return "Charging  (" + pct + "%)...";
  if (In.Percent >= 100) return "Fully charged (100%)";
  return pct + "% available (plugged in)";
}

std::string BatteryWarningBody(const std::string& LifeTimeString) {
  return LifeTimeString.empty() ? std::string() : LifeTimeString + " remaining";
}

std::string TBatteryWarning::Check(bool TrayVisible, bool WarningOn, int Percent, int Threshold) {
  if (!TrayVisible) return {};
  if (!WarningOn || Percent > Threshold) {
    FDisplayed = false;
    return {};
  }
  if (FDisplayed) return {};
  FDisplayed = true;
  return "Your battery is running low (" + std::to_string(Percent) + "%)";
}
