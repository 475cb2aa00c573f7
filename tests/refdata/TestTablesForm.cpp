/*
 * Tests the tables window over a fresh database for each test: init creates and fills the
 * database, a culture dataset, a message recorder and the form, then shows the form so it reads
 * its pages, and cleanup deletes them all. The window has three pages, levels, water and micro
 * levels, each with a grid, buttons and a work list (LevelWork, WaterWork, MicroWork) that records
 * each add, delete and cell change until a commit stores the page or an undo takes the record
 * back. The tests drive the window through OnAdd, OnDelete, OnCancel, OnAllCancel and the buttons.
 * SetMode switches it between editing every page and picking from one, and Show turns a work
 * record into a string for comparison.
 */
#include <QtTest>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include "frame/MessageForm.h"
#include "frame/Statements.h"
#include "refdata/TablesForm.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempDatabase.h"

// The tables window over a fresh database: loading, edits and their records, undo, the checks
// and the commit of a page, and the two modes.
class TestTablesForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void editModeLoadsEveryPage();
    void typedNumberKeepsOnlyANumberInRange_data();
    void typedNumberKeepsOnlyANumberInRange();
    void changedCellIsRecordedWithItsColumnName_data();
    void changedCellIsRecordedWithItsColumnName();
    void longValueOpenedAndLeftRecordsNothing_data();
    void longValueOpenedAndLeftRecordsNothing();
    void addDeleteAndUndo();
    void twoEditsAndTwoUndosBringBackTheLoadedText();
    void undoWhileTypingUndoesOnlyTheTyping();
    void undoAllReloadsOnlyTheCurrentPage();
    void failedCheckShowsInTheStatusLineAndWritesNothing();
    void commitStoresThePageAndReloadsIt();
    void refusedCommitKeepsThePagePending();
    void pickModePastesOnlyFromAList_data();
    void pickModePastesOnlyFromAList();
    void pickModePreselects_data();
    void pickModePreselects();
    void pickModeReadsOnlyItsPageAndClosingFreesTheRows_data();
    void pickModeReadsOnlyItsPageAndClosingFreesTheRows();
    void closingAsksWhenChangesArePending_data();
    void closingAsksWhenChangesArePending();
    void editLeftOpenWhenThePageChangesIsKeptOnItsPage_data();
    void editLeftOpenWhenThePageChangesIsKeptOnItsPage();
    void namesKeepNoBlanksAround();
    void namesWithLineBreaksOrInvisibleCharactersAreRefused_data();
    void namesWithLineBreaksOrInvisibleCharactersAreRefused();
    void deleteActsOnlyOnAShownRow();
    void rowChangedElsewhereIsNotOverwritten();
    void cultureGoneIsNoLongerOffered();
    void culturePickedIsStoredUnderItsKey_data();
    void culturePickedIsStoredUnderItsKey();
    void storedCultureOpenedAndLeftKeepsItsKey_data();
    void storedCultureOpenedAndLeftKeepsItsKey();
    void analysisDateIsTakenOnlyWhenTheDayExists_data();
    void analysisDateIsTakenOnlyWhenTheDayExists();
    void pagesFillTheWindow_data();
    void pagesFillTheWindow();
    void narrowedWindowOpensWholeWhereThereIsRoom();
    void aButtonDisabledByItsCommandGivesTheKeyboardToTheGrid_data();
    void aButtonDisabledByItsCommandGivesTheKeyboardToTheGrid();

private:
    // Recreated for each test by init, so no test sees another test's rows or pending changes.
    TempDatabase *t = nullptr;
    // Passed to the form by reference in SetDatabase, so cleanup deletes the form before this set
    // and before the database it reads.
    TDataSet *cultures = nullptr;
    TTablesFrm *form = nullptr;
    // Records the messages the form shows during one test; commit refusals and close questions are
    // read from shown, and Queue sets the reply to the next question.
    ModalAnswers *answers = nullptr;
};

namespace {

// The tests rely on the identity keys following insert order: id_level 1 is the first level (NO3
// 16, K 9, HCO3 0,5) and id_water 2 is the second analysis, dated 01.04.2024. Only the first level
// has an HCO3 value, and the first water has no MG.
void Fill(TempDatabase &t)
{
    t.Exec("insert into t_culture (id_culture,name_culture) values (1,'Томат')");
    t.Exec("insert into t_culture (id_culture,name_culture) values (2,'Огурец')");
    t.Exec("insert into t_level (id_culture,name_level,HCO3,NO3,K) values (1,'Томат весна',0.5,16,9)");
    t.Exec("insert into t_level (id_culture,name_level,NO3,K) values (2,'Огурец лето',17,8.5)");
    t.Exec("insert into t_level (id_culture,name_level,NO3,K) values (1,'Томат лето',15,10)");
    t.Exec("insert into t_level (id_culture,name_level,NO3,K) values (2,'Огурец осень',14,7)");
    t.Exec("insert into t_micro (id_culture,name_micro,FE,MN) values (1,'Томат',15,10)");
    t.Exec("insert into t_water (date_water,name_water,ec_water,HCO3,CA) "
           "values ('2024-03-01','Скважина',0.4,4.2,1.5)");
    t.Exec("insert into t_water (date_water,name_water,ec_water,MG) "
           "values ('2024-04-01','Дождевая',0.1,0.2)");
}

// Types `text` into the cell as the grower would and leaves it.
void Type(TsGrid *grid, int col, int row, const QString &text)
{
    // Selecting everything and deleting it replaces the whole cell. insert puts the text in
    // without key events, so Cyrillic needs no keyboard layout. EndEdit then ends the edit as
    // leaving the cell does, so the typing rule and the work list both see the change.
    QVERIFY(grid->StartEdit(col, row));
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    editor->del();
    editor->insert(text); // typed keys, Cyrillic included
    grid->EndEdit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
}

QString Show(const TDBWorkItem *item)
{
    if (!item)
        return QStringLiteral("null");
    // The format is kind, grid row, field name, grid column, then [old] [new]. In these tests kind
    // 1 marks an added row or a changed cell and kind 0 a deleted row, and an added row carries
    // its grid row negated, as -5 for row 5. "null" lets a comparison against an empty work list
    // fail with a readable value.
    return QStringLiteral("%1 %2 %3 %4 [%5] [%6]")
        .arg(item->ChangeKind).arg(item->GridRow).arg(item->FieldName).arg(item->GridCol)
        .arg(item->OldValue, item->NewValue);
}

QStringList Names(TsGrid *grid, int col = 3)
{
    QStringList names;
    // Hidden rows are skipped, so deleted rows drop out of the list. Column 3 holds the names and
    // column 2 the cultures.
    for (int r = 1; r <= grid->Rows(); ++r)
        if (grid->RowVisible(r))
            names << grid->Cell(col, r);
    return names;
}

// Sets the window up as the main window does for editing or for picking one page.
void SetMode(TTablesFrm *form, int pickPage)
{
    // With pickPage -1 all three tabs show, page 0 is current and every grid is in edit mode.
    // Otherwise only the picked tab shows, it is current, and every grid becomes a list.
    for (int i = 0; i < 3; ++i)
        form->PageControl->setTabVisible(i, pickPage < 0 || i == pickPage);
    form->PageControl->setCurrentIndex(pickPage < 0 ? 0 : pickPage);
    for (TsGrid *grid : {form->tl_Grid, form->ta_Grid, form->tm_Grid})
        grid->SetGridMode(pickPage < 0 ? gmEdit : gmListBox);
}

} // namespace

void TestTablesForm::initTestCase()
{
    MessageFrm = new TMessageFrm;
}

void TestTablesForm::cleanupTestCase()
{
    delete MessageFrm;
    MessageFrm = nullptr;
}

void TestTablesForm::init()
{
    // Order matters: the database is filled and the cultures set exists before SetDatabase, and
    // the mode is set before show reads the pages.
    t = new TempDatabase;
    Fill(*t);
    cultures = new TDataSet(t->tr);
    cultures->SelectSQL = Sql::CultureListSQL();
    answers = new ModalAnswers;
    form = new TTablesFrm;
    form->SetDatabase(t->ds, t->q, *cultures);
    SetMode(form, -1);
    form->show(); // showing loads the pages
}

void TestTablesForm::cleanup()
{
    delete form;
    delete answers;
    delete cultures;
    delete t;
}

void TestTablesForm::editModeLoadsEveryPage()
{
    // The grid keeps the insert order of the levels, and row 1 is current after loading.
    QCOMPARE(Names(form->tl_Grid),
             (QStringList{"Томат весна", "Огурец лето", "Томат лето", "Огурец осень"}));
    QCOMPARE(Names(form->tl_Grid, 2), (QStringList{"Томат", "Огурец", "Томат", "Огурец"}));
    QCOMPARE(form->tl_Grid->Cell(4, 1), QStringLiteral("0,5"));
    QCOMPARE(Names(form->ta_Grid), (QStringList{"Скважина", "Дождевая"}));
    // Dates are shown as dd.MM.yyyy.
    QCOMPARE(form->ta_Grid->Cell(2, 1), QStringLiteral("01.03.2024"));
    QCOMPARE(Names(form->tm_Grid), QStringList{"Томат"});
    // Column 1 is hidden; it carries each row's database key, which later tests read with Cell(1,
    // r).
    QVERIFY(!form->tl_Grid->ColVisible(1));
    QVERIFY(form->tl_Grid->CellReadOnly(4, 1));  // HCO3 of a level
    QVERIFY(!form->ta_Grid->CellReadOnly(5, 1)); // HCO3 of water
    // With nothing pending, the buttons that act on rows are enabled, and the commit and undo
    // buttons are disabled.
    for (QPushButton *b : {form->tl_ButDel, form->ta_ButPaste, form->tm_ButDel, form->tl_ButNew})
        QVERIFY(b->isEnabled());
    for (QPushButton *b : {form->tl_ButCommit, form->ta_ButCancel, form->tm_ButCancelAll})
        QVERIFY(!b->isEnabled());
    QCOMPARE(form->tl_Grid->CurrentRow(), 1);
    QVERIFY(cultures->Active());
    TsComboList list;
    form->OnComboInit(list);
    // The culture list comes in name order, not key order: "Огурец" (key 2) comes before "Томат"
    // (key 1).
    QCOMPARE(list.Items, (QStringList{"Огурец", "Томат"}));
}

// Columns by page: on levels 3 is the name, 5 is NO3 and 6 is P; on water 4 is EC and 5 is HCO3;
// on micro 4 is a value column. A name cell keeps the point, since the number rule does not touch
// it.
void TestTablesForm::typedNumberKeepsOnlyANumberInRange_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("point") << int(tpLevels) << 5 << "12.50" << "12,5";
    QTest::newRow("zero") << int(tpLevels) << 6 << "0" << "0";
    QTest::newRow("below the bound") << int(tpMicro) << 4 << "9999,99" << "9999,99";
    QTest::newRow("bound") << int(tpMicro) << 4 << "10000" << "";
    QTest::newRow("negative") << int(tpWater) << 5 << "-1" << "";
    QTest::newRow("word") << int(tpWater) << 6 << "мало" << "";
    QTest::newRow("water EC") << int(tpWater) << 4 << "1.25" << "1,25";
    QTest::newRow("name is no number") << int(tpLevels) << 3 << "12.5" << "12.5";
}

void TestTablesForm::typedNumberKeepsOnlyANumberInRange()
{
    QFETCH(int, page);
    QFETCH(int, col);
    QFETCH(QString, typed);
    form->PageControl->setCurrentIndex(page);
    // Each row types into row 1 of its page's grid.
    TsGrid *grid = form->PageGrid(TTablePage(page));
    Type(grid, col, 1, typed);
    QTEST(grid->Cell(col, 1), "kept");
}

void TestTablesForm::changedCellIsRecordedWithItsColumnName_data()
{
    QTest::addColumn<bool>("addedRow");
    QTest::addColumn<QString>("record");
    // A stored row records its loaded value as old ([16] is NO3 of the first level); an added row
    // records its negated grid row and an empty old value.
    QTest::newRow("stored row") << false << "1 1 NO3 5 [16] [2]";
    QTest::newRow("added row") << true << "1 -5 NO3 5 [] [2]";
}

void TestTablesForm::changedCellIsRecordedWithItsColumnName()
{
    QFETCH(bool, addedRow);
    int row = 1;
    if (addedRow) {
        // The added row is the last grid row, 5, and it is current after OnAdd.
        form->OnAdd();
        row = form->tl_Grid->Rows();
    }
    const int records = form->LevelWork.Count();
    // Leaving a cell unchanged records nothing.
    Type(form->tl_Grid, 5, row, form->tl_Grid->Cell(5, row));
    QCOMPARE(form->LevelWork.Count(), records);
    // Only the added row already has something pending, the add itself, so Commit is enabled there
    // and not for the stored row.
    QCOMPARE(form->tl_ButCommit->isEnabled(), addedRow);
    Type(form->tl_Grid, 5, row, QStringLiteral("2"));
    QTEST(Show(form->LevelWork.LastItem()), "record");
    QVERIFY(form->tl_ButCommit->isEnabled());
    QVERIFY(form->tl_ButCancel->isEnabled());
}

// The stored value is written as an SQL literal with a point and is expected back in the comma
// form the grid shows; the exponent form stays as it is. Each value is tried on level NO3 and on
// water HCO3, six rows in all.
void TestTablesForm::longValueOpenedAndLeftRecordsNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("stored"); // the value in the database
    QTest::addColumn<QString>("shown");
    const struct {
        const char *stored, *shown;
    } values[] = {{"0.000487654", "0,000487654"},
                  {"14.2857142857143", "14,2857142857143"},
                  {"1E-7", "1E-7"}};
    for (const auto &value : values) {
        QTest::addRow("level NO3 %s", value.shown) << int(tpLevels) << value.stored << value.shown;
        QTest::addRow("water HCO3 %s", value.shown) << int(tpWater) << value.stored << value.shown;
    }
}

// A stored value longer than what may be typed is opened whole: a click and Enter record no
// change.
void TestTablesForm::longValueOpenedAndLeftRecordsNothing()
{
    QFETCH(int, page);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // Column 5 is NO3 on levels and HCO3 on water, so one column number serves both pages.
    if (page == tpLevels)
        t->Exec("update t_level set NO3 = " + stored + " where id_level = 1");
    else
        t->Exec("update t_water set HCO3 = " + stored + " where name_water = 'Скважина'");
    // Hiding and showing again makes the form read the value the update just wrote.
    form->hide();
    form->show(); // each showing reads the pages
    form->PageControl->setCurrentIndex(page);
    TsGrid *grid = form->PageGrid(TTablePage(page));
    const int col = 5;
    QCOMPARE(grid->Cell(col, 1), shown);
    QVERIFY(grid->StartEdit(col, 1));
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), shown);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid->Editing()); // Enter closes the editor through the event loop
    QCOMPARE(grid->Cell(col, 1), shown);
    // No record and no enabled Commit on either page means opening and leaving the cell changed
    // nothing.
    QCOMPARE((page == tpLevels ? form->LevelWork : form->WaterWork).Count(), 0);
    QVERIFY(!form->tl_ButCommit->isEnabled());
    QVERIFY(!form->ta_ButCommit->isEnabled());
}

void TestTablesForm::addDeleteAndUndo()
{
    TsGrid *grid = form->tl_Grid;
    // Four loaded rows plus the new one give row 5, and the new row becomes current.
    form->OnAdd();
    QCOMPARE(grid->Rows(), 5);
    QCOMPARE(grid->CurrentRow(), 5);
    QCOMPARE(Show(form->LevelWork.LastItem()), QStringLiteral("1 -5  0 [] []"));
    form->OnDelete();
    QVERIFY(!grid->RowVisible(5));
    QCOMPARE(Show(form->LevelWork.LastItem()), QStringLiteral("0 -5  0 [] []"));
    QCOMPARE(grid->CurrentRow(), 4); // the row before becomes current
    // Undos go newest first: the first undoes the delete and shows row 5 again, the second undoes
    // the add and hides it. The list is then empty, so Commit and Undo all are disabled.
    form->OnCancel();
    QVERIFY(grid->RowVisible(5));
    form->OnCancel();
    QVERIFY(!grid->RowVisible(5));
    QVERIFY(!form->tl_ButCommit->isEnabled());
    QVERIFY(!form->tl_ButCancelAll->isEnabled());

    // Deleting every shown row disables Del and Paste; undoing a delete enables them.
    form->PageControl->setCurrentIndex(tpMicro);
    form->OnDelete();
    QVERIFY(!form->tm_Grid->RowVisible(1));
    QVERIFY(!form->tm_ButDel->isEnabled());
    QVERIFY(!form->tm_ButPaste->isEnabled());
    const int records = form->MicroWork.Count();
    form->OnDelete(); // nothing shown: nothing happens
    QCOMPARE(form->MicroWork.Count(), records);
    form->OnCancel();
    QVERIFY(form->tm_Grid->RowVisible(1));
    QVERIFY(form->tm_ButDel->isEnabled());
    QVERIFY(form->tm_ButPaste->isEnabled());
}

void TestTablesForm::twoEditsAndTwoUndosBringBackTheLoadedText()
{
    // Column 3, row 2 is the second analysis's name. Each typed change is its own record, so each
    // undo steps back one of them.
    form->PageControl->setCurrentIndex(tpWater);
    Type(form->ta_Grid, 3, 2, QStringLiteral("Пруд"));
    Type(form->ta_Grid, 3, 2, QStringLiteral("Пруд 2"));
    form->OnCancel();
    QCOMPARE(form->ta_Grid->Cell(3, 2), QStringLiteral("Пруд"));
    // One record is still left after the first undo, so Undo stays enabled.
    QVERIFY(form->ta_ButCancel->isEnabled());
    form->OnCancel();
    QCOMPARE(form->ta_Grid->Cell(3, 2), QStringLiteral("Дождевая"));
    QVERIFY(form->WaterWork.IsEmpty());
    QVERIFY(!form->ta_ButCancel->isEnabled());
    form->OnCancel(); // an empty list: nothing
    QCOMPARE(form->ta_Grid->Cell(3, 2), QStringLiteral("Дождевая"));
}

void TestTablesForm::undoWhileTypingUndoesOnlyTheTyping()
{
    TsGrid *grid = form->tl_Grid;
    // The first edit is ended and recorded before the second one starts.
    Type(grid, 5, 1, QStringLiteral("20")); // NO3 of "Томат весна", 16, ended with Enter
    // 5 typed into P, still being typed: the buttons take no focus, the editor stays open.
    QVERIFY(grid->StartEdit(6, 1));
    grid->findChild<QLineEdit *>()->insert(QStringLiteral("5"));
    form->tl_ButCancel->click();
    QVERIFY(!grid->Editing());
    // The P cell of the first level was empty when loaded, so undoing the typing returns it to
    // empty without adding a record.
    QCOMPARE(grid->Cell(6, 1), QString());
    QCOMPARE(grid->Cell(5, 1), QStringLiteral("20"));
    QCOMPARE(Show(form->LevelWork.LastItem()), QStringLiteral("1 1 NO3 5 [16] [20]"));
    QVERIFY(form->tl_ButCommit->isEnabled());
    // The next undo takes back the recorded change.
    form->tl_ButCancel->click();
    QCOMPARE(grid->Cell(5, 1), QStringLiteral("16"));
    QVERIFY(form->LevelWork.IsEmpty());
}

// The levels page gets an edit and an add, the water page an edit; Undo all is then pressed with
// levels current.
void TestTablesForm::undoAllReloadsOnlyTheCurrentPage()
{
    Type(form->tl_Grid, 3, 1, QStringLiteral("Томат зима"));
    form->OnAdd();
    form->PageControl->setCurrentIndex(tpWater);
    Type(form->ta_Grid, 3, 1, QStringLiteral("Пруд"));
    form->PageControl->setCurrentIndex(tpLevels);
    form->OnAllCancel();
    // Undo all reads the levels page again from the database, 4 rows with the loaded name, and
    // leaves the water page's edit and its single record alone.
    QCOMPARE(form->tl_Grid->Rows(), 4);
    QCOMPARE(form->tl_Grid->Cell(3, 1), QStringLiteral("Томат весна"));
    QVERIFY(form->LevelWork.IsEmpty());
    QVERIFY(!form->tl_ButCancelAll->isEnabled());
    QCOMPARE(form->ta_Grid->Cell(3, 1), QStringLiteral("Пруд"));
    QCOMPARE(form->WaterWork.Count(), 1);
}

void TestTablesForm::failedCheckShowsInTheStatusLineAndWritesNothing()
{
    // Taken before any change, so the check at the end can prove the refused commit wrote no level
    // row.
    const QList<QStringList> before = t->Rows("select * from t_level order by id_level");
    form->tl_Grid->SetCurrentRow(2);
    form->OnDelete();
    Type(form->tl_Grid, 5, 1, QStringLiteral("20"));
    // Row 2 is hidden by the delete, so grid row 5 is the fourth shown row; the status line counts
    // shown rows, hence "(строка 4)".
    form->OnAdd(); // row 5, the fourth shown row: no culture, no name
    form->tl_ButCommit->click();
    // This check failure goes to the page's status line, not to a message box.
    QCOMPARE(form->t_blabel->text(), QStringLiteral("Выберите культуру...  (строка 4)"));
    QVERIFY(answers->shown.isEmpty());
    QCOMPARE(t->Rows("select * from t_level order by id_level"), before);
    // The three records are the delete, the NO3 change and the add; all stay pending, and the
    // deleted row stays hidden.
    QCOMPARE(form->LevelWork.Count(), 3);
    QVERIFY(!form->tl_Grid->RowVisible(2));
    // The status line is cleared by the timer; OnTimer is called directly instead of waiting for
    // it.
    QVERIFY(form->t_timer->isActive());
    form->OnTimer();
    QVERIFY(form->t_blabel->text().isEmpty());
}

void TestTablesForm::commitStoresThePageAndReloadsIt()
{
    form->PageControl->setCurrentIndex(tpWater);
    TsGrid *grid = form->ta_Grid;
    // Row 1's EC is changed and a row is added; column 12 is MG, as the select below shows.
    Type(grid, 4, 1, QStringLiteral("0.6"));
    form->OnAdd();
    const int row = grid->Rows();
    // The date is put in with SetCell because the test stands in for the calendar, not for typing.
    grid->SetCell(2, row, QStringLiteral("05.05.2024")); // as the calendar puts it
    Type(grid, 3, row, QStringLiteral("Пруд"));
    Type(grid, 4, row, QStringLiteral("1.2"));
    Type(grid, 12, row, QStringLiteral("0.3"));
    form->ta_ButCommit->click();
    QVERIFY2(answers->shown.isEmpty(), qPrintable(answers->shown.value(0).text));
    // Rows returns decimals with a comma. The first analysis keeps its empty MG and gets the new
    // EC, 0.6.
    QCOMPARE(t->Rows("select name_water,ec_water,MG from t_water order by id_water"),
             (QList<QStringList>{{"Скважина", "0,6", ""}, {"Дождевая", "0,1", "0,2"},
                                 {"Пруд", "1,2", "0,3"}}));
    // After the commit the page is read again: 3 rows, the new one with its key in hidden column
    // 1, and no records or enabled commit/undo buttons.
    QCOMPARE(grid->Rows(), 3);
    QVERIFY(!grid->Cell(1, 3).isEmpty()); // the new row carries its key
    QVERIFY(form->WaterWork.IsEmpty());
    for (QPushButton *b : {form->ta_ButCommit, form->ta_ButCancel, form->ta_ButCancelAll})
        QVERIFY(!b->isEnabled());
}

void TestTablesForm::refusedCommitKeepsThePagePending()
{
    // The constraint makes the database itself refuse an EC of 50 or more, so the refusal comes
    // from the commit and not from the window's own checks.
    t->Exec("alter table t_water add constraint ck_ec check (ec_water < 50)");
    const QList<QStringList> before = t->Rows("select * from t_water order by id_water");
    form->PageControl->setCurrentIndex(tpWater);
    TsGrid *grid = form->ta_Grid;
    Type(grid, 3, 1, QStringLiteral("Скважина 2"));
    // Row 1 gets a valid name change and row 2 the refused EC.
    Type(grid, 4, 2, QStringLiteral("70"));
    form->ta_ButCommit->click();
    // A database refusal is shown in a message box, the MessageFrm, naming the row, unlike a check
    // failure, which uses the status line.
    QCOMPARE(answers->shown.size(), 1);
    QCOMPARE(answers->shown[0].objectName, QStringLiteral("MessageFrm"));
    QVERIFY2(answers->shown[0].text.contains(QStringLiteral("строка 2")),
             qPrintable(answers->shown[0].text));
    // The valid name change on row 1 is not stored either: a refused commit stores none of the
    // page's changes. Both records stay pending, and row 2, the refused one, becomes current.
    QCOMPARE(t->Rows("select * from t_water order by id_water"), before);
    QCOMPARE(form->WaterWork.Count(), 2);
    QCOMPARE(grid->Cell(3, 1), QStringLiteral("Скважина 2"));
    QCOMPARE(grid->CurrentRow(), 2);
    QVERIFY(form->ta_ButCommit->isEnabled());
    // Mended, the same changes are stored.
    Type(grid, 4, 2, QStringLiteral("7"));
    form->ta_ButCommit->click();
    QCOMPARE(answers->shown.size(), 1);
    QCOMPARE(t->Rows("select name_water,ec_water from t_water order by id_water"),
             (QList<QStringList>{{"Скважина 2", "0,4"}, {"Дождевая", "7"}}));
}

void TestTablesForm::pickModePastesOnlyFromAList_data()
{
    QTest::addColumn<bool>("pickMode");
    QTest::newRow("edit mode") << false;
    QTest::newRow("pick mode") << true;
}

void TestTablesForm::pickModePastesOnlyFromAList()
{
    QFETCH(bool, pickMode);
    form->hide();
    // The window is hidden before the mode changes and shown again afterwards, so the pages are
    // read for the new mode.
    SetMode(form, pickMode ? tpWater : -1);
    form->PageControl->setCurrentIndex(tpWater);
    form->show();
    int pastes = 0;
    // PasteWater is the hook the window calls to paste; counting calls shows when a paste
    // happened.
    form->PasteWater = [&] { ++pastes; };
    TsGrid *grid = form->ta_Grid;
    grid->SetCurrentRow(1);
    // Model index (0,2) is the name cell, column 3 of row 1. In pick mode both the double click
    // and the Return paste, giving 2; in edit mode neither does.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       grid->visualRect(grid->model()->index(0, 2)).center());
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(pastes, pickMode ? 2 : 0);
    form->ta_ButPaste->click(); // the button pastes in both modes
    QCOMPARE(pastes, pickMode ? 3 : 1);
}

void TestTablesForm::pickModePreselects_data()
{
    QTest::addColumn<int>("page");
    // culturesRow is what FindCultureRow returns, standing for the row the main window finds for
    // its current culture.
    QTest::addColumn<int>("culturesRow"); // what the main window finds
    QTest::addColumn<int>("row");
    QTest::newRow("levels") << int(tpLevels) << 3 << 3;
    QTest::newRow("micro levels") << int(tpMicro) << 1 << 1;
    // The water page does not follow FindCultureRow: it preselects row 2, the later of the two
    // analysis dates (01.04.2024 against 01.03.2024).
    QTest::newRow("water: the newest") << int(tpWater) << 1 << 2;
}

void TestTablesForm::pickModePreselects()
{
    QFETCH(int, page);
    QFETCH(int, culturesRow);
    form->hide();
    SetMode(form, page);
    form->FindCultureRow = [&](TsGrid &) { return culturesRow; };
    form->show();
    TsGrid *grid = form->PageGrid(TTablePage(page));
    QTEST(grid->CurrentRow(), "row");
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    // The selection model is 0-based and the grid's rows 1-based, hence the +1; exactly one row is
    // selected, and it is the current one.
    QCOMPARE(grid->selectionModel()->selectedRows().at(0).row() + 1, grid->CurrentRow());
}

void TestTablesForm::pickModeReadsOnlyItsPageAndClosingFreesTheRows_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("rows");
    QTest::newRow("levels") << int(tpLevels) << 4;
    QTest::newRow("water") << int(tpWater) << 2;
    QTest::newRow("micro levels") << int(tpMicro) << 1;
}

void TestTablesForm::pickModeReadsOnlyItsPageAndClosingFreesTheRows()
{
    QFETCH(int, page);
    // Closing empties every grid, whichever mode the window was in.
    form->close();
    for (TsGrid *grid : {form->tl_Grid, form->ta_Grid, form->tm_Grid})
        QCOMPARE(grid->Rows(), 0);

    SetMode(form, page);
    form->show();
    for (TTablePage other : {tpLevels, tpWater, tpMicro})
        if (other != page)
            QCOMPARE(form->PageGrid(other)->Rows(), 0);
    TsGrid *grid = form->PageGrid(TTablePage(page));
    QTEST(grid->Rows(), "rows");
    int pastes = 0;
    // One lambda is assigned to all three hooks, so whichever page is picked, its paste counts.
    // The lambda checks that a named row is current and closes the window as the main window would
    // after a paste.
    form->PasteLevel = form->PasteWater = form->PasteMicro = [&] {
        ++pastes;
        QVERIFY(!grid->Cell(3, grid->CurrentRow()).isEmpty());
        form->close();
    };
    // Return in a list-mode grid pastes the current row.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(pastes, 1);
    QVERIFY(!form->isVisible());
    // Closing from inside the paste also empties the picked page.
    QCOMPARE(grid->Rows(), 0);

    // Editing again reads every page.
    SetMode(form, -1);
    form->show();
    QCOMPARE(Names(form->tl_Grid).size(), 4);
    QCOMPARE(Names(form->ta_Grid).size(), 2);
    QCOMPARE(Names(form->tm_Grid), QStringList{"Томат"});
}

void TestTablesForm::closingAsksWhenChangesArePending_data()
{
    // answer is the button the queued reply presses: 1 closes and drops the changes, 2 keeps the
    // window. In the row with nothing pending the reply is queued but never asked for.
    QTest::addColumn<QString>("change"); // "", "typed" (edit ended), "open" (edit still open)
    QTest::addColumn<QString>("way");    // "button", "escape", "close"
    QTest::addColumn<int>("answer");
    QTest::newRow("nothing pending: no question") << "" << "button" << 1;
    QTest::newRow("button, Cancel keeps the window") << "typed" << "button" << 2;
    QTest::newRow("Esc, Cancel keeps the window") << "typed" << "escape" << 2;
    QTest::newRow("Esc, OK drops the changes") << "typed" << "escape" << 1;
    QTest::newRow("title bar, OK drops the changes") << "typed" << "close" << 1;
    QTest::newRow("edit still open counts, Cancel keeps it") << "open" << "close" << 2;
}

void TestTablesForm::closingAsksWhenChangesArePending()
{
    QFETCH(QString, change);
    QFETCH(QString, way);
    QFETCH(int, answer);
    // On the water page, while the levels page is shown: every page counts.
    TsGrid *grid = form->ta_Grid;
    // The change is made on the water page while the levels page stays current, so the question
    // must count changes on every page.
    if (change == "typed") {
        Type(grid, 3, 1, QStringLiteral("Пруд"));
    } else if (change == "open") {
        QVERIFY(grid->StartEdit(3, 1));
        // The editor is left open with text in it; no record exists yet, but the question must
        // still be asked.
        grid->findChild<QLineEdit *>()->insert(QStringLiteral("Пруд"));
    }
    answers->Queue(answer);
    if (way == "button")
        form->tl_ButClose->click();
    else if (way == "escape")
        QTest::keyClick(form, Qt::Key_Escape);
    else
        form->close();

    if (change.isEmpty()) {
        QVERIFY(answers->shown.isEmpty());
    } else {
        QCOMPARE(answers->shown.size(), 1);
        QCOMPARE(answers->shown[0].text,
                 QStringLiteral("Все неподтвержденные изменения будут потеряны.\n"
                                "Вы уверены, что хотите закрыть окно?"));
    }
    if (answer == 2) {
        QVERIFY(form->isVisible());
        // Kept open, the window holds the typed name. In the "open" row, one record now exists, so
        // the close attempt ended the edit and recorded it.
        QCOMPARE(grid->Cell(3, 1), QStringLiteral("Пруд"));
        QCOMPARE(form->WaterWork.Count(), 1);
        QVERIFY(form->ta_ButCommit->isEnabled());
        return;
    }
    // Dropping the changes closes with mrCancel, ends the water work list, and releases the
    // cultures set.
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(TDialogForm::mrCancel));
    QVERIFY(!form->WaterWork.Started());
    QVERIFY(!cultures->Active());
    // Shown again, the page is read from the database, which still holds the loaded name.
    form->show();
    QCOMPARE(grid->Cell(3, 1), QStringLiteral("Скважина"));
    QVERIFY(form->WaterWork.IsEmpty());
}

void TestTablesForm::editLeftOpenWhenThePageChangesIsKeptOnItsPage_data()
{
    QTest::addColumn<bool>("byMouse"); // a click on the tab, or the page changed otherwise
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // stored joins NO3 and P with "|"; an emptied NO3 is stored empty, hence "|2".
    QTest::addColumn<QString>("stored"); // NO3 and P of the first level after the commit
    QTest::newRow("number, tab clicked") << true << "15" << "15" << "15|2";
    QTest::newRow("number, page changed") << false << "15" << "15" << "15|2";
    QTest::newRow("word, the number rule empties it") << true << "abc" << "" << "|2";
}

void TestTablesForm::editLeftOpenWhenThePageChangesIsKeptOnItsPage()
{
    QFETCH(bool, byMouse);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    form->activateWindow();
    TsGrid *grid = form->tl_Grid;
    // The editor is left open while the page changes, whether by a click on the water tab or by
    // setting the index.
    QVERIFY(grid->StartEdit(5, 1)); // NO3 of "Томат весна", 16
    grid->findChild<QLineEdit *>()->insert(typed);
    if (byMouse) {
        QTabBar *tabs = form->PageControl->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tpWater).center());
    } else {
        form->PageControl->setCurrentIndex(tpWater);
    }
    QCOMPARE(form->PageControl->currentIndex(), int(tpWater));
    // The page change ends the edit through the number rule and records it on the levels page:
    // "abc" becomes an empty NO3, and the water list stays empty.
    QVERIFY(!grid->Editing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
    QTEST(grid->Cell(5, 1), "kept");
    QCOMPARE(Show(form->LevelWork.LastItem()), QStringLiteral("1 1 NO3 5 [16] [%1]").arg(kept));
    QVERIFY(form->WaterWork.IsEmpty());
    QVERIFY(form->tl_ButCommit->isEnabled());

    form->PageControl->setCurrentIndex(tpLevels);
    // P is set to 2 in the same commit, so the stored row shows both values.
    Type(grid, 6, 1, QStringLiteral("2"));
    form->tl_ButCommit->click();
    QVERIFY2(answers->shown.isEmpty(), qPrintable(answers->shown.value(0).text));
    const QStringList stored = t->Rows("select NO3, P from t_level where id_level = 1").at(0);
    QTEST(stored.join('|'), "stored");
    // The commit reads the page again, and the cell shows what was stored.
    QCOMPARE(grid->Cell(5, 1), kept); // as reloaded
}

void TestTablesForm::namesKeepNoBlanksAround()
{
    // Blanks around a name are cut when the edit ends, both in the cell and in the record, whose
    // field name is the column's database name.
    Type(form->tl_Grid, 3, 1, QStringLiteral("  Томат зима  "));
    QCOMPARE(form->tl_Grid->Cell(3, 1), QStringLiteral("Томат зима"));
    QCOMPARE(Show(form->LevelWork.LastItem()),
             QStringLiteral("1 1 NAME_LEVEL 3 [Томат весна] [Томат зима]"));
    // Blanks only are no name.
    Type(form->tl_Grid, 3, 2, QStringLiteral("   "));
    // A name of blanks only becomes empty, and the commit check then refuses row 2 in the status
    // line and leaves the stored name as it was.
    QCOMPARE(form->tl_Grid->Cell(3, 2), QString());
    form->tl_ButCommit->click();
    QCOMPARE(form->t_blabel->text(), QStringLiteral("Введите название уровня...  (строка 2)"));
    QCOMPARE(t->Rows("select name_level from t_level where id_level = 2").at(0).at(0),
             QStringLiteral("Огурец лето"));
}

void TestTablesForm::namesWithLineBreaksOrInvisibleCharactersAreRefused_data()
{
    QTest::addColumn<int>("page");
    // The name is typed into row 2 of each page. Trailing line feeds are not trimmed here, though
    // names otherwise lose their blanks.
    QTest::addColumn<QString>("typed"); // pasted into the name of the page's second row
    QTest::addColumn<QString>("named");
    QTest::newRow("line feed") << int(tpLevels) << "Огурец\nлето" << "U+000A";
    QTest::newRow("carriage return") << int(tpWater) << "Пруд\r2" << "U+000D";
    QTest::newRow("tab") << int(tpLevels) << "Огурец\tлето" << "U+0009";
    QTest::newRow("U+0001") << int(tpWater) << "Пруд\u0001" << "U+0001";
    QTest::newRow("U+007F") << int(tpMicro) << "Огурец\u007F" << "U+007F";
    QTest::newRow("zero-width space") << int(tpMicro) << "Огу\u200Bрец" << "U+200B";
    QTest::newRow("line feed at the end, not cut") << int(tpLevels) << "Огурец лето\n" << "U+000A";
}

void TestTablesForm::namesWithLineBreaksOrInvisibleCharactersAreRefused()
{
    QFETCH(int, page);
    QFETCH(QString, typed);
    QFETCH(QString, named);
    const char *table = page == tpLevels ? "t_level" : page == tpWater ? "t_water" : "t_micro";
    const QString select = QStringLiteral("select * from %1").arg(QLatin1String(table));
    const QList<QStringList> before = t->Rows(select);
    form->PageControl->setCurrentIndex(page);
    TsGrid *grid = form->PageGrid(TTablePage(page));
    // The micro page has a single stored row, so a second one is added and given culture key 1
    // directly, so that only the name can fail.
    if (grid->Rows() < 2) {
        form->OnAdd();
        grid->SetCell(2, 2, QStringLiteral("Томат")); // as the culture list puts it, with its key
        grid->SetCellKey(2, 2, QStringLiteral("1"));
    }
    Type(grid, 3, 2, typed);
    // The cell keeps the control character, so the refusal names a character the grower can see is
    // there.
    QCOMPARE(grid->Cell(3, 2), typed); // nothing cut away unseen
    QPushButton *commit = page == tpLevels  ? form->tl_ButCommit
                          : page == tpWater ? form->ta_ButCommit
                                            : form->tm_ButCommit;
    commit->click();
    // This refusal comes from the commit as a message box with the "nothing changed" preamble and
    // the row, not as a status line. Nothing is stored and the page stays pending.
    QCOMPARE(answers->shown.size(), 1);
    QCOMPARE(answers->shown[0].text,
             QStringLiteral("Изменения не сохранены, в базе данных ничего не изменилось.\n"
                            "(строка 2)\n"
                            "В названии не может быть разрывов строк, табуляций и невидимых знаков, "
                            "уберите знак: ")
                 + named);
    QCOMPARE(t->Rows(select), before);
    QVERIFY(!form->PageWork(TTablePage(page)).IsEmpty()); // still pending, to be mended
}

void TestTablesForm::deleteActsOnlyOnAShownRow()
{
    form->PageControl->setCurrentIndex(tpMicro); // one stored row
    TsGrid *grid = form->tm_Grid;
    // The added row 2 is hidden again by the undo, and current stays on row 1, the only shown row.
    form->OnAdd();
    form->OnCancel(); // the added row is hidden again
    QVERIFY(!grid->RowVisible(2));
    QCOMPARE(grid->CurrentRow(), 1);
    form->tm_ButDel->click();
    QVERIFY(!grid->RowVisible(1));
    // Del deletes row 1, a stored row, so its record carries the positive row number; no shown row
    // is left, so Del is disabled.
    QCOMPARE(Show(form->MicroWork.LastItem()), QStringLiteral("0 1  0 [] []"));
    QVERIFY(!form->tm_ButDel->isEnabled());

    // With every row deleted, an add undone leaves nothing to delete or paste.
    form->OnAdd();
    QVERIFY(form->tm_ButDel->isEnabled());
    form->OnCancel();
    QVERIFY(!form->tm_ButDel->isEnabled());
    QVERIFY(!form->tm_ButPaste->isEnabled());
}

void TestTablesForm::rowChangedElsewhereIsNotOverwritten()
{
    // Another workstation changes the first level after this window read it.
    {
        // A second connection changes NO3 of the first level after the form has read it. The block
        // ends before the form commits, so other, tr and q are gone by then.
        TDatabase other(QStringLiteral("other workstation"));
        other.SetDBName(t->path());
        other.Open();
        TTransaction tr(other);
        TQuery q(tr);
        q.SQL = QStringList{QStringLiteral("update t_level set NO3 = 18 where id_level = 1")};
        ExecQuery(q);
    }
    // Column 9 is K; the change touches a different column from the one changed elsewhere, yet the
    // commit is refused.
    Type(form->tl_Grid, 9, 1, QStringLiteral("11")); // K
    form->tl_ButCommit->click();
    QCOMPARE(answers->shown.size(), 1);
    QCOMPARE(answers->shown[0].text,
             QStringLiteral("Изменения не сохранены, в базе данных ничего не изменилось.\n"
                            "(строка 1)\n"
                            "Эти данные только что изменены на другом рабочем месте.\n"
                            "Изменение не сохранено: повторите его."));
    // The other connection's NO3 (18) stays, K keeps its stored 9, and the typed 11 stays pending
    // in the cell.
    QCOMPARE(t->Rows("select NO3, K from t_level where id_level = 1").at(0),
             (QStringList{"18", "9"}));
    QCOMPARE(form->LevelWork.Count(), 1); // still pending
    QCOMPARE(form->tl_Grid->Cell(9, 1), QStringLiteral("11"));

    // Read again, the change goes on top of the other one.
    form->tl_ButCancelAll->click();
    QCOMPARE(form->tl_Grid->Cell(5, 1), QStringLiteral("18"));
    Type(form->tl_Grid, 9, 1, QStringLiteral("11"));
    form->tl_ButCommit->click();
    QCOMPARE(answers->shown.size(), 1);
    QCOMPARE(t->Rows("select NO3, K from t_level where id_level = 1").at(0),
             (QStringList{"18", "11"}));
}

namespace {

// Picks `name` in the culture cell of the row as the grower does in its list.
void ChooseCulture(TsGrid *grid, int row, const QString &name)
{
    // Column 2 is the culture cell, whose editor is a combo. activated is emitted by hand because
    // setCurrentIndex alone does not emit it, and a user's pick does.
    QVERIFY(grid->StartEdit(2, row));
    auto *combo = grid->findChild<QComboBox *>();
    QVERIFY(combo);
    const int index = combo->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    grid->EndEdit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(grid->Cell(2, row), name);
}

} // namespace

void TestTablesForm::cultureGoneIsNoLongerOffered()
{
    // A culture the window offers is deleted at another workstation.
    t->Exec("insert into t_culture (id_culture,name_culture) values (3,'Перец')");
    // Hiding and showing reads the culture list with the new culture 3, which is then deleted from
    // the database behind the window's back.
    form->hide();
    form->show(); // each showing reads the cultures
    t->Exec("delete from t_culture where id_culture = 3");
    TsGrid *grid = form->tl_Grid;
    ChooseCulture(grid, 1, QStringLiteral("Перец"));
    form->tl_ButCommit->click();
    QCOMPARE(answers->shown.size(), 1);
    // The commit is refused with a message box ending in the culture-not-found line.
    QVERIFY2(answers->shown[0].text.endsWith(QStringLiteral("Не удается найти культуру в базе данных.")),
             qPrintable(answers->shown[0].text));
    // After the refusal the list is read again: the culture is no longer offered.
    TsComboList list;
    // The culture list has been read again after the refusal, so only the two remaining cultures
    // are offered.
    form->OnComboInit(list);
    QCOMPARE(list.Items, (QStringList{"Огурец", "Томат"}));
    ChooseCulture(grid, 1, QStringLiteral("Огурец"));
    form->tl_ButCommit->click();
    // The count stays 1: the second commit, with key 2, passes without a message.
    QCOMPARE(answers->shown.size(), 1);
    QCOMPARE(t->Rows("select id_culture from t_level where id_level = 1").at(0).at(0), QStringLiteral("2"));
}

void TestTablesForm::culturePickedIsStoredUnderItsKey_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("newRow");      // else the culture of stored row 1 is changed
    QTest::addColumn<QString>("twin");     // a culture beside "Огурец" (2), key 3
    // The twin is culture key 3, named exactly like "Огурец" (key 2) or with a trailing blank.
    // picks lists the keys chosen in turn, and undoLast undoes the last pick. The three row kinds,
    // two twins and two single picks make 12 rows, and two more pick 3 then 2 and undo the 2, so
    // key 3 is stored.
    QTest::addColumn<QStringList>("picks"); // keys picked in turn
    QTest::addColumn<bool>("undoLast");    // the last pick undone
    QTest::addColumn<QString>("stored");   // the row's culture key after the commit

    const struct {
        const char *name;
        TTablePage page;
        bool newRow;
    } rows[] = {{"new level row", tpLevels, true},
                {"new micro row", tpMicro, true},
                {"stored level row", tpLevels, false}};
    for (const auto &r : rows)
        for (const char *twin : {"Огурец", "Огурец "}) {
            const QString kind = QLatin1String(twin) == QLatin1String("Огурец")
                                     ? QStringLiteral("exact duplicate")
                                     : QStringLiteral("trailing blank");
            QTest::newRow(qPrintable(QLatin1String(r.name) + ", " + kind + ", the second"))
                << int(r.page) << r.newRow << twin << QStringList{"3"} << false << "3";
            QTest::newRow(qPrintable(QLatin1String(r.name) + ", " + kind + ", the first"))
                << int(r.page) << r.newRow << twin << QStringList{"2"} << false << "2";
        }
    QTest::newRow("stored level row, one twin and then the other, undone")
        << int(tpLevels) << false << "Огурец" << QStringList{"3", "2"} << true << "3";
    QTest::newRow("new level row, one twin and then the other, undone")
        << int(tpLevels) << true << "Огурец" << QStringList{"3", "2"} << true << "3";
}

void TestTablesForm::culturePickedIsStoredUnderItsKey()
{
    QFETCH(int, page);
    QFETCH(bool, newRow);
    QFETCH(QString, twin);
    QFETCH(QStringList, picks);
    QFETCH(bool, undoLast);
    // The twin is inserted, and the window shown again, so the culture list holds both twins.
    t->Exec(QStringLiteral("insert into t_culture (id_culture,name_culture) values (3,'%1')").arg(twin));
    form->hide();
    form->show(); // each showing reads the cultures
    form->PageControl->setCurrentIndex(page);
    TsGrid *grid = form->PageGrid(TTablePage(page));
    int row = 1;
    if (newRow) {
        form->OnAdd();
        row = grid->Rows();
        // A new row needs a name; it is also how the select below finds the row.
        Type(grid, 3, row, QStringLiteral("Новый"));
    }
    for (const QString &key : std::as_const(picks)) {
        QVERIFY(grid->StartEdit(2, row));
        auto *combo = grid->findChild<QComboBox *>();
        QVERIFY(combo);
        // Three entries: "Томат" and the two twins.
        QCOMPARE(combo->count(), 3);
        // Looked up by key role, not by text, because the twins may share their text.
        const int line = combo->findData(key, TsGrid::kComboKeyRole);
        QVERIFY(line >= 0);
        combo->setCurrentIndex(line);
        emit combo->activated(line);
        grid->EndEdit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (undoLast)
        form->OnCancel();
    (page == tpLevels ? form->tl_ButCommit : form->tm_ButCommit)->click();
    QCOMPARE(answers->shown.size(), 0); // nothing refused
    const QString table = page == tpLevels ? QStringLiteral("t_level") : QStringLiteral("t_micro");
    // table.mid(2) drops the "t_", giving name_level or id_micro and so on.
    const QString where = newRow ? QStringLiteral("name_%1 = 'Новый'").arg(table.mid(2))
                                 : QStringLiteral("id_%1 = 1").arg(table.mid(2));
    QTEST(t->Rows(QStringLiteral("select id_culture from %1 where %2").arg(table, where)).value(0).value(0),
          "stored");
}

namespace {

// Opens the culture cell of the row by a click, as the grower does; `combo` is its list, dropped
// down.
void OpenCultureList(TsGrid *grid, int row, QComboBox *&combo)
{
    // Model row row-1, column 1 is the culture cell, column 2 of the grid. The wait lasts until
    // the cell's combo exists and its popup list shows.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row - 1, 1)).center());
    QTRY_VERIFY((combo = grid->findChild<QComboBox *>()) && combo->view()->isVisible());
}

} // namespace

void TestTablesForm::storedCultureOpenedAndLeftKeepsItsKey_data()
{
    QTest::addColumn<int>("page");
    // entry picks the first or the second of the two "Огурец" cultures in the list's order; each
    // page, entry and way of leaving gives one row, 12 in all.
    QTest::addColumn<int>("entry");     // of the two cultures "Огурец", in the list's order
    QTest::addColumn<QString>("leave"); // the list left by Enter, Esc or a click on its current line
    for (const TTablePage page : {tpLevels, tpMicro})
        for (const int entry : {0, 1})
            for (const char *leave : {"Enter", "Esc", "click"})
                QTest::addRow("%s, a row of the %s entry, %s", page == tpLevels ? "level" : "micro level",
                              entry == 0 ? "first" : "second", leave)
                    << int(page) << entry << leave;
}

// A stored row whose culture shares its name with another: its list opens on its own culture's
// line, and leaving the list without picking another line changes nothing.
void TestTablesForm::storedCultureOpenedAndLeftKeepsItsKey()
{
    QFETCH(int, page);
    QFETCH(int, entry);
    QFETCH(QString, leave);
    // Culture key 3 is a twin of "Огурец" (key 2). The last level moves to key 3, and two micro
    // rows are added, one under each twin, so each page has a row for each twin.
    t->Exec("insert into t_culture (id_culture,name_culture) values (3,'Огурец')");
    t->Exec("update t_level set id_culture = 3 where name_level = 'Огурец осень'");
    t->Exec("insert into t_micro (id_culture,name_micro,FE) values (2,'Огурец А',12)");
    t->Exec("insert into t_micro (id_culture,name_micro,FE) values (3,'Огурец Б',14)");
    form->hide();
    form->show(); // each showing reads the pages and the cultures
    form->PageControl->setCurrentIndex(page);
    TsGrid *grid = form->PageGrid(TTablePage(page));
    TsComboList list;
    form->OnComboInit(list);
    // The keys are read from the list itself, so the test does not depend on how the two twins are
    // ordered.
    QStringList twins; // the keys of the two, in the list's order
    for (int i = 0; i < list.Items.size(); ++i)
        if (list.Items.at(i) == QStringLiteral("Огурец"))
            twins << list.KeyAt(i);
    QCOMPARE(twins.size(), 2);
    const QString key = twins.at(entry);
    const QString table = page == tpLevels ? QStringLiteral("level") : QStringLiteral("micro");
    // The first row under the twin's key; for levels, key 2 leaves only "Огурец лето" after the
    // update.
    const QString id = t->Rows(QStringLiteral("select id_%1 from t_%1 where id_culture = %2")
                                   .arg(table, key))
                           .value(0).value(0);
    int row = 0;
    // The grid row is found by the key in hidden column 1, not by position.
    for (int r = 1; r <= grid->Rows(); ++r)
        if (grid->Cell(1, r) == id)
            row = r;
    QVERIFY(row > 0);

    QComboBox *combo = nullptr;
    OpenCultureList(grid, row, combo);
    // The list opens on the row's own culture, found by key, even though another line has the same
    // text.
    QCOMPARE(combo->currentData(TsGrid::kComboKeyRole).toString(), key);
    QAbstractItemView *view = combo->view();
    if (leave == QLatin1String("Enter"))
        QTest::keyClick(view, Qt::Key_Return);
    else if (leave == QLatin1String("Esc"))
        QTest::keyClick(view, Qt::Key_Escape);
    else
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->currentIndex()).center());
    QTRY_VERIFY(!grid->Editing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed list goes
    // Leaving the list by any of the three ways keeps the name and records nothing, and Commit
    // stays disabled.
    QCOMPARE(grid->Cell(2, row), QStringLiteral("Огурец"));
    QCOMPARE((page == tpLevels ? form->LevelWork : form->MicroWork).Count(), 0);
    QVERIFY(!(page == tpLevels ? form->tl_ButCommit : form->tm_ButCommit)->isEnabled());

    // Opened again, the list stands on the same culture.
    OpenCultureList(grid, row, combo);
    QCOMPARE(combo->currentData(TsGrid::kComboKeyRole).toString(), key);
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!grid->Editing());
}

void TestTablesForm::analysisDateIsTakenOnlyWhenTheDayExists_data()
{
    QTest::addColumn<bool>("pasted"); // else typed key by key
    QTest::addColumn<QString>("date");
    // A refused date leaves the old date, 01.04.2024, in the cell. The years 1800 and 2150 lie
    // outside the range the message states. Seven dates, each typed and pasted, make 14 rows, and
    // a pasted one-digit day and month gets its zeros: "1.2.2024" → "01.02.2024".
    QTest::addColumn<QString>("kept"); // the cell after the edit; the old date when refused
    const struct {
        const char *name;
        const char *date;
        const char *kept;
    } dates[] = {{"a day that exists", "15.06.2024", "15.06.2024"},
                 {"29 February of a leap year", "29.02.2024", "29.02.2024"},
                 {"29 February of another year", "29.02.2023", "01.04.2024"},
                 {"31 April", "31.04.2024", "01.04.2024"},
                 {"before the calendar's years", "01.01.1800", "01.04.2024"},
                 {"after the calendar's years", "01.01.2150", "01.04.2024"},
                 {"letters", "ab.cd.efgh", "01.04.2024"}};
    for (bool pasted : {false, true})
        for (const auto &d : dates)
            QTest::newRow(qPrintable(QString::fromUtf8(d.name) + (pasted ? ", pasted" : ", typed")))
                << pasted << d.date << d.kept;
    QTest::newRow("day and month of one digit, pasted") << true << "1.2.2024" << "01.02.2024";
}

void TestTablesForm::analysisDateIsTakenOnlyWhenTheDayExists()
{
    QFETCH(bool, pasted);
    QFETCH(QString, date);
    QFETCH(QString, kept);
    form->PageControl->setCurrentIndex(tpWater);
    TsGrid *grid = form->ta_Grid;
    // Row 2 is the second analysis, dated 01.04.2024 by Fill.
    QCOMPARE(grid->Cell(2, 2), QStringLiteral("01.04.2024"));
    QVERIFY(grid->StartEdit(2, 2));
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    // Everything is selected, so a paste or typed keys replace the whole date.
    editor->selectAll();
    if (pasted) {
        QGuiApplication::clipboard()->setText(date);
        editor->paste();
    } else {
        QTest::keyClicks(editor, date);
    }
    grid->EndEdit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTEST(grid->Cell(2, 2), "kept");
    // A kept value different from the old date means the new date was taken and recorded.
    const bool taken = kept != QLatin1String("01.04.2024");
    QCOMPARE(form->WaterWork.Count(), taken ? 1 : 0);
    // The refusal goes to t_blabel2, and the message names the row.
    QCOMPARE(form->t_blabel2->text(),
             taken ? QString()
                   : QStringLiteral("Введите существующую дату с 01.01.1900 по 31.12.2099...  (строка 2)"));
    QVERIFY(answers->shown.isEmpty()); // told in the status line, as the page's other checks
    if (!taken)
        return;
    form->ta_ButCommit->click();
    // The day, month and year are extracted as numbers without leading zeros, so kept is
    // reformatted the same way, for example "01.02.2024" → "1.2.2024".
    QCOMPARE(t->Rows("select extract(day from date_water) || '.' || extract(month from date_water) || '.' "
                     "|| extract(year from date_water) from t_water where id_water = 2")
                 .value(0).value(0),
             QDate::fromString(kept, QStringLiteral("dd.MM.yyyy")).toString(QStringLiteral("d.M.yyyy")));
}

// Fitted to a small screen once, the window is as wide as designed again when the next opening
// has the room (the main window fits it to its design width before it fits it to the screen).
void TestTablesForm::narrowedWindowOpensWholeWhereThereIsRoom()
{
    const int design = form->DesignWidth();
    // Fitting narrows the window without changing the design width it is fitted back to later.
    form->FitToWidth(design - 200);
    QCOMPARE(form->width(), design - 200);
    QCOMPARE(form->DesignWidth(), design);
    form->FitToWidth(form->DesignWidth());
    QCOMPARE(form->width(), design);
}

void TestTablesForm::pagesFillTheWindow_data()
{
    QTest::addColumn<int>("narrower"); // than the design width
    QTest::newRow("as designed") << 0;
    QTest::newRow("on a narrow screen") << 200;
}

// The window ends a margin under its page control, the page control holds each page's grid,
// buttons and status line, and a grid's columns take its whole width: no heading band past the
// last column, and, in a window narrower than designed, no column out of view (the names give up
// the room).
void TestTablesForm::pagesFillTheWindow()
{
    QFETCH(int, narrower);
    form->hide();
    form->FitToWidth(form->DesignWidth() - narrower);
    form->show();
    QApplication::processEvents();
    // QRect::bottom() is y + height - 1, hence the -1; the margin under the page control must be 5
    // pixels.
    QCOMPARE(form->height() - form->PageControl->geometry().bottom() - 1, 5);
    for (int i = 0; i < 3; ++i) {
        form->PageControl->setCurrentIndex(i);
        QApplication::processEvents();
        QWidget *page = form->PageControl->currentWidget();
        // Only direct children visible within the page are checked, each of which must lie wholly
        // inside it.
        for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(page))
                QVERIFY2(page->rect().contains(w->geometry()), qPrintable(w->objectName()));
        auto *grid = page->findChild<TsGrid *>();
        // The columns fill the room exactly, so there is no band past the last column and no
        // horizontal scroll bar.
        QCOMPARE(grid->ColsWidth(), grid->CellsRoom());
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
    }
}

void TestTablesForm::aButtonDisabledByItsCommandGivesTheKeyboardToTheGrid_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    // Each button is one whose command disables it: on levels, after one edit, Commit, Undo and
    // Undo all; on micro, Del of its single row.
    QTest::newRow("Подтвердить") << int(tpLevels) << "tl_ButCommit";
    QTest::newRow("Отменить") << int(tpLevels) << "tl_ButCancel";
    QTest::newRow("Отменить все") << int(tpLevels) << "tl_ButCancelAll";
    QTest::newRow("Удалить the last row") << int(tpMicro) << "tm_ButDel";
}

// Enter on a button whose command disables it leaves the keyboard in the page's grid, not on the
// next button ("Вставить"), which a second Enter would press.
void TestTablesForm::aButtonDisabledByItsCommandGivesTheKeyboardToTheGrid()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->PageControl->setCurrentIndex(page);
    TsGrid *grid = form->PageGrid(TTablePage(page));
    // The levels page needs one pending change for its three buttons to be enabled; micro's Del is
    // enabled by its one stored row.
    if (page == tpLevels)
        Type(grid, 3, 1, QStringLiteral("Томат зима"));
    auto *b = form->findChild<QPushButton *>(button);
    QVERIFY(b && b->isEnabled());
    // Focus is given as Tab would give it, so Return presses the button as a keyboard user would.
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, Qt::Key_Return);
    QVERIFY(!b->isEnabled());
    QCOMPARE(QApplication::focusWidget(), grid);
    // The Commit row stores the edit without a message, and no other row raises one either.
    QVERIFY2(answers->shown.isEmpty(), qPrintable(answers->shown.value(0).text));
}

QTEST_MAIN(TestTablesForm)
#include "TestTablesForm.moc"
