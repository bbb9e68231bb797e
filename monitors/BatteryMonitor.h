// Follows the power status and tells when the charge, the charging state, the mains
// state or the remaining time changes. A source that announces its changes is read when
// it does; otherwise, or besides, it is polled as often as the source asks (once a second
// for a plain reader), with the source's cheap looks in between where it offers them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Classes.h"
#include "platform/PowerSource.h"

class TTimer;

class TBatteryMonitor : public TObject {
public:
  // Without a source the machine's own is used.
  explicit TBatteryMonitor(std::unique_ptr<IPowerSource> Source = nullptr);
  ~TBatteryMonitor() override;
  TBatteryMonitor(const TBatteryMonitor&) = delete;
  TBatteryMonitor& operator=(const TBatteryMonitor&) = delete;

  int Percent() const { return FPercent; }
  bool IsCharging() const { return FIsCharging; }
  bool IsPlugged() const { return FIsPlugged; }
  std::uint32_t LifeTime() const { return FLifeTime; }
  std::uint32_t FullLifeTime() const { return FFullLifeTime; }

  bool AutoRefresh() const { return FAutoRefresh; }
  // Enabling reads at once, also when already enabled.
  void SetAutoRefresh(bool Value);

  void Refresh();
  // One tick of the timer: a full reading once the source's poll interval has passed, or
  // earlier when the source's cheap look between polls finds the charge moved.
  void Tick();

  // "2 hr 5 min"; empty when the platform does not know the time (all ones).
  std::string LifeTimeString() const { return DurationText(FLifeTime); }
  std::string FullLifeTimeString() const { return DurationText(FFullLifeTime); }
  // Whole hours are not wrapped at a day: 90000 s is "25 hr 0 min".
  static std::string DurationText(std::uint32_t Seconds);

  TNotifyEvent OnChanged;

  // The polling timer; armed only while auto-refresh is on and the source asks for polls.
  // It ticks at the source's peek interval when it has one, else at its poll interval.
  const TTimer& Timer() const { return *tmrMonitor; }

private:
  std::unique_ptr<IPowerSource> FSource;
  std::unique_ptr<TTimer> tmrMonitor;
  void FollowPace();

  bool FAutoRefresh = false;
  unsigned FSinceReading = 0;  // ms of peek ticks since the last full reading
  int FPercent = 0;
  bool FIsCharging = false;
  bool FIsPlugged = false;
  std::uint32_t FLifeTime = 0;
  std::uint32_t FFullLifeTime = 0;
};
