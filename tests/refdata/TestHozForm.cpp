/*
 * Drives the organisation window THozFrm through HozFixture on sample data. It covers the grid
 * whose three visible columns hold departments, their greenhouses and the cultures linked to a
 * greenhouse, the separate culture list, the fertilizer grid, and the main window's lists after
 * the window closes. Each slot builds its own HozFixture, acts through the window's slots or
 * through key presses, then checks grid cells, button states, cell states and counts read back
 * from the database. Input boxes take their answers from h.inputs and questions from
 * h.messageAnswers, in order. What was shown is recorded in h.prompts, h.captions and h.messages.
 */
#include <QtTest>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "frame/LangTexts.h"
#include "frame/SharedUtils.h"
#include "refdata/FertSet.h"
#include "refdata/HozCommit.h"
#include "tests/refdata/HozFixture.h"

// The organisation grid and the culture list of the organisation window.
class TestHozForm : public QObject
{
    Q_OBJECT
private slots:
    void loadsDepartmentsOnly();
    void selectionCascade();
    void keyboardChoosesAsAClickDoes();
    void guardsKeepUnsavedColumns();
    void editsMoveCellsAndButtons_data();
    void editsMoveCellsAndButtons();
    void inputBoxAsksAgain_data();
    void inputBoxAsksAgain();
    void deletingNewEntriesMovesThoseBelowUp();
    void renamesBeforeTheCommit();
    void commitStoresEachKindAndReloads();
    void deletesCascadeInTheDatabase();
    void duplicatesAreRefused_data();
    void duplicatesAreRefused();
    void lookAlikeStoredNamesDoNotBlockACommit_data();
    void lookAlikeStoredNamesDoNotBlockACommit();
    void deleteQuestionsTellWhatGoes_data();
    void deleteQuestionsTellWhatGoes();
    void cultureDeleteQuestionTellsWhatGoes_data();
    void cultureDeleteQuestionTellsWhatGoes();
    void refusedCommitStoresNothing_data();
    void refusedCommitStoresNothing();
    void cultureComboTakesAChoiceOnce();
    void cultureGoneMeanwhileIsNoLongerOffered();
    void cultureLinkIsStoredUnderTheEntryPicked_data();
    void cultureLinkIsStoredUnderTheEntryPicked();
    void cultureAddStopsAtTheEndOfTheCultures();
    void addedCultureOpenedAndLeftKeepsItsKey_data();
    void addedCultureOpenedAndLeftKeepsItsKey();
    void cultureList();
    void closingAsksWhileChangesPending();
    void enterInAGridClicksNoButton();
    void deleteButtonsActOnAShownRow();
    void cultureNamesAsTheDatabaseComparesThem();
    void gridNamesWithLineBreaksAreRefused_data();
    void gridNamesWithLineBreaksAreRefused();
    void changesMadeElsewhereAreNotOverwritten_data();
    void changesMadeElsewhereAreNotOverwritten();
    void mainListsReloadOnceAfterACommit();
    void mainListsKeepTheChoiceAfterClosing();
    void mainListsFollowTheDatabaseWhereSettingsCannotBeWritten_data();
    void mainListsFollowTheDatabaseWhereSettingsCannotBeWritten();
    void columnsKeepTheirWidthAfterAReload_data();
    void columnsKeepTheirWidthAfterAReload();
};

void TestHozForm::loadsDepartmentsOnly()
{
    // On opening, only departments are read, one row each in name order. The other two columns
    // stay hidden and, with nothing selected, only "add" is enabled.
    HozFixture h;
    QCOMPARE(h.Column(1), (QStringList{"Овощной цех", "Рассадный цех", "Цветочный цех"}));
    QCOMPARE(h.grid().Rows(), 3);
    QVERIFY(h.grid().ColVisible(1));
    // Columns 2 and 3 appear only after a row to their left is selected.
    QVERIFY(!h.grid().ColVisible(2) && !h.grid().ColVisible(3));
    QVERIFY(h.f().hoz_add->isEnabled());
    QVERIFY(!h.f().hoz_del->isEnabled() && !h.f().hoz_rename->isEnabled());
    QVERIFY(!h.f().hoz_commit->isEnabled() && !h.f().hoz_cancel->isEnabled());
    QCOMPARE(h.grid().HeadingColor(1), THozFrm::ActiveHeadingColor());
    QCOMPARE(h.f().hoz_add->toolTip(), QStringLiteral("Добавить подразделение"));
    QCOMPARE(h.f().windowTitle(), QStringLiteral(" Организация и набор удобрений"));
}

void TestHozForm::selectionCascade()
{
    // A click selects a row, fills the column to its right, hides any column further right and
    // moves the active heading. SelectedHozRow gives the selected row of a column, or 0 for none.
    HozFixture h;
    h.Click(1, QStringLiteral("Овощной цех"));
    QCOMPARE(h.f().SelectedHozRow(1), 1);
    QCOMPARE(h.Column(2), (QStringList{"Теплица 1", "Теплица 2", "Теплица 3"}));
    QVERIFY(h.grid().ColVisible(2) && !h.grid().ColVisible(3));
    QVERIFY(h.f().hoz_del->isEnabled() && h.f().hoz_rename->isEnabled());

    h.Click(2, QStringLiteral("Теплица 3"));
    QCOMPARE(h.Column(3), (QStringList{"Баклажан", "Перец сладкий"}));
    QVERIFY(h.grid().ColVisible(3));
    QCOMPARE(h.f().ActiveHozCol, 2);
    QCOMPARE(h.grid().HeadingColor(2), THozFrm::ActiveHeadingColor());
    QCOMPARE(h.grid().HeadingColor(1), THozFrm::HeadingColor());
    QCOMPARE(h.f().hoz_del->toolTip(), QStringLiteral("Удалить теплицу"));

    h.Click(3, QStringLiteral("Перец сладкий"));
    QCOMPARE(h.f().SelectedHozRow(3), 2);
    // A culture can be deleted (unlinked) but not renamed, so rename stays off in column 3.
    QVERIFY(h.f().hoz_del->isEnabled() && !h.f().hoz_rename->isEnabled());

    // An empty culture cell only makes the column active; "Удалить" has nothing there to delete.
    h.f().OnCellClicked(3, 3);
    QCOMPARE(h.f().ActiveHozCol, 3);
    QCOMPARE(h.f().SelectedHozRow(3), 2);
    QVERIFY(!h.f().hoz_del->isEnabled());
    h.Click(3, QStringLiteral("Баклажан"));
    QVERIFY(h.f().hoz_del->isEnabled());

    // Another department: its greenhouses, the culture column hidden, the grid as long as its lists.
    h.Click(1, QStringLiteral("Рассадный цех"));
    QCOMPARE(h.Column(2), QStringList{"Рассадная 1"});
    QVERIFY(!h.grid().ColVisible(3));
    // The grid is as long as the longest shown column, here the three departments.
    QCOMPARE(h.grid().Rows(), 3);
    h.Click(2, QStringLiteral("Рассадная 1"));
    QCOMPARE(h.Column(3), (QStringList{"Огурец", "Перец сладкий", "Салат", "Томат"}));
    // Four cultures of Рассадная 1 lengthen the grid to 4 rows.
    QCOMPARE(h.grid().Rows(), 4);
    QVERIFY(h.messages.isEmpty());

    // A click on an empty greenhouse cell leaves no greenhouse selected: delete and rename off.
    h.Click(1, QStringLiteral("Рассадный цех"));
    // Row 3 lies past the only greenhouse of Рассадный цех.
    h.f().OnCellClicked(2, 3);
    QCOMPARE(h.f().SelectedHozRow(2), 0);
    QVERIFY(!h.f().hoz_del->isEnabled() && !h.f().hoz_rename->isEnabled());
}

// A grower without a mouse: the arrows move, Space chooses as a click does, and "Удалить" in the
// culture column follows the cell the arrows reached.
void TestHozForm::keyboardChoosesAsAClickDoes()
{
    HozFixture h;
    TsGrid &grid = h.grid();
    grid.setFocus();
    // SetCurrentCell takes the column first, then the row. The arrows start from the first
    // department.
    grid.SetCurrentCell(1, 1);
    const auto press = [&grid](Qt::Key key) { QTest::keyClick(&grid, key); };
    // Down reaches row 2, Рассадный цех, and Space selects it as a click would.
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    // RowOf finds the row by its text, so the check does not depend on sort order.
    QCOMPARE(h.f().SelectedHozRow(1), h.RowOf(1, QStringLiteral("Рассадный цех")));
    QCOMPARE(h.Column(2), QStringList{"Рассадная 1"});
    QVERIFY(h.f().hoz_del->isEnabled() && h.f().hoz_rename->isEnabled());

    press(Qt::Key_Up);
    press(Qt::Key_Space);
    QCOMPARE(h.Column(2), (QStringList{"Теплица 1", "Теплица 2", "Теплица 3"}));
    // Right moves to the greenhouse column at row 1. Two presses of Down reach row 3, Теплица 3.
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    QCOMPARE(h.f().SelectedHozRow(2), 3);
    QCOMPARE(h.Column(3), (QStringList{"Баклажан", "Перец сладкий"}));

    // The empty cell under the cultures: chosen as a click chooses it, nothing there to delete.
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    QCOMPARE(h.f().ActiveHozCol, 3);
    grid.CancelEdit(); // the list a new culture is picked from, opened as by a click
    QVERIFY(!h.f().hoz_del->isEnabled());
    // Up moves to row 2 without Space, and delete follows the current cell even without a click.
    press(Qt::Key_Up);
    QCOMPARE(grid.Cell(3, grid.CurrentRow()), QStringLiteral("Перец сладкий"));
    QVERIFY(h.f().hoz_del->isEnabled());
    // Back on the empty row 3, delete turns off again.
    press(Qt::Key_Down);
    QVERIFY(!h.f().hoz_del->isEnabled());
    QVERIFY(h.messages.isEmpty());
}

void TestHozForm::guardsKeepUnsavedColumns()
{
    // At most one column may hold unsaved changes, recorded in ChangedHozCol. A click that would
    // reload that column, or a column it hangs on, is refused with a message. A click on the row
    // already selected passes with no message.
    HozFixture h;
    h.Click(1, QStringLiteral("Овощной цех"));
    h.f().OnCellClicked(2, 1);
    // Setting ActiveHozCol directly makes the next add act on the greenhouse column.
    h.f().ActiveHozCol = 2;
    h.inputs << QStringLiteral("Теплица 4");
    h.f().OnClickAddHoz();
    QCOMPARE(h.f().ChangedHozCol, 2);

    h.Click(1, QStringLiteral("Цветочный цех"));
    QCOMPARE(h.messages.size(), 1);
    QVERIFY(h.messages.last().startsWith(QStringLiteral("Имеются несохраненные изменения в столбце \"Теплицы\".")));
    // The refused click leaves Овощной цех (row 1) selected.
    QCOMPARE(h.f().SelectedHozRow(1), 1);
    h.Click(1, QStringLiteral("Овощной цех")); // the selected department: nothing
    QCOMPARE(h.messages.size(), 1);

    // The one-column rule: with greenhouse changes pending, an add in the department column.
    h.f().ActiveHozCol = 1;
    h.f().OnClickAddHoz();
    QCOMPARE(h.messages.size(), 2);
    QVERIFY(h.messages.last().startsWith(QStringLiteral("Столбец \"Теплицы\": имеются несохраненные изменения.")));
    // Only the greenhouse add asked for a name; the refused department add opened no input box.
    QVERIFY(h.prompts.size() == 1);

    // Culture changes pending: a click on another greenhouse is refused, on its own row not.
    h.f().OnClickCancelAllHoz();
    QCOMPARE(h.f().ChangedHozCol, 0);
    h.Click(2, QStringLiteral("Теплица 1"));
    h.f().ActiveHozCol = 3;
    // A culture add needs no typed name, so h.inputs is not fed here.
    h.f().OnClickAddHoz();
    QCOMPARE(h.f().ChangedHozCol, 3);
    // A click on the greenhouse already selected reloads nothing and passes without a message.
    h.Click(2, QStringLiteral("Теплица 1"));
    QCOMPARE(h.messages.size(), 2);
    h.Click(2, QStringLiteral("Теплица 2"));
    QCOMPARE(h.messages.size(), 3);
    QVERIFY(h.messages.last().contains(QStringLiteral("\"Культуры\"")));
    // HozCommitted stays false because nothing reached the database.
    QVERIFY(!h.f().HozCommitted);
}

// One edit in one column, on the sample farm: Овощной цех selected, then, for the greenhouse and
// culture columns, Теплица 2 selected.
void TestHozForm::editsMoveCellsAndButtons_data()
{
    // Cell states seen in these cases are 1 for new, 2 for marked deleted, 3 for renamed and 0 for
    // stored as read.
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("action");   // add, rename, delete
    QTest::addColumn<QString>("target");   // the entry acted on (empty: none)
    QTest::addColumn<QString>("typed");    // what the input box is given
    QTest::addColumn<QString>("shown");    // the text of the entry's cell afterwards
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("questions");    // delete questions asked
    QTest::addColumn<bool>("rightHidden"); // the columns right of it hidden afterwards
    QTest::addColumn<bool>("delEnabled");
    QTest::addColumn<bool>("renameEnabled");

    QTest::newRow("add department") << 1 << "add" << "" << "Новый цех" << "Новый цех" << 1 << 0 << true << false << false;
    QTest::newRow("add greenhouse") << 2 << "add" << "" << "Теплица 9" << "Теплица 9" << 1 << 0 << true << false << false;
    // A culture add fills in the first culture by name that Теплица 2 lacks, Баклажан, with no
    // input box.
    QTest::newRow("add culture") << 3 << "add" << "" << "" << "Баклажан" << 1 << 0 << false << false << false;
    // A rename keeps the row selected, so delete and rename stay on and the columns to the right
    // stay shown.
    QTest::newRow("rename department") << 1 << "rename" << "Овощной цех" << "Овощи" << "Овощи" << 3 << 0 << false << true << true;
    QTest::newRow("rename greenhouse") << 2 << "rename" << "Теплица 2" << "Теплица 2а" << "Теплица 2а" << 3 << 0 << false << true << true;
    // Deleting a stored entry that has dependents asks one question. The cell keeps its text and
    // shows it as deleted.
    QTest::newRow("delete department with greenhouses") << 1 << "delete" << "Овощной цех" << "" << "Овощной цех" << 2 << 1 << true << false << false;
    QTest::newRow("delete greenhouse with cultures") << 2 << "delete" << "Теплица 2" << "" << "Теплица 2" << 2 << 1 << true << false << false;
    // Deleting a culture link asks a question too, even though only the link goes.
    QTest::newRow("delete culture") << 3 << "delete" << "Огурец" << "" << "Огурец" << 2 << 1 << true << false << false;
}

void TestHozForm::editsMoveCellsAndButtons()
{
    QFETCH(int, col);
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(QString, typed);
    HozFixture h;
    h.Click(1, QStringLiteral("Овощной цех"));
    if (col >= 2)
        h.Click(2, QStringLiteral("Теплица 2"));
    if (!target.isEmpty())
        h.Click(col, target);
    else
        h.f().OnCellClicked(col, col == 3 ? 3 : 1); // the culture column: an empty cell
    if (!typed.isEmpty())
        h.inputs << typed;

    if (action == QLatin1String("add"))
        h.f().OnClickAddHoz();
    else if (action == QLatin1String("rename"))
        h.f().OnClickRenameHoz();
    else
        h.f().OnClickDelHoz();

    QFETCH(QString, shown);
    // The entry is found by the text it shows afterwards; 0 means not found, and the failure lists
    // the column.
    const int row = h.RowOf(col, shown);
    QVERIFY2(row > 0, qPrintable(h.Column(col).join(',')));
    QTEST(h.f().HozCellState(col, row), "state");
    QTEST(int(h.messages.size()), "questions");
    const QFont font = h.grid().CellFont(col, row);
    const int state = h.f().HozCellState(col, row);
    // Bold marks new and renamed entries.
    QCOMPARE(font.bold(), state == 1 || state == 3);
    // Deleted entries take DeletedTextColor and other changed ones black. Stored, unchanged ones
    // keep the default colour.
    QCOMPARE(h.grid().CellTextColor(col, row),
             state == 2 ? THozFrm::DeletedTextColor() : state == 0 ? QColor() : QColor(Qt::black));
    // A new department or greenhouse gets key -1 in its hidden key column, three columns to the
    // right.
    if (state == 1 && col < 3)
        QCOMPARE(h.grid().Cell(col + 3, row), QStringLiteral("-1"));
    if (state == 1 && col == 3)
        QVERIFY(!h.grid().CellReadOnly(3, row)); // the new culture cell opens its list
    QCOMPARE(h.f().ChangedHozCol, col);
    QVERIFY(h.f().hoz_commit->isEnabled() && h.f().hoz_cancel->isEnabled());
    QVERIFY(h.f().hoz_add->isEnabled());
    QFETCH(bool, rightHidden);
    if (col < 3)
        QCOMPARE(!h.grid().ColVisible(col + 1), rightHidden);
    QTEST(h.f().hoz_del->isEnabled(), "delEnabled");
    QTEST(h.f().hoz_rename->isEnabled(), "renameEnabled");
    // After a rename the row stays selected. An add or delete leaves the column with no selection.
    QCOMPARE(h.f().SelectedHozRow(col), action == QLatin1String("rename") ? row : 0);

    // Cancel all drops the change and keeps the selection above the changed column.
    h.f().OnClickCancelAllHoz();
    QCOMPARE(h.f().ChangedHozCol, 0);
    QVERIFY(!h.f().hoz_commit->isEnabled());
    // Cancel all keeps the department selected unless the department column itself held the
    // change.
    QCOMPARE(h.f().SelectedHozRow(1), col == 1 ? 0 : 1);
    if (col == 3)
        QCOMPARE(h.Column(3), (QStringList{"Огурец", "Томат"}));
    QVERIFY(!h.f().HozCommitted);
}

void TestHozForm::inputBoxAsksAgain_data()
{
    // "typed" lists the answers in order, and running out of answers acts as a cancel. "prompts"
    // lists each prompt shown, because the box asks again with a reason until it gets a valid name
    // or a cancel.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QString>("result"); // the department's name afterwards, empty: nothing added

    const QString ask = QStringLiteral("Введите название нового подразделения:");
    const QString askNew = QStringLiteral("Введите новое название:");
    // 20 characters are accepted; a 21st makes the box ask again with the limit appended.
    const QString twenty = QStringLiteral("Ц").repeated(20);
    QTest::newRow("20 characters") << "add" << QStringList{twenty} << QStringList{ask} << twenty;
    QTest::newRow("21 characters asked again")
        << "add" << QStringList{twenty + "ц", "Ц"}
        << QStringList{ask, ask + "\n(не более 20 символов)"} << "Ц";
    QTest::newRow("a shown name asked again")
        << "add" << QStringList{"Рассадный цех", "Цех 4"}
        << QStringList{ask, "(Рассадный цех уже существует)\n" + ask} << "Цех 4";
    // Letter case counts, so a name differing only in case is new.
    QTest::newRow("letter case differs") << "add" << QStringList{"рассадный цех"} << QStringList{ask}
                                          << "рассадный цех";
    QTest::newRow("cancel adds nothing") << "add" << QStringList{} << QStringList{ask} << "";
    // An empty answer asks again with no reason. A name already shown asks again with the reason
    // in front.
    QTest::newRow("rename asks again until new")
        << "rename" << QStringList{"", "Цветочный цех", "Овощи"}
        << QStringList{askNew, askNew, "(Цветочный цех уже существует)\n" + askNew} << "Овощи";
    // Renaming to the name the entry already has ends with no change and no second prompt.
    QTest::newRow("rename to the same name") << "rename" << QStringList{"Овощной цех"}
                                              << QStringList{askNew} << "";
    QTest::newRow("rename cancelled") << "rename" << QStringList{} << QStringList{askNew} << "";
    // Names as the database compares them: trailing blanks do not count.
    QTest::newRow("a shown name with a trailing blank asked again")
        << "add" << QStringList{"Рассадный цех ", "Цех 4"}
        << QStringList{ask, "(Рассадный цех уже существует)\n" + ask} << "Цех 4";
    QTest::newRow("blanks only asked again")
        << "add" << QStringList{"   ", "Цех 4"} << QStringList{ask, ask} << "Цех 4";
    // Blanks around a name are dropped before it is stored.
    QTest::newRow("blanks around dropped") << "add" << QStringList{"  Цех 4 "} << QStringList{ask}
                                           << "Цех 4";
    // After trimming, this rename equals the current name, so nothing changes.
    QTest::newRow("rename adding a blank changes nothing")
        << "rename" << QStringList{"Овощной цех  "} << QStringList{askNew} << "";
    // Characters the database cannot hold, named before anything is sent.
    QTest::newRow("characters the database cannot hold asked again")
        << "add" << QStringList{"Jalapeño 辣椒", "Цех 4"}
        << QStringList{ask, "База данных не может хранить эти знаки, замените их: «ñ», «辣», «椒»\n" + ask}
        << "Цех 4";
    QTest::newRow("rename to characters the database cannot hold")
        << "rename" << QStringList{"Овощи ✓", "Овощи"}
        << QStringList{askNew, "База данных не может хранить эти знаки, замените их: «✓»\n" + askNew}
        << "Овощи";
    // Pasted line breaks and invisible characters, named by their code.
    const QString noBreaks = QStringLiteral(
        "В названии не может быть разрывов строк, табуляций и невидимых знаков, уберите знак: ");
    // A line break is not trimmed the way blanks are: it is refused and named by its code point.
    QTest::newRow("a pasted line break asked again")
        << "add" << QStringList{"Цех\n4", "Цех 4"} << QStringList{ask, noBreaks + "U+000A\n" + ask}
        << "Цех 4";
    // In "\r\n" only the first offending character, U+000D, is named.
    QTest::newRow("a line break at the end asked again, not cut")
        << "add" << QStringList{"Цех 4\r\n", "Цех 4"}
        << QStringList{ask, noBreaks + "U+000D\n" + ask} << "Цех 4";
    QTest::newRow("rename to a name with an invisible character")
        << "rename" << QStringList{"Овощи\u200B", "Овощи"}
        << QStringList{askNew, noBreaks + "U+200B\n" + askNew} << "Овощи";
}

void TestHozForm::inputBoxAsksAgain()
{
    QFETCH(QString, action);
    QFETCH(QStringList, typed);
    QFETCH(QString, result);
    HozFixture h;
    h.inputs = typed;
    if (action == QLatin1String("add")) {
        h.f().OnCellClicked(1, 1); // a department selected: the greenhouse column shown
        h.f().OnClickAddHoz();
        QCOMPARE(h.captions.value(0), QStringLiteral("Добавление подразделения"));
        // Adding a department clears the department selection, so the greenhouse column is hidden
        // again.
        QVERIFY(!h.grid().ColVisible(2));
        QCOMPARE(h.f().SelectedHozRow(1), 0);
        // The new department is appended as row 4; it is not sorted in until a commit reloads the
        // grid.
        QCOMPARE(h.grid().Rows(), result.isEmpty() ? 3 : 4);
        if (!result.isEmpty())
            QCOMPARE(h.grid().Cell(1, 4), result);
    } else {
        h.Click(1, QStringLiteral("Овощной цех"));
        h.f().OnClickRenameHoz();
        QCOMPARE(h.captions.value(0), QStringLiteral("Переименование подразделения"));
        QCOMPARE(h.grid().Cell(1, 1), result.isEmpty() ? QStringLiteral("Овощной цех") : result);
        // When a rename ends without a change, the cell stays in state 0.
        QCOMPARE(h.f().HozCellState(1, 1), result.isEmpty() ? 0 : 3);
        QVERIFY(h.grid().ColVisible(2)); // a rename hides nothing
    }
    QTEST(h.prompts, "prompts");
    // ChangedHozCol and the commit button follow whether anything changed.
    QCOMPARE(h.f().ChangedHozCol, result.isEmpty() ? 0 : 1);
    QCOMPARE(h.f().hoz_commit->isEnabled(), !result.isEmpty());
}

void TestHozForm::deletingNewEntriesMovesThoseBelowUp()
{
    // Deleting an entry that was never stored removes its row without a question. The rows below
    // move up with their hidden keys and states.
    HozFixture h;
    h.Click(1, QStringLiteral("Рассадный цех"));
    h.Click(2, QStringLiteral("Рассадная 1"));
    h.f().OnCellClicked(3, 1);
    for (int i = 0; i < 2; ++i)
        h.f().OnClickAddHoz(); // Баклажан, Роза
    QCOMPARE(h.Column(3), (QStringList{"Огурец", "Перец сладкий", "Салат", "Томат", "Баклажан", "Роза"}));
    // Роза's culture key sits in hidden column 6 of row 6.
    const QString rozaId = h.grid().Cell(6, 6);

    // Row 5 is Баклажан, the first of the two added cultures.
    h.grid().SetCurrentCell(3, 5);
    h.f().OnClickDelHoz(); // never stored: nothing to ask
    QVERIFY(h.messages.isEmpty());
    QCOMPARE(h.Column(3), (QStringList{"Огурец", "Перец сладкий", "Салат", "Томат", "Роза"}));
    // Роза moved up to row 5 carrying its key, its new state and its editable cell.
    QCOMPARE(h.grid().Cell(6, 5), rozaId);
    QCOMPARE(h.f().HozCellState(3, 5), 1);
    QVERIFY(!h.grid().CellReadOnly(3, 5));
    QCOMPARE(h.f().ChangedHozCol, 3);

    // The commit links exactly the culture shown.
    h.f().OnClickCommitHoz();
    // Five links are stored: the four already there plus Роза.
    QCOMPARE(h.Rows("select c.name_culture from t_tepl_cult tc join t_culture c on c.id_culture = tc.id_culture"
                    " join t_teplic t on t.id_teplic = tc.id_teplic where t.name_teplic = 'Рассадная 1'"
                    " order by 1").size(), 5);
    // The reload after the commit puts the cultures in name order.
    QCOMPARE(h.Column(3), (QStringList{"Огурец", "Перец сладкий", "Роза", "Салат", "Томат"}));

    // Deleting the only new entry leaves nothing pending; a new department goes with its row.
    h.f().OnCellClicked(1, 1);
    h.inputs << QStringLiteral("Цех 4");
    h.f().OnClickAddHoz();
    QCOMPARE(h.grid().Rows(), 4);
    h.f().OnCellClicked(1, 4);
    // Row 4 is the new department. Deleting it removes the row, not just marks it.
    h.f().OnClickDelHoz();
    QCOMPARE(h.grid().Rows(), 3);
    // With the only pending entry gone, nothing is left to commit or cancel.
    QCOMPARE(h.f().ChangedHozCol, 0);
    QVERIFY(!h.f().hoz_commit->isEnabled() && !h.f().hoz_cancel->isEnabled());
    QVERIFY(h.messages.isEmpty());
}

void TestHozForm::renamesBeforeTheCommit()
{
    HozFixture h;
    h.Click(1, QStringLiteral("Цветочный цех"));
    h.Click(2, QStringLiteral("Теплица 5"));
    // A renamed stored greenhouse marked deleted shows its stored name and gives a delete only.
    h.inputs << QStringLiteral("Теплица 5а");
    // The grid holds Теплица 5 in row 1 and Теплица 6 in row 2.
    h.f().OnClickRenameHoz();
    QCOMPARE(h.f().HozCellState(2, 1), 3);
    // Deleting a renamed stored entry brings back its stored name and turns it to state 2.
    h.f().OnClickDelHoz();
    QCOMPARE(h.grid().Cell(2, 1), QStringLiteral("Теплица 5"));
    QCOMPARE(h.f().HozCellState(2, 1), 2);
    // A new greenhouse renamed stays new; its insert carries the new name.
    h.f().OnCellClicked(2, 3);
    h.inputs << QStringLiteral("Теплица 7");
    h.f().OnClickAddHoz();
    h.f().OnCellClicked(2, 3);
    h.inputs << QStringLiteral("Теплица 8");
    // Renaming an entry that was never stored keeps state 1, and its insert carries the newer
    // name.
    h.f().OnClickRenameHoz();
    QCOMPARE(h.grid().Cell(2, 3), QStringLiteral("Теплица 8"));
    QCOMPARE(h.f().HozCellState(2, 3), 1);
    QVERIFY(h.grid().CellFont(2, 3).bold());
    h.f().OnClickCommitHoz();
    QCOMPARE(h.Column(2), (QStringList{"Теплица 6", "Теплица 8"}));
    // The deleted greenhouse, its discarded new name and the superseded new name are all absent
    // from the database.
    QCOMPARE(h.Count("select count(*) from t_teplic where name_teplic in ('Теплица 5', 'Теплица 5а', 'Теплица 7')"), 0);
}

void TestHozForm::commitStoresEachKindAndReloads()
{
    HozFixture h;
    // Row 3 is Цветочный цех. ActiveHozCol 1 makes both adds act on departments, which take the
    // two answers queued next.
    h.f().OnCellClicked(1, 3);
    h.f().ActiveHozCol = 1;
    h.inputs << QStringLiteral("Ягодный цех") << QStringLiteral("Цех 'Север'");
    h.f().OnClickAddHoz();
    h.f().OnClickAddHoz();
    h.f().OnClickCommitHoz();
    QVERIFY(h.f().HozCommitted);
    // The reload sorts by name, so Цех 'Север' comes before Ягодный цех.
    QCOMPARE(h.Column(1), (QStringList{"Овощной цех", "Рассадный цех", "Цветочный цех", "Цех 'Север'", "Ягодный цех"}));
    // After the reload, every entry is back in state 0.
    QCOMPARE(h.f().HozCellState(1, 5), 0);
    QVERIFY(!h.f().hoz_commit->isEnabled() && !h.f().hoz_del->isEnabled());

    // Greenhouses of the new department; afterwards it stays selected, no greenhouse selected.
    h.Click(1, QStringLiteral("Ягодный цех"));
    h.f().OnCellClicked(2, 1);
    h.inputs << QStringLiteral("Малинник") << QStringLiteral("Клубничник");
    h.f().OnClickAddHoz();
    h.f().OnClickAddHoz();
    // The caption of a greenhouse add names the department it goes into.
    QCOMPARE(h.captions.last(), QStringLiteral("Добавление теплицы в Ягодный цех"));
    h.f().OnClickCommitHoz();
    QCOMPARE(h.f().SelectedHozRow(1), h.RowOf(1, QStringLiteral("Ягодный цех")));
    QCOMPARE(h.Column(2), (QStringList{"Клубничник", "Малинник"}));
    // After the commit the department stays selected, no greenhouse is selected, and the
    // greenhouse column stays active.
    QCOMPARE(h.f().SelectedHozRow(2), 0);
    QCOMPARE(h.f().ActiveHozCol, 2);
    QCOMPARE(h.grid().HeadingColor(2), THozFrm::ActiveHeadingColor());

    // A culture for a greenhouse, a rename of the other greenhouse.
    h.Click(2, QStringLiteral("Малинник"));
    h.f().OnCellClicked(3, 1);
    // The culture add takes the first unlinked culture, Баклажан.
    h.f().OnClickAddHoz();
    h.f().OnClickCommitHoz();
    QCOMPARE(h.f().SelectedHozRow(2), h.RowOf(2, QStringLiteral("Малинник")));
    QCOMPARE(h.Column(3), QStringList{"Баклажан"});
    QCOMPARE(h.f().ActiveHozCol, 3);
    h.Click(2, QStringLiteral("Клубничник"));
    h.inputs << QStringLiteral("Земляничник");
    h.f().OnClickRenameHoz();
    h.f().OnClickCommitHoz();

    // The left joins give an empty culture for a greenhouse with no link.
    QCOMPARE(h.Rows("select t.name_teplic, coalesce(c.name_culture, '') from t_teplic t"
                    " join t_ceh d on d.id_ceh = t.id_ceh"
                    " left join t_tepl_cult tc on tc.id_teplic = t.id_teplic"
                    " left join t_culture c on c.id_culture = tc.id_culture"
                    " where d.name_ceh = 'Ягодный цех' order by 1"),
             (QList<QStringList>{{"Земляничник", ""}, {"Малинник", "Баклажан"}}));
    // The quote is stored as typed; it is doubled only inside the SQL literal.
    QCOMPARE(h.Count("select count(*) from t_ceh where name_ceh = 'Цех ''Север'''"), 1);
}

void TestHozForm::deletesCascadeInTheDatabase()
{
    HozFixture h;
    // A saved calculation of Теплица 2 (Овощной цех) growing Огурец.
    h.Exec(QStringLiteral(
        "insert into t_arch (name_arch, id_ceh, id_teplic, id_culture) select 'Огурец, май', t.id_ceh,"
        " t.id_teplic, c.id_culture from t_teplic t, t_culture c where t.name_teplic = 'Теплица 2'"
        " and c.name_culture = 'Огурец'"));
    // Level and water counts are taken before the deletes so the later checks compare differences.
    const int levels = h.Count("select count(*) from t_level");
    const int waters = h.Count("select count(*) from t_water");

    // A culture out of the list: its levels, micro levels, links and calculations go with it.
    const int row = h.f().cult_Grid->Rows() - 4; // Огурец, second by name
    QCOMPARE(h.f().cult_Grid->Cell(1, row), QStringLiteral("Огурец"));
    h.f().cult_Grid->SetCurrentCell(1, row);
    // OnDeleteCulture only asks and marks the row; the database changes at OnCommitCulture.
    h.f().OnDeleteCulture();
    QCOMPARE(h.messages.size(), 1);
    // The question counts what goes, and says that the water analyses stay.
    QCOMPARE(h.messages[0], QStringLiteral("После удаления культуры \"Огурец\" и нажатия кнопки \"Подтвердить\"\nбудут удалены также:\nуровни макроэлементов: 1\nуровни микроэлементов: 1\nкультуры теплиц: 2\nсохраненные расчеты: 1\nАнализы воды не изменятся.\nВы уверены, что хотите продолжить?"));
    h.f().OnCommitCulture();
    QVERIFY(h.f().CultureCommitted);
    QCOMPARE(h.Count("select count(*) from t_culture where name_culture = 'Огурец'"), 0);
    QCOMPARE(h.Count("select count(*) from t_level"), levels - 1);
    // No micro level is left whose culture is gone.
    QCOMPARE(h.Count("select count(*) from t_micro m where not exists (select 1 from t_culture c where c.id_culture = m.id_culture)"), 0);
    QCOMPARE(h.Count("select count(*) from t_arch"), 0);
    QCOMPARE(h.Count("select count(*) from t_water"), waters);

    // A department: its greenhouses, their links and calculations go; levels and analyses stay.
    const int levelsLeft = h.Count("select count(*) from t_level");
    h.Exec(QStringLiteral(
        "insert into t_arch (name_arch, id_ceh, id_teplic, id_culture) select 'Томат, июнь', t.id_ceh,"
        " t.id_teplic, c.id_culture from t_teplic t, t_culture c where t.name_teplic = 'Теплица 1'"
        " and c.name_culture = 'Томат'"));
    h.Click(1, QStringLiteral("Овощной цех"));
    // Answer 2 declines, so the department stays in state 0 and its greenhouses stay shown.
    h.messageAnswers << 2; // declined first: nothing changes
    h.f().OnClickDelHoz();
    QCOMPARE(h.f().HozCellState(1, 1), 0);
    QCOMPARE(h.f().ChangedHozCol, 0);
    QVERIFY(h.grid().ColVisible(2));
    // With no answer queued, this second question lets the delete go ahead.
    h.f().OnClickDelHoz();
    QCOMPARE(h.messages.size(), 3);
    QCOMPARE(h.messages[2], QStringLiteral("После удаления \"Овощной цех\" и нажатия кнопки \"Подтвердить\"\nбудут удалены также:\nтеплицы: 3\nкультуры теплиц: 4\nсохраненные расчеты: 1\nСписок культур, уровни и анализы воды не изменятся.\nВы уверены, что хотите продолжить?"));
    h.f().OnClickCommitHoz();
    QCOMPARE(h.Column(1), (QStringList{"Рассадный цех", "Цветочный цех"}));
    // Two greenhouses whose names begin with "Теплица " remain in Цветочный цех.
    QCOMPARE(h.Count("select count(*) from t_teplic where name_teplic starting with 'Теплица '"), 2);
    QCOMPARE(h.Count("select count(*) from t_tepl_cult tc where not exists (select 1 from t_teplic t where t.id_teplic = tc.id_teplic)"), 0);
    QCOMPARE(h.Count("select count(*) from t_arch"), 0);
    QCOMPARE(h.Count("select count(*) from t_tepl_cult"), 6);
    QCOMPARE(h.Count("select count(*) from t_water"), waters);
    QCOMPARE(h.Count("select count(*) from t_level"), levelsLeft);
    // The culture list shows every culture row left in the table.
    QCOMPARE(h.Count("select count(*) from t_culture"), h.f().cult_Grid->Rows());
}

void TestHozForm::duplicatesAreRefused_data()
{
    // Each entry is state:name:key. "duplicate" is the row FindDuplicateHozEntry reports for the
    // clash, or -1 for none.
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("entries"); // state:name:id
    QTest::addColumn<int>("duplicate");
    QTest::newRow("two new departments") << 1 << QStringList{"0:А:1", "1:Б:-1", "1:Б:-1"} << 2;
    QTest::newRow("renamed onto a sibling") << 2 << QStringList{"3:Т1:5", "0:Т1:6"} << 1;
    // Case differs, so there is no clash.
    QTest::newRow("differing in case") << 2 << QStringList{"1:т1:-1", "0:Т1:6"} << -1;
    // An entry marked deleted clashes with nothing.
    QTest::newRow("beside a deleted one") << 1 << QStringList{"2:А:1", "1:А:-1"} << -1;
    // A trailing blank does not make names differ.
    QTest::newRow("differing in a trailing blank") << 1 << QStringList{"0:А:1", "1:А :-1"} << 1;
    // In the culture column keys are compared, so the same culture twice clashes...
    QTest::newRow("a culture linked twice") << 3 << QStringList{"0:Томат:7", "1:Томат:7"} << 1;
    // ...while two different cultures sharing a name do not.
    QTest::newRow("two cultures of one name") << 3 << QStringList{"0:Томат:7", "1:Томат:9"} << -1;
    // Look-alikes stored already (an older database, two workstations adding at once) stop only a
    // name added or renamed to look like them.
    QTest::newRow("stored look-alikes, a new name") << 1 << QStringList{"0:А:1", "0:А :2", "1:Б:-1"} << -1;
    QTest::newRow("stored look-alikes, one renamed apart") << 2 << QStringList{"3:Т2:5", "0:Т1 :6", "0:Т1:7"} << -1;
    QTest::newRow("a culture linked twice, another added") << 3 << QStringList{"0:Томат:7", "0:Томат:7", "1:Огурец:8"} << -1;
    QTest::newRow("stored look-alikes, a new name like them") << 1 << QStringList{"0:А:1", "0:А :2", "1:А:-1"} << 2;
    QTest::newRow("stored look-alikes, one renamed like them") << 2 << QStringList{"0:Т1:5", "0:Т1 :6", "3:Т1:7"} << 2;
}

void TestHozForm::duplicatesAreRefused()
{
    QFETCH(int, col);
    QFETCH(QStringList, entries);
    QList<THozEntry> list;
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // The fourth field is the entry's 1-based row in the list.
        list.append({parts[0].toInt(), parts[1], parts[2], int(list.size()) + 1, QString()});
    }
    QTEST(FindDuplicateHozEntry(list, col), "duplicate");

    // Through the window: a greenhouse linked to one culture twice is refused before writing.
    if (col != 3 || FindDuplicateHozEntry(list, col) < 0)
        return;
    HozFixture h;
    h.Click(1, QStringLiteral("Овощной цех"));
    h.Click(2, QStringLiteral("Теплица 1"));
    h.f().OnCellClicked(3, 2);
    h.f().OnClickAddHoz();
    h.grid().SetCell(3, 2, QStringLiteral("Томат"));
    // The new cell is forced to Томат with row 1's key, so it repeats the stored link.
    h.grid().SetCell(6, 2, h.grid().Cell(6, 1));
    const int links = h.Count("select count(*) from t_tepl_cult");
    h.f().OnClickCommitHoz();
    // The commit is refused before writing: the link count is unchanged and the change stays
    // pending.
    QCOMPARE(h.messages, QStringList{"Культура 'Томат' уже существует"});
    QCOMPARE(h.Count("select count(*) from t_tepl_cult"), links);
    QCOMPARE(h.f().ChangedHozCol, 3);
}

void TestHozForm::lookAlikeStoredNamesDoNotBlockACommit_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("action"); // add, rename (to "renamed"), delete
    QTest::addColumn<QString>("target"); // the entry renamed or deleted
    QTest::addColumn<QString>("check");  // a count showing the change stored
    QTest::addColumn<int>("expected");
    QTest::newRow("departments, add") << 1 << "add" << "" << "select count(*) from t_ceh where name_ceh = 'Новый цех'" << 1;
    QTest::newRow("departments, rename") << 1 << "rename" << "Цветочный цех" << "select count(*) from t_ceh where name_ceh = 'Цветы'" << 1;
    QTest::newRow("departments, delete") << 1 << "delete" << "Цветочный цех" << "select count(*) from t_ceh where name_ceh = 'Цветочный цех'" << 0;
    QTest::newRow("greenhouses, add") << 2 << "add" << "" << "select count(*) from t_teplic where name_teplic = 'Новая теплица'" << 1;
    QTest::newRow("greenhouses, rename") << 2 << "rename" << "Теплица 3" << "select count(*) from t_teplic where name_teplic = 'Цветы'" << 1;
    QTest::newRow("greenhouses, delete") << 2 << "delete" << "Теплица 3" << "select count(*) from t_teplic where name_teplic = 'Теплица 3'" << 0;
    const QString links = QStringLiteral(
        "select count(*) from t_tepl_cult tc join t_teplic t on t.id_teplic = tc.id_teplic"
        " join t_culture c on c.id_culture = tc.id_culture where t.name_teplic = 'Теплица 2' and c.name_culture = ");
    QTest::newRow("culture links, add") << 3 << "add" << "" << links + "'Баклажан'" << 1;
    QTest::newRow("culture links, delete") << 3 << "delete" << "Томат" << links + "'Томат'" << 0;
}

void TestHozForm::lookAlikeStoredNamesDoNotBlockACommit()
{
    QFETCH(int, col);
    QFETCH(QString, action);
    QFETCH(QString, target);
    HozFixture h;
    // Stored look-alikes in every column: a department and a greenhouse whose names differ only
    // in a trailing blank, a culture linked twice to one greenhouse.
    h.Exec(QStringLiteral("insert into t_ceh (name_ceh) values ('Овощной цех ')"));
    h.Exec(QStringLiteral("insert into t_teplic (id_ceh, name_teplic) select min(id_ceh), 'Теплица 1 '"
                          " from t_ceh where name_ceh = 'Овощной цех'"));
    h.Exec(QStringLiteral("insert into t_tepl_cult (id_teplic, id_culture) select t.id_teplic, c.id_culture"
                          " from t_teplic t, t_culture c where t.name_teplic = 'Теплица 2'"
                          " and c.name_culture = 'Огурец'"));
    // FillHozForm(1) rereads the departments so the inserted look-alikes are shown.
    h.f().FillHozForm(1);
    // Four departments are shown, two of them differing only in a trailing blank.
    QCOMPARE(h.Column(1).size(), 4);
    if (col >= 2) {
        h.Click(1, QStringLiteral("Овощной цех"));
        QCOMPARE(h.Column(2).size(), 4);
        // ActiveHozCol set here makes the add act on the greenhouse column.
        h.f().ActiveHozCol = 2;
    }
    if (col == 3) {
        h.Click(2, QStringLiteral("Теплица 2"));
        QCOMPARE(h.Column(3), (QStringList{"Огурец", "Огурец", "Томат"}));
        h.f().ActiveHozCol = 3;
    }
    if (!target.isEmpty())
        h.Click(col, target);
    if (action == QLatin1String("add")) {
        // The department add and the greenhouse add each need a name. The culture add takes one
        // from the list, so its queued name stays unused.
        h.inputs << (col == 1 ? QStringLiteral("Новый цех") : QStringLiteral("Новая теплица"));
        h.f().OnClickAddHoz();
    } else if (action == QLatin1String("rename")) {
        h.inputs << QStringLiteral("Цветы");
        h.f().OnClickRenameHoz();
    } else {
        h.f().OnClickDelHoz();
    }
    QCOMPARE(h.f().ChangedHozCol, col);
    h.f().OnClickCommitHoz();
    // Only delete questions may appear. Any other message would mean the commit was refused.
    for (const QString &message : std::as_const(h.messages))
        QVERIFY2(message.startsWith(QStringLiteral("После удаления")), qPrintable(message));
    QVERIFY(h.f().HozCommitted);
    QCOMPARE(h.f().ChangedHozCol, 0);
    QFETCH(QString, check);
    QTEST(h.Count(check), "expected");
    // The look-alikes stand as they were.
    QCOMPARE(h.Count("select count(*) from t_ceh where name_ceh = 'Овощной цех'"), 2);
    if (col >= 2)
        QCOMPARE(h.Count("select count(*) from t_teplic where name_teplic = 'Теплица 1'"), 2);
}

void TestHozForm::deleteQuestionsTellWhatGoes_data()
{
    QTest::addColumn<QStringList>("setup");  // statements run before the window's grid is read
    QTest::addColumn<QStringList>("path");   // department, greenhouse, culture; the last is deleted,
                                             // "+" one added just before
    QTest::addColumn<QString>("question");   // empty: none asked
    QTest::addColumn<int>("teplics");        // rows the commit takes from t_teplic (a deleted
                                             // greenhouse's own row among them),
    QTest::addColumn<int>("links");          // from t_tepl_cult
    QTest::addColumn<int>("calcs");          // and from t_arch

    // calc inserts a saved calculation for a greenhouse and a culture given by name.
    const auto calc = [](const QString &name, const QString &teplic, const QString &culture) {
        return QStringLiteral("insert into t_arch (name_arch, id_ceh, id_teplic, id_culture) select '%1',"
                              " t.id_ceh, t.id_teplic, c.id_culture from t_teplic t, t_culture c"
                              " where t.name_teplic = '%2' and c.name_culture = '%3'")
            .arg(name, teplic, culture);
    };
    // unlink removes every culture link of Теплица 1.
    const QString unlink = QStringLiteral(
        "delete from t_tepl_cult where id_teplic = (select id_teplic from t_teplic where name_teplic = 'Теплица 1')");
    const QString asks = QStringLiteral(
        "После удаления \"%1\" и нажатия кнопки \"Подтвердить\"\nбудут удалены также:\n%2\n"
        "Список культур, уровни и анализы воды не изменятся.\nВы уверены, что хотите продолжить?");
    // Овощной цех has three greenhouses and five links; two calculations are added to it.
    QTest::newRow("department: greenhouses, their cultures, calculations")
        << QStringList{calc("Май", "Теплица 1", "Томат"), calc("Июнь", "Теплица 3", "Баклажан")}
        << QStringList{"Овощной цех"}
        << asks.arg("Овощной цех", "теплицы: 3\nкультуры теплиц: 5\nсохраненные расчеты: 2") << 3 << 5 << 2;
    QTest::newRow("department: greenhouses and their cultures")
        << QStringList{} << QStringList{"Цветочный цех"}
        << asks.arg("Цветочный цех", "теплицы: 2\nкультуры теплиц: 3") << 2 << 3 << 0;
    // A department with nothing under it is deleted without a question.
    QTest::newRow("department: nothing with it")
        << QStringList{"insert into t_ceh (name_ceh) values ('Пустой цех')"} << QStringList{"Пустой цех"}
        << "" << 0 << 0 << 0;
    QTest::newRow("greenhouse: cultures and a calculation")
        << QStringList{calc("Май", "Теплица 2", "Огурец")} << QStringList{"Овощной цех", "Теплица 2"}
        << asks.arg("Теплица 2", "культуры теплиц: 2\nсохраненные расчеты: 1") << 1 << 2 << 1;
    // Теплица 1 with no links still asks because of its calculations, and its own row counts among
    // the greenhouse rows removed.
    QTest::newRow("greenhouse: calculations, no culture")
        << QStringList{unlink, calc("Май", "Теплица 1", "Томат"), calc("Июнь", "Теплица 1", "Огурец")}
        << QStringList{"Овощной цех", "Теплица 1"}
        << asks.arg("Теплица 1", "сохраненные расчеты: 2") << 1 << 0 << 2;
    QTest::newRow("greenhouse: nothing with it")
        << QStringList{unlink} << QStringList{"Овощной цех", "Теплица 1"} << "" << 1 << 0 << 0;
    // Deleting a link removes one t_tepl_cult row, and the question says the calculations stay.
    QTest::newRow("culture link: its calculations stay")
        << QStringList{calc("Май", "Теплица 2", "Огурец")} << QStringList{"Овощной цех", "Теплица 2", "Огурец"}
        << "После удаления \"Огурец\" и нажатия кнопки \"Подтвердить\"\nкультура будет убрана только из этой "
           "теплицы;\nсписок культур, уровни, анализы воды и сохраненные расчеты не изменятся.\n"
           "Вы уверены, что хотите продолжить?" << 0 << 1 << 0;
    // A "+" entry is added just before the delete, so there is no question and nothing to remove
    // from the database.
    QTest::newRow("new department") << QStringList{} << QStringList{"+"} << "" << 0 << 0 << 0;
    QTest::newRow("new greenhouse") << QStringList{} << QStringList{"Овощной цех", "+"} << "" << 0 << 0 << 0;
    QTest::newRow("new culture link")
        << QStringList{} << QStringList{"Овощной цех", "Теплица 2", "+"} << "" << 0 << 0 << 0;
}

void TestHozForm::deleteQuestionsTellWhatGoes()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, path);
    HozFixture h;
    for (const QString &statement : std::as_const(setup))
        h.Exec(statement);
    // FillHozForm(1) rereads the departments after the setup statements.
    h.f().FillHozForm(1);
    // The length of the path gives the column the delete acts on.
    const int col = int(path.size());
    for (int c = 1; c < col; ++c)
        h.Click(c, path[c - 1]);
    if (path.last() == QLatin1String("+")) {
        h.f().ActiveHozCol = col;
        h.inputs << QStringLiteral("Новое");
        h.f().OnClickAddHoz();
        int row = 1;
        // The new entry is found by its state, 1, since its position depends on the column.
        while (h.f().HozCellState(col, row) != 1)
            ++row;
        h.f().OnCellClicked(col, row);
    } else {
        h.Click(col, path.last());
    }
    QVERIFY(h.f().hoz_del->isEnabled());
    auto count = [&](const char *table) { return h.Count(QStringLiteral("select count(*) from ") + QLatin1String(table)); };
    const int teplics = count("t_teplic");
    const int links = count("t_tepl_cult");
    const int calcs = count("t_arch");

    // OnClickDelHoz returns true when it acted on a row.
    QVERIFY(h.f().OnClickDelHoz());
    QVERIFY(h.messages.size() <= 1);
    // value(0) gives an empty text when no question was asked, which matches the empty
    // expectation.
    QTEST(h.messages.value(0), "question");
    const int asked = int(h.messages.size());
    h.f().OnClickCommitHoz();
    // No extra message after the commit shows it was not refused.
    QCOMPARE(h.messages.size(), asked); // nothing refused
    // Each count difference is the number of rows the commit removed from that table.
    QTEST(teplics - count("t_teplic"), "teplics");
    QTEST(links - count("t_tepl_cult"), "links");
    QTEST(calcs - count("t_arch"), "calcs");
}

void TestHozForm::cultureDeleteQuestionTellsWhatGoes_data()
{
    QTest::addColumn<QStringList>("setup");   // statements run before the window is read again
    QTest::addColumn<QString>("culture");     // the row of the culture list deleted
    QTest::addColumn<QString>("question");    // empty: none asked
    QTest::addColumn<QList<int>>("goes");     // rows the commit takes from t_level, t_micro,
                                              // t_tepl_cult and t_arch

    const QString calc = QStringLiteral(
        "insert into t_arch (name_arch, id_ceh, id_teplic, id_culture) select 'Май', t.id_ceh,"
        " t.id_teplic, c.id_culture from t_teplic t, t_culture c where t.name_teplic = 'Теплица 2'"
        " and c.name_culture = 'Огурец'");
    // level inserts a bare level row for a culture given by name into the named table.
    const auto level = [](const char *table, const QString &culture) {
        return QStringLiteral("insert into %1 (id_culture) select id_culture from t_culture"
                              " where name_culture = '%2'").arg(QLatin1String(table), culture);
    };
    const QString asks = QStringLiteral(
        "После удаления культуры \"%1\" и нажатия кнопки \"Подтвердить\"\nбудут удалены также:\n%2\n"
        "Анализы воды не изменятся.\nВы уверены, что хотите продолжить?");
    QTest::newRow("levels, micro levels, greenhouses, a calculation")
        << QStringList{calc} << "Огурец"
        << asks.arg("Огурец", "уровни макроэлементов: 1\nуровни микроэлементов: 1\n"
                              "культуры теплиц: 2\nсохраненные расчеты: 1")
        << QList<int>{1, 1, 2, 1};
    QTest::newRow("levels only")
        << QStringList{"insert into t_culture (name_culture) values ('Дыня')", level("t_level", "Дыня"),
                       level("t_level", "Дыня")}
        << "Дыня" << asks.arg("Дыня", "уровни макроэлементов: 2") << QList<int>{2, 0, 0, 0};
    // "Томат " is a separate culture, and the question counts only rows keyed to it, not to the
    // stored Томат.
    QTest::newRow("a look-alike counts only its own rows")
        << QStringList{"insert into t_culture (name_culture) values ('Томат ')", level("t_micro", "Томат ")}
        << "Томат " << asks.arg("Томат ", "уровни микроэлементов: 1") << QList<int>{0, 1, 0, 0};
    QTest::newRow("nothing with it: no question")
        << QStringList{"insert into t_culture (name_culture) values ('Дыня')"} << "Дыня" << ""
        << QList<int>{0, 0, 0, 0};
}

void TestHozForm::cultureDeleteQuestionTellsWhatGoes()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, culture);
    HozFixture h;
    for (const QString &statement : std::as_const(setup))
        h.Exec(statement);
    // OnActivateHozForm rereads the culture list so the inserted cultures appear.
    h.f().OnActivateHozForm();
    TsGrid &list = *h.f().cult_Grid;
    int row = 1;
    while (row <= list.Rows() && list.Cell(1, row) != culture)
        ++row;
    QVERIFY(row <= list.Rows());
    list.SetCurrentCell(1, row);
    const QStringList tables{"t_level", "t_micro", "t_tepl_cult", "t_arch"};
    auto counts = [&] {
        QList<int> n;
        for (const QString &table : tables)
            n << h.Count(QStringLiteral("select count(*) from ") + table);
        return n;
    };
    const QList<int> before = counts();

    h.f().OnDeleteCulture();
    // A deleted culture row is hidden until the commit.
    QVERIFY(!list.RowVisible(row));
    QVERIFY(h.messages.size() <= 1);
    QTEST(h.messages.value(0), "question");
    const int asked = int(h.messages.size());
    h.f().OnCommitCulture();
    QCOMPARE(h.messages.size(), asked); // nothing refused
    QVERIFY(h.f().CultureCommitted);
    const QList<int> after = counts();
    QList<int> goes;
    for (int i = 0; i < tables.size(); ++i)
        goes << before[i] - after[i];
    QTEST(goes, "goes");
}

void TestHozForm::refusedCommitStoresNothing_data()
{
    QTest::addColumn<QString>("editor");
    QTest::newRow("organisation grid") << "hoz";
    QTest::newRow("culture list") << "culture";
}

void TestHozForm::refusedCommitStoresNothing()
{
    QFETCH(QString, editor);
    HozFixture h;
    const bool hoz = editor == QLatin1String("hoz");
    // The database takes the first entry and refuses the second.
    h.Exec(hoz ? QStringLiteral("alter table t_ceh add constraint ck_test check (name_ceh <> 'Сбой')")
               : QStringLiteral("alter table t_culture add constraint ck_test check (name_culture <> 'Сбой')"));
    const QString table = hoz ? QStringLiteral("t_ceh") : QStringLiteral("t_culture");
    const int before = h.Count("select count(*) from " + table);
    if (hoz) {
        h.inputs << QStringLiteral("Альфа") << QStringLiteral("Сбой");
        h.f().OnClickAddHoz();
        h.f().OnClickAddHoz();
        h.f().OnClickCommitHoz();
        // Both new departments stay after the three stored ones, still in state 1.
        QCOMPARE(h.Column(1).mid(3), (QStringList{"Альфа", "Сбой"}));
        QCOMPARE(h.f().HozCellState(1, 4), 1);
        QCOMPARE(h.f().HozCellState(1, 5), 1);
        QCOMPARE(h.f().ChangedHozCol, 1);
        QVERIFY(h.f().hoz_commit->isEnabled());
        QVERIFY(!h.f().HozCommitted);
    } else {
        TsGrid &list = *h.f().cult_Grid;
        for (const QString &name : {QStringLiteral("Альфа"), QStringLiteral("Сбой")}) {
            h.f().OnAddCulture();
            list.SetCell(1, list.Rows(), name);
        }
        h.f().OnCommitCulture();
        // Six stored cultures plus the two new ones make 8 rows.
        QCOMPARE(list.Rows(), 8);
        QCOMPARE(list.Cell(1, 8), QStringLiteral("Сбой"));
        // Альфа's row keeps tag 1, so it still counts as new.
        QCOMPARE(list.CellTag(1, 7), 1);
        QVERIFY(h.f().cult_commit->isEnabled());
        QVERIFY(!h.f().CultureCommitted);
    }
    // Альфа is not stored either: the commit stores all of its rows or none.
    QCOMPARE(h.Count("select count(*) from " + table), before);
    QCOMPARE(h.messages.size(), 1);
    // The message names the refused entry and its row.
    QVERIFY2(h.messages[0].startsWith(QStringLiteral("Изменения не сохранены, в базе данных ничего не изменилось.\n\"Сбой\" (строка ")),
             qPrintable(h.messages[0]));
    // No transaction is left open after the refusal.
    QVERIFY(!MainFrm->TransactionRw.InTransaction());
}

void TestHozForm::cultureComboTakesAChoiceOnce()
{
    HozFixture h;
    // The window is shown so the grid can open its combo editor.
    h.f().show();
    h.Click(1, QStringLiteral("Овощной цех"));
    h.Click(2, QStringLiteral("Теплица 2"));
    h.f().OnCellClicked(3, 3);
    h.f().OnClickAddHoz();
    // The added culture, Баклажан, is appended as row 3.
    QCOMPARE(h.Column(3), (QStringList{"Огурец", "Томат", "Баклажан"}));

    // The list offers every culture; a culture the greenhouse already has takes the new entry out
    // again, without a question: it was never stored, nothing of the database goes.
    QVERIFY(h.grid().StartEdit(3, 3));
    auto *combo = h.grid().findChild<QComboBox *>();
    QVERIFY(combo);
    // The combo lists all six cultures, including those already linked.
    QCOMPARE(combo->count(), 6);
    QTRY_VERIFY(h.grid().CellReadOnly(3, 3)); // dropped down: this choice is the last
    QCOMPARE(h.f().ActiveHozCol, 3);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Томат")));
    // Emitting activated acts as the user's choice.
    emit combo->activated(combo->currentIndex());
    QVERIFY(h.messages.isEmpty());
    // Picking a culture already linked drops the new entry and leaves nothing pending.
    QCOMPARE(h.Column(3), (QStringList{"Огурец", "Томат"}));
    QCOMPARE(h.f().ChangedHozCol, 0);
    QVERIFY(!h.f().hoz_commit->isEnabled());

    // Another new cell: a culture not yet linked is taken with its key.
    h.f().OnCellClicked(3, 3);
    h.f().OnClickAddHoz(); // Баклажан
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the first list is gone
    QVERIFY(h.grid().StartEdit(3, 3));
    QTRY_VERIFY(h.grid().CellReadOnly(3, 3));
    combo = h.grid().findChild<QComboBox *>();
    QVERIFY(combo);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Салат")));
    emit combo->activated(combo->currentIndex());
    QCOMPARE(h.grid().Cell(3, 3), QStringLiteral("Салат"));
    // Hidden column 6 now holds Салат's own key.
    QCOMPARE(h.Count("select count(*) from t_culture where name_culture = 'Салат' and id_culture = "
                     + h.grid().Cell(6, 3)), 1);
    QCOMPARE(h.f().SelectedHozRow(3), 3);
    // After its one choice the cell is read-only, so StartEdit refuses it.
    QVERIFY(!h.grid().StartEdit(3, 3));
    h.f().OnClickCommitHoz();
    // The commit links Салат, and the reload puts the cultures in name order.
    QCOMPARE(h.Column(3), (QStringList{"Огурец", "Салат", "Томат"}));
    QVERIFY(h.messages.isEmpty());
    h.f().hide();
}

void TestHozForm::cultureLinkIsStoredUnderTheEntryPicked_data()
{
    // The twin gets key 100 and has the same name as a sample culture, or that name with a
    // trailing blank.
    QTest::addColumn<QString>("twin");   // a culture added beside one of the sample's, key 100
    QTest::addColumn<QString>("picked"); // the key of the entry picked: "twin" or "sample"
    QTest::newRow("exact duplicate, the one added") << "Салат" << "twin";
    QTest::newRow("exact duplicate, the sample's") << "Салат" << "sample";
    QTest::newRow("trailing blank, the one added") << "Салат " << "twin";
    QTest::newRow("trailing blank, the sample's") << "Салат " << "sample";
    QTest::newRow("duplicate of a culture the greenhouse has") << "Томат" << "twin";
}

void TestHozForm::cultureLinkIsStoredUnderTheEntryPicked()
{
    QFETCH(QString, twin);
    QFETCH(QString, picked);
    HozFixture h;
    h.Exec(QStringLiteral("insert into t_culture (id_culture, name_culture) values (100, '%1')").arg(twin));
    // Count returns the single value the select yields, here the sample culture's key. trimmed()
    // lets "Салат " find the sample's Салат.
    const QString sample = QString::number(h.Count(
        QStringLiteral("select id_culture from t_culture where name_culture = '%1' and id_culture <> 100")
            .arg(twin.trimmed())));
    const QString key = picked == QLatin1String("twin") ? QStringLiteral("100") : sample;
    h.f().OnActivateHozForm(); // the cultures read again
    h.f().show();
    h.Click(1, QStringLiteral("Овощной цех"));
    h.Click(2, QStringLiteral("Теплица 1")); // Томат
    h.f().OnCellClicked(3, 2);
    h.f().OnClickAddHoz(); // the first culture not linked: Баклажан
    QVERIFY(h.grid().StartEdit(3, 2));
    QTRY_VERIFY(h.grid().CellReadOnly(3, 2)); // dropped down
    auto *combo = h.grid().findChild<QComboBox *>();
    QVERIFY(combo);
    // The line is picked by key through kComboKeyRole, since twins of one name cannot be told
    // apart by text.
    const int line = combo->findData(key, TsGrid::kComboKeyRole);
    QVERIFY(line >= 0);
    combo->setCurrentIndex(line);
    emit combo->activated(line);
    // The cell's hidden key follows the line chosen.
    QCOMPARE(h.grid().Cell(6, 2), key);
    h.f().OnClickCommitHoz();
    QVERIFY(h.messages.isEmpty());
    QVERIFY(h.f().HozCommitted);
    // Exactly one link is stored, under that key.
    QCOMPARE(h.Count(QStringLiteral("select count(*) from t_tepl_cult tc join t_teplic t on t.id_teplic ="
                                    " tc.id_teplic where t.name_teplic = 'Теплица 1' and tc.id_culture = %1")
                         .arg(key)),
             1);
    h.f().hide();
}

void TestHozForm::cultureGoneMeanwhileIsNoLongerOffered()
{
    HozFixture h;
    h.f().show();
    h.Click(1, QStringLiteral("Овощной цех"));
    h.Click(2, QStringLiteral("Теплица 1"));
    h.f().OnCellClicked(3, 2);
    h.f().OnClickAddHoz(); // Баклажан
    // Deleted at another workstation after the list was read: picking it is refused, the cell
    // shows again the culture its key names, and the list no longer offers the culture.
    h.Exec(QStringLiteral("delete from t_culture where name_culture = 'Салат'"));
    QVERIFY(h.grid().StartEdit(3, 2));
    QTRY_VERIFY(h.grid().CellReadOnly(3, 2));
    auto *combo = h.grid().findChild<QComboBox *>();
    QVERIFY(combo);
    // The combo still offers Салат because its list was filled before the delete.
    QVERIFY(combo->findText(QStringLiteral("Салат")) >= 0);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Салат")));
    emit combo->activated(combo->currentIndex());
    QCOMPARE(h.messages, QStringList{"Произошла ошибка. Культура не найдена в базе данных."});
    // The refused choice puts back Баклажан with its own key.
    QCOMPARE(h.grid().Cell(3, 2), QStringLiteral("Баклажан"));
    QCOMPARE(h.Count("select count(*) from t_culture where name_culture = 'Баклажан' and id_culture = "
                     + h.grid().Cell(6, 2)), 1);
    TsComboList offered;
    // OnComboCultureInit fills the list offered for cell (3,2). After the refusal that list no
    // longer holds Салат.
    h.f().OnComboCultureInit(3, 2, offered);
    QVERIFY(!offered.Items.isEmpty());
    QVERIFY(!offered.Items.contains(QStringLiteral("Салат")));
    QStringList listed;
    // The culture list was reread as well, so Салат is gone from it too.
    for (int r = 1; r <= h.f().cult_Grid->Rows(); ++r)
        listed << h.f().cult_Grid->Cell(1, r);
    QVERIFY(!listed.contains(QStringLiteral("Салат")));
    // What the cell shows is what the commit links.
    h.f().OnClickCommitHoz();
    QCOMPARE(h.Column(3), (QStringList{"Баклажан", "Томат"}));
    h.f().hide();
}

void TestHozForm::cultureAddStopsAtTheEndOfTheCultures()
{
    HozFixture h;
    // Two cultures of one name: the one the greenhouse does not grow yet is added too.
    h.Exec(QStringLiteral("insert into t_culture (id_culture, name_culture) values (100, 'Томат')"));
    h.Click(1, QStringLiteral("Рассадный цех"));
    h.Click(2, QStringLiteral("Рассадная 1"));
    h.f().OnCellClicked(3, 1);
    h.f().OnClickAddHoz(); // Баклажан
    h.f().OnClickAddHoz(); // Роза
    h.f().OnClickAddHoz(); // the second Томат
    // Four stored cultures plus three added ones make 7 rows.
    QCOMPARE(h.Column(3).size(), 7);
    QCOMPARE(h.grid().Cell(3, 7), QStringLiteral("Томат"));
    // The added Томат carries the twin's key, 100, because the stored Томат is already linked.
    QCOMPARE(h.grid().Cell(6, 7), QStringLiteral("100"));
    QVERIFY(h.messages.isEmpty());
    // With every culture linked, the next add is refused with one message and adds no row.
    h.f().OnClickAddHoz();
    QCOMPARE(h.messages, QStringList{"Уже добавлены все имеющиеся культуры."});
    QCOMPARE(h.Column(3).size(), 7);

    // A delete where no culture is does nothing.
    h.grid().SetRows(8);
    h.grid().SetCurrentCell(3, 8);
    // OnClickDelHoz returns false there and asks nothing.
    QVERIFY(!h.f().OnClickDelHoz());
    QCOMPARE(h.messages.size(), 1);
}

void TestHozForm::addedCultureOpenedAndLeftKeepsItsKey_data()
{
    QTest::addColumn<bool>("movedUp"); // the new entry above it deleted first
    QTest::newRow("as added") << false;
    QTest::newRow("moved up by the delete of the entry above") << true;
}

// An added culture whose name another culture holds too: its list opens on its own line, and Enter
// there links that culture.
void TestHozForm::addedCultureOpenedAndLeftKeepsItsKey()
{
    QFETCH(bool, movedUp);
    HozFixture h;
    h.Exec(QStringLiteral("insert into t_culture (id_culture, name_culture) values (100, 'Томат')"));
    h.f().OnActivateHozForm(); // the cultures read again
    h.f().show();
    h.Click(1, QStringLiteral("Рассадный цех"));
    h.Click(2, QStringLiteral("Рассадная 1")); // Томат, Огурец, Перец сладкий, Салат
    h.f().OnCellClicked(3, 1);
    h.f().OnClickAddHoz(); // Баклажан
    h.f().OnClickAddHoz(); // Роза
    h.f().OnClickAddHoz(); // the second Томат
    // Four stored cultures plus three added ones put the second Томат at row 7.
    int row = 7;
    if (movedUp) {
        // Row 6 is Роза, which was never stored, so deleting it asks nothing and moves Томат up to
        // row 6.
        h.grid().SetCurrentCell(3, 6);
        QVERIFY(h.f().OnClickDelHoz()); // Роза, never stored: nothing asked
        row = 6;
    }
    QCOMPARE(h.grid().Cell(6, row), QStringLiteral("100"));
    QVERIFY(h.grid().StartEdit(3, row));
    QComboBox *combo = nullptr;
    // The check waits until the combo's popup is visible.
    QTRY_VERIFY((combo = h.grid().findChild<QComboBox *>()) && combo->view()->isVisible());
    // The popup opens on the key-100 line, not on the first Томат.
    QCOMPARE(combo->currentData(TsGrid::kComboKeyRole).toString(), QStringLiteral("100"));
    // Return in the popup confirms the current line.
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!h.grid().Editing());
    QCOMPARE(h.grid().Cell(3, row), QStringLiteral("Томат"));
    // Leaving the editor keeps key 100 rather than the key of the other Томат.
    QCOMPARE(h.grid().Cell(6, row), QStringLiteral("100"));
    h.f().OnClickCommitHoz();
    QVERIFY(h.messages.isEmpty());
    QCOMPARE(h.Count(QStringLiteral("select count(*) from t_tepl_cult tc join t_teplic t on t.id_teplic ="
                                    " tc.id_teplic where t.name_teplic = 'Рассадная 1' and tc.id_culture = 100")),
             1);
    h.f().hide();
}

void TestHozForm::cultureList()
{
    HozFixture h;
    THozFrm &f = h.f();
    TsGrid &list = *f.cult_Grid;
    // The six cultures are in name order, with Баклажан first.
    QCOMPARE(list.Rows(), 6);
    QCOMPARE(list.Cell(1, 1), QStringLiteral("Баклажан"));
    QVERIFY(f.cult_del->isEnabled() && !f.cult_commit->isEnabled());

    // Added and removed again: as if never added.
    f.OnAddCulture();
    QVERIFY(f.cult_commit->isEnabled());
    QVERIFY(!list.CellReadOnly(1, 7));
    // The new row was the current one. It goes without a question, and nothing is left pending.
    f.OnDeleteCulture();
    QCOMPARE(list.Rows(), 6);
    QVERIFY(!f.cult_commit->isEnabled() && !f.cult_cancel->isEnabled());
    QVERIFY(h.messages.isEmpty());

    // A hidden row above does not count in the row number of an empty name.
    list.SetCurrentCell(1, 1);
    f.OnDeleteCulture();
    // The row deleted is hidden, not removed, until the commit.
    QVERIFY(!list.RowVisible(1));
    f.OnAddCulture();
    f.OnCommitCulture();
    // Of seven rows one is hidden, so the empty new name is on shown row 6.
    QCOMPARE(h.messages.last(), QStringLiteral("Введите название культуры (строка 6)"));

    // A new name equal to a stored one, even one marked deleted, is refused; case differs: allowed.
    list.SetCell(1, 7, QStringLiteral("Баклажан"));
    f.OnCommitCulture();
    // Баклажан is marked deleted but still stored, so the new row clashes with it.
    QCOMPARE(h.messages.last(), QStringLiteral("Культура 'Баклажан' уже существует"));
    // Two new rows of one name are refused too.
    list.SetCell(1, 7, QStringLiteral("Дыня"));
    f.OnAddCulture();
    list.SetCell(1, 8, QStringLiteral("Дыня"));
    f.OnCommitCulture();
    QCOMPARE(h.messages.last(), QStringLiteral("Культура 'Дыня' уже существует"));
    // The refused commits stored nothing.
    QCOMPARE(h.Count("select count(*) from t_culture"), 6);
    // A change of case makes the second new name differ.
    list.SetCell(1, 8, QStringLiteral("дыня"));

    // Cancel restores the list as last read.
    f.OnCancelCulture();
    // Cancel drops the new rows and shows the deleted row again.
    QCOMPARE(list.Rows(), 6);
    QVERIFY(list.RowVisible(1));
    QVERIFY(!f.cult_commit->isEnabled());

    f.OnAddCulture();
    list.SetCell(1, 7, QStringLiteral("Дыня"));
    f.OnAddCulture();
    list.SetCell(1, 8, QStringLiteral("дыня"));
    f.OnCommitCulture();
    QVERIFY(f.CultureCommitted);
    QCOMPARE(list.Rows(), 8);
    // After the commit the list is reread, with Дыня second.
    QCOMPARE(list.Cell(1, 2), QStringLiteral("Дыня"));
    // Column 2 holds the key the new culture got.
    QVERIFY(!list.Cell(2, 2).isEmpty());
    // Names of stored cultures are read-only.
    QVERIFY(list.CellReadOnly(1, 2));
    QCOMPARE(h.Count("select count(*) from t_culture where name_culture in ('Дыня', 'дыня')"), 2);

    // The organisation grid's combo offers the new list at once.
    h.Click(1, QStringLiteral("Овощной цех"));
    h.Click(2, QStringLiteral("Теплица 1"));
    TsComboList offered;
    f.OnComboCultureInit(3, 2, offered);
    // The combo offers all eight cultures straight away, including ones the greenhouse has.
    QCOMPARE(offered.Items.size(), 8);
    QVERIFY(offered.Items.contains(QStringLiteral("Дыня")));
    // No greenhouse selected: the combo offers nothing.
    h.Click(1, QStringLiteral("Цветочный цех"));
    // Цветочный цех has no greenhouse selected, so nothing is offered.
    f.OnComboCultureInit(3, 1, offered);
    QVERIFY(offered.Items.isEmpty());
}

void TestHozForm::closingAsksWhileChangesPending()
{
    HozFixture h;
    // With nothing pending the window closes without asking.
    QVERIFY(h.f().FormCloseQuery());
    QVERIFY(h.messages.isEmpty());
    h.f().OnAddCulture();
    h.messageAnswers << 2;
    // Answer 2 declines the close, and the pending culture row stays.
    QVERIFY(!h.f().FormCloseQuery());
    QCOMPARE(h.messages.last(), QStringLiteral("Все неподтвержденные изменения будут потеряны.\nВы уверены, что хотите закрыть окно?"));
    QVERIFY(h.f().cult_commit->isEnabled());
    // With no answer queued, the question lets the close go ahead.
    QVERIFY(h.f().FormCloseQuery());
    h.f().OnCancelCulture();
    h.inputs << QStringLiteral("Цех 4");
    h.f().OnClickAddHoz();
    h.messageAnswers << 2;
    // A pending department add asks too, giving the third message.
    QVERIFY(!h.f().FormCloseQuery());
    QCOMPARE(h.messages.size(), 3);
}

// Enter typed in a grid presses no button; Enter on a button presses that one.
void TestHozForm::enterInAGridClicksNoButton()
{
    HozFixture h;
    h.f().show();
    // No button is default or auto-default; in a QDialog such a button would take Enter.
    for (QPushButton *button : h.f().findChildren<QPushButton *>())
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
    h.Click(1, QStringLiteral("Овощной цех"));
    for (TsGrid *grid : {h.f().hoz_Grid, h.f().cult_Grid, h.f().fert_Grid}) {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
    }
    // Enter in the grids opened no input box and asked no question.
    QVERIFY(h.prompts.isEmpty());  // no "Добавление подразделения"
    QVERIFY(h.messages.isEmpty()); // no delete question
    QCOMPARE(h.f().ChangedHozCol, 0);
    QVERIFY(!h.f().cult_commit->isEnabled() && !h.f().fert_Commit->isEnabled());
    // With the keyboard on a button, Enter presses it, as Space does.
    h.f().hoz_add->setFocus();
    // With focus on the add button, Enter presses it and opens its prompt.
    QTest::keyClick(h.f().hoz_add, Qt::Key_Return);
    QCOMPARE(h.prompts.size(), 1);
    h.f().hide();
}

void TestHozForm::deleteButtonsActOnAShownRow()
{
    HozFixture h;
    THozFrm &f = h.f();
    // Right after opening: each enabled "Удалить" has a row to act on.
    QVERIFY(f.cult_del->isEnabled());
    // Answer 1 accepts the question about Баклажан's dependents.
    h.messageAnswers << 1;
    f.cult_del->click();
    QCOMPARE(h.messages.size(), 1);
    QVERIFY(h.messages[0].startsWith(QStringLiteral("После удаления культуры \"Баклажан\"")));
    QVERIFY(!f.cult_Grid->RowVisible(1));
    // After the delete, the current row moves to the next shown row.
    QCOMPARE(f.cult_Grid->CurrentRow(), 2); // the next delete acts on a shown row
    QVERIFY(f.fert_Del->isEnabled());
    const QString first = f.fert_Grid->Cell(colName, 1);
    f.fert_Del->click();
    QVERIFY(!f.fert_Grid->RowVisible(1));
    QCOMPARE(f.fert_Grid->CurrentRow(), 2);
    // This second delete acts on row 2, the current row after the first.
    f.fert_Del->click();
    QVERIFY(!f.fert_Grid->RowVisible(2));
    f.fert_commitClick();
    // The first fertilizer is gone from the database after the commit.
    QCOMPARE(h.Count("select count(*) from t_fert where name_fert = '" + first + "'"), 0);
}

void TestHozForm::cultureNamesAsTheDatabaseComparesThem()
{
    HozFixture h;
    THozFrm &f = h.f();
    TsGrid &list = *f.cult_Grid;
    f.show();
    // type adds a row and types into its line editor. It then ends the edit and runs deferred
    // deletes so the editor is gone before the next row.
    auto type = [&](const QString &text) {
        f.OnAddCulture();
        auto *editor = list.findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(text);
        list.EndEdit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    type(QStringLiteral("   "));
    // A name of blanks only is stored in the cell as empty.
    QCOMPARE(list.Cell(1, 7), QString());
    f.OnCommitCulture();
    QCOMPARE(h.messages.last(), QStringLiteral("Введите название культуры (строка 7)"));
    f.OnCancelCulture();
    type(QStringLiteral("Томат "));
    // A trailing blank is trimmed as the edit ends.
    QCOMPARE(list.Cell(1, 7), QStringLiteral("Томат"));
    f.OnCommitCulture();
    QCOMPARE(h.messages.last(), QStringLiteral("Культура 'Томат' уже существует"));
    // What an earlier version of the program may have stored is compared the same way.
    list.SetCell(1, 7, QStringLiteral("Роза  "));
    f.OnCommitCulture();
    QCOMPARE(h.messages.last(), QStringLiteral("Культура 'Роза  ' уже существует"));
    f.OnCancelCulture();
    type(QStringLiteral("  Дыня "));
    f.OnCommitCulture();
    // The stored name is trimmed to four characters.
    QCOMPARE(h.Count("select count(*) from t_culture where name_culture = 'Дыня' and "
                     "char_length(name_culture) = 4"), 1);
    f.hide();
}

void TestHozForm::gridNamesWithLineBreaksAreRefused_data()
{
    QTest::addColumn<QString>("list"); // "cultures" (a new one) or "fertilizers" (a stored one)
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed"); // pasted into the cell
    QTest::addColumn<QString>("named");
    QTest::newRow("culture, line feed") << "cultures" << 1 << "Томат\nчерри" << "U+000A";
    QTest::newRow("culture, line feed at the end, not cut")
        << "cultures" << 1 << "Дыня\n" << "U+000A";
    QTest::newRow("fertilizer short name, tab")
        << "fertilizers" << int(colName) << "Бура\t2" << "U+0009";
    QTest::newRow("fertilizer full name, zero-width space")
        << "fertilizers" << int(colInfo) << "Тетраборат\u200B натрия" << "U+200B";
}

void TestHozForm::gridNamesWithLineBreaksAreRefused()
{
    QFETCH(QString, list);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, named);
    HozFixture h;
    THozFrm &f = h.f();
    f.show();
    const bool cultures = list == QLatin1String("cultures");
    TsGrid &grid = cultures ? *f.cult_Grid : *f.fert_Grid;
    const QString select = cultures ? QStringLiteral("select * from t_culture order by id_culture")
                                    : QStringLiteral("select * from t_fert order by id_fert");
    const QList<QStringList> before = h.Rows(select);
    int row = 0;
    if (cultures) {
        f.OnAddCulture();
        row = grid.Rows();
    } else {
        for (int r = 1; r <= grid.Rows() && !row; ++r)
            if (grid.Cell(colName, r) == QStringLiteral("Бура"))
                row = r;
        // colInfo is edited on fertilizer page 1, so that page is shown first.
        if (col == colInfo)
            f.ShowFertPage(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(grid.StartEdit(col, row));
    }
    auto *editor = grid.findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(typed); // pasted
    grid.EndEdit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Unlike blanks, these characters are kept, so the user sees what must be removed.
    QCOMPARE(grid.Cell(col, row), typed); // nothing cut away unseen
    if (cultures)
        f.OnCommitCulture();
    else
        f.fert_commitClick();
    QCOMPARE(h.messages.size(), 1);
    QVERIFY2(h.messages[0].endsWith(
                 QStringLiteral("В названии не может быть разрывов строк, табуляций и невидимых "
                                "знаков, уберите знак: ")
                 + named),
             qPrintable(h.messages[0]));
    // Nothing was written to the table.
    QCOMPARE(h.Rows(select), before);
    QCOMPARE(grid.Cell(col, row), typed); // still pending, to be mended
    f.hide();
}

void TestHozForm::changesMadeElsewhereAreNotOverwritten_data()
{
    QTest::addColumn<QString>("elsewhere"); // what another workstation commits meanwhile
    QTest::addColumn<QString>("here");      // what the grower commits in this window
    QTest::addColumn<QString>("check");     // a count that shows the other workstation's rows
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("told");      // how the refusal ends
    const QString changed = QStringLiteral("Эти данные только что изменены на другом рабочем месте.\n"
                                           "Изменение не сохранено: повторите его.");
    QTest::newRow("department renamed there, renamed here")
        << "update t_ceh set name_ceh = 'Овощи' where name_ceh = 'Овощной цех'"
        << "rename department" << "select count(*) from t_ceh where name_ceh = 'Овощи'" << 1 << changed;
    QTest::newRow("department deleted there, renamed here")
        << "delete from t_ceh where name_ceh = 'Овощной цех'"
        << "rename department" << "select count(*) from t_ceh" << 2 << changed;
    QTest::newRow("greenhouse renamed there, deleted here")
        << "update t_teplic set name_teplic = 'Блок 1' where name_teplic = 'Теплица 1'"
        << "delete greenhouse" << "select count(*) from t_teplic where name_teplic = 'Блок 1'" << 1 << changed;
    QTest::newRow("culture deleted there, deleted here")
        << "delete from t_culture where name_culture = 'Баклажан'"
        << "delete culture" << "select count(*) from t_culture" << 5 << changed;
    QTest::newRow("fertilizer changed there, changed here")
        << "update t_fert set price = 99 where name_fert = 'Бура'"
        << "change fertilizer" << "select count(*) from t_fert where price = 99" << 1 << changed;
    QTest::newRow("fertilizer deleted there, deleted here")
        << "delete from t_fert where name_fert = 'Бура'"
        << "delete fertilizer" << "select count(*) from t_fert where name_fert = 'Бура'" << 0 << changed;
    // A row filed under one deleted there: the database refuses it, told in the program's words.
    QTest::newRow("department deleted there, greenhouse added here")
        << "delete from t_ceh where name_ceh = 'Цветочный цех'" << "add greenhouse"
        << "select count(*) from t_ceh" << 2
        << "Подразделение, к которому относятся эти данные, удалено на другом рабочем месте.";
    QTest::newRow("greenhouse deleted there, culture linked here")
        << "delete from t_teplic where name_teplic = 'Теплица 2'" << "link culture"
        << "select count(*) from t_teplic" << 5
        << "Теплица, к которой относятся эти данные, удалена на другом рабочем месте.";
    QTest::newRow("culture deleted there, linked here")
        << "delete from t_culture where name_culture = 'Баклажан'" << "link culture"
        << "select count(*) from t_culture" << 5
        << "Культура, к которой относятся эти данные, удалена на другом рабочем месте.";
}

void TestHozForm::changesMadeElsewhereAreNotOverwritten()
{
    QFETCH(QString, elsewhere);
    QFETCH(QString, here);
    HozFixture h;
    THozFrm &f = h.f();
    if (here == "rename department" || here == "delete greenhouse")
        h.Click(1, QStringLiteral("Овощной цех"));
    if (here == "delete greenhouse")
        h.Click(2, QStringLiteral("Теплица 1"));
    if (here == "add greenhouse") {
        h.Click(1, QStringLiteral("Цветочный цех"));
        f.ActiveHozCol = 2;
    }
    if (here == "link culture") {
        h.Click(1, QStringLiteral("Овощной цех"));
        h.Click(2, QStringLiteral("Теплица 2"));
        f.OnCellClicked(3, 3);
        f.OnClickAddHoz(); // Баклажан
        QCOMPARE(f.HozCellState(3, 3), 1);
    }
    // The window read its rows; now the other workstation commits through its own connection.
    {
        // A separate connection and transaction commit the other workstation's change; leaving the
        // block closes them before this window acts.
        TDatabase other(QStringLiteral("other workstation"));
        other.SetDBName(MainFrm->LumoDB.DBName());
        other.Open();
        TTransaction tr(other);
        TQuery q(tr);
        q.SQL = QStringList{elsewhere};
        ExecQuery(q);
    }
    // Counts taken after the other change show that this window's commit adds nothing.
    const int ceh = h.Count("select count(*) from t_ceh");
    const int teplic = h.Count("select count(*) from t_teplic");
    const int cultures = h.Count("select count(*) from t_culture");
    const int ferts = h.Count("select count(*) from t_fert");
    QPushButton *commit = nullptr;
    if (here == "rename department") {
        h.inputs << QStringLiteral("Овощной цех 2");
        f.OnClickRenameHoz();
        f.OnClickCommitHoz();
        commit = f.hoz_commit;
    } else if (here == "delete greenhouse") {
        f.OnClickDelHoz();
        f.OnClickCommitHoz();
        commit = f.hoz_commit;
    } else if (here == "add greenhouse") {
        h.inputs << QStringLiteral("Теплица 7");
        f.OnClickAddHoz();
        f.OnClickCommitHoz();
        commit = f.hoz_commit;
    } else if (here == "link culture") {
        f.OnClickCommitHoz();
        commit = f.hoz_commit;
    } else if (here == "delete culture") {
        f.cult_Grid->SetCurrentCell(1, 1); // Баклажан
        f.OnDeleteCulture();
        f.OnCommitCulture();
        commit = f.cult_commit;
    } else {
        TsGrid &grid = *f.fert_Grid;
        int row = 1;
        while (grid.Cell(colName, row) != QStringLiteral("Бура"))
            ++row;
        grid.SetCurrentRow(row);
        if (here == "delete fertilizer") {
            f.fert_delClick();
        } else {
            // Starting and ending the cell edit makes the window register the price change as
            // typing would.
            f.fert_GridStartCellEdit(colPrice, row); // as typing does
            grid.SetCell(colPrice, row, QStringLiteral("12"));
            f.fert_GridEndCellEdit(colPrice, row);
        }
        f.fert_commitClick();
        commit = f.fert_Commit;
    }
    // Without a refusal the other workstation's change would have been overwritten.
    QVERIFY2(!h.messages.isEmpty(), "a row changed elsewhere was written over");
    QVERIFY2(h.messages.last().startsWith(
                 QStringLiteral("Изменения не сохранены, в базе данных ничего не изменилось.\n")),
             qPrintable(h.messages.last()));
    QFETCH(QString, told);
    QVERIFY2(h.messages.last().endsWith(told), qPrintable(h.messages.last()));
    // Nothing of the commit is stored; the change stays pending.
    QCOMPARE(h.Count("select count(*) from t_ceh"), ceh);
    QCOMPARE(h.Count("select count(*) from t_teplic"), teplic);
    QCOMPARE(h.Count("select count(*) from t_culture"), cultures);
    QCOMPARE(h.Count("select count(*) from t_fert"), ferts);
    QFETCH(QString, check);
    QTEST(h.Count(check), "expected"); // the other workstation's rows stand
    // The commit button stays enabled so the change can be repeated.
    QVERIFY(commit->isEnabled());
    if (elsewhere.contains(QLatin1String("t_culture")) && here == "link culture") {
        // Nor is the culture offered any longer.
        TsComboList offered;
        f.OnComboCultureInit(3, 3, offered);
        QVERIFY(!offered.Items.isEmpty());
        // The culture deleted elsewhere is no longer offered.
        QVERIFY(!offered.Items.contains(QStringLiteral("Баклажан")));
    }
    // The refusal leaves no transaction open.
    QVERIFY(!MainFrm->TransactionRw.InTransaction());
}

void TestHozForm::mainListsReloadOnceAfterACommit()
{
    HozFixture h;
    QList<QList<bool>> reloads;
    // ReloadMainLists is static, so it is saved here and restored at the end.
    const auto saved = THozFrm::ReloadMainLists;
    // The lambda records the three flags of each reload.
    THozFrm::ReloadMainLists = [&](bool hozDone, bool culture, bool fert) {
        reloads.append({hozDone, culture, fert});
    };
    // The respond callback runs while the window is shown modally and returns 2 as the dialog's
    // result.
    h.modal.respond = [&](QDialog &dialog) {
        if (&dialog == HozFrm) {
            HozFrm->OnActivateHozForm();
            HozFrm->OnAddCulture();
            HozFrm->cult_Grid->SetCell(1, HozFrm->cult_Grid->Rows(), QStringLiteral("Дыня"));
            HozFrm->OnCommitCulture();
        }
        return 2;
    };
    h.f().ShowOverMainWindow();
    // One reload follows the shown window, with only the culture flag set.
    QCOMPARE(reloads, (QList<QList<bool>>{{false, true, false}}));
    // A showing that commits nothing reloads nothing.
    h.modal.respond = [&](QDialog &dialog) {
        if (&dialog == HozFrm)
            HozFrm->OnActivateHozForm();
        return 2;
    };
    h.f().ShowOverMainWindow();
    // A showing that commits nothing adds no reload.
    QCOMPARE(reloads.size(), 1);
    THozFrm::ReloadMainLists = saved;
}

namespace {

void Choose(QComboBox *combo, const QString &name)
{
    // Selects the item and emits activated, as a user choice would.
    const int index = combo->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

int FertRow(const QString &name)
{
    // Returns the row in column 2 of the main fertilizer grid; a missing name gives 0.
    return RowOf(MainFrm->gb3_Grid, 2, name);
}

} // namespace

void TestHozForm::mainListsKeepTheChoiceAfterClosing()
{
    HozFixture h;
    TMainFrm &m = *MainFrm;
    Choose(m.combo_ceh, QStringLiteral("Овощной цех"));
    Choose(m.combo_teplic, QStringLiteral("Теплица 2"));
    Choose(m.combo_culture, QStringLiteral("Огурец"));
    m.gb3_Grid->SetChecked(1, FertRow(QStringLiteral("Бура")), true);
    m.gb3_Grid->SetChecked(1, FertRow(QStringLiteral("Калийная селитра")), true);
    // The row count is kept to check that exactly one fertilizer goes.
    const int ferts = m.gb3_Grid->Rows();

    // Department renamed, a culture added to the list, a ticked fertilizer deleted.
    h.InWindow([&](THozFrm &f) {
        f.OnActivateHozForm();
        h.Click(1, QStringLiteral("Овощной цех"));
        h.inputs << QStringLiteral("Овощи");
        f.OnClickRenameHoz();
        f.OnClickCommitHoz();
        f.OnAddCulture();
        f.cult_Grid->SetCell(1, f.cult_Grid->Rows(), QStringLiteral("Дыня"));
        f.OnCommitCulture();
        h.DeleteFert(QStringLiteral("Калийная селитра"));
    });
    m.bHoz->click();
    QCOMPARE(m.combo_ceh->currentText(), QStringLiteral("Овощи"));
    QCOMPARE(m.combo_teplic->currentText(), QStringLiteral("Теплица 2"));
    QCOMPARE(m.combo_culture->currentText(), QStringLiteral("Огурец"));
    // The renamed department is still one of three.
    QCOMPARE(m.combo_ceh->count(), 3);
    QCOMPARE(m.gb3_Grid->Rows(), ferts - 1);
    QCOMPARE(FertRow(QStringLiteral("Калийная селитра")), 0);
    // The tick on Бура survives the reload.
    QVERIFY(m.gb3_Grid->Checked(1, FertRow(QStringLiteral("Бура"))));

    // The chosen greenhouse deleted: the department stays chosen, no greenhouse, no culture.
    h.InWindow([&](THozFrm &f) {
        f.OnActivateHozForm();
        h.Click(1, QStringLiteral("Овощи"));
        h.Click(2, QStringLiteral("Теплица 2"));
        f.OnClickDelHoz();
        f.OnClickCommitHoz();
    });
    m.OnClickMenuHoz();
    QCOMPARE(m.combo_ceh->currentText(), QStringLiteral("Овощи"));
    QCOMPARE(m.combo_teplic->count(), 2);
    // The deleted greenhouse leaves no greenhouse selected and no cultures offered.
    QCOMPARE(m.combo_teplic->currentIndex(), -1);
    QCOMPARE(m.combo_culture->count(), 0);
    QVERIFY(m.gb3_Grid->Checked(1, FertRow(QStringLiteral("Бура"))));

    // The chosen department deleted: neither its greenhouse nor its culture stays on offer.
    Choose(m.combo_teplic, QStringLiteral("Теплица 1"));
    QVERIFY(m.combo_culture->count() > 0);
    h.InWindow([&](THozFrm &f) {
        f.OnActivateHozForm();
        h.Click(1, QStringLiteral("Овощи"));
        f.OnClickDelHoz();
        f.OnClickCommitHoz();
    });
    m.OnClickMenuHoz();
    QCOMPARE(m.combo_ceh->count(), 2);
    // With the chosen department deleted, no department, greenhouse or culture stays selected.
    QCOMPARE(m.combo_ceh->currentIndex(), -1);
    QCOMPARE(m.combo_teplic->count(), 0);
    QCOMPARE(m.combo_teplic->currentIndex(), -1);
    QCOMPARE(m.combo_culture->count(), 0);
    QCOMPARE(m.combo_culture->currentIndex(), -1);
}

namespace {

QStringList ComboTexts(const QComboBox *combo)
{
    // Returns the texts of the combo's items in order.
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QStringList FertNames()
{
    // Returns the names in column 2 of the main fertilizer grid.
    QStringList names;
    for (int r = 1; r <= MainFrm->gb3_Grid->Rows(); ++r)
        names << MainFrm->gb3_Grid->Cell(2, r);
    return names;
}

QStringList FirstColumn(const QList<QStringList> &rows)
{
    // Returns the first field of each row read from the database.
    QStringList column;
    for (const QStringList &row : rows)
        column << row.at(0);
    return column;
}

} // namespace

void TestHozForm::mainListsFollowTheDatabaseWhereSettingsCannotBeWritten_data()
{
    QTest::addColumn<bool>("departments"); // else the fertilizer set
    QTest::addColumn<bool>("writable");
    // Each kind of commit runs once with a settings file that can be written and once with one
    // that cannot.
    for (const bool writable : {true, false}) {
        const char *settings = writable ? "settings written" : "settings not writable";
        QTest::addRow("department commit, %s", settings) << true << writable;
        QTest::addRow("fertilizer commit, %s", settings) << false << writable;
    }
}

// The lists of the main window are read again after the organisation window whether or not the
// ticks of the fertilizers can be stored; a settings file that cannot be written is told after.
void TestHozForm::mainListsFollowTheDatabaseWhereSettingsCannotBeWritten()
{
    QFETCH(bool, departments);
    QFETCH(bool, writable);
    HozFixture h;
    TMainFrm &m = *MainFrm;
    Choose(m.combo_ceh, QStringLiteral("Овощной цех"));
    Choose(m.combo_teplic, QStringLiteral("Теплица 2"));
    m.gb3_Grid->SetChecked(1, FertRow(QStringLiteral("Бура")), true);
    // A path inside a folder that does not exist makes the settings file impossible to write.
    if (!writable)
        m.ConfigFile = h.folder.path() + QStringLiteral("/no-such-folder/config.ini");

    h.InWindow([&](THozFrm &f) {
        f.OnActivateHozForm();
        if (departments) {
            // The chosen department renamed, a greenhouse added to it.
            h.Click(1, QStringLiteral("Овощной цех"));
            h.inputs << QStringLiteral("Овощи");
            f.OnClickRenameHoz();
            f.OnClickCommitHoz();
            h.Click(1, QStringLiteral("Овощи"));
            f.OnCellClicked(2, 1);
            h.inputs << QStringLiteral("Теплица 9");
            f.OnClickAddHoz();
            f.OnClickCommitHoz();
        } else {
            h.DeleteFert(QStringLiteral("Калийная селитра"));
        }
    });
    m.bHoz->click();

    // The department combo lists the departments as the database sorts them by name.
    QCOMPARE(ComboTexts(m.combo_ceh),
             FirstColumn(h.Rows(QStringLiteral("select name_ceh from t_ceh order by name_ceh"))));
    QCOMPARE(m.combo_ceh->currentText(), departments ? QStringLiteral("Овощи") : QStringLiteral("Овощной цех"));
    QCOMPARE(ComboTexts(m.combo_teplic),
             FirstColumn(h.Rows(QStringLiteral("select name_teplic from t_teplic where id_ceh = %1 "
                                               "order by id_teplic")
                                    .arg(m.CehKey()))));
    QCOMPARE(m.combo_teplic->currentText(), QStringLiteral("Теплица 2"));
    QCOMPARE(FertNames(),
             FirstColumn(h.Rows(QStringLiteral("select name_fert from t_fert order by hco3, name_fert"))));
    QVERIFY(m.gb3_Grid->Checked(1, FertRow(QStringLiteral("Бура"))));

    QStringList errors;
    // Any modal dialog shown other than the window itself and its input boxes counts as an error
    // report.
    for (const ShownDialog &shown : std::as_const(h.modal.shown))
        if (shown.objectName != QLatin1String("HozFrm") && shown.objectName != QLatin1String("InputBox"))
            errors << shown.text;
    if (writable)
        QCOMPARE(errors, QStringList());
    else
        QCOMPARE(errors, QStringList{LinesForDisplay(GetMessageText(QStringLiteral("FileNotWritten"))
                                                     + QLatin1Char(' ') + m.ConfigFile)});
}

void TestHozForm::columnsKeepTheirWidthAfterAReload_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("commit"); // else "Отменить все"
    QTest::newRow("department committed") << 1 << true;
    QTest::newRow("greenhouse committed") << 2 << true;
    QTest::newRow("department cancelled") << 1 << false;
}

// A name wider than its column, added and committed (or cancelled), leaves the window as it was
// laid out when it was shown: no column widens, no group moves.
void TestHozForm::columnsKeepTheirWidthAfterAReload()
{
    QFETCH(int, col);
    QFETCH(bool, commit);
    HozFixture h;
    THozFrm &f = h.f();
    // A fixed size gives a fixed layout to compare against.
    f.resize(1024, 740);
    f.show();
    const QString wide = QStringLiteral("ЖШЩМЮ ЖШЩМЮ ЖШЩМЮ ЖШ"); // the longest a name may be
    // The name must be wider than the column's text room; otherwise nothing would be tested.
    QVERIFY(QFontMetricsF(h.grid().CellFont(col, 1)).horizontalAdvance(wide) > h.grid().ColTextRoom(col));
    h.Click(1, QStringLiteral("Овощной цех"));
    if (col == 2)
        f.OnCellClicked(2, 1);
    f.ActiveHozCol = col;
    // Widths and positions are taken before the add.
    const int width = h.grid().columnWidth(col - 1);
    const QRect grid = h.grid().geometry();
    const QRect cultures = f.gb2_cult->geometry();
    const int panel = f.HozPanel->minimumWidth();
    h.inputs << wide;
    f.OnClickAddHoz();
    if (commit) {
        f.OnClickCommitHoz();
        QVERIFY(f.HozCommitted);
        // The wide name was stored as a department or a greenhouse.
        QVERIFY(h.Rows(QStringLiteral("select name_ceh from t_ceh union select name_teplic from t_teplic"))
                    .contains(QStringList{wide}));
    } else {
        f.OnClickCancelAllHoz();
    }
    if (col == 2)
        h.Click(1, QStringLiteral("Овощной цех")); // the greenhouses shown again
    // The column width, the grid, the culture group and the panel's minimum width are all
    // unchanged.
    QCOMPARE(h.grid().columnWidth(col - 1), width);
    QCOMPARE(h.grid().geometry(), grid);
    QCOMPARE(f.gb2_cult->geometry(), cultures);
    QCOMPARE(f.HozPanel->minimumWidth(), panel);
    f.hide();
}

QTEST_MAIN(TestHozForm)
#include "TestHozForm.moc"
