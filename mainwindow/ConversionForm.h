#pragma once
// Enters levels and water analyses in other units and converts them.

#include "frame/FormBase.h"

class TConversionFrm : public TDialogForm
{
    Q_OBJECT
public:
    TConversionFrm();
};

extern TConversionFrm *ConversionFrm;
