/*
 * Pins the hint texts and visibility rules of the battery and lock-key icons with plain input
 * values. The hint and visibility functions are checked from input to result, row by row or call
 * by call. TBatteryWarning keeps state between calls, so its checks form one sequence whose order
 * matters.
 */
#include <gtest/gtest.h>

#include "app/BatteryIndicator.h"
#include "app/ToggleIndicators.h"

// On battery the remaining time leads when it is known. On mains without charging, 100 reads as
// fully charged but 99 only as available.
TEST(BatteryHintText, EveryPowerState) {
  struct Case {
    TBatteryHintInput In;
    const char* Hint;
  } cases[] = {
      {{true, 87, false, false, "2 hr 5 min"}, "2 hr 5 min (87%) remaining"},
      {{true, 87, true, false, "2 hr 5 min"}, "2 hr 5 min (87%) remaining"},  // charging flag ignored on battery
      {{true, 87, false, false, ""}, "87% remaining"},                      // unknown remaining time
      {{true, 40, true, true, ""}, "Charging  (40%)..."},
      {{true, 100, true, true, ""}, "Charging  (100%)..."},
      {{true, 100, false, true, ""}, "Fully charged (100%)"},
      {{true, 99, false, true, ""}, "99% available (plugged in)"},
      {{false, 50, false, false, "1 hr 0 min"}, "Glowdock"},
      {{false, 100, false, true, ""}, "Glowdock"},
  };
  for (const auto& c : cases) EXPECT_EQ(BatteryHintText(c.In), c.Hint) << c.Hint;
}

TEST(TBatteryWarning, OncePerLowPeriod) {
  TBatteryWarning w;
  EXPECT_EQ(w.Check(true, true, 26, 25), "");
  // The limit itself counts as low: 25 against 25 warns, 26 does not.
  EXPECT_EQ(w.Check(true, true, 25, 25), "Your battery is running low (25%)");
  // Still low, but already announced, so the text stays empty until something re-arms the warning.
  EXPECT_EQ(w.Check(true, true, 24, 25), "");
  EXPECT_EQ(w.Check(true, true, 23, 25), "");
  // One reading above the limit is enough to re-arm, so the next 25 warns again.
  EXPECT_EQ(w.Check(true, true, 26, 25), "");
  EXPECT_EQ(w.Check(true, true, 25, 25), "Your battery is running low (25%)");
  // Hidden icon: state frozen, nothing shown.
  EXPECT_EQ(w.Check(false, true, 90, 25), "");
  // Still set although 90 is above the limit of 25: a reading taken while hidden does not re-arm.
  EXPECT_TRUE(w.Displayed());
  // Option off re-arms; reset re-arms.
  EXPECT_EQ(w.Check(true, false, 10, 25), "");
  EXPECT_FALSE(w.Displayed());
  EXPECT_EQ(w.Check(true, true, 40, 50), "Your battery is running low (40%)");
  w.Reset();
  EXPECT_EQ(w.Check(true, true, 40, 50), "Your battery is running low (40%)");
}

TEST(ToggleVisibility, Rules) {
  TToggleOptions on;
  on.ShowToggle = true;
  // The order is Caps, Num, Scroll, for keys and wanted visibility alike.
  const TToggleKeys none{}, caps{true, false, false}, scroll{false, false, true};
  struct Case {
    const char* Name;
    TToggleOptions Opt;
    bool HasNum, HasScroll;
    TToggleKeys Keys;
    TToggleVisibility Want;
  };
  // Each variant copies "on" and changes one option, so a differing result can be traced to that
  // option.
  TToggleOptions noCaps = on;
  noCaps.ShowToggleCaps = false;
  TToggleOptions only = on;
  only.ShowOnlyIfToggled = true;
  TToggleOptions off = on;
  off.ShowToggle = false;
  const Case cases[] = {
      {"combined icon ignores ShowToggleCaps", noCaps, false, false, none, {true, false, false}},
      {"separate docs honour ShowToggleCaps", noCaps, true, true, none, {false, true, true}},
      {"combined, only-if-toggled, all off", only, false, false, none, {false, false, false}},
      {"combined, only-if-toggled, scroll on", only, false, false, scroll, {true, false, false}},
      {"separate, only-if-toggled, caps on", only, true, true, caps, {true, false, false}},
      {"num.svg without scroll.svg", on, true, false, none, {true, true, false}},
      {"ShowToggle off", off, true, true, caps, {false, false, false}},
  };
  // With only-if-toggled, the combined icon shows when Scroll alone is on, because it stands for
  // all three keys; separate icons follow their own key, so Caps on shows Caps alone.
  for (const auto& c : cases) {
    const auto v = ToggleVisibility(c.Opt, c.HasNum, c.HasScroll, c.Keys);
    EXPECT_EQ(v.Caps, c.Want.Caps) << c.Name;
    EXPECT_EQ(v.Num, c.Want.Num) << c.Name;
    EXPECT_EQ(v.Scroll, c.Want.Scroll) << c.Name;
  }
}

TEST(ToggleHints, Texts) {
  TToggleOptions opt;
  const TToggleKeys numOnly{false, true, false}, scrollOnly{false, false, true};
  // Without a document for Num or Scroll, the Caps hint lists all three keys and the other two
  // hints have no value.
  auto h = ToggleHints(opt, false, false, numOnly);
  EXPECT_EQ(*h.Caps, "Caps Lock: Off\r\nNum Lock: On\r\nScroll Lock: Off");
  EXPECT_FALSE(h.Num.has_value());
  EXPECT_FALSE(h.Scroll.has_value());

  h = ToggleHints(opt, true, true, scrollOnly);
  EXPECT_EQ(*h.Caps, "Caps Lock: Off");
  EXPECT_EQ(*h.Num, "Num Lock: Off");
  EXPECT_EQ(*h.Scroll, "Scroll Lock: On");

  h = ToggleHints(opt, false, true, scrollOnly);  // scroll.svg without num.svg
  EXPECT_EQ(*h.Scroll, "Scroll Lock: On");
  EXPECT_FALSE(h.Num.has_value());

  opt.ToggleShowTooltip = false;
  // Turning tooltips off does not empty the hints: each icon falls back to the program name.
  h = ToggleHints(opt, true, true, scrollOnly);
  EXPECT_EQ(*h.Caps, "Glowdock");
  EXPECT_EQ(*h.Num, "Glowdock");
  EXPECT_EQ(*h.Scroll, "Glowdock");
}
