#pragma once

// What /proc tells about another process the tests started.

#include <QtGlobal>

// The signals the process has handlers for (bit n-1 for signal n); 0 when it is gone.
quint64 CaughtSignals(qint64 pid);
bool Catches(qint64 pid, int signalNumber);

// Whether the process still runs: one that is gone or waits only to be collected (a zombie) does not.
bool Runs(qint64 pid);

// The processor time the process has used, in clock ticks (user and system); -1 when it is gone.
qint64 CpuTicks(qint64 pid);

// Waits until the process has used no processor time for a while: start-up is through (on a busy
// machine the first attach of the database alone can take more than a second) and it waits for
// the grower in its message loop. False when it is gone or still busy after `timeoutMs`.
bool WaitUntilIdle(qint64 pid, int timeoutMs = 30000);
