// The program by keyboard: Tab through the main window's panel in reading order and through the
// cells of the grids that take values, the arrows inside a grid, the calendar of the date, and the
// lists that open with the keyboard on them so that Enter takes the current row.
#include <QtTest>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/MainForm.h"
#include "refdata/TablesForm.h"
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
    void pickListTakesEnterAtOnce();
    void archiveListTakesEnterAtOnce();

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

QTEST_MAIN(TestKeyboard)
#include "TestKeyboard.moc"
