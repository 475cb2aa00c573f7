#include "refdata/SaveMicroForm.h"

TSaveMicroFrm *SaveMicroFrm = nullptr;

TSaveMicroFrm::TSaveMicroFrm() : TDialogForm(QStringLiteral("SaveMicroFrm")) {}
