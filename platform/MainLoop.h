// The one main loop of the UI thread, posted work, and orderly termination on signals.
#pragma once

#include <functional>

namespace MainLoop {

// Runs the loop until Quit. Returns at once if Quit was called before.
void Run();
void Quit();
bool IsRunning();

// Queues Work to run on the loop's thread after the current event (a posted message).
void Post(std::function<void()> Work);

// SIGTERM, SIGINT and SIGHUP call Handler on the loop (once per signal); without a
// handler they quit the loop.
void SetTerminateHandler(std::function<void()> Handler);

// Runs pending events without blocking; for tests. Returns true when something ran.
bool Iterate(bool MayBlock = false);

}  // namespace MainLoop
