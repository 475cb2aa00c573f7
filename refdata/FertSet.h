#pragma once
// The fertilizer set editor's rules, free of the window: the codes of the tank and unit columns,
// the cleaning and capping of typed values, the six composition rules a new or changed row must
// pass, and the statement values of a row.
//
// A row is the 26 texts of the editor's grid, index 1..26 (index 0 unused): the 25 columns of
// t_fert in table order (the tank and unit columns as their shown texts) and the row state.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

#include "frame/Statements.h"
#include "solver/calc.h"

namespace Fert {

// The columns of t_fert are the calculation record's (colId .. colMg, colElementBase); the grid
// adds the micro elements' range and the row state.
enum Column {
    colFirstMacro = colNo3,
    colLastMacro = colMg,
    colFirstMicro = colElementBase + kFirstMicro,
    colLastMicro = kFertColumnCount,
    colTag = kFertColumnCount + 1,
    kColumns = kFertColumnCount + 1,
};

// Row states.
enum Tag { tagStored = 0, tagNew = 1, tagDeleted = 2, tagChanged = 3 };

// The table's column name of grid column 2..25.
QString ColumnName(int col);

// The texts of the two drop-down columns in the grower's language, and their codes.
QString BakAText();
QString BakBText();
QString AutoText();
QString MmoliText();
QString PercentText(); // "%", the same in every language
QString BakCodeToText(const QString &code);
QString BakTextToCode(const QString &text);
QString EdinCodeToText(const QString &code);
QString EdinTextToCode(const QString &text);

// A short or full name without the separators of the archive's tank lists ('#', '@', '$') and
// without blanks around it.
QString CleanName(const QString &text);
// A typed value of a number column as the cell keeps it: '.' read as ',', not a number or not
// above 0 emptied, capped by the column's rule (percent and elements at 100, priority at 10,
// HCO3 always 1, price rounded to kopecks).
QString CleanValue(int col, const QString &text);
// What the end of an edit leaves in a cell of column `col`.
QString CleanCell(int col, const QString &text);
// Two cell texts are the same value: the same text, or both numbers and equal.
bool SameValue(const QString &a, const QString &b);

// The kind of a loaded row, by which composition cells are filled, and its row colour (invalid
// for a row without composition).
enum Kind { kindNone, kindAcid, kindComplex, kindMacro, kindMicro };
Kind KindOf(const QStringList &row);
QColor KindColor(Kind kind);

// The message of the first composition rule row `row` (its grid row number n) breaks, or the
// empty text when it passes all six.
QString CheckRow(const QStringList &row, int n);

// Statement values of a row: the 22 values massa .. mo of an insert (codes for tank and unit);
// an update's changes for the columns marked in `marks` (index as the row).
QStringList InsertValues(const QStringList &row);
Sql::TChanges UpdateChanges(const QStringList &row, const QVector<int> &marks);

} // namespace Fert
