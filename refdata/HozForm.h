#pragma once
// The organisation window: departments, greenhouses, their cultures and the fertilizer set.

#include "frame/FormBase.h"

class THozFrm : public TDialogForm
{
    Q_OBJECT
public:
    THozFrm();
};

extern THozFrm *HozFrm;
