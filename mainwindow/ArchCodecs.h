#pragma once
// The packed text columns of a saved calculation.
//
// A row of an input grid is kept as one text of groups "#" + cell text + "$", one group per value
// cell in column order (an empty cell gives "#$"). A tank grid is kept as one group per row that
// names a fertilizer, "#" + fertilizer name + "@" + amount text + "$" (an amount the grower emptied
// gives "#name@$"); the empty rows that fill a tank grid up are left out. The separators cannot
// occur in the texts: fertilizer names are cleaned of them on entry, the input grids hold numbers,
// and a tank amount is cleaned of them when the grower edits it and again when it is written.

#include <QList>
#include <QString>
#include <QStringList>

// One delivered group of a cell list: the grid column (counted from 1) and the cell text.
struct TCellGroup {
    int column = 0;
    QString text;
    bool operator==(const TCellGroup &other) const
    {
        return column == other.column && text == other.text;
    }
};

// The groups for the value cells of a grid row, columns 2..N given in order.
QString WriteCellList(const QStringList &valueCells);

// Reads a cell list the way it is written: every "#" starts the next group, every "$" delivers
// the text since the last "#" to column (number of "#" so far) + 1, so the k-th group goes to
// column k + 1. Groups land only in columns 2..columnCount; with `extraCell` set, the group one
// past the last column (the water EC after the water row) is given there instead. Anything else
// (text before the first "#", groups past the end) is dropped: such rows were not written here.
QList<TCellGroup> ReadCellList(const QString &packed, int columnCount,
                               QString *extraCell = nullptr, bool *extraFound = nullptr);

// A row of a tank grid: column 1 the fertilizer name, column 2 the amount text with its unit.
struct TTankRow {
    QString name;
    QString amount;
    bool operator==(const TTankRow &other) const
    {
        return name == other.name && amount == other.amount;
    }
};

// Tank grids show at least this many rows; the empty ones fill the grid up to it.
constexpr int kTankGridRows = 8;

// The text without the separators "#", "@" and "$", which a packed list cannot carry.
QString WithoutSeparators(const QString &text);

// The rows with a fertilizer name, in order, each half without separators; no such row gives the
// empty text.
QString WriteTankList(const QList<TTankRow> &rows);

// The rows of a tank list, filled up with empty rows to kTankGridRows. A group without a name, or
// without the "@" before its amount, adds no row; an empty amount is kept.
QList<TTankRow> ReadTankList(const QString &packed);
