#include "platform/MainLoop.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

// Runs Body in a child process and returns its wait status.
template <class F>
int InChild(F Body) {
  const pid_t Child = fork();
  if (Child == 0) _exit(Body());
  int Status = 0;
  waitpid(Child, &Status, 0);
  return Status;
}

// SIGTERM, SIGINT and SIGHUP sent while the program is still starting wait for the loop and
// reach the end handler there, as they would later.
TEST(MainLoop, SignalsDuringStartUpReachTheHandlerOnTheLoop) {
  for (int Sig : {SIGTERM, SIGINT, SIGHUP}) {
    const int Status = InChild([Sig] {
      MainLoop::HoldEndRequests();
      kill(getpid(), Sig);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));  // start-up goes on
      int Calls = 0;
      MainLoop::SetEndHandler([&Calls](MainLoop::TEndCause Cause) {
        Calls += Cause == MainLoop::TEndCause::ecRequested ? 1 : 10;
        MainLoop::Quit();
      });
      MainLoop::Run();
      return Calls == 1 ? 0 : 2;
    });
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "signal " << Sig << ", status " << Status;
  }
}

// A start-up that never reaches the loop still ends some seconds after the signal.
TEST(MainLoop, AHungStartUpEndsAfterTheGracePeriod) {
  const int Status = InChild([] {
    MainLoop::HoldEndRequests();
    kill(getpid(), SIGTERM);
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 3;
  });
  // 1: ended by the watch; 3 would be the hang running its course.
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 1) << "status " << Status;
}

}  // namespace
