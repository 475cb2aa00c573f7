#pragma once
// A grid's cells as a test finds and fills them.

#include <QString>

class TsGrid;

// The first row (from 1) whose cell in column `col` holds `text`; 0 when none does.
int RowOf(const TsGrid *grid, int col, const QString &text);

// Types `text` into cell (col, row) as the grower would, replacing what it held, and leaves the
// cell: the edit ends as leaving it ends it, and the closed editor is gone.
void TypeInCell(TsGrid *grid, int col, int row, const QString &text);
