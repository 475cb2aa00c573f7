#pragma once
// Fixes amounts of chosen fertilizers by hand: every chosen fertilizer with a tick; a ticked one
// gets an amount in kilograms (litres for a liquid) per stock tank and leaves the solver, an
// unticked one stays automatic ("авто"). The calculation window fills the dialog, shows it and
// reads it back (TDetailsFrm::EditManualFerts).

#include <functional>

#include "frame/FormBase.h"

class QLabel;
class QToolButton;
class TCalc;
class TsGrid;

class TManualCalcFrm : public TDialogForm
{
    Q_OBJECT
public:
    TManualCalcFrm();

    // The calculation window's record, whose stored amounts an opened row shows. Not owned.
    TCalc *CalcData = nullptr;
    // Whether the fertilizer of a row can be poured at all; unset, every one can. One that
    // cannot is left out of the calculation and so never counts as automatic.
    std::function<bool(int row)> TakesPart;

    QLabel *HintText1;
    TsGrid *FertGrid;
    QToolButton *ButOK;
    QToolButton *ButCancel;

    // Manual 1 opens the row's amount (editable, white, the stored amount); 0 closes it (read-only,
    // the grid's background, "авто"); other values change nothing.
    void SetRowMode(int Manual, int Row);
    // The amount cell's text as an amount: 0 < x <= 1000, else 0.
    double GetAmount(int Row) const;
    void SetGridBackground(const QColor &color);

    void ButOKClick();
    void ButCancelClick();
    void FertGridCheckChanged(int col, int row);
    void FertGridDblClickCell(int col, int row);
    void FertGridEndCellEdit(int col, int row);

protected:
    // The dialog opens with the keyboard on the first tick, so that Space ticks it at once.
    QWidget *OpeningFocus() override;
};

extern TManualCalcFrm *ManualCalcFrm;
