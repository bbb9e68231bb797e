// One icon's presence in a tray host (a StatusNotifierItem or a docked XEmbed window).
// Created when the icon is shown in a host, destroyed when it leaves it.
#pragma once

class ITrayItem {
public:
  virtual ~ITrayItem() = default;
  virtual void IconChanged() = 0;
  virtual void HintChanged() = 0;
};
