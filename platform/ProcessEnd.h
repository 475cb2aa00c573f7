#pragma once
// The end of the process where it does not come through the program's own order.
//
// A library may end the process with exit() in the middle of a run: Qt's X11 platform does when
// its connection to the display breaks, as at a logout. exit() runs the exit handlers newest
// first, and the database client library's own handler shuts its engine down with the database
// still attached. The program's handler, kept first in line, ends the program in order before
// that.
//
// An end that hangs is cut short by the watchdog: once started, it ends the process after
// kWatchdogMs at the latest.

namespace ProcessEnd {

// What the program's exit handler does, given exit()'s status. It runs once, on the first exit
// handler call; when it returns (and while none is set) the exit goes on through the libraries'
// handlers.
using EndAtExit = void (*)(int status);
void SetEndAtExit(EndAtExit end);

// Puts the program's exit handler before every exit handler registered so far. Call it after a
// library that registers handlers of its own was loaded: the database client library loads its
// engine and plugins when it attaches a database.
void RunFirstAtExit();

// How long the end of the process may take before the watchdog ends it.
inline constexpr int kWatchdogMs = 3000;

// From now on the process ends within kWatchdogMs: if it still runs then, it ends with
// _exit(status). Later calls change nothing.
void StartWatchdog(int status);

} // namespace ProcessEnd
