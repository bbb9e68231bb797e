// A notification-area icon: picture, tooltip, balloon, visibility and mouse-up, shown as a
// StatusNotifierItem when a watcher owns its name on the session bus, else docked in the
// X system tray through XEmbed. Hosts are followed as they come and go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Input.h"
#include "platform/TrayItem.h"
#include "platform/TrayMenu.h"
#include "platform/TrayPixmap.h"
#include "platform/Types.h"

// X and Y are the pointer's screen position at the click.
using TTrayMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

class TTrayHost;

// The balloon's icon (the VCL flags); bfError also makes it stay until dismissed.
enum class TBalloonFlags { bfNone, bfInfo, bfWarning, bfError };

class TTrayIcon : public TObject, public ITrayItemOwner {
public:
  // Name identifies the icon to the desktop (its item Id is "glowdock-" + Name); it must
  // be unique in the process and stay the same between runs. Position orders the icons in
  // the panel, lower to the left.
  explicit TTrayIcon(std::string Name, int Position = 0);
  ~TTrayIcon() override;
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  const std::string& Name() const override { return FName; }
  int Position() const { return FPosition; }

  // The picture: decoded images of one or more sizes (the host gets the size nearest to
  // what it needs), and optionally a renderer that draws the picture at any exact size.
  // The renderer is kept until the next SetIcon/ClearIcon and may be called at any time
  // until then (a host that resizes its slot, a DPI change), so it must capture values,
  // not objects that can go away. A pixmap it returns empty falls back to Images.
  // Images equal to the current ones change nothing the host sees and are not announced.
  void SetIcon(std::vector<TTrayPixmap> Images, TTrayRenderer Render = {});
  // No image of its own: the icon shows the application icon.
  void ClearIcon();
  bool HasIcon() const { return !FImages.empty() || static_cast<bool>(FRender); }
  // How often the picture has changed (each change is announced to the host).
  unsigned PictureChanges() const { return FPictureChanges; }

  // The item's name for screen readers and a panel's list of items ("Glowdock battery");
  // empty names it by the application title.
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value);

  // Tooltip; cut to 127 characters. Empty shows the application title.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);

  // Balloon: ShowBalloonHint sends a desktop notification from the application title:
  // BalloonTitle as its summary and BalloonHint as its text, or BalloonHint as the summary
  // when there is no title; 10 s, or until dismissed with bfError (critical urgency).
  // Nothing happens when both are empty, while the icon is hidden, or when no
  // notification server runs.
  const std::string& BalloonHint() const { return FBalloonHint; }
  void SetBalloonHint(const std::string& Value) { FBalloonHint = Value; }
  const std::string& BalloonTitle() const { return FBalloonTitle; }
  void SetBalloonTitle(const std::string& Value) { FBalloonTitle = Value; }
  TBalloonFlags BalloonFlags() const { return FBalloonFlags; }
  void SetBalloonFlags(TBalloonFlags Value) { FBalloonFlags = Value; }
  void ShowBalloonHint();

  // A shown icon joins the notification area when the main loop next runs, together with
  // every icon shown meanwhile; a hidden icon leaves it at once.
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  // Left = primary activation, middle = secondary activation, right = context menu.
  TTrayMouseEvent OnMouseUp;
  // The menu for hosts that draw it themselves from the bus and never report a right
  // click; set before the icon is first shown. Hosts that report the click get OnMouseUp.
  TTrayMenuProvider OnGetMenu;

  // False when nothing could ever show an icon: neither an X display nor a session bus.
  static bool HostPossible();

  // Application-wide settings, set once at start-up (and on a DPI change).
  // The picture of icons without an image of their own.
  static void SetApplicationIcon(std::vector<TTrayPixmap> Images, TTrayRenderer Render = {});
  // The tooltip of icons without a hint and the sender of balloons; default "Glowdock".
  static void SetApplicationTitle(const std::string& Title);
  static const std::string& ApplicationTitle();
  // Pixels per inch of the desktop; icon sizes offered to hosts scale with it (default 96).
  static void SetScreenDpi(int Dpi);
  // How long a joining icon waits for the host to read the one before (tests shorten or
  // lengthen it).
  static void SetJoinWait(unsigned Milliseconds);
  static int ScreenDpi();
  // The XEmbed tray has no tooltips of its own: Hint is shown at the pointer on hover and
  // hidden when the pointer leaves, by these handlers, or without them in the process's
  // hint window (forms/HintWindow.h; install its class to style it).
  static void SetTooltipHandlers(std::function<void(const std::string& Text, TPoint At)> Show,
                                 std::function<void()> Hide);

  // The picture a host of the given pixel size should show (exact size when a renderer
  // is available, else the nearest image scaled); the application icon when the icon has
  // none. Used by the tray backends.
  TTrayPixmap PixmapForSize(int Size) const override;
  // The tooltip text as shown (the application title when Hint is empty).
  std::string EffectiveHint() const override;
  // Called by the backends when a button is released on the icon; OnMouseUp runs from
  // the main loop right after, unless the icon is freed before.
  void MouseUp(TMouseButton Button, int X, int Y) override;
  // The tooltip handlers, for the backends; ShowTooltip tells whether a tooltip shows.
  static bool ShowTooltip(const std::string& Text, TPoint At);
  static void HideTooltip();

  // The application-wide settings above, as the tray backends read them.
  std::string ItemTitle() const override { return FTitle.empty() ? ApplicationTitle() : FTitle; }
  int ItemDpi() const override { return ScreenDpi(); }
  bool ShowItemTooltip(const std::string& Text, TPoint At) override { return ShowTooltip(Text, At); }
  void HideItemTooltip() override { HideTooltip(); }
  bool HasMenu() const override { return static_cast<bool>(OnGetMenu); }
  std::vector<TTrayMenuItem> MenuItems() override { return OnGetMenu ? OnGetMenu() : std::vector<TTrayMenuItem>{}; }
  void ItemRead() override;

private:
  friend class TTrayHost;
  std::string FName;
  int FPosition;
  std::uint64_t FSerial;  // tells icons apart that live at the same address in turn
  std::vector<TTrayPixmap> FImages;
  TTrayRenderer FRender;
  unsigned FPictureChanges = 0;
  std::string FTitle;
  std::string FHint;
  std::string FBalloonHint;
  std::string FBalloonTitle;
  TBalloonFlags FBalloonFlags = TBalloonFlags::bfNone;
  bool FVisible = false;
  std::uint64_t FShownOrder = 0;  // when it last became visible: the order among equal positions
  std::unique_ptr<ITrayItem> FItem;
};
