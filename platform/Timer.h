// TTimer with VCL semantics: it ticks while Enabled, Interval > 0 and OnTimer is set.
// Enabling a timer that is already enabled does not restart it; changing Interval does.
#pragma once

#include "platform/Classes.h"

class TTimer : public TObject {
public:
  TTimer() = default;
  ~TTimer() override;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned Milliseconds);
  void SetOnTimer(TNotifyEvent Handler);
  // Ticks every Milliseconds while Run is true; 0 milliseconds stops it. A running timer
  // that keeps its interval is not restarted.
  void SetPace(bool Run, unsigned Milliseconds) {
    if (Milliseconds > 0) SetInterval(Milliseconds);
    SetEnabled(Run && Milliseconds > 0);
  }

private:
  void UpdateTimer();
  void Stop();
  static int Tick(void* Self);

  bool FEnabled = true;
  unsigned FInterval = 1000;
  TNotifyEvent FOnTimer;
  unsigned FSource = 0;
};
