// The one main loop of the UI thread, posted work, and orderly termination on signals.
#pragma once

#include <functional>

namespace MainLoop {

// Runs the loop until Quit. Returns at once if Quit was called before.
void Run();
void Quit();
// True between Quit and the end of Run: modal loops end early so the program can.
bool QuitRequested();
bool IsRunning();

// Queues Work to run on the loop's thread after the current event (a posted message).
void Post(std::function<void()> Work);

// Blocks SIGTERM, SIGINT and SIGHUP in the calling thread and every thread it starts
// later. Called first thing in main: a signal sent during start-up then waits and is
// delivered by Run like any later one, instead of killing the program half-made. Should
// start-up still be busy StartupGraceSeconds after such a signal, the program ends
// without saving (nothing was changed yet), with a message on standard error.
void BlockTerminationSignals();
inline constexpr int StartupGraceSeconds = 5;
// Only the blocking, without the watch: safe to call before any library is initialised
// (from an executable's .preinit_array), which narrows the window in which a signal still
// finds its default action to the dynamic loader's work.
void MaskTerminationSignals();

// SIGTERM, SIGINT and SIGHUP call Handler on the loop (once per signal); without a
// handler they quit the loop.
void SetTerminateHandler(std::function<void()> Handler);

// Runs pending events without blocking; for tests. Returns true when something ran.
bool Iterate(bool MayBlock = false);

}  // namespace MainLoop
