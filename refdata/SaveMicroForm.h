#pragma once
// Names a level of micro elements before it is stored.

#include "frame/FormBase.h"

class TSaveMicroFrm : public TDialogForm
{
    Q_OBJECT
public:
    TSaveMicroFrm();
};

extern TSaveMicroFrm *SaveMicroFrm;
