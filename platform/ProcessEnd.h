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
// kWatchdogMs at the latest, whatever the program's thread is stuck in (a database server that
// no longer answers, say).
//
// What the program started and must not leave behind (a helper program's process group and the
// folder it works in) is ended and removed by every end of the process: the program's own, an
// exit() from a library, and the watchdog's.

#include <string>
#include <sys/types.h>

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

// From now on the process ends within kWatchdogMs: if it still runs then, the helpers are ended
// and the process ends with _exit(status). Later calls change nothing.
void StartWatchdog(int status);

// Starts the watchdog's own thread, waiting to be started, so that a signal handler can start it
// (StartWatchdogFromSignal). Later calls change nothing.
void PrepareWatchdog();
// StartWatchdog for a signal handler: only async-signal-safe calls. Does nothing unless
// PrepareWatchdog ran.
void StartWatchdogFromSignal(int status);

// The process group of a helper program (its leader's process number), 0 for none: killed by
// every end of the process.
void SetHelperGroup(pid_t group);
// A folder of the program's own (its path in the file system's encoding), empty for none:
// removed with all it holds by every end of the process.
void SetTemporaryFolder(const std::string &path);
// Kills the helper group and removes the folder now, and forgets both.
void EndHelpers();

} // namespace ProcessEnd
