// The X system tray: a small window per icon, docked into the tray manager through XEmbed.
#pragma once

#include <xcb/xcb.h>

#include <functional>

#include "platform/TrayItem.h"

namespace XEmbedTray {

// The window owning the tray selection of our screen (XCB_NONE when no tray runs).
xcb_window_t Manager();
// Calls Changed on the main loop each time a tray manager arrives or goes.
void Watch(std::function<void()> Changed);

}  // namespace XEmbedTray

class TXEmbedItem : public ITrayItem {
public:
  explicit TXEmbedItem(ITrayItemOwner& Icon);
  ~TXEmbedItem() override;
  TXEmbedItem(const TXEmbedItem&) = delete;
  TXEmbedItem& operator=(const TXEmbedItem&) = delete;

  void IconChanged() override;
  void HintChanged() override;
  void TitleChanged() override;

  xcb_window_t Window() const { return FWindow; }

private:
  void HandleEvent(const xcb_generic_event_t& Event);
  void Paint();
  void ShowTooltip();
  void HideTooltip();

  ITrayItemOwner& FIcon;
  xcb_window_t FWindow = XCB_NONE;
  xcb_visualtype_t* FVisual = nullptr;
  bool FArgb = false;  // 32-bit visual: paint transparency; else paint over the parent
  int FWidth = 0;
  int FHeight = 0;
  int FHandler = 0;
  unsigned FTooltipTimer = 0;
  bool FTooltipShown = false;
  int FPointerX = 0;
  int FPointerY = 0;
};
