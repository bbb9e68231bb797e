/*
 * Runs the GLib main loop and brings signals and the program's own end requests to one handler.
 * The expected order is HoldEndRequestsAtLoad, HoldEndRequests, then Run, which installs the
 * signal handlers and lets waiting signals through. Until then a watcher thread ends the process
 * if start-up keeps a signal waiting too long.
 */
#include "platform/MainLoop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <glib-unix.h>
#include <glib.h>
#include <optional>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#include <memory>

#include "platform/Guard.h"
#include "platform/Log.h"

namespace {

// Borrowed from the local owner in Run; null whenever no loop runs.
GMainLoop* gLoop = nullptr;
// Remembers a Quit made while no loop ran, so that the next Run returns at once.
bool gQuitRequested = false;
std::function<void(MainLoop::TEndCause)> gEndHandler;
bool gSignalsInstalled = false;
bool gQuitting = false;  // Quit was called while the loop ran

void CallEndHandler(MainLoop::TEndCause Cause) {
  GuardedCall("End handler", [Cause] {
    if (gEndHandler)
      gEndHandler(Cause);
    else
      MainLoop::Quit();
  });
}

// SIGTERM, SIGINT and SIGHUP are the session's and the user's end requests.
gboolean OnSignal(gpointer) {
  CallEndHandler(MainLoop::TEndCause::ecRequested);
  // Keeps the source installed, so a later signal is reported as well.
  return G_SOURCE_CONTINUE;
}

// Atomic because Run sets it while the watcher thread polls it.
std::atomic<bool> gLoopStarted{false};

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, sig);
  return set;
}

// The handlers go in before the signals are unblocked, so one that waited during start-up
// is delivered to them.
void InstallSignals() {
  if (!gSignalsInstalled) {
    gSignalsInstalled = true;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(sig, OnSignal, nullptr);
  }
  const sigset_t set = TerminationSet();
  // Changes the calling thread's mask only; threads started earlier keep theirs blocked.
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// Runs with the signals blocked; looks at (without taking) the pending ones until the loop
// starts, and ends the process when start-up keeps one waiting too long.
void WatchStartup() {
  using Clock = std::chrono::steady_clock;
  // Set at the first sighting, so the grace period counts from the signal and not from program
  // start.
  std::optional<Clock::time_point> since;
  while (!gLoopStarted) {
    sigset_t pending;
    sigpending(&pending);
    bool waiting = false;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) waiting |= sigismember(&pending, sig) == 1;
    if (waiting && !since) since = Clock::now();
    if (since && Clock::now() - *since >= std::chrono::seconds(MainLoop::StartupGraceSeconds)) {
      LogError("start-up still busy %d s after a termination signal; ending without saving",
               MainLoop::StartupGraceSeconds);
      // Skips destructors and exit handlers, which would run while the main thread is still
      // starting up.
      _exit(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

namespace MainLoop {

// Also called before this program's constructors have run, so it must not touch globals such as
// gEndHandler.
void HoldEndRequestsAtLoad() {
  const sigset_t set = TerminationSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void HoldEndRequests() {
  HoldEndRequestsAtLoad();
  // Started after blocking, because a new thread inherits the mask; unblocked, it could receive
  // the signal and end the process by default.
  std::thread(WatchStartup).detach();
}

void Run() {
  InstallSignals();
  // Set after the handlers are in, so the watcher covers the whole wait.
  gLoopStarted = true;
  if (gQuitRequested) {
    gQuitRequested = false;
    return;
  }
  const std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop(g_main_loop_new(nullptr, FALSE),
                                                                     &g_main_loop_unref);
  gLoop = loop.get();
  g_main_loop_run(gLoop);
  gLoop = nullptr;
  gQuitRequested = false;
  gQuitting = false;
}

void Quit() {
  if (gLoop) {
    g_main_loop_quit(gLoop);
    gQuitting = true;
  } else {
    gQuitRequested = true;
  }
}

// True from a Quit on a running loop until Run returns; a Quit made before Run does not show here.
bool QuitRequested() { return gQuitting; }

bool IsRunning() { return gLoop != nullptr; }

// The heap copy lives until GLib drops the source, whose destroy callback deletes it after the
// call.
void Post(std::function<void()> Work) {
  auto* job = new std::function<void()>(std::move(Work));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        GuardedCall("Posted call", *static_cast<std::function<void()>*>(data));
        return G_SOURCE_REMOVE;
      },
      job, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void SetEndHandler(std::function<void(TEndCause Cause)> Handler) { gEndHandler = std::move(Handler); }

// Runs the handler from the loop, not inside the caller, and ahead of work queued by Post.
void RequestEnd(TEndCause Cause) {
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        CallEndHandler(static_cast<TEndCause>(GPOINTER_TO_INT(data)));
        return G_SOURCE_REMOVE;
      },
      GINT_TO_POINTER(static_cast<int>(Cause)), nullptr);
}

bool Iterate(bool MayBlock) { return g_main_context_iteration(nullptr, MayBlock); }

}  // namespace MainLoop
