/*
 * Turns one battery reading into tooltip and balloon texts; only the warning check keeps state
 * between calls, one flag that silences repeats.
 */
#include "app/BatteryIndicator.h"
#include "platform/Translation.h"

std::string BatteryHintText(const TBatteryHintInput& In) {
  if (!In.ShowTooltip) return Tr("Glowdock");
  if (!In.IsPlugged) {
    // Without an estimate there is no time to tell; the percentage alone stays true.
    if (In.LifeTimeString.empty()) return TrFormat("%d%% remaining", In.Percent);
    return TrFormat("%s (%d%%) remaining", In.LifeTimeString, In.Percent);
  }
  if (In.IsCharging) return TrFormat("Charging  (%d%%)...", In.Percent);
  if (In.Percent >= 100) return Tr("Fully charged (100%)");
  return TrFormat("%d%% available (plugged in)", In.Percent);
}

std::string BatteryWarningBody(const std::string& LifeTimeString) {
  return LifeTimeString.empty() ? std::string() : TrFormat("%s remaining", LifeTimeString);
}

std::string TBatteryWarning::Check(bool TrayVisible, bool WarningOn, int Percent, int Threshold) {
  // A hidden icon leaves the flag as it was, so hiding and showing it within one low period does
  // not warn twice.
  if (!TrayVisible) return {};
  // A charge equal to the threshold still warns: with 20, a reading of 21 rearms the warning.
  if (!WarningOn || Percent > Threshold) {
    FDisplayed = false;
    return {};
  }
  if (FDisplayed) return {};
  FDisplayed = true;
  return TrFormat("Your battery is running low (%d%%)", Percent);
}
