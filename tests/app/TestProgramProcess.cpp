// The built program as a process: started offscreen on a copy of the shipped database, then asked
// to end the way a logout, a shutdown or a terminal asks: once started, while starting, in states
// where it might wait on a question nobody answers, while a report is being made, and while it
// waits on a database server that no longer answers.

#include <QtTest>

#include <csignal>
#include <memory>
#include <unistd.h>

#include "frame/Database.h"
#include "platform/ProfileFile.h"
#include "tests/support/Environment.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/Processes.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/XDisplay.h"

class TestProgramProcess : public QObject
{
    Q_OBJECT
private slots:
    void endsInOrderOnSignal_data();
    void endsInOrderOnSignal();
    void endsWhileTheSpreadsheetProgramHangs_data();
    void endsWhileTheSpreadsheetProgramHangs();
    void endsWhileTheServerDoesNotAnswer_data();
    void endsWhileTheServerDoesNotAnswer();
    void endDuringStartKeepsTheLastChoice_data();
    void endDuringStartKeepsTheLastChoice();
    void signalNeverWaitsOnAQuestion_data();
    void signalNeverWaitsOnAQuestion();
};

namespace {

// A config.ini with the last choice and some ticks of the shipped database.
void WriteChoice(const QString &configFile, const QString &database)
{
    ProfileFile ini(configFile);
    ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), database);
    ini.WriteString(QStringLiteral("Hoz"), QStringLiteral("Ceh"), QStringLiteral("Овощной цех"));
    ini.WriteString(QStringLiteral("Hoz"), QStringLiteral("Teplic"), QStringLiteral("Теплица 2"));
    ini.WriteString(QStringLiteral("Hoz"), QStringLiteral("Culture"), QStringLiteral("Огурец"));
    ini.WriteInteger(QStringLiteral("Ferts"), QStringLiteral("1"), 1);
    ini.WriteInteger(QStringLiteral("Ferts"), QStringLiteral("3"), 1);
    ini.WriteInteger(QStringLiteral("Ferts"), QStringLiteral("5"), 0);
    ini.WriteString(QStringLiteral("Params"), QStringLiteral("Bak"), QStringLiteral("2500"));
    ini.UpdateFile();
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
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QVERIFY2(StartProcess(program, ProgramEnvironment(lockDir.path())), qPrintable(program.errorString()));
    const qint64 pid = program.processId();

    QTRY_VERIFY_WITH_TIMEOUT(Catches(pid, SIGHUP), 20000);
    if (connected) {
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(lockDir.path()).entryList({QStringLiteral("fb_lock_*")}, QDir::Files).isEmpty(),
            20000);
    }
    QVERIFY(WaitUntilIdle(pid)); // past the attach, and the window or the message box up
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

void TestProgramProcess::endsWhileTheSpreadsheetProgramHangs_data()
{
    QTest::addColumn<int>("signalNumber"); // 0: the display goes away instead
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("display lost") << 0;
}

// However the program is ended while the spreadsheet program hangs over the report, it leaves
// neither the spreadsheet program nor the report's folder behind.
void TestProgramProcess::endsWhileTheSpreadsheetProgramHangs()
{
    QFETCH(int, signalNumber);
    // A spreadsheet program that never finishes, with a helper of its own, as LibreOffice has.
    QTemporaryDir bin;
    const QString started = bin.filePath(QStringLiteral("started"));
    {
        QFile script(bin.filePath(QStringLiteral("soffice")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // It notes itself, its helper and the workbook it was given; like LibreOffice, it keeps a
        // folder of its own in the temporary folder it is given.
        script.write("#!/bin/sh\nfor last; do :; done\nmkdir \"${TMPDIR:-/tmp}/luX.tmp\"\n"
                     "sleep 600 &\necho $$ $! \"$last\" > "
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
    QProcessEnvironment env = ProgramEnvironment(lockDir.path());
    env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    // The temporary folder the program is given, checked for what is left behind; the runtime
    // folder of a session is elsewhere, as a login has it (Qt would make one in the temporary
    // folder).
    QTemporaryDir systemTemp;
    QTemporaryDir runtime;
    env.insert(QStringLiteral("TMPDIR"), systemTemp.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // The display that goes away is an X server of the test's own.
    XDisplay display(QSize(1024, 768), XDisplay::Manager::None);
    if (signalNumber == 0) {
        QVERIFY2(display.Start(), qPrintable(display.Problem()));
        const QProcessEnvironment onDisplay = ProgramEnvironment(lockDir.path(), display.Name());
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY"})
            env.insert(QLatin1String(name), onDisplay.value(QLatin1String(name)));
    }

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QVERIFY2(StartProcess(program, env, QStringLiteral(HORTENA_SIGNALCASE), {QStringLiteral("print")}),
             qPrintable(program.errorString()));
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

    if (signalNumber == 0)
        display.Lose();
    else
        ::kill(pid_t(pid), signalNumber);
    QVERIFY2(program.waitForFinished(5000), "the program outlived its end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    if (signalNumber != 0)
        QCOMPARE(program.exitCode(), 0);
    // The spreadsheet program went with it, helper and all.
    QTRY_VERIFY_WITH_TIMEOUT(!Runs(converter), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!Runs(helper), 2000);
    QVERIFY2(!QFileInfo::exists(reportFolder), qPrintable(reportFolder));
    const QStringList left = QDir(systemTemp.path())
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    QVERIFY(ProfileFile(folder.configFile()).SectionExists(QStringLiteral("MainForm")));
}

namespace {

const QByteArray kServerPassword = "greenhouse-test-7";

// The program's statements that wait for the server's answer: running, on the program's
// attachment.
int ProgramStatementsRunning(Attachment &look)
{
    return look.Rows(QStringLiteral(
                         "select count(*) from mon$statements s join mon$attachments a "
                         "on a.mon$attachment_id = s.mon$attachment_id "
                         "where s.mon$state = 1 and a.mon$remote_process containing 'signalcase'"))
        .value(0)
        .value(0)
        .toInt();
}

int OtherAttachments(Attachment &look)
{
    return look.Rows(QStringLiteral("select count(*) from mon$attachments "
                                    "where mon$attachment_id <> current_connection "
                                    "and mon$system_flag = 0"))
        .value(0)
        .value(0)
        .toInt();
}

} // namespace

void TestProgramProcess::endsWhileTheServerDoesNotAnswer_data()
{
    QTest::addColumn<QString>("state");
    // Another workstation's update of the row the command changes last ("%1" for its key), held
    // while the command runs: the server stops answering while the command waits for that row,
    // its earlier changes sent. Empty: the server stops answering before the command starts.
    QTest::addColumn<QString>("held");
    // The rows the command changes ("%1" and "%2" for their keys), which must read as before.
    QTest::addColumn<QString>("rows");
    QTest::newRow("archive opening") << "archive" << QString()
                                     << "select name_arch, slevel from t_arch order by id_arch";
    QTest::newRow("fertilizer set commit")
        << "fertilizer-commit" << "update t_fert set price = price where id_fert = %1"
        << "select id_fert, price from t_fert where id_fert in (%1, %2) order by id_fert";
    QTest::newRow("level commit")
        << "level-commit" << "update t_level set K = K where id_level = %1"
        << "select id_level, K from t_level where id_level in (%1, %2) order by id_level";
}

// A database server that stops answering while the program waits on it (a server that hangs, a
// pulled cable) does not keep the program from ending: a termination signal ends it within 5 s.
// Once the server goes on, it has rolled back whatever the program had not committed, and the
// database is sound.
void TestProgramProcess::endsWhileTheServerDoesNotAnswer()
{
    QFETCH(QString, state);
    QFETCH(QString, held);
    QFETCH(QString, rows);
    FirebirdServer server(QString::fromLatin1(kServerPassword));
    if (!server.Start())
        QSKIP(qPrintable(QStringLiteral("no Firebird server can run here: ") + server.Problem()));
    const EnvironmentValue password("HORTENA_DB_PASSWORD", kServerPassword);
    TempProgramFolder folder;
    const QString file = server.DataFolder() + QStringLiteral("/farm.fdb");
    QVERIFY(QFile::copy(folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb"), file));
    const QString name = server.NameOf(file);
    {
        ProfileFile ini(folder.configFile());
        ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), name);
        ini.UpdateFile();
    }
    QTemporaryDir lockDir;
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QVERIFY2(StartProcess(program, ProgramEnvironment(lockDir.path()), QStringLiteral(HORTENA_SIGNALCASE),
                          {state}),
             qPrintable(program.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine() || program.state() != QProcess::Running, 60000);
    const QList<QByteArray> ready = program.readLine().simplified().split(' ');
    QCOMPARE(ready.value(0), QByteArray("ready"));
    const qint64 pid = program.processId();
    QVERIFY(WaitUntilIdle(pid));
    if (!held.isEmpty())
        rows = rows.arg(QString::fromLatin1(ready.value(1)), QString::fromLatin1(ready.value(2)));
    Attachment look(QStringLiteral("look"), name);
    // However the test ends, the server goes on before anything here waits on it.
    const auto resume = qScopeGuard([&server] { server.Resume(); });
    const QList<QStringList> before = look.Rows(rows);
    QVERIFY(held.isEmpty() || before.size() == 2);

    std::unique_ptr<QProcess> other;
    if (held.isEmpty()) {
        server.Freeze();
        program.write("go\n");
        QVERIFY(program.waitForBytesWritten(5000));
    } else {
        other = std::make_unique<QProcess>();
        other->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other->start(QStringLiteral(HORTENA_DBPEER), {name, QStringLiteral("hold-update"),
                                                      held.arg(QString::fromLatin1(ready.value(2)))});
        QVERIFY(other->waitForReadyRead(30000));
        QCOMPARE(other->readLine().trimmed(), QByteArray("held"));
        program.write("go\n");
        QVERIFY(program.waitForBytesWritten(5000));
        // The command's earlier changes are on the server; it waits for the held row.
        QTRY_VERIFY_WITH_TIMEOUT(ProgramStatementsRunning(look) > 0, kLockTimeoutSeconds * 1000);
        server.Freeze();
    }
    QVERIFY(WaitUntilIdle(pid)); // waiting on the server, not gone
    QVERIFY(program.state() == QProcess::Running);

    ::kill(pid_t(pid), SIGTERM);
    const bool ended = program.waitForFinished(5000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    server.Resume();
    QVERIFY2(ended, "the program outlived the signal");
    if (other) {
        other->closeWriteChannel();
        QVERIFY(other->waitForFinished(60000));
    }

    // The server notices the program gone and rolls its work back.
    QTRY_VERIFY_WITH_TIMEOUT(OtherAttachments(look) == 0, 30000);
    QCOMPARE(look.Rows(rows), before);
    look.db.Close();
    const QString problems = server.ValidationProblems(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestProgramProcess::endDuringStartKeepsTheLastChoice_data()
{
    QTest::addColumn<int>("delayMs");
    // Before the handlers are in place, during the first attach of the database, while the lists
    // are filled, and once started.
    for (const int delay : {0, 100, 250, 300, 350, 500, 800, 1200})
        QTest::addRow("%d ms", delay) << delay;
    QTest::newRow("started") << -1;
}

// However early the request to end comes, the last department, greenhouse, culture and ticks stay:
// a run that did not connect never read them, and one that did writes back what it read.
void TestProgramProcess::endDuringStartKeepsTheLastChoice()
{
    QFETCH(int, delayMs);
    TempProgramFolder folder;
    WriteChoice(folder.configFile(), folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb"));
    QTemporaryDir lockDir;
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QVERIFY2(StartProcess(program, ProgramEnvironment(lockDir.path())), qPrintable(program.errorString()));
    const qint64 pid = program.processId();
    if (delayMs < 0)
        QVERIFY(WaitUntilIdle(pid));
    else
        QTest::qWait(delayMs);

    ::kill(pid_t(pid), SIGTERM);
    QVERIFY2(program.waitForFinished(10000), "the program outlived the signal");
    // Ended in order, or by the signal itself before the program could take it.
    QVERIFY(program.exitStatus() == QProcess::CrashExit || program.exitCode() == 0);

    const ProfileFile ini(folder.configFile());
    QCOMPARE(ini.ReadString(QStringLiteral("Hoz"), QStringLiteral("Ceh"), QString()),
             QStringLiteral("Овощной цех"));
    QCOMPARE(ini.ReadString(QStringLiteral("Hoz"), QStringLiteral("Teplic"), QString()),
             QStringLiteral("Теплица 2"));
    QCOMPARE(ini.ReadString(QStringLiteral("Hoz"), QStringLiteral("Culture"), QString()),
             QStringLiteral("Огурец"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Ferts"), QStringLiteral("1"), -1), 1);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Ferts"), QStringLiteral("3"), -1), 1);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Ferts"), QStringLiteral("5"), -1), 0);
    QCOMPARE(ini.ReadString(QStringLiteral("Params"), QStringLiteral("Bak"), QString()),
             QStringLiteral("2500"));
}

void TestProgramProcess::signalNeverWaitsOnAQuestion_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("configWritable");
    QTest::newRow("organisation edits pending") << "organisation" << true;
    QTest::newRow("fertilizer edits pending") << "fertilizers" << true;
    QTest::newRow("the closing question up") << "closing-question" << true;
    QTest::newRow("config.ini cannot be written") << "idle" << false;
    QTest::newRow("organisation edits, config.ini cannot be written") << "organisation" << false;
}

// Nobody answers a question after a termination signal: the program ends within 5 s, leaves the
// pending edits uncommitted, writes its settings when it can and says on the error output when it
// cannot.
void TestProgramProcess::signalNeverWaitsOnAQuestion()
{
    QFETCH(QString, state);
    QFETCH(bool, configWritable);
    TempProgramFolder folder;
    const QString database = folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb");
    if (configWritable) {
        WriteChoice(folder.configFile(), database);
    } else {
        // A folder where the file should be: it can be neither read nor replaced, also by root.
        QVERIFY(QDir().mkpath(folder.configFile()));
    }
    QTemporaryDir lockDir;
    QProcess program;
    QVERIFY2(StartProcess(program, ProgramEnvironment(lockDir.path()), QStringLiteral(HORTENA_SIGNALCASE),
                          {state}),
             qPrintable(program.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine() || program.state() != QProcess::Running, 60000);
    QCOMPARE(program.readLine().trimmed(), QByteArray("ready"));
    QVERIFY(WaitUntilIdle(program.processId()));

    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(5000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, "the program waited on a question after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());

    if (configWritable) {
        const ProfileFile ini(folder.configFile());
        QCOMPARE(ini.ReadString(QStringLiteral("DBase"), QStringLiteral("Connected"), QString()),
                 QStringLiteral("1"));
        QCOMPARE(ini.ReadString(QStringLiteral("Params"), QStringLiteral("Bak"), QString()),
                 QStringLiteral("2500"));
    } else {
        QVERIFY2(errors.contains(folder.configFile()), qPrintable(errors));
    }
    // Nothing of the pending edits reached the database.
    Attachment check(QStringLiteral("Check"), database);
    QCOMPARE(check.Rows(QStringLiteral("select name_ceh from t_ceh order by name_ceh")),
             (QList<QStringList>{{QStringLiteral("Овощной цех")},
                                 {QStringLiteral("Рассадный цех")},
                                 {QStringLiteral("Цветочный цех")}}));
    QCOMPARE(check.Rows(QStringLiteral("select count(*) from t_fert where name_fert = 'Калийная селитра'")),
             (QList<QStringList>{{QStringLiteral("1")}}));
}

QTEST_GUILESS_MAIN(TestProgramProcess)
#include "TestProgramProcess.moc"
