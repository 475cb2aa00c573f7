#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "mainwindow/MainForm.h"
#include "refdata/SaveLevelForm.h"
#include "refdata/TablesForm.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

// The reference tables from the main window on the shipped sample database: a picked level and
// water analysis reach the input grids as typed values do, and a stored level comes back.
class TestMainTables : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void pickedRowsFillTheInputGridsAndToAddFollows();
    void storedLevelIsOneNewRowAndItsValuesComeBack();
    void storedLevelHasTheValueStillTyped();
};

namespace {

// Shows the tables window, makes `row` of the shown page current (0: the preselected one, -1: the
// last) and pastes it.
int PickRow(QDialog &dialog, int row)
{
    dialog.show();
    auto *form = static_cast<TTablesFrm *>(&dialog);
    TsGrid *grid = form->CurrentPageGrid();
    if (row != 0)
        grid->SetCurrentRow(row > 0 ? row : grid->Rows());
    QTest::keyClick(grid, Qt::Key_Return);
    return dialog.result();
}

int CountRows(const QString &table)
{
    TDataSet &ds = MainFrm->ds;
    ClearDataSetSQL(ds);
    ds.SelectSQL = QStringList{QStringLiteral("select count(*) from ") + table};
    ds.Open();
    const int count = ds.Value(0, 0).toInt();
    ds.Close();
    return count;
}

} // namespace

void TestMainTables::cleanup()
{
    DestroyForms();
}

void TestMainTables::pickedRowsFillTheInputGridsAndToAddFollows()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
    TsGrid *macro = MainFrm->gb2_Grid1;
    MainFrm->CalcDone = true; // a shown result goes with the first pasted value

    answers.respond = [](QDialog &dialog) { return PickRow(dialog, 1); }; // Cooper, tomato
    MainFrm->bload_levelClick();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("TablesFrm"));
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("14,28"));
    QCOMPARE(macro->Cell(9, 1), QStringLiteral("2,06"));
    QCOMPARE(macro->Cell(3, 3), QStringLiteral("14,28")); // to add, no water yet
    QVERIFY(!MainFrm->CalcDone);
    QVERIFY(!TablesFrm->isVisible());

    answers.respond = [](QDialog &dialog) { return PickRow(dialog, 0); }; // the newest analysis
    MainFrm->bload_analysClick();
    QCOMPARE(macro->Cell(3, 2), QStringLiteral("0,05"));
    QCOMPARE(macro->Cell(3, 3), QStringLiteral("14,23"));
    QCOMPARE(MainFrm->gb2_Grid2->Cell(2, 2), QStringLiteral("0,05"));

    answers.respond = [](QDialog &dialog) { return PickRow(dialog, 1); };
    MainFrm->bload_microClick();
    QCOMPARE(MainFrm->gb2_Grid3->Cell(2, 1), QStringLiteral("12"));
    QCOMPARE(MainFrm->gb2_Grid3->Cell(7, 1), QStringLiteral("0,2"));
}

void TestMainTables::storedLevelIsOneNewRowAndItsValuesComeBack()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
    TsGrid *macro = MainFrm->gb2_Grid1;
    MainFrm->WriteInputCell(macro, 3, 1, QStringLiteral("14"));
    MainFrm->WriteInputCell(macro, 3, 2, QStringLiteral("1"));
    const int levels = CountRows(QStringLiteral("t_level"));

    answers.respond = [](QDialog &dialog) {
        SaveLevelFrm->L_Name->setText(QStringLiteral("Томат, март"));
        SaveLevelFrm->L_Combo->setCurrentIndex(SaveLevelFrm->L_Combo->findText(QStringLiteral("Томат")));
        SaveLevelFrm->L_Grid->SetCell(2, 1, QStringLiteral("15")); // NO3 corrected in the dialog
        SaveLevelFrm->L_SaveClick();
        return dialog.result();
    };
    MainFrm->bsave_levelClick();
    QCOMPARE(CountRows(QStringLiteral("t_level")), levels + 1);
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("15"));
    QCOMPARE(macro->Cell(3, 3), QStringLiteral("14"));

    // The new level is the last of the list and picks as any other.
    MainFrm->WriteInputCell(macro, 3, 1, QString());
    answers.respond = [](QDialog &dialog) { return PickRow(dialog, -1); };
    MainFrm->bload_levelClick();
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("15"));
}

// The small save button takes no focus: the NO3 target the grower is still typing is what the
// dialog shows, what is stored and what the macro grid keeps.
void TestMainTables::storedLevelHasTheValueStillTyped()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
    TsGrid *macro = MainFrm->gb2_Grid1;
    MainFrm->WriteInputCell(macro, 3, 1, QStringLiteral("14"));
    QVERIFY(macro->StartEdit(3, 1));
    auto *editor = macro->findChild<QLineEdit *>();
    editor->selectAll();
    editor->insert(QStringLiteral("16"));

    QString inDialog;
    answers.respond = [&](QDialog &dialog) {
        inDialog = SaveLevelFrm->L_Grid->Cell(2, 1);
        SaveLevelFrm->L_Name->setText(QStringLiteral("Набрано"));
        SaveLevelFrm->L_Combo->setCurrentIndex(0);
        SaveLevelFrm->L_SaveClick();
        return dialog.result();
    };
    MainFrm->bsave_levelClick();
    QCOMPARE(inDialog, QStringLiteral("16"));
    QVERIFY(!macro->Editing());
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("16"));
    TDataSet &ds = MainFrm->ds;
    ClearDataSetSQL(ds);
    ds.SelectSQL = QStringList{QStringLiteral("select no3 from t_level where name_level = 'Набрано'")};
    ds.Open();
    QCOMPARE(ds.RecordCount(), 1);
    QCOMPARE(ds.Value(0, 0), QStringLiteral("16"));
    ds.Close();
}

QTEST_MAIN(TestMainTables)
#include "TestMainTables.moc"
