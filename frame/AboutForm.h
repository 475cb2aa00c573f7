#pragma once
// The about box.

#include "frame/FormBase.h"

class TAboutFrm : public TDialogForm
{
    Q_OBJECT
public:
    TAboutFrm();
};

extern TAboutFrm *AboutFrm;
