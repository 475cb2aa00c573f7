/*
 * Qt Test suite that builds the main window inside a temporary program folder and checks it from
 * the outside. It covers which dialog each menu item, tool button and navigation button opens, the
 * item captions in both shipped language files, and when save and print are enabled. It also
 * checks that navigation groups and the mascot setting survive a restart, how the mascot follows
 * the mouse, and the about box. Each test sets up a TempProgramFolder and a ModalAnswers before
 * the forms exist and reads the dialogs shown from answers.shown. cleanup destroys the forms after
 * every test, so each test starts from freshly built forms.
 */
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/AboutForm.h"
#include "frame/DBConnectionForm.h"
#include "frame/Grid.h"
#include "frame/LangFile.h"
#include "frame/Langs.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Mascot.h"
#include "mainwindow/NavigationBar.h"
#include "platform/ProfileFile.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

// The main window's menu, tool bar and navigation bar: what each item says, in both shipped
// languages, and which command it starts; the mascot and the about box.
class TestMainMenus : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void itemsStartTheirCommands_data();
    void itemsStartTheirCommands();
    void itemTexts_data();
    void itemTexts();
    void saveAndPrintOnlyWithAResult();
    void databaseCommandsNeedAConnection();
    void groupsRememberedBetweenRuns();
    void mascotOffStaysOffAfterARestart();
    void mascotFollowsTheMouseOverTheWindow();
    void aboutBoxShowsTitleAndClosesOnEnterAndEscape();
};

namespace {

// Builds the forms, runs InitProgram and shows the window. itemTexts does not use it because the
// language has to be loaded between CreateForms and InitProgram.
void Start()
{
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
}

// Ticks the first fertilizer and confirms a result, as a run taken over leaves the window.
void ShowResult()
{
    // Setting CalcDone and filling row 1, column 1 gives the state of a finished calculation.
    // EnableCalcActions(true) is what turns on the save and print commands that
    // saveAndPrintOnlyWithAResult reads.
    MainFrm->CalcDone = true;
    MainFrm->gb4_Grid1->SetCell(1, 1, QStringLiteral("Калийная селитра"));
    MainFrm->EnableCalcActions(true);
}

// Searches only the main menu's children by object name. It returns null when nothing matches, and
// Click relies on that to fall back to buttons.
QAction *MenuItem(const QString &name)
{
    return MainFrm->MainMenu->findChild<QAction *>(name);
}

// The item of the menu, the tool bar or the navigation bar, clicked as the grower clicks it.
void Click(const QString &item)
{
    // Menu actions are tried first. Any other name is looked up among the window's QToolButton
    // children, which covers the tool bar, the navigation bar and the input panel's buttons.
    if (QAction *action = MenuItem(item)) {
        action->trigger();
        return;
    }
    auto *button = MainFrm->findChild<QToolButton *>(item);
    // On failure this returns from the helper only, with the item name as the message. The failure
    // is still recorded for the calling test.
    QVERIFY2(button, qPrintable(item));
    button->click();
}

// What each command shows first: a window by its name, with the start of its caption or text.
QString FirstShown(const ModalAnswers &answers)
{
    // With no dialog shown the result is empty, so any non-empty expected prefix fails.
    if (answers.shown.isEmpty())
        return QString();
    const ShownDialog &d = answers.shown.first();
    // Message boxes are matched by the first 30 characters of their text and other windows by
    // their title. For example, "SaveLevelFrm" matches "SaveLevelFrm " followed by any title,
    // because the test only checks the prefix.
    return d.objectName + QLatin1Char(' ') + (d.objectName == QLatin1String("MessageFrm") ? d.text.left(30) : d.title);
}

} // namespace

void TestMainMenus::cleanup()
{
    DestroyForms();
}

// Each row pairs an item's object name with the start of what it shows first. Several items share
// a prefix: SLev, SEditLev and bTables all expect the levels-and-water tables.
void TestMainMenus::itemsStartTheirCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("shows");
    const QString hoz = QStringLiteral("HozFrm");
    const QString tables = QStringLiteral("TablesFrm Уровни и анализы воды");
    const QString arch = QStringLiteral("ArchFrm");
    const QString db = QStringLiteral("DBConnectionFrm");
    const QString params = QStringLiteral("ParamsFrm  Индивидуальные параметры");
    const QString about = QStringLiteral("AboutFrm  О программе");
    const QString pickLevel = QStringLiteral("TablesFrm Загрузка уровня макроэлементов");
    const QString pickWater = QStringLiteral("TablesFrm Загрузка анализа воды");
    const QString pickMicro = QStringLiteral("TablesFrm Загрузка уровня микроэлементов");
    const QString fillLevel = QStringLiteral("ConversionFrm Расширенный ввод уровней макроэлементов");
    const QString fillWater = QStringLiteral("ConversionFrm Расширенный ввод анализов воды");
    const QString fillMicro = QStringLiteral("ConversionFrm Расширенный ввод уровней микроэлементов");
    struct Row {
        const char *item;
        QString shows;
    };
    const Row rows[] = {
        // Main menu.
        {"SHoz", hoz}, {"SLev", tables}, {"SArch", arch}, {"SBD", db}, {"SSettings", params},
        {"SEditLev", tables}, {"smacro_load", pickLevel}, {"smacro_save", "SaveLevelFrm"},
        {"smacro_fill", fillLevel}, {"swater_load", pickWater}, {"swater_save", "SaveWaterFrm"},
        {"swater_fill", fillWater}, {"smicro_load", pickMicro}, {"smicro_save", "SaveMicroFrm"},
        {"smicro_fill", fillMicro}, {"SLoad", arch}, {"SAbout", about},
        // Tool bar.
        {"ToolButton2", arch},
        // Navigation bar.
        {"bHoz", hoz}, {"bTables", tables}, {"bArch", arch}, {"bDataBase", db}, {"bParams", params},
        {"bAbout", about},
        // The input panel's own buttons do what the menu's sub-items do.
        {"bload_level", pickLevel}, {"bsave_level", "SaveLevelFrm"}, {"bfill_level", fillLevel},
        {"bload_analys", pickWater}, {"bsave_analys", "SaveWaterFrm"}, {"bfill_analys", fillWater},
        {"bload_micro", pickMicro}, {"bsave_micro", "SaveMicroFrm"}, {"bfill_micro", fillMicro},
    };
    // The row is named after the item, so a failing row reports which item failed.
    for (const Row &row : rows)
        QTest::newRow(row.item) << QString::fromLatin1(row.item) << row.shows;
}

void TestMainMenus::itemsStartTheirCommands()
{
    QFETCH(QString, item);
    QFETCH(QString, shows);
    TempProgramFolder folder;
    ModalAnswers answers;
    // The respond callback gives 2 for every dialog the command opens.
    answers.respond = [](QDialog &) { return 2; };
    Start();
    // Store dialogs open only for a culture and values to store.
    MainFrm->combo_culture->setCurrentIndex(0);
    Click(item);
    // The first check catches an item that opens nothing. The second compares the prefix and
    // reports what was actually shown.
    QVERIFY2(!answers.shown.isEmpty(), qPrintable(item));
    QVERIFY2(FirstShown(answers).startsWith(shows), qPrintable(FirstShown(answers)));
}

void TestMainMenus::itemTexts_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Russian") << "Russian.lng";
    QTest::newRow("English") << "English.lng";
}

void TestMainMenus::itemTexts()
{
    QFETCH(QString, file);
    TempProgramFolder folder;
    ModalAnswers answers;
    // The languages are installed before the forms exist, and LoadLanguage runs after CreateForms
    // but before InitProgram. The test needs that order for the loaded captions to be the ones
    // InitProgram works with.
    InstallShippedLanguages(folder.path(), file);
    CreateForms();
    QVERIFY(LoadLanguage());
    MainFrm->InitProgram();
    TSection section;
    // If the file has several MainFrm sections the last one wins. If it has none, the section
    // stays empty and every key check below fails.
    for (const TSection &s : ReadLanguageSections(ShippedLanguageFile(file)))
        if (s.Name == QLatin1String("MainFrm"))
            section = s;
    // Returns an empty string for a missing key, which is why existence is checked separately
    // before comparing.
    const auto text = [&section](const QString &key) {
        const int i = section.IndexOf(key);
        return i >= 0 ? section.Values[i] : QString();
    };
    // Every item of the menu under its position.
    const QList<QAction *> top = MainFrm->MainMenu->actions();
    // The menu must have six top-level entries.
    QCOMPARE(top.size(), 6);
    int checked = 0;
    std::function<void(const QList<QAction *> &, const QString &)> walk =
        [&](const QList<QAction *> &items, const QString &prefix) {
            for (int i = 0; i < items.size(); ++i) {
                // Keys follow the position path. For example, index 1 at the top gives
                // "MainMenu.Items.1", and its child at index 2 gives "MainMenu.Items.1.2".
                const QString key = prefix + QLatin1Char('.') + QString::number(i);
                QVERIFY2(section.IndexOf(key) >= 0, qPrintable(key));
                QCOMPARE(items[i]->text(), text(key));
                ++checked;
                if (items[i]->menu())
                    walk(items[i]->menu()->actions(), key);
            }
        };
    walk(top, QStringLiteral("MainMenu.Items"));
    // Counts every action at any depth, including the six top entries, so adding or removing an
    // item changes the expected 30.
    QCOMPARE(checked, 30);
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("ToolButton%1").arg(i);
        QCOMPARE(MainFrm->findChild<QToolButton *>(name)->toolTip(), text(name + ".Hint"));
        // A non-empty hint is also required, so a tooltip and a hint that are both empty cannot
        // pass.
        QVERIFY(!text(name + ".Hint").isEmpty());
    }
    TNavigationBar *bar = MainFrm->MenuBar;
    // Button keys nest under their header, for example "MenuBar.Header.0.Button.2".
    QCOMPARE(bar->HeaderCount(), 3);
    for (int h = 0; h < bar->HeaderCount(); ++h) {
        const QString header = QStringLiteral("MenuBar.Header.%1").arg(h);
        QCOMPARE(bar->HeaderCaption(h), text(header));
        for (int b = 0; b < bar->ButtonCount(h); ++b)
            QCOMPARE(bar->ButtonCaption(h, b), text(header + QStringLiteral(".Button.%1").arg(b)));
    }
    QCOMPARE(MainFrm->Mascot->Shown()->toolTip(), text(QStringLiteral("tomato_ru.Hint")));
    // The captions of the selection panel and of the results are not cut off, as the window
    // shows them.
    MainFrm->show();
    // Lets the shown window lay out and apply its sizes before the labels are measured.
    QCoreApplication::processEvents();
    for (QLabel *label : {MainFrm->gb1_label1, MainFrm->gb1_label2, MainFrm->gb1_label3,
                          MainFrm->gb1_label4, MainFrm->gb1_label5, MainFrm->gb4_tankA,
                          MainFrm->gb4_tankB, MainFrm->gb4_tankC, MainFrm->gb4_LabelMistake,
                          MainFrm->gb4_LabelEC1, MainFrm->gb4_LabelMS1, MainFrm->gb4_LabelEC,
                          MainFrm->gb4_LabelMS, MainFrm->gb4_LabelPrice, MainFrm->gb4_LabelRub,
                          MainFrm->LabelDiagram})
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text())
                     <= label->contentsRect().width(),
                 qPrintable(label->text()));
    // A caption after a list stands clear of it, not read as part of it.
    const auto gap = [](const QWidget *list, const QLabel *caption) {
        // Left edge of the caption minus right edge of the list, both in MainFrm coordinates. For
        // example, a list ending at x=200 and a caption at x=215 give 15, which passes the
        // 12-pixel minimum.
        return caption->mapTo(MainFrm, QPoint(0, 0)).x()
               - list->mapTo(MainFrm, QPoint(list->width(), 0)).x();
    };
    QVERIFY(gap(MainFrm->combo_ceh, MainFrm->gb1_label3) >= 12);
    QVERIFY(gap(MainFrm->combo_culture, MainFrm->gb1_label1) >= 12);
    QVERIFY(gap(MainFrm->gb1_name, MainFrm->gb1_label5) >= 12);
}

void TestMainMenus::saveAndPrintOnlyWithAResult()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    const QList<QObject *> items{MenuItem("SSave"), MenuItem("SPrint"), MainFrm->ToolButton3,
                                 MainFrm->ToolButton4};
    // Reads the "enabled" property through QObject, so QAction and QToolButton are checked the
    // same way.
    const auto enabled = [&items] {
        QList<bool> states;
        for (QObject *item : items)
            states << item->property("enabled").toBool();
        return states;
    };
    QCOMPARE(enabled(), QList<bool>({false, false, false, false}));
    ShowResult();
    QCOMPARE(enabled(), QList<bool>({true, true, true, true}));
    // A shown result is dropped by a new calculation, and with it saving and printing.
    MenuItem("SNew")->trigger();
    QCOMPARE(answers.shown.size(), 1); // "drop the shown calculation?" confirmed
    QVERIFY(!MainFrm->CalcDone);
    QCOMPARE(enabled(), QList<bool>({false, false, false, false}));
    // Everything else stays usable.
    for (QAction *action : MainFrm->MainMenu->findChildren<QAction *>())
        if (action->objectName() != QLatin1String("SSave") && action->objectName() != QLatin1String("SPrint")
            && !action->objectName().isEmpty())
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
}

void TestMainMenus::databaseCommandsNeedAConnection()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    answers.respond = [](QDialog &) { return 2; };
    Start();
    // Closing the database after start leaves the window up but without a connection.
    MainFrm->LumoDB.Close();
    for (const char *item : {"SHoz", "SLev", "SArch", "SLoad", "smacro_load", "bTables"}) {
        // Cleared before each click, so the count of one applies to that item alone.
        answers.shown.clear();
        Click(QString::fromLatin1(item));
        QCOMPARE(answers.shown.size(), 1);
        QCOMPARE(answers.shown.first().objectName, QStringLiteral("MessageFrm"));
        // The compared text is NoDataBaseText with every '\r' turned into '\n'.
        QCOMPARE(answers.shown.first().text, NoDataBaseText().replace('\r', '\n'));
    }
}

void TestMainMenus::groupsRememberedBetweenRuns()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    // Group 1 starts open; clicking its header toggles it closed.
    QVERIFY(MainFrm->MenuBar->GroupOpen(1));
    MainFrm->MenuBar->Header(1)->click();
    QVERIFY(!MainFrm->MenuBar->GroupOpen(1));
    MainFrm->close();
    DestroyForms();
    // The form is closed and destroyed before the file is read. The default of true means a
    // missing key fails as well as a wrong value.
    QCOMPARE(ProfileFile(folder.configFile()).ReadBool("Menu", "Settings", true), false);
    Start();
    // Only the group closed before the restart comes back closed.
    QVERIFY(MainFrm->MenuBar->GroupOpen(0));
    QVERIFY(!MainFrm->MenuBar->GroupOpen(1));
    QVERIFY(MainFrm->MenuBar->GroupOpen(2));
}

void TestMainMenus::mascotOffStaysOffAfterARestart()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    QVERIFY(MainFrm->Mascot->Following());
    MainFrm->TomatoOff();
    // Written at once: a program that ends without closing its window keeps it.
    QCOMPARE(ProfileFile(folder.configFile()).ReadBool("MainForm", "MoveTomat", true), false);
    DestroyForms();
    Start();
    QVERIFY(!MainFrm->Mascot->Following());
    // With following off, the mascot shows tomato_ru.
    QCOMPARE(MainFrm->Mascot->Shown()->objectName(), QStringLiteral("tomato_ru"));
    MainFrm->TomatoOn();
    QVERIFY(MainFrm->Mascot->Following());
    // The default here is false, so only a written true passes.
    QCOMPARE(ProfileFile(folder.configFile()).ReadBool("MainForm", "MoveTomat", false), true);
}

void TestMainMenus::mascotFollowsTheMouseOverTheWindow()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    // For a TsGrid, the event goes to its viewport with the point mapped from grid coordinates
    // into viewport coordinates.
    const auto moveOver = [](QWidget *widget, QPoint pos) {
        QWidget *target = widget;
        if (auto *grid = qobject_cast<TsGrid *>(widget)) {
            target = grid->viewport();
            pos = target->mapFrom(grid, pos);
        }
        QMouseEvent move(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        // The result is the object name of the mascot image shown after the move.
        return MainFrm->Mascot->Shown()->objectName();
    };
    // The mascot stands at the right end of the input panel, beside the pH cell: it looks at the
    // mouse from there.
    QCOMPARE(moveOver(MainFrm->MenuBar, QPoint(10, 10)), QStringLiteral("tomato_lu"));
    QCOMPARE(moveOver(MainFrm->gb4_Grid1, QPoint(10, 10)), QStringLiteral("tomato_ld"));
    QCOMPARE(moveOver(MainFrm->gb2_Grid1, QPoint(20, 30)), QStringLiteral("tomato_lu"));
    QCOMPARE(moveOver(MainFrm->gb3_Grid, QPoint(150, 30)), QStringLiteral("tomato_ld"));
    QCOMPARE(moveOver(MainFrm->gb2_Grid3, QPoint(20, 30)), QStringLiteral("tomato_ld"));
    QCOMPARE(moveOver(MainFrm->GroupBox_1, QPoint(MainFrm->GroupBox_1->width() - 4, 10)),
             QStringLiteral("tomato_ru"));
    QCOMPARE(moveOver(MainFrm->gb4_ButRun, QPoint(MainFrm->gb4_ButRun->width() - 4, 10)),
             QStringLiteral("tomato_rd"));
    // Once following is off, a move anywhere leaves the image at tomato_ru.
    MainFrm->TomatoOff();
    QCOMPARE(moveOver(MainFrm->MenuBar, QPoint(10, 400)), QStringLiteral("tomato_ru"));
}

void TestMainMenus::aboutBoxShowsTitleAndClosesOnEnterAndEscape()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    // Opening the about box counts as exactly one shown dialog.
    MenuItem("SAbout")->trigger();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(AboutFrm->LabelVersion->text(), MainFrm->TitleText);
    QCOMPARE(AboutFrm->LabelYear->text(), QStringLiteral("2006"));
    QVERIFY(!AboutFrm->LabelHoz->text().isEmpty());
    // The box is shown again on each pass, and both Return and Escape must hide it with result 2.
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        AboutFrm->show();
        QTest::keyClick(AboutFrm, Qt::Key(key));
        QVERIFY(!AboutFrm->isVisible());
        QCOMPARE(AboutFrm->result(), 2);
    }
    AboutFrm->show();
    // Any other key must leave it open; it is hidden again so the test ends with it closed.
    QTest::keyClick(AboutFrm, Qt::Key_A);
    QVERIFY(AboutFrm->isVisible());
    AboutFrm->hide();
}

// QTEST_MAIN creates the application and runs every private slot in turn. The moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestMainMenus)
#include "TestMainMenus.moc"
