// The one main loop of the UI thread, posted work, and an orderly end when asked from outside.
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

// Why the program is asked to end from outside: the session or the user asked (logout,
// a kill request, Ctrl+C), or the display or the session bus went away under it (failures).
enum class TEndCause { ecRequested, ecDisplayLost, ecBusLost };

// Holds back end requests in the calling thread and every thread it starts later. Called
// first thing in main: a request made during start-up then waits and is delivered by Run
// like any later one, instead of ending the program half-made. Should start-up still be
// busy StartupGraceSeconds after such a request, the program ends without saving (nothing
// was changed yet), with a message on standard error.
void HoldEndRequests();
inline constexpr int StartupGraceSeconds = 5;
// Only the holding, without the watch: safe to call before any library is initialised.
void HoldEndRequestsAtLoad();

// End requests call Handler on the loop (once per request); without a handler they quit
// the loop.
void SetEndHandler(std::function<void(TEndCause Cause)> Handler);
// The backend's report of an end request (a lost display or bus): Handler runs on the loop.
void RequestEnd(TEndCause Cause);

// Runs pending events without blocking; for tests. Returns true when something ran.
bool Iterate(bool MayBlock = false);

}  // namespace MainLoop
