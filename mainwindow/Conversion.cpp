/*
 * Carries out the conversion dialog's cell rules on any TConversionCells. FillConversionGrid
 * writes each column's value and factors and converts row 1. Typing into a unit row, or ending an
 * edit there, converts it into its partner through ConvertValue. ConvertValue reads the exact
 * factor back from hidden row 4, so the rounded factor shown never feeds a result.
 */
#include "mainwindow/Conversion.h"

#include "frame/Elements.h"
#include "platform/NumText.h"

namespace {

const QString kNoValue = QStringLiteral("-");

double NumberOr0(const QString &text)
{
    double value = 0.0;
    // No number reads as 0, which ConvertValue takes as nothing to convert.
    return TryStrToFloat(text, value) ? value : 0.0;
}

bool IsUnitRow(int row)
{
    return ConversionPartnerRow(row) != 0;
}

// Converts `value` of `row` into the partner row of the column.
void ConvertValue(TConversionCells &cells, int col, int row, double value, int places)
{
    // The factor comes from the cells, so the grid must have been filled first; an empty row 4
    // gives 0 and empties the partner.
    const double factor = NumberOr0(cells.Cell(col, kExactFactorRow));
    const int partner = ConversionPartnerRow(row);
    if (value == 0.0 || factor == 0.0) {
        cells.SetCell(col, partner, QString());
        return;
    }
    // With a factor of 2, a 3 in row 1 gives 6 in row 3, and a 6 in row 3 gives 3 in row 1.
    const double converted = row == kStandardRow ? value * factor : value / factor;
    cells.SetCell(col, partner, RoundedText(converted, places));
}

} // namespace

int ConversionPartnerRow(int row)
{
    if (row == kStandardRow)
        return kAlternativeRow;
    return row == kAlternativeRow ? kStandardRow : 0;
}

int ConversionLastColumn(TConversionMode mode)
{
    return 1 + (mode == cmMicro ? kMicroCount : kMacroCount);
}

int ConversionFirstColumn(TConversionMode mode)
{
    return mode == cmTargets ? 3 : 2;
}

double ConversionFactor(TConversionMode mode, int col)
{
    if (col < 2 || col > ConversionLastColumn(mode))
        return 0.0;
    // Micro column c takes element kMacroCount + c - 1, so in kElements the micro elements stand
    // after the kMacroCount macro ones.
    if (mode == cmMicro)
        return 1.0 / kElements[kMacroCount + col - 1].molarMass;
    return kElements[col - 1].molarMass;
}

QString CellToText(const QString &value)
{
    return GrowerText(value);
}

void ConvertCell(TConversionCells &cells, int col, int row, int places)
{
    if (!IsUnitRow(row))
        return;
    ConvertValue(cells, col, row, NumberOr0(cells.Cell(col, row)), places);
}

void ConversionEndCellEdit(TConversionCells &cells, int col, int row, int places)
{
    if (!IsUnitRow(row))
        return;
    const QString text = CellToText(cells.Cell(col, row));
    double value = 0.0;
    // Both bounds are open: 0, negatives, and kMaxAmount or more are emptied, and a kept value is
    // rewritten by FloatToStr.
    const bool keep = TryStrToFloat(text, value) && value > 0.0 && value < kMaxAmount;
    cells.SetCell(col, row, keep ? FloatToStr(value) : QString());
    ConvertCell(cells, col, row, places);
}

void ConversionGridCellEdit(TConversionCells &cells, int col, int row, const QString &typed,
                            int places)
{
    if (!IsUnitRow(row))
        return;
    double value = 0.0;
    if (TryGrowerStrToFloat(typed, value) && value > 0.0)
        ConvertValue(cells, col, row, value, places);
}

void FillConversionGrid(TConversionCells &cells, TConversionMode mode, const QStringList &mainRow,
                        int places)
{
    // In the water mode, column 2 is emptied first and then filled by the loop, which starts
    // there; in the targets mode it keeps its dashes.
    if (mode == cmTargets) {
        for (int row = kStandardRow; row <= kAlternativeRow; ++row)
            cells.SetCell(2, row, kNoValue);
    } else if (mode == cmWater) {
        cells.SetCell(2, kStandardRow, QString());
        cells.SetCell(2, kAlternativeRow, QString());
    }
    for (int col = ConversionFirstColumn(mode); col <= ConversionLastColumn(mode); ++col) {
        const double factor = ConversionFactor(mode, col);
        // A mainRow shorter than the columns leaves the rest of row 1 empty.
        cells.SetCell(col, kStandardRow, mainRow.value(col - 2));
        cells.SetCell(col, kFactorRow, RoundedText(factor, kFactorPlaces));
        cells.SetCell(col, kExactFactorRow, FloatToStr(factor));
        ConvertCell(cells, col, kStandardRow, places);
    }
}

QStringList ConversionResult(const TConversionCells &cells, TConversionMode mode)
{
    QStringList row;
    for (int col = ConversionFirstColumn(mode); col <= ConversionLastColumn(mode); ++col)
        row << cells.Cell(col, kStandardRow);
    return row;
}
