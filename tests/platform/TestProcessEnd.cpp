// The process's end outside the program's order, tried in a child process: this test program
// started again with the name of a case, which it runs instead of the tests.

#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/ProcessEnd.h"

class TestProcessEnd : public QObject
{
    Q_OBJECT
private slots:
    void programsEndRunsBeforeTheLibrariesAndOnce();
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

// The cases, each the whole life of a child process.
int RunCase(const char *name)
{
    if (std::strcmp(name, "exit") == 0) {
        std::atexit(LibraryAtExit);
        ProcessEnd::SetEndAtExit(ProgramAtExit);
        ProcessEnd::RunFirstAtExit();
        ProcessEnd::RunFirstAtExit(); // a second attach puts it first again
        std::exit(3);
    }
    if (std::strcmp(name, "hang") == 0) {
        ProcessEnd::StartWatchdog(7);
        for (;;)
            ::pause();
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

void TestProcessEnd::watchdogEndsAnEndThatHangs()
{
    QScopedPointer<QProcess> child(StartCase(QStringLiteral("hang")));
    const bool ended = child->waitForFinished(ProcessEnd::kWatchdogMs + 5000);
    if (!ended) {
        child->kill();
        child->waitForFinished();
    }
    QVERIFY2(ended, "the hung end went on past the watchdog");
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    QCOMPARE(child->exitCode(), 7);
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--case") == 0)
        return RunCase(argv[2]);
    QCoreApplication app(argc, argv);
    TestProcessEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestProcessEnd.moc"
