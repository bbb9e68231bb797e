// One icon's presence in a tray host (a StatusNotifierItem or a docked XEmbed window).
// Created when the icon is shown in a host, destroyed when it leaves it.
#pragma once

#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/TrayMenu.h"
#include "platform/TrayPixmap.h"

// Where the icons of the process live.
enum class TTrayHostKind { thNone, thStatusNotifier, thXEmbed };

class ITrayItem {
public:
  virtual ~ITrayItem() = default;
  virtual void IconChanged() = 0;
  virtual void HintChanged() = 0;
  virtual void TitleChanged() = 0;
};

// The icon behind a tray item: what the item shows, and where its clicks and hovers go.
class ITrayItemOwner {
public:
  virtual ~ITrayItemOwner() = default;
  // Identifies the icon to the desktop between runs.
  virtual const std::string& Name() const = 0;
  virtual TTrayPixmap PixmapForSize(int Size) const = 0;
  virtual std::string EffectiveHint() const = 0;
  virtual void MouseUp(TMouseButton Button, int X, int Y) = 0;
  // The name of the item for screen readers and a panel's list of items; application-wide:
  // the DPI their sizes follow, and the tooltip shown for hosts that have none of their own
  // (ShowItemTooltip tells whether one shows).
  virtual std::string ItemTitle() const = 0;
  virtual int ItemDpi() const = 0;
  virtual bool ShowItemTooltip(const std::string& Text, TPoint At) = 0;
  virtual void HideItemTooltip() = 0;
  // The menu for hosts that draw it from the bus: whether there is one (asked when the item
  // is made), and its entries (asked each time a host is about to show it).
  virtual bool HasMenu() const { return false; }
  virtual std::vector<TTrayMenuItem> MenuItems() { return {}; }
  // A host read the item for the first time: it knows the item now.
  virtual void ItemRead() {}
};
