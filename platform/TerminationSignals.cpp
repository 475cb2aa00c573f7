#include "platform/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/ProcessEnd.h"

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the event loop.
int signalSocket[2] = {-1, -1};
TerminationSignals *instance = nullptr;

void OnSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Non-blocking: with the socket full, the requests already waiting say enough.
    const ssize_t written = ::write(signalSocket[0], &byte, 1);
    (void)written;
    // Whatever the program's thread is doing, the process ends in time: in order when the event
    // loop takes the request, without it when it cannot.
    ProcessEnd::StartWatchdogFromSignal(0);
    errno = savedErrno;
}

// A program ended by a broken pipe would end without writing its settings or closing its
// database. Caught rather than ignored: a program started from here gets the default again.
void OnBrokenPipe(int) {}

void InstallHandlers()
{
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        sigaction(s, &action, nullptr);
    struct sigaction brokenPipe = {};
    brokenPipe.sa_handler = OnBrokenPipe;
    sigemptyset(&brokenPipe.sa_mask);
    brokenPipe.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &brokenPipe, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals() : QObject(QCoreApplication::instance())
{
    // Close-on-exec: a program started from here must not hold the program's own wake-up line.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return; // no socket, no handlers: the signals keep their default action
    ::fcntl(signalSocket[0], F_SETFL, ::fcntl(signalSocket[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(signalSocket[1], F_SETFL, ::fcntl(signalSocket[1], F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::ReadSignals);
    ProcessEnd::PrepareWatchdog();
    InstallHandlers();
}

TerminationSignals::~TerminationSignals()
{
    if (notifier_) {
        for (const int s : kSignals)
            std::signal(s, SIG_DFL);
        ::close(signalSocket[0]);
        ::close(signalSocket[1]);
        signalSocket[0] = signalSocket[1] = -1;
    }
    instance = nullptr;
}

TerminationSignals *TerminationSignals::Install()
{
    if (!instance)
        instance = new TerminationSignals;
    return instance;
}

TerminationSignals *TerminationSignals::Instance()
{
    return instance;
}

void TerminationSignals::Reassert()
{
    if (instance && instance->notifier_)
        InstallHandlers();
}

void TerminationSignals::ReadSignals()
{
    unsigned char bytes[16];
    ssize_t got = 0;
    while ((got = ::read(signalSocket[1], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < got; ++i)
            emit EndRequested(bytes[i]);
    }
}
