// A command object (the VCL action): caption, shortcut, visibility and Execute.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Classes.h"

// Low byte: the virtual-key code; 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt. 0 is none.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;

class TAction : public TObject {
public:
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  // A disabled action shows greyed and does not execute from a menu.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  // Runs OnExecute; false when none is assigned.
  bool Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
  }

  TNotifyEvent OnExecute;

private:
  std::string FCaption;
  TShortCut FShortCut = 0;
  bool FVisible = true;
  bool FEnabled = true;
};
