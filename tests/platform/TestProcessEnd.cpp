// The process's end outside the program's order, tried in a child process: this test program
// started again with the name of a case, which it runs instead of the tests.

#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/ProcessEnd.h"
#include "platform/TerminationSignals.h"
#include "tests/support/Processes.h"

class TestProcessEnd : public QObject
{
    Q_OBJECT
private slots:
    void programsEndRunsBeforeTheLibrariesAndOnce();
    void watchdogEndsAnEndThatHangs_data();
    void watchdogEndsAnEndThatHangs();
};

namespace {

void Say(const char *text)
{
    const ssize_t written = ::write(STDOUT_FILENO, text, std::strlen(text));
    (void)written;
}

// A library's exit handler, registered before the program put its own first.
void LibraryAtExit()
{
    Say("library\n");
}

void ProgramAtExit(int status)
{
    Say(status == 3 ? "program 3\n" : "program, another status\n");
}

// A helper program in a process group of its own, and a folder with a file, both left for the
// process's end to clear away; says on the standard output which they are.
void LeaveHelpers()
{
    const pid_t helper = ::fork();
    if (helper == 0) {
        ::setpgid(0, 0);
        ::execlp("sleep", "sleep", "600", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::setpgid(helper, helper);
    ProcessEnd::SetHelperGroup(helper);
    std::string folder = QFile::encodeName(QDir::tempPath()).toStdString() + "/process-end-XXXXXX";
    if (!::mkdtemp(folder.data()))
        ::_exit(98);
    QFile((QFile::decodeName(folder.c_str()) + QStringLiteral("/Report.xlsx"))).open(QIODevice::WriteOnly);
    ProcessEnd::SetTemporaryFolder(folder);
    Say((std::to_string(helper) + ' ' + folder + '\n').c_str());
}

// The cases, each the whole life of a child process.
int RunCase(const char *name, int argc, char **argv)
{
    if (std::strcmp(name, "exit") == 0) {
        std::atexit(LibraryAtExit);
        ProcessEnd::SetEndAtExit(ProgramAtExit);
        ProcessEnd::RunFirstAtExit();
        ProcessEnd::RunFirstAtExit(); // a second attach puts it first again
        std::exit(3);
    }
    if (std::strcmp(name, "hang") == 0) {
        LeaveHelpers();
        ProcessEnd::StartWatchdog(7);
        for (;;)
            ::pause();
    }
    if (std::strcmp(name, "stuck") == 0) {
        // The program's thread stuck where no event loop runs, as in a call to a database server
        // that no longer answers: only the signal can start the watchdog.
        QCoreApplication app(argc, argv);
        TerminationSignals::Install();
        LeaveHelpers();
        int never[2];
        if (::pipe(never) != 0)
            return 97;
        char byte = 0;
        for (;;)
            (void)::read(never[0], &byte, 1);
    }
    return 99;
}

QProcess *StartCase(const QString &name)
{
    auto *child = new QProcess;
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), name});
    return child;
}

} // namespace

void TestProcessEnd::programsEndRunsBeforeTheLibrariesAndOnce()
{
    QScopedPointer<QProcess> child(StartCase(QStringLiteral("exit")));
    QVERIFY(child->waitForFinished(10000));
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    QCOMPARE(child->exitCode(), 3);
    QCOMPARE(child->readAllStandardOutput(), QByteArray("program 3\nlibrary\n"));
}

void TestProcessEnd::watchdogEndsAnEndThatHangs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("signalNumber"); // sent once the child is under way; 0: none
    QTest::addColumn<int>("exitCode");
    QTest::newRow("started by the program's end") << "hang" << 0 << 7;
    QTest::newRow("started by a termination signal, the program's thread stuck")
        << "stuck" << int(SIGTERM) << 0;
}

// The watchdog ends the process, and the helper program's group and the folder it worked in go
// with it.
void TestProcessEnd::watchdogEndsAnEndThatHangs()
{
    QFETCH(QString, name);
    QFETCH(int, signalNumber);
    QFETCH(int, exitCode);
    QScopedPointer<QProcess> child(StartCase(name));
    QVERIFY(child->waitForReadyRead(10000));
    const QList<QByteArray> left = child->readLine().simplified().split(' ');
    QCOMPARE(left.size(), 2);
    const qint64 helper = left.at(0).toLongLong();
    const QString folder = QFile::decodeName(left.at(1));
    // Whatever the child leaves behind goes with the test.
    const auto clear = qScopeGuard([&] {
        if (Runs(helper))
            ::kill(pid_t(helper), SIGKILL);
        QDir(folder).removeRecursively();
    });
    QVERIFY(Runs(helper));
    QVERIFY(QFileInfo(folder).isDir());
    if (signalNumber != 0) {
        QTRY_VERIFY_WITH_TIMEOUT(Catches(child->processId(), signalNumber), 10000);
        ::kill(pid_t(child->processId()), signalNumber);
    }
    const bool ended = child->waitForFinished(ProcessEnd::kWatchdogMs + 5000);
    if (!ended) {
        child->kill();
        child->waitForFinished();
    }
    QVERIFY2(ended, "the hung end went on past the watchdog");
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    QCOMPARE(child->exitCode(), exitCode);
    QTRY_VERIFY_WITH_TIMEOUT(!Runs(helper), 2000);
    QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--case") == 0)
        return RunCase(argv[2], argc, argv);
    QCoreApplication app(argc, argv);
    TestProcessEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestProcessEnd.moc"
