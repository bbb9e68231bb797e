// What the battery tray icon says: its tooltip and the once-per-low-period warning.
#pragma once

#include <string>

struct TBatteryHintInput {
  bool ShowTooltip = true;
  int Percent = 0;
  bool IsCharging = false;
  bool IsPlugged = false;
  std::string LifeTimeString;  // empty when the remaining time is unknown
};

// The tooltip of the battery icon for the current reading.
std::string BatteryHintText(const TBatteryHintInput& In);

// The warning's text below its headline: the remaining time when it is known
// ("1 hr 30 min remaining"), else empty.
std::string BatteryWarningBody(const std::string& LifeTimeString);

// The low-battery warning: given at most once per low period.
class TBatteryWarning {
public:
  // One check. Returns the balloon text to show, or an empty string.
  std::string Check(bool TrayVisible, bool WarningOn, int Percent, int Threshold);
  void Reset() { FDisplayed = false; }
  bool Displayed() const { return FDisplayed; }

private:
  bool FDisplayed = false;
};
