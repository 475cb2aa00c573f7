#include "refdata/HintForm.h"

THintFrm *HintFrm = nullptr;

THintFrm::THintFrm() : TDialogForm(QStringLiteral("HintFrm")) {}
