#pragma once
// Chooses the database file and connects it.

#include "frame/FormBase.h"

class TDBConnectionFrm : public TDialogForm
{
    Q_OBJECT
public:
    TDBConnectionFrm();
};

extern TDBConnectionFrm *DBConnectionFrm;
