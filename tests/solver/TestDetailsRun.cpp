#include <QtTest>

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "mainwindow/MainForm.h"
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
};

void TestDetailsRun::cleanup()
{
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
        if (&dialog != DetailsFrm)
            return 1;
        dialog.show();
        [] { QTRY_VERIFY_WITH_TIMEOUT(!DetailsFrm->ActivationPending(), 5000); }();
        [] { QVERIFY(DetailsFrm->ButOk->isEnabled()); }();
        const TsGrid *details = DetailsFrm->Details_Grid;
        for (int r = 1; r <= details->Rows(); ++r) {
            if (details->Cell(9, r) != QLatin1String("-"))
                tankA << details->Cell(1, r) + QLatin1Char('|') + details->Cell(9, r);
            if (details->Cell(10, r) != QLatin1String("-"))
                tankB << details->Cell(1, r) + QLatin1Char('|') + details->Cell(10, r);
        }
        DetailsFrm->ButOk->click();
        return dialog.result();
    };
    MainFrm->OnButRun();
    QCOMPARE(answers.shown.size(), 1);
    QVERIFY(MainFrm->CalcDone);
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

QTEST_MAIN(TestDetailsRun)
#include "TestDetailsRun.moc"
