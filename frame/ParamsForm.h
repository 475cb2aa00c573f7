#pragma once
// The settings dialog: language, organisation name and calculation parameters.

#include "frame/FormBase.h"

class TParamsFrm : public TDialogForm
{
    Q_OBJECT
public:
    TParamsFrm();
};

extern TParamsFrm *ParamsFrm;
