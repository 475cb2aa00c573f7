#pragma once
// Names a level of macro elements before it is stored.

#include "frame/FormBase.h"

class TSaveLevelFrm : public TDialogForm
{
    Q_OBJECT
public:
    TSaveLevelFrm();
};

extern TSaveLevelFrm *SaveLevelFrm;
