#include "platform/ProcessEnd.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<ProcessEnd::EndAtExit> endAtExit{nullptr};
std::atomic<bool> watchdogStarted{false};

void OnExit(int status, void *)
{
    // The handler is registered again after every attach: only its first call ends the program,
    // also when exit() is called again from inside that end.
    if (const ProcessEnd::EndAtExit end = endAtExit.exchange(nullptr))
        end(status);
    // The database engine takes an "interrupted" left in errno by an earlier call (a signal that
    // broke the event loop's wait) for its own and retries a call that succeeded for ever; its
    // shutdown, next in line, must not inherit one.
    errno = 0;
}

} // namespace

void ProcessEnd::SetEndAtExit(EndAtExit end)
{
    endAtExit = end;
}

void ProcessEnd::RunFirstAtExit()
{
    on_exit(OnExit, nullptr);
}

void ProcessEnd::StartWatchdog(int status)
{
    if (watchdogStarted.exchange(true))
        return;
    std::thread([status] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kWatchdogMs));
        ::_exit(status);
    }).detach();
}
