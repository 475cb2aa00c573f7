/*
 * Drives TTablesExchange against a temporary database seeded with two cultures, three macro
 * levels, one micro level and two water analyses, with every modal dialog answered by a
 * ModalAnswers callback instead of a user. init rebuilds the global forms and three input grids
 * for each test and routes every cell write through a lambda that logs it as "grid col,row=text"
 * and recomputes row 3 of the macro grid as row 1 minus row 2. Each test sets answers->respond,
 * which works the opened form and returns the dialog's result, and then checks the log, the grids
 * and the table counts. Decimals read and print with a comma, as the expected strings show.
 */
#include <QtTest>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "frame/Statements.h"
#include "mainwindow/TablesExchange.h"
#include "platform/AppError.h"
#include "platform/NumText.h"
#include "refdata/SaveLevelForm.h"
#include "refdata/SaveMicroForm.h"
#include "refdata/SaveWaterForm.h"
#include "refdata/TablesForm.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempDatabase.h"

// The main window's side of the reference tables: opening the tables window in its modes, pasting a
// picked row into the input grids through the one entry point, and storing the current values.
class TestTablesExchange : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editModeShowsEveryPage();
    void pasteWithChangesPendingAsksBeforeWriting_data();
    void pasteWithChangesPendingAsksBeforeWriting();
    void pasteAfterDroppingChangesPastesTheRowAsRead_data();
    void pasteAfterDroppingChangesPastesTheRowAsRead();
    void pickedRowIsPastedCellByCell_data();
    void pickedRowIsPastedCellByCell();
    void pickListOpensOnTheLastRowOfTheCulture_data();
    void pickListOpensOnTheLastRowOfTheCulture();
    void storeCommandsInsertOneRowAndWriteBack_data();
    void storeCommandsInsertOneRowAndWriteBack();
    void cancelledStoreChangesNothing();
    void levelIsStoredUnderTheCultureChosen_data();
    void levelIsStoredUnderTheCultureChosen();
    void refusedStoreStoresNothing_data();
    void refusedStoreStoresNothing();
    void storeKeepsTheDialogOpenWhenItsCultureIsGone_data();
    void storeKeepsTheDialogOpenWhenItsCultureIsGone();

private:
    TempDatabase *t = nullptr;
    // Culture list read with Sql::CultureListSQL and handed to TablesFrm->SetDatabase; owned here
    // and deleted in cleanup.
    TDataSet *cultures = nullptr;
    // Scripted replies to modal dialogs: each test replaces respond, and shown keeps each dialog
    // met, in order, with its objectName and text.
    ModalAnswers *answers = nullptr;
    // Input grids standing in for the main window's: macro rows 1 and 2 hold targets and water,
    // row 3 what to add; ec cell 2,2 holds the water EC; micro row 1 holds micro targets.
    TsGrid *macro = nullptr, *ec = nullptr, *micro = nullptr;
    TTablesExchange *exchange = nullptr;
    QStringList writes; // what went through the entry point, in order
    QString cultureKey; // of the main window's culture
};

namespace {

// The tests rely on the three levels getting ids 1, 2 and 3 in insert order, so the level list
// reads "Томат весна", "Огурец лето", "Томат лето", and the water list has "Дождевая" in row 2.
void Fill(TempDatabase &t)
{
    t.Exec("insert into t_culture (id_culture,name_culture) values (1,'Томат')");
    t.Exec("insert into t_culture (id_culture,name_culture) values (2,'Огурец')");
    t.Exec("insert into t_level (id_culture,name_level,HCO3,NO3,P,S,NH4,K,CA,MG) "
           "values (1,'Томат весна',0.5,16,1.5,1.5,1.2,9,4.5,2)");
    t.Exec("insert into t_level (id_culture,name_level,NO3,K) values (2,'Огурец лето',17,8.5)");
    t.Exec("insert into t_level (id_culture,name_level,NO3,K) values (1,'Томат лето',15,10)");
    t.Exec("insert into t_micro (id_culture,name_micro,FE,MN,ZN,B,CU,MO) "
           "values (1,'Томат',15,10,5,30,0.75,0.5)");
    t.Exec("insert into t_water (date_water,name_water,ec_water,HCO3,CA) "
           "values ('2024-03-01','Скважина',0.4,4.2,1.5)");
    t.Exec("insert into t_water (date_water,name_water,ec_water,NO3,MG) "
           "values ('2024-04-01','Дождевая',0.1,0.3,0.2)");
}

// The caller owns the grid; init sizes them to the columns and rows the exchange writes.
TsGrid *MakeGrid(int cols, int rows)
{
    auto *grid = new TsGrid;
    grid->SetCols(cols);
    grid->SetRows(rows);
    return grid;
}

// Label used in the writes log; any grid that is neither macro nor ec is logged as micro.
QString Name(const TsGrid *grid, const TsGrid *macro, const TsGrid *ec)
{
    return grid == macro ? QStringLiteral("macro") : grid == ec ? QStringLiteral("ec")
                                                                : QStringLiteral("micro");
}

} // namespace

void TestTablesExchange::init()
{
    t = new TempDatabase;
    Fill(*t);
    cultures = new TDataSet(t->tr);
    cultures->SelectSQL = Sql::CultureListSQL();
    answers = new ModalAnswers;
    // The forms are global pointers, created afresh for each test so no pending edits, results or
    // combo contents carry over between rows.
    MessageFrm = new TMessageFrm;
    TablesFrm = new TTablesFrm;
    // The tables form gets the database before the exchange is built, since opening the tables
    // reads through it.
    TablesFrm->SetDatabase(t->ds, t->q, *cultures);
    SaveLevelFrm = new TSaveLevelFrm;
    SaveMicroFrm = new TSaveMicroFrm;
    SaveWaterFrm = new TSaveWaterFrm;
    macro = MakeGrid(10, 3);
    ec = MakeGrid(2, 2);
    micro = MakeGrid(7, 1);
    writes.clear();
    cultureKey.clear();
    // Everything the exchange may touch on the main window goes through this struct: the three
    // grids, the cell-writing entry point, the culture key and the date.
    TInputGrids inputs;
    inputs.Macro = macro;
    inputs.Ec = ec;
    inputs.Micro = micro;
    // Stands in for the main window's entry point: the cell takes the text, and the "to add" row
    // (row 3 of the macro grid) follows the targets and the water as the end handler keeps it.
    inputs.WriteInputCell = [this](TsGrid *grid, int col, int row, const QString &text) {
        // Logged before the cell changes, so writes keeps the exact order of the calls and also
        // records writes of empty text.
        writes << QStringLiteral("%1 %2,%3=%4").arg(Name(grid, macro, ec)).arg(col).arg(row).arg(text);
        grid->SetCell(col, row, text);
        if (grid == macro) {
            // Empty or unreadable cells count as 0: for the water pick, row 1 empty and row 2 NO3
            // "0,3" give "-0,3" in row 3; for a level pick, row 2 empty, so row 3 copies the
            // targets.
            const double toAdd = StrToFloatDef(macro->Cell(col, 1), 0) - StrToFloatDef(macro->Cell(col, 2), 0);
            macro->SetCell(col, 3, FloatToStr(toAdd));
        }
    };
    // Read at call time, so a test can set cultureKey after init and before opening a dialog.
    inputs.CultureKey = [this] { return cultureKey; };
    // Fixed date, which the water-store dialog must offer as the analysis date.
    inputs.Date = [] { return QDate(2024, 5, 6); };
    exchange = new TTablesExchange(nullptr, t->ds, t->q, inputs);
    // The exchange is attached last, once the forms and inputs it works with exist.
    exchange->Attach();
}

void TestTablesExchange::cleanup()
{
    // Teardown runs opposite to init: the exchange first, then the grids it writes, the forms, and
    // the database last.
    delete exchange;
    delete macro;
    delete ec;
    delete micro;
    delete SaveWaterFrm;
    delete SaveMicroFrm;
    delete SaveLevelFrm;
    delete TablesFrm;
    delete MessageFrm;
    TablesFrm = nullptr;
    delete answers;
    delete cultures;
    delete t;
}

void TestTablesExchange::editModeShowsEveryPage()
{
    bool seen = false;
    // Edit mode: all three tabs shown with the first current, every grid editable, the New and
    // Commit buttons shown and the image hidden.
    auto check = [&](QDialog &dialog) {
        dialog.show();
        seen = true;
        auto *f = static_cast<TTablesFrm *>(&dialog);
        for (int i = 0; i < 3; ++i)
            QVERIFY(f->PageControl->isTabVisible(i));
        QCOMPARE(f->PageControl->currentIndex(), 0);
        QCOMPARE(f->windowTitle(), QStringLiteral("Уровни и анализы воды"));
        for (TsGrid *grid : {f->tl_Grid, f->ta_Grid, f->tm_Grid})
            QCOMPARE(grid->GridMode(), gmEdit);
        QVERIFY(!f->tl_ButNew->isHidden());
        QVERIFY(!f->tm_ButCommit->isHidden());
        QCOMPARE(f->ta_ButPaste->y(), 160);
        QCOMPARE(f->ta_ButClose->y(), 186);
        QVERIFY(f->tl_Image->isHidden());
        // Paste works in edit mode too.
        f->tl_Grid->SetCurrentRow(2);
        // Row 2 of the levels is "Огурец лето", whose NO3 of 17 lands in macro cell 3,1, and the
        // paste closes the form.
        f->tl_ButPaste->click();
    };
    answers->respond = [&](QDialog &dialog) -> int {
        check(dialog);
        // Returned as the result of the tables dialog; the form has already closed itself by the
        // paste.
        return 2;
    };
    exchange->OpenTables(tcEditTables);
    QVERIFY(seen);
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("17"));
    QVERIFY(!TablesFrm->isVisible());
}

void TestTablesExchange::pasteWithChangesPendingAsksBeforeWriting_data()
{
    QTest::addColumn<int>("answer"); // to the question whether to drop the pending changes
    QTest::newRow("Cancel: nothing written, the changes kept") << 2;
    QTest::newRow("OK: pasted and closed") << 1;
}

void TestTablesExchange::pasteWithChangesPendingAsksBeforeWriting()
{
    QFETCH(int, answer);
    int writtenWhenAsked = -1;
    bool openAfterPaste = false;
    // Two dialogs come up: the tables form, then the question raised by the paste while an edit is
    // pending.
    answers->respond = [&](QDialog &dialog) -> int {
        if (&dialog != TablesFrm) { // the question
            // Recording the log size here proves the question comes before any cell is written;
            // the test expects 0.
            writtenWhenAsked = int(writes.size());
            return answer;
        }
        dialog.show();
        TsGrid *grid = TablesFrm->tl_Grid;
        // If the cell cannot be edited, the dialog just returns and the later checks fail.
        if (!grid->StartEdit(3, 1))
            return 2;
        auto *editor = grid->findChild<QLineEdit *>();
        editor->selectAll();
        // Renames level row 1 in the grid only; the database keeps "Томат весна" unless the change
        // is committed.
        editor->insert(QStringLiteral("Томат зима"));
        grid->EndEdit();
        grid->SetCurrentRow(2);
        TablesFrm->tl_ButPaste->click();
        openAfterPaste = TablesFrm->isVisible();
        return 2;
    };
    exchange->OpenTables(tcEditTables);
    QCOMPARE(answers->shown.size(), 2);
    QCOMPARE(answers->shown[1].objectName, QStringLiteral("MessageFrm"));
    QCOMPARE(writtenWhenAsked, 0);
    // Cancel keeps the form open with the edited name and one pending change in LevelWork, and
    // writes nothing.
    if (answer == 2) {
        QVERIFY(writes.isEmpty());
        QVERIFY(openAfterPaste);
        QCOMPARE(TablesFrm->tl_Grid->Cell(3, 1), QStringLiteral("Томат зима"));
        QCOMPARE(TablesFrm->LevelWork.Count(), 1);
        return;
    }
    // OK drops the edit and pastes all eight macro columns, 2 to 9, of row 2; the form closes with
    // mrCancel and the stored name stays unchanged.
    QCOMPARE(writes.size(), 8);
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("17")); // NO3 of "Огурец лето"
    QVERIFY(!openAfterPaste);
    QCOMPARE(TablesFrm->result(), int(TDialogForm::mrCancel));
    QCOMPARE(t->Rows("select name_level from t_level where id_level = 1").at(0).at(0),
             QStringLiteral("Томат весна")); // the dropped change
}

void TestTablesExchange::pasteAfterDroppingChangesPastesTheRowAsRead_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("col");        // the cell changed to 99 before the paste
    QTest::addColumn<int>("changedRow"); // 0: in a row added, which is current at the paste
    QTest::addColumn<int>("pastedRow");
    QTest::addColumn<QString>("target"); // the main window's grid and cell that take the column
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QString>("pasted"); // what it holds after the paste

    // Per page: the grid column edited, where its pasted value lands in the main window, and the
    // value read from the database.
    const struct {
        const char *name;
        TTablePage page;
        int col;
        const char *target;
        QPoint cell;
        const char *stored;
    } pages[] = {{"level NO3", tpLevels, 5, "macro", QPoint(3, 1), "16"},
                 {"micro level Fe", tpMicro, 4, "micro", QPoint(2, 1), "15"},
                 {"water HCO3", tpWater, 5, "macro", QPoint(2, 2), "4,2"}};
    for (const auto &p : pages) {
        const QString name = QLatin1String(p.name);
        // Three cases per page: the pasted row itself edited, another row edited, or a new row
        // added and left current, which pastes nothing.
        QTest::newRow(qPrintable(name + ": changed in the pasted row"))
            << int(p.page) << p.col << 1 << 1 << p.target << p.cell << p.stored;
        QTest::newRow(qPrintable(name + ": changed in another row"))
            << int(p.page) << p.col << 2 << 1 << p.target << p.cell << p.stored;
        QTest::newRow(qPrintable(name + ": a new row current pastes nothing"))
            << int(p.page) << p.col << 0 << 0 << p.target << p.cell << "";
    }
}

void TestTablesExchange::pasteAfterDroppingChangesPastesTheRowAsRead()
{
    QFETCH(int, page);
    QFETCH(int, col);
    QFETCH(int, changedRow);
    QFETCH(int, pastedRow);
    QFETCH(QString, target);
    QFETCH(QPoint, cell);
    // A second micro row, so the micro page has a row 2 to edit in the "another row" case.
    t->Exec("insert into t_micro (id_culture,name_micro,FE) values (2,'Огурец',12)");
    bool asked = false;
    answers->respond = [&](QDialog &dialog) -> int {
        // The edit is always dropped here, so what is pasted must be the row as it was read, never
        // the 99 typed in.
        if (&dialog != TablesFrm) { // the question: the changes are dropped
            asked = true;
            return 1;
        }
        dialog.show();
        TablesFrm->PageControl->setCurrentIndex(page);
        TsGrid *grid = TablesFrm->PageGrid(TTablePage(page));
        int row = changedRow;
        if (row == 0) {
            // OnAdd appends a row; Rows() then gives its number, and it is both edited and made
            // current.
            TablesFrm->OnAdd();
            row = grid->Rows();
        }
        if (!grid->StartEdit(col, row))
            return 2;
        auto *editor = grid->findChild<QLineEdit *>();
        editor->selectAll();
        editor->insert(QStringLiteral("99"));
        grid->EndEdit();
        // For the new-row case the paste button is pressed on that unsaved row.
        grid->SetCurrentRow(pastedRow > 0 ? pastedRow : row);
        (page == tpLevels ? TablesFrm->tl_ButPaste
         : page == tpMicro ? TablesFrm->tm_ButPaste : TablesFrm->ta_ButPaste)->click();
        return 2;
    };
    exchange->OpenTables(tcEditTables);
    QVERIFY(asked);
    QVERIFY(!TablesFrm->isVisible());
    const TsGrid *into = target == QLatin1String("macro") ? macro : micro;
    QTEST(into->Cell(cell.x(), cell.y()), "pasted");
    // A new row has nothing stored, so not even empty cells are written.
    if (changedRow == 0)
        QVERIFY(writes.isEmpty());
    // Nothing of the dropped change reached the database either.
    QCOMPARE(t->Count(page == tpLevels ? "t_level" : page == tpMicro ? "t_micro" : "t_water"),
             page == tpLevels ? 3 : 2);
}

void TestTablesExchange::pickedRowIsPastedCellByCell_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("row"); // of the list
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("toAdd"); // row 3 of the macro grid, columns 2..9

    // Level row 1 ("Томат весна") fills macro row 1, columns 2 to 9 in the order HCO3, NO3, P, S,
    // NH4, K, CA, MG.
    QTest::newRow("macro level")
        << int(tcPickLevel) << 1 << "Загрузка уровня макроэлементов"
        << QStringList{"macro 2,1=0,5", "macro 3,1=16", "macro 4,1=1,5", "macro 5,1=1,5",
                       "macro 6,1=1,2", "macro 7,1=9", "macro 8,1=4,5", "macro 9,1=2"}
        << "0,5|16|1,5|1,5|1,2|9|4,5|2";
    // Micro writes never touch the macro grid, so row 3 stays empty in every column.
    QTest::newRow("micro level")
        << int(tcPickMicro) << 1 << "Загрузка уровня микроэлементов"
        << QStringList{"micro 2,1=15", "micro 3,1=10", "micro 4,1=5", "micro 5,1=30",
                       "micro 6,1=0,75", "micro 7,1=0,5"}
        << "|||||||";
    // Water row 2 ("Дождевая") fills macro row 2, writing empty text where the analysis has no
    // value, then its EC into ec cell 2,2; row 3 becomes 0 minus each water value.
    QTest::newRow("water analysis")
        << int(tcPickWater) << 2 << "Загрузка анализа воды"
        << QStringList{"macro 2,2=", "macro 3,2=0,3", "macro 4,2=", "macro 5,2=", "macro 6,2=",
                       "macro 7,2=", "macro 8,2=", "macro 9,2=0,2", "ec 2,2=0,1"}
        << "0|-0,3|0|0|0|0|0|-0,2";
}

void TestTablesExchange::pickedRowIsPastedCellByCell()
{
    QFETCH(int, command);
    QFETCH(int, row);
    QFETCH(QString, caption);
    // Each pick command maps to the one page it shows.
    const TTablePage page = command == tcPickLevel ? tpLevels : command == tcPickMicro ? tpMicro : tpWater;
    auto check = [&](QDialog &dialog) {
        dialog.show();
        auto *f = static_cast<TTablesFrm *>(&dialog);
        QCOMPARE(f->windowTitle(), caption);
        // Pick mode shows only the page of the command and turns its grid into a list.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f->PageControl->isTabVisible(i), i == page);
        TsGrid *grid = f->PageGrid(page);
        QCOMPARE(grid->GridMode(), gmListBox);
        // Buttons are found by name: the prefix is tl for levels, ta for water and tm for micro.
        QPushButton *paste = f->findChild<QPushButton *>(
            (page == tpLevels ? "tl" : page == tpWater ? "ta" : "tm") + QStringLiteral("_ButPaste"));
        QCOMPARE(paste->y(), 16);
        QVERIFY(f->tl_ButNew->isHidden());
        grid->SetCurrentRow(row);
        // Enter on the current list row pastes it, as the paste button would, and closes the form.
        QTest::keyClick(grid, Qt::Key_Return); // Enter picks in a list
    };
    answers->respond = [&](QDialog &dialog) -> int {
        check(dialog);
        return dialog.result();
    };
    exchange->OpenTables(TTablesCommand(command));
    // The whole log is compared, so the order of the writes and any extra write both matter.
    QTEST(writes, "written");
    QVERIFY(!TablesFrm->isVisible());
    QCOMPARE(TablesFrm->result(), int(TDialogForm::mrCancel));
    QStringList toAdd;
    for (int c = 2; c <= 9; ++c)
        toAdd << macro->Cell(c, 3);
    QTEST(toAdd.join('|'), "toAdd");
}

void TestTablesExchange::pickListOpensOnTheLastRowOfTheCulture_data()
{
    // Beside "Томат" (1), with levels in rows 1 and 3, a second "Томат" (3) with a level in row 4.
    QTest::addColumn<QString>("culture"); // the key chosen on the main window
    QTest::addColumn<int>("row");
    QTest::newRow("no culture chosen") << "" << 1;
    QTest::newRow("two rows of the culture, a row of another of its name after them") << "1" << 3;
    QTest::newRow("the other of the name") << "3" << 4;
    QTest::newRow("culture without rows") << "4" << 1;
}

void TestTablesExchange::pickListOpensOnTheLastRowOfTheCulture()
{
    QFETCH(QString, culture);
    // A culture with the same name as culture 1, so a match by name instead of key would land on
    // row 4 for key 1.
    t->Exec("insert into t_culture (id_culture,name_culture) values (3,'Томат')");
    t->Exec("insert into t_culture (id_culture,name_culture) values (4,'Перец')");
    t->Exec("insert into t_level (id_culture,name_level,NO3) values (3,'Томат осень',14)");
    cultureKey = culture;
    int current = 0;
    answers->respond = [&](QDialog &dialog) {
        dialog.show();
        current = TablesFrm->tl_Grid->CurrentRow();
        return 2;
    };
    exchange->OpenTables(tcPickLevel);
    // With no key, or a culture without levels, the list opens on row 1.
    QTEST(current, "row");
}

void TestTablesExchange::storeCommandsInsertOneRowAndWriteBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("written");

    // The name with an apostrophe must be stored as typed; the empty P stays empty in the database
    // and is read back as empty text.
    QTest::newRow("macro level, one value changed in the dialog, one empty")
        << "level" << "Д'Артаньян"
        << "select c.name_culture,l.name_level,l.HCO3,l.NO3,l.P,l.S,l.NH4,l.K,l.CA,l.MG "
           "from t_level l join t_culture c on c.id_culture=l.id_culture where l.id_level>3"
        << QStringList{"Огурец", "Д'Артаньян", "1", "12", "", "1,5", "1", "7", "4", "2,5"}
        << QStringList{"macro 3,1=12"};
    QTest::newRow("micro level")
        << "micro" << "Огурец микро"
        << "select c.name_culture,m.name_micro,m.FE,m.MN,m.ZN,m.B,m.CU,m.MO "
           "from t_micro m join t_culture c on c.id_culture=m.id_culture where m.id_micro>1"
        << QStringList{"Огурец", "Огурец микро", "12", "8", "", "25", "1", "0,5"}
        << QStringList{"micro 2,1=12"};
    QTest::newRow("water analysis with its date and EC")
        << "water" << "Пруд"
        << "select date_water,name_water,ec_water,HCO3,NO3,P,S,NH4,K,CA,MG from t_water "
           "where id_water>2"
        << QStringList{"06.05.2024", "Пруд", "0,8", "3", "12", "", "1,5", "1", "7", "4", "2,5"}
        << QStringList{"ec 2,2=0,8", "macro 3,2=12"};
}

void TestTablesExchange::storeCommandsInsertOneRowAndWriteBack()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, select);
    cultureKey = QStringLiteral("2");
    // Macro row 1 gets the targets and row 2 the same values except "3" in column 2, so the
    // dialogs show whether they read the targets or the water.
    const QStringList values{"1", "10", "", "1,5", "1", "7", "4", "2,5"};
    for (int c = 2; c <= 9; ++c) {
        macro->SetCell(c, 1, values[c - 2]);
        macro->SetCell(c, 2, c == 2 ? "3" : values[c - 2]);
    }
    const QStringList microValues{"10", "8", "", "25", "1", "0,5"};
    for (int c = 2; c <= 7; ++c)
        micro->SetCell(c, 1, microValues[c - 2]);
    // Water EC on the main window, which the water dialog must offer.
    ec->SetCell(2, 2, QStringLiteral("0,6"));
    // Counted before storing, so each command is shown to add exactly one row, and only to its own
    // table.
    const int levels = t->Count("t_level"), micros = t->Count("t_micro"), waters = t->Count("t_water");

    auto fill = [&](QDialog &dialog) {
        dialog.show();
        if (kind == "level") {
            // The level dialog preselects the main window's culture, key 2, out of the two
            // cultures, and shows the macro targets, not the water.
            QCOMPARE(SaveLevelFrm->L_Combo->currentText(), QStringLiteral("Огурец"));
            QCOMPARE(SaveLevelFrm->L_Combo->count(), 2);
            QCOMPARE(SaveLevelFrm->L_Grid->Cell(2, 1), QStringLiteral("10"));
            QCOMPARE(SaveLevelFrm->L_Grid->Cell(4, 3), QStringLiteral("2,5"));
            SaveLevelFrm->L_Name->setText(name);
            // Only this value is changed in the dialog, so only its cell, macro 3,1, is written
            // back.
            SaveLevelFrm->L_Grid->SetCell(2, 1, QStringLiteral("12"));
            SaveLevelFrm->L_SaveClick();
        } else if (kind == "micro") {
            SaveMicroFrm->M_Name->setText(name);
            SaveMicroFrm->M_Grid->SetCell(1, 1, QStringLiteral("12"));
            SaveMicroFrm->M_SaveClick();
        } else {
            // The water dialog takes its date from inputs.Date, its EC from ec cell 2,2, and its
            // values from macro row 2, where column 2 holds "3".
            QCOMPARE(SaveWaterFrm->W_Date->date(), QDate(2024, 5, 6));
            QCOMPARE(SaveWaterFrm->W_EC->text(), QStringLiteral("0,6"));
            QCOMPARE(SaveWaterFrm->W_Grid->Cell(1, 1), QStringLiteral("3"));
            SaveWaterFrm->W_Name->setText(name);
            SaveWaterFrm->W_EC->setText(QStringLiteral("0,8"));
            // Two changes, EC and NO3, give the two writes expected: ec 2,2 and macro 3,2.
            SaveWaterFrm->W_Grid->SetCell(2, 1, QStringLiteral("12"));
            SaveWaterFrm->W_SaveClick();
        }
    };
    answers->respond = [&](QDialog &dialog) -> int {
        fill(dialog);
        // The result the save click left is passed through as the dialog's answer.
        return dialog.result();
    };
    if (kind == "level")
        exchange->StoreLevel();
    else if (kind == "micro")
        exchange->StoreMicro();
    else
        exchange->StoreWater();
    QCOMPARE(t->Count("t_level"), levels + (kind == "level" ? 1 : 0));
    QCOMPARE(t->Count("t_micro"), micros + (kind == "micro" ? 1 : 0));
    QCOMPARE(t->Count("t_water"), waters + (kind == "water" ? 1 : 0));
    // Only rows added by the store match the select, by id past the seeded ones.
    const QList<QStringList> rows = t->Rows(select);
    QCOMPARE(rows.size(), 1);
    QTEST(rows.first(), "stored");
    QTEST(writes, "written");
}

void TestTablesExchange::cancelledStoreChangesNothing()
{
    macro->SetCell(3, 1, QStringLiteral("10"));
    const int levels = t->Count("t_level");
    // Edits are made and then rejected, so the store must neither insert a row nor write back any
    // cell.
    answers->respond = [&](QDialog &dialog) {
        SaveLevelFrm->L_Name->setText(QStringLiteral("Лето"));
        SaveLevelFrm->L_Combo->setCurrentIndex(0);
        SaveLevelFrm->L_Grid->SetCell(2, 1, QStringLiteral("12"));
        dialog.reject();
        return dialog.result();
    };
    exchange->StoreLevel();
    QCOMPARE(t->Count("t_level"), levels);
    QVERIFY(writes.isEmpty());
    // The value set before the store is still there.
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("10"));
}

void TestTablesExchange::levelIsStoredUnderTheCultureChosen_data()
{
    // Two cultures the database does not tell apart by name: "Томат" (1) and "Томат " (3).
    QTest::addColumn<QString>("mainCulture"); // the key chosen on the main window
    QTest::addColumn<QString>("stored");      // the culture's key of the stored level
    QTest::newRow("the first") << "1" << "1";
    QTest::newRow("the one with a blank") << "3" << "3";
}

void TestTablesExchange::levelIsStoredUnderTheCultureChosen()
{
    QFETCH(QString, mainCulture);
    t->Exec("insert into t_culture (id_culture,name_culture) values (3,'Томат ')");
    cultureKey = mainCulture;
    int offered = 0;
    QString chosen;
    answers->respond = [&](QDialog &dialog) -> int {
        offered = SaveLevelFrm->L_Combo->count();
        // The key held by the preselected item, compared with the main window's key.
        chosen = SaveLevelFrm->L_Combo->currentData().toString();
        SaveLevelFrm->L_Name->setText(QStringLiteral("Весна"));
        SaveLevelFrm->L_SaveClick();
        return dialog.result();
    };
    exchange->StoreLevel();
    QCOMPARE(offered, 3);
    QCOMPARE(chosen, mainCulture); // preselected by key
    // value(0).value(0) yields empty text when no row was stored, so the failure shows as a
    // mismatch.
    QTEST(t->Rows("select id_culture from t_level where name_level = 'Весна'").value(0).value(0),
          "stored");
}

void TestTablesExchange::refusedStoreStoresNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cultureGoes"); // deleted (at another workstation) while the dialog is open
    QTest::addColumn<QString>("message");
    // The expected message lists each character the database cannot store.
    const QString unstorable =
        QStringLiteral("База данных не может хранить эти знаки, замените их: «ñ», «辣», «椒»");
    QTest::newRow("level named in other scripts") << "level" << "Jalapeño 辣椒" << false << unstorable;
    QTest::newRow("micro level named in other scripts") << "micro" << "Jalapeño 辣椒" << false << unstorable;
    QTest::newRow("analysis named in other scripts") << "water" << "Jalapeño 辣椒" << false << unstorable;
    QTest::newRow("culture deleted meanwhile") << "level" << "Весна" << true
                                               << "Не удается найти культуру в базе данных.";
}

void TestTablesExchange::refusedStoreStoresNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, cultureGoes);
    QFETCH(QString, message);
    cultureKey = QStringLiteral("2");
    const int rows = t->Count("t_level") + t->Count("t_micro") + t->Count("t_water");
    answers->respond = [&](QDialog &dialog) -> int {
        // The refusal message, when it comes as a dialog, is simply acknowledged.
        if (dialog.objectName() == QLatin1String("MessageFrm"))
            return 1;
        QLineEdit *edit = kind == "level" ? SaveLevelFrm->L_Name
                          : kind == "micro" ? SaveMicroFrm->M_Name : SaveWaterFrm->W_Name;
        edit->setText(name);
        // Deleting culture 2 while its dialog is open also removes its one level, "Огурец лето".
        if (cultureGoes)
            t->Exec("delete from t_culture where id_culture = 2");
        if (kind == "level")
            SaveLevelFrm->L_SaveClick();
        else if (kind == "micro")
            SaveMicroFrm->M_SaveClick();
        else
            SaveWaterFrm->W_SaveClick();
        // After a refusal the dialog is still open, so it is rejected here to end the store.
        if (dialog.result() != TDialogForm::mrOk)
            dialog.reject(); // the grower gives up after the message
        return dialog.result();
    };
    QString refused;
    // A refusal may come as an AppError thrown from the store call; its message is then compared.
    try {
        if (kind == "level")
            exchange->StoreLevel();
        else if (kind == "micro")
            exchange->StoreMicro();
        else
            exchange->StoreWater();
    } catch (const AppError &e) {
        refused = e.message();
    }
    // Told in the dialog, before anything is sent, or when the row is stored.
    if (refused.isEmpty()) {
        // Otherwise it must have been shown as the second dialog, after the save dialog.
        QCOMPARE(answers->shown.size(), 2);
        refused = answers->shown.at(1).text;
    }
    QCOMPARE(refused, message);
    // Nothing new is stored in any of the three tables.
    QCOMPARE(t->Count("t_level") + t->Count("t_micro") + t->Count("t_water"),
             rows - (cultureGoes ? 1 : 0)); // the culture's one level went with it
    // A refused store writes nothing back to the main window.
    QVERIFY(writes.isEmpty());
}

void TestTablesExchange::storeKeepsTheDialogOpenWhenItsCultureIsGone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("level") << "level";
    QTest::newRow("micro level") << "micro";
}

void TestTablesExchange::storeKeepsTheDialogOpenWhenItsCultureIsGone()
{
    QFETCH(QString, kind);
    const bool level = kind == QLatin1String("level");
    cultureKey = QStringLiteral("2");
    // A second culture remains after culture 2 is deleted, so the dialog has something to offer
    // after the refusal.
    t->Exec("insert into t_culture (id_culture,name_culture) values (3,'Перец')");
    macro->SetCell(3, 1, QStringLiteral("10"));
    micro->SetCell(2, 1, QStringLiteral("10"));
    const int rows = t->Count(level ? "t_level" : "t_micro");
    QLineEdit *name = level ? SaveLevelFrm->L_Name : SaveMicroFrm->M_Name;
    QComboBox *combo = level ? SaveLevelFrm->L_Combo : SaveMicroFrm->M_Combo;
    auto save = [&] { level ? SaveLevelFrm->L_SaveClick() : SaveMicroFrm->M_SaveClick(); };
    QString chosenAtFirst;
    int resultAfterRefusal = -1;
    QStringList offeredAfterRefusal;
    int chosenAfterRefusal = -2;
    QString nameAfterRefusal;
    // The save dialog is worked twice: once after its culture is deleted, when the save is
    // refused, and again after another culture is chosen.
    answers->respond = [&](QDialog &dialog) -> int {
        if (dialog.objectName() == QLatin1String("MessageFrm"))
            return 1;
        dialog.show();
        chosenAtFirst = combo->currentData().toString();
        name->setText(QStringLiteral("Лето"));
        t->Exec("delete from t_culture where id_culture = 2"); // at another workstation
        save();
        // After the refusal the result is checked, along with the name kept and the combo, which
        // has been reloaded with the cultures that remain and nothing selected.
        resultAfterRefusal = dialog.result();
        nameAfterRefusal = name->text();
        for (int i = 0; i < combo->count(); ++i)
            offeredAfterRefusal << combo->itemText(i);
        chosenAfterRefusal = combo->currentIndex();
        // The grower chooses one of the cultures there are now and saves again.
        combo->setCurrentIndex(combo->findData(QStringLiteral("3")));
        save();
        return dialog.result();
    };
    if (level)
        exchange->StoreLevel();
    else
        exchange->StoreMicro();
    QCOMPARE(chosenAtFirst, QStringLiteral("2")); // the main window's culture
    QCOMPARE(answers->shown.size(), 2);
    QCOMPARE(answers->shown.at(1).text, QStringLiteral("Не удается найти культуру в базе данных."));
    QVERIFY(resultAfterRefusal != TDialogForm::mrOk); // not closed
    QCOMPARE(nameAfterRefusal, QStringLiteral("Лето"));
    QCOMPARE(offeredAfterRefusal, (QStringList{"Перец", "Томат"}));
    QCOMPARE(chosenAfterRefusal, -1);
    // Stored once, under the culture chosen at last, and the values taken back.
    const QString select = level ? QStringLiteral("select id_culture from t_level where name_level = 'Лето'")
                                 : QStringLiteral("select id_culture from t_micro where name_micro = 'Лето'");
    // Exactly one row is stored, under culture 3, so the refused save left nothing behind.
    QCOMPARE(t->Rows(select), (QList<QStringList>{{"3"}}));
    // For levels, culture 2's own level goes with it and one is added; culture 2 has no micro
    // level, so micro rows grow by one.
    QCOMPARE(t->Count(level ? "t_level" : "t_micro"), rows - (level ? 1 : 0) + 1); // Огурец's went
}

// QtTest runs init and cleanup around each test function, and for each data row of a data-driven
// one.
QTEST_MAIN(TestTablesExchange)
#include "TestTablesExchange.moc"
