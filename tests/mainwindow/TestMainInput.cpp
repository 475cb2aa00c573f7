/*
 * Tests the input side of the main window on the sample database. It covers the department,
 * greenhouse and culture lists and how they are restored from [Hoz], the fertilizer ticks kept in
 * [Ferts], and the date editor. It also covers the checks on values typed into the four gb2 input
 * grids, the sums and "to add" row derived from them, and how a shown result is dropped when the
 * inputs change, along with New calculation and the chart. Each test starts a fresh MainFrm in a
 * new TempProgramFolder, and cleanup destroys it again. Pick, Type and WriteInputCell act as the
 * grower's clicks, typing and pastes. ShowResult fakes a finished calculation, and ResultShown and
 * ResultDropped check both states of the result.
 */
#include <QtTest>

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/Statements.h"
#include "frame/params.h"
#include "mainwindow/InputRules.h"
#include "mainwindow/MainForm.h"
#include "platform/ProfileFile.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

// The main window's selection panel, fertilizer list and input grids on the shipped sample
// database (departments "Овощной цех" with "Теплица 1" (Томат), "Теплица 2" (Томат, Огурец) and
// "Теплица 3"; "Рассадный цех" with the single "Рассадная 1" of four cultures; "Цветочный цех").
class TestMainInput : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void reselectsTheStoredChoiceAtStartUp_data();
    void reselectsTheStoredChoiceAtStartUp();
    void dependentListsChooseASingleItemByThemselves();
    void itemsOfTheSameNameAreToldApartByKey();
    void choiceAndTicksSurviveARestart();
    void closedConnectionLeavesEmptyLists();
    void dateIsPickedNotTyped();
    void allFertilizersStaysChosen();
    void typedValuesAreChecked_data();
    void typedValuesAreChecked();
    void writerCompletesTheGrowersOpenEdit();
    void longValueOpenedAndLeftStays_data();
    void longValueOpenedAndLeftStays();
    void sumsBalanceAndToAdd();
    void toAddHco3FollowsTheSetting();
    void changesDropAShownResult_data();
    void changesDropAShownResult();
    void escapeAndZNeverReachTheEditor();
    void newCalculationEmptiesEverything();
    void newCalculationKeepsTheChoiceMadeNow_data();
    void newCalculationKeepsTheChoiceMadeNow();
    void chartShowsTheChosenLevels();
    void emptyChartNamesTheChosenElements_data();
    void emptyChartNamesTheChosenElements();
};

namespace {

const QString kVeg = QStringLiteral("Овощной цех");
const QString kSeedling = QStringLiteral("Рассадный цех");

// Creates the forms, runs InitProgram, which reads the config file, and shows the window so that
// mouse and key events reach its widgets.
void Start(const TempProgramFolder &)
{
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
}

// An empty argument writes no key, so "" in a data row means that value was never stored.
void StoreHoz(const TempProgramFolder &folder, const QString &ceh, const QString &teplic,
              const QString &culture)
{
    ProfileFile ini(folder.configFile());
    if (!ceh.isEmpty())
        ini.WriteString(QStringLiteral("Hoz"), QStringLiteral("Ceh"), ceh);
    if (!teplic.isEmpty())
        ini.WriteString(QStringLiteral("Hoz"), QStringLiteral("Teplic"), teplic);
    if (!culture.isEmpty())
        ini.WriteString(QStringLiteral("Hoz"), QStringLiteral("Culture"), culture);
    ini.UpdateFile();
}

QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The grower picks an item, as a click on the list does.
void Pick(QComboBox *combo, const QString &text)
{
    // An item that is not found gives index -1, which clears the choice. For the department and
    // greenhouse lists, the matching OnClick handler is called next so that the lists below them
    // are refilled; for the culture list only the index changes.
    combo->setCurrentIndex(combo->findText(text));
    if (combo == MainFrm->combo_ceh)
        MainFrm->OnClickCeh();
    else if (combo == MainFrm->combo_teplic)
        MainFrm->OnClickTeplic();
}

// Types into a cell as the grower does: click, type, leave.
void Type(TsGrid *grid, int col, int row, const QString &text)
{
    // The edit must open with a QLineEdit inside the grid. An empty text is sent as Delete on the
    // selected old text, and EndEdit then applies the program's checks to what is left.
    QVERIFY(grid->StartEdit(col, row));
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    grid->EndEdit();
}

// A result as a confirmed run leaves it.
void ShowResult()
{
    // Sets a filled result: the done flag, one result cell, the price label and the two
    // calculation buttons, which ResultShown checks together.
    MainFrm->CalcDone = true;
    MainFrm->gb4_Grid1->SetCell(1, 1, QStringLiteral("Калийная селитра"));
    MainFrm->gb4_Grid1->SetCell(2, 1, QStringLiteral("12,5 кг"));
    MainFrm->gb4_LabelPriceN->setText(QStringLiteral("300"));
    MainFrm->EnableCalcActions(true);
}

bool ResultShown()
{
    return MainFrm->CalcDone && MainFrm->gb4_Grid1->Cell(1, 1) == QStringLiteral("Калийная селитра")
           && MainFrm->gb4_LabelPriceN->text() == QStringLiteral("300")
           && MainFrm->ToolButton3->isEnabled() && MainFrm->ToolButton4->isEnabled();
}

bool ResultDropped()
{
    // After a drop, the test expects the first result grid to be emptied back to 8 rows, the price
    // to show "~" and both buttons to be disabled.
    return !MainFrm->CalcDone && MainFrm->gb4_Grid1->Cell(1, 1).isEmpty()
           && MainFrm->gb4_Grid1->Rows() == 8 && MainFrm->gb4_LabelPriceN->text() == QStringLiteral("~")
           && !MainFrm->ToolButton3->isEnabled() && !MainFrm->ToolButton4->isEnabled();
}

// Columns from and to are both included and numbered from 1, as Cell numbers them.
QStringList Row(TsGrid *grid, int row, int from, int to)
{
    QStringList cells;
    for (int c = from; c <= to; ++c)
        cells << grid->Cell(c, row);
    return cells;
}

} // namespace

void TestMainInput::cleanup()
{
    DestroyForms();
}

void TestMainInput::reselectsTheStoredChoiceAtStartUp_data()
{
    QTest::addColumn<QStringList>("stored"); // department, greenhouse, culture
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("cultures");
    QTest::newRow("all three") << QStringList{kVeg, "Теплица 2", "Огурец"}
                               << QStringList{kVeg, "Теплица 2", "Огурец"}
                               << QStringList{"Томат", "Огурец"};
    // Теплица 1 has one culture, so that culture is chosen by itself. The seedling department has
    // a single greenhouse, which is chosen, but its four cultures leave the culture empty.
    QTest::newRow("single culture chosen by itself")
        << QStringList{kVeg, "Теплица 1", ""} << QStringList{kVeg, "Теплица 1", "Томат"}
        << QStringList{"Томат"};
    QTest::newRow("single greenhouse chosen by itself")
        << QStringList{kSeedling, "", ""} << QStringList{kSeedling, "Рассадная 1", ""}
        << QStringList{"Томат", "Огурец", "Перец сладкий", "Салат"};
    // A stored greenhouse that is missing, or that belongs to another department, leaves only the
    // department chosen and the culture list empty.
    QTest::newRow("greenhouse gone") << QStringList{kVeg, "Теплица 9", "Томат"}
                                     << QStringList{kVeg, "", ""} << QStringList{};
    QTest::newRow("greenhouse of another department")
        << QStringList{"Цветочный цех", "Теплица 1", "Томат"}
        << QStringList{"Цветочный цех", "", ""} << QStringList{};
    QTest::newRow("nothing stored") << QStringList{"", "", ""} << QStringList{"", "", ""}
                                    << QStringList{};
}

void TestMainInput::reselectsTheStoredChoiceAtStartUp()
{
    QFETCH(QStringList, stored);
    TempProgramFolder folder;
    StoreHoz(folder, stored[0], stored[1], stored[2]);
    ModalAnswers answers;
    Start(folder);
    QVERIFY(answers.shown.isEmpty());
    QCOMPARE(Items(MainFrm->combo_ceh),
             (QStringList{kVeg, kSeedling, QStringLiteral("Цветочный цех")}));
    QTEST((QStringList{MainFrm->combo_ceh->currentText(), MainFrm->combo_teplic->currentText(),
                       MainFrm->combo_culture->currentText()}),
          "shown");
    QTEST(Items(MainFrm->combo_culture), "cultures");
}

void TestMainInput::dependentListsChooseASingleItemByThemselves()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    // Choosing a department that has one greenhouse selects that greenhouse. Its four cultures are
    // listed, but none of them is chosen.
    Pick(MainFrm->combo_ceh, kSeedling);
    QCOMPARE(Items(MainFrm->combo_teplic), QStringList{"Рассадная 1"});
    QCOMPARE(MainFrm->combo_teplic->currentText(), QStringLiteral("Рассадная 1"));
    QCOMPARE(MainFrm->combo_culture->count(), 4);
    QCOMPARE(MainFrm->combo_culture->currentIndex(), -1);

    // With three greenhouses, none is chosen, and the culture list stays empty until a greenhouse
    // is picked.
    Pick(MainFrm->combo_ceh, kVeg);
    QCOMPARE(Items(MainFrm->combo_teplic), (QStringList{"Теплица 1", "Теплица 2", "Теплица 3"}));
    QCOMPARE(MainFrm->combo_teplic->currentIndex(), -1);
    QCOMPARE(MainFrm->combo_culture->count(), 0);

    Pick(MainFrm->combo_teplic, QStringLiteral("Теплица 1"));
    QCOMPARE(MainFrm->combo_culture->currentText(), QStringLiteral("Томат"));
    QCOMPARE(MainFrm->CultureKey(), MainFrm->GetCultureId(QStringLiteral("Томат")));
    Pick(MainFrm->combo_teplic, QStringLiteral("Теплица 3"));
    QCOMPARE(Items(MainFrm->combo_culture), (QStringList{"Перец сладкий", "Баклажан"}));
    QCOMPARE(MainFrm->combo_culture->currentIndex(), -1);
    QVERIFY(answers.shown.isEmpty());
}

void TestMainInput::itemsOfTheSameNameAreToldApartByKey()
{
    TempProgramFolder folder;
    StoreHoz(folder, kVeg, QString(), QString());
    ModalAnswers answers;
    Start(folder);
    const QString vegKey = MainFrm->CehKey();
    // A second "Теплица 1" in the same department, growing cucumbers only, and a second
    // department of the same name.
    Sql::InsertTeplic(MainFrm->q, vegKey, QStringLiteral("Теплица 1"));
    MainFrm->ExecQuery(MainFrm->q);
    const QString twinKey = MainFrm->q.Returned.value(0);
    Sql::InsertTeplicCulture(MainFrm->q, twinKey, MainFrm->GetCultureId(QStringLiteral("Огурец")));
    MainFrm->ExecQuery(MainFrm->q);
    Sql::InsertCeh(MainFrm->q, kVeg);
    MainFrm->ExecQuery(MainFrm->q);
    const QString twinCehKey = MainFrm->q.Returned.value(0);
    Sql::InsertTeplic(MainFrm->q, twinCehKey, QStringLiteral("Теплица 7"));
    MainFrm->ExecQuery(MainFrm->q);

    // NewCalc(true) refills the lists from the database. Names are listed with duplicates, and
    // CehKey shows the original department is reselected, not its namesake.
    MainFrm->NewCalc(true);
    QCOMPARE(Items(MainFrm->combo_ceh), (QStringList{kVeg, kVeg, kSeedling, "Цветочный цех"}));
    QCOMPARE(MainFrm->CehKey(), vegKey); // the first of the two is reselected
    QCOMPARE(Items(MainFrm->combo_teplic),
             (QStringList{"Теплица 1", "Теплица 2", "Теплица 3", "Теплица 1"}));
    // Only SelectByKey can reach the twin "Теплица 1", since picking by text finds the first one.
    // The twin lists cucumbers only, and index 0 lists tomatoes.
    QVERIFY(MainFrm->SelectByKey(MainFrm->combo_teplic, twinKey));
    MainFrm->OnClickTeplic();
    QCOMPARE(Items(MainFrm->combo_culture), QStringList{"Огурец"});
    QCOMPARE(MainFrm->combo_culture->currentText(), QStringLiteral("Огурец"));
    MainFrm->combo_teplic->setCurrentIndex(0);
    MainFrm->OnClickTeplic();
    QCOMPARE(Items(MainFrm->combo_culture), QStringList{"Томат"});

    QVERIFY(MainFrm->SelectByKey(MainFrm->combo_ceh, twinCehKey));
    MainFrm->OnClickCeh();
    QCOMPARE(Items(MainFrm->combo_teplic), QStringList{"Теплица 7"});
    // An unknown key selects nothing and returns false.
    QVERIFY(!MainFrm->SelectByKey(MainFrm->combo_ceh, QStringLiteral("999999")));
    QVERIFY(answers.shown.isEmpty());
}

void TestMainInput::choiceAndTicksSurviveARestart()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    Pick(MainFrm->combo_ceh, kVeg);
    Pick(MainFrm->combo_teplic, QStringLiteral("Теплица 2"));
    MainFrm->combo_culture->setCurrentIndex(MainFrm->combo_culture->findText(QStringLiteral("Огурец")));
    TsGrid *ferts = MainFrm->gb3_Grid;
    QVERIFY(ferts->Rows() > 5);
    // Column 1 holds the tick and column 3 the fertilizer key, so the keys of rows 2 and 5 are
    // what the restart must tick again.
    ferts->SetChecked(1, 2, true);
    ferts->SetChecked(1, 5, true);
    const QStringList ids{ferts->Cell(3, 2), ferts->Cell(3, 5)};
    MainFrm->close(); // stores the settings
    DestroyForms();

    Start(folder);
    QCOMPARE(MainFrm->combo_ceh->currentText(), kVeg);
    QCOMPARE(MainFrm->combo_teplic->currentText(), QStringLiteral("Теплица 2"));
    QCOMPARE(MainFrm->combo_culture->currentText(), QStringLiteral("Огурец"));
    QStringList ticked;
    for (int r = 1; r <= MainFrm->gb3_Grid->Rows(); ++r)
        if (MainFrm->gb3_Grid->Checked(1, r))
            ticked << MainFrm->gb3_Grid->Cell(3, r);
    QCOMPARE(ticked, ids);

    // Closed without a connection: neither the choice nor the ticks are known.
    MainFrm->LumoDB.Close();
    MainFrm->close();
    ProfileFile ini(folder.configFile());
    QVERIFY(!ini.SectionExists(QStringLiteral("Hoz")));
    QVERIFY(!ini.SectionExists(QStringLiteral("Ferts")));
    QVERIFY(answers.shown.isEmpty());
}

void TestMainInput::closedConnectionLeavesEmptyLists()
{
    TempProgramFolder folder;
    StoreHoz(folder, kVeg, QStringLiteral("Теплица 1"), QString());
    ModalAnswers answers;
    Start(folder);
    QCOMPARE(MainFrm->combo_culture->currentText(), QStringLiteral("Томат"));
    MainFrm->LumoDB.Close();
    // Without a connection, NewCalc empties all three lists. The fertilizer grid keeps 11 rows,
    // but its names are blank.
    MainFrm->NewCalc(false);
    QCOMPARE(MainFrm->combo_ceh->count(), 0);
    QCOMPARE(MainFrm->combo_teplic->count(), 0);
    QCOMPARE(MainFrm->combo_culture->count(), 0);
    QCOMPARE(MainFrm->gb3_Grid->Rows(), 11);
    QCOMPARE(MainFrm->gb3_Grid->Cell(2, 1), QString());
    QVERIFY(answers.shown.isEmpty());
}

void TestMainInput::dateIsPickedNotTyped()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    QDateEdit *date = MainFrm->gb1_date;
    QCOMPARE(date->date(), QDate::currentDate());
    QVERIFY(date->calendarPopup());
    const QDate picked(2026, 3, 2);
    date->setDate(picked);
    // Digits and Up sent to the date editor, and Backspace and digits sent to its inner line edit,
    // must all leave the set date in place, so only the calendar popup changes it.
    QTest::keyClicks(date, QStringLiteral("15"));
    QTest::keyClick(date, Qt::Key_Up);
    auto *text = date->findChild<QLineEdit *>();
    QVERIFY(text);
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClicks(text, QStringLiteral("15"));
    QCOMPARE(date->date(), picked);
    QCOMPARE(date->calendarWidget()->firstDayOfWeek(), Qt::Monday);
}

// The fertilizer panel's one choice, "Все доступные", cannot be taken away by clicking it again.
void TestMainInput::allFertilizersStaysChosen()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    QRadioButton *all = MainFrm->gb3_RadioAll;
    QVERIFY(all->isChecked());
    for (int click = 1; click <= 2; ++click) {
        // x = 8 puts the click on the radio indicator. A second click on a checked button must not
        // uncheck it.
        QTest::mouseClick(all, Qt::LeftButton, Qt::NoModifier, QPoint(8, all->height() / 2));
        QVERIFY2(all->isChecked(), qPrintable(QStringLiteral("click %1").arg(click)));
    }
}

void TestMainInput::typedValuesAreChecked_data()
{
    QTest::addColumn<int>("grid"); // gb2_Grid<n>
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    // Per the rows, grid 1 holds targets in row 1 and water in row 2, grid 2 holds the water EC in
    // (2, 2), grid 3 holds micro targets and grid 4 holds pH. A point becomes a comma and trailing
    // zeros go. Targets and water clear on 0, a negative number, 10000 or letters. EC falls back
    // to "0" and pH to "5,7" when out of range. The editor keeps only the first 10 characters.
    QTest::newRow("target 1.5") << 1 << 3 << 1 << "1.5" << "1,5";
    QTest::newRow("target 1,50") << 1 << 3 << 1 << "1,50" << "1,5";
    QTest::newRow("target 9999,9") << 1 << 9 << 1 << "9999,9" << "9999,9";
    QTest::newRow("target 0") << 1 << 3 << 1 << "0" << "";
    QTest::newRow("target -2") << 1 << 4 << 1 << "-2" << "";
    QTest::newRow("target 10000") << 1 << 5 << 1 << "10000" << "";
    QTest::newRow("target letters") << 1 << 6 << 1 << "abc" << "";
    QTest::newRow("target of 10 characters at most") << 1 << 7 << 1 << "1,2345678912" << "1,23456789";
    QTest::newRow("water 2.25") << 1 << 2 << 2 << "2.25" << "2,25";
    QTest::newRow("water 0") << 1 << 8 << 2 << "0" << "";
    QTest::newRow("water EC 0") << 2 << 2 << 2 << "0" << "0";
    QTest::newRow("water EC 0.35") << 2 << 2 << 2 << "0.35" << "0,35";
    QTest::newRow("water EC -1") << 2 << 2 << 2 << "-1" << "0";
    QTest::newRow("water EC 12000") << 2 << 2 << 2 << "12000" << "0";
    QTest::newRow("water EC letters") << 2 << 2 << 2 << "abc" << "0";
    QTest::newRow("micro 0.05") << 3 << 2 << 1 << "0.05" << "0,05";
    QTest::newRow("micro 0") << 3 << 3 << 1 << "0" << "";
    QTest::newRow("micro 10000") << 3 << 4 << 1 << "10000" << "";
    QTest::newRow("pH 6.2") << 4 << 1 << 1 << "6.2" << "6,2";
    QTest::newRow("pH 0") << 4 << 1 << 1 << "0" << "0";
    QTest::newRow("pH 9,99") << 4 << 1 << 1 << "9,99" << "9,99";
    QTest::newRow("pH 10") << 4 << 1 << 1 << "10" << "5,7";
    QTest::newRow("pH -1") << 4 << 1 << 1 << "-1" << "5,7";
    QTest::newRow("pH letters") << 4 << 1 << 1 << "abc" << "5,7";
    // Blanks around a typed number do not count.
    QTest::newRow("target ' 5'") << 1 << 3 << 1 << " 5" << "5";
    QTest::newRow("water '2.25 '") << 1 << 4 << 2 << "2.25 " << "2,25";
    QTest::newRow("water EC ' 0,35 '") << 2 << 2 << 2 << " 0,35 " << "0,35";
    QTest::newRow("micro ' 0.05'") << 3 << 5 << 1 << " 0.05" << "0,05";
    QTest::newRow("pH '6,2 '") << 4 << 1 << 1 << "6,2 " << "6,2";
}

void TestMainInput::typedValuesAreChecked()
{
    QFETCH(int, grid);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    TsGrid *const grids[] = {MainFrm->gb2_Grid1, MainFrm->gb2_Grid2, MainFrm->gb2_Grid3,
                             MainFrm->gb2_Grid4};
    Type(grids[grid - 1], col, row, typed);
    QTEST(grids[grid - 1]->Cell(col, row), "cell");
    // Another writer gets the same rules (the length limit is the editor's).
    MainFrm->WriteInputCell(grids[grid - 1], col, row, QStringLiteral("7"));
    MainFrm->WriteInputCell(grids[grid - 1], col, row, typed.left(10));
    QTEST(grids[grid - 1]->Cell(col, row), "cell");
}

void TestMainInput::writerCompletesTheGrowersOpenEdit()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    TsGrid *macro = MainFrm->gb2_Grid1;
    QVERIFY(macro->StartEdit(3, 1));
    // The grower's edit is left open with "5" typed when the write arrives.
    QTest::keyClicks(macro->findChild<QLineEdit *>(), QStringLiteral("5"));
    // A paste into the very cell the grower is typing in: the paste is what stays.
    MainFrm->WriteInputCell(macro, 3, 1, QStringLiteral("7.5"));
    QVERIFY(!macro->Editing());
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("7,5"));
    QCOMPARE(MainFrm->EditOldValue, QStringLiteral("5")); // the typed edit ended first
    QCOMPARE(MainFrm->gb2_Grid2->Cell(1, 1), QStringLiteral("7,5"));
    QCOMPARE(macro->Cell(3, 3), QStringLiteral("7,5"));
}

void TestMainInput::longValueOpenedAndLeftStays_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shown");
    const struct {
        const char *name, *grid;
        int col, row;
    } cells[] = {{"NO3 target", "gb2_Grid1", 3, 1},
                 {"water K", "gb2_Grid1", 7, 2},
                 {"Fe target", "gb2_Grid3", 2, 1}};
    // Three cells times three values give nine rows, named after the cell and the value.
    for (const auto &cell : cells)
        for (const char *shown : {"0,000487654", "14,2857142857143", "1E-7"})
            QTest::addRow("%s %s", cell.name, shown) << cell.grid << cell.col << cell.row << shown;
}

// A value longer than what may be typed into a cell (written there by a paste, a load or the
// program's own rule) is opened whole: a click and Enter change nothing and keep the result.
void TestMainInput::longValueOpenedAndLeftStays()
{
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, shown);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    auto *cells = MainFrm->findChild<TsGrid *>(grid);
    QVERIFY(cells);
    MainFrm->WriteInputCell(cells, col, row, shown);
    QCOMPARE(cells->Cell(col, row), shown);
    ShowResult();

    // A click may or may not open the editor by itself, so StartEdit is called when it did not.
    // Either way the editor must hold the whole value, and Return must keep both the value and the
    // shown result.
    QTest::mouseClick(cells->viewport(), Qt::LeftButton, {},
                      cells->visualRect(cells->model()->index(row - 1, col - 1)).center());
    if (!cells->Editing())
        QVERIFY(cells->StartEdit(col, row));
    auto *editor = cells->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), shown);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!cells->Editing());
    QCOMPARE(cells->Cell(col, row), shown);
    QVERIFY(ResultShown());
}

void TestMainInput::sumsBalanceAndToAdd()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    TsGrid *macro = MainFrm->gb2_Grid1;
    TsGrid *sums = MainFrm->gb2_Grid2;
    // Per the expected sums, anions are NO3 + P + 2·S = 12 + 1,5 + 3 = 16,5 and cations are NH4 +
    // K + 2·Ca + 2·Mg = 1 + 6 + 8 + 3 = 18, which counts as unbalanced. With Mg 1 the cations drop
    // to 17, which counts as balanced.
    const QStringList targets{"12", "1,5", "1,5", "1", "6", "4", "1,5"}; // NO3 .. Mg
    for (int c = 3; c <= 9; ++c)
        MainFrm->WriteInputCell(macro, c, 1, targets[c - 3]);
    QCOMPARE(Row(sums, 1, 1, 2), (QStringList{"16,5", "18"}));
    QCOMPARE(sums->CellColor(1, 1), ColorFromWin(InputRules::kUnbalancedColor));
    // Mg 1: 16,5 against 17, just balanced.
    MainFrm->WriteInputCell(macro, 9, 1, QStringLiteral("1"));
    QCOMPARE(Row(sums, 1, 1, 2), (QStringList{"16,5", "17"}));
    QCOMPARE(sums->CellColor(2, 1), ColorFromWin(InputRules::kBalancedColor));

    // Typing shows the sums at once, before the edit ends.
    QVERIFY(macro->StartEdit(3, 1));
    auto *editor = macro->findChild<QLineEdit *>();
    editor->selectAll();
    // While typing, the text "10" already drives the anion sum, 10 + 1,5 + 3 = 14,5, and "to add"
    // becomes 10, but the cell keeps 12 until EndEdit.
    QTest::keyClicks(editor, QStringLiteral("10"));
    QCOMPARE(Row(sums, 1, 1, 2), (QStringList{"14,5", "17"}));
    QCOMPARE(macro->Cell(3, 3), QStringLiteral("10"));
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("12")); // the cell itself waits for the end
    macro->EndEdit();
    // Puts NO3 back to 12 after the edit committed 10, so the "to add" row below starts from the
    // same targets.
    MainFrm->WriteInputCell(macro, 3, 1, QStringLiteral("12"));

    const QStringList water{"4,3", "2", "", "2", "", "7", "", ""}; // HCO3 .. Mg
    for (int c = 2; c <= 9; ++c)
        MainFrm->WriteInputCell(macro, c, 2, water[c - 2]);
    // "To add" is target minus water, floored at 0 in these cells: NO3 12 − 2 = 10 and K 6 − 7
    // gives 0. HCO3 has no target and comes from the water value and a setting.
    QCOMPARE(Row(macro, 3, 2, 9), (QStringList{"3,3", "10", "1,5", "0", "1", "0", "4", "1"}));
    QCOMPARE(macro->Cell(2, 1), QString()); // the HCO3 target stays empty and read-only
    QVERIFY(macro->CellReadOnly(2, 1));
    QVERIFY(macro->CellReadOnly(5, 3));
}

void TestMainInput::toAddHco3FollowsTheSetting()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    // The HCO3 "to add" is the water value less Param->HCO3: 4,3 − 2,5 = 1,8. A water value of 2,
    // or an empty one, gives 0.
    Param->HCO3 = 2.5;
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 2, 2, QStringLiteral("4,3"));
    QCOMPARE(MainFrm->gb2_Grid1->Cell(2, 3), QStringLiteral("1,8"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 2, 2, QStringLiteral("2"));
    QCOMPARE(MainFrm->gb2_Grid1->Cell(2, 3), QStringLiteral("0"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 2, 2, QString());
    QCOMPARE(MainFrm->gb2_Grid1->Cell(2, 3), QStringLiteral("0"));
}

void TestMainInput::changesDropAShownResult_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("dropped");
    // A value left unchanged, or typed as an equal number such as 2,0 for 2, keeps the result, and
    // so does any pH edit. Every other input change and every tick, by mouse or keyboard, drops
    // it.
    QTest::newRow("target entered and left unchanged") << "same target" << false;
    QTest::newRow("target typed") << "other target" << true;
    QTest::newRow("water typed") << "water" << true;
    QTest::newRow("water EC 2 typed as 2,0") << "same EC" << false;
    QTest::newRow("water EC typed") << "EC" << true;
    QTest::newRow("micro typed") << "micro" << true;
    QTest::newRow("pH typed") << "pH" << false;
    QTest::newRow("tick by mouse") << "tick by mouse" << true;
    QTest::newRow("tick by keyboard") << "tick by keyboard" << true;
    QTest::newRow("a pasted target") << "written target" << true;
}

void TestMainInput::changesDropAShownResult()
{
    QFETCH(QString, change);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("12"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid2, 2, 2, QStringLiteral("2"));
    ShowResult();
    QVERIFY(ResultShown());
    TsGrid *ferts = MainFrm->gb3_Grid;
    if (change == QLatin1String("same target")) {
        QVERIFY(MainFrm->gb2_Grid1->StartEdit(3, 1));
        MainFrm->gb2_Grid1->EndEdit();
    } else if (change == QLatin1String("other target")) {
        // Dropped at once, while the grower still types.
        QVERIFY(MainFrm->gb2_Grid1->StartEdit(3, 1));
        // One Backspace while the editor stays open must already drop the result, before the edit
        // ends.
        QTest::keyClick(MainFrm->gb2_Grid1->findChild<QLineEdit *>(), Qt::Key_Backspace);
        QVERIFY(MainFrm->gb2_Grid1->Editing());
        QVERIFY(ResultDropped());
        MainFrm->gb2_Grid1->EndEdit();
    } else if (change == QLatin1String("water")) {
        Type(MainFrm->gb2_Grid1, 4, 2, QStringLiteral("0,5"));
    } else if (change == QLatin1String("same EC")) {
        Type(MainFrm->gb2_Grid2, 2, 2, QStringLiteral("2,0"));
    } else if (change == QLatin1String("EC")) {
        Type(MainFrm->gb2_Grid2, 2, 2, QStringLiteral("1,5"));
    } else if (change == QLatin1String("micro")) {
        Type(MainFrm->gb2_Grid3, 2, 1, QStringLiteral("0,8"));
    } else if (change == QLatin1String("pH")) {
        Type(MainFrm->gb2_Grid4, 1, 1, QStringLiteral("6,1"));
    } else if (change == QLatin1String("tick by mouse")) {
        // Model row 1, column 0 is grid row 2's tick cell. The click lands 10 pixels in from its
        // left edge.
        const QRect cell = ferts->visualRect(ferts->model()->index(1, 0));
        QTest::mouseClick(ferts->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 10, cell.center().y()));
        QVERIFY(ferts->Checked(1, 2));
    } else if (change == QLatin1String("tick by keyboard")) {
        ferts->setFocus();
        // Grid cell (1, 3) becomes current, and Space ticks it from the keyboard.
        ferts->SetCurrentCell(1, 3);
        QTest::keyClick(ferts->viewport(), Qt::Key_Space);
        QVERIFY(ferts->Checked(1, 3));
    } else if (change == QLatin1String("written target")) {
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("11"));
    }
    QFETCH(bool, dropped);
    QCOMPARE(ResultDropped(), dropped);
    QCOMPARE(ResultShown(), !dropped);
}

void TestMainInput::escapeAndZNeverReachTheEditor()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    for (TsGrid *grid : {MainFrm->gb2_Grid1, MainFrm->gb2_Grid3}) {
        QVERIFY(grid->StartEdit(3, 1));
        auto *editor = grid->findChild<QLineEdit *>();
        // 'z' and 'Z' never reach the editor, and Esc neither closes it nor undoes the typing, so
        // "2z5Z" leaves "25" both in the editor and in the cell.
        QTest::keyClicks(editor, QStringLiteral("2z5Z"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(grid->Editing()); // Esc does not drop the typing
        QCOMPARE(editor->text(), QStringLiteral("25"));
        grid->EndEdit();
        QCOMPARE(grid->Cell(3, 1), QStringLiteral("25"));
    }
}

void TestMainInput::newCalculationEmptiesEverything()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    Param->PH = 6.1;
    for (int c = 2; c <= 9; ++c) {
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, c, 1, QStringLiteral("3"));
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, c, 2, QStringLiteral("1,5"));
    }
    MainFrm->WriteInputCell(MainFrm->gb2_Grid3, 2, 1, QStringLiteral("1"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid2, 2, 2, QStringLiteral("0,8"));
    MainFrm->gb4_Grid3->SetCell(1, 2, QStringLiteral("Азотная кислота"));
    ShowResult();

    // The queued answer 2 is taken by the next question. Per the comment, it cancels, so the
    // result stays.
    answers.Queue(2); // Cancel keeps the calculation
    MainFrm->OnToolNew();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].text,
             QStringLiteral("Текущий расчет будет закрыт.\nВы действительно хотите продолжить?"));
    QVERIFY(ResultShown());

    // With nothing queued, the question is answered OK, and the new calculation empties targets,
    // water, micro, the result grids and the labels. The "to add" row becomes "0", the sums become
    // 0 and balanced, and pH shows Param->PH.
    MainFrm->OnToolNew(); // OK
    QVERIFY(ResultDropped());
    QCOMPARE(Row(MainFrm->gb2_Grid1, 1, 2, 9), QStringList(8, QString()));
    QCOMPARE(Row(MainFrm->gb2_Grid1, 2, 2, 9), QStringList(8, QString()));
    QCOMPARE(Row(MainFrm->gb2_Grid1, 3, 2, 9), QStringList(8, QStringLiteral("0")));
    QCOMPARE(Row(MainFrm->gb2_Grid3, 1, 2, 7), QStringList(6, QString()));
    QCOMPARE(Row(MainFrm->gb2_Grid2, 1, 1, 2), (QStringList{"0", "0"}));
    QCOMPARE(MainFrm->gb2_Grid2->CellColor(1, 1), ColorFromWin(InputRules::kBalancedColor));
    QCOMPARE(MainFrm->gb2_Grid2->Cell(2, 2), QStringLiteral("0"));
    QCOMPARE(MainFrm->gb2_Grid4->Cell(1, 1), QStringLiteral("6,1"));
    QCOMPARE(MainFrm->gb4_Grid2->Rows(), 8);
    QCOMPARE(MainFrm->gb4_Grid3->Cell(1, 2), QString());
    QCOMPARE(MainFrm->gb4_Grid3->Cell(1, 1), QStringLiteral("Кислота"));
    for (QLabel *label : {MainFrm->gb4_LabelMistakeVal, MainFrm->gb4_LabelECVal1,
                          MainFrm->gb4_LabelECVal, MainFrm->gb4_LabelPriceN})
        QCOMPARE(label->text(), QStringLiteral("~"));
    QCOMPARE(MainFrm->GroupBox_4->title(),
             QStringLiteral(" Распределение по бакам (на 1000 л маточного раствора, разбавление 1:100) "));
    QCOMPARE(MainFrm->EditGrid, 0);
    QCOMPARE(answers.shown.size(), 2); // asked again, answered OK
    // Once the result has been dropped, OnToolNew asks no question, so the count of shown messages
    // stays 2.
    MainFrm->OnToolNew();
    QCOMPARE(answers.shown.size(), 2); // no result shown: no question
}

void TestMainInput::newCalculationKeepsTheChoiceMadeNow_data()
{
    QTest::addColumn<QStringList>("stored"); // [Hoz] as the last exit left it
    QTest::addColumn<bool>("resultShown");
    QTest::newRow("first run, nothing stored") << QStringList{"", "", ""} << false;
    QTest::newRow("another place stored, a result shown")
        << QStringList{kVeg, "Теплица 2", "Огурец"} << true;
}

// "Новый расчет" empties the calculation for the department, greenhouse and culture the grower
// has chosen now, not for the choice config.ini keeps from the last exit.
void TestMainInput::newCalculationKeepsTheChoiceMadeNow()
{
    QFETCH(QStringList, stored);
    QFETCH(bool, resultShown);
    TempProgramFolder folder;
    StoreHoz(folder, stored[0], stored[1], stored[2]);
    ModalAnswers answers;
    Start(folder);
    // The stored choice differs from what is picked now, or nothing is stored at all. After
    // OnToolNew, the current pick, seedling department and Салат, must stay, and only the inputs
    // are emptied.
    Pick(MainFrm->combo_ceh, kSeedling);
    Pick(MainFrm->combo_culture, QStringLiteral("Салат"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("12"));
    if (resultShown)
        ShowResult();

    MainFrm->OnToolNew();
    // The question is asked only when a result is shown.
    QCOMPARE(answers.shown.size(), resultShown ? 1 : 0);
    QVERIFY(ResultDropped());
    QCOMPARE(MainFrm->gb2_Grid1->Cell(3, 1), QString());
    QCOMPARE((QStringList{MainFrm->combo_ceh->currentText(), MainFrm->combo_teplic->currentText(),
                          MainFrm->combo_culture->currentText()}),
             (QStringList{kSeedling, "Рассадная 1", "Салат"}));
    QCOMPARE(Items(MainFrm->combo_culture), (QStringList{"Томат", "Огурец", "Перец сладкий", "Салат"}));
}

void TestMainInput::chartShowsTheChosenLevels()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start(folder);
    QCOMPARE(MainFrm->Series1->count(), 0); // all targets empty: no bars
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("3"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 9, 1, QStringLiteral("1"));
    // One set target fills all 8 macro bars. The marks are shares of the sum of targets: NO3 3 out
    // of 3 + 1 gives 75 %.
    QCOMPARE(MainFrm->Series1->count(), 8);
    QCOMPARE(MainFrm->ChartMarks().at(1), QStringLiteral("75 %"));
    QCOMPARE(MainFrm->Series1->barSets().at(1)->brush().gradient()->stops().at(1).second,
             ColorFromWin(0x008000));

    // Index 1 of the diagram list chooses the micro chart. Its bars stay empty until a micro
    // target is set, and then Fe 2 and Mn 1 give 66,7 % and 33,3 % of the six marks.
    MainFrm->gb4_combo_diagram->setCurrentIndex(1);
    MainFrm->OnClickDiagramCombo();
    QCOMPARE(MainFrm->Series1->count(), 0);
    MainFrm->WriteInputCell(MainFrm->gb2_Grid3, 2, 1, QStringLiteral("2"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid3, 3, 1, QStringLiteral("1"));
    QCOMPARE(MainFrm->Series1->count(), 6);
    QCOMPARE(MainFrm->ChartMarks(),
             (QStringList{"66,7 %", "33,3 %", "0 %", "0 %", "0 %", "0 %"}));
    // Every bar, the white Cu bar too, has a solid outline that stands out on the chart.
    const QColor background = MainFrm->gb4_chart->chart()->backgroundBrush().color();
    for (const QBarSet *set : MainFrm->Series1->barSets()) {
        QCOMPARE(set->pen().style(), Qt::SolidLine);
        QVERIFY(set->pen().width() >= 1);
        QVERIFY2(qAbs(set->pen().color().lightness() - background.lightness()) >= 150,
                 qPrintable(set->label()));
    }
    // Bar set 4, Cu, is drawn white, so only its outline, which differs in lightness from the
    // background by at least 150, sets it apart.
    QCOMPARE(MainFrm->Series1->barSets().at(4)->brush().gradient()->stops().at(1).second,
             QColor(Qt::white));
    // A macro edit leaves the micro chart as it is.
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 4, 1, QStringLiteral("5"));
    QCOMPARE(MainFrm->Series1->barSets().at(0)->label(), QStringLiteral("Fe"));

    MainFrm->close();
    // The diagram kind shown at close is written to [Diagram] Type. The default −5 makes a missing
    // key fail the comparison.
    QCOMPARE(ProfileFile(folder.configFile())
                 .ReadInteger(QStringLiteral("Diagram"), QStringLiteral("Type"), -5),
             1);
}

void TestMainInput::emptyChartNamesTheChosenElements_data()
{
    // What the grower did since the start, step by step: "macro" / "micro" chooses the chart,
    // "NO3 12" or "Fe 2" types a target, "new" starts a new calculation, "disconnect" closes the
    // database and starts anew; every target is empty again at the end.
    QTest::addColumn<int>("storedKind");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("axis");
    // The category names, in axis order, for the macro and micro charts.
    const QStringList macro{"HCO3", "NO3", "P", "S", "NH4", "K", "Ca", "Mg"};
    const QStringList micro{"Fe", "Mn", "Zn", "B", "Cu", "Mo"};
    QTest::newRow("first start, macro") << 0 << QStringList() << macro;
    QTest::newRow("first start, micro") << 1 << QStringList() << micro;
    QTest::newRow("micro chosen after macro values")
        << 0 << QStringList{"NO3 12", "NO3 ", "micro"} << micro;
    QTest::newRow("macro chosen after micro values")
        << 1 << QStringList{"Fe 2", "Fe ", "macro"} << macro;
    QTest::newRow("new calculation, macro") << 0 << QStringList{"NO3 12", "new"} << macro;
    QTest::newRow("new calculation, micro")
        << 0 << QStringList{"NO3 12", "micro", "Fe 2", "new"} << micro;
    QTest::newRow("disconnected, macro") << 0 << QStringList{"micro", "macro", "disconnect"} << macro;
    QTest::newRow("disconnected, micro") << 1 << QStringList{"Fe 2", "disconnect"} << micro;
}

// The empty chart (no target above 0) shows no bars, and its axis names the elements of the
// chosen kind, whatever the chart showed before.
void TestMainInput::emptyChartNamesTheChosenElements()
{
    QFETCH(int, storedKind);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, axis);
    TempProgramFolder folder;
    ProfileFile ini(folder.configFile());
    // The kind stored in [Diagram] Type decides which chart the program starts on.
    ini.WriteInteger(QStringLiteral("Diagram"), QStringLiteral("Type"), storedKind);
    ini.UpdateFile();
    ModalAnswers answers;
    Start(folder);
    const QStringList targets{"HCO3", "NO3", "P", "S", "NH4", "K", "Ca", "Mg"};
    for (const QString &step : steps) {
        if (step == QLatin1String("macro") || step == QLatin1String("micro")) {
            MainFrm->gb4_combo_diagram->setCurrentIndex(step == QLatin1String("micro") ? 1 : 0);
            MainFrm->OnClickDiagramCombo();
        } else if (step == QLatin1String("new")) {
            MainFrm->NewCalc(false);
        } else if (step == QLatin1String("disconnect")) {
            MainFrm->LumoDB.Close();
            MainFrm->NewCalc(false);
        } else if (step.startsWith(QLatin1String("Fe"))) {
            // An empty text after the element name clears that target, so the chart ends with no
            // target above 0.
            Type(MainFrm->gb2_Grid3, 2, 1, step.section(QLatin1Char(' '), 1));
        } else {
            // The column is the element's index among the macro names plus 2, so HCO3 is column 2
            // and NO3 column 3.
            Type(MainFrm->gb2_Grid1, targets.indexOf(step.section(QLatin1Char(' '), 0, 0)) + 2, 1,
                 step.section(QLatin1Char(' '), 1));
        }
    }
    QCOMPARE(MainFrm->Series1->count(), 0);
    // The chart must keep exactly one horizontal category axis. It must name all elements of the
    // chosen kind, from the first to the last, with its labels shown.
    const QList<QAbstractAxis *> axes = MainFrm->gb4_chart->chart()->axes(Qt::Horizontal);
    QCOMPARE(axes.size(), 1);
    auto *categories = qobject_cast<QBarCategoryAxis *>(axes.first());
    QVERIFY(categories);
    QCOMPARE(categories->categories(), axis);
    // The axis shows them all, from the first to the last.
    QCOMPARE(categories->min(), axis.first());
    QCOMPARE(categories->max(), axis.last());
    QVERIFY(categories->isVisible() && categories->labelsVisible());
}

QTEST_MAIN(TestMainInput)
#include "TestMainInput.moc"
