#pragma once
// An X display of a test's own: a virtual X server (Xvfb) of a given screen size with a real
// window manager (openbox) on it, or the bare server, stopped when the object goes. A window
// manager tells a window its frame (title bar, borders) only once the window is up; where the
// program places its windows can only be seen so, not on the offscreen platform, which knows a
// frame from the start.
//
// Started with plain process calls, without Qt's event loop, so that a test can start it before
// its QApplication and run on it.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A window the window manager manages, as it stands on the screen.
struct ManagedWindow {
    QString title;
    QRect inside; // the window's own area, in screen coordinates
    QRect frame;  // with the title bar and borders the window manager puts around it
};

class XDisplay
{
public:
    // What runs on the server besides the programs the test starts.
    enum class Manager { Openbox, None };

    explicit XDisplay(const QSize &screen, Manager manager = Manager::Openbox);
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    // Starts the server and the window manager and waits until both are up. False when either
    // is missing or does not start (tools/install-deps.sh installs both); Problem() tells why.
    // Without a window manager, the server alone.
    bool Start();
    QString Problem() const { return problem_; }
    // The display's name, ":N", for DISPLAY.
    QByteArray Name() const { return name_; }

    // The windows the window manager shows for process `pid`, with what it has told them.
    QList<ManagedWindow> WindowsOf(qint64 pid) const;

    // The display goes away under the programs on it, as at the end of a session: the server is
    // told to end, without waiting for it.
    void Lose();

private:
    bool StartServer();
    bool StartWindowManager();

    QSize screen_;
    Manager manager_;
    QTemporaryDir dir_;
    QByteArray name_;
    qint64 serverPid_ = -1;
    qint64 managerPid_ = -1;
    QString problem_;
};
