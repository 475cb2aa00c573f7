#include "solver/ManualCalcForm.h"

TManualCalcFrm *ManualCalcFrm = nullptr;

TManualCalcFrm::TManualCalcFrm() : TDialogForm(QStringLiteral("ManualCalcFrm")) {}
