#include "forms/TrayIcon.h"

#include <algorithm>

#include "forms/HintWindow.h"
#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Notifications.h"
#include "platform/Timer.h"

namespace {

constexpr std::size_t kMaxHintChars = 127;
// How long an icon joining a StatusNotifierItem host waits for the host to read the icon
// before it joined: a host that never reads does not hold the others back for longer.
unsigned gJoinWaitMs = 500;
constexpr int kBalloonTimeoutMs = 10000;

std::string gTitle = "Glowdock";
std::vector<TTrayPixmap> gAppImages;
TTrayRenderer gAppRender;
int gDpi = 96;
std::function<void(const std::string&, TPoint)> gShowTooltip;
std::function<void()> gHideTooltip;

// The first Count characters (code points) of UTF-8 Text.
std::string CutChars(const std::string& Text, std::size_t Count) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if ((static_cast<unsigned char>(Text[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (chars++ == Count) return Text.substr(0, i);
  }
  return Text;
}

}  // namespace

// Decides where icons live (StatusNotifierItem when a watcher runs, else the XEmbed tray,
// else nowhere) and moves every shown icon when that changes.
class TTrayHost {
public:
  static TTrayHost& Get() {
    static TTrayHost host;
    return host;
  }

  void Add(TTrayIcon* Icon) {
    Start();
    FIcons.push_back(Icon);
  }
  void Remove(TTrayIcon* Icon) {
    std::erase(FIcons, Icon);
    Forget(Icon);
  }
  bool Alive(const TTrayIcon* Icon) const { return std::find(FIcons.begin(), FIcons.end(), Icon) != FIcons.end(); }

  // Icons shown in one go join together, in one ordered queue.
  void Show(TTrayIcon&) {
    if (FJoinPosted) return;
    FJoinPosted = true;
    MainLoop::Post([this] {
      FJoinPosted = false;
      Join();
    });
  }
  void Hide(TTrayIcon& Icon) {
    Icon.FItem.reset();
    Forget(&Icon);
  }

  // A host read Icon's item: the next icon may join.
  void Read(TTrayIcon& Icon) {
    if (&Icon != FAwaited) return;
    FAwaited = nullptr;
    // Not from inside the bus callback that reported the read.
    MainLoop::Post([this] {
      if (!FAwaited) JoinNext();
    });
  }

  void ForEachItem(const std::function<void(TTrayIcon&)>& Work) {
    for (TTrayIcon* icon : std::vector<TTrayIcon*>(FIcons))
      if (icon->FItem) Work(*icon);
  }

private:
  using TMode = TTrayHostKind;

  void Start() {
    if (FStarted) return;
    FStarted = true;
    TPlatformBackend& backend = PlatformBackend();
    FWatcher = backend.StatusNotifierWatcher();
    backend.WatchStatusNotifierWatcher([this](const std::string& Owner) {
      if (Owner == FWatcher) return;
      FWatcher = Owner;
      Rebuild();  // a new watcher knows none of our items
    });
    backend.WatchXEmbedTray([this] {
      if (Mode() == TMode::thXEmbed || FItemsMode == TMode::thXEmbed) Rebuild();
    });
  }

  TMode Mode() const {
    if (!FWatcher.empty()) return TMode::thStatusNotifier;
    if (PlatformBackend().XEmbedTrayRunning()) return TMode::thXEmbed;
    return TMode::thNone;
  }

  std::unique_ptr<ITrayItem> MakeItem(TTrayIcon& Icon) {
    FItemsMode = Mode();
    // Icons wait for a panel that starts later: say so once per wait, not per icon.
    if (FItemsMode == TMode::thNone && !FSaidWaiting) LogWarning("waiting for a system tray");
    FSaidWaiting = FItemsMode == TMode::thNone;
    if (FItemsMode == TMode::thNone) return nullptr;
    return PlatformBackend().CreateTrayItem(FItemsMode, Icon);
  }

  // An icon that is no longer shown (or no longer exists) leaves the queue.
  void Forget(TTrayIcon* Icon) {
    std::erase(FQueue, Icon);
    if (Icon != FAwaited) return;
    FAwaited = nullptr;
    JoinNext();
  }

  // Every shown icon leaves its host and joins the current one.
  void Rebuild() {
    for (TTrayIcon* icon : FIcons) icon->FItem.reset();
    FItemsMode = Mode();
    Join();
  }

  // Gives the host every shown icon that has no item yet. The panels place each arrival
  // first (xfce4-panel keeps that order in its list of known items, trayer packs from the
  // end), so icons join from the highest position down, and shown icons of a lower
  // position than a newcomer leave and join again after it.
  void Join() {
    std::vector<TTrayIcon*> joining;
    int highest = 0;
    for (TTrayIcon* icon : FIcons)
      if (icon->FVisible && !icon->FItem) {
        highest = joining.empty() ? icon->FPosition : std::max(highest, icon->FPosition);
        joining.push_back(icon);
      }
    if (joining.empty()) return;
    for (TTrayIcon* icon : FIcons)
      if (icon->FItem && icon->FPosition < highest) {
        icon->FItem.reset();
        joining.push_back(icon);
      }
    std::sort(joining.begin(), joining.end(), [](const TTrayIcon* A, const TTrayIcon* B) {
      if (A->FPosition != B->FPosition) return A->FPosition > B->FPosition;
      return A->FShownOrder < B->FShownOrder;
    });
    FQueue = std::move(joining);
    // An icon still waiting to be read keeps the others waiting.
    if (FAwaited && FAwaited->FItem) return;
    FAwaited = nullptr;
    JoinNext();
  }

  // Gives the host the next waiting icon. A StatusNotifierItem host fetches each item's
  // properties in turn and places the item when they arrive; items registered at once can
  // arrive out of order (xfce4-panel then also records the wrong order in its list of
  // known items, and may leave items out of its box). So the next icon joins only once the
  // host has read the one before, or after gJoinWaitMs.
  void JoinNext() {
    if (FJoinTimer) FJoinTimer->SetEnabled(false);
    while (!FQueue.empty()) {
      TTrayIcon* icon = FQueue.front();
      FQueue.erase(FQueue.begin());
      if (!icon->FVisible || icon->FItem) continue;
      icon->FItem = MakeItem(*icon);
      if (!icon->FItem || FItemsMode != TMode::thStatusNotifier || FQueue.empty()) continue;
      FAwaited = icon;
      if (!FJoinTimer) {
        FJoinTimer = std::make_unique<TTimer>();
        FJoinTimer->SetOnTimer([this](TObject*) {
          FAwaited = nullptr;
          JoinNext();
        });
      }
      FJoinTimer->SetInterval(gJoinWaitMs);
      FJoinTimer->SetEnabled(true);
      return;
    }
  }

  bool FStarted = false;
  bool FSaidWaiting = false;
  bool FJoinPosted = false;
  std::string FWatcher;  // unique name of the watcher's owner, empty when there is none
  TMode FItemsMode = TMode::thNone;
  std::vector<TTrayIcon*> FIcons;
  std::vector<TTrayIcon*> FQueue;    // shown icons waiting to join, in joining order
  TTrayIcon* FAwaited = nullptr;     // joined last; the queue waits until a host reads it
  std::unique_ptr<TTimer> FJoinTimer;
};

namespace {
std::uint64_t gShownCounter = 0;
std::uint64_t gIconCounter = 0;
}  // namespace

TTrayIcon::TTrayIcon(std::string Name, int Position)
    : FName(std::move(Name)), FPosition(Position), FSerial(++gIconCounter) {
  TTrayHost::Get().Add(this);
}

TTrayIcon::~TTrayIcon() {
  FItem.reset();
  TTrayHost::Get().Remove(this);
}

void TTrayIcon::SetIcon(std::vector<TTrayPixmap> Images, TTrayRenderer Render) {
  // The same pictures again (a redraw that changed nothing) are not announced: hosts would
  // fetch and repaint them, and the XEmbed window would be painted again.
  const bool same = Images == FImages && static_cast<bool>(Render) == static_cast<bool>(FRender);
  FImages = std::move(Images);
  FRender = std::move(Render);
  if (same) return;
  ++FPictureChanges;
  if (FItem) FItem->IconChanged();
}

void TTrayIcon::ClearIcon() { SetIcon({}, {}); }

void TTrayIcon::SetTitle(const std::string& Value) {
  if (Value == FTitle) return;
  FTitle = Value;
  if (FItem) FItem->TitleChanged();
}

void TTrayIcon::SetHint(const std::string& Value) {
  std::string hint = CutChars(Value, kMaxHintChars);
  if (hint == FHint) return;
  FHint = std::move(hint);
  if (FItem) FItem->HintChanged();
}

void TTrayIcon::ShowBalloonHint() {
  if ((FBalloonHint.empty() && FBalloonTitle.empty()) || !FVisible) return;
  const bool error = FBalloonFlags == TBalloonFlags::bfError;
  // An error stays until the user has seen it, as desktop battery warnings do.
  ShowDesktopNotification(gTitle, FBalloonTitle.empty() ? FBalloonHint : FBalloonTitle,
                          FBalloonTitle.empty() ? std::string() : FBalloonHint, error ? 0 : kBalloonTimeoutMs,
                          error ? TNotificationUrgency::nuCritical : TNotificationUrgency::nuNormal);
}

void TTrayIcon::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  if (Value) {
    FShownOrder = ++gShownCounter;
    TTrayHost::Get().Show(*this);
  } else {
    TTrayHost::Get().Hide(*this);
  }
}

TTrayPixmap TTrayIcon::PixmapForSize(int Size) const {
  if (HasIcon()) return PixmapAtSize(FImages, FRender, Size);
  return PixmapAtSize(gAppImages, gAppRender, Size);
}

std::string TTrayIcon::EffectiveHint() const { return FHint.empty() ? gTitle : FHint; }

void TTrayIcon::MouseUp(TMouseButton Button, int X, int Y) {
  // Handlers may hide or free the icon, which ends the item delivering this: run later,
  // and only if this very icon still exists (not another one made at its address).
  MainLoop::Post([this, serial = FSerial, Button, X, Y] {
    if (TTrayHost::Get().Alive(this) && FSerial == serial && OnMouseUp) OnMouseUp(this, Button, 0, X, Y);
  });
}

bool TTrayIcon::HostPossible() {
  const auto& Possible = PlatformBackend().TrayHostPossible;
  return !Possible || Possible();
}

void TTrayIcon::SetApplicationIcon(std::vector<TTrayPixmap> Images, TTrayRenderer Render) {
  gAppImages = std::move(Images);
  gAppRender = std::move(Render);
  TTrayHost::Get().ForEachItem([](TTrayIcon& Icon) {
    if (!Icon.HasIcon()) Icon.FItem->IconChanged();
  });
}

void TTrayIcon::SetApplicationTitle(const std::string& Title) {
  gTitle = Title;
  TTrayHost::Get().ForEachItem([](TTrayIcon& Icon) {
    if (Icon.FHint.empty()) Icon.FItem->HintChanged();
    if (Icon.FTitle.empty()) Icon.FItem->TitleChanged();
  });
}

const std::string& TTrayIcon::ApplicationTitle() { return gTitle; }

void TTrayIcon::SetScreenDpi(int Dpi) {
  if (Dpi <= 0 || Dpi == gDpi) return;
  gDpi = Dpi;
  TTrayHost::Get().ForEachItem([](TTrayIcon& Icon) { Icon.FItem->IconChanged(); });
}

int TTrayIcon::ScreenDpi() { return gDpi; }

void TTrayIcon::ItemRead() { TTrayHost::Get().Read(*this); }

void TTrayIcon::SetJoinWait(unsigned Milliseconds) { gJoinWaitMs = std::max(Milliseconds, 1u); }

void TTrayIcon::SetTooltipHandlers(std::function<void(const std::string& Text, TPoint At)> Show,
                                   std::function<void()> Hide) {
  gShowTooltip = std::move(Show);
  gHideTooltip = std::move(Hide);
}

bool TTrayIcon::ShowTooltip(const std::string& Text, TPoint At) {
  if (gShowTooltip)
    gShowTooltip(Text, At);
  else
    ShowHintAt(At, Text);
  return true;
}

void TTrayIcon::HideTooltip() {
  if (gHideTooltip)
    gHideTooltip();
  else
    HideHint();
}
