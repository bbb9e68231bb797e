#include "platform/MainLoop.h"

#include <csignal>
#include <glib-unix.h>
#include <glib.h>

#include <memory>

#include "platform/Guard.h"

namespace {

GMainLoop* gLoop = nullptr;
bool gQuitRequested = false;
std::function<void()> gTerminate;
bool gSignalsInstalled = false;

gboolean OnSignal(gpointer) {
  GuardedCall("Terminate handler", [] {
    if (gTerminate)
      gTerminate();
    else
      MainLoop::Quit();
  });
  return G_SOURCE_CONTINUE;
}

void InstallSignals() {
  if (gSignalsInstalled) return;
  gSignalsInstalled = true;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(sig, OnSignal, nullptr);
}

}  // namespace

namespace MainLoop {

void Run() {
  InstallSignals();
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
}

void Quit() {
  if (gLoop)
    g_main_loop_quit(gLoop);
  else
    gQuitRequested = true;
}

bool IsRunning() { return gLoop != nullptr; }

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

void SetTerminateHandler(std::function<void()> Handler) {
  gTerminate = std::move(Handler);
  InstallSignals();
}

bool Iterate(bool MayBlock) { return g_main_context_iteration(nullptr, MayBlock); }

}  // namespace MainLoop
