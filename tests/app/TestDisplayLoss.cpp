// The program on an X display of its own (Xvfb) that goes away under it, as at a logout: alone,
// at the same moment as a termination signal, after a broken pipe, or while a window waits for the
// grower. However they meet, the program ends within 5 s and in order: its settings written, the
// database closed (no lock of the engine left, another attach possible), pending edits not
// committed.

#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

#include "frame/Database.h"
#include "platform/ProfileFile.h"
#include "tests/support/Environment.h"
#include "tests/support/Processes.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/XDisplay.h"

class TestDisplayLoss : public QObject
{
    Q_OBJECT
private slots:
    void endsInOrderWhenTheDisplayGoes_data();
    void endsInOrderWhenTheDisplayGoes();
};

namespace {

// One try: the program in a folder of its own, with the engine's locks in a folder of their own
// (a lock file there shows the database attached), on a display of its own (an X server alone).
struct Run {
    TempProgramFolder folder;
    QTemporaryDir lockDir;
    XDisplay display{QSize(1024, 768), XDisplay::Manager::None};
    QProcess program;
    QElapsedTimer sinceEnd;

    QString Database() const { return folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb"); }
};

enum class End {
    Display,          // the display goes away
    SignalAndDisplay, // it goes away at the same moment as a termination signal arrives
    PipeThenDisplay,  // a write to a connection already gone (SIGPIPE) first, which the program
                      // outlives; then the display goes away
};

} // namespace

Q_DECLARE_METATYPE(End)

void TestDisplayLoss::endsInOrderWhenTheDisplayGoes_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<End>("end");
    QTest::addColumn<bool>("configWritable");
    QTest::addColumn<int>("tries");
    // The tries of a case run side by side. Where the program is in its message loop when the
    // display goes differs from try to try. With a signal at the same moment, either may be met
    // first: each of the two ends comes about in roughly half the tries (the signal is sent first
    // in half of them), so eight tries leave one of them untried less than once in a hundred.
    QTest::newRow("display lost") << "idle" << End::Display << true << 4;
    QTest::newRow("signal and display lost together")
        << "idle" << End::SignalAndDisplay << true << 8;
    QTest::newRow("broken pipe, then display lost") << "idle" << End::PipeThenDisplay << true << 2;
    // A department renamed, not committed, in the organisation window's own message loop.
    QTest::newRow("display lost with the organisation window open")
        << "organisation" << End::Display << true << 4;
    // The settings cannot be written: the grower's message goes to the error output, as nobody
    // is there to answer a box.
    QTest::newRow("display lost, config.ini cannot be written")
        << "idle" << End::Display << false << 2;
}

void TestDisplayLoss::endsInOrderWhenTheDisplayGoes()
{
    QFETCH(QString, state);
    QFETCH(End, end);
    QFETCH(bool, configWritable);
    QFETCH(int, tries);
    // Each program folder points the environment at itself while it lives.
    const EnvironmentValue keepXdg("XDG_CONFIG_DIRS", qgetenv("XDG_CONFIG_DIRS"));
    std::vector<std::unique_ptr<Run>> runs;
    for (int i = 0; i < tries; ++i)
        runs.push_back(std::make_unique<Run>());
    for (const auto &run : runs) {
        if (!configWritable) {
            // A folder where the file should be: it can be neither read nor replaced, also by
            // root. The program opens its shipped database.
            QVERIFY(QDir().mkpath(run->folder.configFile()));
            continue;
        }
        ProfileFile ini(run->folder.configFile());
        ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), run->Database());
        ini.WriteString(QStringLiteral("Params"), QStringLiteral("Bak"), QStringLiteral("2500"));
        ini.UpdateFile();
    }
    for (const auto &run : runs)
        QVERIFY2(run->display.Start(), qPrintable(run->display.Problem()));
    for (const auto &run : runs) {
        QProcessEnvironment env = ProgramEnvironment(run->lockDir.path(), run->display.Name());
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), run->folder.storeDir());
        QVERIFY2(StartProcess(run->program, env, QStringLiteral(HORTENA_SIGNALCASE), {state}),
                 qPrintable(run->program.errorString()));
    }
    for (const auto &run : runs) {
        QTRY_VERIFY_WITH_TIMEOUT(
            run->program.canReadLine() || run->program.state() != QProcess::Running, 60000);
        QVERIFY2(run->program.readLine().trimmed() == "ready", run->program.readAllStandardError());
    }
    QList<qint64> pids;
    for (const auto &run : runs)
        pids.append(run->program.processId());
    QVERIFY(WaitUntilIdle(pids));
    for (const qint64 pid : pids)
        QVERIFY(pid > 0 && Catches(pid, SIGTERM));
    if (end == End::PipeThenDisplay) {
        for (const qint64 pid : pids)
            ::kill(pid_t(pid), SIGPIPE);
        const bool idle = WaitUntilIdle(pids);
        for (const qint64 pid : pids)
            QVERIFY2(Runs(pid), "a broken pipe ended the program");
        QVERIFY(idle);
    }

    for (int i = 0; i < tries; ++i) {
        const pid_t pid = pid_t(pids[i]);
        // Both orders of the two, microseconds apart.
        if (end == End::SignalAndDisplay && i % 2 == 0)
            ::kill(pid, SIGTERM);
        runs[i]->display.Lose();
        if (end == End::SignalAndDisplay && i % 2 == 1)
            ::kill(pid, SIGTERM);
        runs[i]->sinceEnd.start();
    }

    for (int i = 0; i < tries; ++i) {
        Run &run = *runs[i];
        const QByteArray tried = "try " + QByteArray::number(i + 1) + ": ";
        const int left = int(qMax(0LL, 5000 - run.sinceEnd.elapsed()));
        const bool ended =
            run.program.waitForFinished(left) || run.program.state() == QProcess::NotRunning;
        if (!ended) {
            run.program.kill();
            run.program.waitForFinished();
        }
        const QByteArray errors = run.program.readAllStandardError();
        QVERIFY2(ended, tried + "the program outlived the display by 5 s\n" + errors);
        QVERIFY2(run.program.exitStatus() == QProcess::NormalExit, tried + errors);

        if (configWritable) {
            const ProfileFile ini(run.folder.configFile());
            QVERIFY2(ini.SectionExists(QStringLiteral("MainForm")),
                     tried + "settings not written");
            QCOMPARE(ini.ReadString(QStringLiteral("DBase"), QStringLiteral("Connected"), QString()),
                     QStringLiteral("1"));
            QCOMPARE(ini.ReadString(QStringLiteral("Params"), QStringLiteral("Bak"), QString()),
                     QStringLiteral("2500"));
        } else {
            QVERIFY2(QString::fromLocal8Bit(errors).contains(run.folder.configFile()),
                     tried + errors);
        }
        // A detached database leaves no lock file behind; a process gone without detaching does.
        const QStringList lockFiles =
            QDir(run.lockDir.path()).entryList({QStringLiteral("fb_lock_*")}, QDir::Files);
        QVERIFY2(lockFiles.isEmpty(), tried + lockFiles.join(QLatin1Char(' ')).toLocal8Bit());
        // Attachable again, and the pending rename never reached it.
        Attachment check(QStringLiteral("Check"), run.Database());
        QCOMPARE(check.Rows(QStringLiteral("select name_ceh from t_ceh order by name_ceh")),
                 (QList<QStringList>{{QStringLiteral("Овощной цех")},
                                     {QStringLiteral("Рассадный цех")},
                                     {QStringLiteral("Цветочный цех")}}));
    }
}

QTEST_GUILESS_MAIN(TestDisplayLoss)
#include "TestDisplayLoss.moc"
