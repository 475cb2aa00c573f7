/*
 * Runs a private Firebird server for tests from a temporary root folder. Prepare finds the server
 * program, isql and the message folder, picks a free loopback port, then writes the server's
 * configuration into the root, copies the character sets there and creates a security database
 * holding the SYSDBA user by running isql. Start prepares once, launches the server on that root
 * and waits until the port accepts connections. Stop, Kill, Freeze and Resume act on that one
 * process, and RunUtility runs helper programs under the same environment. Any failure text lands
 * in problem_, which ValidationProblems also returns.
 */
#include "tests/support/FirebirdServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace {

sockaddr_in Loopback(int port)
{
    // Zero-initialised, so every field not set below, such as sin_zero, is zero before bind or
    // connect sees it.
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    return address;
}

// A loopback port that nothing listens on now.
int FreeLoopbackPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    // Port 0 lets the kernel choose an unused port, and getsockname reads back the one it chose;
    // any failing call leaves 0, which Prepare reports as no free port.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr *>(&address), length) == 0
        && getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

bool Listening(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in address = Loopback(port);
    // A completed connect means something accepts on the port; a refused or failed connect gives
    // false, which Start keeps polling past.
    const bool open = ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(s);
    return open;
}

// The folder that holds the server's message file (firebird.msg).
QString MessageFolder()
{
    QStringList candidates;
    const QDir lib(QStringLiteral("/usr/lib"));
    // Each subfolder of /usr/lib is tried as <sub>/firebird/3.0 ahead of the fixed folders below;
    // the first folder holding firebird.msg wins.
    for (const QString &arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << lib.filePath(arch + QStringLiteral("/firebird/3.0"));
    candidates << QStringLiteral("/usr/lib/firebird/3.0") << QStringLiteral("/usr/share/firebird/3.0")
               << QStringLiteral("/opt/firebird");
    for (const QString &folder : std::as_const(candidates))
        if (QFile::exists(folder + QStringLiteral("/firebird.msg")))
            return folder;
    return QString();
}

bool WriteFile(const QString &path, const QString &text)
{
    QFile file(path);
    // True only when the file opens and every UTF-8 byte is written; an empty text writes nothing
    // and still counts as success.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(text.toUtf8()) == text.toUtf8().size();
}

QString Tail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the last 600 characters of the log go into failure messages; an unreadable log gives an
    // empty text.
    return QString::fromUtf8(file.readAll()).right(600).trimmed();
}

} // namespace

FirebirdServer::FirebirdServer(const QString &password) : password_(password) {}

FirebirdServer::~FirebirdServer()
{
    // Destroying the object stops a running server, so it does not outlive the test that owns it.
    Stop();
}

QString FirebirdServer::DataFolder() const
{
    return dir_.path() + QStringLiteral("/data");
}

QString FirebirdServer::NameOf(const QString &file) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(file);
}

QProcessEnvironment FirebirdServer::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The server's root (its firebird.conf), lock and temporary folders: all of its own.
    environment.insert(QStringLiteral("FIREBIRD"), dir_.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), dir_.path() + QStringLiteral("/lock"));
    environment.insert(QStringLiteral("FIREBIRD_TMP"), dir_.path() + QStringLiteral("/tmp"));
    // Credentials set in the test's own environment are dropped, so only the user and password
    // passed as arguments reach the utilities and the server.
    environment.remove(QStringLiteral("ISC_USER"));
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    return environment;
}

bool FirebirdServer::RunUtility(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess utility;
    utility.setProcessEnvironment(Environment());
    utility.setProcessChannelMode(QProcess::MergedChannels);
    utility.start(program, arguments);
    // A utility gets 60 seconds; one that takes longer is killed and reaped before problem_ is
    // set.
    if (!utility.waitForFinished(60000)) {
        utility.kill();
        utility.waitForFinished();
        problem_ = program + QStringLiteral(" did not finish");
        return false;
    }
    const QString said = QString::fromUtf8(utility.readAll());
    if (output)
        *output = said.trimmed();
    // Output containing "Statement failed" counts as a failure even when the exit code is 0.
    if (utility.exitStatus() != QProcess::NormalExit || utility.exitCode() != 0
        || said.contains(QLatin1String("Statement failed"))) {
        problem_ = program + QStringLiteral(" failed: ") + said.trimmed();
        return false;
    }
    return true;
}

bool FirebirdServer::Prepare()
{
    if (!dir_.isValid()) {
        problem_ = QStringLiteral("no temporary folder for the server");
        return false;
    }
    const QStringList sbin = {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                              QStringLiteral("/opt/firebird/bin")};
    // With a list of folders, findExecutable searches only those folders and not PATH.
    serverProgram_ = QStandardPaths::findExecutable(QStringLiteral("firebird"), sbin);
    if (serverProgram_.isEmpty()) {
        problem_ = QStringLiteral("the Firebird server program is not installed "
                                  "(Debian package firebird3.0-server, see tools/install-deps.sh)");
        return false;
    }
    // isql-fb is looked for on PATH; isql is then tried only in /opt/firebird/bin.
    QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        isql = QStandardPaths::findExecutable(QStringLiteral("isql"), {QStringLiteral("/opt/firebird/bin")});
    if (isql.isEmpty()) {
        problem_ = QStringLiteral("isql-fb is not installed (Debian package firebird3.0-utils)");
        return false;
    }
    messageFolder_ = MessageFolder();
    if (messageFolder_.isEmpty()) {
        problem_ = QStringLiteral("the Firebird message file firebird.msg is not installed");
        return false;
    }
    // The port must be known before firebird.conf is written, because the configuration embeds it.
    port_ = FreeLoopbackPort();
    if (port_ == 0) {
        problem_ = QStringLiteral("no free loopback port");
        return false;
    }
    const QDir root(dir_.path());
    // These folders match the paths Environment and DataFolder hand out; a failing mkpath is not
    // checked here.
    for (const char *folder : {"lock", "tmp", "data"})
        root.mkpath(QLatin1String(folder));
    // The character sets are looked for under the server's root, and a module reached through a
    // link to another folder is not taken: a copy of it goes there.
    root.mkpath(QStringLiteral("intl"));
    if (!QFile::copy(messageFolder_ + QStringLiteral("/intl/libfbintl.so"),
                     root.filePath(QStringLiteral("intl/libfbintl.so")))) {
        problem_ = QStringLiteral("cannot copy the character sets (intl/libfbintl.so) to the server");
        return false;
    }

    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    // The server listens only on loopback at port_, keeps its users in the security database
    // inside the root, requires wire encryption and puts temporary files in the root's tmp folder.
    const QString conf = QStringLiteral(
                             "RemoteServicePort = %1\n"
                             "RemoteBindAddress = 127.0.0.1\n"
                             "SecurityDatabase = %2\n"
                             "AuthServer = Srp256, Srp\n"
                             "UserManager = Srp\n"
                             "WireCrypt = Required\n"
                             "ServerMode = Super\n"
                             "TempDirectories = %3\n")
                             .arg(port_)
                             .arg(security, root.filePath(QStringLiteral("tmp")));
    if (!WriteFile(root.filePath(QStringLiteral("firebird.conf")), conf)
        || !WriteFile(root.filePath(QStringLiteral("databases.conf")), QString())) {
        problem_ = QStringLiteral("cannot write the server's configuration");
        return false;
    }

    // The security database, made with the embedded engine under the configuration above, so
    // that the user lands in this file and not in the system's.
    QString quoted = password_;
    // Doubling single quotes keeps the password inside its SQL string literal, so it's becomes
    // it''s.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString script = QStringLiteral("create database '%1' user 'SYSDBA';\n"
                                          "create user SYSDBA password '%2' using plugin Srp;\n"
                                          "commit;\n")
                               .arg(security, quoted);
    const QString scriptFile = root.filePath(QStringLiteral("security.sql"));
    if (!WriteFile(scriptFile, script)) {
        problem_ = QStringLiteral("cannot write the security script");
        return false;
    }
    const bool made = RunUtility(isql, {QStringLiteral("-q"), QStringLiteral("-i"), scriptFile});
    // The script holds the password in plain text, so it is removed whether isql succeeded or not;
    // on failure problem_ was already set by RunUtility.
    QFile::remove(scriptFile);
    if (!made)
        return false;
    // Existence of the file is checked apart from isql's result.
    if (!QFile::exists(security)) {
        problem_ = QStringLiteral("the security database was not created");
        return false;
    }
    return true;
}

bool FirebirdServer::Start()
{
    // prepared_ is set only on success, so a failed Prepare is tried again on the next Start; a
    // server already running makes Start return true at once.
    if (!prepared_) {
        prepared_ = Prepare();
        if (!prepared_)
            return false;
    }
    if (Running())
        return true;
    const QString log = dir_.path() + QStringLiteral("/server.log");
    process_.setProcessEnvironment(Environment());
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(log, QIODevice::Append);
    // The server ends with the test, even when the test itself is killed.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // -e names the root holding firebird.conf, -el the lock folder and -em the folder holding
    // firebird.msg.
    process_.start(serverProgram_, {QStringLiteral("-e"), dir_.path(), QStringLiteral("-el"),
                                    dir_.path() + QStringLiteral("/lock"), QStringLiteral("-em"),
                                    messageFolder_});
    if (!process_.waitForStarted(10000)) {
        problem_ = QStringLiteral("the server program did not start: ") + process_.errorString();
        return false;
    }
    // Polls for up to 20 seconds: each round tries to connect, then waits 50 ms for the process to
    // end; ending before it listens is reported with the log's tail.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (Listening(port_))
            return true;
        if (process_.waitForFinished(50) || !Running()) {
            problem_ = QStringLiteral("the server ended at once: ") + Tail(log);
            return false;
        }
    }
    // Once the deadline has passed, the server is killed before the failure is reported, so it is
    // not left running.
    Kill();
    problem_ = QStringLiteral("the server did not listen on port %1: ").arg(port_) + Tail(log);
    return false;
}

void FirebirdServer::Stop()
{
    if (!Running())
        return;
    // A server asked to stop sometimes waits long for an attachment that is just closing; the
    // files are the test's own, so a server that does not end soon is ended at once.
    process_.terminate();
    // terminate sends SIGTERM; a server still running 3 seconds later is killed.
    if (!process_.waitForFinished(3000))
        Kill();
}

void FirebirdServer::Kill()
{
    if (!Running())
        return;
    process_.kill();
    process_.waitForFinished(10000);
}

void FirebirdServer::Freeze()
{
    // SIGSTOP suspends the server: its connections stay open but nothing answers until Resume
    // sends SIGCONT.
    if (Running())
        ::kill(pid_t(process_.processId()), SIGSTOP);
}

void FirebirdServer::Resume()
{
    if (Running())
        ::kill(pid_t(process_.processId()), SIGCONT);
}

QString FirebirdServer::ValidationProblems(const QString &file)
{
    // Unlike the server program, gfix is looked for on PATH only.
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty())
        return QStringLiteral("gfix is not installed (Debian package firebird3.0-utils)");
    // A full validation that changes nothing; it says nothing about a sound file, and only counts
    // what it found (the server's log tells what).
    QString output;
    // When gfix fails, problem_ from RunUtility is returned, so a failure always gives a non-empty
    // text; an empty result means no faults were found.
    if (!RunUtility(gfix, {QStringLiteral("-validate"), QStringLiteral("-full"), QStringLiteral("-no_update"),
                           QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                           password_, NameOf(file)},
                    &output))
        return problem_;
    // Warnings are no faults: they count record versions that no transaction needs any more, as
    // a transaction of a client gone in the middle of its work leaves them, until a sweep.
    static const QRegularExpression warnings(QStringLiteral("^\\s*Number of [a-z ]+ warnings\\s*:\\s*\\d+\\s*$"));
    QStringList problems;
    // A line such as "Number of index page warnings : 2" matches the pattern and is dropped, as is
    // the summary heading; every other non-empty line is kept, trimmed.
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.contains(QLatin1String("Summary of validation errors")) && !warnings.match(line).hasMatch())
            problems << line.trimmed();
    return problems.join(QLatin1Char('\n'));
}
