#include "app/ToggleIndicators.h"
#include "platform/Translation.h"

TToggleVisibility ToggleVisibility(const TToggleOptions& Opt, bool HasNum, bool HasScroll, const TToggleKeys& Keys) {
  TToggleVisibility v;
  // Without a separate Num document the Caps icon stands for all three keys.
  v.Caps = Opt.ShowToggle && (Opt.ShowToggleCaps || !HasNum);
  if (Opt.ShowOnlyIfToggled) v.Caps = v.Caps && (HasNum ? Keys.Caps : (Keys.Caps || Keys.Num || Keys.Scroll));
  v.Num = HasNum && Opt.ShowToggle && Opt.ShowToggleNum && !(Opt.ShowOnlyIfToggled && !Keys.Num);
  v.Scroll = HasScroll && Opt.ShowToggle && Opt.ShowToggleScroll && !(Opt.ShowOnlyIfToggled && !Keys.Scroll);
  return v;
}

TToggleHints ToggleHints(const TToggleOptions& Opt, bool HasNum, bool HasScroll, const TToggleKeys& Keys) {
  TToggleHints h;
  const std::string caps = TrFormat("Caps Lock: %s", Tr(OnOffText(Keys.Caps)));
  const std::string num = TrFormat("Num Lock: %s", Tr(OnOffText(Keys.Num)));
  const std::string scroll = TrFormat("Scroll Lock: %s", Tr(OnOffText(Keys.Scroll)));
  if (!Opt.ToggleShowTooltip) {
    h.Caps = h.Num = h.Scroll = Tr("Glowdock");
  } else if (HasNum) {
    h.Caps = caps;
    h.Num = num;
    h.Scroll = scroll;
  } else {
    h.Caps = caps + "\r\n" + num + "\r\n" + scroll;
    // A theme with a Scroll document but no Num document can show the Scroll icon on
    // its own; it tells its own key rather than keeping a stale hint.
    if (HasScroll) h.Scroll = scroll;
  }
  return h;
}
