// One database shared by several workstations through a Firebird server: a real server of the
// test's own, and a second running program played by hortena_dbpeer.

#include <QtTest>

#include <memory>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/DBConnectionForm.h"
#include "frame/Database.h"
#include "frame/ErrorReport.h"
#include "frame/Langs.h"
#include "frame/SharedUtils.h"
#include "frame/Grid.h"
#include "frame/InputBox.h"
#include "frame/Statements.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/MainForm.h"
#include "platform/AppError.h"
#include "platform/ProfileFile.h"
#include "refdata/HozForm.h"
#include "refdata/TablesForm.h"
#include "refdata/TablesLogic.h"
#include "solver/calc.h"
#include "tests/support/Environment.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/GridCells.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/ShownCalculation.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TempProgramFolder.h"

using TStep = std::function<void()>;
using TDone = std::function<bool()>;
Q_DECLARE_METATYPE(TStep)
Q_DECLARE_METATYPE(TDone)

class TestServerDatabase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void connectsThroughTheServerWithThePasswordSetting();
    void refusedWithoutTheRightPassword_data();
    void refusedWithoutTheRightPassword();
    void growerIsToldWhyTheServerRefused_data();
    void growerIsToldWhyTheServerRefused();
    void twoProgramsSeeEachOthersCommittedRows();
    void sameArchiveNameFromTwoProgramsEndsInAMessage();
    void archiveNameSavedWhileAnotherProgramSavesIt();
    void archiveRowReplacedWhileAnotherProgramReplacesIt();
    void rowChangedByAnotherProgramIsNotOverwritten();
    void serverGoingAwayWarnsAndLosesNothingCommitted();
    void commandAfterTheServerWentAway_data();
    void commandAfterTheServerWentAway();
    void commitOnRowsHeldElsewhereWaitsOnlyTheLockTimeOut_data();
    void commitOnRowsHeldElsewhereWaitsOnlyTheLockTimeOut();

private:
    // A fresh copy of the fixture database in the server's folder, by its server name.
    QString ServedDatabase();

    FirebirdServer *server_ = nullptr;
    std::unique_ptr<EnvironmentValue> password_;
    QString template_;
    int copies_ = 0;
};

namespace {

const QByteArray kPassword = "greenhouse-test-7";

struct PeerResult {
    int exitCode = -1;
    QStringList lines; // what it printed
    QString errors;
};

QProcess *StartPeer(const QString &name, const QStringList &command)
{
    auto *peer = new QProcess;
    peer->start(QStringLiteral(HORTENA_DBPEER), QStringList{name} + command);
    return peer;
}

PeerResult Finish(QProcess *peer)
{
    PeerResult result;
    if (!peer->waitForFinished(60000)) {
        peer->kill();
        peer->waitForFinished();
    }
    result.exitCode = peer->exitStatus() == QProcess::NormalExit ? peer->exitCode() : -1;
    result.lines = QString::fromUtf8(peer->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    result.errors = QString::fromUtf8(peer->readAllStandardError());
    delete peer;
    return result;
}

PeerResult RunPeer(const QString &name, const QStringList &command)
{
    return Finish(StartPeer(name, command));
}

// The other program's `command` while a transaction of this one, ended by `commit`, holds what it
// writes: it waits for the transaction rather than going ahead, then refuses, saying `refusal`.
void PeerWaitsAndRefuses(const QString &name, const QStringList &command,
                         const std::function<void()> &commit, const QString &refusal)
{
    QProcess *peer = StartPeer(name, command);
    const bool waited = !peer->waitForFinished(1500);
    commit();
    const PeerResult result = Finish(peer);
    QVERIFY(waited);
    QCOMPARE(result.exitCode, 3);
    QCOMPARE(result.lines, QStringList{refusal});
}

Sql::TArchRecord ArchRecord(const QString &name, const QString &slevel)
{
    Sql::TArchRecord record;
    record.name = name;
    record.cehKey = record.teplicKey = record.cultureKey = QStringLiteral("1");
    record.date = QStringLiteral("01.03.2026");
    record.bak = QStringLiteral("1000");
    record.razb = QStringLiteral("100");
    record.slevel = slevel;
    return record;
}

QList<QStringList> ArchRows(TDatabase &db)
{
    return SelectRows(db, QStringLiteral("select name_arch, slevel from t_arch order by id_arch"));
}

QStringList CehNames(TDatabase &db)
{
    QStringList names;
    for (const QStringList &row : SelectRows(db, QStringLiteral("select name_ceh from t_ceh order by name_ceh")))
        names << row.at(0);
    return names;
}

// The grower types the database's name into the connection dialog and connects.
void ConnectInDialog(const QString &name)
{
    DBConnectionFrm->OnActivateFormDB();
    DBConnectionFrm->db_disconnect->click();
    DBConnectionFrm->db_edit->setText(name);
    DBConnectionFrm->db_connect->click();
}

// The program started on the database of its folder, then connected to `name` by the grower.
void StartConnectedTo(const QString &name)
{
    CreateForms();
    MainFrm->InitProgram();
    ConnectInDialog(name);
}

} // namespace

void TestServerDatabase::initTestCase()
{
    server_ = new FirebirdServer(QString::fromLatin1(kPassword));
    if (!server_->Start())
        QSKIP(qPrintable(QStringLiteral("no Firebird server can run here: ") + server_->Problem()));
    // The fixture: one department, greenhouse and culture for the archive rows.
    TempDatabase t;
    t.Exec(QStringLiteral("insert into t_ceh (name_ceh) values ('Цех 1')"));
    t.Exec(QStringLiteral("insert into t_teplic (id_ceh, name_teplic) values (1, 'Блок 1')"));
    t.Exec(QStringLiteral("insert into t_culture (name_culture) values ('Томат')"));
    t.db.Close();
    template_ = server_->DataFolder() + QStringLiteral("/template.fdb");
    QVERIFY(QFile::copy(t.path(), template_));
    // The server's password is the setting, unless a test sets another.
    password_ = std::make_unique<EnvironmentValue>("HORTENA_DB_PASSWORD", kPassword);
}

void TestServerDatabase::cleanupTestCase()
{
    delete server_; // stops the server
    server_ = nullptr;
    password_.reset();
}

void TestServerDatabase::cleanup()
{
    if (server_)
        server_->Resume();
    if (MainFrm)
        DestroyForms();
    if (server_ && !server_->Running())
        QVERIFY2(server_->Start(), qPrintable(server_->Problem()));
}

QString TestServerDatabase::ServedDatabase()
{
    const QString file = server_->DataFolder() + QStringLiteral("/farm%1.fdb").arg(++copies_);
    if (!QFile::copy(template_, file))
        return QString();
    return server_->NameOf(file);
}

void TestServerDatabase::connectsThroughTheServerWithThePasswordSetting()
{
    const QString name = ServedDatabase();
    Attachment server(QStringLiteral("server"), name);
    QVERIFY(server.db.Connected());
    QVERIFY(server.db.Probe());
    QCOMPARE(server.db.DBName(), name);
    // Through the network, not the embedded engine.
    QCOMPARE(server.Rows(QStringLiteral("select trim(mon$remote_protocol) from mon$attachments "
                                        "where mon$attachment_id = current_connection")),
             (QList<QStringList>{{QStringLiteral("TCPv4")}}));
    // Cyrillic texts travel both ways unchanged.
    Sql::InsertCeh(server.q, QStringLiteral("Тепличный цех «Юг»"));
    ExecQuery(server.q);
    QVERIFY(CehNames(server.db).contains(QStringLiteral("Тепличный цех «Юг»")));
    server.db.Close();
    QVERIFY(!server.db.Connected());
}

void TestServerDatabase::refusedWithoutTheRightPassword_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("messageKey");
    QTest::newRow("no setting") << QByteArray() << "NoServerPassword";
    QTest::newRow("wrong password") << QByteArray("plumbtoad") << "LoginRefused";
}

void TestServerDatabase::refusedWithoutTheRightPassword()
{
    QFETCH(QByteArray, setting);
    QFETCH(QString, messageKey);
    EnvironmentValue password("HORTENA_DB_PASSWORD", setting);
    const QString name = ServedDatabase();
    TDatabase db(QStringLiteral("refused"));
    db.SetDBName(name);
    try {
        db.Open();
        QFAIL("the server database was opened");
    } catch (const MessageError &e) {
        QCOMPARE(e.key(), messageKey);
    } catch (const AppError &e) {
        QFAIL(qPrintable(QStringLiteral("refused in the engine's words only: ") + e.message()));
    }
    QVERIFY(!db.Connected());
    QCOMPARE(db.DBName(), name);
}

void TestServerDatabase::growerIsToldWhyTheServerRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QString>("message");
    for (const bool atStart : {true, false}) {
        const char *when = atStart ? "at start" : "in the dialog";
        const QString general = atStart ? QStringLiteral("NoConnection") : QStringLiteral("CanNotConnect");
        QTest::addRow("wrong password, %s", when) << "wrong password" << atStart << "LoginRefused";
        QTest::addRow("missing file, %s", when) << "missing file" << atStart << general;
        QTest::addRow("not a database, %s", when) << "not a database" << atStart << general;
        QTest::addRow("server stopped, %s", when) << "server stopped" << atStart << general;
    }
}

// A server that refuses the password is told as such: the grower is not sent to reinstall the
// program. Every other failure keeps the general message.
void TestServerDatabase::growerIsToldWhyTheServerRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, atStart);
    QFETCH(QString, message);
    EnvironmentValue password("HORTENA_DB_PASSWORD",
                              kind == QLatin1String("wrong password") ? QByteArray("plumbtoad")
                                                                       : kPassword);
    QString name = ServedDatabase();
    if (kind == QLatin1String("missing file")) {
        name = server_->NameOf(server_->DataFolder() + QStringLiteral("/missing.fdb"));
    } else if (kind == QLatin1String("not a database")) {
        const QString file = server_->DataFolder() + QStringLiteral("/notes.fdb");
        QFile notes(file);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(QByteArray(32768, 'x'));
        notes.close();
        name = server_->NameOf(file);
    } else if (kind == QLatin1String("server stopped")) {
        server_->Stop(); // started again by cleanup()
    }
    TempProgramFolder folder;
    if (atStart) {
        ProfileFile ini(folder.configFile());
        ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), name);
        ini.UpdateFile();
    }
    ModalAnswers answers;
    CreateForms();
    MainFrm->InitProgram();
    if (!atStart) {
        QVERIFY(answers.shown.isEmpty());
        ConnectInDialog(name);
    }
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.shown[0].text, LinesForDisplay(GetMessageText(message)));
    QCOMPARE(answers.shown[0].text.contains(QStringLiteral("переустанов")),
             message != QLatin1String("LoginRefused"));
    QVERIFY(!MainFrm->LumoDB.Connected());
    QCOMPARE(MainFrm->LumoDB.DBName(), name);
}

void TestServerDatabase::twoProgramsSeeEachOthersCommittedRows()
{
    const QString name = ServedDatabase();
    Attachment first(QStringLiteral("first"), name);

    // The other program writes; this one, connected all along, reads.
    PeerResult peer = RunPeer(name, {QStringLiteral("add-ceh"), QStringLiteral("Северный")});
    QVERIFY2(peer.exitCode == 0, qPrintable(peer.errors));
    QCOMPARE(CehNames(first.db),
             (QStringList{QStringLiteral("Северный"), QStringLiteral("Цех 1")}));

    // This one writes; the other reads.
    Sql::InsertCeh(first.q, QStringLiteral("Южный"));
    ExecQuery(first.q);
    peer = RunPeer(name, {QStringLiteral("ceh")});
    QVERIFY2(peer.exitCode == 0, qPrintable(peer.errors));
    QCOMPARE(peer.lines, (QStringList{QStringLiteral("Северный"), QStringLiteral("Цех 1"),
                                      QStringLiteral("Южный")}));

    // The archive as well.
    peer = RunPeer(name, {QStringLiteral("save-arch"), QStringLiteral("Огурец, зима"),
                          QStringLiteral("#peer$")});
    QVERIFY2(peer.exitCode == 0, qPrintable(peer.errors));
    Sql::InsertArch(first.q, ArchRecord(QStringLiteral("Томат, весна"), QStringLiteral("#first$")));
    ExecQuery(first.q);
    const QList<QStringList> both = {{QStringLiteral("Огурец, зима"), QStringLiteral("#peer$")},
                                     {QStringLiteral("Томат, весна"), QStringLiteral("#first$")}};
    QCOMPARE(ArchRows(first.db), both);
    peer = RunPeer(name, {QStringLiteral("arch")});
    QCOMPARE(peer.lines, (QStringList{QStringLiteral("Огурец, зима\t#peer$"),
                                      QStringLiteral("Томат, весна\t#first$")}));
}

void TestServerDatabase::sameArchiveNameFromTwoProgramsEndsInAMessage()
{
    const QString name = ServedDatabase();
    Attachment first(QStringLiteral("first"), name);

    // This program saves first; the other one, which found no such name a moment ago, is told.
    Sql::InsertArch(first.q, ArchRecord(QStringLiteral("Томат, весна"), QStringLiteral("#first$")));
    ExecQuery(first.q);
    PeerResult peer = RunPeer(name, {QStringLiteral("save-arch"), QStringLiteral("Томат, весна"),
                                     QStringLiteral("#peer$")});
    QCOMPARE(peer.exitCode, 3);
    QCOMPARE(peer.lines, QStringList{QStringLiteral("CalcNameTaken")});

    // The other way round, up to what the grower reads.
    peer = RunPeer(name, {QStringLiteral("save-arch"), QStringLiteral("Перец"), QStringLiteral("#peer$")});
    QVERIFY2(peer.exitCode == 0, qPrintable(peer.errors));
    ModalAnswers answers;
    Sql::InsertArch(first.q, ArchRecord(QStringLiteral("Перец"), QStringLiteral("#first$")));
    QVERIFY(!RunReported([&] { ExecQuery(first.q); }));
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].text, LinesForDisplay(GetMessageText(QStringLiteral("CalcNameTaken"))));

    // Every saved row is there, once.
    QCOMPARE(ArchRows(first.db),
             (QList<QStringList>{{QStringLiteral("Томат, весна"), QStringLiteral("#first$")},
                                 {QStringLiteral("Перец"), QStringLiteral("#peer$")}}));
}

void TestServerDatabase::archiveNameSavedWhileAnotherProgramSavesIt()
{
    const QString name = ServedDatabase();
    Attachment first(QStringLiteral("first"), name);

    // This program's save is under way (not yet committed) when the other one saves the name.
    QSqlDatabase connection = first.db.Connection();
    QVERIFY(connection.transaction());
    Sql::InsertArch(first.q, ArchRecord(QStringLiteral("Баклажан"), QStringLiteral("#first$")));
    {
        QSqlQuery insert(connection);
        QVERIFY(insert.prepare(StatementText(first.q.SQL)));
        for (const QVariant &value : std::as_const(first.q.Params))
            insert.addBindValue(value);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    // The other program waits for this one's transaction rather than storing a second row.
    PeerWaitsAndRefuses(name, {QStringLiteral("save-arch"), QStringLiteral("Баклажан"), QStringLiteral("#peer$")},
                        [&] { QVERIFY(connection.commit()); }, QStringLiteral("CalcNameTaken"));
    QCOMPARE(ArchRows(first.db),
             (QList<QStringList>{{QStringLiteral("Баклажан"), QStringLiteral("#first$")}}));
}

void TestServerDatabase::archiveRowReplacedWhileAnotherProgramReplacesIt()
{
    const QString name = ServedDatabase();
    Attachment first(QStringLiteral("first"), name);
    Sql::InsertArch(first.q, ArchRecord(QStringLiteral("Огурец"), QStringLiteral("#old$")));
    ExecQuery(first.q);

    // Both programs overwrite the saved calculation; this one's replacement is under way.
    first.tr.StartTransaction();
    Sql::DeleteArchByName(first.q, QStringLiteral("Огурец"));
    ExecInTransaction(first.q);
    Sql::InsertArch(first.q, ArchRecord(QStringLiteral("Огурец"), QStringLiteral("#first$")));
    ExecInTransaction(first.q);
    PeerWaitsAndRefuses(name, {QStringLiteral("replace-arch"), QStringLiteral("Огурец"), QStringLiteral("#peer$")},
                        [&] { first.tr.Commit(); }, QStringLiteral("ChangedElsewhere"));
    // The row this program saved is there, once; the other program's replacement left nothing.
    QCOMPARE(ArchRows(first.db),
             (QList<QStringList>{{QStringLiteral("Огурец"), QStringLiteral("#first$")}}));
}

void TestServerDatabase::rowChangedByAnotherProgramIsNotOverwritten()
{
    const QString name = ServedDatabase();
    Attachment first(QStringLiteral("first"), name);
    auto readVersion = [&] {
        Sql::SelectCehRows(first.ds);
        first.ds.Open();
        const QString version = first.ds.Value(0, 2);
        first.ds.Close();
        return version;
    };

    // Both programs read the department; this one renames it first.
    PeerResult peer = RunPeer(name, {QStringLiteral("ceh-rows")});
    QVERIFY2(peer.exitCode == 0, qPrintable(peer.errors));
    const QStringList peerRead = peer.lines.value(0).split(QLatin1Char('\t'));
    QCOMPARE(peerRead.value(1), QStringLiteral("Цех 1"));
    Sql::UpdateCeh(first.q, QStringLiteral("1"), readVersion(), QStringLiteral("Южный"));
    ExecQuery(first.q);
    // The other program's rename of what it read is refused instead of writing over this one's.
    peer = RunPeer(name, {QStringLiteral("rename-ceh"), QStringLiteral("1"), peerRead.value(2),
                          QStringLiteral("Северный")});
    QCOMPARE(peer.exitCode, 3);
    QCOMPARE(peer.lines, QStringList{QStringLiteral("ChangedElsewhere")});
    QCOMPARE(CehNames(first.db), QStringList{QStringLiteral("Южный")});

    // This one deletes the department; the other's rename and delete are told, not done in silence.
    Sql::DeleteCeh(first.q, QStringLiteral("1"), readVersion());
    ExecQuery(first.q);
    for (const QStringList &command :
         {QStringList{QStringLiteral("rename-ceh"), QStringLiteral("1"), peerRead.value(2),
                      QStringLiteral("Северный")},
          QStringList{QStringLiteral("delete-ceh"), QStringLiteral("1"), peerRead.value(2)}}) {
        peer = RunPeer(name, command);
        QCOMPARE(peer.exitCode, 3);
        QCOMPARE(peer.lines, QStringList{QStringLiteral("ChangedElsewhere")});
    }
    QVERIFY(CehNames(first.db).isEmpty());
}

void TestServerDatabase::serverGoingAwayWarnsAndLosesNothingCommitted()
{
    const QString name = ServedDatabase();
    TempProgramFolder folder;
    ModalAnswers answers;
    // The grower types the server's name into the connection dialog.
    StartConnectedTo(name);
    QVERIFY(answers.shown.isEmpty());
    QVERIFY(MainFrm->LumoDB.Connected());
    QCOMPARE(MainFrm->LumoDB.DBName(), name);
    QVERIFY(!DBConnectionFrm->db_connect->isEnabled());

    Sql::InsertCeh(MainFrm->q, QStringLiteral("Восточный"));
    MainFrm->ExecQuery(MainFrm->q);
    Sql::InsertArch(MainFrm->q, ArchRecord(QStringLiteral("Роза"), QStringLiteral("#saved$")));
    MainFrm->ExecQuery(MainFrm->q);
    QVERIFY(MainFrm->CheckDBConnected());

    server_->Kill(); // the server goes away at once, as in a power cut

    QVERIFY(!MainFrm->CheckDBConnected());
    QVERIFY(!MainFrm->LumoDB.Connected());
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Предупреждение"));
    QCOMPARE(answers.shown[0].text, QStringLiteral("База данных не подключена"));
    // The next command meets a closed connection and is told the same.
    QVERIFY(!MainFrm->CheckDBConnected());
    QCOMPARE(answers.shown.size(), 2);

    // The server is back: connecting again finds everything that was committed.
    QVERIFY2(server_->Start(), qPrintable(server_->Problem()));
    MainFrm->LumoDB.Open();
    QVERIFY(MainFrm->CheckDBConnected());
    QVERIFY(CehNames(MainFrm->LumoDB).contains(QStringLiteral("Восточный")));
    QCOMPARE(ArchRows(MainFrm->LumoDB),
             (QList<QStringList>{{QStringLiteral("Роза"), QStringLiteral("#saved$")}}));
}

void TestServerDatabase::commandAfterTheServerWentAway_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("server gone") << "gone";
    QTest::newRow("server gone and back") << "gone and back";
    // The server hangs, or the network cable is pulled: the connection stands, no answer comes.
    QTest::newRow("server not answering") << "not answering";
}

// A command that reads at once, without the check first (choosing a greenhouse), meets the lost
// connection and is told what every other command is told, in the program's own words. A server
// that does not answer is given up after kServerAnswerSeconds.
void TestServerDatabase::commandAfterTheServerWentAway()
{
    QFETCH(QString, fault);
    const QString name = ServedDatabase();
    TempProgramFolder folder;
    ModalAnswers answers;
    StartConnectedTo(name);
    QVERIFY(MainFrm->LumoDB.Connected());
    MainFrm->combo_ceh->setCurrentIndex(0);
    MainFrm->OnClickCeh(); // its only greenhouse is chosen with it
    QCOMPARE(MainFrm->combo_teplic->currentText(), QStringLiteral("Блок 1"));
    QVERIFY(answers.shown.isEmpty());

    if (fault == QLatin1String("not answering")) {
        server_->Freeze(); // goes on in cleanup()
    } else {
        server_->Kill();
        if (fault == QLatin1String("gone and back"))
            QVERIFY2(server_->Start(), qPrintable(server_->Problem()));
    }
    RunReported([] { MainFrm->OnClickTeplic(); }); // as the event loop runs a handler
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].text, QStringLiteral("База данных не подключена"));
    QVERIFY(!MainFrm->LumoDB.Connected());
}

namespace {

// Whether the window still held its change after the commit the test started in it.
bool leftPending = false;

// The grower's commit in the tables window: one cell of a page changed, the page committed.
int CommitTablesPage(QDialog &dialog, int page, int col, const QString &name, const QString &text)
{
    dialog.show();
    TablesFrm->PageControl->setCurrentIndex(page);
    TsGrid *grid = page == tpLevels ? TablesFrm->tl_Grid : TablesFrm->ta_Grid;
    QPushButton *commit = page == tpLevels ? TablesFrm->tl_ButCommit : TablesFrm->ta_ButCommit;
    TypeInCell(grid, col, RowOf(grid, 3, name), text);
    commit->click();
    leftPending = commit->isEnabled();
    dialog.hide();
    return 2;
}

int Number(TDatabase &db, const QString &select)
{
    const QList<QStringList> rows = SelectRows(db, select);
    return rows.size() == 1 ? rows.at(0).at(0).toInt() : -1;
}

// A row of the table below for a commit in a window the main window opens with `button`: stored
// once `check` reads `value`, kept while the window still holds the change.
void WindowCommitRow(const char *tag, const char *held, QToolButton *TMainFrm::*button,
                     const char *check, int value)
{
    QTest::newRow(tag) << held << TStep([] {}) << TStep([button] { (MainFrm->*button)->click(); })
                       << TDone([check, value] { return Number(MainFrm->LumoDB, check) == value; })
                       << TDone([] { return leftPending; });
}

} // namespace

void TestServerDatabase::commitOnRowsHeldElsewhereWaitsOnlyTheLockTimeOut_data()
{
    QTest::addColumn<QString>("held");    // the other workstation's update, not committed
    QTest::addColumn<TStep>("prepare");   // what the main window holds before the command
    QTest::addColumn<TStep>("command");   // the grower's commit
    QTest::addColumn<TDone>("stored");    // the commit's change is in the database
    QTest::addColumn<TDone>("kept");      // the window still holds the change

    WindowCommitRow("fertilizer set", "update t_fert set price = price where name_fert = 'Селитра'",
                    &TMainFrm::bHoz, "select price from t_fert where name_fert = 'Селитра'", 12);
    WindowCommitRow("departments", "update t_ceh set name_ceh = name_ceh where name_ceh = 'Цех 1'",
                    &TMainFrm::bHoz, "select count(*) from t_ceh where name_ceh = 'Южный'", 1);
    WindowCommitRow("levels", "update t_level set K = K where name_level = 'Томат весна'",
                    &TMainFrm::bTables, "select K from t_level where name_level = 'Томат весна'", 11);
    WindowCommitRow("water analyses", "update t_water set ec_water = ec_water where name_water = 'Скважина'",
                    &TMainFrm::bTables, "select ec_water from t_water where name_water = 'Скважина'", 2);
    QTest::newRow("calculation saved over its name")
        << "update t_arch set slevel = slevel where name_arch = 'Томат, март'"
        << TStep([] { ShowCalculation(QStringLiteral("Томат, март")); })
        << TStep([] { MainFrm->findChild<QToolButton *>(QStringLiteral("ToolButton3"))->click(); })
        << TDone([] {
               return SelectRows(MainFrm->LumoDB, "select slevel from t_arch where name_arch = 'Томат, март'")
                      != QList<QStringList>{{QStringLiteral("#old$")}};
           })
        << TDone([] { return MainFrm->CalcDone && MainFrm->gb1_name->text() == QStringLiteral("Томат, март"); });
    WindowCommitRow("calculation deleted", "update t_arch set slevel = slevel where name_arch = 'Томат, март'",
                    &TMainFrm::bArch, "select count(*) from t_arch where name_arch = 'Томат, март'", 0);
}

// Another workstation holds the rows a commit changes (its update not committed, as when it hangs
// or loses its network in the middle of a commit): the commit gives up after the lock time-out,
// stores nothing, tells the grower in the program's words and keeps the change; once the other
// workstation lets go, the same commit stores it.
void TestServerDatabase::commitOnRowsHeldElsewhereWaitsOnlyTheLockTimeOut()
{
    QFETCH(QString, held);
    QFETCH(TStep, prepare);
    QFETCH(TStep, command);
    QFETCH(TDone, stored);
    QFETCH(TDone, kept);
    const QString name = ServedDatabase();
    {
        Attachment fixture(QStringLiteral("fixture"), name);
        fixture.Exec(QStringLiteral("insert into t_fert (name_fert, massa, price, bak, edin, no3, k) "
                                    "values ('Селитра', 101.1, 10, 1, 1, 1, 1)"));
        fixture.Exec(QStringLiteral(
            "insert into t_level (id_culture, name_level, NO3, K) values (1, 'Томат весна', 16, 9)"));
        fixture.Exec(QStringLiteral("insert into t_water (date_water, name_water, ec_water) "
                                    "values ('2024-03-01', 'Скважина', 0.4)"));
        fixture.Exec(QStringLiteral("insert into t_tepl_cult (id_teplic, id_culture) values (1, 1)"));
        Sql::InsertArch(fixture.q, ArchRecord(QStringLiteral("Томат, март"), QStringLiteral("#old$")));
        ExecQuery(fixture.q);
    }
    TempProgramFolder folder;
    ModalAnswers answers;
    leftPending = false;
    const QString test = QString::fromLatin1(QTest::currentDataTag());
    answers.respond = [&](QDialog &dialog) {
        if (&dialog == HozFrm) {
            THozFrm &f = *HozFrm;
            f.OnActivateHozForm();
            if (test == QLatin1String("departments")) {
                f.OnCellClicked(1, RowOf(f.hoz_Grid, 1, QStringLiteral("Цех 1")));
                f.OnClickRenameHoz();
                f.OnClickCommitHoz();
                leftPending = f.hoz_commit->isEnabled();
            } else {
                TsGrid &grid = *f.fert_Grid;
                const int row = RowOf(&grid, colName, QStringLiteral("Селитра"));
                f.fert_GridStartCellEdit(colPrice, row);
                grid.SetCell(colPrice, row, QStringLiteral("12"));
                f.fert_GridEndCellEdit(colPrice, row);
                f.fert_commitClick();
                leftPending = f.fert_Commit->isEnabled();
            }
            return 2;
        }
        if (&dialog == TablesFrm)
            return test == QLatin1String("levels")
                       ? CommitTablesPage(dialog, tpLevels, 9, QStringLiteral("Томат весна"), QStringLiteral("11"))
                       : CommitTablesPage(dialog, tpWater, 4, QStringLiteral("Скважина"), QStringLiteral("2"));
        if (&dialog == ArchFrm) {
            ArchFrm->CalcGrid->SetCurrentRow(1);
            ArchFrm->ButDel->click();
            leftPending = ArchFrm->CalcGrid->Rows() == 1;
            return 2;
        }
        if (auto *box = qobject_cast<TInputBox *>(&dialog)) {
            box->Edit->setText(QStringLiteral("Южный"));
            return 1;
        }
        return 1; // questions answered with OK
    };
    StartConnectedTo(name);
    QVERIFY(MainFrm->LumoDB.Connected());
    prepare();

    QProcess *other = StartPeer(name, {QStringLiteral("hold-update"), held});
    QVERIFY(other->waitForReadyRead(30000));
    QCOMPARE(other->readLine().trimmed(), QByteArray("held"));
    answers.shown.clear();
    QElapsedTimer waited;
    waited.start();
    command();
    const qint64 elapsed = waited.elapsed();
    QVERIFY2(elapsed < (kLockTimeoutSeconds + 1) * 1000,
             qPrintable(QStringLiteral("the commit took %1 ms").arg(elapsed)));
    const QString told = LinesForDisplay(GetMessageText(QStringLiteral("LockedElsewhere")));
    QStringList texts;
    for (const ShownDialog &shown : std::as_const(answers.shown))
        if (shown.text.endsWith(told))
            texts << shown.text;
    QCOMPARE(texts.size(), 1);
    QVERIFY2(!texts.first().contains(QLatin1String("deadlock")), qPrintable(texts.first()));
    QVERIFY(!stored());
    QVERIFY(kept());
    QVERIFY(!MainFrm->TransactionRw.InTransaction());

    // The other workstation lets go: the same commit stores the change.
    other->closeWriteChannel();
    QCOMPARE(Finish(other).exitCode, 0);
    answers.shown.clear();
    command();
    QVERIFY(stored());
    for (const ShownDialog &shown : std::as_const(answers.shown))
        QVERIFY2(!shown.text.endsWith(told), qPrintable(shown.text));
}

QTEST_MAIN(TestServerDatabase)
#include "TestServerDatabase.moc"
