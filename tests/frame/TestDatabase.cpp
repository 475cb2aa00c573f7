#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "frame/Database.h"
#include "frame/ProgramDatabase.h"
#include "frame/Statements.h"
#include "platform/AppError.h"
#include "tests/support/Environment.h"
#include "tests/support/TempDatabase.h"

class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    void refusesWhatIsNotALocalFile_data();
    void refusesWhatIsNotALocalFile();
    void localFilesAndServerNames_data();
    void localFilesAndServerNames();
    void serverNameWithoutThePasswordSettingSendsNothing();
    void archiveNameIsSavedOnce();
    void opensALocalFileGivenRelatively();
    void opensAFileInAFolderWithACyrillicName();
    void failedStatementTellsTheEngineAndKeepsItsText();
    void statementsOfOneTransactionAreStoredTogetherOrNotAtAll_data();
    void statementsOfOneTransactionAreStoredTogetherOrNotAtAll();
    void statementListIsStoredTogetherOrNotAtAll();
    void batchRunsEveryStatementWithItsOwnValues();
    void valuesReadAsProgramTexts_data();
    void valuesReadAsProgramTexts();
    void columnNamesComeFromTheStatementAlone();
    void probeClosesAConnectionThatNoLongerAnswers();
    void closeReturnsAfterAnInterruptedCall();
    void openingReadsNoRowOfAnyTable_data();
    void openingReadsNoRowOfAnyTable();
    void lockFolderIsChosenWhenTheEnvironmentHasNone();
    void passwordIsASetting();
    void varToSqlFloat_data();
    void varToSqlFloat();
    void clearDataSetSQL();
};

void TestDatabase::refusesWhatIsNotALocalFile_data()
{
    QTest::addColumn<QString>("path");
    const QString local = QCoreApplication::applicationFilePath(); // a local regular file
    QTest::newRow("empty") << QString();
    QTest::newRow("host:path") << "server:/var/lib/farm.fdb";
    QTest::newRow("localhost and a local file") << "localhost:" + local;
    QTest::newRow("host/port:path") << "server/3050:/var/lib/farm.fdb";
    QTest::newRow("network share") << "\\\\server\\share\\farm.fdb";
    QTest::newRow("network path") << "//server/share/farm.fdb";
    QTest::newRow("protocol") << "inet://server/farm.fdb";
    QTest::newRow("missing file") << local + ".missing";
    QTest::newRow("folder") << QDir::tempPath();
}

void TestDatabase::refusesWhatIsNotALocalFile()
{
    QFETCH(QString, path);
    EnvironmentValue noPassword("HORTENA_DB_PASSWORD", QByteArray());
    QVERIFY(!IsLocalDatabaseFile(path));
    TDatabase db(QStringLiteral("refused"));
    db.SetDBName(path);
    QVERIFY_THROWS_EXCEPTION(AppError, db.Open());
    QVERIFY(!db.Connected());
    QCOMPARE(db.DBName(), path); // kept: the settings store it
}

void TestDatabase::localFilesAndServerNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("server");
    const QString local = QCoreApplication::applicationFilePath();
    QTest::newRow("local file") << local << true << false;
    QTest::newRow("host:path") << "dbserver:/var/lib/firebird/farm.fdb" << false << true;
    QTest::newRow("host/port:path") << "dbserver/3051:/var/lib/firebird/farm.fdb" << false << true;
    QTest::newRow("address, port, alias") << "192.168.1.20/3050:farm" << false << true;
    QTest::newRow("Windows server") << "office-pc:C:\\Data\\farm.fdb" << false << true;
    QTest::newRow("localhost") << "localhost:" + local << false << true;
    QTest::newRow("drive letter") << "C:\\Hortena\\DataBase\\LumoDB_Rus.fdb" << false << false;
    QTest::newRow("drive letter, slashes") << "C:/Hortena/DataBase/LumoDB_Rus.fdb" << false << false;
    QTest::newRow("network share") << "\\\\dbserver\\share\\farm.fdb" << false << false;
    QTest::newRow("network path") << "//dbserver/share/farm.fdb" << false << false;
    QTest::newRow("protocol") << "inet://dbserver/farm.fdb" << false << false;
    QTest::newRow("protocol and port") << "inet://dbserver:3050/farm.fdb" << false << false;
    QTest::newRow("port 0") << "dbserver/0:/farm.fdb" << false << false;
    QTest::newRow("port too large") << "dbserver/65536:/farm.fdb" << false << false;
    QTest::newRow("no path") << "dbserver:" << false << false;
    QTest::newRow("no host") << ":/farm.fdb" << false << false;
    QTest::newRow("blank in host") << "db server:/farm.fdb" << false << false;
    QTest::newRow("local path with ':'") << "/srv/farm:2024/farm.fdb" << false << false;
}

void TestDatabase::localFilesAndServerNames()
{
    QFETCH(QString, name);
    QTEST(IsLocalDatabaseFile(name), "local");
    QTEST(IsServerDatabaseName(name), "server");
}

void TestDatabase::serverNameWithoutThePasswordSettingSendsNothing()
{
    // A listener that plays the server: nothing may reach it.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    QVERIFY(listener >= 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QVERIFY(bind(listener, reinterpret_cast<sockaddr *>(&address), length) == 0);
    QVERIFY(listen(listener, 4) == 0);
    QVERIFY(getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);
    const QString name = QStringLiteral("127.0.0.1/%1:/var/lib/firebird/farm.fdb")
                             .arg(ntohs(address.sin_port));

    EnvironmentValue noPassword("HORTENA_DB_PASSWORD", QByteArray());
    TDatabase db(QStringLiteral("server"));
    QCOMPARE(db.Password, QStringLiteral("plumbtoad")); // the default is there, for local files
    db.SetDBName(name);
    try {
        db.Open();
        QFAIL("a server name was opened without the password setting");
    } catch (const MessageError &e) {
        QCOMPARE(e.key(), QStringLiteral("NoServerPassword"));
    }
    QVERIFY(!db.Connected());
    QCOMPARE(db.DBName(), name);
    const int accepted = accept(listener, nullptr, nullptr);
    const bool reached = accepted >= 0;
    if (reached)
        close(accepted);
    close(listener);
    QVERIFY2(!reached, "the program knocked at the server without a password setting");
}

void TestDatabase::archiveNameIsSavedOnce()
{
    TempDatabase t;
    t.Exec(QStringLiteral("insert into t_ceh (name_ceh) values ('Цех 1')"));
    t.Exec(QStringLiteral("insert into t_teplic (id_ceh, name_teplic) values (1, 'Блок 1')"));
    t.Exec(QStringLiteral("insert into t_culture (name_culture) values ('Томат')"));
    Sql::TArchRecord record;
    record.name = QStringLiteral("Томат, весна");
    record.cehKey = record.teplicKey = record.cultureKey = QStringLiteral("1");
    record.date = QStringLiteral("01.03.2026");
    record.bak = QStringLiteral("1000");
    record.razb = QStringLiteral("100");
    record.slevel = QStringLiteral("#first$");
    Sql::InsertArch(t.q, record);
    ExecQuery(t.q);

    // Another workstation saves the same name a moment later.
    record.slevel = QStringLiteral("#second$");
    Sql::InsertArch(t.q, record);
    try {
        ExecQuery(t.q);
        QFAIL("a second row of one name was stored");
    } catch (const MessageError &e) {
        QCOMPARE(e.key(), QStringLiteral("CalcNameTaken"));
        QVERIFY(e.message().contains(QLatin1String("UQ_ARCH_NAME")));
    }
    QVERIFY(!t.q.SQL.isEmpty()); // the statement stays, as after any failure
    QCOMPARE(t.Rows(QStringLiteral("select name_arch, slevel from t_arch")),
             (QList<QStringList>{{record.name, QStringLiteral("#first$")}}));

    // Replacing goes on as before: the old row goes, the new one is stored.
    Sql::DeleteArchByName(t.q, record.name);
    ExecQuery(t.q);
    Sql::InsertArch(t.q, record);
    ExecQuery(t.q);
    QCOMPARE(t.Rows(QStringLiteral("select name_arch, slevel from t_arch")),
             (QList<QStringList>{{record.name, QStringLiteral("#second$")}}));

    // Other refusals keep the engine's words.
    t.Exec(QStringLiteral("alter table t_ceh add constraint uq_test_ceh unique (name_ceh)"));
    Sql::InsertCeh(t.q, QStringLiteral("Цех 1"));
    try {
        ExecQuery(t.q);
        QFAIL("a second department of one name was stored");
    } catch (const MessageError &) {
        QFAIL("a department was reported as a saved calculation");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QLatin1String("UQ_TEST_CEH")), qPrintable(e.message()));
    }
}

void TestDatabase::opensALocalFileGivenRelatively()
{
    TempDatabase t;
    t.db.Close();
    const QString saved = QDir::currentPath();
    QDir::setCurrent(QFileInfo(t.path()).absolutePath());
    TDatabase db(QStringLiteral("relative"));
    db.SetDBName(QStringLiteral("test.fdb"));
    QVERIFY(IsLocalDatabaseFile(db.DBName()));
    db.Open();
    QDir::setCurrent(saved);
    QVERIFY(db.Connected());
    QVERIFY(db.Probe());
    db.Close();
    QVERIFY(!db.Connected());
}

void TestDatabase::opensAFileInAFolderWithACyrillicName()
{
    TempDatabase t;
    t.db.Close();
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Хозяйство")));
    const QString copy = dir.path() + QStringLiteral("/Хозяйство/База.fdb");
    QVERIFY(QFile::copy(t.path(), copy));
    TDatabase db(QStringLiteral("cyrillic"));
    db.SetDBName(copy);
    db.Open();
    QVERIFY(db.Probe());
}

void TestDatabase::failedStatementTellsTheEngineAndKeepsItsText()
{
    TempDatabase t;
    Sql::InsertTeplic(t.q, QStringLiteral("999"), QStringLiteral("Теплица"));
    const QStringList text = t.q.SQL;
    try {
        ExecQuery(t.q);
        QFAIL("a greenhouse of a missing department was stored");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QLatin1String("FOREIGN KEY")), qPrintable(e.message()));
    }
    QCOMPARE(t.q.SQL, text);
    QVERIFY(!t.tr.InTransaction());
    QCOMPARE(t.Count(QStringLiteral("t_teplic")), 0);
    // The connection goes on: the next statement runs and is committed.
    Sql::InsertCeh(t.q, QStringLiteral("Цех"));
    ExecQuery(t.q);
    QVERIFY(t.q.SQL.isEmpty());
    QCOMPARE(t.Count(QStringLiteral("t_ceh")), 1);
}

void TestDatabase::statementsOfOneTransactionAreStoredTogetherOrNotAtAll_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("committed") << true;
    QTest::newRow("rolled back") << false;
}

void TestDatabase::statementsOfOneTransactionAreStoredTogetherOrNotAtAll()
{
    QFETCH(bool, commit);
    TempDatabase t;
    t.tr.StartTransaction();
    Sql::InsertCeh(t.q, QStringLiteral("Цех 1"));
    ExecInTransaction(t.q);
    QCOMPARE(t.q.Returned.size(), 1);
    QVERIFY(t.q.SQL.isEmpty());
    Sql::InsertCeh(t.q, QStringLiteral("Цех 2"));
    ExecInTransaction(t.q);
    QVERIFY(t.tr.InTransaction());
    // A refused statement leaves the transaction open for the caller's decision.
    Sql::InsertTeplic(t.q, QStringLiteral("999"), QStringLiteral("Теплица"));
    QVERIFY_THROWS_EXCEPTION(AppError, ExecInTransaction(t.q));
    QVERIFY(t.tr.InTransaction());
    QVERIFY(!t.q.SQL.isEmpty());
    if (commit)
        t.tr.Commit();
    else
        t.tr.Rollback();
    QCOMPARE(t.Count(QStringLiteral("t_ceh")), commit ? 2 : 0);
    // Outside a transaction nothing is run.
    Sql::InsertCeh(t.q, QStringLiteral("Цех 3"));
    QVERIFY_THROWS_EXCEPTION(AppError, ExecInTransaction(t.q));
    QCOMPARE(t.Count(QStringLiteral("t_ceh")), commit ? 2 : 0);
}

void TestDatabase::statementListIsStoredTogetherOrNotAtAll()
{
    TempDatabase t;
    TQuery first(t.tr), second(t.tr), refused(t.tr);
    Sql::InsertCeh(first, QStringLiteral("Цех 1"));
    Sql::InsertCeh(second, QStringLiteral("Цех 2"));
    Sql::InsertTeplic(refused, QStringLiteral("999"), QStringLiteral("Теплица"));
    QVERIFY_THROWS_EXCEPTION(AppError, ExecQueries({&first, &second, &refused}));
    QCOMPARE(t.Count(QStringLiteral("t_ceh")), 0);
    QVERIFY(!t.tr.InTransaction());
    QVERIFY(!first.SQL.isEmpty() && !refused.SQL.isEmpty()); // still there to be tried again
    ExecQueries({&first, &second});
    QCOMPARE(t.Count(QStringLiteral("t_ceh")), 2);
    QVERIFY(first.SQL.isEmpty() && second.SQL.isEmpty());
    QCOMPARE(first.Returned.size(), 1);
    QVERIFY(first.Returned.first() != second.Returned.first());
}

void TestDatabase::batchRunsEveryStatementWithItsOwnValues()
{
    TempDatabase t;
    t.tr.StartTransaction();
    QStringList keys;
    {
        TStatementBatch batch(t.tr);
        // Two shapes taking turns, each run with its own values.
        for (int i = 1; i <= 30; ++i) {
            Sql::InsertCeh(t.q, QStringLiteral("Цех %1").arg(i));
            batch.Exec(t.q);
            QVERIFY(t.q.SQL.isEmpty() && t.q.Params.isEmpty());
            QCOMPARE(t.q.Returned.size(), 1);
            keys << t.q.Returned.first();
            Sql::InsertTeplic(t.q, keys.last(), QStringLiteral("Теплица %1").arg(i));
            batch.Exec(t.q);
        }
        // More shapes than the batch keeps prepared.
        for (int i = 0; i < 100; ++i) {
            t.q.SQL = QStringList{QStringLiteral("update t_ceh set name_ceh = ? where id_ceh = ? -- %1")
                                      .arg(i % 45)};
            t.q.Params = {QStringLiteral("Цех %1").arg(i), keys.at(i % 30)};
            t.q.ExpectedRows = 1;
            batch.Exec(t.q);
        }
        // A row that no longer answers, and a refused statement, leave the transaction open.
        Sql::DeleteCeh(t.q, keys.first(), QStringLiteral("999999"));
        QVERIFY_THROWS_EXCEPTION(MessageError, batch.Exec(t.q));
        Sql::InsertTeplic(t.q, QStringLiteral("999"), QStringLiteral("Теплица"));
        QVERIFY_THROWS_EXCEPTION(AppError, batch.Exec(t.q));
        QVERIFY(t.tr.InTransaction());
    }
    t.tr.Commit();
    QCOMPARE(t.Count(QStringLiteral("t_teplic")), 30);
    QCOMPARE(t.Rows(QStringLiteral("select name_ceh from t_ceh order by id_ceh")).at(0).at(0),
             QStringLiteral("Цех 90"));
    QCOMPARE(t.Rows(QStringLiteral("select name_ceh from t_ceh order by id_ceh")).at(29).at(0),
             QStringLiteral("Цех 89"));
    // Outside a transaction nothing is run.
    TStatementBatch late(t.tr);
    Sql::InsertCeh(t.q, QStringLiteral("Цех"));
    QVERIFY_THROWS_EXCEPTION(AppError, late.Exec(t.q));
    QCOMPARE(t.Count(QStringLiteral("t_ceh")), 30);
}

void TestDatabase::valuesReadAsProgramTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("decimal") << QVariant(1.25) << "1,25";
    QTest::newRow("whole double") << QVariant(1000.0) << "1000";
    QTest::newRow("small") << QVariant(0.00005) << "0,00005";
    QTest::newRow("integer") << QVariant(12) << "12";
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "05.03.2024";
    QTest::newRow("text") << QVariant(QStringLiteral("Томат")) << "Томат";
    QTest::newRow("null number") << QVariant(QMetaType::fromType<double>()) << "";
    QTest::newRow("null date") << QVariant(QMetaType::fromType<QDate>()) << "";
}

void TestDatabase::valuesReadAsProgramTexts()
{
    QFETCH(QVariant, value);
    QTEST(DatabaseValueText(value), "text");
}

void TestDatabase::columnNamesComeFromTheStatementAlone()
{
    TempDatabase t;
    t.Exec("insert into t_culture (id_culture,name_culture) values (1,'Томат')");
    t.Exec("insert into t_level (id_culture,name_level,NO3) values (1,'Томат весна',16)");
    Sql::SelectLevelRows(t.ds);
    t.ds.Open();
    QCOMPARE(t.ds.RecordCount(), 1);

    Sql::SelectLevelColumns(t.ds);
    QCOMPARE(t.ds.ColumnNames(), (QStringList{"ID_LEVEL", "ID_CULTURE", "NAME_LEVEL", "HCO3", "NO3",
                                              "P", "S", "NH4", "K", "CA", "MG"}));
    // Nothing read is kept, and nothing stays open.
    QVERIFY(!t.ds.Active());
    QCOMPARE(t.ds.RecordCount(), 0);
    QVERIFY(t.ds.FieldNames().isEmpty());
    QVERIFY(!t.tr.InTransaction());

    t.ds.SelectSQL = QStringList{QStringLiteral("select * from t_nothing")};
    QVERIFY_THROWS_EXCEPTION(AppError, t.ds.ColumnNames());
    QVERIFY(!t.tr.InTransaction());
    // The connection goes on.
    Sql::SelectWaterColumns(t.ds);
    QCOMPARE(t.ds.ColumnNames().mid(0, 4),
             (QStringList{"ID_WATER", "DATE_WATER", "NAME_WATER", "EC_WATER"}));
}

void TestDatabase::probeClosesAConnectionThatNoLongerAnswers()
{
    TempDatabase t;
    QVERIFY(t.db.Probe());
    t.ds.SelectSQL = QStringList{QStringLiteral("select * from t_ceh")};
    t.ds.Open();

    EndOtherAttachments(t.path());

    QVERIFY(t.db.Connected()); // the flag alone does not know
    QVERIFY(!t.db.Probe());
    QVERIFY(!t.db.Connected());
    QVERIFY(!t.ds.Active());
    t.db.Open(); // and it connects again
    QVERIFY(t.db.Probe());
}

namespace {

// The pages the engine has fetched for this connection since it opened. Every page looked at
// counts, whether it came from the disk or from the engine's cache, so the figure tells the work
// done and not what the cache happened to hold.
qint64 PageFetches(TDatabase &db)
{
    const QList<QStringList> rows = SelectRows(
        db, QStringLiteral("select io.mon$page_fetches from mon$attachments a "
                           "join mon$io_stats io on io.mon$stat_id = a.mon$stat_id "
                           "where a.mon$attachment_id = current_connection"));
    return rows.size() == 1 ? rows.at(0).at(0).toLongLong() : -1;
}

// The pages fetched by connecting the program to `file`, as the start and the connection dialog
// connect it (the check that it is the program's database included).
qint64 FetchesOfConnecting(const QString &file)
{
    TProgramDatabase program;
    program.LumoDB.SetDBName(file);
    program.OpenDatabase();
    return PageFetches(program.LumoDB);
}

// The pages fetched by connecting the program to a fresh database with a department, a
// greenhouse, a culture and `rows` rows `values` in `table`, written in one transaction.
qint64 FetchesOfConnectingWith(const QString &table, const QString &values, int rows)
{
    TempDatabase t;
    t.Exec("insert into t_ceh (id_ceh,name_ceh) values (1,'Цех 1')");
    t.Exec("insert into t_teplic (id_teplic,id_ceh,name_teplic) values (1,1,'Теплица 1')");
    t.Exec("insert into t_culture (id_culture,name_culture) values (1,'Томат')");
    t.Exec(QStringLiteral("execute block as declare i integer = 0; begin "
                          "while (i < %1) do begin insert into %2 values (%3); i = i + 1; end "
                          "end")
               .arg(rows)
               .arg(table, values));
    if (t.Count(table.section(QLatin1Char(' '), 0, 0)) != rows)
        return -1;
    FetchesOfConnecting(t.path()); // the engine learns the tables' descriptions once
    return FetchesOfConnecting(t.path());
}

} // namespace

// A termination signal that breaks a wait leaves errno saying "interrupted" behind it; the detach
// that the program's end runs next must still return.
void TestDatabase::closeReturnsAfterAnInterruptedCall()
{
    TempDatabase t;
    t.db.Close();
    std::atomic<bool> closed{false};
    std::atomic<bool> failed{false};
    // errno belongs to a thread: the connection is opened, interrupted and closed in one of its
    // own, which the test can wait for without being caught in the same loop.
    std::thread worker([&closed, &failed, file = t.path()] {
        try {
            TDatabase db(QStringLiteral("Interrupted"));
            db.SetDBName(file);
            db.Open();
            errno = EINTR;
            db.Close();
        } catch (...) {
            failed = true;
        }
        closed = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!closed && clock.elapsed() < 10000)
        QThread::msleep(20);
    if (!closed) {
        // A detach caught in that loop cannot be stopped, and exit() would wait for it in the
        // client library's own handler: the test ends the process itself.
        qCritical("the detach after an interrupted call has not returned in 10 s");
        std::_Exit(1);
    }
    worker.join();
    QVERIFY(!failed);
}

void TestDatabase::openingReadsNoRowOfAnyTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("values"); // of one row
    QTest::newRow("saved calculations")
        << "t_arch (name_arch,id_ceh,id_teplic,id_culture,date_arch,slevel,swater,smicro,bak_a,bak_b)"
        << "'Расчет ' || uuid_to_char(gen_uuid()), 1, 1, 1, current_date, "
           "'0,5;12,5;1,5;2;;8;5;2', '0,4;;0,1;0,3', '15;10;5;30;0,75;0,5', "
           "'Удобрение А;1,5 кг;Удобрение Б;2,5 кг', 'Удобрение В;3,5 кг;Удобрение Г;4,5 кг'";
    QTest::newRow("levels") << "t_level (id_culture,name_level,HCO3,NO3,P,S,NH4,K,CA,MG)"
                            << "1, 'Уровень весна', 0.5, 16, 1.5, 1.5, 1.2, 9, 4.5, 2";
    QTest::newRow("fertilizers") << "t_fert (name_fert,info,massa,bak,edin,no3,k)"
                                 << "'Селитра', 'Калийная селитра', 101.1, 1, 1, 1, 1";
}

// Connecting checks that every table has the program's columns; that work must not grow with the
// rows a farm stores over the years. The engine's count of pages fetched tells it whatever its
// cache holds (the pages read from the disk would not: the rows just written are in the cache).
void TestDatabase::openingReadsNoRowOfAnyTable()
{
    QFETCH(QString, table);
    QFETCH(QString, values);
    const qint64 empty = FetchesOfConnectingWith(table, values, 0);
    const qint64 full = FetchesOfConnectingWith(table, values, 10000);
    QVERIFY(empty > 0 && full > 0);
    // Preparing a statement, the engine estimates the table's size from its list of pages and its
    // first data page: a page more once the table has rows, however many (reading the rows took
    // more than 10 000).
    constexpr qint64 kSizeEstimate = 2;
    QVERIFY2(full <= empty + kSizeEstimate, qPrintable(QStringLiteral("%1 pages fetched when connecting with no "
                                                      "row, %2 with 10 000 rows")
                                           .arg(empty)
                                           .arg(full)));
}

void TestDatabase::lockFolderIsChosenWhenTheEnvironmentHasNone()
{
    QTemporaryDir runtime;
    {
        EnvironmentValue lock("FIREBIRD_LOCK", QByteArray());
        EnvironmentValue xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        EnsureFirebirdLockFolder();
        const QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
        QCOMPARE(folder, runtime.path() + QStringLiteral("/hortena-firebird"));
        QVERIFY(QFileInfo(folder).isDir());
    }
    {
        const QString given = runtime.path() + QStringLiteral("/given/lock");
        EnvironmentValue lock("FIREBIRD_LOCK", QFile::encodeName(given));
        EnsureFirebirdLockFolder();
        QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), given);
        QVERIFY(QFileInfo(given).isDir());
    }
}

void TestDatabase::passwordIsASetting()
{
    {
        EnvironmentValue password("HORTENA_DB_PASSWORD", "farm-secret");
        QCOMPARE(DatabasePasswordSetting(), QStringLiteral("farm-secret"));
        TDatabase db(QStringLiteral("password"));
        QCOMPARE(db.Password, QStringLiteral("farm-secret"));
    }
    EnvironmentValue password("HORTENA_DB_PASSWORD", QByteArray());
    QCOMPARE(DatabasePasswordSetting(), QStringLiteral("plumbtoad"));
}

void TestDatabase::varToSqlFloat_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("sql");
    QTest::newRow("comma") << QVariant(QStringLiteral("1,25")) << "1.25";
    QTest::newRow("point") << QVariant(QStringLiteral("1.25")) << "1.25";
    QTest::newRow("whole") << QVariant(QStringLiteral("12")) << "12";
    QTest::newRow("empty") << QVariant(QString()) << "";
    QTest::newRow("double") << QVariant(0.5) << "0.5";
}

void TestDatabase::varToSqlFloat()
{
    QFETCH(QVariant, value);
    QTEST(VarToSqlFloat(value), "sql");
}

void TestDatabase::clearDataSetSQL()
{
    TempDatabase t;
    t.ds.SelectSQL = QStringList{QStringLiteral("select * from t_ceh where id_ceh=?")};
    t.ds.InsertSQL = QStringList{QStringLiteral("insert")};
    t.ds.UpdateSQL = QStringList{QStringLiteral("update")};
    t.ds.DeleteSQL = QStringList{QStringLiteral("delete")};
    t.ds.Params = {1};
    ClearDataSetSQL(t.ds);
    QVERIFY(t.ds.SelectSQL.isEmpty() && t.ds.InsertSQL.isEmpty() && t.ds.UpdateSQL.isEmpty()
            && t.ds.DeleteSQL.isEmpty() && t.ds.Params.isEmpty());
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "TestDatabase.moc"
