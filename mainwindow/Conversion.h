#pragma once
// The unit conversion of the extended input: macro targets and water analyses between mmol/l and
// mg/l, micro targets between mg/l and µmol/l.
//
// The dialog's grid has one column per element (from column 2) and four rows: the value in the
// standard unit, the conversion factor rounded for show, the value in the alternative unit, and
// (hidden) the exact factor. A value typed into either unit row is converted into the other one.
// These rules work on the cells through TConversionCells, so that they run without widgets.

#include <QString>
#include <QStringList>

// What the dialog is opened over.
enum TConversionMode {
    cmTargets, // row 1 of the macro grid: the macro targets (the HCO3 target is not entered)
    cmWater,   // row 2 of the macro grid: the water analysis
    cmMicro,   // the micro grid: the micro targets
};

// Rows of the dialog's grids.
constexpr int kStandardRow = 1;
constexpr int kFactorRow = 2;
constexpr int kAlternativeRow = 3;
constexpr int kExactFactorRow = 4;

// Decimal places of the factor row.
constexpr int kFactorPlaces = 4;

// Element columns of the dialog's grid: 2 to 9 for the macro elements, 2 to 7 for the micro ones.
int ConversionLastColumn(TConversionMode mode);
// The first column the opener fills and converts: 3 in the targets mode, where the HCO3 column
// only shows "-", else 2.
int ConversionFirstColumn(TConversionMode mode);

// The other unit's row of a unit row (1 and 3 for each other); 0 for the factor rows.
int ConversionPartnerRow(int row);

// Standard unit times factor gives the alternative unit. Macro column c: the mass in mg of one
// mmol of element c-1 (mmol/l -> mg/l). Micro column c: one over the mass in mg of one µmol of
// micro element c-1 (mg/l -> µmol/l). 0 for a column outside the grid.
double ConversionFactor(TConversionMode mode, int col);

// The cells of the dialog's active grid, addressed (column, row) from 1.
class TConversionCells
{
public:
    virtual ~TConversionCells() = default;
    virtual QString Cell(int col, int row) const = 0;
    virtual void SetCell(int col, int row, const QString &text) = 0;
};

// A cell value as the grower typed it, read as a number text (GrowerText: blanks around ignored,
// every '.' turned into ',').
QString CellToText(const QString &value);

// Converts (col, row) into its partner row: row 1 times the factor into row 3, row 3 divided by
// the factor into row 1, rounded to `places`. A value or factor that is 0 or no number empties the
// partner. Other rows: nothing.
void ConvertCell(TConversionCells &cells, int col, int row, int places);

// End of an edit of (col, row), rows 1 and 3 only: the cell is normalised, kept when it lies
// strictly between 0 and 10000 and emptied otherwise, then converted.
void ConversionEndCellEdit(TConversionCells &cells, int col, int row, int places);

// While (col, row) of rows 1 or 3 is typed into: `typed` is the editor's text. A number greater
// than 0 is converted into the partner row at once; anything else waits for the end of the edit.
void ConversionGridCellEdit(TConversionCells &cells, int col, int row, const QString &typed,
                            int places);

// Fills the grid for `mode` from the main grid's row: `mainRow` holds the cell texts of the main
// grid's columns 2 to ConversionLastColumn, in order. In the targets mode the HCO3 column shows "-"
// in rows 1 to 3; in the others every element column gets its value unchanged, its factor rounded
// and exact, and its converted value.
void FillConversionGrid(TConversionCells &cells, TConversionMode mode, const QStringList &mainRow,
                        int places);

// What OK writes back into the main grid: row 1 of the columns the dialog converts, from
// ConversionFirstColumn to ConversionLastColumn. The targets mode's HCO3 column only shows "-"
// and hands nothing back, so a HCO3 target brought by a level stays as it is.
QStringList ConversionResult(const TConversionCells &cells, TConversionMode mode);
