/*
 * Exercises TsGrid, a table widget addressed by 1-based column and row, through its own calls, its
 * Qt model and view, and simulated keys and mouse clicks. GridFixture logs every edit, tick and
 * roll-up callback as a line in events, so tests can compare the exact order in which handlers
 * run. GridBetweenFields places a grid between two line edits in an active window to test how Tab
 * and Shift+Tab enter and leave it. The tests cover colour, read-only and font settings falling
 * from cell to row to column, writes from code that raise no handler, and the life cycle of text,
 * date and combo editors. They also cover row operations that carry their settings, translation
 * from a language file, and width and height sizing measured against font metrics.
 */
#include <QtTest>

#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolTip>
#include <QVBoxLayout>
#include <QTextLayout>

#include "platform/AppError.h"
#include "frame/ComponentKind.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "tests/support/ModalAnswers.h"

// A grid of 4 columns by 3 rows shown on screen, with every callback recorded in order.
class GridFixture
{
public:
    GridFixture()
    {
        // The sizes are set and the grid is shown before any test runs, so visualRect returns real
        // rectangles for clicks and pixel grabs.
        grid.SetCols(4);
        grid.SetRows(3);
        grid.resize(400, 200);
        grid.show();
        // cancelStart and cancelEnd are read on every call, so a test can set them after the
        // fixture is built and before it starts or ends an edit.
        grid.OnStartCellEdit = [this](int c, int r, bool &cancel) {
            events << QStringLiteral("start %1,%2").arg(c).arg(r);
            cancel = cancelStart;
        };
        // This handler logs the editor's text, not the cell's, because the cell changes only when
        // the edit ends ("edit 2,1 1.5" while Cell still holds 7).
        grid.OnCellEdit = [this](int c, int r, bool) {
            events << QStringLiteral("edit %1,%2 %3").arg(c).arg(r).arg(grid.EditText());
        };
        grid.OnEndCellEdit = [this](int c, int r, bool &cancel) {
            // Cell(c, r) already holds the new text when the end handler runs ("end 1,2 new"),
            // even when the handler then cancels and the old text is put back.
            events << QStringLiteral("end %1,%2 %3").arg(c).arg(r).arg(grid.Cell(c, r));
            cancel = cancelEnd;
        };
        grid.OnCheckChanged = [this](int c, int r) {
            events << QStringLiteral("tick %1,%2 %3").arg(c).arg(r).arg(grid.Checked(c, r));
        };
        grid.OnComboRollUp = [this](int c, int r) {
            events << QStringLiteral("rollup %1,%2 %3").arg(c).arg(r).arg(grid.Cell(c, r));
        };
    }

    // findChild returns the first QLineEdit under the grid. Tests that open a second editor
    // therefore flush the closed one first with sendPostedEvents(DeferredDelete).
    QLineEdit *Editor() { return grid.findChild<QLineEdit *>(); }

    TsGrid grid;
    QStringList events;
    bool cancelStart = false;
    bool cancelEnd = false;
};

// A grid between two fields of a shown, active window, and the keys a grower types into it.
class GridBetweenFields
{
public:
    GridBetweenFields()
    {
        // The widgets are created in the order before, grid, after, which is also Qt's default
        // focus chain, so Tab runs from before to the grid to after.
        auto *layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        before->setObjectName(QStringLiteral("before"));
        grid = new TsGrid(&window);
        after = new QLineEdit(&window);
        after->setObjectName(QStringLiteral("after"));
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
    }
    bool Show()
    {
        window.show();
        window.activateWindow();
        // Keys are sent to QApplication::focusWidget, which needs an active window. Show returns
        // false when the window did not become active, and every caller checks it with QVERIFY.
        return QTest::qWaitForWindowActive(&window);
    }
    // Types `keys` ("T" Tab, "S" Shift+Tab, "E" Enter, else the character) to whatever has the
    // keyboard; gives after each key the grid's current cell ("col,row") or the field's name.
    QString Type(const QString &keys)
    {
        QStringList seen;
        for (const QChar key : keys) {
            // Each key goes to whatever has focus at that moment: a field, the grid, or an editor
            // the previous key opened inside the grid.
            QWidget *to = QApplication::focusWidget();
            if (key == QLatin1Char('T'))
                QTest::keyClick(to, Qt::Key_Tab);
            else if (key == QLatin1Char('S'))
                QTest::keyClick(to, Qt::Key_Backtab, Qt::ShiftModifier);
            else if (key == QLatin1Char('E'))
                QTest::keyClick(to, Qt::Key_Return);
            else
                QTest::keyClick(to, key.toLatin1());
            QWidget *now = QApplication::focusWidget();
            // Focus on the grid or on any widget inside it, such as an open editor, is reported as
            // the grid's current cell. Otherwise the focused field's objectName is reported.
            seen << (now == grid || grid->isAncestorOf(now)
                         ? QStringLiteral("%1,%2").arg(grid->CurrentCol()).arg(grid->CurrentRow())
                         : now->objectName());
        }
        return seen.join(QLatin1Char(' '));
    }

    QWidget window;
    QLineEdit *before;
    TsGrid *grid;
    QLineEdit *after;
};

// Each slot with a _data twin runs once per row added there, and QFETCH and QTEST read that row's
// columns by name.
class TestGrid : public QObject
{
    Q_OBJECT
private slots:
    void windowsColours_data();
    void windowsColours();
    void lookFromCellRowColumnGrid();
    void codeWritesCallNoHandler();
    void typedEditRunsHandlersInOrder();
    void startCanBeRefused();
    void droppedEditEndsInTheDropHandler_data();
    void droppedEditEndsInTheDropHandler();
    void endCanPutOldTextBack();
    void readOnlyCellsOpenNoEditor_data();
    void readOnlyCellsOpenNoEditor();
    void lengthAndMaskLimitTyping_data();
    void lengthAndMaskLimitTyping();
    void longerTextOpensWholeAndOnlyShortens_data();
    void longerTextOpensWholeAndOnlyShortens();
    void keyHandlerSwallowsKeys();
    void failedHandlerOfAGrowersActionIsToldAndTheGridGoesOn_data();
    void failedHandlerOfAGrowersActionIsToldAndTheGridGoesOn();
    void failedHandlerOfACodeDrivenEditIsLeftToTheCode();
    void tabEndsBeforeNextStarts();
    void tabWalksTheCellsThatTakeValues_data();
    void tabWalksTheCellsThatTakeValues();
    void tabLeavesEveryGrid_data();
    void tabLeavesEveryGrid();
    void keyboardCellIsMarkedWhateverTheSelectionColour();
    void ticksReportGrowerChangesOnly();
    void comboPutsValueThenRollsUpThenEnds();
    void comboClosesUpWithOrWithoutPick();
    void comboPickOfOneOfTwoLookAlikesKeepsItsKey();
    void rowsReadWithTheirKeysOpenOnTheirLines();
    void listBoxSelectsWholeRows();
    void dateCellsKeepToTheCalendarsYears();
    void shrinkingDropsRowSettings();
    void deletedRowTakesItsSettingsAlong();
    void fillRowsReplacesEveryRow_data();
    void fillRowsReplacesEveryRow();
    void rowBarShowsMarksNotNumbers();
    void reorderMovesWholeRows_data();
    void reorderMovesWholeRows();
    void freedGridFillsAgain();
    void languageFileReachesHeadingsAndCells();
    void columnTakesTheWidthSet_data();
    void columnTakesTheWidthSet();
    void columnSizedForItsTextsShowsThemWhole_data();
    void columnSizedForItsTextsShowsThemWhole();
    void headingSizedForItsLinesShowsWhole_data();
    void headingSizedForItsLinesShowsWhole();
    void headingRowGrowsForWhatItsFontNeeds_data();
    void headingRowGrowsForWhatItsFontNeeds();
    void frameShowsAtEveryScale_data();
    void frameShowsAtEveryScale();
    void columnsShareTheGridsWidth_data();
    void columnsShareTheGridsWidth();
    void cutTextShowsWholeInItsToolTip_data();
    void cutTextShowsWholeInItsToolTip();
};

void TestGrid::windowsColours_data()
{
    // Each row pairs a Windows colour, whose low byte is red and whose high byte is blue, with the
    // QColor expected. For example 0x6200C4 gives red C4, green 00 and blue 62. 16121845 is
    // 0xF5FFF5, which gives 245, 255, 245. 8388608 is 0x800000, which gives blue 128.
    QTest::addColumn<uint>("bgr");
    QTest::addColumn<QColor>("rgb");
    QTest::newRow("red in the low byte") << 0x0000FFu << QColor(255, 0, 0);
    QTest::newRow("crimson 0x6200C4") << 0x6200C4u << QColor(0xC4, 0x00, 0x62);
    QTest::newRow("pale green 16121845") << 16121845u << QColor(245, 255, 245);
    QTest::newRow("navy") << 8388608u << QColor(0, 0, 128);
}

void TestGrid::windowsColours()
{
    QFETCH(uint, bgr);
    QFETCH(QColor, rgb);
    QCOMPARE(ColorFromWin(bgr), rgb);
}

void TestGrid::lookFromCellRowColumnGrid()
{
    GridFixture f;
    TsGrid &g = f.grid;
    const QColor colColour(1, 1, 1), rowColour(2, 2, 2), cellColour(3, 3, 3);
    // A cell's own setting wins over its row's, and the row's wins over its column's. An invalid
    // QColor means no setting, so clearing cell (2,2) falls back to row 2's colour.
    g.SetColColor(2, colColour);
    g.SetRowColor(2, rowColour);
    g.SetCellColor(2, 2, cellColour);
    // Cell (1,1) has no colour at any level, so it reads as an invalid QColor rather than a
    // default colour.
    QCOMPARE(g.CellColor(1, 1), QColor());
    QCOMPARE(g.CellColor(2, 1), colColour);
    QCOMPARE(g.CellColor(3, 2), rowColour);
    QCOMPARE(g.CellColor(2, 2), cellColour);
    g.SetCellColor(2, 2, QColor());
    QCOMPARE(g.CellColor(2, 2), rowColour);

    // Column 1 is read-only, but cell (1,3) is set writable and the cell's false wins. Row 2's
    // flag reaches (4,2), and (4,1) has no setting at any level.
    g.SetColReadOnly(1, true);
    g.SetCellReadOnly(1, 3, false);
    g.SetRowReadOnly(2, true);
    QVERIFY(g.CellReadOnly(1, 1));
    QVERIFY(!g.CellReadOnly(1, 3));
    QVERIFY(g.CellReadOnly(4, 2));
    QVERIFY(!g.CellReadOnly(4, 1));
    QVERIFY(g.CellReadOnly(5, 1)); // outside the grid

    QFont bold = g.font();
    bold.setBold(true);
    // Only row 3 has the bold font, so (1,3) reads bold and (1,2) keeps the grid's own font.
    g.SetRowFont(3, bold);
    QVERIFY(g.CellFont(1, 3).bold());
    QVERIFY(!g.CellFont(1, 2).bold());
}

void TestGrid::codeWritesCallNoHandler()
{
    GridFixture f;
    // None of these writes calls a handler, and neither do ClearCells or SetRows(5). ClearCells
    // empties both texts and ticks, and the rows it kept stay empty.
    f.grid.SetColControlType(4, ctCheckBox);
    f.grid.SetCell(1, 1, QStringLiteral("12,5"));
    f.grid.SetChecked(4, 2, true);
    f.grid.ClearCells();
    f.grid.SetRows(5);
    QVERIFY(f.events.isEmpty());
    QCOMPARE(f.grid.Cell(1, 1), QString());
    QVERIFY(!f.grid.Checked(4, 2));
    // A read far outside the grid returns an empty string rather than failing.
    QCOMPARE(f.grid.Cell(9, 9), QString());
}

void TestGrid::typedEditRunsHandlersInOrder()
{
    GridFixture f;
    f.grid.SetCell(2, 1, QStringLiteral("7"));
    // StartEdit returns true once the start handler has let the edit open, and the editor opens
    // holding the cell's current text.
    QVERIFY(f.grid.StartEdit(2, 1));
    QVERIFY(f.grid.Editing());
    QLineEdit *editor = f.Editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("7"));
    editor->selectAll();
    // Typing over the selection raises OnCellEdit once per keystroke with the editor's text so
    // far: 1, then 1., then 1.5.
    QTest::keyClicks(editor, QStringLiteral("1.5"));
    QCOMPARE(f.grid.Cell(2, 1), QStringLiteral("7")); // not in the cell until the edit ends
    f.grid.EndEdit();
    QVERIFY(!f.grid.Editing());
    QCOMPARE(f.grid.Cell(2, 1), QStringLiteral("1.5"));
    QCOMPARE(f.events, QStringList({"start 2,1", "edit 2,1 1", "edit 2,1 1.", "edit 2,1 1.5",
                                    "end 2,1 1.5"}));
    // Completing again with nothing open does nothing.
    f.grid.EndEdit();
    QCOMPARE(f.events.size(), 5);
}

void TestGrid::startCanBeRefused()
{
    GridFixture f;
    // Setting cancel in the start handler makes StartEdit return false. The start is still logged,
    // but no editor opens and no end follows.
    f.cancelStart = true;
    QVERIFY(!f.grid.StartEdit(1, 1));
    QVERIFY(!f.grid.Editing());
    QCOMPARE(f.events, QStringList({"start 1,1"}));
}

void TestGrid::endCanPutOldTextBack()
{
    GridFixture f;
    f.grid.SetCell(1, 2, QStringLiteral("old"));
    f.cancelEnd = true;
    QVERIFY(f.grid.StartEdit(1, 2));
    f.Editor()->setText(QStringLiteral("new"));
    f.grid.EndEdit();
    // With cancelEnd set, the end handler still sees the new text in the cell, and the grid then
    // puts the old text back.
    QCOMPARE(f.events.last(), QStringLiteral("end 1,2 new"));
    QCOMPARE(f.grid.Cell(1, 2), QStringLiteral("old"));
    // Escape drops an edit without any end.
    f.cancelEnd = false;
    QVERIFY(f.grid.StartEdit(1, 2));
    f.Editor()->setText(QStringLiteral("dropped"));
    // Dropping the edit from code with CancelEdit also leaves the cell as it was and logs nothing
    // after the start.
    f.grid.CancelEdit();
    QCOMPARE(f.grid.Cell(1, 2), QStringLiteral("old"));
    QCOMPARE(f.events.last(), QStringLiteral("start 1,2"));
}

void TestGrid::droppedEditEndsInTheDropHandler_data()
{
    QTest::addColumn<int>("control");
    // how says how the edit finishes: esc, cancel from code, dismiss (popup hidden without a
    // pick), complete, or pick. events is the whole expected log, and kept is the cell's text
    // afterwards.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("kept");
    QTest::newRow("text, Esc") << int(ctText) << "esc"
                               << QStringList{"start 2,1", "edit 2,1 9", "drop 2,1 old"} << "old";
    QTest::newRow("text, dropped from code")
        << int(ctText) << "cancel" << QStringList{"start 2,1", "edit 2,1 9", "drop 2,1 old"} << "old";
    // A date edit with nothing typed logs no edit line, only its start and its drop.
    QTest::newRow("date, Esc") << int(ctDate) << "esc" << QStringList{"start 2,1", "drop 2,1 01.02.2024"}
                               << "01.02.2024";
    // For a combo, the drop runs before closeup, and both still see the unchanged value =.
    QTest::newRow("drop-down list dismissed")
        << int(ctCombo) << "dismiss" << QStringList{"start 2,1", "drop 2,1 =", "closeup 2,1 ="} << "=";
    QTest::newRow("drop-down, dropped from code")
        << int(ctCombo) << "cancel" << QStringList{"start 2,1", "drop 2,1 =", "closeup 2,1 ="} << "=";
    // An edit that is completed ends in the end handler alone.
    QTest::newRow("text, completed") << int(ctText) << "complete"
                                     << QStringList{"start 2,1", "edit 2,1 9", "end 2,1 9"} << "9";
    // A pick runs rollup, then end, then closeup, and each of them already sees the picked value
    // <=.
    QTest::newRow("drop-down, picked")
        << int(ctCombo) << "pick"
        << QStringList{"start 2,1", "rollup 2,1 <=", "end 2,1 <=", "closeup 2,1 <="} << "<=";
}

// Esc, a list closed without a pick and a drop from code leave the cell as it was and tell the
// window, which may have followed the typing, that the edit is over.
void TestGrid::droppedEditEndsInTheDropHandler()
{
    QFETCH(int, control);
    QFETCH(QString, how);
    GridFixture f;
    f.grid.SetColControlType(2, TsControlType(control));
    // The second argument is the value put into the cell, so picking index 1 puts <= rather than
    // the shown word.
    f.grid.OnComboInit = [](int, int, TsComboList &list) {
        list.Add(QStringLiteral("строго"), QStringLiteral("="));
        list.Add(QStringLiteral("минимум"), QStringLiteral("<="));
    };
    f.grid.OnComboCloseUp = [&f](int c, int r) {
        f.events << QStringLiteral("closeup %1,%2 %3").arg(c).arg(r).arg(f.grid.Cell(c, r));
    };
    f.grid.OnDropCellEdit = [&f](int c, int r) {
        // This runs inside the drop handler and checks that the edit is already closed when the
        // handler runs.
        QVERIFY(!f.grid.Editing());
        f.events << QStringLiteral("drop %1,%2 %3").arg(c).arg(r).arg(f.grid.Cell(c, r));
    };
    f.grid.SetCell(2, 1, control == ctText ? QStringLiteral("old")
                         : control == ctDate ? QStringLiteral("01.02.2024")
                                             : QStringLiteral("="));
    QVERIFY(f.grid.StartEdit(2, 1));
    QWidget *editor = nullptr;
    if (control == ctCombo) {
        auto *combo = f.grid.findChild<QComboBox *>();
        QVERIFY(combo);
        editor = combo;
        // The popup is shown before any choice, so hidePopup in the dismiss case closes a popup
        // that is really open.
        combo->showPopup();
        if (how == QLatin1String("pick")) {
            combo->setCurrentIndex(1);
            // QComboBox raises activated only for a user's choice, so the test emits it by hand to
            // stand for the grower's pick. setCurrentIndex alone raises no activated.
            emit combo->activated(1);
        } else if (how == QLatin1String("dismiss")) {
            combo->setCurrentIndex(1); // the line under the keyboard, not picked
            combo->hidePopup();
        }
    } else {
        QLineEdit *line = f.Editor();
        QVERIFY(line);
        editor = line;
        if (control == ctText) {
            line->selectAll();
            QTest::keyClicks(line, QStringLiteral("9"));
        }
    }
    // Pick and dismiss have already finished the edit above. Only esc, cancel and complete finish
    // it here, and any other how leaves the edit to finish on its own.
    if (how == QLatin1String("esc"))
        QTest::keyClick(editor, Qt::Key_Escape);
    else if (how == QLatin1String("cancel"))
        f.grid.CancelEdit();
    else if (how == QLatin1String("complete"))
        f.grid.EndEdit();
    // QTRY_VERIFY keeps processing events until the editor closes, since Esc or a dismissed list
    // may close it from the event loop.
    QTRY_VERIFY(!f.grid.Editing());
    QTEST(f.events, "events");
    QTEST(f.grid.Cell(2, 1), "kept");
    // Nothing more is heard once the editor has gone.
    QCoreApplication::processEvents();
    QTEST(f.events, "events");
}

void TestGrid::readOnlyCellsOpenNoEditor_data()
{
    // how picks one of five ways to make cell (3,2) read-only: through its column, its row, the
    // cell itself, the whole grid, or list-box mode.
    QTest::addColumn<int>("how");
    QTest::newRow("column") << 0;
    QTest::newRow("row") << 1;
    QTest::newRow("cell") << 2;
    QTest::newRow("whole grid") << 3;
    QTest::newRow("list-box mode") << 4;
}

void TestGrid::readOnlyCellsOpenNoEditor()
{
    QFETCH(int, how);
    GridFixture f;
    switch (how) {
    case 0: f.grid.SetColReadOnly(3, true); break;
    case 1: f.grid.SetRowReadOnly(2, true); break;
    case 2: f.grid.SetCellReadOnly(3, 2, true); break;
    case 3: f.grid.SetReadOnly(true); break;
    case 4: f.grid.SetGridMode(gmListBox); break;
    }
    // Three routes must all be refused: StartEdit from code, a key typed on the current cell, and
    // a click on it. None of them may log an event or change the text.
    QVERIFY(!f.grid.StartEdit(3, 2));
    f.grid.SetCurrentCell(3, 2);
    QTest::keyClicks(f.grid.viewport(), QStringLiteral("5"));
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {},
                      f.grid.visualRect(f.grid.model()->index(1, 2)).center());
    QVERIFY(!f.grid.Editing());
    QVERIFY(f.events.isEmpty());
    QCOMPARE(f.grid.Cell(3, 2), QString());
}

void TestGrid::lengthAndMaskLimitTyping_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // A maximum length of 10 cuts 14 typed digits to the first 10. The mask \d{0,2} accepts at
    // most two digits, so from 1a53 the a and the 3 are refused and 15 is kept. A length of 0 and
    // an empty mask set no limit.
    QTest::newRow("ten characters") << 10 << "" << "12345678901234" << "1234567890";
    QTest::newRow("two digits") << 0 << "\\d{0,2}" << "1a53" << "15";
    QTest::newRow("no limit") << 0 << "" << "abc" << "abc";
}

void TestGrid::lengthAndMaskLimitTyping()
{
    QFETCH(int, maxLength);
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    GridFixture f;
    f.grid.SetColMaxLength(2, maxLength);
    f.grid.SetColMask(2, mask);
    QVERIFY(f.grid.StartEdit(2, 3));
    QTest::keyClicks(f.Editor(), typed);
    f.grid.EndEdit();
    QCOMPARE(f.grid.Cell(2, 3), kept);
}

void TestGrid::longerTextOpensWholeAndOnlyShortens_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("keys"); // "Home", "End", "Right", "BS", "Del", else typed
    QTest::addColumn<QString>("kept");
    // Each shown text is opened and left with no key pressed, and must come back exactly as it
    // was, including the two longer than 10 characters.
    for (const char *shown : {"0,000487654", "14,2857142857143", "1E-7"})
        QTest::addRow("%s opened and left", shown) << shown << QStringList() << shown;
    // Backspace takes the 11 characters down to 10, so the typed 5 has no room and the result is
    // 0,00048765.
    QTest::newRow("one deleted, none typed beyond the limit")
        << "0,000487654" << QStringList{"End", "BS", "5"} << "0,00048765";
    // Three Backspaces leave 8 characters (0,000487), which is room for the 1 and 2 of 123 but not
    // the 3, giving 0,00048712.
    QTest::newRow("three deleted, typed up to the limit")
        << "0,000487654" << QStringList{"End", "BS", "BS", "BS", "123"} << "0,00048712";
    // Home, Right, Right puts the cursor after 14. Two Backspaces remove 4 and then 1, and Del
    // removes the comma, leaving 13 characters. The 7 is refused because the text is still over
    // 10.
    QTest::newRow("deleted in the middle, the cursor stays")
        << "14,2857142857143" << QStringList{"Home", "Right", "Right", "BS", "BS", "Del", "7"}
        << "2857142857143";
    // All selects the whole text, so typing replaces it and only the first 10 of the 12 digits
    // stay.
    QTest::newRow("replaced whole, the limit holds")
        << "14,2857142857143" << QStringList{"All", "123456789012"} << "1234567890";
}

// The column's limit of 10 characters is for typing: a cell showing a longer text opens with
// it whole and keeps it when left unchanged.
void TestGrid::longerTextOpensWholeAndOnlyShortens()
{
    QFETCH(QString, shown);
    QFETCH(QStringList, keys);
    QFETCH(QString, kept);
    GridFixture f;
    f.grid.SetColMaxLength(2, 10);
    f.grid.SetCell(2, 3, shown);
    QVERIFY(f.grid.StartEdit(2, 3));
    QLineEdit *editor = f.Editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), shown);
    for (const QString &key : keys) {
        if (key == QLatin1String("Home"))
            QTest::keyClick(editor, Qt::Key_Home);
        else if (key == QLatin1String("End"))
            QTest::keyClick(editor, Qt::Key_End);
        else if (key == QLatin1String("Right"))
            QTest::keyClick(editor, Qt::Key_Right);
        else if (key == QLatin1String("BS"))
            QTest::keyClick(editor, Qt::Key_Backspace);
        else if (key == QLatin1String("Del"))
            QTest::keyClick(editor, Qt::Key_Delete);
        else if (key == QLatin1String("All"))
            editor->selectAll();
        else
            QTest::keyClicks(editor, key);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!f.grid.Editing()); // Enter closes the editor through the event loop
    QCOMPARE(f.grid.Cell(2, 3), kept);
    // The exact log is checked only for the unchanged rows: a start and an end with no edit line
    // between them.
    if (keys.isEmpty())
        QCOMPARE(f.events, QStringList({"start 2,3", "end 2,3 " + shown}));
}

void TestGrid::keyHandlerSwallowsKeys()
{
    GridFixture f;
    // Setting key to 0 in OnKeyDown swallows the key before the editor sees it, so only 4 and 2
    // reach the text.
    f.grid.OnKeyDown = [](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Minus)
            key = 0;
    };
    QVERIFY(f.grid.StartEdit(1, 1));
    QTest::keyClicks(f.Editor(), QStringLiteral("-4-2"));
    f.grid.EndEdit();
    QCOMPARE(f.grid.Cell(1, 1), QStringLiteral("42"));
}

void TestGrid::failedHandlerOfAGrowersActionIsToldAndTheGridGoesOn_data()
{
    // Each row names one handler that a grower's action reaches through Qt's events rather than
    // through a call from code.
    QTest::addColumn<QString>("handler");
    QTest::newRow("click on a cell") << "click";
    QTest::newRow("double click") << "double click";
    QTest::newRow("heading click") << "heading";
    QTest::newRow("key") << "key";
    QTest::newRow("tick") << "tick";
    QTest::newRow("start of a typed edit") << "start";
    QTest::newRow("end of a typed edit") << "end";
}

// Qt calls the grid on the grower's action and the grid calls the window's handler: a handler
// that fails is told in the error box, and the grid answers the next action as ever.
void TestGrid::failedHandlerOfAGrowersActionIsToldAndTheGridGoesOn()
{
    QFETCH(QString, handler);
    ModalAnswers answers;
    GridFixture f;
    f.grid.SetHeadingOn(true);
    f.grid.SetColControlType(4, ctCheckBox);
    int calls = 0;
    // Only the first call throws. Running act a second time checks that the same handler is
    // reached again (calls becomes 2) and that no new box appears.
    const auto fail = [&calls] {
        if (++calls == 1)
            throw AppError(QStringLiteral("Нет связи с базой данных"));
    };
    QWidget *viewport = f.grid.viewport();
    // Grid cell (2,2) is model index (1,1), and the click actions aim at its centre.
    const QPoint cell = f.grid.visualRect(f.grid.model()->index(1, 1)).center();
    std::function<void()> act;
    if (handler == QLatin1String("click")) {
        f.grid.OnClickCell = [&](int, int) { fail(); };
        act = [&] { QTest::mouseClick(viewport, Qt::LeftButton, {}, cell); };
    } else if (handler == QLatin1String("double click")) {
        f.grid.OnDblClickCell = [&](int, int) { fail(); };
        act = [&] { QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell); };
    } else if (handler == QLatin1String("heading")) {
        f.grid.OnHeadingClick = [&](int) { fail(); };
        QHeaderView *header = f.grid.horizontalHeader();
        // The click lands 5 pixels into section 1, which is grid column 2, measured in the
        // header's own viewport coordinates.
        act = [&, header] {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(1) + 5, 5));
        };
    } else if (handler == QLatin1String("key")) {
        f.grid.OnKeyDown = [&](int &, Qt::KeyboardModifiers) { fail(); };
        act = [&] { QTest::keyClick(viewport, Qt::Key_Down); };
    } else if (handler == QLatin1String("tick")) {
        f.grid.OnCheckChanged = [&](int, int) { fail(); };
        // Space on the current cell of a tick column toggles its tick, and that raises
        // OnCheckChanged.
        act = [&] {
            f.grid.SetCurrentCell(4, 1);
            QTest::keyClick(viewport, Qt::Key_Space);
        };
    } else if (handler == QLatin1String("start")) {
        f.grid.OnStartCellEdit = [&](int, int, bool &) { fail(); };
        act = [&] {
            f.grid.SetCurrentCell(2, 2);
            // A character typed on a current cell opens a typed edit, and that raises
            // OnStartCellEdit before any editor exists.
            QTest::keyClicks(viewport, QStringLiteral("5"));
        };
    } else {
        f.grid.OnEndCellEdit = [&](int, int, bool &) { fail(); };
        act = [&] {
            f.grid.SetCurrentCell(2, 2);
            QTest::keyClicks(viewport, QStringLiteral("5"));
            // The key goes to the editor the typed 5 opened, since Enter is what finishes a typed
            // edit and calls OnEndCellEdit.
            QTest::keyClick(f.Editor(), Qt::Key_Return);
            QCoreApplication::processEvents(); // Enter closes the editor from the event loop
            // Flushing deferred deletes removes the closed editor, so f.Editor() in the second run
            // finds the new one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
    }

    act();
    QCOMPARE(calls, 1);
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("MessageFrm"));
    QCOMPARE(answers.shown[0].text, QStringLiteral("Нет связи с базой данных"));
    if (handler == QLatin1String("start"))
        QVERIFY(!f.grid.Editing()); // the failed start opened no editor
    act();
    QCOMPARE(calls, 2);
    QCOMPARE(answers.shown.size(), 1);
}

// The window's own code starts and ends edits in the middle of a command: a failing handler ends
// that command, as any failure in it does.
void TestGrid::failedHandlerOfACodeDrivenEditIsLeftToTheCode()
{
    ModalAnswers answers;
    GridFixture f;
    // Even with the end handler throwing, the edit is closed afterwards and the cell already holds
    // the 7 written before the end.
    f.grid.OnEndCellEdit = [](int, int, bool &) { throw AppError(QStringLiteral("end")); };
    QVERIFY(f.grid.StartEdit(1, 1));
    f.Editor()->setText(QStringLiteral("7"));
    QVERIFY_THROWS_EXCEPTION(AppError, f.grid.EndEdit());
    QVERIFY(!f.grid.Editing());
    QCOMPARE(f.grid.Cell(1, 1), QStringLiteral("7"));
    // A throwing start handler likewise leaves no editor open. No box is shown in either case,
    // because the exception goes to the code that called the grid.
    f.grid.OnStartCellEdit = [](int, int, bool &) { throw AppError(QStringLiteral("start")); };
    QVERIFY_THROWS_EXCEPTION(AppError, f.grid.StartEdit(1, 1));
    QVERIFY(!f.grid.Editing());
    QVERIFY(answers.shown.isEmpty());
}

void TestGrid::tabEndsBeforeNextStarts()
{
    GridFixture f;
    // Tab pressed in the editor ends the edit at (1,1) with its end handler before moving to
    // column 2. Typing there opens a new edit, so the log shows start, edit and end groups that
    // never overlap.
    QVERIFY(f.grid.StartEdit(1, 1));
    QTest::keyClicks(f.Editor(), QStringLiteral("3"));
    QTest::keyClick(f.Editor(), Qt::Key_Tab);
    QVERIFY(!f.grid.Editing());
    QCOMPARE(f.grid.CurrentCol(), 2);
    QTest::keyClicks(f.grid.viewport(), QStringLiteral("4"));
    QVERIFY(f.grid.Editing());
    f.grid.EndEdit();
    QCOMPARE(f.events, QStringList({"start 1,1", "edit 1,1 3", "end 1,1 3", "start 2,1",
                                    "edit 2,1 4", "end 2,1 4"}));
}

void TestGrid::tabWalksTheCellsThatTakeValues_data()
{
    QTest::addColumn<bool>("entersBackwards"); // the grid is entered by Shift+Tab
    QTest::addColumn<QString>("keys");         // "T" Tab, "S" Shift+Tab, "E" Enter, digits typed
    QTest::addColumn<QString>("visits");       // the current cell after each key, or the control
    QTest::addColumn<QStringList>("cells");    // what the cells that take values hold at the end
    // Column 1 is read-only, row 2 hidden, cell (4,3) read-only: the cells that take values are
    // (2,1) (3,1) (4,1) (2,3) (3,3), in that order.
    QTest::newRow("Tab to the last cell and on")
        << false << "TTTTT" << "3,1 4,1 2,3 3,3 after" << QStringList{"", "", "", "", ""};
    QTest::newRow("Shift+Tab from the first cell goes back")
        << false << "S" << "before" << QStringList{"", "", "", "", ""};
    QTest::newRow("entered backwards at the last cell")
        << true << "SSSSS" << "2,3 4,1 3,1 2,1 before" << QStringList{"", "", "", "", ""};
    // Typing 1 opens an edit at (2,1) and reports (2,1). Tab, and also Enter, ends the edit and
    // moves to the next stop, so each cell is reported twice and the four values land in the first
    // four stops.
    QTest::newRow("values with Tab and Enter between them")
        << false << "1T2E3T4E" << "2,1 3,1 3,1 4,1 4,1 2,3 2,3 3,3"
        << QStringList{"1", "2", "3", "4", ""};
    // Entered backwards, the walk starts at (3,3). Enter there neither leaves nor moves, and
    // typing 6 starts a new edit that replaces the 5.
    QTest::newRow("Enter stays at the last cell")
        << true << "5E6E" << "3,3 3,3 3,3 3,3" << QStringList{"", "", "", "", "6"};
}

void TestGrid::tabLeavesEveryGrid_data()
{
    QTest::addColumn<bool>("list");      // a list whose rows are picked (list-box mode)
    QTest::addColumn<QString>("keys");   // "T" Tab, "S" Shift+Tab, digits typed
    QTest::addColumn<QString>("visits"); // the current cell after each key, or the control
    QTest::addColumn<QString>("typed");  // what cells (1,1) and (2,2) hold at the end
    // A 2 by 2 grid with no read-only cells: Tab from (1,1) visits 2,1, 1,2 and 2,2, then leaves.
    // typed is Cell(1,1) and Cell(2,2) joined by |.
    QTest::newRow("round the cells and on") << false << "TTTT" << "2,1 1,2 2,2 after" << "|";
    QTest::newRow("back before the first cell") << false << "TSS" << "2,1 1,1 before" << "|";
    // 7 opens an edit at (1,1), and three Tabs reach (2,2). There 9 opens an edit, and the last
    // Tab ends it and leaves the grid.
    QTest::newRow("typed values, Tab past the last")
        << false << "7TTT9T" << "1,1 2,1 1,2 2,2 2,2 after" << "7|9";
    // In list-box mode the whole grid is a single stop, so one Tab or one Shift+Tab leaves it.
    QTest::newRow("a list lets Tab go") << true << "T" << "after" << "|";
    QTest::newRow("a list lets Shift+Tab go") << true << "S" << "before" << "|";
}

// Whatever a grid's Tab walks, the keyboard always gets out of it again: Qt's own Tab would go
// round a grid's cells without end.
void TestGrid::tabLeavesEveryGrid()
{
    QFETCH(bool, list);
    QFETCH(QString, keys);
    QFETCH(QString, visits);
    QFETCH(QString, typed);
    GridBetweenFields f;
    TsGrid *grid = f.grid;
    grid->SetCols(2);
    grid->SetRows(2);
    if (list)
        grid->SetGridMode(gmListBox);
    QVERIFY(f.Show());
    // Focus and the current cell are set directly, so the walk starts at (1,1) without any Tab
    // into the grid.
    grid->setFocus();
    grid->SetCurrentCell(1, 1);
    QCOMPARE(f.Type(keys), visits);
    // Joining both cells with | lets one compare check them together, for example 7|9.
    QCOMPARE(grid->Cell(1, 1) + QLatin1Char('|') + grid->Cell(2, 2), typed);
}

// The cell the keyboard is on is marked alike in every grid, also in one whose own selection
// colour is white (the style draws that mark in the highlight colour).
void TestGrid::keyboardCellIsMarkedWhateverTheSelectionColour()
{
    GridBetweenFields f;
    TsGrid *grid = f.grid;
    grid->SetCols(2);
    grid->SetRows(2);
    // The selection is white on black, a case where a mark drawn only in the selection colour
    // would not stand out.
    grid->SetSelectionColors(Qt::white, Qt::black);
    QVERIFY(f.Show());
    f.before->setFocus();
    // Focus arrives by Tab from the field before, as it would from the grower, and the grid must
    // end up as the focus widget.
    QTest::keyClick(f.before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid);
    grid->SetCurrentCell(1, 1);
    const QImage image = grid->viewport()->grab().toImage();
    // middle converts a 1-based grid column and row to the model's 0-based index and gives the
    // centre of that cell in the grabbed viewport image.
    const auto middle = [grid](int col, int row) {
        return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
    };
    const QColor marked = image.pixelColor(middle(1, 1));
    // plain, the pixel of unmarked cell (2,2), is only printed in the failure message, next to the
    // marked one.
    const QColor plain = image.pixelColor(middle(2, 2));
    // Clearly apart, not a shade of grey that a white highlight would give.
    QVERIFY2(marked.blue() - marked.red() >= 8,
             qPrintable(QStringLiteral("%1 against %2").arg(marked.name(), plain.name())));
}

// A grid that Tab walks cell by cell between two fields: only the cells that take a value are
// stops, Tab and Shift+Tab leave the grid past its last and first, Enter never does.
void TestGrid::tabWalksTheCellsThatTakeValues()
{
    QFETCH(bool, entersBackwards);
    QFETCH(QString, keys);
    QFETCH(QString, visits);
    QFETCH(QStringList, cells);
    GridBetweenFields f;
    TsGrid *grid = f.grid;
    grid->SetCols(4);
    grid->SetRows(3);
    grid->SetColReadOnly(1, true);
    grid->SetRowVisible(2, false);
    grid->SetCellReadOnly(4, 3, true);
    grid->SetTabKeys(tkEditableCells);
    QVERIFY(f.Show());
    (entersBackwards ? f.after : f.before)->setFocus();
    // Tab from before must land on the first stop, (2,1). Shift+Tab from after must land on the
    // last stop, (3,3).
    QTest::keyClick(QApplication::focusWidget(), entersBackwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    entersBackwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(QPoint(grid->CurrentCol(), grid->CurrentRow()),
             entersBackwards ? QPoint(3, 3) : QPoint(2, 1));
    QCOMPARE(f.Type(keys), visits);
    // Every walk ends with no editor open, even when values were typed along the way.
    QVERIFY(!grid->Editing());
    QCOMPARE(QStringList({grid->Cell(2, 1), grid->Cell(3, 1), grid->Cell(4, 1), grid->Cell(2, 3),
                          grid->Cell(3, 3)}),
             cells);
}

void TestGrid::ticksReportGrowerChangesOnly()
{
    GridFixture f;
    f.grid.SetColControlType(1, ctCheckBox);
    // CheckBoxColumns lists the 1-based columns whose control type is the tick box.
    QCOMPARE(CheckBoxColumns(&f.grid), QList<int>({1}));
    // Cell (1,3) is read-only, so clicking it must not tick and must log nothing.
    f.grid.SetCellReadOnly(1, 3, true);
    const auto click = [&f](int row) {
        const QRect cell = f.grid.visualRect(f.grid.model()->index(row - 1, 0));
        // The tick box sits at the cell's left edge.
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
    };
    click(1);
    QVERIFY(f.grid.Checked(1, 1));
    f.grid.SetCurrentCell(1, 2);
    // Space on the current cell ticks it as a click does.
    QTest::keyClick(f.grid.viewport(), Qt::Key_Space);
    QVERIFY(f.grid.Checked(1, 2));
    click(3);
    QVERIFY(!f.grid.Checked(1, 3));
    // Only the grower's two ticks are logged, each with the new state 1, and ticking opens no
    // editor.
    QCOMPARE(f.events, QStringList({"tick 1,1 1", "tick 1,2 1"}));
    QVERIFY(!f.grid.Editing());
}

void TestGrid::comboPutsValueThenRollsUpThenEnds()
{
    GridFixture f;
    f.grid.SetColControlType(3, ctCombo);
    int inits = 0;
    f.grid.OnComboInit = [&inits](int, int, TsComboList &list) {
        ++inits;
        list.Add(QStringLiteral("строго"), QStringLiteral("="));
        list.Add(QStringLiteral("минимум"), QStringLiteral("<="));
    };
    f.grid.SetCell(3, 2, QStringLiteral("="));
    QVERIFY(f.grid.StartEdit(3, 2));
    auto *combo = f.grid.findChild<QComboBox *>();
    QVERIFY(combo);
    // OnComboInit runs once, when the editor opens. The list opens on the line whose value matches
    // the cell, which is = at index 0.
    QCOMPARE(inits, 1);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    // By the time activated returns, the pick has written the value, run OnComboRollUp and ended
    // the edit, in that order.
    emit combo->activated(1);
    QVERIFY(!f.grid.Editing());
    QCOMPARE(f.grid.Cell(3, 2), QStringLiteral("<="));
    QCOMPARE(f.events, QStringList({"start 3,2", "rollup 3,2 <=", "end 3,2 <="}));

    // A list closed without a pick changes nothing and ends nothing.
    f.events.clear();
    QVERIFY(f.grid.StartEdit(3, 2));
    f.grid.EndEdit();
    QCOMPARE(f.grid.Cell(3, 2), QStringLiteral("<="));
    QCOMPARE(f.events, QStringList({"start 3,2"}));
}

// Two lines that show and put the same text are told apart by their keys: the cell keeps the key
// of the line picked, the list opens again on that line, and writing the text leaves the key.
void TestGrid::comboPickOfOneOfTwoLookAlikesKeepsItsKey()
{
    GridFixture f;
    f.grid.SetColControlType(3, ctCombo);
    f.grid.OnComboInit = [](int, int, TsComboList &list) {
        // Both lines show Огурец and have no separate value, so either pick puts Огурец in the
        // cell. Only their keys, 2 and 3, tell them apart.
        list.Add(QStringLiteral("Огурец"), QString(), QStringLiteral("2"));
        list.Add(QStringLiteral("Огурец"), QString(), QStringLiteral("3"));
    };
    QString keyWhenEnded;
    f.grid.OnEndCellEdit = [&](int c, int r, bool &) { keyWhenEnded = f.grid.CellKey(c, r); };
    // The lines are picked as 1, then 0, then 1 again, so each reopening checks that the list
    // opens on the key left by the previous pick. The key is always line + 2.
    for (const int line : {1, 0, 1}) {
        QVERIFY(f.grid.StartEdit(3, 2));
        auto *combo = f.grid.findChild<QComboBox *>();
        QVERIFY(combo);
        if (!f.grid.CellKey(3, 2).isEmpty()) // opens on the line of the cell's key
            QCOMPARE(combo->currentData(TsGrid::kComboKeyRole).toString(), f.grid.CellKey(3, 2));
        combo->setCurrentIndex(line);
        emit combo->activated(line);
        QVERIFY(!f.grid.Editing());
        QCOMPARE(f.grid.Cell(3, 2), QStringLiteral("Огурец"));
        QCOMPARE(f.grid.CellKey(3, 2), QString::number(line + 2));
        QCOMPARE(keyWhenEnded, QString::number(line + 2));
        // Flushing the closed combo lets findChild find the next editor rather than the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    f.grid.SetCell(3, 2, QStringLiteral("Томат"));
    // Writing a new text with SetCell keeps the cell's key 3. Only SetCellKey changes it, and a
    // cell never given a key reads empty.
    QCOMPARE(f.grid.CellKey(3, 2), QStringLiteral("3"));
    f.grid.SetCellKey(3, 2, QStringLiteral("1"));
    QCOMPARE(f.grid.CellKey(3, 2), QStringLiteral("1"));
    QCOMPARE(f.grid.CellKey(2, 2), QString());
}

// Rows read in one go get the keys of what their cells name: each list opens on the line of its
// cell's key, also the second of two lines of one text; a cell without a key on the first line of
// its text.
void TestGrid::rowsReadWithTheirKeysOpenOnTheirLines()
{
    GridFixture f;
    f.grid.SetColControlType(2, ctCombo);
    f.grid.OnComboInit = [](int, int, TsComboList &list) {
        list.Add(QStringLiteral("Огурец"), QString(), QStringLiteral("2"));
        list.Add(QStringLiteral("Огурец"), QString(), QStringLiteral("3"));
        list.Add(QStringLiteral("Томат"), QString(), QStringLiteral("1"));
    };
    // FillRows writes text only. SetColKeys then gives rows 1 to 3 of column 2 the keys 3, 2 and
    // empty.
    f.grid.FillRows({{"a", "Огурец"}, {"b", "Огурец"}, {"c", "Огурец"}});
    f.grid.SetColKeys(2, {"3", "2", "", "9"}); // a key beyond the last row is dropped
    QCOMPARE(f.grid.Rows(), 3);
    // Row 1 opens on key 3, the second Огурец line, and row 2 opens on key 2. Row 3 has no key, so
    // it opens on the first Огурец line, whose key is 2.
    const QStringList opensOn{"3", "2", "2"};
    for (int row = 1; row <= 3; ++row) {
        QVERIFY(f.grid.StartEdit(2, row));
        auto *combo = f.grid.findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->currentData(TsGrid::kComboKeyRole).toString(), opensOn.at(row - 1));
        // CancelEdit closes each list without writing anything, so the keys read afterwards are
        // still the ones that were set.
        f.grid.CancelEdit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCOMPARE(f.grid.CellKey(2, 1), QStringLiteral("3"));
    QCOMPARE(f.grid.CellKey(1, 1), QString());
}

// The close of a combo's editor is heard whether a line was picked or the list was dismissed; a
// dismissed list also ends the edit, so the cell is a plain cell again.
void TestGrid::comboClosesUpWithOrWithoutPick()
{
    GridFixture f;
    f.grid.SetColControlType(3, ctCombo);
    f.grid.OnComboInit = [](int, int, TsComboList &list) {
        list.Add(QStringLiteral("строго"), QStringLiteral("="));
        list.Add(QStringLiteral("минимум"), QStringLiteral("<="));
    };
    f.grid.OnComboCloseUp = [&f](int c, int r) {
        f.events << QStringLiteral("closeup %1,%2 %3").arg(c).arg(r).arg(f.grid.Cell(c, r));
    };
    f.grid.SetCell(3, 2, QStringLiteral("="));
    QVERIFY(f.grid.StartEdit(3, 2));
    auto *combo = f.grid.findChild<QComboBox *>();
    QVERIFY(combo);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    // closeup runs last, after the end, and already sees the picked value.
    QCOMPARE(f.events, QStringList({"start 3,2", "rollup 3,2 <=", "end 3,2 <=", "closeup 3,2 <="}));

    f.events.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the first editor
    QVERIFY(f.grid.StartEdit(3, 2));
    combo = f.grid.findChild<QComboBox *>();
    QVERIFY(combo);
    // Here the popup is hidden while index 0 is highlighted but not activated. The cell keeps <=,
    // no end runs, and only closeup is logged while the edit ends.
    combo->showPopup();
    combo->setCurrentIndex(0);
    combo->hidePopup();
    QTRY_VERIFY(!f.grid.Editing());
    QCOMPARE(f.grid.Cell(3, 2), QStringLiteral("<="));
    QCOMPARE(f.events, QStringList({"start 3,2", "closeup 3,2 <="}));
}

void TestGrid::listBoxSelectsWholeRows()
{
    GridFixture f;
    QList<int> changes;
    // OnRowChanged logs the new row for each move: 2 from SetCurrentRow, then 3 from Down.
    f.grid.OnRowChanged = [&changes](int, int row) { changes << row; };
    f.grid.SetGridMode(gmListBox);
    f.grid.SetColVisible(1, false);
    f.grid.SetCurrentRow(2);
    QCOMPARE(f.grid.CurrentRow(), 2);
    QCOMPARE(f.grid.CurrentCol(), 2); // the first shown column
    // isRowSelected takes a 0-based row, so 1 is grid row 2. After Down, a single selected row
    // shows that the selection moved rather than grew.
    QVERIFY(f.grid.selectionModel()->isRowSelected(1, {}));
    QTest::keyClick(f.grid.viewport(), Qt::Key_Down);
    QCOMPARE(f.grid.CurrentRow(), 3);
    QVERIFY(f.grid.selectionModel()->isRowSelected(2, {}));
    QCOMPARE(f.grid.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(changes, QList<int>({2, 3}));
}

void TestGrid::dateCellsKeepToTheCalendarsYears()
{
    GridFixture f;
    f.grid.SetColControlType(2, ctDate);
    f.grid.SetCell(2, 1, QStringLiteral("05.03.2024"));
    QVERIFY(f.grid.StartEdit(2, 1));
    QLineEdit *editor = f.Editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("05.03.2024"));
    QCOMPARE(editor->selectedText(), QStringLiteral("05.03.2024")); // typing starts from the day
    auto *calendar = f.grid.findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    // The calendar exists as soon as the editor opens. Its weeks start on Monday and its dates run
    // from 1 January 1900 to 31 December 2099.
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    QCOMPARE(calendar->minimumDate(), QDate(1900, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2099, 12, 31));
    // F4 opens the calendar on the editor's date, 5 March 2024, read in the dd.MM.yyyy form.
    QTest::keyClick(editor, Qt::Key_F4);
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 5));
    // A day picked goes into the field; the edit goes on until the grower leaves the cell.
    emit calendar->clicked(QDate(2024, 3, 20));
    QVERIFY(!calendar->isVisible());
    QVERIFY(f.grid.Editing());
    f.grid.EndEdit();
    QCOMPARE(f.grid.Cell(2, 1), QStringLiteral("20.03.2024"));
    // The closed editor is flushed so that f.Editor() below finds the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor

    // What is typed goes into the cell as typed, a day the month does not have too: the editor
    // moves no date unseen, the window decides.
    QVERIFY(f.grid.StartEdit(2, 1));
    // The inserted digits fill the day, month and year in turn, so 31042024 is stored as
    // 31.04.2024.
    f.Editor()->insert(QStringLiteral("31042024"));
    f.grid.EndEdit();
    QCOMPARE(f.grid.Cell(2, 1), QStringLiteral("31.04.2024"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A cell without a date opens on today's.
    QVERIFY(f.grid.StartEdit(2, 2));
    // Today's date is compared in the dd.MM.yyyy form the cells use.
    QCOMPARE(f.Editor()->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    f.grid.CancelEdit();
}

void TestGrid::shrinkingDropsRowSettings()
{
    GridFixture f;
    f.grid.SetRowColor(3, Qt::red);
    f.grid.SetCell(1, 3, QStringLiteral("x"));
    // Shrinking to 2 rows and growing back to 3 gives a new row 3 with no colour and no text.
    f.grid.SetRows(2);
    f.grid.SetRows(3);
    QCOMPARE(f.grid.CellColor(1, 3), QColor());
    QCOMPARE(f.grid.Cell(1, 3), QString());
}

void TestGrid::deletedRowTakesItsSettingsAlong()
{
    GridFixture f;
    TsGrid &g = f.grid;
    g.SetCell(1, 1, QStringLiteral("a"));
    g.SetCell(1, 2, QStringLiteral("b"));
    g.SetCellTag(1, 2, 3);
    g.SetRowColor(2, Qt::red);
    g.SetCell(1, 3, QStringLiteral("c"));
    g.SetRowReadOnly(3, true);
    // DeleteRow(1) moves rows 2 and 3 up together with their text, tag, colour and read-only flag.
    // A tag that was never set reads 0, and no handler runs.
    g.DeleteRow(1);
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.Cell(1, 1), QStringLiteral("b"));
    QCOMPARE(g.CellTag(1, 1), 3);
    QCOMPARE(g.CellColor(1, 1), QColor(Qt::red));
    QCOMPARE(g.Cell(1, 2), QStringLiteral("c"));
    QVERIFY(g.CellReadOnly(1, 2));
    QCOMPARE(g.CellTag(2, 1), 0);
    QVERIFY(f.events.isEmpty());
    // One heading's colour, the others as they were.
    g.SetHeadingColor(Qt::yellow);
    g.SetHeadingColor(2, Qt::green);
    QCOMPARE(g.HeadingColor(2), QColor(Qt::green));
    QCOMPARE(g.HeadingColor(1), QColor(Qt::yellow));
}

void TestGrid::fillRowsReplacesEveryRow_data()
{
    // Filling five rows into an empty grid, a shorter one and a longer one shows that FillRows
    // both adds and removes rows.
    QTest::addColumn<int>("held"); // rows held before the fill
    QTest::newRow("empty grid") << 0;
    QTest::newRow("fewer rows held") << 3;
    QTest::newRow("more rows held") << 8;
}

void TestGrid::fillRowsReplacesEveryRow()
{
    QFETCH(int, held);
    GridFixture f;
    TsGrid &g = f.grid;
    g.SetColControlType(4, ctCheckBox);
    g.SetRows(held);
    for (int r = 1; r <= held; ++r) {
        g.SetCell(2, r, QStringLiteral("old"));
        g.SetCellTag(2, r, 7);
        g.SetRowColor(r, Qt::red);
        g.SetChecked(4, r, true);
    }
    if (held >= 2)
        g.SetRowVisible(2, false);
    // The first row has five items for four columns, and its fifth is dropped. Shorter rows and
    // the empty row are padded with empty cells.
    g.FillRows({{"1", "Томат", "16", "", "beyond the last column"},
                {"2"},
                {"3", "", "15,5"},
                {},
                {"5", "Огурец"}});
    QVERIFY(f.events.isEmpty());
    QCOMPARE(g.Rows(), 5);
    // The grid's count, the model's row count and the vertical header's count must all agree on
    // five.
    QCOMPARE(g.model()->rowCount(), 5);
    QCOMPARE(g.verticalHeader()->count(), 5);
    const QStringList shown[] = {{"1", "Томат", "16", ""}, {"2", "", "", ""},
                                 {"3", "", "15,5", ""}, {"", "", "", ""},
                                 {"5", "Огурец", "", ""}};
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(g.Cell(c, r), shown[r - 1].at(c - 1));
        // The rows held before went with their settings; each row's tick is there to be shown
        // and ticked.
        QCOMPARE(g.CellTag(2, r), 0);
        QCOMPARE(g.CellColor(1, r), QColor());
        QVERIFY(g.RowVisible(r));
        // Grid column 4 is model column 3. Each filled row must carry the Unchecked check state,
        // not an empty one.
        QCOMPARE(g.model()->index(r - 1, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!g.Checked(4, r));
    }
    // The view shows the texts and the rows edit as any others.
    QCOMPARE(g.model()->index(0, 1).data().toString(), QStringLiteral("Томат"));
    // A valid visualRect for row 5 shows that the view laid out the new rows.
    QVERIFY(g.visualRect(g.model()->index(4, 1)).isValid());
    QVERIFY(g.StartEdit(2, 4));
    f.Editor()->insert(QStringLiteral("Перец"));
    g.EndEdit();
    QCOMPARE(f.events, (QStringList{"start 2,4", "edit 2,4 Перец", "end 2,4 Перец"}));
}

void TestGrid::rowBarShowsMarksNotNumbers()
{
    GridFixture f;
    TsGrid &g = f.grid;
    // Rows filled while the row bar is off must not show numbers once it is turned on. The bar
    // shows only marks, and is empty where none is set.
    g.FillRows({{"a"}, {"b"}}); // made while the row bar is off
    g.SetRowBarOn(true);
    // SetRows(3) adds a row after the bar is on, so a newly added row is checked as well.
    g.SetRows(3);
    g.SetRowBarMark(2, QStringLiteral("*"));
    const QStringList marks{"", "*", ""};
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(g.model()->headerData(r - 1, Qt::Vertical).toString(), marks.at(r - 1));
}

void TestGrid::reorderMovesWholeRows_data()
{
    // order gives, for each new position, the old row placed there, so {2,3,4,1} puts old row 2
    // first. Any list that is not a permutation of 1 to 4 must be refused.
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("as they are") << QList<int>{1, 2, 3, 4} << true;
    QTest::newRow("reversed") << QList<int>{4, 3, 2, 1} << true;
    QTest::newRow("one cycle") << QList<int>{2, 3, 4, 1} << true;
    QTest::newRow("two swaps") << QList<int>{2, 1, 4, 3} << true;
    QTest::newRow("a row missing") << QList<int>{1, 2, 3} << false;
    QTest::newRow("a row twice") << QList<int>{1, 2, 2, 4} << false;
    QTest::newRow("no such row") << QList<int>{0, 1, 2, 3} << false;
    QTest::newRow("past the last") << QList<int>{1, 2, 3, 5} << false;
}

void TestGrid::reorderMovesWholeRows()
{
    QFETCH(QList<int>, order);
    QFETCH(bool, accepted);
    GridFixture f;
    TsGrid &g = f.grid;
    g.SetRows(4);
    g.SetColControlType(4, ctCheckBox);
    g.SetRowBarOn(true);
    for (int r = 1; r <= 4; ++r) {
        g.SetCell(1, r, QString::number(r));
        g.SetRowBarMark(r, QStringLiteral("m%1").arg(r));
    }
    // Each row gets settings the others lack: a tag and a cell colour on row 2, a tick on row 3, a
    // row colour on row 4, and height 33 on row 1. Row 3 is hidden and the current cell is on row
    // 2.
    g.SetCellTag(2, 2, 7);
    g.SetCellColor(3, 2, Qt::green);
    g.SetChecked(4, 3, true);
    g.SetRowColor(4, Qt::red);
    g.SetRowHeight(1, 33);
    g.SetRowVisible(3, false);
    g.SetCurrentCell(1, 2);
    // This is the height of rows that have no height of their own, used to check them after the
    // move.
    const int height = g.verticalHeader()->defaultSectionSize();

    QCOMPARE(g.ReorderRows(order), accepted);
    if (!accepted)
        order = {1, 2, 3, 4};
    for (int r = 1; r <= 4; ++r) {
        const int was = order.at(r - 1);
        QCOMPARE(g.Cell(1, r), QString::number(was));
        QCOMPARE(g.RowBarMark(r), QStringLiteral("m%1").arg(was));
        QCOMPARE(g.CellTag(2, r), was == 2 ? 7 : 0);
        // Old row 2's green belongs to its column 3 only, while old row 4's red reaches every
        // column of that row.
        QCOMPARE(g.CellColor(3, r), was == 2 ? QColor(Qt::green) : was == 4 ? QColor(Qt::red) : QColor());
        QCOMPARE(g.CellColor(1, r), was == 4 ? QColor(Qt::red) : QColor());
        QCOMPARE(g.Checked(4, r), was == 3);
        QCOMPARE(g.RowVisible(r), was != 3);
        // A hidden row's height is not compared.
        if (was != 3)
            QCOMPARE(g.rowHeight(r - 1), was == 1 ? 33 : height);
    }
    // The current row follows old row 2 to its new place. For {2,3,4,1} that is position 1, and
    // the current column stays 1.
    QCOMPARE(g.CurrentRow(), int(order.indexOf(2)) + 1);
    QCOMPARE(g.CurrentCol(), 1);
    QVERIFY(f.events.isEmpty());
}

void TestGrid::freedGridFillsAgain()
{
    GridFixture f;
    TsGrid &g = f.grid;
    g.SetColControlType(4, ctCheckBox);
    // After a thousand two-item rows and FreeRows, the grid is empty with current row 0. A later
    // fill must then behave as on a new grid: a tick column with its check state, and writable
    // cells.
    g.FillRows(QList<QStringList>(1000, QStringList{"a", "b"}));
    g.SetCurrentRow(500);
    g.FreeRows();
    QCOMPARE(g.Rows(), 0);
    QCOMPARE(g.CurrentRow(), 0);
    g.FillRows({{"c"}});
    QCOMPARE(g.Rows(), 1);
    QCOMPARE(g.Cell(1, 1), QStringLiteral("c"));
    QCOMPARE(g.Cell(2, 1), QString());
    QCOMPARE(g.model()->index(0, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    g.SetCell(2, 1, QStringLiteral("d"));
    QCOMPARE(g.Cell(2, 1), QStringLiteral("d"));
    QVERIFY(f.events.isEmpty());
}

void TestGrid::languageFileReachesHeadingsAndCells()
{
    GridFixture f;
    f.grid.setObjectName(QStringLiteral("gb2_Grid1"));
    f.grid.SetColControlType(4, ctCheckBox);
    f.grid.SetHeading(2, QStringLiteral("HCO3"));
    f.grid.SetCell(1, 1, QStringLiteral("Уровни"));
    // Keys take the form objectName.Heading.col and objectName.Cell.col.row. The heading is
    // expected to read HCO3, a line break, then (mmol), so ## in a value becomes a line break.
    const QHash<QString, QString> file{{"gb2_Grid1.Heading.2", "HCO3##(mmol)"},
                                       {"gb2_Grid1.Cell.1.1", "Levels"},
                                       {"gb2_Grid1.Cell.4.1", "never"}};
    // The callback gets each key with the current text and returns the text to use. Returning
    // current when the file has no entry keeps the text.
    TranslateComponent(&f.grid, [&file](const QString &key, const QString &current) {
        return file.value(key, current);
    });
    QCOMPARE(f.grid.Heading(2), QStringLiteral("HCO3\n(mmol)"));
    QCOMPARE(f.grid.Cell(1, 1), QStringLiteral("Levels"));
    // Column 4 is a tick column, so the file's text for cell (4,1) is not taken.
    QCOMPARE(f.grid.Cell(4, 1), QString());
    QVERIFY(f.events.isEmpty());
}

void TestGrid::columnTakesTheWidthSet_data()
{
    // Widths below, near and above a tick column's are all kept exactly as set. In particular 8 is
    // not raised to any minimum.
    QTest::addColumn<int>("width");
    QTest::newRow("a tick column") << 20;
    QTest::newRow("narrower still") << 8;
    QTest::newRow("a name column") << 183;
}

void TestGrid::columnTakesTheWidthSet()
{
    QFETCH(int, width);
    GridFixture f;
    f.grid.SetColWidth(1, width);
    f.grid.SetColWidth(2, f.grid.ColWidthForTick());
    QCOMPARE(f.grid.columnWidth(0), width);
    // ColWidthForTick must give a width below 28 pixels.
    QVERIFY(f.grid.columnWidth(1) < 28);
}

void TestGrid::columnSizedForItsTextsShowsThemWhole_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QStringList>("texts");
    const QFont plain = PixelFont(QStringLiteral("Arial"), 11);
    const QFont bold = PixelFont(QStringLiteral("Arial"), 12, true);
    // Decimal commas, mixed Latin and Cyrillic units, a bold font and long names are each checked
    // against the fitted column's room for text.
    QTest::newRow("doses") << plain << QStringList{"1273,341", "0,126", "945,713"};
    QTest::newRow("masses") << plain << QStringList{"127,334 kg", "0,013 кг"};
    QTest::newRow("bold amounts") << bold << QStringList{"127,3 kg", "94,6 кг", "0,265 кг"};
    QTest::newRow("names") << plain << QStringList{"Кальциевая селитра Б", "Iron chelate EDDHA"};
}

void TestGrid::columnSizedForItsTextsShowsThemWhole()
{
    QFETCH(QFont, font);
    QFETCH(QStringList, texts);
    GridFixture f;
    TsGrid &g = f.grid;
    g.SetRows(int(texts.size()));
    g.SetColFont(2, font);
    for (int r = 1; r <= texts.size(); ++r)
        g.SetCell(2, r, texts[r - 1]);
    // ColWidthForContent measures column 2's texts in that column's font. ColTextRoom, checked
    // below, is the room left for text at the width set.
    g.SetColWidth(2, g.ColWidthForContent(2));
    // Text is laid out at fractional advances: a view elides a text wider than the room by any
    // fraction of a pixel.
    for (const QString &text : std::as_const(texts)) {
        const qreal need = QFontMetricsF(font).horizontalAdvance(text);
        QVERIFY2(need <= g.ColTextRoom(2),
                 qPrintable(QStringLiteral("%1 needs %2, has %3").arg(text).arg(need).arg(g.ColTextRoom(2))));
    }
    // The widest text alone decides: a sample of it gives the same width.
    const auto widest = std::max_element(texts.cbegin(), texts.cend(), [&font](const QString &a, const QString &b) {
        return QFontMetricsF(font).horizontalAdvance(a) < QFontMetricsF(font).horizontalAdvance(b);
    });
    // columnWidth(1) is grid column 2, and it must equal the width computed from the widest text
    // alone.
    QCOMPARE(g.ColWidthForText(font, *widest), g.columnWidth(1));
}

void TestGrid::headingSizedForItsLinesShowsWhole_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("headingHeight");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<int>("lines");
    // A heading height of 40 holds two lines and 20 holds one. lines is how many lines the heading
    // must break into at the fitted width. The hyphen row has runs of spaces, so its break must
    // fall in a space.
    QTest::newRow("two words a line") << "В баках чистых уд." << 40 << true << 2;
    QTest::newRow("a hyphen is no break") << "     Конц-я     %" << 40 << true << 2;
    QTest::newRow("line break in the text") << "HCO3\n(mmol)" << 40 << true << 2;
    QTest::newRow("one line high") << "Product in tanks" << 20 << true << 1;
    QTest::newRow("not wrapped") << "Бак А" << 40 << false << 1;
}

void TestGrid::headingSizedForItsLinesShowsWhole()
{
    QFETCH(QString, heading);
    QFETCH(int, headingHeight);
    QFETCH(bool, wraps);
    QFETCH(int, lines);
    GridFixture f;
    TsGrid &g = f.grid;
    g.SetHeadingHeight(headingHeight);
    g.SetHeading(2, heading);
    const QFont font = PixelFont(QStringLiteral("Arial"), 12, true);
    g.SetHeadingFont(2, font);
    g.SetHeadingAlignment(2, wraps ? Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap) : Qt::AlignCenter);
    // The column is set to the width ColWidthForHeading gives, and the check below lays the text
    // out in that width less the header's margins on both sides.
    g.SetColWidth(2, g.ColWidthForHeading(2));

    const QHeaderView *header = g.horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int room = g.columnWidth(1) - 2 * margin;
    // The heading's lines as a painter breaks them in that room: each within it, each ending
    // between words (not after a hyphen), no more of them than the heading row holds.
    QString text = heading;
    // QTextLayout breaks a line only at QChar::LineSeparator, not at \n, so explicit breaks are
    // converted first, as QPainter does before drawing.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        ++count;
        QVERIFY2(line.naturalTextWidth() <= room, qPrintable(QString::number(line.naturalTextWidth())));
        const int end = line.textStart() + line.textLength();
        // A line that ends before the end of the text must end next to a space, on one side of the
        // break or the other.
        if (end < text.size())
            QVERIFY2(text.at(end - 1).isSpace() || text.at(end).isSpace(),
                     qPrintable(text.left(end) + QLatin1Char('|')));
    }
    layout.endLayout();
    // The count must match exactly, since a narrower column would add lines and a wider one would
    // merge them.
    QCOMPARE(count, lines);
}

void TestGrid::headingRowGrowsForWhatItsFontNeeds_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("pixels"); // the heading's font size
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("grows");
    // The rows are a heading that fits two lines of the designed 41-pixel row, and a long heading
    // that needs a third line at 160 pixels. The same long heading also appears in a hidden
    // column, and a 40-pixel font needs more height for a single line.
    const QString mass = QStringLiteral("Mass of 1 mmol of fertilizer in mg (if the composition is in mmol)");
    QTest::newRow("two lines in the designed row") << "Priority (1-10 points)" << 13 << 140 << false << false;
    QTest::newRow("a third line at its width") << mass << 13 << 160 << false << true;
    QTest::newRow("a hidden column's heading") << mass << 13 << 160 << true << true;
    QTest::newRow("one line of a taller font") << "EC" << 40 << 140 << false << true;
}

// The heading row holds every heading whole at its column's width, in the font it is drawn in,
// and keeps its designed height where that is enough; the lines other headings are fitted into
// stay those of the designed row.
void TestGrid::headingRowGrowsForWhatItsFontNeeds()
{
    QFETCH(QString, heading);
    QFETCH(int, pixels);
    QFETCH(int, width);
    QFETCH(bool, hidden);
    QFETCH(bool, grows);
    GridFixture f;
    TsGrid &g = f.grid;
    constexpr int kDesigned = 41;
    g.SetHeadingHeight(kDesigned);
    g.horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    const QFont font = PixelFont(QStringLiteral("Arial"), pixels, true, true);
    g.SetHeading(1, QStringLiteral("Concentration (1 - 100%)"));
    g.SetHeadingFont(1, PixelFont(QStringLiteral("Arial"), 13, true, true));
    // fitted is compared after FitHeadingHeight, to show that column 1 keeps the width it was
    // given for the designed row.
    const int fitted = g.ColWidthForHeading(1);
    g.SetHeading(2, heading);
    g.SetHeadingFont(2, font);
    g.SetColWidth(2, width);
    g.SetColVisible(2, !hidden);
    g.FitHeadingHeight();

    const QHeaderView *header = g.horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // boundingRect inside a very tall box gives the wrapped size the heading needs at its width
    // less the margins. It must fit within the header's height less the margins.
    const QRectF need = QFontMetricsF(font).boundingRect(QRectF(0, 0, width - 2 * margin, 100000),
                                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, heading);
    QVERIFY2(need.width() <= width - 2 * margin && need.height() <= header->height() - 2 * margin,
             qPrintable(QStringLiteral("needs %1x%2, has %3").arg(need.width()).arg(need.height())
                            .arg(header->height())));
    // The row grows exactly when the designed 41 pixels are too few. A hidden column's heading
    // still counts, so showing the column again leaves the height as it was.
    QCOMPARE(header->height() > kDesigned, grows);
    QCOMPARE(g.ColWidthForHeading(1), fitted);
    // Shown again, the column has the row it had.
    g.SetColVisible(2, true);
    g.FitHeadingHeight();
    QCOMPARE(header->height() > kDesigned, grows);
}

void TestGrid::frameShowsAtEveryScale_data()
{
    QTest::addColumn<int>("left"); // the grid's place in its window
    QTest::addColumn<qreal>("scale");
    // Five screen scales, each with the grid at an even and an odd x (22 and 23), so some edges
    // fall between device pixels.
    for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0})
        for (const int left : {22, 23})
            QTest::addRow("at %d, %g", left, scale) << left << scale;
}

// The grid's frame shows on all four sides whatever the scale of the screen: a grid between two
// device pixels keeps its left line.
void TestGrid::frameShowsAtEveryScale()
{
    QFETCH(int, left);
    QFETCH(qreal, scale);
    QWidget window;
    window.resize(200, 120);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    TsGrid grid(&window);
    grid.SetCols(3);
    grid.SetRows(3);
    grid.setGeometry(left, 11, 120, 80);
    window.show();
    // The image is sized in device pixels. The device pixel ratio lets render draw in logical
    // coordinates at that scale.
    QImage image(QSize(200, 120) * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    window.render(&image);
    // The darkest pixel of a line across the grid's left edge, and of one across its top edge
    // (the grid stands at an odd place both ways: between two device pixels at 150 %).
    auto darkest = [&image](QPoint from, QPoint step, int count) {
        // least starts at white, 255, and keeps the lowest grey value among count pixels taken
        // along the line.
        int least = 255;
        for (int i = 0; i < count; ++i, from += step)
            least = std::min(least, qGray(image.pixel(from)));
        return least;
    };
    const int x = int(left * scale);
    const int y = int(50 * scale);
    // The left line check takes five pixels across the left edge, starting two before it, at
    // logical height 50. The top line check takes five pixels down across the top edge, starting
    // two above it, 60 logical pixels into the grid.
    const int leftLine = darkest(QPoint(x - 2, y), QPoint(1, 0), 5);
    const int topLine = darkest(QPoint(int((left + 60) * scale), int(11 * scale) - 2), QPoint(0, 1), 5);
    // A grey below 230 counts as a drawn line against the white background.
    QVERIFY2(leftLine < 230 && topLine < 230,
             qPrintable(QStringLiteral("left line %1, top line %2").arg(leftLine).arg(topLine)));
}

void TestGrid::columnsShareTheGridsWidth_data()
{
    QTest::addColumn<QList<int>>("widths");  // columns 1 to 4 as set; 0: hidden
    QTest::addColumn<QList<int>>("narrowable"); // column, least width, column, least width, ...
    QTest::addColumn<bool>("fits");
    // fits is what FitColsToRoom should answer. It is false where the named columns cannot give
    // enough above their least widths: column 2 at 300 with least 290 gives only 10.
    QTest::newRow("room enough: nothing changes") << QList<int>{60, 100, 80, 60} << QList<int>{2, 50} << true;
    QTest::newRow("one name gives the excess") << QList<int>{60, 300, 80, 60} << QList<int>{2, 50} << true;
    QTest::newRow("two give in proportion") << QList<int>{120, 300, 80, 60} << QList<int>{1, 20, 2, 50} << true;
    QTest::newRow("not below the least width") << QList<int>{60, 300, 80, 60} << QList<int>{2, 290} << false;
    QTest::newRow("a hidden column neither counts nor gives")
        << QList<int>{0, 300, 80, 60} << QList<int>{1, 20, 2, 50} << true;
}

void TestGrid::columnsShareTheGridsWidth()
{
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, narrowable);
    QFETCH(bool, fits);
    GridFixture f;
    TsGrid &g = f.grid;
    for (int c = 1; c <= 4; ++c) {
        // A hidden column still gets a width of 70, so it is hiding, not a zero width, that keeps
        // it out.
        g.SetColWidth(c, widths[c - 1] > 0 ? widths[c - 1] : 70);
        g.SetColVisible(c, widths[c - 1] > 0);
    }
    QHash<int, int> least;
    // narrowable is read as column and least-width pairs, and an odd trailing item is ignored.
    for (int i = 0; i + 1 < narrowable.size(); i += 2)
        least.insert(narrowable[i], narrowable[i + 1]);
    const int room = g.CellsRoom();
    const int before = g.ColsWidth();
    int spare = 0; // what the shown columns named have beyond their least widths
    for (auto it = least.cbegin(); it != least.cend(); ++it)
        if (widths[it.key() - 1] > 0)
            spare += widths[it.key() - 1] - it.value();
    QCOMPARE(g.FitColsToRoom(least), fits);
    // Every column in view where they have that much to give; else each at its least.
    QCOMPARE(g.ColsWidth(), before <= room ? before : std::max(room, before - spare));
    int given[5] = {};
    for (int c = 1; c <= 4; ++c) {
        if (widths[c - 1] == 0)
            continue;
        // given holds how many pixels each shown column lost. It is sized 5 and indexed by the
        // 1-based column, so index 0 goes unused.
        given[c] = widths[c - 1] - g.columnWidth(c - 1);
        if (!least.contains(c))
            QCOMPARE(given[c], 0); // only the columns named give
        else
            QVERIFY(g.columnWidth(c - 1) >= least.value(c));
    }
    // Each in proportion to what it had beyond its least width, to a pixel.
    if (widths[0] > 0 && least.contains(1) && least.contains(2)) {
        const int spare1 = widths[0] - least.value(1);
        const int spare2 = widths[1] - least.value(2);
        // Cross-multiplying compares given1/spare1 with given2/spare2 without dividing. It allows
        // up to spare1 + spare2, one pixel of rounding for each column.
        QVERIFY(qAbs(given[1] * spare2 - given[2] * spare1) <= spare1 + spare2);
    }
}

void TestGrid::cutTextShowsWholeInItsToolTip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tip");
    QTest::newRow("a name that fits") << "Томат" << false;
    QTest::newRow("a name cut") << "Кальциевая селитра Б, гранулированная" << true;
    QTest::newRow("wide letters") << QString(20, QLatin1Char('W')) << true;
}

void TestGrid::cutTextShowsWholeInItsToolTip()
{
    QFETCH(QString, text);
    QFETCH(bool, tip);
    GridFixture f;
    TsGrid &g = f.grid;
    // Column 2 gets the width ColWidthForName gives for 8. A short name, a long one and 20 wide
    // W's are then set against it.
    g.SetColWidth(2, g.ColWidthForName(2, 8));
    g.SetCell(2, 1, text);
    QCOMPARE(g.CellTextCut(2, 1), tip);
    const QPoint at = g.visualRect(g.model()->index(0, 1)).center();
    // A ToolTip help event at the cell's centre, with both viewport and global coordinates, stands
    // for the mouse resting there.
    QHelpEvent help(QEvent::ToolTip, at, g.viewport()->mapToGlobal(at));
    QApplication::sendEvent(g.viewport(), &help);
    // A tip appears only when the text is cut, and it then shows the whole text. hideText clears
    // it so the next row starts with no tip shown.
    QCOMPARE(QToolTip::isVisible(), tip);
    if (tip)
        QCOMPARE(QToolTip::text(), text);
    QToolTip::hideText();
}

// QTEST_MAIN builds its own application object here, unlike the error report test, which builds
// the program's.
QTEST_MAIN(TestGrid)
#include "TestGrid.moc"
