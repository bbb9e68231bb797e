/*
 * Checks timers and posted calls on the real main loop, and a memory stream that needs no loop.
 * The loop turns only while a test spins it on its own thread, so handlers can change plain local
 * variables without locks. The timer tests spin until the expected tick, and two then spin on to
 * catch ticks that should not come.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Classes.h"
#include "platform/MainLoop.h"
#include "platform/Timer.h"

namespace {

// Spins the loop until Done() or the deadline.
template <class F>
void SpinUntil(F Done, int Ms = 2000) {
  // Running out of time is not reported, so the expectations after each spin must notice it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (!Done() && std::chrono::steady_clock::now() < end) MainLoop::Iterate(false);
}

}  // namespace

TEST(TTimer, TicksWhileEnabledAndStopsWhenDisabledInHandler) {
  TTimer t;
  int ticks = 0;
  t.SetInterval(5);
  t.SetOnTimer([&](TObject* Sender) {
    EXPECT_EQ(Sender, &t);
    if (++ticks == 3) t.SetEnabled(false);
  });
  SpinUntil([&] { return ticks >= 3; });
  // Never done, so this simply waits 50 ms, time for about ten more ticks at 5 ms.
  SpinUntil([] { return false; }, 50);
  EXPECT_EQ(ticks, 3);
}

TEST(TTimer, EnablingAnEnabledTimerDoesNotRestartIt) {
  TTimer t;
  t.SetEnabled(false);
  t.SetInterval(100);
  int ticks = 0;
  t.SetOnTimer([&](TObject*) { ++ticks; t.SetEnabled(false); });
  const auto start = std::chrono::steady_clock::now();
  t.SetEnabled(true);
  // Re-enable repeatedly for 60 ms: a restart each time would push the tick past 160 ms.
  SpinUntil([&] {
    t.SetEnabled(true);
    return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(60);
  });
  SpinUntil([&] { return ticks > 0; });
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(ticks, 1);
  // Due at 100 ms; the limit lies below the 160 ms of a restarted timer.
  EXPECT_LT(elapsed, std::chrono::milliseconds(150));
}

TEST(TTimer, HandlerMayDeleteItsTimer) {
  auto* t = new TTimer;
  int ticks = 0;
  t->SetInterval(1);
  // Counts first, because the delete may destroy the running lambda too.
  t->SetOnTimer([&](TObject*) { ++ticks; delete t; });
  SpinUntil([&] { return ticks > 0; });
  SpinUntil([] { return false; }, 20);
  EXPECT_EQ(ticks, 1);
}

TEST(MainLoop, PostedWorkRunsInOrderOnTheLoop) {
  std::string order;
  MainLoop::Post([&] { order += 'a'; });
  MainLoop::Post([&] { order += 'b'; });
  // Added before the loop turns: a Post that ran its call at once would give "ab0".
  order += '0';
  SpinUntil([&] { return order.size() == 3; });
  EXPECT_EQ(order, "0ab");
}

TEST(TMemoryStream, ReadWriteSeek) {
  TMemoryStream s;
  const char data[] = "abcdef";
  EXPECT_EQ(s.Write(data, 6), 6u);
  EXPECT_EQ(s.Size(), 6);
  s.SetPosition(4);
  char buf[8] = {};
  // Only 6 - 4 = 2 bytes are left; the zeroed buffer ends the string.
  EXPECT_EQ(s.Read(buf, 8), 2u);
  EXPECT_STREQ(buf, "ef");
  EXPECT_FALSE(s.ReadExact(buf, 1));
  s.SetPosition(8);  // writing past the end zero-fills the gap
  s.Write("z", 1);
  EXPECT_EQ(s.Size(), 9);
  EXPECT_EQ(s.Bytes()[6], 0);
}
