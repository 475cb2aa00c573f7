#pragma once
// The tables window: macro levels, micro levels and water analyses, edited or picked from.

#include "frame/FormBase.h"

class TTablesFrm : public TDialogForm
{
    Q_OBJECT
public:
    TTablesFrm();
    // Releases what the window holds when the program closes while it is open.
    void OnTableClose();
};

extern TTablesFrm *TablesFrm;
