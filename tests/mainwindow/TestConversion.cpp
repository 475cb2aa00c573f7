/*
 * Tests the conversion grid behind the unit dialog, which runs between a standard unit (mmol/l, or
 * mg/l for micro elements) and an alternative unit. A grid is filled from a main row, one element
 * per column from column 2, with a factor row between the standard and alternative rows. The tests
 * then edit a cell while typing and at the end of the edit, and read back what OK returns. Numbers
 * use a decimal comma and are rounded to the given places, with trailing zeros dropped.
 */
#include <QtTest>

#include <QMap>

#include "mainwindow/Conversion.h"
#include "solver/calc.h"

// Lets the mode be a column type in the data-driven tests below.
Q_DECLARE_METATYPE(TConversionMode)

class TestConversion : public QObject
{
    Q_OBJECT
private slots:
    void factorsShown_data();
    void factorsShown();
    void factorsComeFromTheCalculationRecord();
    void openingConverts_data();
    void openingConverts();
    void endOfEdit_data();
    void endOfEdit();
    void typingConvertsValidNumbersOnly_data();
    void typingConvertsValidNumbersOnly();
    void factorAndHiddenRowsAreNotConverted();
    void targetsModeShowsNoHco3AndHandsNoneBack();
    void waterModeEmptiesTheHco3ColumnLeftFromBefore();
    void okWritesEveryColumn();
};

namespace {

// An in-memory grid for the conversion functions; a cell never written reads as an empty string,
// so a fresh grid looks like an empty table.
class Cells : public TConversionCells
{
public:
    QString Cell(int col, int row) const override { return cells.value({col, row}); }
    void SetCell(int col, int row, const QString &text) override { cells[{col, row}] = text; }
    QMap<QPair<int, int>, QString> cells;
};

// Column order of each mode: the name at index i sits in grid column i + 2.
const QStringList kMacroNames = {"HCO3", "NO3", "P", "S", "NH4", "K", "Ca", "Mg"};
const QStringList kMicroNames = {"Fe", "Mn", "Zn", "B", "Cu", "Mo"};

// A grid opened in `mode` over an empty main row, with `value` put into (col, standard row).
Cells Opened(TConversionMode mode, int col = 0, const QString &value = QString())
{
    // The main row runs from column 2 to the mode's last column, so its index is column minus 2;
    // only `col` gets `value`.
    QStringList mainRow;
    for (int c = 2; c <= ConversionLastColumn(mode); ++c)
        mainRow << (c == col ? value : QString());
    Cells cells;
    // Three decimal places, as in most rows below.
    FillConversionGrid(cells, mode, mainRow, 3);
    return cells;
}

} // namespace

void TestConversion::factorsShown_data()
{
    QTest::addColumn<TConversionMode>("mode");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("shown");
    const QStringList macro = {"61,0173", "14,0067", "30,9738", "32,0666",
                               "14,0067", "39,0983", "40,0784", "24,3051"};
    // The factor row shows the rounded factor; water mode is used for the macro names, so HCO3 is
    // included.
    for (int i = 0; i < macro.size(); ++i)
        QTest::addRow("%s", qPrintable(kMacroNames[i])) << cmWater << kMacroNames[i] << macro[i];
    const QStringList micro = {"17,906", "18,2023", "15,2924", "92,4941", "15,7366", "10,4231"};
    for (int i = 0; i < micro.size(); ++i)
        QTest::addRow("%s", qPrintable(kMicroNames[i])) << cmMicro << kMicroNames[i] << micro[i];
}

void TestConversion::factorsShown()
{
    QFETCH(TConversionMode, mode);
    QFETCH(QString, element);
    QFETCH(QString, shown);
    const QStringList &names = mode == cmMicro ? kMicroNames : kMacroNames;
    const Cells cells = Opened(mode);
    // indexOf + 2 turns the element's name into its grid column.
    QCOMPARE(cells.Cell(names.indexOf(element) + 2, kFactorRow), shown);
}

void TestConversion::factorsComeFromTheCalculationRecord()
{
    // One table of molar masses: what the solver reads is what the dialog converts with.
    const TCalc calc;
    // Water columns 2 to 9 read MolarMass[1..8]; micro columns 2 to 7 use the inverse of
    // MolarMass[9..14], so both tables must keep that order.
    for (int c = 2; c <= 9; ++c)
        QCOMPARE(ConversionFactor(cmWater, c), calc.MolarMass[c - 1]);
    for (int c = 2; c <= 7; ++c)
        QCOMPARE(ConversionFactor(cmMicro, c), 1.0 / calc.MolarMass[c + 7]);
    // A column past the mode's last column has factor 0.
    QCOMPARE(ConversionFactor(cmWater, 10), 0.0);
    QCOMPARE(ConversionFactor(cmMicro, 8), 0.0);
}

void TestConversion::openingConverts_data()
{
    QTest::addColumn<TConversionMode>("mode");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("standard");
    QTest::addColumn<QString>("alternative");
    // 12 × 14,0067 would give 168,0804; the shown 168,081 shows the conversion uses a factor more
    // exact than the one displayed.
    QTest::newRow("NO3 12 mmol/l") << cmTargets << 3 << "12" << "168,081";
    QTest::newRow("water HCO3 4,3 mmol/l") << cmWater << 2 << "4,3" << "262,375";
    QTest::newRow("Fe 2 mg/l") << cmMicro << 2 << "2" << "35,812";
    QTest::newRow("Mo 0,05 mg/l") << cmMicro << 7 << "0,05" << "0,521";
    QTest::newRow("empty cell") << cmTargets << 4 << "" << "";
    // Text that is no number converts to an empty cell rather than 0.
    QTest::newRow("no number") << cmWater << 5 << "abc" << "";
}

void TestConversion::openingConverts()
{
    QFETCH(TConversionMode, mode);
    QFETCH(int, col);
    QFETCH(QString, standard);
    QFETCH(QString, alternative);
    const Cells cells = Opened(mode, col, standard);
    QCOMPARE(cells.Cell(col, kStandardRow), standard); // taken over unchanged
    QCOMPARE(cells.Cell(col, kAlternativeRow), alternative);
}

void TestConversion::endOfEdit_data()
{
    QTest::addColumn<TConversionMode>("mode");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("partner");
    // Row 3 is the alternative row: 168,081 mg/l divided by the NO3 factor gives back 12.
    QTest::newRow("mg/l back to mmol/l") << cmWater << 3 << 3 << "168,081" << 3 << "168,081" << "12";
    // 1,5 × 14,0067… = 21,0101, which rounds to 21,010 at three places and loses its trailing
    // zero.
    QTest::newRow("point is a comma") << cmWater << 3 << 1 << "1.50" << 3 << "1,5" << "21,01";
    QTest::newRow("blanks around") << cmWater << 3 << 1 << " 1,5 " << 3 << "1,5" << "21,01";
    QTest::newRow("five places") << cmWater << 3 << 1 << "12" << 5 << "12" << "168,08096";
    QTest::newRow("one place") << cmWater << 3 << 1 << "12" << 1 << "12" << "168,1";
    QTest::newRow("µmol/l back to mg/l") << cmMicro << 2 << 3 << "35,812" << 3 << "35,812" << "2";
    // The upper bound lies between 9999,9 and 10000 in either row.
    QTest::newRow("9999,9 stays") << cmWater << 4 << 1 << "9999,9" << 3 << "9999,9" << "309734,533";
    // Values of zero or less, like unreadable text, empty both the cell and its partner.
    QTest::newRow("0 refused") << cmWater << 3 << 1 << "0" << 3 << "" << "";
    QTest::newRow("negative refused") << cmWater << 3 << 1 << "-2" << 3 << "" << "";
    QTest::newRow("letters refused") << cmWater << 3 << 1 << "abc" << 3 << "" << "";
    QTest::newRow("emptied") << cmWater << 3 << 1 << "" << 3 << "" << "";
    QTest::newRow("12000 mg/l refused") << cmWater << 3 << 3 << "12000" << 3 << "" << "";
    QTest::newRow("10000 refused") << cmMicro << 2 << 1 << "10000" << 3 << "" << "";
}

void TestConversion::endOfEdit()
{
    QFETCH(TConversionMode, mode);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(int, places);
    QFETCH(QString, kept);
    QFETCH(QString, partner);
    // The partner row holds an earlier value, which the edit must replace or empty.
    Cells cells = Opened(mode, col, QStringLiteral("7"));
    // Confirms the partner row is filled, so an empty partner afterwards proves the edit cleared
    // it.
    QVERIFY(!cells.Cell(col, kAlternativeRow).isEmpty());
    cells.SetCell(col, row, typed);
    ConversionEndCellEdit(cells, col, row, places);
    QCOMPARE(cells.Cell(col, row), kept);
    QCOMPARE(cells.Cell(col, row == kStandardRow ? kAlternativeRow : kStandardRow), partner);
}

void TestConversion::typingConvertsValidNumbersOnly_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("partner");
    // The partner holds 98,047 (7 mmol/l of NO3) before the typing starts.
    QTest::newRow("number") << 1 << "12" << "168,081";
    QTest::newRow("with a point") << 1 << "1.5" << "21,01";
    QTest::newRow("into mg/l") << 3 << "168,081" << "12";
    QTest::newRow("letters wait") << 1 << "12a" << "98,047";
    QTest::newRow("0 waits") << 1 << "0" << "98,047";
    QTest::newRow("minus waits") << 1 << "-" << "98,047";
    QTest::newRow("empty waits") << 3 << "" << "7";
    // The bound is checked only at the end of the edit: while typing, 20000 still converts.
    QTest::newRow("over the limit converts") << 1 << "20000" << "280134,94";
}

void TestConversion::typingConvertsValidNumbersOnly()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, partner);
    Cells cells = Opened(cmWater, 3, QStringLiteral("7"));
    QCOMPARE(cells.Cell(3, kAlternativeRow), QStringLiteral("98,047"));
    const QString before = cells.Cell(3, row);
    ConversionGridCellEdit(cells, 3, row, typed, 3);
    QCOMPARE(cells.Cell(3, row), before); // the typed cell itself waits for the end of the edit
    QCOMPARE(cells.Cell(3, row == kStandardRow ? kAlternativeRow : kStandardRow), partner);
}

void TestConversion::factorAndHiddenRowsAreNotConverted()
{
    // Neither the factor row nor the exact factor row starts a conversion, whatever the call; the
    // whole map must stay as it was.
    Cells cells = Opened(cmWater, 3, QStringLiteral("12"));
    const auto before = cells.cells;
    ConversionEndCellEdit(cells, 3, kFactorRow, 3);
    ConversionGridCellEdit(cells, 3, kFactorRow, QStringLiteral("5"), 3);
    ConvertCell(cells, 3, kExactFactorRow, 3);
    QCOMPARE(cells.cells, before);
}

void TestConversion::targetsModeShowsNoHco3AndHandsNoneBack()
{
    Cells cells;
    // In targets mode the main row's first entry is HCO3 and is ignored; its column shows "-" in
    // both rows.
    FillConversionGrid(cells, cmTargets, {"2", "12", "", "", "", "", "", ""}, 3);
    for (int row = kStandardRow; row <= kAlternativeRow; ++row)
        QCOMPARE(cells.Cell(2, row), QStringLiteral("-"));
    QCOMPARE(cells.Cell(3, kAlternativeRow), QStringLiteral("168,081"));
    // OK hands back NO3 to Mg only: the "-" never reaches the HCO3 target.
    QCOMPARE(ConversionResult(cells, cmTargets), QStringList({"12", "", "", "", "", "", ""}));
}

void TestConversion::waterModeEmptiesTheHco3ColumnLeftFromBefore()
{
    Cells cells;
    // Opening water mode on a grid left from targets mode must overwrite the "-" in column 2.
    FillConversionGrid(cells, cmTargets, QStringList(8, QString()), 3);
    FillConversionGrid(cells, cmWater, {"", "1", "", "", "", "", "", ""}, 3);
    QCOMPARE(cells.Cell(2, kStandardRow), QString());
    QCOMPARE(cells.Cell(2, kFactorRow), QStringLiteral("61,0173"));
    QCOMPARE(cells.Cell(2, kAlternativeRow), QString());
}

void TestConversion::okWritesEveryColumn()
{
    const QStringList mainRow = {"0,5", "12", "1,5", "", "1", "6", "4", "1,5"};
    Cells cells;
    FillConversionGrid(cells, cmWater, mainRow, 3);
    // Column 5 is S: 48,1332 mg/l ÷ 32,0666 = 1,50103, which rounds to 1,501.
    cells.SetCell(5, kAlternativeRow, QStringLiteral("48,1332"));
    ConversionEndCellEdit(cells, 5, kAlternativeRow, 3);
    QStringList expected = mainRow;
    // Only the S entry changes; every other entry returns as it was given, empty ones included.
    expected[3] = QStringLiteral("1,501");
    QCOMPARE(ConversionResult(cells, cmWater), expected);

    Cells micro;
    FillConversionGrid(micro, cmMicro, {"2", "", "", "", "", ""}, 3);
    // Micro mode returns six entries, from Fe to Mo.
    QCOMPARE(ConversionResult(micro, cmMicro), QStringList({"2", "", "", "", "", ""}));
}

QTEST_GUILESS_MAIN(TestConversion)
#include "TestConversion.moc"
