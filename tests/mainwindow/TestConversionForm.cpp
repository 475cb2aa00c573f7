/*
 * Drives the conversion dialog through its global form as a user would. Each test prepares the
 * dialog in one mode with a row of values and types into the cells of its active grid with real
 * key clicks. It then checks what the grid shows, what stays after the edit ends, and what Result
 * hands back on OK or Cancel. init builds a TempProgramFolder, a ModalAnswers object, the forms
 * and a new Param with Toch_Conversion at 3, then shows the dialog. cleanup destroys them in
 * reverse order, so each test function starts from the same state.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "frame/params.h"
#include "mainwindow/ConversionForm.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

// Registers TConversionMode with the meta-type system so it can serve as a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(TConversionMode)

class TestConversionForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensForEachMode_data();
    void opensForEachMode();
    void typingConvertsAtOnce_data();
    void typingConvertsAtOnce();
    void escTakesBackBothUnits_data();
    void escTakesBackBothUnits();
    void okTakesTheOpenEdit();
    void cancelHandsNothingBack();

private:
    // Created in init and deleted in cleanup around every test function.
    TempProgramFolder *folder_ = nullptr;
    ModalAnswers *answers_ = nullptr;
};

namespace {

// The open cell editor is reached as the grid's QLineEdit child; findChild gives null when no
// editor exists.
QLineEdit *Editor(TsGrid *grid)
{
    return grid->findChild<QLineEdit *>();
}

// Types `text` into the cell as the grower would, leaving the editor open.
void Type(TsGrid *grid, int col, int row, const QString &text)
{
    // The cell is made current before StartEdit. The old text is selected and deleted so the keys
    // replace it instead of appending. A failed QVERIFY here returns only from this helper, but
    // the failure is still recorded.
    grid->SetCurrentCell(col, row);
    QVERIFY(grid->StartEdit(col, row));
    QLineEdit *editor = Editor(grid);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
}

// The first entry sits in the HCO3 column, which okTakesTheOpenEdit drops with mid(1), leaving
// seven values.
const QStringList kTargets = {"", "12", "1,5", "1,5", "1", "6", "4", "1,5"};

} // namespace

void TestConversionForm::init()
{
    folder_ = new TempProgramFolder;
    answers_ = new ModalAnswers;
    CreateForms();
    Param = new TParam;
    // The expected converted texts carry at most three decimals, as with 168,081 and 35,812.
    Param->Toch_Conversion = 3;
    // Shown so that the isVisible checks and the geometry comparisons in opensForEachMode hold.
    ConversionFrm->show();
}

void TestConversionForm::cleanup()
{
    DestroyForms();
    delete answers_;
    delete folder_;
}

void TestConversionForm::opensForEachMode_data()
{
    QTest::addColumn<TConversionMode>("mode");
    QTest::addColumn<QStringList>("mainRow");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("alternative");
    QTest::addColumn<bool>("hco3Editable");
    // In targets mode the HCO3 column shows "-" and its standard cell is read-only. Water and
    // micro convert that column too, turning 4,3 into 262,375 and 2 into 35,812.
    QTest::newRow("targets") << cmTargets << QStringList{"2", "12", "", "", "", "", "", ""}
                             << "Расширенный ввод уровней макроэлементов" << "Grid1"
                             << QStringList{"-", "168,081", "", "", "", "", "", ""} << false;
    QTest::newRow("water") << cmWater << QStringList{"4,3", "", "", "", "", "", "", "0,5"}
                           << "Расширенный ввод анализов воды" << "Grid1"
                           << QStringList{"262,375", "", "", "", "", "", "", "12,153"} << true;
    QTest::newRow("micro") << cmMicro << QStringList{"2", "", "", "", "", "0,05"}
                           << "Расширенный ввод уровней микроэлементов" << "Grid2"
                           << QStringList{"35,812", "", "", "", "", "0,521"} << true;
}

void TestConversionForm::opensForEachMode()
{
    QFETCH(TConversionMode, mode);
    QFETCH(QStringList, mainRow);
    QFETCH(QString, caption);
    QFETCH(QString, grid);
    QFETCH(QStringList, alternative);
    QFETCH(bool, hco3Editable);
    // Opened in the other macro mode first: the HCO3 column must follow the mode.
    ConversionFrm->Prepare(mode == cmTargets ? cmWater : cmTargets, QStringList(8, "3"));
    ConversionFrm->Prepare(mode, mainRow);
    QCOMPARE(ConversionFrm->windowTitle(), caption);
    // Grid2 is expected for micro and Grid1 for both macro modes, and the grid of the other kind
    // must be hidden.
    TsGrid *active = ConversionFrm->ActiveGrid;
    QCOMPARE(active->objectName(), grid);
    QVERIFY(active->isVisible());
    QVERIFY(!(mode == cmMicro ? ConversionFrm->Grid1 : ConversionFrm->Grid2)->isVisible());
    QStringList shown;
    // Reading from column 2 to Cols gives one text per value column: 8 for the macro grid and 6
    // for micro, matching the data lists.
    for (int c = 2; c <= active->Cols(); ++c)
        shown << active->Cell(c, kAlternativeRow);
    QCOMPARE(shown, alternative);
    // Only the HCO3 standard cell changes with the mode. Column 3's factor row stays read-only and
    // its alternative row editable in every mode tested.
    QCOMPARE(active->CellReadOnly(2, kStandardRow), !hco3Editable);
    QVERIFY(active->CellReadOnly(3, kFactorRow));
    QVERIFY(!active->CellReadOnly(3, kAlternativeRow));
    QVERIFY(!active->RowVisible(kExactFactorRow));
    // Dialog, hint, grid and buttons are laid out around the grid of the mode.
    const int w = active->width();
    // For a macro grid the hint is 105 high, so the grid's top is 105 + 23 = 128.
    QCOMPARE(ConversionFrm->width(), w + 38);
    QCOMPARE(ConversionFrm->HintText->height(), mode == cmMicro ? 135 : 105);
    QCOMPARE(active->y(), ConversionFrm->HintText->height() + 23);
    QCOMPARE(ConversionFrm->ButCancel->x(), w - 31);
    QVERIFY(ConversionFrm->ButCancel->geometry().bottom() < ConversionFrm->height());
}

void TestConversionForm::typingConvertsAtOnce_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("partner");
    // Column 3 starts at 7, whose row-3 partner reads 98,047. Typing 168,081 in row 3 gives 12,
    // and 1.5 in row 1 is kept as 1,5 with partner 21,01.
    QTest::newRow("mg/l into mmol/l") << 3 << "168,081" << "12" << "168,081" << "12";
    QTest::newRow("with a point") << 1 << "1.5" << "21,01" << "1,5" << "21,01";
    // 12000 converts to 856,73 while typing but is not kept. The zero and letters cases leave the
    // partner at 98,047, and all three end with both cells empty.
    QTest::newRow("12000 mg/l") << 3 << "12000" << "856,73" << "" << "";
    QTest::newRow("zero") << 1 << "0" << "98,047" << "" << "";
    QTest::newRow("letters") << 1 << "abc" << "98,047" << "" << "";
}

void TestConversionForm::typingConvertsAtOnce()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(QString, kept);
    QFETCH(QString, partner);
    ConversionFrm->Prepare(cmWater, {"", "7", "", "", "", "", "", ""});
    TsGrid *grid = ConversionFrm->Grid1;
    const int other = row == kStandardRow ? kAlternativeRow : kStandardRow;
    // The edit stays open so the partner is compared before EndEdit commits or rejects the text.
    Type(grid, 3, row, typed);
    QCOMPARE(grid->Cell(3, other), whileTyping);
    grid->EndEdit();
    QCOMPARE(grid->Cell(3, row), kept);
    QCOMPARE(grid->Cell(3, other), partner);
}

void TestConversionForm::escTakesBackBothUnits_data()
{
    QTest::addColumn<TConversionMode>("mode");
    QTest::addColumn<int>("row");
    QTest::newRow("water, mmol/l typed") << cmWater << int(kStandardRow);
    QTest::newRow("water, mg/l typed") << cmWater << int(kAlternativeRow);
    QTest::newRow("micro, µmol/l typed") << cmMicro << int(kAlternativeRow);
}

// Typing converts into the other unit at once; Esc takes the typing back in both units, so that
// OK hands back the value as it stood before.
void TestConversionForm::escTakesBackBothUnits()
{
    QFETCH(TConversionMode, mode);
    QFETCH(int, row);
    const QStringList mainRow = mode == cmMicro ? QStringList{"", "2", "", "", "", ""}
                                                : QStringList{"", "7", "", "", "", "", "", ""};
    ConversionFrm->Prepare(mode, mainRow);
    TsGrid *grid = mode == cmMicro ? ConversionFrm->Grid2 : ConversionFrm->Grid1;
    // Gives the other unit's row, the same pairing typingConvertsAtOnce spells out by hand.
    const int other = ConversionPartnerRow(row);
    const QString before = grid->Cell(3, row);
    const QString otherBefore = grid->Cell(3, other);
    Type(grid, 3, row, QStringLiteral("500"));
    QVERIFY(grid->Cell(3, other) != otherBefore); // converted while typing
    // Esc must close the edit and restore both the typed cell and its partner, which was already
    // converted.
    QTest::keyClick(Editor(grid), Qt::Key_Escape);
    QVERIFY(!grid->Editing());
    QCOMPARE(grid->Cell(3, row), before);
    QCOMPARE(grid->Cell(3, other), otherBefore);
    ConversionFrm->ButOK->click();
    // Water and micro hand back the whole row, first entry included, unlike targets mode.
    QCOMPARE(ConversionFrm->Result(), mainRow);
}

void TestConversionForm::okTakesTheOpenEdit()
{
    ConversionFrm->Prepare(cmTargets, kTargets);
    // Column 5 is kTargets[3]. The mg/l text 48.1332, still being edited, must be committed by OK,
    // and its standard value 1,501 replaces 1,5 at index 2 of the seven-entry result.
    Type(ConversionFrm->Grid1, 5, kAlternativeRow, QStringLiteral("48.1332"));
    ConversionFrm->ButOK->click();
    QCOMPARE(ConversionFrm->result(), int(TDialogForm::mrOk));
    // The HCO3 column, which only shows "-", hands nothing back.
    QStringList expected = kTargets.mid(1);
    expected[2] = QStringLiteral("1,501");
    QCOMPARE(ConversionFrm->Result(), expected);
}

void TestConversionForm::cancelHandsNothingBack()
{
    ConversionFrm->Prepare(cmMicro, {"2", "", "", "", "", ""});
    // The micro value 2 is retyped as 3, and the edit is left open before Cancel.
    Type(ConversionFrm->Grid2, 2, kStandardRow, QStringLiteral("3"));
    ConversionFrm->ButCancel->click();
    QCOMPARE(ConversionFrm->result(), int(TDialogForm::mrCancel));
    QVERIFY(!ConversionFrm->Grid2->Editing());
    // Cancel ends the edit without writing the typed 3.
    QCOMPARE(ConversionFrm->Grid2->Cell(2, kStandardRow), QStringLiteral("2"));
}

// Generates main, which runs every private slot; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestConversionForm)
#include "TestConversionForm.moc"
