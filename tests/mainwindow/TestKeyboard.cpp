// The program by keyboard: Tab through the main window's panel in reading order and through the
// cells of the grids that take values, the arrows inside a grid, the calendar of the date, the
// lists that open with the keyboard on them so that Enter takes the current row, every window
// used to its end by the keyboard alone, and every opening of a window starting where the first
// one does.
#include <QtTest>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <optional>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/MainForm.h"
#include "refdata/HozForm.h"
#include "refdata/TablesForm.h"
#include "solver/DetailsForm.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabWalksThePanelInReadingOrder_data();
    void tabWalksThePanelInReadingOrder();
    void tabCompletesAnEditBeforeMovingOn();
    void typingWalksTheCellsThatTakeValues_data();
    void typingWalksTheCellsThatTakeValues();
    void arrowsMoveInsideAGrid();
    void dateOpensItsCalendarFromTheKeyboard_data();
    void dateOpensItsCalendarFromTheKeyboard();
    void fertilizerListLetsTabGo();
    void fertilizerListMarksWhereTheKeyboardIs();
    void enterPressesTheRunButton();
    void messageLeavesTheKeyboardInTheFieldToFill_data();
    void messageLeavesTheKeyboardInTheFieldToFill();
    void pickListTakesEnterAtOnce();
    void archiveListTakesEnterAtOnce();
    void everyWindowIsFinishedByKeyboard_data();
    void everyWindowIsFinishedByKeyboard();
    void everyOpeningStartsWhereTheFirstDoes_data();
    void everyOpeningStartsWhereTheFirstDoes();

private:
    TempProgramFolder *folder_ = nullptr;
    ModalAnswers *answers_ = nullptr;
};

namespace {

// The named control that has the keyboard (a grid's editor counts as its grid).
QString Focused()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<TsGrid *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QDateEdit *>(w)
            || qobject_cast<QPushButton *>(w)
            || (qobject_cast<QLineEdit *>(w) && !w->objectName().isEmpty()))
            return w->objectName();
    }
    return QString();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Typed as the grower types: each key to whatever has the keyboard then (the first key of an edit
// opens the cell's editor, which takes the rest).
void Type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// A sequence of keys as a grower types them, separated by blanks: "Tab", "S-Tab" (Shift+Tab) and
// "Enter", each with "*n" for n of them, or a text typed key by key.
void Keys(const QString &keys)
{
    for (const QString &word : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(QLatin1Char('*'));
        const int times = parts.size() > 1 ? parts[1].toInt() : 1;
        for (int i = 0; i < times; ++i) {
            if (parts[0] == QLatin1String("Tab"))
                Press(Qt::Key_Tab);
            else if (parts[0] == QLatin1String("S-Tab"))
                Press(Qt::Key_Backtab, Qt::ShiftModifier);
            else if (parts[0] == QLatin1String("Enter"))
                Press(Qt::Key_Return);
            else
                Type(parts[0]);
        }
    }
}

TsGrid *Grid(const QString &name)
{
    return MainFrm->findChild<TsGrid *>(name);
}

bool Activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The fertilizers ticked and the targets typed for the run command, which then opens the
// calculation window: the first four fertilizers for NO3 alone, or every fertilizer of the
// list for every element, which the solution meets with twelve of them.
void PrepareRun(bool everyFertilizer)
{
    const int ticked = everyFertilizer ? MainFrm->gb3_Grid->Rows() : 4;
    for (int r = 1; r <= ticked; ++r)
        MainFrm->gb3_Grid->SetChecked(1, r, true);
    if (!everyFertilizer) {
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("12"));
        return;
    }
    // NO3, P, S, NH4, K, Ca and Mg; Fe, Mn, Zn, B, Cu and Mo.
    const QStringList macro{"15", "1,5", "1,5", "1,5", "7", "4", "2"};
    const QStringList micro{"1", "0,5", "0,3", "0,3", "0,05", "0,05"};
    for (int i = 0; i < macro.size(); ++i)
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, i + 3, 1, macro[i]);
    for (int i = 0; i < micro.size(); ++i)
        MainFrm->WriteInputCell(MainFrm->gb2_Grid3, i + 2, 1, micro[i]);
}

// One calculation in the archive, saved from the main window.
void SaveOneCalculation()
{
    MainFrm->combo_ceh->setCurrentIndex(0);
    MainFrm->OnClickCeh();
    MainFrm->combo_teplic->setCurrentIndex(0);
    MainFrm->OnClickTeplic();
    MainFrm->gb1_name->setText(QStringLiteral("Клавиатура"));
    MainFrm->gb4_Grid1->SetCell(1, 1, QStringLiteral("Калийная селитра"));
    MainFrm->gb4_Grid1->SetCell(2, 1, QStringLiteral("1 кг"));
    MainFrm->CalcDone = true;
    MainFrm->OnToolSave();
    MainFrm->OnToolNew();
}

// ---- a window used by keyboard alone --------------------------------------------------------

// The control a widget with the keyboard belongs to: a grid for its editor, a list or a number
// field for its line.
QWidget *ControlOf(QWidget *w)
{
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<TsGrid *>(p) || qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
            return p;
    return w;
}

QString NameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Where the keyboard is: a control by name, a grid's cell as "name c,r".
QString Stop()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("(nothing)");
    QWidget *control = ControlOf(w);
    if (auto *grid = qobject_cast<TsGrid *>(control))
        return QStringLiteral("%1 %2,%3").arg(NameOf(grid)).arg(grid->CurrentCol()).arg(grid->CurrentRow());
    return NameOf(control);
}

// A grid that holds more rows than it shows.
bool Scrolls(const TsGrid *grid)
{
    return grid->verticalScrollBar()->maximum() > 0;
}

// The command buttons, the grids that take anything and the grids that hold more rows than they
// show: the grower's means in a window.
bool IsCommandOrGrid(const QWidget *w)
{
    if (auto *grid = qobject_cast<const TsGrid *>(w))
        return grid->GridMode() != gmBrowse || Scrolls(grid);
    return qobject_cast<const QPushButton *>(w) || qobject_cast<const QToolButton *>(w);
}

// A grid (to type in or to read with the arrows), a button or a field.
bool TakesKeys(const QWidget *w)
{
    return qobject_cast<const TsGrid *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabBar *>(w);
}

// A control that the window leaves to the mouse: itself or a widget it stands in is named.
bool MouseOnly(const QWidget *w, const QStringList &mouseOnly)
{
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (mouseOnly.contains(w->objectName()))
            return true;
    return false;
}

// Down from where the keyboard enters a grid that scrolls walks it to its last row and shows it.
bool ArrowsReachTheLastRow(TsGrid *grid)
{
    grid->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < grid->Rows() && grid->CurrentRow() < grid->Rows(); ++i)
        Press(Qt::Key_Down);
    if (QApplication::focusWidget() != grid || grid->CurrentRow() != grid->Rows())
        return false;
    const QModelIndex last = grid->model()->index(grid->Rows() - 1, grid->CurrentCol() - 1);
    return grid->viewport()->rect().contains(grid->visualRect(last));
}

// One window used by keyboard alone, from the control it opened with.
struct TKeyboardWalk {
    QString first;
    // The controls Tab stops on, one entry for each run of stops in one control, from the first
    // control round to the one before it came back; Shift+Tab's the same way.
    QStringList forward;
    QStringList backward;
    bool forwardCloses = false;
    bool backwardCloses = false;
    QStringList missed;      // command buttons and grids Tab never reached
    QStringList wrongStops;  // a stop on nothing the grower can use, or on a cell that takes nothing
    QStringList enterFaults; // command buttons on which Enter did not do what a click does
    QStringList scrolling;   // grids that hold more rows than they show
    QStringList lastRowOutOfReach; // of those, the ones whose last row the arrows do not show
};

QStringList Runs(const QStringList &stops)
{
    QStringList runs;
    for (const QString &stop : stops) {
        const QString control = stop.section(QLatin1Char(' '), 0, 0);
        if (runs.isEmpty() || runs.last() != control)
            runs << control;
    }
    // Round again into the first control's own cells.
    if (runs.size() > 1 && runs.last() == runs.first())
        runs.removeLast();
    return runs;
}

void CheckStop(QWidget *window, const QStringList &mouseOnly, TKeyboardWalk &walk, QSet<QWidget *> &reached)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused) {
        walk.wrongStops << QStringLiteral("(nothing)");
        return;
    }
    QWidget *control = ControlOf(focused);
    reached.insert(control);
    const QString name = NameOf(control);
    if (control->window() != window)
        walk.wrongStops << name + QStringLiteral(" (another window)");
    else if (!control->isVisible())
        walk.wrongStops << name + QStringLiteral(" (hidden)");
    else if (!TakesKeys(control))
        walk.wrongStops << name + QStringLiteral(" (no control)");
    else if (MouseOnly(control, mouseOnly))
        walk.wrongStops << name + QStringLiteral(" (for the mouse)");
    else if (auto *grid = qobject_cast<TsGrid *>(control); grid && grid->TabKeys() == tkEditableCells) {
        const int c = grid->CurrentCol();
        const int r = grid->CurrentRow();
        if (grid->CellReadOnly(c, r) || !grid->ColVisible(c) || !grid->RowVisible(r))
            walk.wrongStops << Stop() + QStringLiteral(" (takes nothing)");
    }
}

// Tab (or Shift+Tab) from the control the keyboard is on round to it again.
QStringList WalkRound(QWidget *window, bool backwards, const QStringList &mouseOnly, TKeyboardWalk &walk,
                      QSet<QWidget *> &reached, bool &closes)
{
    constexpr int kMostStops = 300;
    const QString start = Stop();
    QStringList stops{start};
    closes = false;
    for (int i = 0; i < kMostStops && !closes; ++i) {
        Press(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        CheckStop(window, mouseOnly, walk, reached);
        const QString now = Stop();
        closes = now == start;
        if (!closes)
            stops << now;
    }
    return stops;
}

// Enter on each command button reached: that button is clicked, once, and no other. The window's
// own answers to the clicks are taken away first, so that each click only says that it came.
QStringList EnterFaults(QWidget *window, const QList<QAbstractButton *> &buttons)
{
    QHash<QAbstractButton *, int> clicks;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!qobject_cast<QPushButton *>(b) && !qobject_cast<QToolButton *>(b))
            continue;
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(b, &QAbstractButton::clicked, b, [&clicks, b] { ++clicks[b]; });
    }
    QStringList faults;
    for (QAbstractButton *b : buttons) {
        clicks.clear();
        b->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != b) {
            faults << NameOf(b) + QStringLiteral(": takes no keyboard");
            continue;
        }
        Press(Qt::Key_Return);
        QStringList clicked;
        for (auto it = clicks.cbegin(); it != clicks.cend(); ++it)
            clicked << QStringLiteral("%1 ×%2").arg(NameOf(it.key())).arg(it.value());
        if (clicked != QStringList{NameOf(b) + QStringLiteral(" ×1")})
            faults << NameOf(b) + QStringLiteral(": ") + clicked.join(QStringLiteral(", "));
        if (!window->isVisible()) {
            faults << NameOf(b) + QStringLiteral(": the window closed");
            break;
        }
    }
    return faults;
}

TKeyboardWalk WalkWindow(QWidget *window, const QStringList &mouseOnly)
{
    TKeyboardWalk walk;
    walk.first = Stop();
    QSet<QWidget *> reached;
    walk.forward = Runs(WalkRound(window, false, mouseOnly, walk, reached, walk.forwardCloses));
    walk.backward = Runs(WalkRound(window, true, mouseOnly, walk, reached, walk.backwardCloses));
    walk.wrongStops.removeDuplicates();
    QList<QAbstractButton *> buttons;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || !IsCommandOrGrid(w)
            || MouseOnly(w, mouseOnly))
            continue;
        if (!reached.contains(w))
            walk.missed << NameOf(w);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            buttons << button;
        if (auto *grid = qobject_cast<TsGrid *>(w); grid && Scrolls(grid)) {
            walk.scrolling << NameOf(grid);
            if (reached.contains(w) && !ArrowsReachTheLastRow(grid))
                walk.lastRowOutOfReach << NameOf(grid);
        }
    }
    walk.enterFaults = EnterFaults(window, buttons);
    return walk;
}

} // namespace

void TestKeyboard::init()
{
    folder_ = new TempProgramFolder;
    answers_ = new ModalAnswers;
    CreateForms();
    MainFrm->InitProgram();
    QVERIFY(Activate(MainFrm));
}

void TestKeyboard::cleanup()
{
    DestroyForms();
    delete answers_;
    delete folder_;
}

void TestKeyboard::tabWalksThePanelInReadingOrder_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

// Each control once, each grid that takes values once for each of its cells that do (the macro
// grid's targets and water analysis, the water EC, the micro levels, the pH, the tank amounts and
// tank C's acid and amount), the list of fertilizers once.
void TestKeyboard::tabWalksThePanelInReadingOrder()
{
    QFETCH(bool, backwards);
    const QList<QPair<QString, int>> stops{
        {"combo_ceh", 1},  {"combo_teplic", 1}, {"combo_culture", 1}, {"gb1_name", 1},
        {"gb1_date", 1},   {"gb2_Grid1", 15},   {"gb2_Grid2", 1},     {"gb2_Grid3", 6},
        {"gb2_Grid4", 1},  {"gb3_Grid", 1},     {"gb4_ButRun", 1},    {"gb4_Grid1", 8},
        {"gb4_Grid2", 8},  {"gb4_Grid3", 2},    {"gb4_combo_diagram", 1}};
    QStringList order;
    for (const auto &stop : stops)
        for (int i = 0; i < stop.second; ++i)
            order << stop.first;
    MainFrm->combo_ceh->setFocus(Qt::TabFocusReason);
    QStringList seen{Focused()};
    for (int i = 0; i < order.size(); ++i) {
        Press(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
              backwards ? Qt::ShiftModifier : Qt::NoModifier);
        seen << Focused();
    }
    if (backwards)
        std::reverse(order.begin() + 1, order.end());
    order << order.first(); // and round again
    QCOMPARE(seen, order);
}

void TestKeyboard::tabCompletesAnEditBeforeMovingOn()
{
    TsGrid *macro = MainFrm->gb2_Grid1;
    MainFrm->gb1_date->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    // The grid is entered at its first cell that takes typing: the NO3 target.
    QCOMPARE(Focused(), QStringLiteral("gb2_Grid1"));
    QCOMPARE(macro->CurrentCol(), 3);
    QCOMPARE(macro->CurrentRow(), 1);
    Type(QStringLiteral("12.5"));
    QVERIFY(macro->Editing());
    Press(Qt::Key_Tab);
    // The typed value went through the grid's rules before the keyboard moved on to P.
    QVERIFY(!macro->Editing());
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("12,5"));
    QCOMPARE(MainFrm->gb2_Grid2->Cell(1, 1), QStringLiteral("12,5"));
    QCOMPARE(Focused(), QStringLiteral("gb2_Grid1"));
    QCOMPARE(macro->CurrentCol(), 4);
    QCOMPARE(macro->CurrentRow(), 1);
}

void TestKeyboard::typingWalksTheCellsThatTakeValues_data()
{
    QTest::addColumn<QString>("grid"); // the grid the keyboard is on at first
    QTest::addColumn<QString>("keys");
    // Every cell of the grid that takes a value, "col,row=text", where it is not empty.
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("focused"); // the control that has the keyboard at the end
    QTest::addColumn<QPoint>("current");  // its current cell, when it is the grid
    QTest::newRow("targets with Tab between them")
        << "gb2_Grid1" << "13 Tab 2 Tab" << QStringList{"3,1=13", "4,1=2"} << "gb2_Grid1"
        << QPoint(5, 1);
    QTest::newRow("targets with Enter between them")
        << "gb2_Grid1" << "1.5 Enter 4 Enter" << QStringList{"3,1=1,5", "4,1=4"} << "gb2_Grid1"
        << QPoint(5, 1);
    QTest::newRow("Shift+Tab goes back to the cell before")
        << "gb2_Grid1" << "5 Tab 6 S-Tab 7 Enter" << QStringList{"3,1=7", "4,1=6"} << "gb2_Grid1"
        << QPoint(4, 1);
    QTest::newRow("from the last target on to the water")
        << "gb2_Grid1" << "1 Tab 2 Tab 3 Tab 4 Tab 5 Tab 6 Tab 7 Tab 8 Enter 9 Enter"
        << QStringList{"3,1=1", "4,1=2", "5,1=3", "6,1=4", "7,1=5", "8,1=6", "9,1=7", "2,2=8", "3,2=9"}
        << "gb2_Grid1" << QPoint(4, 2);
    QTest::newRow("Enter stays at the last cell")
        << "gb2_Grid1" << "Tab*14 2 Enter 3 Enter" << QStringList{"9,2=3"} << "gb2_Grid1"
        << QPoint(9, 2);
    QTest::newRow("Tab past the last cell goes on to the water EC")
        << "gb2_Grid1" << "Tab*14 2 Tab" << QStringList{"9,2=2"} << "gb2_Grid2" << QPoint(2, 2);
    QTest::newRow("Shift+Tab before the first cell goes back to the date")
        << "gb2_Grid1" << "4 S-Tab" << QStringList{"3,1=4"} << "gb1_date" << QPoint();
    QTest::newRow("water EC, then on to the micro levels")
        << "gb2_Grid2" << "0.5 Tab" << QStringList{"2,2=0,5"} << "gb2_Grid3" << QPoint(2, 1);
    QTest::newRow("micro levels")
        << "gb2_Grid3" << "0.1 Tab 0.2 Enter 0.3 Tab" << QStringList{"2,1=0,1", "3,1=0,2", "4,1=0,3"}
        << "gb2_Grid3" << QPoint(5, 1);
    QTest::newRow("pH with Enter")
        << "gb2_Grid4" << "6.2 Enter" << QStringList{"1,1=6,2"} << "gb2_Grid4" << QPoint(1, 1);
    QTest::newRow("pH with Tab")
        << "gb2_Grid4" << "6.2 Tab" << QStringList{"1,1=6,2"} << "gb3_Grid" << QPoint();
    QTest::newRow("tank A's amounts row by row")
        << "gb4_Grid1" << "1 Tab 2 Enter 3 Tab" << QStringList{"2,1=1", "2,2=2", "2,3=3"}
        << "gb4_Grid1" << QPoint(2, 4);
    QTest::newRow("tank C's acid and amount")
        << "gb4_Grid3" << "HNO3 Tab 5 Tab" << QStringList{"1,2=HNO3", "1,3=5 л"}
        << "gb4_combo_diagram" << QPoint();
}

// Values typed with Tab, Shift+Tab or Enter between them land in the cells the grower means, one
// after the other in reading order, and nothing reaches a cell or grid that was not meant.
void TestKeyboard::typingWalksTheCellsThatTakeValues()
{
    QFETCH(QString, grid);
    QFETCH(QString, keys);
    QFETCH(QStringList, cells);
    QFETCH(QString, focused);
    QFETCH(QPoint, current);
    TsGrid *g = Grid(grid);
    QVERIFY(g);
    const QString waterEc = MainFrm->gb2_Grid2->Cell(2, 2);
    QCOMPARE(waterEc, QStringLiteral("0"));
    // Every cell that takes a value, "col,row=text", as a new calculation leaves them.
    QMap<QString, QString> expected;
    auto shown = [g] {
        QStringList all;
        for (int r = 1; r <= g->Rows(); ++r)
            for (int c = 1; c <= g->Cols(); ++c)
                if (!g->CellReadOnly(c, r))
                    all << QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(g->Cell(c, r));
        return all;
    };
    for (const QString &cell : shown())
        expected.insert(cell.section(QLatin1Char('='), 0, 0), cell);
    for (const QString &cell : cells)
        expected.insert(cell.section(QLatin1Char('='), 0, 0), cell);
    g->setFocus(Qt::TabFocusReason);
    Keys(keys);

    QStringList all = shown();
    QStringList want = expected.values();
    all.sort();
    want.sort();
    QCOMPARE(all, want);
    QVERIFY(!g->Editing());
    if (grid != QLatin1String("gb2_Grid2"))
        QCOMPARE(MainFrm->gb2_Grid2->Cell(2, 2), waterEc);
    QCOMPARE(Focused(), focused);
    if (!current.isNull()) {
        TsGrid *now = Grid(focused);
        QCOMPARE(QPoint(now->CurrentCol(), now->CurrentRow()), current);
    }
}

void TestKeyboard::arrowsMoveInsideAGrid()
{
    TsGrid *macro = MainFrm->gb2_Grid1;
    MainFrm->gb1_date->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Right);
    Press(Qt::Key_Down);
    QCOMPARE(Focused(), QStringLiteral("gb2_Grid1"));
    QCOMPARE(macro->CurrentCol(), 4);
    QCOMPARE(macro->CurrentRow(), 2);
    // An arrow out of an open edit keeps the value and moves on inside the grid.
    Type(QStringLiteral("3"));
    QVERIFY(macro->Editing());
    Press(Qt::Key_Up);
    QVERIFY(!macro->Editing());
    QCOMPARE(macro->Cell(4, 2), QStringLiteral("3"));
    QCOMPARE(macro->CurrentRow(), 1);
    QCOMPARE(Focused(), QStringLiteral("gb2_Grid1"));
}

void TestKeyboard::dateOpensItsCalendarFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
}

// The calendar opens from the keyboard, its arrows move the day and Enter takes it.
void TestKeyboard::dateOpensItsCalendarFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QDateEdit *date = MainFrm->gb1_date;
    date->setDate(QDate(2026, 3, 2));
    MainFrm->gb1_name->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("gb1_date"));
    QWidget *calendar = date->calendarWidget();
    QVERIFY(!calendar->isVisible());
    Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(calendar->isVisible());
    Press(Qt::Key_Right);
    Press(Qt::Key_Return);
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(date->date(), QDate(2026, 3, 3));
}

void TestKeyboard::fertilizerListLetsTabGo()
{
    TsGrid *list = MainFrm->gb3_Grid;
    QVERIFY(list->Rows() > 3);
    MainFrm->gb2_Grid4->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("gb3_Grid"));
    const bool ticked = list->Checked(1, 2);
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    QCOMPARE(list->Checked(1, 2), !ticked);
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("gb4_ButRun"));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focused(), QStringLiteral("gb3_Grid"));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focused(), QStringLiteral("gb2_Grid4"));
}

// A grower ticking fertilizers by keyboard sees which one Space would tick: the current cell is
// drawn apart from the others while the list has the keyboard, and like them when it has not.
void TestKeyboard::fertilizerListMarksWhereTheKeyboardIs()
{
    TsGrid *list = MainFrm->gb3_Grid;
    QVERIFY(list->Rows() > 3);
    MainFrm->gb2_Grid4->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("gb3_Grid"));
    Press(Qt::Key_Down);
    QCOMPARE(list->CurrentRow(), 2);
    // A corner of each tick cell, away from the tick box in its middle.
    const auto corner = [list](int row) {
        const QRect cell = list->visualRect(list->model()->index(row - 1, 0));
        return cell.topLeft() + QPoint(3, cell.height() / 2);
    };
    const QImage marked = list->viewport()->grab().toImage();
    QVERIFY(marked.pixelColor(corner(2)) != marked.pixelColor(corner(3)));
    MainFrm->gb4_ButRun->setFocus(Qt::TabFocusReason);
    const QImage unmarked = list->viewport()->grab().toImage();
    QCOMPARE(unmarked.pixelColor(corner(2)), unmarked.pixelColor(corner(3)));
}

// Reached by Tab, the run button is pressed by Enter as by Space.
void TestKeyboard::enterPressesTheRunButton()
{
    MainFrm->gb3_Grid->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("gb4_ButRun"));
    answers_->shown.clear();
    Press(Qt::Key_Return);
    // Nothing is ticked: the run asks for a fertilizer.
    QCOMPARE(answers_->shown.size(), 1);
    QCOMPARE(answers_->shown[0].objectName, QStringLiteral("MessageFrm"));
}

void TestKeyboard::messageLeavesTheKeyboardInTheFieldToFill_data()
{
    QTest::addColumn<QString>("missing"); // what the calculation lacks
    QTest::addColumn<QString>("command"); // how the grower gives the command
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused"); // where the keyboard is after the message
    QTest::newRow("no name, tool bar")
        << "name" << "save tool" << "Введите название расчета." << "gb1_name";
    QTest::newRow("no name, menu") << "name" << "save menu" << "Введите название расчета."
                                   << "gb1_name";
    QTest::newRow("a name with a line break") << "one line" << "save tool" << "" << "gb1_name";
    QTest::newRow("no department") << "ceh" << "save menu" << "Выберите подразделение."
                                   << "combo_ceh";
    QTest::newRow("no greenhouse") << "teplic" << "save tool" << "Выберите теплицу."
                                   << "combo_teplic";
    QTest::newRow("no culture") << "culture" << "save tool" << "Выберите культуру."
                                << "combo_culture";
    QTest::newRow("nothing ticked, Enter on the run button")
        << "ticks" << "run key" << "Необходимо выбрать удобрения." << "gb3_Grid";
    QTest::newRow("nothing ticked, menu")
        << "ticks" << "run menu" << "Необходимо выбрать удобрения." << "gb3_Grid";
    // Nothing for the grower to fill: the keyboard stays.
    QTest::newRow("saved") << "" << "save tool" << "Расчет успешно сохранен." << "gb4_ButRun";
}

// A command that stops because the grower has not filled a field says so and leaves the keyboard
// in that field, not where the command was given.
void TestKeyboard::messageLeavesTheKeyboardInTheFieldToFill()
{
    QFETCH(QString, missing);
    QFETCH(QString, command);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    MainFrm->combo_ceh->setCurrentIndex(0);
    MainFrm->OnClickCeh();
    MainFrm->combo_teplic->setCurrentIndex(0);
    MainFrm->OnClickTeplic();
    MainFrm->combo_culture->setCurrentIndex(0);
    MainFrm->gb1_name->setText(missing == QLatin1String("one line") ? QStringLiteral("Томат\nмарт")
                                                                    : QStringLiteral("Томат, март"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("12"));
    for (int r = 1; r <= 4; ++r)
        MainFrm->gb3_Grid->SetChecked(1, r, missing != QLatin1String("ticks"));
    MainFrm->gb4_Grid1->SetCell(1, 1, QStringLiteral("Калийная селитра"));
    MainFrm->gb4_Grid1->SetCell(2, 1, QStringLiteral("1 кг"));
    MainFrm->CalcDone = true;
    MainFrm->EnableCalcActions(true);
    if (missing == QLatin1String("name"))
        MainFrm->gb1_name->clear();
    else if (missing == QLatin1String("ceh"))
        MainFrm->combo_ceh->setCurrentIndex(-1);
    else if (missing == QLatin1String("teplic"))
        MainFrm->combo_teplic->setCurrentIndex(-1);
    else if (missing == QLatin1String("culture"))
        MainFrm->combo_culture->setCurrentIndex(-1);
    QVERIFY(MainFrm->combo_culture->count() > 0);

    MainFrm->gb4_ButRun->setFocus(Qt::TabFocusReason);
    QCOMPARE(Focused(), QStringLiteral("gb4_ButRun"));
    answers_->shown.clear();
    if (command == QLatin1String("save tool"))
        MainFrm->ToolButton3->click();
    else if (command == QLatin1String("save menu"))
        MainFrm->SSave->trigger();
    else if (command == QLatin1String("run key"))
        Press(Qt::Key_Return);
    else if (command == QLatin1String("run menu"))
        MainFrm->findChild<QAction *>(QStringLiteral("SRun"))->trigger();
    QCOMPARE(answers_->shown.size(), 1);
    if (!message.isEmpty())
        QCOMPARE(answers_->shown[0].text, message);
    QCOMPARE(Focused(), focused);
    if (focused == QLatin1String("gb3_Grid")) {
        // On a row, so that Space ticks at once.
        TsGrid *list = MainFrm->gb3_Grid;
        const bool ticked = list->Checked(1, list->CurrentRow());
        Press(Qt::Key_Space);
        QCOMPARE(list->Checked(1, list->CurrentRow()), !ticked);
    }
}

void TestKeyboard::pickListTakesEnterAtOnce()
{
    QString focused;
    QString no3; // of the second level, read while the window holds its rows
    answers_->respond = [&](QDialog &dialog) {
        if (&dialog != TablesFrm)
            return 1;
        if (!Activate(&dialog))
            return 2;
        focused = Focused();
        TablesFrm->tl_Grid->SetCurrentRow(2);
        no3 = TablesFrm->tl_Grid->Cell(5, 2);
        Press(Qt::Key_Return);
        return dialog.result();
    };
    MainFrm->bload_levelClick();
    QCOMPARE(focused, QStringLiteral("tl_Grid"));
    // The row was pasted: the targets of the second level stand in the macro grid.
    QVERIFY(!no3.isEmpty());
    QCOMPARE(MainFrm->gb2_Grid1->Cell(3, 1), no3);
}

void TestKeyboard::archiveListTakesEnterAtOnce()
{
    // One calculation in the archive to load.
    SaveOneCalculation();
    QVERIFY(!MainFrm->CalcDone);

    QString focused;
    int result = 0;
    int listed = 0;
    answers_->respond = [&](QDialog &dialog) {
        if (&dialog != ArchFrm)
            return 1;
        if (!Activate(&dialog))
            return 2;
        focused = Focused();
        listed = ArchFrm->CalcGrid->Rows();
        Press(Qt::Key_Return);
        result = dialog.result();
        return result;
    };
    MainFrm->OnClickMenuArch();
    QCOMPARE(listed, 1);
    QCOMPARE(focused, QStringLiteral("CalcGrid"));
    QCOMPARE(result, 1);
    QCOMPARE(MainFrm->gb1_name->text(), QStringLiteral("Клавиатура"));
}

void TestKeyboard::everyWindowIsFinishedByKeyboard_data()
{
    QTest::addColumn<QString>("command"); // what opens the window
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("page"); // of the tables or the fertilizer set; 0: as it opens
    // Controls left to the mouse, by their name or the name of what they stand in.
    QTest::addColumn<QStringList>("mouseOnly");
    // Grids that must open with more rows than they show for the row to say what it means.
    QTest::addColumn<QStringList>("scrolling");
    const QStringList none;
    // Every command of the main window's navigation bar, tool bar and small buttons beside the
    // grids is in its menu as well.
    QTest::newRow("main window")
        << "" << "MainFrm" << 0
        << QStringList{"MainMenu",     "MenuBar",      "ToolBar",    "bload_level", "bsave_level",
                       "bfill_level",  "bload_analys", "bsave_analys", "bfill_analys", "bload_micro",
                       "bsave_micro",  "bfill_micro"}
        << none;
    QTest::newRow("calculation window") << "run" << "DetailsFrm" << 0 << none << none;
    // The entries under the tanks' scroll bar are seen before the calculation is confirmed.
    QTest::newRow("calculation window, more than ten entries")
        << "run, every fertilizer" << "DetailsFrm" << 0 << none << QStringList{"Details_Grid"};
    QTest::newRow("hand-set doses") << "run" << "ManualCalcFrm" << 0 << none << none;
    const char *pages[] = {"levels", "water analyses", "micro levels"};
    for (int page = 0; page < 3; ++page)
        QTest::addRow("tables, %s", pages[page]) << "tables" << "TablesFrm" << page << none << none;
    for (int page = 0; page < 3; ++page)
        QTest::addRow("tables, picking from %s", pages[page])
            << QStringLiteral("pick %1").arg(page) << "TablesFrm" << page << none << none;
    const char *fertPages[] = {"", "general data", "composition", "characteristics"};
    for (int page = 1; page <= 3; ++page)
        QTest::addRow("organisation, fertilizers' %s", fertPages[page])
            << "organisation" << "HozFrm" << page << none << none;
    QTest::newRow("archive") << "archive" << "ArchFrm" << 0 << none << none;
    QTest::newRow("settings") << "settings" << "ParamsFrm" << 0 << none << none;
    QTest::newRow("conversion of the targets") << "conversion" << "ConversionFrm" << 0 << none << none;
    QTest::newRow("saving a level") << "save level" << "SaveLevelFrm" << 0 << none << none;
    QTest::newRow("saving a micro level") << "save micro" << "SaveMicroFrm" << 0 << none << none;
    QTest::newRow("saving a water analysis") << "save water" << "SaveWaterFrm" << 0 << none << none;
}

// From the control a window opens with, Tab reaches every enabled command button, every grid that
// takes anything or holds more rows than it shows, stops on nothing else than the grower's
// controls (no scroll area, no hidden widget, no cell that takes nothing where the grid walks the
// cells that take a value) and comes round to the start; Shift+Tab walks the same way backwards;
// the arrows walk a grid that scrolls to its last row and show it; Enter on each command button
// clicks that button.
void TestKeyboard::everyWindowIsFinishedByKeyboard()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(int, page);
    QFETCH(QStringList, mouseOnly);
    QFETCH(QStringList, scrolling);
    std::optional<TKeyboardWalk> walk;
    const auto solved = [] { return QTest::qWaitFor([] { return !DetailsFrm->ActivationPending(); }); };
    answers_->respond = [&](QDialog &dialog) {
        const QString name = dialog.objectName();
        if (name == QLatin1String("DetailsFrm") && window == QLatin1String("ManualCalcFrm")) {
            if (Activate(&dialog) && solved())
                DetailsFrm->EditManualFerts();
        } else if (name == window) {
            if (!Activate(&dialog))
                return 2;
            if (name == QLatin1String("DetailsFrm") && !solved())
                return 2;
            if (name == QLatin1String("TablesFrm"))
                TablesFrm->PageControl->setCurrentIndex(page);
            if (name == QLatin1String("HozFrm"))
                HozFrm->ShowFertPage(page);
            walk = WalkWindow(&dialog, mouseOnly);
        } else {
            return 1; // a message on the way
        }
        dialog.hide();
        return 2;
    };
    if (command.isEmpty()) {
        walk = WalkWindow(MainFrm, mouseOnly);
    } else if (command.startsWith(QLatin1String("run"))) {
        PrepareRun(command == QLatin1String("run, every fertilizer"));
        MainFrm->OnButRun();
    } else if (command == QLatin1String("tables")) {
        MainFrm->OnClickMenuTables();
    } else if (command.startsWith(QLatin1String("pick"))) {
        if (page == 0)
            MainFrm->bload_levelClick();
        else if (page == 1)
            MainFrm->bload_analysClick();
        else
            MainFrm->bload_microClick();
    } else if (command == QLatin1String("organisation")) {
        MainFrm->OnClickMenuHoz();
    } else if (command == QLatin1String("archive")) {
        SaveOneCalculation();
        MainFrm->OnClickMenuArch();
    } else if (command == QLatin1String("settings")) {
        MainFrm->OnClickMenuParams();
    } else if (command == QLatin1String("conversion")) {
        MainFrm->bfill_levelClick();
    } else if (command == QLatin1String("save level")) {
        MainFrm->bsave_levelClick();
    } else if (command == QLatin1String("save micro")) {
        MainFrm->bsave_microClick();
    } else if (command == QLatin1String("save water")) {
        MainFrm->bsave_analysClick();
    }
    QVERIFY2(walk, "the window was not shown");
    QVERIFY2(walk->first != QLatin1String("(nothing)"), "the window opens with the keyboard nowhere");
    for (const QString &grid : scrolling)
        QVERIFY2(walk->scrolling.contains(grid), qPrintable(grid + QStringLiteral(" shows all its rows")));
    QCOMPARE(walk->wrongStops, QStringList());
    QCOMPARE(walk->missed, QStringList());
    QCOMPARE(walk->lastRowOutOfReach, QStringList());
    QVERIFY2(walk->forwardCloses, qPrintable(walk->forward.join(QLatin1Char(' '))));
    QVERIFY2(walk->backwardCloses, qPrintable(walk->backward.join(QLatin1Char(' '))));
    QStringList back = walk->forward;
    std::reverse(back.begin() + 1, back.end());
    QCOMPARE(walk->backward, back);
    QCOMPARE(walk->enterFaults, QStringList());
}

void TestKeyboard::everyOpeningStartsWhereTheFirstDoes_data()
{
    QTest::addColumn<QString>("command"); // what opens the window
    QTest::addColumn<QString>("window");
    // How the first opening ends: "click B" (the mouse on button B), "Enter B" (the keyboard on
    // button B, then Enter), "Esc", or "S-Tab Esc" (the keyboard back to the control before the
    // first, then Esc).
    QTest::addColumn<QString>("closedBy");
    QTest::addColumn<QString>("start"); // where every opening starts; empty: as the first does
    // Enter where the second opening starts leaves the window open.
    QTest::addColumn<bool>("enterKeepsItOpen");
    for (const char *closedBy : {"click ButOk", "click ButCancel", "Esc", "Enter ButOk"})
        QTest::addRow("calculation window, closed by %s", closedBy)
            << "run" << "DetailsFrm" << closedBy << "Calc_Grid 2,2" << true;
    for (const char *closedBy : {"click ButOk", "click ButCancel"})
        QTest::addRow("settings, closed by %s", closedBy) << "settings" << "ParamsFrm" << closedBy << "" << false;
    QTest::newRow("tables, closed by Enter on Закрыть")
        << "tables" << "TablesFrm" << "Enter tl_ButClose" << "" << false;
    QTest::newRow("organisation, closed by Esc from its last control")
        << "organisation" << "HozFrm" << "S-Tab Esc" << "" << false;
    // The archive's opener gives the keyboard to the list itself.
    QTest::newRow("archive, closed by a click on Cancel")
        << "archive" << "ArchFrm" << "click ButCancel" << "CalcGrid 2,1" << false;
}

// However a window was closed, by the mouse on a button (which takes the keyboard with the click)
// or by the keyboard from a control other than its first, it opens again with the keyboard where
// its first opening had it; the calculation window, there in its table, keeps Enter for the table.
void TestKeyboard::everyOpeningStartsWhereTheFirstDoes()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, closedBy);
    QFETCH(QString, start);
    QFETCH(bool, enterKeepsItOpen);
    QStringList starts;
    bool closed = false;
    bool keptOpen = false;
    answers_->respond = [&](QDialog &dialog) {
        if (dialog.objectName() != window)
            return 1; // a message on the way
        if (!Activate(&dialog)
            || (&dialog == DetailsFrm
                && !QTest::qWaitFor([] { return !DetailsFrm->ActivationPending(); })))
            return 2;
        starts << Stop();
        if (starts.size() == 1) {
            const QString action = closedBy.section(QLatin1Char(' '), 0, 0);
            auto *button = dialog.findChild<QAbstractButton *>(closedBy.section(QLatin1Char(' '), 1));
            if (action == QLatin1String("click") && button) {
                QTest::mouseClick(button, Qt::LeftButton);
            } else if (action == QLatin1String("Enter") && button) {
                button->setFocus(Qt::TabFocusReason);
                Press(Qt::Key_Return);
            } else {
                if (action == QLatin1String("S-Tab"))
                    Press(Qt::Key_Backtab, Qt::ShiftModifier);
                Press(Qt::Key_Escape);
            }
            closed = !dialog.isVisible();
        } else if (enterKeepsItOpen) {
            Press(Qt::Key_Return);
            keptOpen = dialog.isVisible();
        }
        const int result = dialog.isVisible() ? 2 : dialog.result();
        dialog.hide();
        return result;
    };
    for (int opening = 1; opening <= 2; ++opening) {
        if (command == QLatin1String("run")) {
            PrepareRun(false);
            MainFrm->OnButRun();
        } else if (command == QLatin1String("settings")) {
            MainFrm->OnClickMenuParams();
        } else if (command == QLatin1String("tables")) {
            MainFrm->OnClickMenuTables();
        } else if (command == QLatin1String("organisation")) {
            MainFrm->OnClickMenuHoz();
        } else if (command == QLatin1String("archive")) {
            if (opening == 1)
                SaveOneCalculation();
            MainFrm->OnClickMenuArch();
        }
        QVERIFY(Activate(MainFrm));
    }
    QVERIFY2(closed, qPrintable(closedBy + QStringLiteral(" did not close the window")));
    QCOMPARE(starts.size(), 2);
    if (!start.isEmpty())
        QCOMPARE(starts[0], start);
    QCOMPARE(starts[1], starts[0]);
    QCOMPARE(keptOpen, enterKeepsItOpen);
}

QTEST_MAIN(TestKeyboard)
#include "TestKeyboard.moc"
