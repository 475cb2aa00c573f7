/*
 * Runs an X display for a test: Xvfb on a free display number, optionally with openbox on it, both
 * spawned as children with their logs in a temporary folder and stopped on destruction, the
 * manager first. WindowsOf connects to the display through xcb and lists the managed windows a
 * given process owns, with their inner and framed rectangles. Lose ends the server while the
 * object still exists.
 */
#include "tests/support/XDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

// The process environment, which EnvironmentWith copies.
extern char **environ;

namespace {

// Both may take long on a busy machine.
constexpr int kStartTimeoutMs = 60000;

// Starts `arguments` (the program first) with `environment`, its output into `log`; -1 when it
// cannot be started.
qint64 Spawn(const QList<QByteArray> &arguments, const QList<QByteArray> &environment,
             const QString &log, QString &problem)
{
    // argv and envp point into the caller's byte arrays, which live through the posix_spawnp call;
    // both lists end with a null entry, as exec requires.
    std::vector<char *> argv;
    for (const QByteArray &a : arguments)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const QByteArray &e : environment)
        envp.push_back(const_cast<char *>(e.constData()));
    envp.push_back(nullptr);
    const QByteArray logFile = log.toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens the log for appending as its stdout, and stderr is duplicated onto it, so
    // both streams land in the same log.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.constData(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawnp searches PATH for argv[0] and returns an error number instead of setting errno.
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        problem = QStringLiteral("%1 cannot be started: %2")
                      .arg(QString::fromLocal8Bit(arguments.first()), QString::fromLocal8Bit(strerror(error)));
        return -1;
    }
    // A child of this process, which Stop reaps.
    return pid;
}

// This process's environment with `name` set to `value` (none: as it is).
QList<QByteArray> EnvironmentWith(const QByteArray &name = QByteArray(),
                                  const QByteArray &value = QByteArray())
{
    QList<QByteArray> environment;
    for (char **e = environ; *e; ++e)
        if (name.isEmpty() || !QByteArray(*e).startsWith(name + '='))
            environment << QByteArray(*e);
    if (!name.isEmpty())
        environment << name + '=' + value;
    return environment;
}

bool Exited(qint64 pid)
{
    int status = 0;
    // WNOHANG returns at once; true only when this call collects the child.
    return waitpid(pid_t(pid), &status, WNOHANG) == pid_t(pid);
}

void Stop(qint64 &pid)
{
    // Never started or already stopped: there is nothing to signal.
    if (pid <= 0)
        return;
    ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (!Exited(pid)) {
        // A child that ignores SIGTERM for five seconds is killed and then collected by a blocking
        // wait.
        if (clock.elapsed() > 5000) {
            ::kill(pid_t(pid), SIGKILL);
            waitpid(pid_t(pid), nullptr, 0);
            break;
        }
        QThread::msleep(20);
    }
    // -1 marks it stopped, so a later Stop on it does nothing.
    pid = -1;
}

QString Missing(const char *program)
{
    // Found on PATH: the empty text means no problem.
    if (!QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
        return QString();
    return QStringLiteral("%1 is not installed (tools/install-deps.sh installs it)").arg(QLatin1String(program));
}

// What a program the display runs wrote last, for a message.
QString LogTail(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = file.readAll().trimmed();
    // The last 400 bytes of the trimmed log, prefixed with ": " so they can be appended to a
    // message.
    return QStringLiteral(": ") + QString::fromLocal8Bit(text.right(400));
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The 32-bit values of a window's property (empty when it has none).
QList<quint32> Cardinals(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    QList<quint32> values;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr);
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
        // The value length is in bytes, hence the division by 4.
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            values << data[i];
    }
    free(reply);
    return values;
}

QString Utf8Property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr);
    QString text;
    // Only an 8-bit property is read as text; any other leaves it empty.
    if (reply && reply->format == 8)
        text = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    free(reply);
    return text;
}

} // namespace

XDisplay::XDisplay(const QSize &screen, Manager manager) : screen_(screen), manager_(manager) {}

XDisplay::~XDisplay()
{
    // The manager is stopped before the server it runs on.
    Stop(managerPid_);
    Stop(serverPid_);
}

bool XDisplay::Start()
{
    if (!dir_.isValid()) {
        problem_ = QStringLiteral("no temporary folder");
        return false;
    }
    // The window manager starts only when one is asked for, and only after the server has reported
    // it is ready.
    return StartServer() && (manager_ == Manager::None || StartWindowManager());
}

bool XDisplay::StartServer()
{
    problem_ = Missing("Xvfb");
    if (!problem_.isEmpty())
        return false;
    // The server chooses a free display and writes its number into the pipe once it is ready.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        problem_ = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    // Only the read end is close-on-exec; the write end must reach Xvfb, whose -displayfd names it
    // by number.
    fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
    const QByteArray size =
        QByteArray::number(screen_.width()) + 'x' + QByteArray::number(screen_.height()) + "x24";
    serverPid_ = Spawn({"Xvfb", "-displayfd", QByteArray::number(pipeEnds[1]), "-screen", "0", size,
                        "-nolisten", "tcp"},
                       EnvironmentWith(), dir_.filePath(QStringLiteral("Xvfb.log")), problem_);
    // Closing this process's copy of the write end lets read return 0 once Xvfb closes or ends,
    // instead of waiting out the timeout.
    close(pipeEnds[1]);
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // Reads until a newline ends the number, the spawn failed, or the timeout passes; each poll
    // waits at most 200 ms, so the clock is checked often.
    while (serverPid_ > 0 && !number.endsWith('\n') && clock.elapsed() < kStartTimeoutMs) {
        pollfd ready{pipeEnds[0], POLLIN, 0};
        if (poll(&ready, 1, 200) > 0) {
            char buffer[16];
            const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
            // End of file or a read error: Xvfb closed the pipe before writing a full number.
            if (got <= 0)
                break;
            number.append(buffer, int(got));
        }
    }
    close(pipeEnds[0]);
    // A failed spawn has already left its reason in problem_.
    if (serverPid_ <= 0)
        return false;
    if (!number.endsWith('\n')) {
        problem_ = QStringLiteral("Xvfb did not start (%1 x %2)").arg(screen_.width()).arg(screen_.height())
                   + LogTail(dir_.filePath(QStringLiteral("Xvfb.log")));
        return false;
    }
    // For example, "1\n" from the pipe becomes the display name ":1".
    name_ = ':' + number.trimmed();
    return true;
}

bool XDisplay::StartWindowManager()
{
    problem_ = Missing("openbox");
    if (!problem_.isEmpty())
        return false;
    // The window manager runs its start-up command once it manages the screen.
    const QString ready = dir_.filePath(QStringLiteral("ready"));
    QList<QByteArray> environment = EnvironmentWith("DISPLAY", name_);
    // openbox looks for its configuration in this empty folder, so the user's own openbox settings
    // are not read.
    environment << "XDG_CONFIG_HOME=" + dir_.path().toLocal8Bit();
    const QString log = dir_.filePath(QStringLiteral("openbox.log"));
    // The start-up command creates the file `ready`; the loop below polls for it.
    managerPid_ = Spawn({"openbox", "--sm-disable", "--startup", "touch " + ready.toLocal8Bit()},
                        environment, log, problem_);
    if (managerPid_ <= 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(ready)) {
        if (Exited(managerPid_)) {
            // Exited has already collected the child, so -1 keeps Stop from signalling it.
            managerPid_ = -1;
            problem_ = QStringLiteral("openbox ended at its start on display %1").arg(QString::fromLatin1(name_))
                       + LogTail(log);
            return false;
        }
        if (clock.elapsed() > kStartTimeoutMs) {
            problem_ = QStringLiteral("openbox did not start on display %1").arg(QString::fromLatin1(name_))
                       + LogTail(log);
            // openbox keeps running after a timeout; the destructor stops it.
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

void XDisplay::Lose()
{
    // Only SIGTERM is sent and serverPid_ is kept, so the destructor still collects the server.
    if (serverPid_ > 0) // never 0 or less: that would signal the test's own process group
        ::kill(pid_t(serverPid_), SIGTERM);
}

QList<ManagedWindow> XDisplay::WindowsOf(qint64 pid) const
{
    QList<ManagedWindow> windows;
    // Each call opens its own connection by display name and closes it before returning; a display
    // that cannot be reached gives an empty list.
    xcb_connection_t *c = xcb_connect(name_.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return windows;
    }
    // The root window of the display's first screen.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t clientList = Atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t wmPid = Atom(c, "_NET_WM_PID");
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    const xcb_atom_t wmName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    // _NET_CLIENT_LIST on the root is kept by the window manager; with none running it is missing
    // and no window is listed.
    for (quint32 window : Cardinals(c, root, clientList, XCB_ATOM_WINDOW)) {
        const QList<quint32> owner = Cardinals(c, window, wmPid, XCB_ATOM_CARDINAL);
        // Windows without _NET_WM_PID, or owned by another process, are skipped.
        if (owner.isEmpty() || qint64(owner.first()) != pid)
            continue;
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
        if (geometry && place) {
            ManagedWindow w;
            w.title = Utf8Property(c, window, wmName, utf8);
            w.inside = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
            const QList<quint32> frame = Cardinals(c, window, extents, XCB_ATOM_CARDINAL);
            // The extents are left, right, top and bottom: for example, 1, 1, 20, 1 around an
            // inside of (100, 120, 300x200) give a frame of (99, 100, 302x221).
            w.frame = frame.size() == 4
                          ? w.inside.adjusted(-int(frame[0]), -int(frame[2]), int(frame[1]), int(frame[3]))
                          : w.inside;
            windows << w;
        }
        // free on a null reply does nothing, so both replies are freed whatever the check found.
        free(geometry);
        free(place);
    }
    xcb_disconnect(c);
    return windows;
}
