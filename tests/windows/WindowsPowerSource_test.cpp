/*
 * Checks that the power source passes on what Windows reports, and how it behaves when the query
 * fails. Most of the control runs through two globals: gFake decides what FakeQuery answers, and
 * gLines gathers what Collect receives as the log sink. The tests that pass no query function read
 * the system's real answer, so they check ranges, or the fixed battery a script sets up.
 */
#include "platform/windows/WindowsPowerSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace {

// What the fake GetSystemPowerStatus reports next; Ok false makes it fail.
struct {
  bool Ok = true;
  SYSTEM_POWER_STATUS Status{};
} gFake;

// Has the signature of GetSystemPowerStatus so that it can take its place. On failure it sets the
// last error and leaves Status untouched.
BOOL WINAPI FakeQuery(LPSYSTEM_POWER_STATUS Status) {
  if (!gFake.Ok) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  *Status = gFake.Status;
  return TRUE;
}

std::vector<std::string> gLines;
void Collect(TLogLevel, const char* Line) { gLines.emplace_back(Line); }

TEST(WindowsPowerSource, ReadingsKeepWindowsCodes) {
  struct Case {
    const char* What;
    SYSTEM_POWER_STATUS Status;
  };
  // AC line, battery flag, percent, (SystemStatusFlag), life time, full life time.
  const Case cases[] = {
      {"desktop without a battery", {1, 128, 255, 0, 0xFFFFFFFF, 0xFFFFFFFF}},
      {"charging, time unknown", {1, 8 | 1, 80, 0, 0xFFFFFFFF, 0xFFFFFFFF}},
      {"discharging", {0, 2, 57, 1, 5400, 12600}},
      {"unknown AC line and battery", {255, 255, 255, 0, 0xFFFFFFFF, 0xFFFFFFFF}},
  };
  TWindowsPowerSource source(FakeQuery);
  for (const Case& c : cases) {
    // Sets Ok as well, so the loop does not depend on what an earlier test left behind.
    gFake = {true, c.Status};
    TPowerStatus record;
    ASSERT_TRUE(source.GetStatus(record)) << c.What;
    // 255 and 0xFFFFFFFF are Windows' marks for unknown and must arrive unchanged, not as 0 or a
    // guess.
    EXPECT_EQ(record.ACLineStatus, c.Status.ACLineStatus) << c.What;
    EXPECT_EQ(record.BatteryFlag, c.Status.BatteryFlag) << c.What;
    EXPECT_EQ(record.BatteryLifePercent, c.Status.BatteryLifePercent) << c.What;
    EXPECT_EQ(record.BatteryLifeTime, c.Status.BatteryLifeTime) << c.What;
    EXPECT_EQ(record.BatteryFullLifeTime, c.Status.BatteryFullLifeTime) << c.What;
  }
  EXPECT_EQ(source.PollInterval(), 1000u);
}

TEST(WindowsPowerSource, AFailedQueryKeepsTheLastReadingAndIsLoggedOncePerOutage) {
  SetLogSink(Collect);
  gLines.clear();
  TWindowsPowerSource source(FakeQuery);
  TPowerStatus record;
  // A recognisable value: if the failing calls wrote to the record, 42 would be lost.
  record.BatteryLifePercent = 42;
  gFake.Ok = false;
  EXPECT_FALSE(source.GetStatus(record));
  EXPECT_FALSE(source.GetStatus(record));
  EXPECT_EQ(record.BatteryLifePercent, 42);
  // Two failures in a row belong to one outage and give one line.
  ASSERT_EQ(gLines.size(), 1u);
  EXPECT_NE(gLines[0].find("GetSystemPowerStatus"), std::string::npos);

  // A good reading ends the outage, so the failure after it is logged again: 1 + 1 = 2 lines.
  gFake = {true, {0, 2, 57, 0, 5400, 12600}};
  EXPECT_TRUE(source.GetStatus(record));
  gFake.Ok = false;
  EXPECT_FALSE(source.GetStatus(record));
  EXPECT_EQ(gLines.size(), 2u);
  // The sink and gFake outlive this test, so both go back to their normal state.
  SetLogSink(nullptr);
  gFake.Ok = true;
}

// Wine answers from /sys/class/power_supply; whatever the machine has, the answer is in range.
TEST(WindowsPowerSource, TheSystemsOwnAnswer) {
  TWindowsPowerSource source;
  TPowerStatus record;
  ASSERT_TRUE(source.GetStatus(record));
  // The int cast makes a byte-sized field print as a number instead of a character.
  EXPECT_TRUE(record.ACLineStatus <= 1 || record.ACLineStatus == 255) << int(record.ACLineStatus);
  EXPECT_TRUE(record.BatteryLifePercent <= 100 || record.BatteryLifePercent == 255) << int(record.BatteryLifePercent);
}

}  // namespace

namespace {

// Run by fake-battery.sh over a fake /sys/class/power_supply: 57 %, discharging, no mains.
TEST(WindowsPowerSource, AFakeBatteryThroughWine) {
  if (!std::getenv("GLOWDOCK_FAKE_BATTERY")) GTEST_SKIP() << "runs under fake-battery.sh";
  TWindowsPowerSource source;
  TPowerStatus record;
  ASSERT_TRUE(source.GetStatus(record));
  EXPECT_EQ(record.ACLineStatus, TPowerStatus::ACOffline);
  EXPECT_EQ(record.BatteryLifePercent, 57);
  // Tests single bits, because others in the flag depend on the charge level.
  EXPECT_FALSE(record.BatteryFlag & TPowerStatus::FlagCharging);
  EXPECT_FALSE(record.BatteryFlag & TPowerStatus::FlagNoBattery);
}

}  // namespace
