#pragma once
// Opens the calculation window on a filled record as the main window's run command does, so that
// tests, benchmarks and screenshots can work with the window before and beside the main window.

class QPoint;
class TCalc;
class TParam;
class TsGrid;

// Shows DetailsFrm (the program's windows must exist) on `calc`, solved with `param`, and runs
// its activation: the snapshot, the layout and the whole calculation. No modal loop runs, so the
// caller acts in the window and reads it afterwards. When the main window holds a record of its
// own (after its start-up), `calc` is copied into it and the window solves that one.
void OpenDetailsWindow(TCalc &calc, const TParam &param);

// Clicks cell (col, row) of a shown grid as the grower's mouse would, scrolling to it first.
void ClickGridCell(TsGrid &grid, int col, int row);
void DoubleClickGridCell(TsGrid &grid, int col, int row);
