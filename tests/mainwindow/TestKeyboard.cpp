// The program by keyboard: Tab through the main window's panel in reading order, the arrows inside
// a grid, and the lists that open with the keyboard on them so that Enter takes the current row.
#include <QtTest>

#include <QApplication>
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
    void tabCompletesAnEditAndLeavesTheGrid();
    void arrowsMoveInsideAGrid();
    void fertilizerListLetsTabGo();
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

void TestKeyboard::tabWalksThePanelInReadingOrder()
{
    QFETCH(bool, backwards);
    QStringList order{"combo_ceh", "combo_teplic", "combo_culture", "gb1_name", "gb1_date",
                      "gb2_Grid1", "gb2_Grid2", "gb2_Grid3", "gb2_Grid4", "gb3_Grid",
                      "gb4_ButRun", "gb4_Grid1", "gb4_Grid2", "gb4_Grid3", "gb4_combo_diagram"};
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

void TestKeyboard::tabCompletesAnEditAndLeavesTheGrid()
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
    // The typed value went through the grid's rules before the keyboard moved on.
    QVERIFY(!macro->Editing());
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("12,5"));
    QCOMPARE(MainFrm->gb2_Grid2->Cell(1, 1), QStringLiteral("12,5"));
    QCOMPARE(Focused(), QStringLiteral("gb2_Grid2"));
    QCOMPARE(MainFrm->gb2_Grid2->CurrentCol(), 2);
    QCOMPARE(MainFrm->gb2_Grid2->CurrentRow(), 2);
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
