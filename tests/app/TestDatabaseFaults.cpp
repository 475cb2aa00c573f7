// The database file failing under the program: a damaged page, met by the first command that reads
// its table, and a disk too full for the database to grow. The grower is told in the program's
// words, which name the file, never in the engine's; the connection is counted open only while it
// stands, and what the window shows or holds pending stays. The engine's lock folder on a disk
// without room, or one that cannot be written: the database is not attached, the grower is told
// which folder, and the program works on without a database.
#include <QtTest>

#include <csignal>
#include <optional>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/DBConnectionForm.h"
#include "frame/Database.h"
#include "frame/Grid.h"
#include "frame/InputBox.h"
#include "frame/LangTexts.h"
#include "frame/SharedUtils.h"
#include "mainwindow/MainForm.h"
#include "platform/AppError.h"
#include "platform/ProfileFile.h"
#include "refdata/HozForm.h"
#include "refdata/SaveLevelForm.h"
#include "tests/support/DatabasePages.h"
#include "tests/support/Environment.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/Processes.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ShownCalculation.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TempProgramFolder.h"

// The small disks are mounted where only this process sees them; the namespace that hides them
// can only be entered before a thread starts, so during the program's static initialisation.
static const bool ownMounts = SmallDisk::EnterOwnMountNamespace();

namespace {

using TStep = std::function<void()>;
using TDone = std::function<bool()>;

// Rows of a table, in one statement: `values` is the value list of row i (counted from 0).
QString InsertRows(const QString &table, const QString &columns, const QString &values, int rows)
{
    return QStringLiteral("execute block as declare i integer = 0; begin "
                          "while (i < %1) do begin insert into %2 (%3) values (%4); i = i + 1; end "
                          "end")
        .arg(rows)
        .arg(table, columns, values);
}

void Exec(TTransaction &transaction, const QString &statement)
{
    TQuery q(transaction);
    q.SQL = QStringList{statement};
    ExecQuery(q);
}

int Count(const QString &select)
{
    const QList<QStringList> rows = SelectRows(MainFrm->LumoDB, select);
    return rows.isEmpty() ? -1 : rows.at(0).at(0).toInt();
}

// The texts of the message boxes shown (windows show none).
QStringList Told(const ModalAnswers &answers)
{
    QStringList texts;
    for (const ShownDialog &shown : answers.shown)
        if (!shown.text.isEmpty())
            texts << shown.text;
    return texts;
}

QString ProgramText(const QString &key, const QString &file)
{
    return LinesForDisplay(GetMessageText(key) + QLatin1Char(' ') + file);
}

// What the grower is told holds none of the engine's own words.
bool HasEngineWords(const QString &text)
{
    for (const char *words : {"I/O error", "operation", "No space", "consistency", "corrupt", "page"})
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

// Whether the organisation window still held the department it was to store after its commit.
bool hozLeftPending = false;

// Fills `table` of the program's database with rows until the file cannot grow: runs of rows,
// shorter and shorter, until a single row no longer finds room.
void FillUntilFull(const QString &table, const QString &columns, const QString &values)
{
    for (const int rows : {1000, 100, 10, 1}) {
        for (int runs = 0;; ++runs) {
            QVERIFY2(runs < 10000, "the disk never filled");
            try {
                Exec(MainFrm->TransactionRw, InsertRows(table, columns, values, rows));
            } catch (const MessageError &e) {
                QVERIFY2(e.key() == QLatin1String("DataBaseFull"), qPrintable(e.message()));
                break;
            }
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(TStep)
Q_DECLARE_METATYPE(TDone)
Q_DECLARE_METATYPE(PageDamage)

class TestDatabaseFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void damagedPageIsToldAtTheFirstCommandThatReadsIt_data();
    void damagedPageIsToldAtTheFirstCommandThatReadsIt();
    void fullDiskIsToldAndNothingIsLost_data();
    void fullDiskIsToldAndNothingIsLost();
    void lockFolderThatCannotHoldTheEngineFilesIsTold_data();
    void lockFolderThatCannotHoldTheEngineFilesIsTold();
    void programStartsWithTheLockFolderOnAFullDisk_data();
    void programStartsWithTheLockFolderOnAFullDisk();
};

void TestDatabaseFaults::initTestCase()
{
    // The client library takes its lock folder once in a process, when it first reads its
    // configuration: here the folder the tests share, so that a folder a test names later is only
    // looked at by the program, never taken by the engine.
    TempProgramFolder folder;
    TDatabase db(QStringLiteral("first"));
    db.SetDBName(folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb"));
    db.Open();
}

void TestDatabaseFaults::cleanup()
{
    DestroyForms();
}

void TestDatabaseFaults::damagedPageIsToldAtTheFirstCommandThatReadsIt_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("values");    // of row i, enough rows for a second data page
    QTest::addColumn<QString>("command");   // the grower's button that first reads the table;
                                            // empty: the start, which reads the lists
    QTest::addColumn<PageDamage>("damage");
    const struct {
        const char *table;
        const char *columns;
        const char *values;
        const char *command;
    } tables[] = {
        {"t_arch", "name_arch,id_ceh,id_teplic,id_culture,date_arch,slevel,swater,bak_a",
         "'Расчет ' || :i, (select min(id_ceh) from t_ceh), (select min(id_teplic) from t_teplic), "
         "(select min(id_culture) from t_culture), current_date, '0,5;12,5;1,5;2;;8;5;2', "
         "'0,4;;0,1;0,3', 'Кальциевая селитра;45,2 кг'",
         "bArch"},
        {"t_level", "id_culture,name_level,NO3,K",
         "(select min(id_culture) from t_culture), 'Уровень ' || :i, 14, :i", "bTables"},
        {"t_water", "date_water,name_water,ec_water,CA", "current_date, 'Анализ ' || :i, 0.4, :i",
         "bTables"},
        {"t_fert", "name_fert,info,massa,bak,edin,no3", "'Удобрение ' || :i, 'Описание', 101.1, 1, 1, :i",
         ""},
        {"t_ceh", "name_ceh", "'Подразделение ' || :i", ""},
    };
    for (const auto &t : tables) {
        for (const auto &[damage, name] : {std::pair{PageDamage::BodyGarbage, "page body garbage"},
                                           std::pair{PageDamage::TypeChanged, "page type changed"}})
            QTest::addRow("%s, %s", t.table, name)
                << QString::fromLatin1(t.table) << QString::fromLatin1(t.columns)
                << QString::fromUtf8(t.values) << QString::fromLatin1(t.command) << damage;
    }
}

// Connecting looks at no row, so a damaged page is first met by the command that reads its table:
// the grower is told that the file cannot be read, and which file, not the engine's words nor that
// the database is not connected. The connection counts as open only while it stands; the input
// stays; the same command on the same file says the same again.
void TestDatabaseFaults::damagedPageIsToldAtTheFirstCommandThatReadsIt()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    QFETCH(QString, values);
    QFETCH(QString, command);
    QFETCH(PageDamage, damage);
    TempProgramFolder folder;
    const QString file = folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb");
    {
        TDatabase db(QStringLiteral("fixture"));
        db.SetDBName(file);
        db.Open();
        TTransaction tr(db);
        Exec(tr, InsertRows(table, columns, values, 600));
    }
    QVERIFY(DamageLastDataPage(file, table, damage));

    ModalAnswers answers;
    answers.respond = [](QDialog &dialog) {
        dialog.show(); // a window reads as it shows
        dialog.hide();
        return 2;
    };
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
    const QString told = ProgramText(QStringLiteral("UnreadableDataBase"), file);
    auto run = [&] {
        if (!command.isEmpty())
            MainFrm->findChild<QToolButton *>(command)->click();
    };
    if (!command.isEmpty()) {
        QVERIFY(Told(answers).isEmpty()); // the start went through
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("14"));
        run();
        QCOMPARE(MainFrm->gb2_Grid1->Cell(3, 1), QStringLiteral("14"));
    }
    QCOMPARE(Told(answers), QStringList{told});
    QVERIFY(!HasEngineWords(Told(answers).first()));
    const bool counted = MainFrm->LumoDB.Connected();
    QCOMPARE(MainFrm->LumoDB.Probe(), counted);
    // A page of the wrong kind leaves the connection standing; it is not dropped for it.
    if (damage == PageDamage::TypeChanged && !command.isEmpty())
        QVERIFY(counted);
    if (command.isEmpty())
        return;

    // Connected again, the same command meets the same page and says the same.
    answers.shown.clear();
    if (!MainFrm->LumoDB.Connected())
        MainFrm->LumoDB.Open();
    run();
    QCOMPARE(Told(answers), QStringList{told});
}

void TestDatabaseFaults::fullDiskIsToldAndNothingIsLost_data()
{
    QTest::addColumn<QString>("table");   // filled until the disk is full
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("values");  // of a small row
    QTest::addColumn<TStep>("prepare");   // what the window holds before the command
    QTest::addColumn<TStep>("command");   // the grower's action
    QTest::addColumn<TDone>("stored");    // the command's rows are in the database
    QTest::addColumn<TDone>("kept");      // the window still holds what the command was to store

    QTest::newRow("calculation saved")
        << "t_arch" << "name_arch,id_ceh,id_teplic,id_culture"
        << "'ф' || gen_id(g_fill, 1), (select min(id_ceh) from t_ceh), "
           "(select min(id_teplic) from t_teplic), (select min(id_culture) from t_culture)"
        << TStep([] { ShowCalculation(QStringLiteral("Весна")); })
        << TStep([] { MainFrm->findChild<QToolButton *>(QStringLiteral("ToolButton3"))->click(); })
        << TDone([] { return Count("select count(*) from t_arch where name_arch = 'Весна'") == 1; })
        << TDone([] {
               return MainFrm->CalcDone && MainFrm->gb1_name->text() == QStringLiteral("Весна")
                      && MainFrm->gb4_Grid1->Cell(2, 1) == QStringLiteral("45,2 кг");
           });

    QTest::newRow("level stored")
        << "t_level" << "id_culture" << "(select min(id_culture) from t_culture)"
        << TStep([] { MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("14")); })
        << TStep([] { MainFrm->bsave_level->click(); })
        << TDone([] { return Count("select count(*) from t_level where name_level = 'Весна, март'") == 1; })
        << TDone([] { return MainFrm->gb2_Grid1->Cell(3, 1) == QStringLiteral("14"); });

    // The organisation window is answered below: the new department is typed and committed.
    QTest::newRow("organisation committed")
        << "t_ceh" << "name_ceh" << "'ф'" << TStep([] {})
        << TStep([] { MainFrm->bHoz->click(); })
        << TDone([] { return Count("select count(*) from t_ceh where name_ceh = 'Ягодный цех'") == 1; })
        << TDone([] { return hozLeftPending; });
}

// The database cannot grow: the command stores nothing, says so in the program's words naming the
// file, and the window keeps what it was to store; with room again, the same command stores it.
void TestDatabaseFaults::fullDiskIsToldAndNothingIsLost()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    QFETCH(QString, values);
    QFETCH(TStep, prepare);
    QFETCH(TStep, command);
    QFETCH(TDone, stored);
    QFETCH(TDone, kept);
    TempProgramFolder folder;
    const QString shipped = folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb");
    const qint64 size = QFileInfo(shipped).size();
    SmallDisk disk(size + 256 * 1024);
    if (!disk.Mounted())
        QSKIP(qPrintable(QStringLiteral("no small disk here: ") + disk.Problem()));
    const QString file = disk.Path() + QStringLiteral("/farm.fdb");
    QVERIFY(QFile::copy(shipped, file));
    {
        ProfileFile ini(folder.configFile());
        ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), file);
        ini.UpdateFile();
    }

    ModalAnswers answers;
    answers.respond = [&](QDialog &dialog) {
        if (&dialog == SaveLevelFrm) {
            SaveLevelFrm->L_Name->setText(QStringLiteral("Весна, март"));
            SaveLevelFrm->L_Combo->setCurrentIndex(0);
            SaveLevelFrm->L_Save->click();
            return dialog.result();
        }
        if (&dialog == HozFrm) {
            HozFrm->OnActivateHozForm();
            HozFrm->OnCellClicked(1, 1);
            HozFrm->ActiveHozCol = 1;
            HozFrm->OnClickAddHoz();
            HozFrm->OnClickCommitHoz();
            hozLeftPending = HozFrm->hoz_commit->isEnabled();
            return 2;
        }
        if (auto *box = qobject_cast<TInputBox *>(&dialog)) {
            box->Edit->setText(QStringLiteral("Ягодный цех"));
            return 1;
        }
        return 1;
    };
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
    QVERIFY(MainFrm->LumoDB.Connected());
    // Every free page of the file and of the disk taken by a table of the test's own, then the
    // room left in the pages of the command's table by small rows: the command's row needs a page
    // more, which the disk cannot give.
    Exec(MainFrm->TransactionRw, QStringLiteral("create sequence g_fill"));
    Exec(MainFrm->TransactionRw, QStringLiteral("create table t_fill (s varchar(40))"));
    FillUntilFull(QStringLiteral("t_fill"), QStringLiteral("s"), QStringLiteral("uuid_to_char(gen_uuid())"));
    FillUntilFull(table, columns, values);
    prepare();
    answers.shown.clear();

    command();
    const QStringList told = Told(answers);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().endsWith(ProgramText(QStringLiteral("DataBaseFull"), file)),
             qPrintable(told.first()));
    QVERIFY2(!HasEngineWords(told.first()), qPrintable(told.first()));
    QVERIFY(!stored());
    QVERIFY(kept());
    QVERIFY(MainFrm->LumoDB.Connected() && MainFrm->LumoDB.Probe());

    // Room again: the same command stores what it holds.
    QVERIFY(disk.Grow(size + 4 * 1024 * 1024));
    answers.shown.clear();
    command();
    QVERIFY(stored());
    QStringList toldAfter = Told(answers);
    toldAfter.removeAll(LinesForDisplay(GetMessageText(QStringLiteral("CalcSaved"))));
    QCOMPARE(toldAfter, QStringList());
}

void TestDatabaseFaults::lockFolderThatCannotHoldTheEngineFilesIsTold_data()
{
    QTest::addColumn<qint64>("bytes");   // the size of the lock folder's disk
    QTest::addColumn<QString>("state");  // "full", "empty" or "read-only"
    QTest::addColumn<bool>("made");      // the lock folder exists
    QTest::addColumn<bool>("atStart");   // else connected through the connection dialog
    QTest::addColumn<QString>("message");
    const struct {
        const char *name;
        qint64 bytes;
        const char *state;
        bool made;
        const char *message;
    } faults[] = {
        {"disk full", 256 * 1024, "full", true, "LockFolderFull"},
        // Room for the lock table alone: the engine would start, and die once its tables grow.
        {"room for less than the engine's files", 1024 * 1024, "empty", true, "LockFolderFull"},
        {"read-only", 256 * 1024, "read-only", true, "LockFolderNotWritable"},
        {"cannot be made", 256 * 1024, "read-only", false, "LockFolderNotWritable"},
    };
    for (const auto &fault : faults) {
        for (const bool atStart : {true, false})
            QTest::addRow("%s, %s", fault.name, atStart ? "at start" : "chosen in the dialog")
                << fault.bytes << QString::fromLatin1(fault.state) << fault.made << atStart
                << QString::fromLatin1(fault.message);
    }
}

// The engine maps its lock files into memory and dies by a signal when a page of them finds no
// room on the disk; the program attaches nothing there, tells which folder cannot take the files
// and works on without a database, at start as for a database chosen in the connection dialog.
void TestDatabaseFaults::lockFolderThatCannotHoldTheEngineFilesIsTold()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, state);
    QFETCH(bool, made);
    QFETCH(bool, atStart);
    QFETCH(QString, message);
    SmallDisk disk(bytes);
    if (!disk.Mounted())
        QSKIP(qPrintable(QStringLiteral("no small disk here: ") + disk.Problem()));
    const QString lockFolder = disk.Path() + QStringLiteral("/hortena-firebird");
    if (made)
        QVERIFY(QDir().mkpath(lockFolder));
    if (state == QLatin1String("full"))
        QVERIFY(disk.Fill());
    else if (state == QLatin1String("read-only"))
        QVERIFY(disk.MakeReadOnly());
    TempProgramFolder folder;
    const QString file = folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb");

    ModalAnswers answers;
    std::optional<EnvironmentValue> lock;
    if (atStart)
        lock.emplace("FIREBIRD_LOCK", QFile::encodeName(lockFolder));
    CreateForms();
    MainFrm->InitProgram();
    if (!atStart) {
        QVERIFY(MainFrm->LumoDB.Connected());
        DBConnectionFrm->OnActivateFormDB();
        DBConnectionFrm->db_disconnect->click();
        lock.emplace("FIREBIRD_LOCK", QFile::encodeName(lockFolder));
        DBConnectionFrm->db_edit->setText(file);
        DBConnectionFrm->db_connect->click();
        QVERIFY(DBConnectionFrm->db_connect->isEnabled());
    }
    QCOMPARE(Told(answers), QStringList{ProgramText(message, lockFolder)});
    QVERIFY(!MainFrm->LumoDB.Connected());
    QCOMPARE(MainFrm->LumoDB.DBName(), file);
    QCOMPARE(MainFrm->combo_ceh->count(), 0); // the lists of no database
}

void TestDatabaseFaults::programStartsWithTheLockFolderOnAFullDisk_data()
{
    QTest::addColumn<qint64>("bytes"); // the size of the lock folder's disk
    QTest::addColumn<bool>("full");
    QTest::newRow("disk full") << qint64(256 * 1024) << true;
    QTest::newRow("room for the engine's files") << qint64(8 * 1024 * 1024) << false;
}

// The program as a process, its lock folder on a small disk: on a full one it is not killed at
// start but waits with the words, without a database; with room it starts with its database, the
// engine's files in that folder. Either way a termination signal ends it in order.
void TestDatabaseFaults::programStartsWithTheLockFolderOnAFullDisk()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, full);
    SmallDisk disk(bytes);
    if (!disk.Mounted())
        QSKIP(qPrintable(QStringLiteral("no small disk here: ") + disk.Problem()));
    const QString lockFolder = disk.Path() + QStringLiteral("/hortena-firebird");
    QVERIFY(QDir().mkpath(lockFolder));
    if (full)
        QVERIFY(disk.Fill());
    TempProgramFolder folder;
    const QString database = folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb");
    {
        ProfileFile ini(folder.configFile());
        ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), database);
        ini.UpdateFile();
    }
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QVERIFY2(StartProcess(program, ProgramEnvironment(lockFolder)), qPrintable(program.errorString()));
    const qint64 pid = program.processId();
    QTRY_VERIFY_WITH_TIMEOUT(Catches(pid, SIGHUP) || program.state() != QProcess::Running, 20000);
    const bool idle = WaitUntilIdle(pid); // past the attach, the window or the message box up
    if (!Runs(pid))
        program.waitForFinished();
    QVERIFY2(program.state() == QProcess::Running,
             program.exitStatus() == QProcess::CrashExit ? "the program was killed by a signal at start"
                                                         : "the program ended at start");
    QVERIFY(idle);
    const QStringList lockFiles = QDir(lockFolder).entryList({QStringLiteral("fb_lock_*")}, QDir::Files);
    QCOMPARE(lockFiles.isEmpty(), full);
    // The room the program asks for holds every file the engine made there, at its full size.
    qint64 engineFiles = 0;
    for (const QFileInfo &file : QDir(lockFolder).entryInfoList(QDir::Files))
        engineFiles += file.size();
    QVERIFY2(engineFiles <= FirebirdLockFilesSize(database),
             qPrintable(QStringLiteral("%1 bytes of engine files").arg(engineFiles)));

    ::kill(pid_t(pid), SIGTERM);
    QVERIFY2(program.waitForFinished(5000), "the program outlived the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const ProfileFile ini(folder.configFile());
    QCOMPARE(ini.ReadString(QStringLiteral("DBase"), QStringLiteral("Connected"), QString()),
             full ? QStringLiteral("0") : QStringLiteral("1"));
}

QTEST_MAIN(TestDatabaseFaults)
#include "TestDatabaseFaults.moc"
