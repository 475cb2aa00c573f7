#include <QtTest>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/ProgressBar.h"
#include "solver/DetailsForm.h"
#include "solver/ManualCalcForm.h"
#include "tests/solver/TomatoSet.h"
#include "tests/support/DetailsWindow.h"
#include "tests/support/ModalAnswers.h"

using namespace fx;

// The calculation window and the hand-set doses dialog, driven as the grower drives them.
class TestDetailsForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void activationSolvesAndShows();
    void toleranceChangeSolvesAgain();
    void sameToleranceDoesNotSolve();
    void toleranceListShowsItsTextsWhole();
    void keyboardWalksTheTolerancesThenTheControls_data();
    void keyboardWalksTheTolerancesThenTheControls();
    void arrowsSwitchTheVariantGroup();
    void enterOnTheRunButtonSolvesAgain();
    void enterStepsThroughTheVariants();
    void toleranceOpensFromTheKeyboard_data();
    void toleranceOpensFromTheKeyboard();
    void popUpMenuOpensFromTheKeyboard_data();
    void popUpMenuOpensFromTheKeyboard();
    void variantPanel();
    void clickOnFertilizerRowForcesItIn();
    void manualDialogRefusals_data();
    void manualDialogRefusals();
    void manualDosesSolveAgain();
    void manualDosesKeepTheTolerances();
    void manualDialogWithoutChangeKeepsTheSolution();
    void manualDialogReopensWithStoredAmounts();
    void manualDialogByKeyboard();
    void manualDialogLeavesTheKeyboardInTheWindow_data();
    void manualDialogLeavesTheKeyboardInTheWindow();
    void okAndCancel_data();
    void okAndCancel();
    void tomatoWithPrioritiesShowsNoMessage();
    void progressBarsMoveAndEndIdle();

private:
    TParam param_ = DefaultParam();
};

namespace {

const QColor kViolet(133, 2, 255);
const QColor kTeal(0, 128, 128);
const QColor kCrimson(219, 2, 67);
const QColor kRed(255, 0, 0);
const QColor kPaleBlue(245, 245, 255);
const QColor kWhite(255, 255, 255);

// Potassium and calcium nitrate for NO3 4, K 1, Ca 1, Mg 0,5 and S 0,3: the optimum takes 1 of
// potassium nitrate and 1,5 of calcium nitrate (Ca over by 0,5 for the last of NO3), Mg stays
// short (strict), S short (a minimum, shown only). Potassium chloride stays out; forced in, it
// takes potassium nitrate's place.
TCalc &SmallSet()
{
    static TCalc calc;
    calc.Clear();
    Fill(calc, {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1").set(colPrice, "100"),
                Fert("Ca(NO3)2").mmol("164,1").el(NO3, "2").el(Ca, "1").set(colPrice, "50"),
                Fert("KCl").mmol("74,5").el(K, "1")});
    SetNeed(calc, {{NO3, 4.0}, {K, 1.0}, {Ca, 1.0}, {Mg, 0.5}, {S, 0.3}});
    return calc;
}

QStringList Row(TsGrid *grid, int row)
{
    QStringList cells;
    for (int c = 1; c <= grid->Cols(); ++c)
        cells << grid->Cell(c, row);
    return cells;
}

// Opens the tolerance cell of element e with a click and picks a line of its list.
void PickTolerance(int e, int line)
{
    TsGrid *g = DetailsFrm->Calc_Grid;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ClickGridCell(*g, e + 1, DetailsFrm->Solver().RowTolerance);
    auto *combo = g->findChild<QComboBox *>();
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    combo->setCurrentIndex(line);
    emit combo->activated(line);
    QVERIFY(!g->Editing());
}

// The window with the keyboard in it, as the grower has it after the window opened.
bool ActivateDetails()
{
    DetailsFrm->activateWindow();
    return QTest::qWaitForWindowActive(DetailsFrm);
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// What has the keyboard: a control by name, a cell of a grid as "Calc_Grid c,r".
QString Focused()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return QString();
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *g = qobject_cast<TsGrid *>(p))
            return QStringLiteral("%1 %2,%3").arg(g->objectName()).arg(g->CurrentCol()).arg(g->CurrentRow());
    if (w == DetailsFrm->VariantExact)
        return QStringLiteral("VariantExact");
    if (w == DetailsFrm->VariantApprox)
        return QStringLiteral("VariantApprox");
    return w->objectName();
}

} // namespace

// The calculation window needs no main window: the run command's part is OpenDetailsWindow's.
void TestDetailsForm::init()
{
    MessageFrm = new TMessageFrm;
    DetailsFrm = new TDetailsFrm;
    ManualCalcFrm = new TManualCalcFrm;
}

void TestDetailsForm::cleanup()
{
    delete ManualCalcFrm;
    ManualCalcFrm = nullptr;
    delete DetailsFrm;
    DetailsFrm = nullptr;
    delete MessageFrm;
    MessageFrm = nullptr;
}

void TestDetailsForm::activationSolvesAndShows()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    QVERIFY(answers.shown.isEmpty());
    TsGrid *g = DetailsFrm->Calc_Grid;
    QCOMPARE(g->objectName(), QStringLiteral("Calc_Grid"));
    QCOMPARE(g->Rows(), 6);
    const QStringList dash(14, QStringLiteral("-"));
    QCOMPARE(Row(g, 1), QStringList({"Раствор", "0", "4", "0", "0,3", "0", "1", "1", "0,5", "0", "0",
                                     "0", "0", "0", "0"}));
    QCOMPARE(Row(g, 2), QStringList({"Допуски", "=", "=", "=", "<=", "=", "=", "=", "=", "=", "=", "=",
                                     "=", "=", "="}));
    QCOMPARE(Row(g, 3), QStringList({"Погрешность", "", "", "", "-0,3", "", "", "+0,5", "-0,5", "", "",
                                     "", "", "", ""}));
    QCOMPARE(Row(g, 4), QStringList({"KNO3", "-", "1", "-", "-", "-", "1", "-", "-", "-", "-", "-", "-",
                                     "-", "-"}));
    QCOMPARE(Row(g, 5), QStringList({"Ca(NO3)2", "-", "3", "-", "-", "-", "-", "1,5", "-", "-", "-", "-",
                                     "-", "-", "-"}));
    QCOMPARE(Row(g, 6), QStringList{"KCl"} + dash);
    QCOMPARE(g->CellColor(2, 4), kPaleBlue);
    QCOMPARE(g->CellColor(2, 6), kWhite);
    // A strict shortfall in violet, a minimum's in teal, an excess in the row's crimson; strict
    // shortfalls (0,5) do not outweigh the excesses (0,5): the caption is red.
    QCOMPARE(g->CellTextColor(9, 3), kViolet);
    QCOMPARE(g->CellTextColor(5, 3), kTeal);
    QCOMPARE(g->CellTextColor(8, 3), kCrimson);
    QCOMPARE(g->CellTextColor(1, 3), kRed);
    QCOMPARE(DetailsFrm->LabelCelFunc->text(), QStringLiteral("1"));
    QCOMPARE(DetailsFrm->LabelPrice->text(), QStringLiteral("2241,75"));
    QVERIFY(DetailsFrm->ButOk->isEnabled());
    QVERIFY(DetailsFrm->ButRun->isEnabled());
    QCOMPARE(DetailsFrm->Details_Grid->Rows(), 10);
    QCOMPARE(DetailsFrm->Details_Grid->Cell(1, 1), QStringLiteral("KNO3"));
    QCOMPARE(DetailsFrm->Details_Grid->Cell(2, 1), QStringLiteral("101,1"));
    QCOMPARE(DetailsFrm->Details_Grid->Cell(1, 3), QStringLiteral("-"));
    QCOMPARE(DetailsFrm->SumGrid->Cell(1, 1), QStringLiteral("Итого масса:"));
    QCOMPARE(DetailsFrm->SumGrid->Cell(3, 1), QStringLiteral("34,7 кг"));
    QCOMPARE(DetailsFrm->gb_Details->title(),
             QStringLiteral(" Распределение по бакам (на 1000 л маточного раствора, разбавление 1:100) "));
}

// "=" to "<=" for Mg makes its shortfall a minimum: no strict shortfall is left, the caption
// turns red for the excess alone and the conditional error falls; back to "=" restores it all.
void TestDetailsForm::toleranceChangeSolvesAgain()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    TsGrid *g = DetailsFrm->Calc_Grid;
    PickTolerance(Mg, 1);
    QCOMPARE(g->Cell(Mg + 1, 2), QStringLiteral("<="));
    // The list is gone: the cell shows its value as a plain cell again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!g->findChild<QComboBox *>());
    QCOMPARE(DetailsFrm->Solver().Tolerance[Mg], QStringLiteral("<="));
    QCOMPARE(g->Cell(Mg + 1, 3), QStringLiteral("-0,5"));
    QCOMPARE(g->CellTextColor(Mg + 1, 3), kTeal);
    QCOMPARE(g->CellTextColor(1, 3), kRed);
    QCOMPARE(DetailsFrm->LabelCelFunc->text(), QStringLiteral("0,5"));

    PickTolerance(Mg, 0);
    QCOMPARE(g->CellTextColor(Mg + 1, 3), kViolet);
    QCOMPARE(DetailsFrm->LabelCelFunc->text(), QStringLiteral("1"));
    QVERIFY(answers.shown.isEmpty());
}

// Picking the value the cell already holds does not solve again: the variant shown stays.
void TestDetailsForm::sameToleranceDoesNotSolve()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    QVERIFY(DetailsFrm->ButNextVar->isEnabled());
    DetailsFrm->ButNextVar->click();
    const QString shown = DetailsFrm->LabelVariant->text();
    QVERIFY(shown.startsWith(QStringLiteral("Вариант 2 из ")));
    PickTolerance(NO3, 0);
    QCOMPARE(DetailsFrm->LabelVariant->text(), shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!DetailsFrm->Calc_Grid->findChild<QComboBox *>());
}

// The list names the choices ("строго", "минимум") and the cell takes the sign; the open list is as
// wide as its lines, though the column is narrower.
void TestDetailsForm::toleranceListShowsItsTextsWhole()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    TsGrid *g = DetailsFrm->Calc_Grid;
    for (int e : {HCO3, Mo}) { // the first column and the last, at the table's right edge
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClickGridCell(*g, e + 1, DetailsFrm->Solver().RowTolerance);
        auto *combo = g->findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->itemText(0), QStringLiteral("строго"));
        QCOMPARE(combo->itemText(1), QStringLiteral("минимум"));
        QCOMPARE(combo->itemData(0).toString(), QStringLiteral("="));
        QCOMPARE(combo->itemData(1).toString(), QStringLiteral("<="));
        for (int line = 0; line < 2; ++line) {
            combo->setCurrentIndex(line);
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.currentText = combo->currentText();
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            QVERIFY2(field.width() >= combo->fontMetrics().horizontalAdvance(combo->currentText()),
                     qPrintable(combo->currentText()));
        }
        QVERIFY(combo->geometry().left() >= 0);
        QVERIFY(combo->geometry().right() < g->viewport()->width());
        combo->hidePopup();
        QTRY_VERIFY(!g->Editing());
    }
    QCOMPARE(g->Cell(HCO3 + 1, 2), QStringLiteral("="));
}

void TestDetailsForm::keyboardWalksTheTolerancesThenTheControls_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

// The window opens with the keyboard on the first tolerance. From OK the keyboard goes to Cancel,
// to the tanks' table (one stop), then through the fourteen tolerances of the table, then to the
// run, the variants and back to OK; Shift+Tab the other way round. The window itself and the
// totals' row are no stops.
void TestDetailsForm::keyboardWalksTheTolerancesThenTheControls()
{
    QFETCH(bool, backwards);
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    QVERIFY(ActivateDetails());
    QCOMPARE(Focused(), QStringLiteral("Calc_Grid 2,2"));
    // The approximate variants are shown at their first: "previous" is disabled.
    QVERIFY(DetailsFrm->VariantApprox->isChecked());
    QVERIFY(!DetailsFrm->ButPrevVar->isEnabled());
    QStringList order{"ButCancel", "Details_Grid 1,1"};
    for (int c = 2; c <= 15; ++c)
        order << QStringLiteral("Calc_Grid %1,2").arg(c);
    order << "ButRun" << "VariantApprox" << "ButNextVar" << "ButOk";
    DetailsFrm->ButOk->setFocus(Qt::TabFocusReason);
    QStringList seen;
    for (int i = 0; i < order.size(); ++i) {
        Press(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
              backwards ? Qt::ShiftModifier : Qt::NoModifier);
        seen << Focused();
    }
    if (backwards) {
        order.removeLast();
        std::reverse(order.begin(), order.end());
        order << "ButOk";
    }
    QCOMPARE(seen, order);
    QVERIFY(answers.shown.isEmpty());
}

// Tab reaches the variants at the group shown; an arrow shows the other group, which then is the
// one Tab reaches.
void TestDetailsForm::arrowsSwitchTheVariantGroup()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    QVERIFY(ActivateDetails());
    DetailsFrm->ButRun->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("VariantApprox"));
    Press(Qt::Key_Left);
    QCOMPARE(Focused(), QStringLiteral("VariantExact"));
    QVERIFY(DetailsFrm->VariantExact->isChecked());
    QCOMPARE(DetailsFrm->LabelVariant->text(), QStringLiteral("Вариантов нет"));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("VariantExact"));
}

// With the keyboard on it, the run button solves again on Enter, and the keyboard stays there.
void TestDetailsForm::enterOnTheRunButtonSolvesAgain()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    QVERIFY(ActivateDetails());
    DetailsFrm->ButNextVar->click();
    const int variants = DetailsFrm->Solver().VariantCount + 1;
    QCOMPARE(DetailsFrm->LabelVariant->text(), QStringLiteral("Вариант 2 из %1").arg(variants));
    DetailsFrm->ButRun->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    // Solved anew: the variants start again at the first.
    QCOMPARE(DetailsFrm->LabelVariant->text(), QStringLiteral("Вариант 1 из %1").arg(variants));
    QCOMPARE(Focused(), QStringLiteral("ButRun"));
    QVERIFY(answers.shown.isEmpty());
}

// Enter on "►" steps to the last variant, where the keyboard goes over to "◄" (not on to the
// confirming button, which the next Enter would press), and back to the first the same way.
void TestDetailsForm::enterStepsThroughTheVariants()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    QVERIFY(ActivateDetails());
    const int variants = DetailsFrm->Solver().VariantCount + 1;
    QVERIFY(variants >= 2);
    DetailsFrm->ButNextVar->setFocus(Qt::TabFocusReason);
    for (int k = 2; k <= variants; ++k)
        Press(Qt::Key_Return);
    QCOMPARE(DetailsFrm->LabelVariant->text(), QStringLiteral("Вариант %1 из %1").arg(variants));
    QCOMPARE(Focused(), QStringLiteral("ButPrevVar"));
    for (int k = variants - 1; k >= 1; --k)
        Press(Qt::Key_Return);
    QCOMPARE(DetailsFrm->LabelVariant->text(), QStringLiteral("Вариант 1 из %1").arg(variants));
    QCOMPARE(Focused(), QStringLiteral("ButNextVar"));
    QVERIFY(DetailsFrm->isVisible());
    QCOMPARE(DetailsFrm->result(), 0);
}

void TestDetailsForm::toleranceOpensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

// Mg's tolerance reached by Tab, its list dropped by a key, "минимум" picked with the arrow and
// Enter: solved again as by the mouse, and the keyboard stays on the cell.
void TestDetailsForm::toleranceOpensFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    QVERIFY(ActivateDetails());
    DetailsFrm->Details_Grid->setFocus(Qt::TabFocusReason);
    for (int c = 2; c <= Mg + 1; ++c)
        Press(Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("Calc_Grid %1,2").arg(Mg + 1));
    TsGrid *g = DetailsFrm->Calc_Grid;
    Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    auto *combo = g->findChild<QComboBox *>();
    QVERIFY(combo);
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!g->Editing());
    QCOMPARE(g->Cell(Mg + 1, 2), QStringLiteral("<="));
    QCOMPARE(DetailsFrm->Solver().Tolerance[Mg], QStringLiteral("<="));
    QCOMPARE(DetailsFrm->LabelCelFunc->text(), QStringLiteral("0,5"));
    QTRY_COMPARE(Focused(), QStringLiteral("Calc_Grid %1,2").arg(Mg + 1));
    QVERIFY(answers.shown.isEmpty());
}

void TestDetailsForm::popUpMenuOpensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    // As the X window system hands the menu key on: a request for the pop-up menu.
    QTest::newRow("menu key as a request") << 0 << int(Qt::NoModifier);
}

// The hand-set doses are reached from the table by the keyboard: the pop-up menu opens under the
// current cell and its item opens the dialog.
void TestDetailsForm::popUpMenuOpensFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ModalAnswers answers;
    answers.respond = [](QDialog &) { return 2; };
    OpenDetailsWindow(SmallSet(), param_);
    QVERIFY(ActivateDetails());
    DetailsFrm->Details_Grid->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("Calc_Grid 2,2"));
    if (key == 0) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(QApplication::focusWidget(), &request);
    } else {
        Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QMenu *menu = DetailsFrm->CalcGridPopUp;
    QTRY_VERIFY(menu->isVisible());
    // Its first item is current: Enter takes it at once.
    QCOMPARE(menu->activeAction(), DetailsFrm->MenuManualEdit);
    const QRect cell = DetailsFrm->Calc_Grid->visualRect(DetailsFrm->Calc_Grid->currentIndex());
    QVERIFY(menu->geometry().contains(
        DetailsFrm->Calc_Grid->viewport()->mapToGlobal(cell.bottomLeft()) + QPoint(cell.width() / 2, 2)));
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("ManualCalcFrm"));
}

// The hand-set doses by keyboard alone: the dialog opens on the first tick, Space ticks it, Tab
// goes on to its amount and past the names to the other ticks, then to OK (Shift+Tab back into
// the grid at its last tick), and Enter presses OK.
void TestDetailsForm::manualDialogByKeyboard()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    QStringList seen;
    int result = 0;
    answers.respond = [&](QDialog &dialog) {
        if (&dialog != ManualCalcFrm)
            return 1;
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            return 2;
        seen << Focused();
        Press(Qt::Key_Space);
        Press(Qt::Key_Tab);
        seen << Focused();
        // Key by key to whatever has the keyboard: the first key opens the cell's editor.
        for (const QChar c : QStringLiteral("20,22"))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
            Press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            seen << Focused();
        }
        Press(Qt::Key_Return);
        result = dialog.result();
        if (dialog.isVisible())
            ManualCalcFrm->ButCancel->click();
        return dialog.result();
    };
    DetailsFrm->MenuManualEdit->trigger();
    QCOMPARE(seen, QStringList({"FertGrid 1,1", "FertGrid 3,1", "FertGrid 1,2", "FertGrid 1,3", "ButOK",
                                "FertGrid 1,3", "ButOK"}));
    QCOMPARE(result, 1);
    QCOMPARE(DetailsFrm->CalcData->ManualFlag[1], 1.0);
    QCOMPARE(DetailsFrm->CalcData->ManualAmount[1], 20.22);
}

void TestDetailsForm::manualDialogLeavesTheKeyboardInTheWindow_data()
{
    QTest::addColumn<QString>("from"); // the control the keyboard is on when the dialog opens
    QTest::addColumn<QString>("after"); // where it is when the window has it back
    // The hand-set fertilizer's rows move the tolerances down to row 4.
    QTest::newRow("the table") << "Calc_Grid" << "Calc_Grid 2,4";
    QTest::newRow("the run button") << "ButRun" << "ButRun";
    QTest::newRow("the tanks' table") << "Details_Grid" << "Details_Grid 1,1";
    // The variants are disabled while the window solves anew: the keyboard starts over.
    QTest::newRow("the variants") << "VariantApprox" << "Calc_Grid 2,4";
}

// The hand-set doses dialog, opened with the mouse while the keyboard is elsewhere, sets a dose and
// is confirmed: the window solves anew and has the keyboard back where it was (never on Cancel,
// which it was never on), and Enter there leaves the window open.
void TestDetailsForm::manualDialogLeavesTheKeyboardInTheWindow()
{
    QFETCH(QString, from);
    QFETCH(QString, after);
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    QVERIFY(ActivateDetails());
    QWidget *control = from == QLatin1String("VariantApprox") ? DetailsFrm->VariantApprox
                                                              : DetailsFrm->findChild<QWidget *>(from);
    QVERIFY(control && control->isEnabled());
    control->setFocus(Qt::TabFocusReason);
    answers.respond = [&](QDialog &dialog) {
        if (&dialog != ManualCalcFrm)
            return 1;
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            return 2;
        TsGrid *g = ManualCalcFrm->FertGrid;
        DoubleClickGridCell(*g, 3, 1); // "авто": ticked and opened
        g->StartEdit(3, 1);
        g->SetEditText(QStringLiteral("20,22"));
        QTest::mouseClick(ManualCalcFrm->ButOK, Qt::LeftButton);
        return dialog.result();
    };
    DetailsFrm->MenuManualEdit->trigger();
    QCOMPARE(DetailsFrm->CalcData->ManualFlag[1], 1.0);
    QVERIFY(ActivateDetails());
    QCOMPARE(Focused(), after);
    Press(Qt::Key_Return);
    QVERIFY(DetailsFrm->isVisible());
    QCOMPARE(DetailsFrm->result(), 0);
}

void TestDetailsForm::variantPanel()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    TDetailsFrm &w = *DetailsFrm;
    // No exact optimum: the approximate group is chosen, at its first solution.
    QVERIFY(w.gb_Variant_Sol->isEnabled());
    QVERIFY(w.VariantApprox->isChecked());
    QVERIFY(!w.ButPrevVar->isEnabled());
    QVERIFY(w.ButNextVar->isEnabled());
    const int variants = w.Solver().VariantCount + 1;
    QCOMPARE(w.LabelVariant->text(), QStringLiteral("Вариант 1 из %1").arg(variants));
    for (int k = 2; k <= variants; ++k) {
        w.ButNextVar->click();
        QCOMPARE(w.LabelVariant->text(), QStringLiteral("Вариант %1 из %2").arg(k).arg(variants));
        QVERIFY(w.ButPrevVar->isEnabled());
        QCOMPARE(w.ButNextVar->isEnabled(), k < variants);
        QVERIFY(w.ButOk->isEnabled());
    }
    w.ButPrevVar->click();
    QCOMPARE(w.LabelVariant->text(), QStringLiteral("Вариант %1 из %2").arg(variants - 1).arg(variants));
    QVERIFY(w.ButNextVar->isEnabled());

    // The exact group has nothing to show.
    w.VariantExact->click();
    QCOMPARE(w.LabelVariant->text(), QStringLiteral("Вариантов нет"));
    QVERIFY(!w.ButPrevVar->isEnabled() && !w.ButNextVar->isEnabled());
    QCOMPARE(w.LabelCelFunc->text(), QStringLiteral("~"));
    QCOMPARE(w.LabelPrice->text(), QStringLiteral("~"));
    QVERIFY(!w.ButOk->isEnabled());
    QCOMPARE(w.Calc_Grid->Cell(NO3 + 1, 4), QStringLiteral("-"));

    w.VariantApprox->click();
    QCOMPARE(w.LabelVariant->text(), QStringLiteral("Вариант 1 из %1").arg(variants));
    QCOMPARE(w.LabelCelFunc->text(), QStringLiteral("1"));
    QVERIFY(answers.shown.isEmpty());
}

// Potassium chloride is outside the solution; a click anywhere in its row, caption included,
// brings it in.
void TestDetailsForm::clickOnFertilizerRowForcesItIn()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    TsGrid *g = DetailsFrm->Calc_Grid;
    ClickGridCell(*g, 1, 3); // above the fertilizers: nothing
    QCOMPARE(g->Cell(K + 1, 6), QStringLiteral("-"));
    ClickGridCell(*g, 1, 6);
    QCOMPARE(g->CellColor(2, 6), kPaleBlue);
    QCOMPARE(g->CellColor(2, 4), kWhite);
    QCOMPARE(g->Cell(K + 1, 6), QStringLiteral("1"));
    QCOMPARE(DetailsFrm->Details_Grid->Cell(1, 2), QStringLiteral("KCl"));
    QVERIFY(DetailsFrm->ButOk->isEnabled());
}

void TestDetailsForm::manualDialogRefusals_data()
{
    QTest::addColumn<bool>("leftOut");        // potassium chloride cannot be poured
    QTest::addColumn<QStringList>("amounts"); // typed per fertilizer; "" leaves it automatic
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("shownAfter"); // the amount cells after the confirmation
    QTest::newRow("every fertilizer by hand") << false << QStringList{"1", "2", "3"} << false
                                              << QStringList{"1", "2", "3"};
    QTest::newRow("without a valid amount it stays automatic")
        << false << QStringList{"0", "1000,5", "-1"} << true
        << QStringList{"авто", "авто", "авто"};
    QTest::newRow("upper limit and a point") << false << QStringList{"1000", "12.5", ""} << true
                                             << QStringList{"1000", "12,5", "авто"};
    // A fertilizer left out of the calculation is no automatic one.
    QTest::newRow("every fertilizer that is poured by hand")
        << true << QStringList{"1", "2", ""} << false << QStringList{"1", "2", "авто"};
    QTest::newRow("one that is poured stays automatic")
        << true << QStringList{"1", "", ""} << true << QStringList{"1", "авто", "авто"};
}

// The dialog's own checks: a ticked row opens its amount, each typed amount is checked as the
// edit ends, OK unticks rows without a valid amount and refuses to leave nothing automatic.
void TestDetailsForm::manualDialogRefusals()
{
    QFETCH(bool, leftOut);
    QFETCH(QStringList, amounts);
    QFETCH(bool, accepted);
    QFETCH(QStringList, shownAfter);
    ModalAnswers answers;
    TCalc &calc = SmallSet();
    if (leftOut)
        calc.FertFields[colPercent][3] = QStringLiteral("0,0001"); // rounds to no concentration
    OpenDetailsWindow(calc, param_);
    QCOMPARE(DetailsFrm->CalcData->Count, leftOut ? 2 : 3);
    int result = 0;
    answers.respond = [&](QDialog &dialog) {
        if (&dialog != ManualCalcFrm)
            return 1;
        dialog.show();
        TsGrid *g = ManualCalcFrm->FertGrid;
        for (int i = 1; i <= amounts.size(); ++i) {
            [&] { QCOMPARE(g->Cell(3, i), QStringLiteral("авто")); }();
            if (amounts[i - 1].isEmpty())
                continue;
            ClickGridCell(*g, 1, i);
            [&] { QVERIFY(g->Checked(1, i)); }();
            [&] { QCOMPARE(g->Cell(3, i), QStringLiteral("0")); }();
            g->StartEdit(3, i);
            g->SetEditText(amounts[i - 1]);
        }
        ManualCalcFrm->ButOK->click();
        for (int i = 1; i <= amounts.size(); ++i)
            [&] { QCOMPARE(g->Cell(3, i), shownAfter[i - 1]); }();
        result = dialog.result();
        if (dialog.isVisible())
            ManualCalcFrm->ButCancel->click();
        return dialog.result();
    };
    DetailsFrm->MenuManualEdit->trigger();
    QCOMPARE(result == 1, accepted);
    bool refused = false;
    for (const ShownDialog &shown : answers.shown)
        if (shown.text == QStringLiteral("Хотя бы одно удобрение должно распределяться в автоматическом режиме."))
            refused = true;
    QCOMPARE(refused, !accepted);
}

// Potassium nitrate set by hand at 20,22 kg a tank (2 mmol/l at 1000 l and 1:100): K is
// overshot by 1 and reported, the grid shows the hand-set row and the need left after it, with
// K's -1 in crimson, and calcium nitrate covers the rest exactly; the conditional error is Mg's
// shortfall of 0,5 and the overshoot of 1.
void TestDetailsForm::manualDosesSolveAgain()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    answers.respond = [&](QDialog &dialog) {
        if (&dialog != ManualCalcFrm)
            return 1;
        dialog.show();
        TsGrid *g = ManualCalcFrm->FertGrid;
        DoubleClickGridCell(*g, 3, 1); // "авто": ticked and opened
        [&] { QVERIFY(g->Checked(1, 1)); }();
        g->StartEdit(3, 1);
        g->SetEditText(QStringLiteral("20,22"));
        ManualCalcFrm->ButOK->click();
        return dialog.result();
    };
    DetailsFrm->MenuManualEdit->trigger();
    TsGrid *grid = DetailsFrm->Calc_Grid;
    QCOMPARE(DetailsFrm->CalcData->ManualFlag[1], 1.0);
    QCOMPARE(DetailsFrm->CalcData->ManualAmount[1], 20.22);
    QCOMPARE(grid->Rows(), 7);
    QCOMPARE(grid->Cell(1, 1), QStringLiteral("Раствор нач."));
    QCOMPARE(Row(grid, 2), QStringList({"KNO3", "", "2", "", "", "", "2", "", "", "", "", "", "", "", ""}));
    QCOMPARE(grid->Cell(1, 3), QStringLiteral("Раствор с выч."));
    QCOMPARE(grid->Cell(K + 1, 3), QStringLiteral("-1"));
    QCOMPARE(grid->CellTextColor(K + 1, 3), kCrimson);
    QCOMPARE(grid->Cell(1, 4), QStringLiteral("Допуски"));
    QCOMPARE(grid->Cell(1, 6), QStringLiteral("Ca(NO3)2"));
    QCOMPARE(grid->Cell(1, 7), QStringLiteral("KCl"));
    QCOMPARE(grid->Cell(NO3 + 1, 6), QStringLiteral("2"));
    QCOMPARE(answers.shown.size(), 2); // the dialog, then the overshoot warning
    QVERIFY(answers.shown[1].text.contains(QStringLiteral("K (1 ммоль)")));
    QCOMPARE(DetailsFrm->LabelCelFunc->text(), QStringLiteral("1,5"));
    QCOMPARE(DetailsFrm->Details_Grid->Cell(1, 1), QStringLiteral("KNO3"));
    QCOMPARE(DetailsFrm->Details_Grid->Cell(1, 2), QStringLiteral("Ca(NO3)2"));
}

// The grower made Mg a minimum, then sets potassium nitrate by hand as above: Mg stays a minimum,
// so its shortfall of 0,5 is shown but not counted, and the conditional error is the overshoot
// of 1 alone.
void TestDetailsForm::manualDosesKeepTheTolerances()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    PickTolerance(Mg, 1);
    answers.respond = [&](QDialog &dialog) {
        if (&dialog != ManualCalcFrm)
            return 1;
        TsGrid *g = ManualCalcFrm->FertGrid;
        g->SetChecked(1, 1, true);
        ManualCalcFrm->SetRowMode(1, 1);
        g->SetCell(3, 1, QStringLiteral("20,22"));
        ManualCalcFrm->ButOK->click();
        return dialog.result();
    };
    DetailsFrm->MenuManualEdit->trigger();
    TsGrid *grid = DetailsFrm->Calc_Grid;
    const int tolerances = DetailsFrm->Solver().RowTolerance;
    QCOMPARE(tolerances, 4);
    QCOMPARE(Row(grid, tolerances), QStringList({"Допуски", "=", "=", "=", "<=", "=", "=", "=", "<=",
                                                 "=", "=", "=", "=", "=", "="}));
    QCOMPARE(DetailsFrm->Solver().Tolerance[Mg], QStringLiteral("<="));
    QCOMPARE(grid->Cell(Mg + 1, tolerances + 1), QStringLiteral("-0,5"));
    QCOMPARE(grid->CellTextColor(Mg + 1, tolerances + 1), kTeal);
    QCOMPARE(DetailsFrm->LabelCelFunc->text(), QStringLiteral("1"));
    QVERIFY(DetailsFrm->ButOk->isEnabled());
}

// Confirming the dialog as it was opened, or cancelling it, keeps the solution shown.
void TestDetailsForm::manualDialogWithoutChangeKeepsTheSolution()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    DetailsFrm->ButNextVar->click();
    const QString shown = DetailsFrm->LabelVariant->text();
    for (bool confirm : {true, false}) {
        answers.respond = [confirm](QDialog &dialog) {
            if (&dialog != ManualCalcFrm)
                return 1;
            TsGrid *g = ManualCalcFrm->FertGrid;
            if (!confirm) {
                g->SetChecked(1, 2, true);
                ManualCalcFrm->SetRowMode(1, 2);
                g->SetCell(3, 2, QStringLiteral("5"));
            }
            (confirm ? ManualCalcFrm->ButOK : ManualCalcFrm->ButCancel)->click();
            return dialog.result();
        };
        DetailsFrm->MenuManualEdit->trigger();
        QCOMPARE(DetailsFrm->LabelVariant->text(), shown);
        QCOMPARE(DetailsFrm->Calc_Grid->Rows(), 6);
        QCOMPARE(DetailsFrm->CalcData->ManualFlag[2], 0.0);
    }
}

// A hand-set amount survives while the window is open: the dialog opens with it, unticking shows
// "авто" and ticking again brings it back; a double click on an opened amount changes nothing.
void TestDetailsForm::manualDialogReopensWithStoredAmounts()
{
    ModalAnswers answers;
    OpenDetailsWindow(SmallSet(), param_);
    DetailsFrm->CalcData->ManualFlag[2] = 1.0;
    DetailsFrm->CalcData->ManualAmount[2] = 7.5;
    QStringList seen;
    answers.respond = [&seen](QDialog &dialog) {
        if (&dialog != ManualCalcFrm)
            return 1;
        dialog.show();
        TsGrid *g = ManualCalcFrm->FertGrid;
        auto note = [&] {
            seen << QStringLiteral("%1 %2 %3").arg(g->Checked(1, 2)).arg(g->Cell(3, 2)).arg(g->CellReadOnly(3, 2));
        };
        note();
        ClickGridCell(*g, 1, 2);
        note();
        ClickGridCell(*g, 1, 2);
        note();
        DoubleClickGridCell(*g, 3, 2);
        g->CancelEdit();
        note();
        ManualCalcFrm->ButCancel->click();
        return dialog.result();
    };
    DetailsFrm->MenuManualEdit->trigger();
    QCOMPARE(seen, QStringList({"1 7,5 0", "0 авто 1", "1 7,5 0", "1 7,5 0"}));
    QCOMPARE(DetailsFrm->CalcData->ManualAmount[2], 7.5);
}

void TestDetailsForm::okAndCancel_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << true << 1;
    QTest::newRow("Cancel") << false << 2;
}

// Shown modally, as the run command shows it: activation solves, OK returns 1 with the result grid
// filled, Cancel (or closing) returns 2.
void TestDetailsForm::okAndCancel()
{
    QFETCH(bool, confirm);
    ModalAnswers answers;
    TCalc calc;
    Fill(calc, TomatoFerts());
    TomatoNeed(calc);
    DetailsFrm->CalcData = &calc;
    DetailsFrm->Params = &param_;
    QStringList tankA;
    answers.respond = [&](QDialog &dialog) {
        if (&dialog != DetailsFrm)
            return 1;
        dialog.show();
        [] { QTRY_VERIFY_WITH_TIMEOUT(!DetailsFrm->ActivationPending(), 5000); }();
        (confirm ? DetailsFrm->ButOk : DetailsFrm->ButCancel)->click();
        for (int r = 1; r <= DetailsFrm->Details_Grid->Rows(); ++r)
            if (DetailsFrm->Details_Grid->Cell(9, r) != QLatin1String("-"))
                tankA << DetailsFrm->Details_Grid->Cell(1, r) + QLatin1Char(' ')
                        + DetailsFrm->Details_Grid->Cell(9, r);
        return dialog.result();
    };
    QTEST(Modal::Exec(*DetailsFrm), "result");
    QVERIFY(!DetailsFrm->isVisible());
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(tankA, QStringList({"Кальциевая селитра 95,1 кг", "Нитрат магния 33,5 кг",
                                 "Аммиачная селитра 2,6 кг", "Азотная кислота 60% 3 л",
                                 "Хелат железа ДТПА 6% 1,4 кг"}));
    QCOMPARE(DetailsFrm->LabelCelFunc->text(), QStringLiteral("0"));
}

// A tomato set with priorities, and a product without a stated composition that has one: the
// calculation, every variant of both groups and the forced fertilizers show no message at all.
void TestDetailsForm::tomatoWithPrioritiesShowsNoMessage()
{
    ModalAnswers answers;
    TCalc calc;
    QVector<Fert> ferts = TomatoFerts();
    const char *priorities[] = {"3", "2", "1", "1", "2", "3", "1", "", "2", "1", "", "", "1", ""};
    for (int j = 0; j < ferts.size(); ++j)
        ferts[j].set(colPriority, QLatin1String(priorities[j]));
    ferts.append(Fert("Вода").set(colPriority, QStringLiteral("5")));
    Fill(calc, ferts);
    TomatoNeed(calc);
    OpenDetailsWindow(calc, param_);
    TDetailsFrm &w = *DetailsFrm;
    QVERIFY(w.ButOk->isEnabled());
    for (QRadioButton *group : {w.VariantExact, w.VariantApprox}) {
        group->click();
        for (int steps = 0; w.ButNextVar->isEnabled() && steps < 30; ++steps)
            w.ButNextVar->click();
    }
    for (int row = w.Solver().RowFertFirst; row <= w.Calc_Grid->Rows(); ++row)
        ClickGridCell(*w.Calc_Grid, 1, row);
    w.ButRun->click();
    QVERIFY(answers.shown.isEmpty());
}

// Both bars fill from empty as the solve and the rating of variants run (the solve's count may
// run past 100 %: the bar stays full); after the calculation both stand full in grey.
void TestDetailsForm::progressBarsMoveAndEndIdle()
{
    ModalAnswers answers;
    TCalc calc;
    Fill(calc, TomatoFerts());
    TomatoNeed(calc);
    QList<int> seen[3];
    auto forward = DetailsFrm->Solver().OnProgress;
    DetailsFrm->Solver().OnProgress = [&seen, forward](int bar, int percent, int colour) {
        const TProgressBar *shown = bar == 1 ? DetailsFrm->CalcProgressBar1 : DetailsFrm->CalcProgressBar2;
        forward(bar, percent, colour);
        seen[bar] << shown->LitSegments();
    };
    OpenDetailsWindow(calc, param_);
    for (int bar : {1, 2}) {
        // Full and grey from the layout, then from 0 as the run starts.
        const int start = seen[bar].indexOf(0);
        QVERIFY(start >= 0 && seen[bar].size() - start > 3);
        QVERIFY(std::is_sorted(seen[bar].begin() + start, seen[bar].end()));
        QCOMPARE(seen[bar].last(), 17);
    }
    for (const TProgressBar *bar : {DetailsFrm->CalcProgressBar1, DetailsFrm->CalcProgressBar2}) {
        QCOMPARE(bar->Percent(), 100);
        QCOMPARE(bar->BarColor(), QColor(208, 208, 208));
    }
}

QTEST_MAIN(TestDetailsForm)
#include "TestDetailsForm.moc"
