// The built program as a process: started offscreen on a copy of the shipped database, then asked
// to end the way a logout, a shutdown or a terminal asks.

#include <QtTest>

#include <csignal>
#include <unistd.h>

#include "platform/ProfileFile.h"
#include "tests/support/TempProgramFolder.h"

class TestProgramProcess : public QObject
{
    Q_OBJECT
private slots:
    void endsInOrderOnSignal_data();
    void endsInOrderOnSignal();
    void endsWhileTheSpreadsheetProgramHangs();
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

// A process that still runs: one that is gone or waits only to be collected (a zombie) does not.
bool Runs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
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

void TestProgramProcess::endsWhileTheSpreadsheetProgramHangs()
{
    // A spreadsheet program that never finishes, with a helper of its own, as LibreOffice has.
    QTemporaryDir bin;
    const QString started = bin.filePath(QStringLiteral("started"));
    {
        QFile script(bin.filePath(QStringLiteral("soffice")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // It notes itself, its helper and the workbook it was given.
        script.write("#!/bin/sh\nfor last; do :; done\nsleep 600 &\necho $$ $! \"$last\" > "
                     + QFile::encodeName(started + ".tmp")
                     + "\nmv " + QFile::encodeName(started + ".tmp") + ' ' + QFile::encodeName(started)
                     + "\nwait\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    TempProgramFolder folder;
    QDir(folder.path()).mkpath(QStringLiteral("Reports"));
    QVERIFY(QFile::copy(qEnvironmentVariable("HORTENA_PROGRAM_DIR") + "/Reports/Template.xlsx",
                        folder.path() + "/Reports/Template.xlsx"));
    {
        ProfileFile ini(folder.configFile());
        ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"),
                        folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb"));
        ini.UpdateFile();
    }
    QTemporaryDir lockDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lockDir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ScriptedProgram"),
                  {QStringLiteral("print")});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const qint64 pid = program.processId();

    // The report is being made: the progress box is up and the spreadsheet program hangs.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 30000);
    QFile pids(started);
    QVERIFY(pids.open(QIODevice::ReadOnly));
    const QList<QByteArray> numbers = pids.readAll().simplified().split(' ');
    QCOMPARE(numbers.size(), 3);
    const qint64 converter = numbers.at(0).toLongLong();
    const qint64 helper = numbers.at(1).toLongLong();
    const QString reportFolder = QFileInfo(QFile::decodeName(numbers.at(2))).absolutePath();
    QVERIFY(QFileInfo(reportFolder).isDir());
    QVERIFY(Runs(converter) && Runs(helper));
    QCOMPARE(qint64(::getpgid(pid_t(helper))), converter); // a process group of its own
    QVERIFY(qint64(::getpgid(pid_t(pid))) != converter);
    QVERIFY(Catches(pid, SIGTERM));

    ::kill(pid_t(pid), SIGTERM);
    QVERIFY2(program.waitForFinished(5000), "the program outlived the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The spreadsheet program went with it, helper and all.
    QVERIFY(!Runs(converter));
    QVERIFY(!Runs(helper));
    QVERIFY2(!QFileInfo::exists(reportFolder), qPrintable(reportFolder));
    QVERIFY(ProfileFile(folder.configFile()).SectionExists(QStringLiteral("MainForm")));
}

QTEST_GUILESS_MAIN(TestProgramProcess)
#include "TestProgramProcess.moc"
