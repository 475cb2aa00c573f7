#pragma once
// The requests from outside to end the program: SIGTERM (a logout, a shutdown, kill), SIGINT
// (Ctrl+C in the terminal that started it) and SIGHUP (that terminal closed). The handler writes
// the signal's number into a socket; the event loop reads it there and emits EndRequested, so the
// program ends through its ordinary code, never inside a signal handler. The handler also starts
// the watchdog (platform/ProcessEnd) at once: when the program's thread is stuck (in a call to a
// database server that no longer answers) and never reads the socket, the process still ends
// within the watchdog's time.
//
// SIGPIPE, a write to a connection whose other end is gone (the display's, at a logout), never
// ends the program: the write fails, and the program's end goes the way that failure leads.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Creates the one watcher, prepares the watchdog and installs the handlers; needs the
    // application object. Later calls return the same watcher.
    static TerminationSignals *Install();
    // The watcher, or nullptr before Install.
    static TerminationSignals *Instance();

    // Puts the handlers back in place. The database client library installs handlers of its own
    // for these signals when it first attaches a database; those would swallow the signals and
    // drop the connection behind the program's back. Does nothing before Install.
    static void Reassert();

    ~TerminationSignals() override;

signals:
    void EndRequested(int signalNumber);

private:
    TerminationSignals();
    void ReadSignals();

    QSocketNotifier *notifier_ = nullptr;
};
