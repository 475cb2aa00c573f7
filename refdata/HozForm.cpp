#include "refdata/HozForm.h"

THozFrm *HozFrm = nullptr;

THozFrm::THozFrm() : TDialogForm(QStringLiteral("HozFrm")) {}
