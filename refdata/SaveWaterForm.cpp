#include "refdata/SaveWaterForm.h"

TSaveWaterFrm *SaveWaterFrm = nullptr;

TSaveWaterFrm::TSaveWaterFrm() : TDialogForm(QStringLiteral("SaveWaterFrm")) {}
