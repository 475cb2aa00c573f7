/*
 * Drives the main window's run command end to end against a temporary program folder, answering
 * the modal calculation window through a ModalAnswers callback. Each test creates the forms,
 * initialises the program, ticks fertilizers and writes targets, then sets answers.respond before
 * OnButRun so the callback meets DetailsFrm when it opens. The callback waits for the window's own
 * solve, records its tank cells and clicks OK; the test then matches those records against what
 * the main window took over.
 */
#include <QtTest>

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "frame/params.h"
#include "mainwindow/Archive.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Report.h"
#include "platform/NumText.h"
#include "solver/DetailsForm.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

// The calculation window opened by the main window's run command on the shipped database: it
// solves on its own activation, and what OK hands back is what the main window takes over.
class TestDetailsRun : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void runCommandSolvesAndTakesOver();
    void microFertilizersReachTheTankLists();
};

void TestDetailsRun::cleanup()
{
    // Runs after every test, so each one starts again from CreateForms on fresh forms.
    DestroyForms();
}

void TestDetailsRun::runCommandSolvesAndTakesOver()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
    TsGrid *ferts = MainFrm->gb3_Grid;
    QVERIFY(ferts->Rows() >= 6);
    for (int r = 1; r <= ferts->Rows(); ++r)
        ferts->SetChecked(1, r, r <= 6);
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("12")); // NO3
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 7, 1, QStringLiteral("6"));  // K
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 8, 1, QStringLiteral("3"));  // Ca

    QStringList tankA;
    QStringList tankB;
    answers.respond = [&](QDialog &dialog) {
        // Any other modal dialog is answered with 1, QDialog::Accepted, so only the calculation
        // window is driven.
        if (&dialog != DetailsFrm)
            return 1;
        dialog.show();
        // QVERIFY-style macros return nothing on failure, which an int-returning callback cannot
        // do; the void lambda gives them a function to leave. The wait polls up to 5000 ms while
        // the window solves on activation.
        [] { QTRY_VERIFY_WITH_TIMEOUT(!DetailsFrm->ActivationPending(), 5000); }();
        [] { QVERIFY(DetailsFrm->ButOk->isEnabled()); }();
        const TsGrid *details = DetailsFrm->Details_Grid;
        for (int r = 1; r <= details->Rows(); ++r) {
            // "-" means no amount in that tank; column 9 holds tank A, column 10 tank B, each
            // recorded as name|amount.
            if (details->Cell(9, r) != QLatin1String("-"))
                tankA << details->Cell(1, r) + QLatin1Char('|') + details->Cell(9, r);
            if (details->Cell(10, r) != QLatin1String("-"))
                tankB << details->Cell(1, r) + QLatin1Char('|') + details->Cell(10, r);
        }
        DetailsFrm->ButOk->click();
        // Hands the result that the OK click set back to the modal call inside OnButRun.
        return dialog.result();
    };
    MainFrm->OnButRun();
    // Only the calculation window may have been shown during the run.
    QCOMPARE(answers.shown.size(), 1);
    QVERIFY(MainFrm->CalcDone);
    // At least one tank must hold something, or the list comparisons below would pass on empty
    // lists.
    QVERIFY(!tankA.isEmpty() || !tankB.isEmpty());
    auto listed = [](const TsGrid *grid) {
        QStringList rows;
        for (int r = 1; r <= grid->Rows(); ++r)
            if (!grid->Cell(1, r).isEmpty())
                rows << grid->Cell(1, r) + QLatin1Char('|') + grid->Cell(2, r);
        return rows;
    };
    QCOMPARE(listed(MainFrm->gb4_Grid1), tankA);
    // Tank B: the window's rows, and the main window's own OEDF row after them.
    QCOMPARE(listed(MainFrm->gb4_Grid2).mid(0, tankB.size()), tankB);
    QCOMPARE(MainFrm->gb4_LabelPriceN->text(), DetailsFrm->LabelPrice->text());
}

// A 100 l tank diluted 1:10 takes a few tenths of a gram of copper sulphate and sodium molybdate
// for 0,05 mg/l of Cu and Mo: both reach the main window's tank lists, the archive row and the
// report as the calculation window showed them.
void TestDetailsRun::microFertilizersReachTheTankLists()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
    // Set after InitProgram so the run uses a 100 l tank at 1:10 instead of the loaded settings.
    Param->Bak = 100;
    Param->Razb = 10;
    const QStringList chosen{QStringLiteral("Калийная селитра"), QStringLiteral("Сульфат меди"),
                             QStringLiteral("Молибдат натрия")};
    TsGrid *ferts = MainFrm->gb3_Grid;
    for (int r = 1; r <= ferts->Rows(); ++r)
        ferts->SetChecked(1, r, chosen.contains(ferts->Cell(2, r)));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 1, QStringLiteral("5")); // NO3
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 7, 1, QStringLiteral("5")); // K
    // Written with a decimal comma, as the input cells take numbers.
    MainFrm->WriteInputCell(MainFrm->gb2_Grid3, 6, 1, QStringLiteral("0,05")); // Cu
    MainFrm->WriteInputCell(MainFrm->gb2_Grid3, 7, 1, QStringLiteral("0,05")); // Mo

    QStringList shown; // name|tank|amount of every tank cell the calculation window shows
    answers.respond = [&](QDialog &dialog) {
        if (&dialog != DetailsFrm)
            return 1;
        dialog.show();
        [] { QTRY_VERIFY_WITH_TIMEOUT(!DetailsFrm->ActivationPending(), 5000); }();
        const TsGrid *details = DetailsFrm->Details_Grid;
        for (int r = 1; r <= details->Rows(); ++r)
            for (int c : {9, 10})
                if (details->Cell(c, r) != QLatin1String("-"))
                    shown << details->Cell(1, r) + (c == 9 ? QStringLiteral("|A|") : QStringLiteral("|B|"))
                            + details->Cell(c, r);
        DetailsFrm->ButOk->click();
        return dialog.result();
    };
    MainFrm->OnButRun();
    QVERIFY(MainFrm->CalcDone);

    QStringList listed;
    // Each main-window tank grid is paired with the tag used in shown, and only the chosen
    // fertilizers are kept.
    for (const auto &[grid, tank] :
         {std::pair{MainFrm->gb4_Grid1, "|A|"}, std::pair{MainFrm->gb4_Grid2, "|B|"}})
        for (int r = 1; r <= grid->Rows(); ++r)
            if (chosen.contains(grid->Cell(1, r)))
                listed << grid->Cell(1, r) + QLatin1String(tank) + grid->Cell(2, r);
    QCOMPARE(listed, shown);
    for (const QString &name : chosen) {
        const QStringList rows = listed.filter(name + QLatin1Char('|'));
        QVERIFY2(!rows.isEmpty(), qPrintable(name + QStringLiteral(" is in no tank")));
        for (const QString &row : rows)
            QVERIFY2(StrToFloatDef(row.section(QLatin1Char('|'), 2).section(QLatin1Char(' '), 0, 0), 0.0) > 0.0,
                     qPrintable(row));
    }

    // Saved and printed as shown.
    const TShownCalc calc = MainFrm->ShownCalc();
    const Sql::TArchRecord record = PackCalc(calc, QStringLiteral("1"), QStringLiteral("1"),
                                             QStringLiteral("1"), Param->Bak, Param->Razb);
    const TReportPlan plan = ReportPlan(calc);
    for (const QString &row : listed) {
        const QString name = row.section(QLatin1Char('|'), 0, 0);
        const QString amount = row.section(QLatin1Char('|'), 2);
        // The archive keeps each tank entry as #name@amount$ inside that tank's text.
        const QString packed = QLatin1Char('#') + name + QLatin1Char('@') + amount + QLatin1Char('$');
        const QString &tank = row.contains(QLatin1String("|A|")) ? record.bakA : record.bakB;
        QVERIFY2(tank.contains(packed), qPrintable(row));
        bool printed = false;
        for (const TReportCell &cell : plan.cells)
            printed = printed || (!cell.isNumber && cell.text == amount);
        QVERIFY2(printed, qPrintable(row));
    }
}

// QTEST_MAIN builds a full application object, which the widget forms need.
QTEST_MAIN(TestDetailsRun)
#include "TestDetailsRun.moc"
