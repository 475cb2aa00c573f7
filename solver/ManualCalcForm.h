#pragma once
// Fixes amounts of chosen fertilizers by hand.

#include "frame/FormBase.h"

class TManualCalcFrm : public TDialogForm
{
    Q_OBJECT
public:
    TManualCalcFrm();
};

extern TManualCalcFrm *ManualCalcFrm;
