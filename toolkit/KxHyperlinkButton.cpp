/*
 * Draws a link and activates it on mouse release or the space key. Both paths meet in Activate,
 * which opens the address, reports a failure and then notifies the owner.
 */
#include "toolkit/KxHyperlinkButton.h"

#include "forms/TrayIcon.h"
#include "platform/Notifications.h"
#include "platform/Shell.h"
#include "platform/Translation.h"
#include "toolkit/PainterBase.h"

TKxHyperlinkButton::TKxHyperlinkButton() {
  SetBounds(Left(), Top(), 200, 38);
  SetTabStop(true);
  SetCursor(crHandPoint);
}

void TKxHyperlinkButton::Activate() {
  // OpenURL logs why; the user, who may have no terminal, hears of it too.
  if (!FUrl.empty() && !Shell::OpenURL(FUrl))
    ShowDesktopNotification(TTrayIcon::ApplicationTitle(), Tr("The link could not be opened"), FUrl, 10000);
  // Raised even when the address is empty or could not be opened, so the button also works with a
  // handler alone.
  if (OnClicked) OnClicked(this);
}

void TKxHyperlinkButton::Paint(TCanvas& Canvas) {
  TKxControl::Paint(Canvas);
  if (!CurrentPainter) return;
  CurrentPainter->DrawHyperlinkButton(Dpi(), Canvas, Rect(0, 0, Width(), Height()), FCaption, DrawState(),
                                      FHorizAlignment);
}

void TKxHyperlinkButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Activate();
  TKxControl::MouseUp(Button, Shift, X, Y);
}

void TKxHyperlinkButton::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  TKxControl::KeyUp(Key, Shift);
  // Key is passed by reference, so a change made to it by the base handler decides whether the
  // link opens.
  if (Key == VK_SPACE) {
    Activate();
    Invalidate();
  }
}
