/*
 * Drives the database connection dialog through the real main window and checks what the grower
 * sees: which controls are enabled, the state text and its colour, the messages shown, and where
 * the connection and the calculation end up. Each test makes a temporary program folder and a
 * ModalAnswers recorder before the forms are created. Modal windows are then recorded in
 * answers.shown and answered through answers.respond. cleanup destroys the forms after each test
 * function and data row. The helpers read the dialog's look, read the culture names of the
 * connected database, and build database files that open but cannot be read.
 */
#include <QtTest>

#include <QComboBox>
#include <QFileDialog>
#include <QStringEncoder>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/DBConnectionForm.h"
#include "frame/Grid.h"
#include "frame/Pictures.h"
#include "frame/SharedUtils.h"
#include "frame/Statements.h"
#include "frame/Langs.h"
#include "mainwindow/MainForm.h"
#include "platform/ProfileFile.h"
#include "tests/support/Environment.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"
#include "tools/DatabaseScript.h"

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows that its
// namesake fetches with QFETCH.
class TestDBConnectionForm : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void looksFollowTheConnection_data();
    void looksFollowTheConnection();
    void disconnectAndConnectAnotherFile();
    void disconnectAsksBeforeTheCalculationGoes_data();
    void disconnectAsksBeforeTheCalculationGoes();
    void connectRefuses_data();
    void connectRefuses();
    void unreadableDatabase_data();
    void unreadableDatabase();
    void databaseHeldByAnotherCopy_data();
    void databaseHeldByAnotherCopy();
    void emptyPathAsksForAFile();
    void menuCommandShowsTheDialogOverTheMainWindow();
    void fileChooser_data();
    void fileChooser();
    void fileChooserOpensAtTheDatabase_data();
    void fileChooserOpensAtTheDatabase();
};

namespace {

// Creates the forms and runs the program's start. With a fresh TempProgramFolder this leaves the
// shipped database connected, as looksFollowTheConnection checks.
void Start()
{
    CreateForms();
    MainFrm->InitProgram();
}

// Reads column 0 of every row that Sql::SelectCultureNames selects into the main window's shared
// data set, then closes that set for its next user. It needs a connected database. The language of
// the names tells which sample file is connected.
QStringList CultureNames()
{
    Sql::SelectCultureNames(MainFrm->ds);
    MainFrm->ds.Open();
    QStringList names;
    for (int r = 0; r < MainFrm->ds.RecordCount(); ++r)
        names << MainFrm->ds.Value(r, 0);
    MainFrm->ds.Close();
    return names;
}

// The look of the dialog: what can be pressed and edited, the state text and its colour, and
// whether the picture moves.
struct Look {
    bool connect, disconnect, edit, choose, animates;
    QString state;
    QColor colour;
};

Look CurrentLook()
{
    TDBConnectionFrm *f = DBConnectionFrm;
    // The braces fill Look's fields in declaration order, so the order of these reads must match
    // the struct.
    return {f->db_connect->isEnabled(), f->db_disconnect->isEnabled(), f->db_edit->isEnabled(),
            f->db_opendialog->isEnabled(), f->db_gif->Animate(), f->db_label->text(),
            f->db_label->palette().color(QPalette::WindowText)};
}

// A connected dialog enables only Отключиться, animates the picture and shows "да" in green (0,
// 128, 0). A closed one is the reverse, with "нет" in red. A failing QCOMPARE here returns from
// this helper only, so the calling test logs the failure and carries on.
void VerifyLook(bool connected)
{
    const Look look = CurrentLook();
    QCOMPARE(look.connect, !connected);
    QCOMPARE(look.disconnect, connected);
    QCOMPARE(look.edit, !connected);
    QCOMPARE(look.choose, !connected);
    QCOMPARE(look.animates, connected);
    QCOMPARE(look.state, connected ? QStringLiteral("да") : QStringLiteral("нет"));
    QCOMPARE(look.colour, connected ? QColor(0, 0x80, 0) : QColor(0xFF, 0, 0));
}

// A database file in `folder` that opens but holds no database of the program to read: "empty"
// (a database without tables), "other" (another program's table of the same name) or "damaged"
// (the program's sample database with the data page of its departments broken).
QString UnreadableDatabase(const QString &kind, const QString &folder)
{
    // folder is concatenated as it stands, so it must end with a separator; databaseDir() is used
    // this way throughout.
    const QString path = folder + kind + QStringLiteral(".fdb");
    if (kind == QLatin1String("damaged")) {
        // The damaged copy starts from the shipped sample, and the department name then locates
        // the page to break.
        QFile::copy(folder + QStringLiteral("LumoDB_Rus.fdb"), path);
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return QString();
        const QByteArray bytes = file.readAll();
        QStringEncoder cp1251("windows-1251");
        // The name is searched for in its windows-1251 bytes. If it is not found, an empty path
        // comes back and the caller's QVERIFY(!file.isEmpty()) fails.
        const qsizetype at = bytes.indexOf(QByteArray(cp1251.encode(QStringLiteral("Рассадный цех"))));
        if (at < 0)
            return QString();
        constexpr qint64 kPageSize = 8192;
        // This rounds down to the start of the page. For example, a match at byte 20000 gives
        // 20000 - 3616 = 16384, the start of the third page.
        file.seek(at - at % kPageSize); // the page's type, the first byte of its header
        // The write goes out when the QFile is destroyed on return.
        file.write(QByteArray(1, char(0x7F)));
        return path;
    }
    // "empty" and "other" both start from a new, table-less database made with the current
    // password setting. Any other kind also ends here as an empty database.
    CreateDatabaseFile(path, DatabasePasswordSetting());
    if (kind == QLatin1String("other")) {
        // A separate connection adds a t_ceh that has only a code column, so the name is the
        // program's but the columns are not.
        TDatabase db(QStringLiteral("Other"));
        db.SetDBName(path);
        db.Open();
        RunScript(db, QStringLiteral("create table t_ceh (code integer);"));
        db.Close();
    }
    return path;
}

} // namespace

// Runs after every test function and every data row, so each one starts with new forms.
void TestDBConnectionForm::cleanup()
{
    DestroyForms();
}

void TestDBConnectionForm::looksFollowTheConnection_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("connected") << true;
    QTest::newRow("closed") << false;
}

void TestDBConnectionForm::looksFollowTheConnection()
{
    QFETCH(bool, connected);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    QVERIFY(MainFrm->LumoDB.Connected());
    // The connection is closed behind the dialog's back; the look must come from the connection's
    // state, not from the dialog's last action.
    if (!connected)
        MainFrm->LumoDB.Close();
    DBConnectionFrm->show(); // activation shows the look
    VerifyLook(connected);
    QCOMPARE(DBConnectionFrm->windowTitle(), QStringLiteral(" Смена Базы Данных"));
    // The design's size, wider where the captions need it in the font at hand.
    QCOMPARE(DBConnectionFrm->height(), 178);
    QVERIFY(DBConnectionFrm->width() >= 290);
    // Each button must be at least as wide as its caption needs; the failure message names the
    // button.
    for (QPushButton *button : {DBConnectionFrm->db_connect, DBConnectionFrm->db_disconnect})
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    // The caption label must end left of the state label, so the two never overlap.
    QVERIFY(DBConnectionFrm->db_label1->geometry().right() < DBConnectionFrm->db_label->geometry().left());
    DBConnectionFrm->hide();
}

void TestDBConnectionForm::disconnectAndConnectAnotherFile()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    // A finished calculation on screen makes the disconnect ask before it goes.
    MainFrm->CalcDone = true;
    // Calling the activation handler directly applies the look without showing the window.
    DBConnectionFrm->OnActivateFormDB();
    VerifyLook(true);
    // A Russian culture name proves that the Russian sample is connected.
    QVERIFY(CultureNames().contains(QStringLiteral("Томат")));

    DBConnectionFrm->db_disconnect->click();
    QCOMPARE(answers.shown.size(), 1); // whether the shown calculation may go: OK
    // Cleared so that later checks count only the windows that come after this point.
    answers.shown.clear();
    QVERIFY(!MainFrm->LumoDB.Connected());
    QVERIFY(!MainFrm->CalcDone); // a new, empty calculation
    VerifyLook(false);

    const QString english = folder.databaseDir() + QStringLiteral("LumoDB_Eng.fdb");
    DBConnectionFrm->db_edit->setText(english);
    DBConnectionFrm->db_connect->click();
    // With nothing on screen now, connecting asks nothing.
    QVERIFY(answers.shown.isEmpty());
    QVERIFY(MainFrm->LumoDB.Connected());
    QCOMPARE(MainFrm->LumoDB.DBName(), english);
    VerifyLook(true);
    QVERIFY(CultureNames().contains(QStringLiteral("Tomato")));

    // Back to the first file.
    DBConnectionFrm->db_disconnect->click();
    DBConnectionFrm->db_edit->setText(folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb"));
    DBConnectionFrm->db_connect->click();
    QVERIFY(MainFrm->LumoDB.Connected());
    QVERIFY(CultureNames().contains(QStringLiteral("Томат")));
    QVERIFY(answers.shown.isEmpty());
}

void TestDBConnectionForm::disconnectAsksBeforeTheCalculationGoes_data()
{
    QTest::addColumn<QString>("shown"); // what the main window holds when the dialog opens
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("answer");    // to the question, when it comes
    // Each case is paired below with 1 (OK) and 2 (Cancel), which makes ten rows. Only "a new
    // calculation" expects no question.
    const QList<QPair<const char *, bool>> cases{{"a result", true},
                                                 {"a target typed", true},
                                                 {"a target still in its editor", true},
                                                 {"a name typed", true},
                                                 {"a new calculation", false}};
    for (const auto &c : cases) {
        QTest::addRow("%s, OK", c.first) << QString::fromLatin1(c.first) << c.second << 1;
        QTest::addRow("%s, Cancel", c.first) << QString::fromLatin1(c.first) << c.second << 2;
    }
}

// The dialog opens with the keyboard on "Отключиться": Enter there closes the calculation on the
// screen only after the question that a new calculation asks. Cancel leaves the connection and
// everything shown as it was.
void TestDBConnectionForm::disconnectAsksBeforeTheCalculationGoes()
{
    QFETCH(QString, shown);
    QFETCH(bool, asked);
    QFETCH(int, answer);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    // The main window must be active so that the dialog it opens can take the keyboard.
    MainFrm->show();
    MainFrm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(MainFrm));
    TsGrid *macro = MainFrm->gb2_Grid1;
    if (shown == QLatin1String("a result")) {
        MainFrm->WriteInputCell(macro, 3, 1, QStringLiteral("12"));
        MainFrm->CalcDone = true;
        MainFrm->gb4_Grid1->SetCell(1, 1, QStringLiteral("Калийная селитра"));
        // Enables the calculation's actions, including ToolButton3, which is checked at the end.
        MainFrm->EnableCalcActions(true);
    } else if (shown == QLatin1String("a target typed")) {
        MainFrm->WriteInputCell(macro, 3, 1, QStringLiteral("12"));
    } else if (shown == QLatin1String("a target still in its editor")) {
        // The editor is left open with "12" typed and not committed, to check that the disconnect
        // does not let it be written back.
        macro->SetCurrentCell(3, 1);
        QVERIFY(macro->StartEdit(3, 1));
        auto *editor = macro->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("12"));
    } else if (shown == QLatin1String("a name typed")) {
        MainFrm->gb1_name->setText(QStringLiteral("Томат, март"));
    }
    const QString ceh = MainFrm->combo_ceh->currentText();
    const QString name = MainFrm->gb1_name->text();
    // Departments are loaded, so an empty combo afterwards shows that the calculation was cleared.
    QVERIFY(MainFrm->combo_ceh->count() > 0);

    QString focused;
    bool enterDone = false;
    answers.respond = [&](QDialog &dialog) {
        if (&dialog != DBConnectionFrm)
            return answer;
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            return 2;
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        enterDone = true;
        dialog.hide();
        return 2;
    };
    MainFrm->OnClickMenuDataBase();
    QVERIFY(enterDone);
    QCOMPARE(focused, QStringLiteral("db_disconnect"));

    // shown[0] is the dialog itself and shown[1] is the question, when the question comes.
    QCOMPARE(answers.shown.size(), asked ? 2 : 1);
    if (asked) {
        QCOMPARE(answers.shown[1].objectName, QStringLiteral("MessageFrm"));
        QCOMPARE(answers.shown[1].text, LinesForDisplay(GetMessageText(QStringLiteral("CloseCalc"))));
    }
    // The connection stays only when the question was asked and Cancel (2) was given. "a new
    // calculation, Cancel" is never asked, so its disconnect goes ahead and kept is false.
    const bool kept = asked && answer == 2;
    QCOMPARE(MainFrm->LumoDB.Connected(), kept);
    VerifyLook(kept);
    QTest::qWait(0); // an editor left open would write its text back now
    QCOMPARE(MainFrm->combo_ceh->currentText(), kept ? ceh : QString());
    QCOMPARE(MainFrm->gb1_name->text(), kept ? name : QString());
    // True for the three cases that put "12" in the target cell, committed or still in the editor.
    const bool targetTyped = shown != QLatin1String("a name typed") && shown != QLatin1String("a new calculation");
    // "12" remains only when the connection was kept and a target was typed.
    QCOMPARE(macro->Cell(3, 1), kept && targetTyped ? QStringLiteral("12") : QString());
    QVERIFY(!macro->Editing());
    const bool result = kept && shown == QLatin1String("a result");
    QCOMPARE(MainFrm->CalcDone, result);
    QCOMPARE(MainFrm->gb4_Grid1->Cell(1, 1), result ? QStringLiteral("Калийная селитра") : QString());
    QCOMPARE(MainFrm->ToolButton3->isEnabled(), result);
}

void TestDBConnectionForm::connectRefuses_data()
{
    QTest::addColumn<QString>("path"); // relative to the program folder's DataBase folder
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << "Missing.fdb" << "CanNotConnect";
    // No password setting for a server: the grower is told what to set.
    QTest::newRow("server") << "localhost:" << "NoServerPassword";
    QTest::newRow("server and port") << "localhost/3050:" << "NoServerPassword";
    // An empty row names the DataBase folder itself, which is not a file.
    QTest::newRow("folder") << "" << "CanNotConnect";
}

void TestDBConnectionForm::connectRefuses()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    // Scoped to the test: the password setting is absent while it runs, so the server rows meet
    // the missing-password message.
    EnvironmentValue noPassword("HORTENA_DB_PASSWORD", QByteArray());
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    DBConnectionFrm->OnActivateFormDB(); // as showing the dialog does
    DBConnectionFrm->db_disconnect->click();
    QString name = folder.databaseDir() + path;
    // A server row becomes a server name for the shipped file, for example "localhost/3050:"
    // followed by the DataBase folder's LumoDB_Rus.fdb.
    if (path.endsWith(QLatin1Char(':')))
        name = path + folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb");
    DBConnectionFrm->db_edit->setText(name);
    DBConnectionFrm->db_connect->click();

    QVERIFY(!MainFrm->LumoDB.Connected());
    QCOMPARE(MainFrm->LumoDB.DBName(), name); // kept: stored at exit
    VerifyLook(false);
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.shown[0].text, LinesForDisplay(GetMessageText(message)));
    if (message == QLatin1String("NoServerPassword")) {
        QVERIFY(answers.shown[0].text.contains(QLatin1String("HORTENA_DB_PASSWORD")));
        return;
    }
    // The fixed opening lines of the connection failure text must come first.
    QVERIFY(answers.shown[0].text.startsWith(
        QStringLiteral("Не удалось подключиться к базе данных!\n"
                       "Возможно, сервер базы данных не установлен или не запущен.\n"
                       "Если приложение ранее работало, то проверьте правильность пути базы данных")));
    // After an empty line, whom to ask.
    QVERIFY(answers.shown[0].text.section(QStringLiteral("\n\n"), 1).contains(
        QStringLiteral("отдел программирования")));
}

void TestDBConnectionForm::unreadableDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("atStart");
    // Three kinds, each met at start and chosen in the dialog, which makes six rows.
    for (const char *kind : {"empty", "other", "damaged"}) {
        QTest::addRow("%s, at start", kind) << QString::fromLatin1(kind) << true;
        QTest::addRow("%s, chosen in the dialog", kind) << QString::fromLatin1(kind) << false;
    }
}

// A file that opens but cannot be read is a failed connection: the program goes on without a
// database, says why in its own words, naming the file, and the dialog connects the right file
// afterwards.
void TestDBConnectionForm::unreadableDatabase()
{
    QFETCH(QString, kind);
    QFETCH(bool, atStart);
    TempProgramFolder folder;
    const QString file = UnreadableDatabase(kind, folder.databaseDir());
    QVERIFY(!file.isEmpty());
    if (atStart) {
        // The settings name the unreadable file, so the start meets it instead of the shipped
        // database.
        ProfileFile ini(folder.configFile());
        ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), file);
        ini.UpdateFile();
    }
    ModalAnswers answers;
    CreateForms();
    MainFrm->InitProgram(); // the start goes through
    if (!atStart) {
        // In the dialog case the start connects the shipped file without any message, and the bad
        // file is chosen afterwards.
        QVERIFY(answers.shown.isEmpty());
        DBConnectionFrm->OnActivateFormDB();
        DBConnectionFrm->db_disconnect->click();
        DBConnectionFrm->db_edit->setText(file);
        DBConnectionFrm->db_connect->click();
        VerifyLook(false);
    }
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.shown[0].text,
             LinesForDisplay(GetMessageText(QStringLiteral("UnreadableDataBase")) + QLatin1Char(' ') + file));
    QVERIFY(!MainFrm->LumoDB.Connected());
    QCOMPARE(MainFrm->LumoDB.DBName(), file);
    // No departments are loaded from a file that cannot be read.
    QCOMPARE(MainFrm->combo_ceh->count(), 0);
    QVERIFY(!MainFrm->CheckDBConnected());

    // The grower picks the farm's file in the dialog.
    DBConnectionFrm->OnActivateFormDB();
    VerifyLook(false);
    DBConnectionFrm->db_edit->setText(folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb"));
    DBConnectionFrm->db_connect->click();
    VerifyLook(true);
    QVERIFY(MainFrm->combo_ceh->findText(QStringLiteral("Овощной цех")) >= 0);
}

void TestDBConnectionForm::databaseHeldByAnotherCopy_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::newRow("at start") << true;
    QTest::newRow("chosen in the dialog") << false;
}

// Another copy of the program has the file open: the grower is told so, not to reinstall.
void TestDBConnectionForm::databaseHeldByAnotherCopy()
{
    QFETCH(bool, atStart);
    TempProgramFolder folder;
    const QString file = folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb");
    ModalAnswers answers;
    if (!atStart) {
        CreateForms();
        MainFrm->InitProgram();
        DBConnectionFrm->OnActivateFormDB();
        DBConnectionFrm->db_disconnect->click();
    }
    // A helper process opens the file and prints "held" once it has it. The test waits up to 30 s
    // for that line, so the program's own attempt comes only while the file is held.
    QProcess other;
    other.start(QStringLiteral(HORTENA_DBPEER), {file, QStringLiteral("hold")});
    QVERIFY(other.waitForReadyRead(30000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("held"));
    // At start, the forms are created only now, so the start itself meets the held file.
    if (atStart) {
        CreateForms();
        MainFrm->InitProgram();
    } else {
        DBConnectionFrm->db_edit->setText(file);
        DBConnectionFrm->db_connect->click();
        VerifyLook(false);
    }
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.shown[0].text, LinesForDisplay(GetMessageText(QStringLiteral("DataBaseInUse"))));
    // The message must not tell the grower to reinstall.
    QVERIFY(!answers.shown[0].text.contains(QStringLiteral("переустановите")));
    QVERIFY(!MainFrm->LumoDB.Connected());

    // The other copy closes: connecting again works.
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(30000));
    QCOMPARE(other.exitCode(), 0);
    DBConnectionFrm->OnActivateFormDB();
    DBConnectionFrm->db_edit->setText(file);
    DBConnectionFrm->db_connect->click();
    VerifyLook(true);
    // Still one window: connecting again brings no new message.
    QCOMPARE(answers.shown.size(), 1);
}

void TestDBConnectionForm::emptyPathAsksForAFile()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    // The name is taken before the path is cleared, to show that an empty field changes nothing
    // stored.
    const QString name = MainFrm->LumoDB.DBName();
    DBConnectionFrm->OnActivateFormDB();
    DBConnectionFrm->db_disconnect->click();
    DBConnectionFrm->db_edit->clear();
    DBConnectionFrm->db_connect->click();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].title, QStringLiteral("Информация"));
    QCOMPARE(answers.shown[0].text, QStringLiteral("Выберите файл базы данных"));
    QCOMPARE(MainFrm->LumoDB.DBName(), name);
    QVERIFY(!MainFrm->LumoDB.Connected());
}

void TestDBConnectionForm::menuCommandShowsTheDialogOverTheMainWindow()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    MainFrm->move(40, 30);
    QPoint place;
    QString path;
    // Other windows get OK (1). The dialog's position and path are recorded, it disconnects from
    // inside, and it closes with 2.
    answers.respond = [&](QDialog &dialog) {
        if (&dialog != DBConnectionFrm)
            return 1;
        place = dialog.pos();
        path = DBConnectionFrm->db_edit->text();
        dialog.show();
        VerifyLook(true);
        DBConnectionFrm->db_disconnect->click();
        dialog.hide();
        return 2;
    };
    MainFrm->OnClickMenuDataBase();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("DBConnectionFrm"));
    // The dialog is placed at a fixed offset from the main window's position, so moving the main
    // window moves it too.
    QCOMPARE(place, MainFrm->pos() + QPoint(187, 177));
    QCOMPARE(path, folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb"));
    QVERIFY(!MainFrm->LumoDB.Connected());

    // Opened again, it shows the closed look with the path editable.
    answers.respond = [&](QDialog &dialog) {
        dialog.show();
        VerifyLook(false);
        dialog.hide();
        return 2;
    };
    MainFrm->OnClickMenuDataBase();
}

void TestDBConnectionForm::fileChooser_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("file confirmed") << int(QDialog::Accepted);
    QTest::newRow("cancelled") << int(QDialog::Rejected);
}

void TestDBConnectionForm::fileChooser()
{
    QFETCH(int, answer);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    const QString chosen = folder.databaseDir() + QStringLiteral("LumoDB_Eng.fdb");
    QStringList filters;
    answers.respond = [&](QDialog &dialog) {
        // Only the file chooser is expected here, so the cast is used without a check.
        auto *chooser = qobject_cast<QFileDialog *>(&dialog);
        filters = chooser->nameFilters();
        // The file is selected before answering. Accepted copies it into the path field, and
        // Rejected leaves "before" there.
        chooser->selectFile(chosen);
        return answer;
    };
    DBConnectionFrm->db_edit->setText(QStringLiteral("before"));
    DBConnectionFrm->db_opendialogClick();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("db_shell"));
    // The chooser offers exactly one filter, for .FDB files.
    QCOMPARE(filters, QStringList{QStringLiteral("Файлы базы данных (*.FDB)")});
    QCOMPARE(DBConnectionFrm->db_edit->text(),
             answer == QDialog::Accepted ? chosen : QStringLiteral("before"));
}

void TestDBConnectionForm::fileChooserOpensAtTheDatabase_data()
{
    QTest::addColumn<QString>("field"); // "<shipped>": the shipped file, "<other>": one elsewhere
    QTest::addColumn<bool>("inItsFolder");
    QTest::newRow("the shipped database") << "<shipped>" << true;
    QTest::newRow("a database in another folder") << "<other>" << true;
    // A server name is not a local file, so the chooser falls back to the DataBase folder.
    QTest::newRow("a server's database") << "dbserver:/var/lib/firebird/farm.fdb" << false;
    QTest::newRow("no database named") << "" << false;
}

void TestDBConnectionForm::fileChooserOpensAtTheDatabase()
{
    QFETCH(QString, field);
    QFETCH(bool, inItsFolder);
    TempProgramFolder folder;
    // A second temporary folder, so that "<other>" names a real file outside the program folder.
    QTemporaryDir elsewhere;
    ModalAnswers answers;
    Start();
    QString file = field;
    if (field == QLatin1String("<shipped>")) {
        file = folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb");
    } else if (field == QLatin1String("<other>")) {
        file = elsewhere.filePath(QStringLiteral("farm.fdb"));
        QVERIFY(QFile::copy(folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb"), file));
    }
    QString directory;
    QStringList selected;
    answers.respond = [&](QDialog &dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(&dialog);
        // Both sides are made canonical so that symbolic links and trailing parts do not make
        // equal folders differ.
        directory = QFileInfo(chooser->directory().absolutePath()).canonicalFilePath();
        selected = chooser->selectedFiles();
        // Rejected leaves the path field as it was.
        return int(QDialog::Rejected);
    };
    DBConnectionFrm->db_edit->setText(file);
    DBConnectionFrm->db_opendialogClick();
    // The expected folder is the file's own folder when inItsFolder is true, and the program's
    // DataBase folder otherwise.
    const QString expected = QFileInfo(inItsFolder ? QFileInfo(file).absolutePath()
                                                   : folder.databaseDir())
                                 .canonicalFilePath();
    QCOMPARE(directory, expected);
    // In its folder, the chooser also preselects the named file.
    if (inItsFolder)
        QCOMPARE(QFileInfo(selected.value(0)).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
}

// Creates the application object and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDBConnectionForm)
#include "TestDBConnectionForm.moc"
