// A command object (the VCL action): caption, shortcut text, visibility and Execute.
#pragma once

#include <string>

#include "platform/Classes.h"

class TAction : public TObject {
public:
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  const std::string& ShortCut() const { return FShortCut; }
  void SetShortCut(const std::string& Value) { FShortCut = Value; }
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
  std::string FShortCut;
  bool FVisible = true;
  bool FEnabled = true;
};
