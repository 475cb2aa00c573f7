// The built program as a process: started offscreen on a copy of the shipped database, then asked
// to end the way a logout, a shutdown or a terminal asks.

#include <QtTest>

#include <csignal>

#include "platform/ProfileFile.h"
#include "tests/support/TempProgramFolder.h"

class TestProgramProcess : public QObject
{
    Q_OBJECT
private slots:
    void endsInOrderOnSignal_data();
    void endsInOrderOnSignal();
};

namespace {

// The signals this process has handlers for, from /proc (bit n-1 for signal n).
quint64 CaughtSignals(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}

bool Catches(qint64 pid, int signalNumber)
{
    return CaughtSignals(pid) & (quint64(1) << (signalNumber - 1));
}

} // namespace

void TestProgramProcess::endsInOrderOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("connected");
    QTest::newRow("SIGTERM, connected") << int(SIGTERM) << true;
    QTest::newRow("SIGINT, connected") << int(SIGINT) << true;
    QTest::newRow("SIGHUP, connected") << int(SIGHUP) << true;
    // The database file is gone: the start-up waits in the "no connection" message box.
    QTest::newRow("SIGTERM, not connected") << int(SIGTERM) << false;
}

void TestProgramProcess::endsInOrderOnSignal()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, connected);
    TempProgramFolder folder;
    const QString database =
        folder.databaseDir() + QLatin1String(connected ? "LumoDB_Rus.fdb" : "gone.fdb");
    {
        ProfileFile ini(folder.configFile());
        ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), database);
        ini.WriteString(QStringLiteral("Params"), QStringLiteral("Bak"), QStringLiteral("2500"));
        ini.UpdateFile();
    }
    // A lock folder of its own: the engine's lock file there shows the database is attached.
    QTemporaryDir lockDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lockDir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(qEnvironmentVariable("HORTENA_PROGRAM_DIR") + QStringLiteral("/Hortena"),
                  QStringList());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const qint64 pid = program.processId();

    QTRY_VERIFY_WITH_TIMEOUT(Catches(pid, SIGHUP), 20000);
    if (connected) {
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(lockDir.path()).entryList({QStringLiteral("fb_lock_*")}, QDir::Files).isEmpty(),
            20000);
    }
    QTest::qWait(1000); // past the attach, and the window or the message box up
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(Catches(pid, signalNumber));

    ::kill(pid_t(pid), signalNumber);
    QVERIFY2(program.waitForFinished(5000), "the program outlived the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const ProfileFile ini(folder.configFile());
    QCOMPARE(ini.ReadString(QStringLiteral("DBase"), QStringLiteral("Name"), QString()), database);
    QCOMPARE(ini.ReadString(QStringLiteral("DBase"), QStringLiteral("Connected"), QString()),
             connected ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(ini.ReadString(QStringLiteral("Params"), QStringLiteral("Bak"), QString()),
             QStringLiteral("2500"));
    QVERIFY(ini.SectionExists(QStringLiteral("MainForm")));
    // A detached database leaves no lock file behind; a process gone without detaching does.
    const QStringList lockFiles =
        QDir(lockDir.path()).entryList({QStringLiteral("fb_lock_*")}, QDir::Files);
    QVERIFY2(lockFiles.isEmpty(), qPrintable(lockFiles.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(TestProgramProcess)
#include "TestProgramProcess.moc"
