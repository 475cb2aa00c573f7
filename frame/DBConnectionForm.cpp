#include "frame/DBConnectionForm.h"

TDBConnectionFrm *DBConnectionFrm = nullptr;

TDBConnectionFrm::TDBConnectionFrm() : TDialogForm(QStringLiteral("DBConnectionFrm")) {}
