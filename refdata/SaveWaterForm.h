#pragma once
// Names a water analysis before it is stored.

#include "frame/FormBase.h"

class TSaveWaterFrm : public TDialogForm
{
    Q_OBJECT
public:
    TSaveWaterFrm();
};

extern TSaveWaterFrm *SaveWaterFrm;
