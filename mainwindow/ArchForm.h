#pragma once
// The archive of saved calculations.

#include "frame/FormBase.h"

class TArchFrm : public TDialogForm
{
    Q_OBJECT
public:
    TArchFrm();
};

extern TArchFrm *ArchFrm;
