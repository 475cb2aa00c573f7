#include "platform/ProcessEnd.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<ProcessEnd::EndAtExit> endAtExit{nullptr};
std::atomic<bool> watchdogStarted{false};
std::atomic<int> watchdogStatus{0};
// Written once to start the prepared watchdog; -1 while none is prepared.
std::atomic<int> watchdogWakeUp{-1};
std::once_flag watchdogPrepared;

std::atomic<pid_t> helperGroup{0};
std::mutex folderMutex;
std::string temporaryFolder; // guarded by folderMutex

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the watchdog is started from a signal handler");

void OnExit(int status, void *)
{
    // The handler is registered again after every attach: only its first call ends the program,
    // also when exit() is called again from inside that end.
    if (const ProcessEnd::EndAtExit end = endAtExit.exchange(nullptr))
        end(status);
    // An exit the program's end left to the libraries (from another thread, or outside the run)
    // leaves no helper behind either.
    ProcessEnd::EndHelpers();
    // The database engine takes an "interrupted" left in errno by an earlier call (a signal that
    // broke the event loop's wait) for its own and retries a call that succeeded for ever; its
    // shutdown, next in line, must not inherit one.
    errno = 0;
}

int RemoveEntry(const char *path, const struct stat *, int, struct FTW *)
{
    ::remove(path);
    return 0; // on with the rest: whatever can go, goes
}

// The watchdog's end: the process ends now, leaving nothing behind.
[[noreturn]] void EndByWatchdog()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ProcessEnd::kWatchdogMs));
    ProcessEnd::EndHelpers();
    ::_exit(watchdogStatus.load());
}

void WaitToBeStarted(int wakeUp)
{
    // Signals go to the other threads: this one only waits, then ends the process.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    char byte = 0;
    while (::read(wakeUp, &byte, 1) < 0 && errno == EINTR) {
    }
    EndByWatchdog();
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

void ProcessEnd::PrepareWatchdog()
{
    std::call_once(watchdogPrepared, [] {
        int line[2];
        if (::pipe2(line, O_CLOEXEC) != 0)
            return; // StartWatchdog starts a thread of its own then
        std::thread(WaitToBeStarted, line[0]).detach();
        watchdogWakeUp = line[1];
    });
}

void ProcessEnd::StartWatchdogFromSignal(int status)
{
    const int wakeUp = watchdogWakeUp.load();
    if (wakeUp < 0 || watchdogStarted.exchange(true))
        return;
    watchdogStatus = status;
    const char byte = 0;
    const ssize_t written = ::write(wakeUp, &byte, 1);
    (void)written;
}

void ProcessEnd::StartWatchdog(int status)
{
    if (watchdogWakeUp.load() >= 0) {
        StartWatchdogFromSignal(status);
        return;
    }
    if (watchdogStarted.exchange(true))
        return;
    watchdogStatus = status;
    std::thread(EndByWatchdog).detach();
}

void ProcessEnd::SetHelperGroup(pid_t group)
{
    helperGroup = group;
}

void ProcessEnd::SetTemporaryFolder(const std::string &path)
{
    const std::lock_guard<std::mutex> lock(folderMutex);
    temporaryFolder = path;
}

void ProcessEnd::EndHelpers()
{
    if (const pid_t group = helperGroup.exchange(0); group > 0)
        ::kill(-group, SIGKILL);
    std::string folder;
    {
        const std::lock_guard<std::mutex> lock(folderMutex);
        folder.swap(temporaryFolder);
    }
    if (!folder.empty())
        ::nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}
