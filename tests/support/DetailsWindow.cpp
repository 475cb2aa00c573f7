#include "tests/support/DetailsWindow.h"

#include <QTest>

#include "frame/Grid.h"
#include "mainwindow/MainForm.h"
#include "solver/DetailsForm.h"
#include "solver/calc.h"

void OpenDetailsWindow(TCalc &calc, const TParam &param)
{
    // As the run command gives it: the main window's record; without one, this one.
    DetailsFrm->CalcData = &calc;
    if (MainFrm && MainFrm->CalcData) {
        *MainFrm->CalcData = calc;
        DetailsFrm->CalcData = MainFrm->CalcData;
    }
    DetailsFrm->Params = &param;
    DetailsFrm->show();
    if (DetailsFrm->ActivationPending())
        DetailsFrm->FormActivate();
}

namespace {

// The middle of the cell; for a tick, the tick box at the cell's left edge.
QPoint CellCentre(TsGrid &grid, int col, int row)
{
    const QModelIndex index = grid.model()->index(row - 1, col - 1);
    grid.scrollTo(index);
    const QRect cell = grid.visualRect(index);
    if (grid.CellControlType(col, row) == ctCheckBox)
        return QPoint(cell.left() + 10, cell.center().y());
    return cell.center();
}

} // namespace

void ClickGridCell(TsGrid &grid, int col, int row)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, col, row));
}

void DoubleClickGridCell(TsGrid &grid, int col, int row)
{
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, col, row));
}
