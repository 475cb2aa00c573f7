// Commands the grower starts that fail half-way: the failure ends the command, is told in the
// error box, and the program goes on; the same command, started again once the cause is gone,
// does its work. The commands are started as the grower starts them (a button, a menu item, a
// button of a window they open), so a failure that escaped a command would reach Qt's own code
// and from there this test, and fail it.
#include <QtTest>

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/Database.h"
#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/MainForm.h"
#include "platform/ProfileFile.h"
#include "refdata/SaveLevelForm.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/ShownCalculation.h"
#include "tests/support/TempProgramFolder.h"

namespace {

using TStep = std::function<void()>;
using TDone = std::function<bool()>;

const char kRefusal[] = "The test refuses this change";

// Makes the database refuse every change of `table` while the program's connection says so
// (RefuseChanges): the program meets the refusal in the middle of its command, as it would meet
// a constraint or a lost lock.
void InstallRefusal(const QString &file, const QString &table)
{
    TDatabase db(QStringLiteral("InstallRefusal"));
    db.SetDBName(file);
    db.Open();
    TTransaction tr(db);
    TQuery q(tr);
    for (const QString &statement :
         {QStringLiteral("create exception e_test_refusal '%1'").arg(QLatin1String(kRefusal)),
          QStringLiteral("create trigger test_refuse for %1 active before insert or update or "
                         "delete position 0 as begin "
                         "if (rdb$get_context('USER_SESSION', 'REFUSE') = '1') then "
                         "exception e_test_refusal; end")
              .arg(table)}) {
        q.SQL = QStringList{statement};
        ExecQuery(q);
    }
}

void RefuseChanges(bool refuse)
{
    TQuery q(MainFrm->TransactionRw);
    q.SQL = QStringList{QStringLiteral("execute block as declare r integer; begin "
                                       "r = rdb$set_context('USER_SESSION', 'REFUSE', '%1'); end")
                            .arg(refuse ? 1 : 0)};
    ExecQuery(q);
}

int Count(const QString &select)
{
    TDataSet &ds = MainFrm->ds;
    ClearDataSetSQL(ds);
    ds.SelectSQL = QStringList{select};
    ds.Open();
    const int count = ds.Value(0, 0).toInt();
    ds.Close();
    return count;
}

// The grower's click on a menu item, a tool button or a button of the main window.
void Click(const QString &name)
{
    if (auto *action = MainFrm->findChild<QAction *>(name)) {
        action->trigger();
        return;
    }
    auto *button = MainFrm->findChild<QAbstractButton *>(name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

// The program's message box telling an error: its caption and one of its pictures.
bool IsErrorBox(const ShownDialog &shown)
{
    return shown.objectName == QLatin1String("MessageFrm") && shown.title == QStringLiteral("Ошибка")
           && shown.picture >= 7 && shown.picture <= 9;
}

int ErrorBoxes(const ModalAnswers &answers)
{
    return int(std::count_if(answers.shown.cbegin(), answers.shown.cend(), IsErrorBox));
}

} // namespace

Q_DECLARE_METATYPE(TStep)
Q_DECLARE_METATYPE(TDone)

class TestCommandErrors : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void failedCommandIsToldAndTheProgramGoesOn_data();
    void failedCommandIsToldAndTheProgramGoesOn();
};

void TestCommandErrors::cleanup()
{
    DestroyForms();
}

void TestCommandErrors::failedCommandIsToldAndTheProgramGoesOn_data()
{
    QTest::addColumn<QString>("refusingTable"); // empty: the settings file cannot be written
    QTest::addColumn<TStep>("prepare");         // what the window holds before the command
    QTest::addColumn<TStep>("command");         // the grower's action
    QTest::addColumn<TDone>("done");            // the command's work is there
    QTest::addColumn<QString>("told");          // part of the error box's text

    QTest::newRow("mascot switched off, settings file not writable")
        << QString() << TStep([] {})
        << TStep([] {
               MainFrm->tomato_menu->findChild<QAction *>(QStringLiteral("MenuOff"))->trigger();
           })
        << TDone([] {
               return ProfileFile(MainFrm->ConfigFile)
                          .ReadString(QStringLiteral("MainForm"), QStringLiteral("MoveTomat"),
                                      QString())
                      == QLatin1String("0");
           })
        << QStringLiteral("config.ini");

    QTest::newRow("level stored from the input panel")
        << QStringLiteral("t_level") << TStep([] {
               MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("14"));
           })
        << TStep([] { Click(QStringLiteral("bsave_level")); })
        << TDone([] {
               return Count(QStringLiteral(
                          "select count(*) from t_level where name_level = 'Весна, март'"))
                      == 1;
           })
        << QString::fromLatin1(kRefusal);

    QTest::newRow("calculation saved")
        << QStringLiteral("t_arch") << TStep([] { ShowCalculation(); })
        << TStep([] { Click(QStringLiteral("ToolButton3")); })
        << TDone([] {
               return Count(QStringLiteral("select count(*) from t_arch where name_arch = 'Весна'"))
                      == 1;
           })
        << QString::fromLatin1(kRefusal);

    QTest::newRow("calculation deleted in the archive window")
        << QStringLiteral("t_arch") << TStep([] {
               ShowCalculation();
               MainFrm->OnToolSave();
           })
        << TStep([] { Click(QStringLiteral("SArch")); })
        << TDone([] { return Count(QStringLiteral("select count(*) from t_arch")) == 0; })
        << QString::fromLatin1(kRefusal);
}

void TestCommandErrors::failedCommandIsToldAndTheProgramGoesOn()
{
    QFETCH(QString, refusingTable);
    QFETCH(TStep, prepare);
    QFETCH(TStep, command);
    QFETCH(TDone, done);
    QFETCH(QString, told);

    TempProgramFolder folder;
    if (!refusingTable.isEmpty())
        InstallRefusal(folder.databaseDir() + QStringLiteral("LumoDB_Rus.fdb"), refusingTable);
    ModalAnswers answers;
    // The windows the commands open are answered as the grower would: a level named and stored,
    // the archive's only calculation deleted; every question and message with OK.
    answers.respond = [](QDialog &dialog) {
        if (&dialog == SaveLevelFrm) {
            SaveLevelFrm->L_Name->setText(QStringLiteral("Весна, март"));
            SaveLevelFrm->L_Combo->setCurrentIndex(0);
            SaveLevelFrm->L_Save->click();
            return dialog.result();
        }
        if (&dialog == ArchFrm) {
            ArchFrm->CalcGrid->SetCurrentRow(1);
            ArchFrm->ButDel->click();
            return 2;
        }
        return 1;
    };
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
    prepare();
    answers.shown.clear();

    // The cause: the database refuses, or the settings file is a folder.
    if (!refusingTable.isEmpty()) {
        RefuseChanges(true);
    } else {
        QFile::remove(folder.configFile());
        QVERIFY(QDir().mkdir(folder.configFile()));
    }
    command();
    QCOMPARE(ErrorBoxes(answers), 1);
    const ShownDialog &box = *std::find_if(answers.shown.cbegin(), answers.shown.cend(), IsErrorBox);
    QVERIFY2(box.text.contains(told), qPrintable(box.text));
    QVERIFY(MainFrm->isVisible());
    if (!refusingTable.isEmpty())
        QVERIFY(!done());

    // The cause gone, the same command does its work.
    if (!refusingTable.isEmpty())
        RefuseChanges(false);
    else
        QVERIFY(QDir().rmdir(folder.configFile()));
    command();
    QCOMPARE(ErrorBoxes(answers), 1);
    QVERIFY(done());
}

QTEST_MAIN(TestCommandErrors)
#include "TestCommandErrors.moc"
