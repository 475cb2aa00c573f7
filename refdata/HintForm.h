#pragma once
// The guide to the fertilizer table.

#include "frame/FormBase.h"

class THintFrm : public TDialogForm
{
    Q_OBJECT
public:
    THintFrm();
};

extern THintFrm *HintFrm;
