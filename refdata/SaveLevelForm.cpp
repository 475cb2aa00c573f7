#include "refdata/SaveLevelForm.h"

TSaveLevelFrm *SaveLevelFrm = nullptr;

TSaveLevelFrm::TSaveLevelFrm() : TDialogForm(QStringLiteral("SaveLevelFrm")) {}
