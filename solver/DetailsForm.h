#pragma once
// The calculation window: solves the feed solution and splits it over the tanks.

#include "frame/FormBase.h"

class QLabel;
class TsGrid;

class TDetailsFrm : public TDialogForm
{
    Q_OBJECT
public:
    TDetailsFrm();

    // What the main window takes over when the grower confirms a result: the result grid
    // (column 1 the fertilizer, 9, 10 and 11 its amount in tanks A, B and C, or "-") and the
    // error, price and EC figures.
    TsGrid *Details_Grid;
    QLabel *LabelCelFunc;
    QLabel *LabelPrice;
    QLabel *LabelEC;
};

extern TDetailsFrm *DetailsFrm;
