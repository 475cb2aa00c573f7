#pragma once
// The calculation window: solves the feed solution and splits it over the tanks.

#include "frame/FormBase.h"

class TDetailsFrm : public TDialogForm
{
    Q_OBJECT
public:
    TDetailsFrm();
};

extern TDetailsFrm *DetailsFrm;
