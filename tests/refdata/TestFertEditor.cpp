/*
 * Drives the fertilizer grid of the organisation window (HozFrm) on the sample database, as
 * HozFixture sets it up, typing into cells through the grid's own editors and drop-downs. The row
 * state kept in the hidden colTag column is checked throughout: "0" for untouched, "1" for new,
 * "2" for deleted and "3" for changed. Alongside it go the commit and cancel buttons, which
 * Pending reads. Commits are checked against the t_fert table through the fixture's queries, and
 * refusals against the messages the fixture collects. The last cases carry the entered fertilizers
 * into the main window's list, the calculation record and the solver, and check the help guide
 * that ButHelp opens.
 */
#include <QtTest>

#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "refdata/FertSet.h"
#include "refdata/HintForm.h"
#include "solver/DetailsForm.h"
#include "tests/refdata/HozFixture.h"
#include "tests/solver/SolverFixtures.h"

// The fertilizer set of the organisation window on the sample database.
class TestFertEditor : public QObject
{
    Q_OBJECT
private slots:
    void loadsByKindAndPage();
    void typedValuesAreCleanedAndMarked_data();
    void typedValuesAreCleanedAndMarked();
    void addDeleteAndCancel();
    void escDropsTheTypingAndWhatItEnabled_data();
    void escDropsTheTypingAndWhatItEnabled();
    void commitStoresNewChangedAndDeletedRows();
    void rulesRefuseOnlyEditedRows();
    void refusedStatementLeavesTableAndGrid();
    void deletingAFertilizerReloadsTheMainList();
    void enteredFertilizersSolveAsTheSolverTests();
    void enteredFertilizersRunOnTheMainWindow();
    void guideOpensFromButHelpAndClosesOnAnyKey_data();
    void guideOpensFromButHelpAndClosesOnAnyKey();
};

namespace {

using namespace Fert;

// The grid under test, reached through the HozFrm form that the fixture creates.
TsGrid &Grid()
{
    return *HozFrm->fert_Grid;
}

// Which of the three pages shows a column. The priority-to-bak range is tested before the "colEdin
// and beyond" range, so columns in that range go to page 1 even where they lie at or past colEdin.
// colName gives 0, which makes Type leave the page as it is.
int PageOf(int col)
{
    if (col == colInfo || (col >= colPriority && col <= colBak))
        return 1;
    if (col >= colEdin)
        return 2;
    return col == colName ? 0 : 3;
}

// Types `text` into a cell as the grower does: opens the editor, replaces the text, leaves the cell.
void Type(int col, int row, const QString &text)
{
    if (PageOf(col))
        HozFrm->ShowFertPage(PageOf(col));
    // Editors deleted by an earlier EndEdit are only queued for deletion. Flushing them here keeps
    // findChild from finding a leftover editor instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Grid().StartEdit(col, row));
    auto *line = Grid().findChild<QLineEdit *>();
    QVERIFY(line);
    line->selectAll();
    line->del();
    for (const QChar ch : text) // one key at a time, as typed (a mask refuses what does not fit)
        line->insert(QString(ch));
    Grid().EndEdit();
}

// Picks the line of a drop-down cell that puts `value` into it.
void Choose(int col, int row, const QString &value)
{
    HozFrm->ShowFertPage(PageOf(col));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Grid().StartEdit(col, row));
    auto *combo = Grid().findChild<QComboBox *>();
    QVERIFY(combo);
    // The line is looked up by its item data, not its shown text, so value is what the cell stores
    // for that choice.
    const int index = combo->findData(value);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // The activated signal is what a real pick sends, and it is what makes the cell take the
    // value; setCurrentIndex alone does not stand for a pick.
    emit combo->activated(index);
}

// Rows are numbered from 1, so 0 means the name was not found.
int RowOf(const QString &name)
{
    for (int r = 1; r <= Grid().Rows(); ++r)
        if (Grid().Cell(colName, r) == name)
            return r;
    return 0;
}

// Counts as pending only when both Commit and Cancel are enabled.
bool Pending()
{
    return HozFrm->fert_Commit->isEnabled() && HozFrm->fert_cancel->isEnabled();
}

// A new fertilizer typed in: the cells given by column.
int AddFertilizer(const QList<QPair<int, QString>> &cells)
{
    // The new row is appended, so its number is the grid's row count right after the click.
    HozFrm->fert_addClick();
    const int row = Grid().Rows();
    for (const auto &cell : cells) {
        // Tank and unit are drop-down cells and are picked; every other column is typed.
        if (cell.first == colBak || cell.first == colEdin)
            Choose(cell.first, row, cell.second);
        else
            Type(cell.first, row, cell.second);
    }
    return row;
}

} // namespace

void TestFertEditor::loadsByKindAndPage()
{
    HozFixture h;
    // The 21 fertilizers of the sample database.
    QCOMPARE(Grid().Rows(), 21);
    // By hco3 then name: the acids last.
    QCOMPARE(Grid().Cell(colName, 1), QStringLiteral("Аммиачная селитра"));
    QCOMPARE(Grid().Cell(colName, 21), QStringLiteral("Фосфорная к-та 85%"));
    const int kno3 = RowOf(QStringLiteral("Калийная селитра"));
    QCOMPARE(Grid().Cell(colBak, kno3), QStringLiteral("авто"));
    QCOMPARE(Grid().Cell(colEdin, kno3), QStringLiteral("ммоли"));
    QCOMPARE(Grid().Cell(colMassa, kno3), QStringLiteral("101,1"));
    QCOMPARE(Grid().Cell(colBak, RowOf(QStringLiteral("Кальциевая селитра"))), QStringLiteral("A"));
    QCOMPARE(Grid().Cell(colBak, RowOf(QStringLiteral("Сульфат магния"))), QStringLiteral("Б"));
    QCOMPARE(Grid().Cell(colEdin, RowOf(QStringLiteral("Бура"))), QStringLiteral("%"));
    // Column 2 is coloured by the fertilizer's kind: macro, micro, complex or acid.
    QCOMPARE(Grid().CellColor(2, kno3), KindColor(kindMacro));
    QCOMPARE(Grid().CellColor(2, RowOf(QStringLiteral("Бура"))), KindColor(kindMicro));
    QCOMPARE(Grid().CellColor(2, RowOf(QStringLiteral("Сульфат меди"))), KindColor(kindComplex));
    QCOMPARE(Grid().CellColor(2, 21), KindColor(kindAcid));
    QCOMPARE(Grid().Cell(colTag, 1), QStringLiteral("0"));
    QVERIFY(HozFrm->fert_Del->isEnabled());
    QVERIFY(!Pending());

    // The columns each page must show. Column 2 is in every list; colId and colTag are never
    // shown.
    const QList<QList<int>> pages{{2, 3, 8, 9, 10}, {2, 11, 12, 13, 19, 20, 25}, {2, 4, 5, 6, 7}};
    for (int page = 1; page <= 3; ++page) {
        HozFrm->ShowFertPage(page);
        int shown = 0;
        for (int c = 1; c <= kColumns; ++c)
            shown += Grid().ColVisible(c) ? 1 : 0;
        // Page 1 shows 5 columns, page 2 shows 16 and page 3 shows 5, counted over every column
        // from 1 to kColumns.
        QCOMPARE(shown, page == 1 ? 5 : page == 2 ? 16 : 5);
        for (int c : pages[page - 1])
            QVERIFY2(Grid().ColVisible(c), qPrintable(QString::number(c)));
        QVERIFY(!Grid().ColVisible(colId) && !Grid().ColVisible(colTag));
        QToolButton *buttons[] = {HozFrm->fert_page1, HozFrm->fert_page2, HozFrm->fert_page3};
        for (int b = 0; b < 3; ++b)
            QCOMPARE(buttons[b]->font().underline(), b + 1 == page);
    }
}

void TestFertEditor::typedValuesAreCleanedAndMarked_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("changed");
    // Калийная селитра: 101,1 mg per mmol, EC 1,3, priority 7, price 95, NO3 1, K 1.
    QTest::newRow("name cleaned") << int(colName) << "KNO3#тв$" << "KNO3тв" << true;
    QTest::newRow("1.5 as 1,5") << int(colSiemens) << "1.5" << "1,5" << true;
    // A zero or a text that is not a number leaves the cell empty, and that still counts as a
    // change from the stored value.
    QTest::newRow("0 empties") << int(colMassa) << "0" << "" << true;
    QTest::newRow("abc empties") << int(colPrice) << "abc" << "" << true;
    QTest::newRow("percent 150") << int(colPercent) << "150" << "100" << true;
    QTest::newRow("element 250") << int(colFirstMacro + 4) << "250" << "100" << true;
    // The test expects "1" in the HCO3 column when 0,3 is typed.
    QTest::newRow("HCO3 0,3") << int(colHco3) << "0,3" << "1" << true;
    QTest::newRow("priority 15") << int(colPriority) << "15" << "10" << true;
    // The mask accepts two digits, so "123" becomes 12 as it is typed, and the limit of 10 then
    // applies, as in "priority 15".
    QTest::newRow("priority: two digits only") << int(colPriority) << "123" << "10" << true;
    // The price is rounded to two decimals: 12,3456 becomes 12,35.
    QTest::newRow("price 12,3456") << int(colPrice) << "12,3456" << "12,35" << true;
    // "101.10" reads as the number already stored (101,1), so the cell shows it in the stored form
    // and nothing is marked.
    QTest::newRow("the same number written otherwise") << int(colMassa) << "101.10" << "101,1" << false;
    QTest::newRow("the same text") << int(colPriority) << "7" << "7" << false;
}

void TestFertEditor::typedValuesAreCleanedAndMarked()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(bool, changed);
    HozFixture h;
    h.f().show();
    const int row = RowOf(QStringLiteral("Калийная селитра"));
    Type(col, row, typed);
    QTEST(Grid().Cell(col, row), "kept");
    // A change marks both the row (state "3") and the edited cell (tag 1); an unchanged value
    // marks neither.
    QCOMPARE(Grid().Cell(colTag, row), changed ? QStringLiteral("3") : QStringLiteral("0"));
    QCOMPARE(Grid().CellTag(col, row), changed ? 1 : 0);
    QCOMPARE(Pending(), changed);
    h.f().hide();
}

void TestFertEditor::addDeleteAndCancel()
{
    HozFixture h;
    h.f().show();
    // While typing, the buttons follow the text: pending while it differs, as before when equal.
    const int row = RowOf(QStringLiteral("Бура"));
    QVERIFY(Grid().StartEdit(colName, row));
    auto *line = Grid().findChild<QLineEdit *>();
    QTest::keyClick(line, Qt::Key_End);
    line->insert(QStringLiteral("x"));
    QVERIFY(Pending());
    // Pending is worked out from the editor's live text against the cell's value: once the typed
    // "x" is removed, the buttons go back off.
    QTest::keyClick(line, Qt::Key_Backspace);
    QVERIFY(!Pending());
    Grid().EndEdit();
    QCOMPARE(Grid().Cell(colTag, row), QStringLiteral("0"));

    // A new row: tank "авто", unit "%", state 1; deleted again: gone, nothing pending.
    h.f().fert_addClick();
    QCOMPARE(Grid().Rows(), 22);
    QCOMPARE(Grid().Cell(colBak, 22), QStringLiteral("авто"));
    QCOMPARE(Grid().Cell(colEdin, 22), QStringLiteral("%"));
    QCOMPARE(Grid().Cell(colTag, 22), QStringLiteral("1"));
    QCOMPARE(Grid().CurrentRow(), 22);
    QVERIFY(Pending());
    Type(colPrice, 22, QStringLiteral("40"));
    // Cells of a new row get no change marks; the row's state "1" already says it must be written
    // whole.
    QCOMPARE(Grid().CellTag(colPrice, 22), 0); // a new row carries no marks
    h.f().fert_delClick();
    // A row that was never stored is removed outright rather than hidden, and nothing is left
    // pending.
    QCOMPARE(Grid().Rows(), 21);
    QVERIFY(!Pending());

    // A stored row deleted is hidden; cancel all brings it back.
    Grid().SetCurrentRow(row);
    h.f().fert_delClick();
    QVERIFY(!Grid().RowVisible(row));
    // A stored row is only hidden and marked "2", so cancel can bring it back and commit can
    // delete it in the table.
    QCOMPARE(Grid().Cell(colTag, row), QStringLiteral("2"));
    QVERIFY(Pending());
    QVERIFY(h.messages.isEmpty()); // deleting asks nothing
    h.f().ShowFertPage(2);
    h.f().fert_cancelClick();
    QVERIFY(Grid().RowVisible(row));
    QVERIFY(!Pending());
    QVERIFY(Grid().ColVisible(colEdin)); // the page shown stays
    // With nothing pending, the close check lets the window close.
    QVERIFY(h.f().FormCloseQuery());
    h.f().hide();
}

void TestFertEditor::escDropsTheTypingAndWhatItEnabled_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("pendingBefore");
    for (const bool pending : {false, true}) {
        const char *before = pending ? ", a change pending before" : ", nothing pending before";
        QTest::addRow("text column%s", before) << int(colName) << pending;
        QTest::addRow("number column%s", before) << int(colPrice) << pending;
        QTest::addRow("drop-down column%s", before) << int(colBak) << pending;
    }
}

// Esc while a cell is edited puts its text back and leaves the window as the edit found it: the
// buttons say what they said before, and closing asks only about a change made before.
void TestFertEditor::escDropsTheTypingAndWhatItEnabled()
{
    QFETCH(int, col);
    QFETCH(bool, pendingBefore);
    HozFixture h;
    h.f().show();
    if (pendingBefore)
        Type(colPrice, RowOf(QStringLiteral("Бура")), QStringLiteral("40"));
    QCOMPARE(Pending(), pendingBefore);
    // Калийная селитра: price 95, tank "авто".
    const int row = RowOf(QStringLiteral("Калийная селитра"));
    // The cell's text before the edit, which Esc must bring back.
    const QString before = Grid().Cell(col, row);
    HozFrm->ShowFertPage(PageOf(col));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Grid().StartEdit(col, row));
    QWidget *editor = nullptr;
    if (col == colBak) {
        auto *combo = Grid().findChild<QComboBox *>();
        QVERIFY(combo);
        combo->showPopup();
        // Moving the popup's current line is not a pick, because no activated signal is sent, so
        // the cell must keep its old value.
        combo->setCurrentIndex(0); // the line of tank A under the keyboard, not picked
        editor = combo->view();
    } else {
        auto *line = Grid().findChild<QLineEdit *>();
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("9"));
        QVERIFY(Pending()); // the buttons follow the typing
        editor = line;
    }
    QTest::keyClick(editor, Qt::Key_Escape);
    // QTRY_VERIFY waits, because the editor may close only after events are processed.
    QTRY_VERIFY(!Grid().Editing());
    QCOMPARE(Grid().Cell(col, row), before);
    QCOMPARE(Grid().Cell(colTag, row), QStringLiteral("0"));
    QCOMPARE(HozFrm->fert_Commit->isEnabled(), pendingBefore);
    QCOMPARE(HozFrm->fert_cancel->isEnabled(), pendingBefore);

    // Esc again, by habit, closes the window.
    QTest::keyClick(&Grid(), Qt::Key_Escape);
    // Closing asks a question only when a change was pending before the cancelled edit, and that
    // question shows up as the one collected message.
    QCOMPARE(h.messages.size(), pendingBefore ? 1 : 0);
    QVERIFY(!h.f().isVisible());
}

void TestFertEditor::commitStoresNewChangedAndDeletedRows()
{
    HozFixture h;
    h.f().show();
    // The quotes in the name must come through the write unchanged. The unit "%" and tank "Б" are
    // read back below as 2 and 2, and "1.4" as "1,4".
    AddFertilizer({{colName, QStringLiteral("Mg(NO3)2 'ж'")}, {colEdin, QStringLiteral("%")},
                   {colFirstMacro, QStringLiteral("7")}, {colLastMacro, QStringLiteral("6,4")},
                   {colPlotnost, QStringLiteral("1.4")}, {colBak, QStringLiteral("Б")}});
    Type(colPrice, RowOf(QStringLiteral("Калийная селитра")), QStringLiteral("12,5"));
    Type(colPercent, RowOf(QStringLiteral("Азотная кислота 60%")), QString());
    // Edited back to its old value in a second edit: still written, with the old value.
    const int borax = RowOf(QStringLiteral("Бура"));
    Type(colPriority, borax, QStringLiteral("6"));
    Type(colPriority, borax, QStringLiteral("5"));
    // Typing 6 and then 5 again keeps the row marked "3", so the write still goes out, with the
    // value 5.
    QCOMPARE(Grid().Cell(colTag, borax), QStringLiteral("3"));
    for (const char *name : {"Бура", "Хелат меди EDTA", "Сульфат цинка", "Молибдат натрия"}) {
        Grid().SetCurrentRow(RowOf(QString::fromUtf8(name)));
        // Бура is only made current; the three other rows are deleted.
        if (QByteArray(name) != "Бура")
            h.f().fert_delClick();
    }
    h.f().fert_commitClick();
    QVERIFY(h.messages.isEmpty());
    QVERIFY(h.f().FertCommitted);
    QVERIFY(!Pending());
    // 21 rows, plus the one added, minus the three deleted.
    QCOMPARE(Grid().Rows(), 21 + 1 - 3);

    QCOMPARE(h.Rows("select name_fert, coalesce(info, '-'), massa, percent, plotnost, bak, edin,"
                    " no3, mg, hco3 from t_fert where id_fert = (select max(id_fert) from t_fert)"),
             (QList<QStringList>{{"Mg(NO3)2 'ж'", "", "", "", "1,4", "2", "2", "7", "6,4", ""}}));
    QCOMPARE(h.Rows("select price, priority, massa from t_fert where name_fert = 'Калийная селитра'"),
             (QList<QStringList>{{"12,5", "7", "101,1"}}));
    QCOMPARE(h.Rows("select percent, plotnost from t_fert where name_fert = 'Азотная кислота 60%'"),
             (QList<QStringList>{{"", "1,37"}}));
    QCOMPARE(h.Rows("select priority from t_fert where name_fert = 'Бура'"), (QList<QStringList>{{"5"}}));
    QCOMPARE(h.Count("select count(*) from t_fert where name_fert in ('Хелат меди EDTA', 'Сульфат цинка', 'Молибдат натрия')"), 0);
    // Reloaded in the table's order, the new row with its key, coloured by its kind.
    const int added = RowOf(QStringLiteral("Mg(NO3)2 'ж'"));
    // The reload puts the new fertilizer in the first row and gives it a key from the table.
    QCOMPARE(added, 1);
    QVERIFY(!Grid().Cell(colId, added).isEmpty());
    QCOMPARE(Grid().CellColor(2, added), KindColor(kindMacro));
    h.f().hide();
}

void TestFertEditor::rulesRefuseOnlyEditedRows()
{
    HozFixture h;
    h.f().show();
    // A stored row that breaks a rule (mmol without mass) does not block until it is edited.
    h.Exec(QStringLiteral("insert into t_fert (name_fert, edin, bak, no3) values ('Без массы', 1, 0, 1)"));
    // The cancel reloads the grid from t_fert, which brings in the row inserted directly into the
    // table.
    h.f().fert_cancelClick();
    const int broken = RowOf(QStringLiteral("Без массы"));
    Grid().SetCurrentRow(1);
    // Deleting row 1 hides it but keeps it in the numbering, so the messages below name rows by
    // their grid numbers.
    h.f().fert_delClick(); // a hidden row above still counts in the row numbers
    h.f().fert_addClick();
    const int added = Grid().Rows();
    Type(colPrice, added, QStringLiteral("40"));
    h.f().fert_commitClick();
    // The first refusal is for the new row's missing name, given with its page and row.
    QCOMPARE(h.messages, QStringList{QStringLiteral("Введите краткое название удобрения\n\"Общие данные\", строка %1").arg(added)});
    Type(colName, added, QStringLiteral("Соль"));
    h.f().fert_commitClick();
    QCOMPARE(h.messages.last(), QStringLiteral("Задайте состав удобрения Соль\n\"Состав\", строка %1").arg(added));
    Type(colFirstMacro + 4, added, QStringLiteral("50"));
    // Once edited, the stored row that breaks the rule (mmol with no mass) is checked too, and is
    // refused once the new row passes.
    Type(colPrice, broken, QStringLiteral("10"));
    h.f().fert_commitClick();
    QCOMPARE(h.messages.last(), QStringLiteral("Введите массу 1 ммоль удобрения Без массы\n\"Характеристики\", строка %1").arg(broken));
    QCOMPARE(h.messages.size(), 3);
    // 21 sample rows plus the inserted one; none of the refused commits wrote anything.
    QCOMPARE(h.Count("select count(*) from t_fert"), 22); // nothing written
    QVERIFY(Pending());
    QCOMPARE(Grid().Cell(colTag, added), QStringLiteral("1"));
    QVERIFY(!Grid().RowVisible(1));
    Type(colMassa, broken, QStringLiteral("60"));
    h.f().fert_commitClick();
    QCOMPARE(h.messages.size(), 3);
    // Still 22 rows: the new row is added and row 1 is deleted in the same commit.
    QCOMPARE(h.Count("select count(*) from t_fert"), 22);
    // colFirstMacro + 4 is the column stored as k, which the test names as potassium.
    QCOMPARE(h.Count("select count(*) from t_fert where name_fert = 'Соль' and k = 50"), 1);
    h.f().hide();
}

void TestFertEditor::refusedStatementLeavesTableAndGrid()
{
    HozFixture h;
    h.f().show();
    // A check constraint makes the insert of the row named 'Сбой' fail inside the commit.
    h.Exec(QStringLiteral("alter table t_fert add constraint ck_test check (name_fert <> 'Сбой')"));
    const QList<QStringList> before = h.Rows("select * from t_fert order by id_fert");
    Grid().SetCurrentRow(RowOf(QStringLiteral("Бура")));
    h.f().fert_delClick();
    Type(colPrice, RowOf(QStringLiteral("Сульфат калия")), QStringLiteral("99"));
    AddFertilizer({{colName, QStringLiteral("Альфа")}, {colFirstMicro, QStringLiteral("5")}});
    const int failing = AddFertilizer({{colName, QStringLiteral("Сбой")}, {colFirstMicro, QStringLiteral("5")}});
    h.f().fert_commitClick();
    QCOMPARE(h.messages.size(), 1);
    QVERIFY2(h.messages[0].startsWith(QStringLiteral("Изменения не сохранены, в базе данных ничего не изменилось.\n\"Сбой\" (строка %1):\n").arg(failing)),
             qPrintable(h.messages[0]));
    // The whole table is unchanged, so the delete and the price change made before the failing
    // insert were undone as well. No transaction is left open.
    QCOMPARE(h.Rows("select * from t_fert order by id_fert"), before);
    QVERIFY(!MainFrm->TransactionRw.InTransaction());
    // The grid as it was: every change still pending, so confirming again repeats nothing twice.
    QVERIFY(!Grid().RowVisible(RowOf(QStringLiteral("Бура"))));
    QCOMPARE(Grid().Cell(colTag, RowOf(QStringLiteral("Сульфат калия"))), QStringLiteral("3"));
    QCOMPARE(Grid().Cell(colTag, RowOf(QStringLiteral("Альфа"))), QStringLiteral("1"));
    QVERIFY(Pending());
    QVERIFY(!h.f().FertCommitted);

    // After the rename the same pending changes commit. Each is written once, as the counts below
    // show.
    Type(colName, failing, QStringLiteral("Бета"));
    h.f().fert_commitClick();
    QCOMPARE(h.messages.size(), 1);
    QCOMPARE(h.Count("select count(*) from t_fert where name_fert in ('Альфа', 'Бета')"), 2);
    QCOMPARE(h.Count("select count(*) from t_fert where name_fert = 'Бура'"), 0);
    QCOMPARE(h.Count("select count(*) from t_fert where price = 99"), 1);
    h.f().hide();
}

void TestFertEditor::deletingAFertilizerReloadsTheMainList()
{
    HozFixture h;
    TsGrid &list = *MainFrm->gb3_Grid;
    auto listRow = [&list](const QString &name) {
        for (int r = 1; r <= list.Rows(); ++r)
            if (list.Cell(2, r) == name)
                return r;
        return 0;
    };
    // Column 1 of the main list holds the tick boxes and column 2 the names.
    list.SetChecked(1, listRow(QStringLiteral("Калийная селитра")), true);
    list.SetChecked(1, listRow(QStringLiteral("Бура")), true);
    const int listed = list.Rows();
    // The responder runs the organisation window in place of its modal run. Its return value, 2,
    // is the window's result.
    h.modal.respond = [&](QDialog &dialog) {
        if (&dialog == HozFrm) {
            HozFrm->OnActivateHozForm();
            Grid().SetCurrentRow(RowOf(QStringLiteral("Калийная селитра")));
            HozFrm->fert_delClick();
            HozFrm->fert_commitClick();
            HozFrm->fert_addClick();
            const int added = Grid().Rows();
            // SetCell writes directly, without the editor, so the cell gets no change marks, and
            // the new row is still stored as a whole.
            Grid().SetCell(colName, added, QStringLiteral("Нитрат калия"));
            Grid().SetCell(colFirstMacro + 4, added, QStringLiteral("38"));
            HozFrm->fert_commitClick();
        }
        return 2;
    };
    MainFrm->OnClickMenuHoz();
    QCOMPARE(h.Count("select count(*) from t_fert where name_fert = 'Калийная селитра'"), 0);
    // Closed: the list without the deleted fertilizer, the new one unticked, the other ticks kept.
    QCOMPARE(list.Rows(), listed);
    QCOMPARE(listRow(QStringLiteral("Калийная селитра")), 0);
    QVERIFY(listRow(QStringLiteral("Нитрат калия")) > 0);
    QVERIFY(!list.Checked(1, listRow(QStringLiteral("Нитрат калия"))));
    QVERIFY(list.Checked(1, listRow(QStringLiteral("Бура"))));
    // Only Бура is still ticked, so one fertilizer goes into the calculation record.
    QCOMPARE(MainFrm->FillCalcInput(), 1);
    QCOMPARE(MainFrm->CalcData->FertFields[colName][1], QStringLiteral("Бура"));
}

// The fertilizers of the solver's own tests typed in, each in its unit, stored, listed on the
// main window, ticked and put into the calculation record by the run's own routine: they solve
// to the same doses.
void TestFertEditor::enteredFertilizersSolveAsTheSolverTests()
{
    HozFixture h;
    h.f().show();
    AddFertilizer({{colName, QStringLiteral("KNO3")}, {colEdin, QStringLiteral("ммоли")},
                   {colMassa, QStringLiteral("101.1")}, {colFirstMacro, QStringLiteral("1")},
                   {colFirstMacro + 4, QStringLiteral("1")}, {colSiemens, QStringLiteral("1,3")},
                   {colPrice, QStringLiteral("120")}});
    AddFertilizer({{colName, QStringLiteral("HNO3")}, {colPercent, QStringLiteral("60")},
                   {colPlotnost, QStringLiteral("1,37")}, {colHco3, QStringLiteral("1")},
                   {colFirstMacro, QStringLiteral("22,2")}, {colPrice, QStringLiteral("60")},
                   {colBak, QStringLiteral("Б")}});
    AddFertilizer({{colName, QStringLiteral("chelate")}, {colFirstMicro, QStringLiteral("6")},
                   {colBak, QStringLiteral("A")}});
    h.f().fert_commitClick();
    QVERIFY(h.messages.isEmpty());
    h.f().hide();

    // The main window's list after the window closes; ticked, they go into the calculation
    // record as the run puts them there.
    MainFrm->ReloadAfterHoz(false, false, h.f().FertCommitted);
    TsGrid &list = *MainFrm->gb3_Grid;
    const QStringList names{"KNO3", "HNO3", "chelate"};
    for (int r = 1; r <= list.Rows(); ++r)
        list.SetChecked(1, r, names.contains(list.Cell(2, r)));
    QCOMPARE(MainFrm->FillCalcInput(), 3);
    const TCalc &record = *MainFrm->CalcData;
    fx::Bench b;
    b.calc.Count = 0;
    // The record is copied in the order of names, because FillCalcInput may put the ticked rows in
    // another order.
    for (const QString &name : names) {
        int found = 0;
        for (int r = 1; r <= record.Count; ++r)
            if (record.FertFields[colName][r] == name)
                found = r;
        QVERIFY2(found, qPrintable(name));
        ++b.calc.Count;
        for (int c = 1; c <= kFertColumnCount; ++c)
            b.calc.FertFields[c][b.calc.Count] = record.FertFields[c][found];
    }
    // The same fertilizers as the solver's tests write them.
    using fx::Fert;
    const QVector<Fert> expected{
        Fert("KNO3").mmol("101,1").el(fx::NO3, "1").el(fx::K, "1").set(colSiemens, "1,3").set(colPrice, "120"),
        Fert("HNO3").percent("60").set(colPlotnost, "1,37").el(fx::HCO3, "1").el(fx::NO3, "22,2")
            .set(colPrice, "60").set(colBak, "2"),
        Fert("chelate").percent("100").el(fx::Fe, "6").set(colBak, "1")};
    TCalc reference;
    fx::Fill(reference, expected);
    // Each fertilizer must give the same coefficient for every element as the reference built from
    // the solver tests' own description.
    for (int r = 1; r <= 3; ++r)
        for (int e = 1; e <= kElementCount; ++e)
            QCOMPARE(ElementCoefficient(b.calc, b.calc.FertFields, r, e),
                     ElementCoefficient(reference, reference.FertFields, r, e));

    // The doses and tanks of the solver's worked example: KNO3 at 2 mmol/l, the acid at 50 mg/l.
    b.calc.Count = 2;
    b.calc.FullCount = 2;
    TSolver &s = b.solver;
    // A solved tableau is set up by hand. Column 31 holds the values, rows 2 and 6 put fertilizer
    // variables 2 and 1 into the basis, and the other rows point past the fertilizers.
    s.SolverCols = 30;
    for (int i = 1; i <= 14; ++i)
        s.Basis[i] = 2 + i;
    s.Basis[2] = 2;
    s.Tableau[2][31] = 0.5;
    s.Basis[6] = 1;
    s.Tableau[6][31] = 2.0;
    s.LayoutCalcGrid(1);
    s.DistributeTanks();
    s.FillDetailsGrid();
    // KNO3 at 2 mmol/l × 101,1 gives 202,2 mg/l, written as 20,22 кг. The same factor turns the
    // acid's 50 mg/l into 5 кг; at 60 % that is 8,333 кг, and at a density of 1,37 it is 6,083 л.
    const QStringList kno3{"KNO3", "202,2", "20,22 кг", "-", "20,22 кг", "-", "20,22 кг", "0,263"};
    const QStringList acid{"HNO3", "50", "5 кг", "60", "8,333 кг", "1,37", "6,083 л", "-"};
    for (int c = 1; c <= rcEC; ++c) {
        QCOMPARE(s.View.DetailsCell[c][1], kno3[c - 1]);
        QCOMPARE(s.View.DetailsCell[c][2], acid[c - 1]);
    }
    // Worked example: 20,22 × 120 + 6,083 × 60 ≈ 2426,40 + 364,96 = 2791,36.
    QCOMPARE(s.View.LabelPrice, QStringLiteral("2791,36"));
    // The acid was given tank Б, so tank B shows its 6,083 л rounded to one decimal.
    QCOMPARE(s.View.DetailsCell[rcTankB][2], QStringLiteral("6,1 л"));
}

// A salt in mmol per mmol and a chelate in percent, entered here and ticked on the main window:
// the run gives the doses that meet the target exactly.
void TestFertEditor::enteredFertilizersRunOnTheMainWindow()
{
    HozFixture h;
    h.modal.respond = [&](QDialog &dialog) {
        if (&dialog == HozFrm) {
            HozFrm->show();
            AddFertilizer({{colName, QStringLiteral("KNO3")}, {colEdin, QStringLiteral("ммоли")},
                           {colMassa, QStringLiteral("101,1")}, {colFirstMacro, QStringLiteral("1")},
                           {colFirstMacro + 4, QStringLiteral("1")}});
            AddFertilizer({{colName, QStringLiteral("chelate")}, {colFirstMicro, QStringLiteral("6")}});
            HozFrm->fert_commitClick();
            HozFrm->hide();
        }
        return 2;
    };
    MainFrm->OnClickMenuHoz();
    QVERIFY(h.messages.isEmpty());
    TsGrid &list = *MainFrm->gb3_Grid;
    for (int r = 1; r <= list.Rows(); ++r)
        list.SetChecked(1, r, list.Cell(2, r) == QLatin1String("KNO3") || list.Cell(2, r) == QLatin1String("chelate"));
    // Targets of 2 for NO3 and K, and 0,6 for Fe, are written into the main window's input grids.
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("2")); // NO3
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 7, 1, QStringLiteral("2")); // K
    MainFrm->WriteInputCell(MainFrm->gb2_Grid3, 2, 1, QStringLiteral("0,6")); // Fe

    QMap<QString, QString> doses;
    // The details window is filled and read in place of being shown, collecting each named row's
    // dose from column 2.
    h.modal.respond = [&](QDialog &dialog) {
        if (&dialog == DetailsFrm) {
            DetailsFrm->FormActivate();
            const TsGrid &details = *DetailsFrm->Details_Grid;
            for (int r = 1; r <= details.Rows(); ++r)
                if (!details.Cell(1, r).isEmpty())
                    doses.insert(details.Cell(1, r), details.Cell(2, r));
        }
        return 1;
    };
    MainFrm->OnButRun();
    QCOMPARE(doses.value(QStringLiteral("KNO3")), QStringLiteral("202,2"));   // 2 mmol/l x 101,1 mg
    QCOMPARE(doses.value(QStringLiteral("chelate")), QStringLiteral("10"));   // 0,6 mg/l of Fe at 6 %
    QVERIFY(MainFrm->CalcDone);
}

void TestFertEditor::guideOpensFromButHelpAndClosesOnAnyKey_data()
{
    QTest::addColumn<QSize>("window"); // the organisation window's size
    QTest::addColumn<bool>("scrolls");
    // Window sizes. Only the last one is too low for the guide's text, so only it needs a scroll
    // bar.
    QTest::newRow("as designed") << QSize(1024, 740) << false;
    QTest::newRow("narrower than the text") << QSize(760, 740) << false;
    QTest::newRow("narrow and low") << QSize(600, 400) << true;
}

void TestFertEditor::guideOpensFromButHelpAndClosesOnAnyKey()
{
    QFETCH(QSize, window);
    QFETCH(bool, scrolls);
    HozFixture h;
    h.f().setGeometry(QRect(QPoint(40, 30), window));
    h.f().show();
    int shown = 0;
    QRect guide, label;
    QSize view;
    bool scrollBar = false;
    int scrollRange = 0;
    int afterKey = 0, afterClick = 0, afterBackground = 0;
    h.modal.respond = [&](QDialog &dialog) {
        if (&dialog != HintFrm)
            return 1;
        ++shown;
        guide = dialog.geometry();
        dialog.show();
        QApplication::processEvents();
        label = HintFrm->HintText->geometry();
        QScrollArea *scroll = HintFrm->TextScroll();
        view = scroll->viewport()->size();
        scrollBar = scroll->verticalScrollBar()->isVisible();
        scrollRange = scroll->verticalScrollBar()->maximum();
        // The result is reset before each input, so a result of 1 shows that this input closed the
        // guide.
        dialog.setResult(0);
        QTest::keyClick(&dialog, Qt::Key_Shift); // a shift key alone closes it too
        afterKey = dialog.result();
        dialog.show();
        dialog.setResult(0);
        QTest::mouseClick(scroll->viewport(), Qt::LeftButton, {}, QPoint(2, 2)); // the blue ground
        afterBackground = dialog.result();
        dialog.show();
        dialog.setResult(0);
        QTest::mouseClick(HintFrm->HintText, Qt::LeftButton);
        afterClick = dialog.result();
        return dialog.result();
    };
    h.f().ButHelp->click();
    QCOMPARE(shown, 1);
    // 10 pixels inside every edge of the organisation window.
    QCOMPARE(guide, h.f().geometry().adjusted(10, 10, -10, -10));
    // The text wrapped at its width, or at the guide's where that is narrower: nothing cut at
    // either side.
    QCOMPARE(label.width(), std::min(943, view.width()));
    QVERIFY2(label.left() >= 0 && label.right() < view.width(),
             qPrintable(QStringLiteral("%1..%2 in %3").arg(label.left()).arg(label.right()).arg(view.width())));
    QCOMPARE(scrollBar, scrolls);
    // The window frame's size, added to the guide's client size because the text is centred
    // against its outer size.
    const QSize frame = h.f().frameGeometry().size() - h.f().geometry().size();
    if (scrolls) {
        // From its top, the whole of it reached by scrolling.
        QCOMPARE(label.top(), 0);
        // Scrolling covers the text's height beyond what the view shows.
        QCOMPARE(scrollRange, label.height() - view.height());
    } else {
        // Centred against the guide's outer size, as far as the guide lets it be.
        QCOMPARE(label.x(), std::min((guide.width() + frame.width() - label.width()) / 2,
                                     view.width() - label.width()));
        QCOMPARE(label.y(), std::min((guide.height() + frame.height() - label.height()) / 2,
                                     view.height() - label.height()));
    }
    QVERIFY(label.height() > 300);
    QCOMPARE(afterKey, 1);
    QCOMPARE(afterBackground, 1);
    QCOMPARE(afterClick, 1);
    QVERIFY(!HintFrm->isVisible());
    QVERIFY(HintFrm->HintText->text().startsWith(QStringLiteral("*** Удобрения ***\nВнимательно прочтите")));
    QVERIFY(HintFrm->HintText->text().endsWith(QStringLiteral("\n\nНажмите любую клавишу для возврата...")));
    // The guide text is expected to have exactly 27 line breaks.
    QCOMPARE(HintFrm->HintText->text().count(QLatin1Char('\n')), 27);
    h.f().hide();
}

QTEST_MAIN(TestFertEditor)
#include "TestFertEditor.moc"
