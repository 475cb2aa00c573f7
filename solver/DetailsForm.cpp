#include "solver/DetailsForm.h"

TDetailsFrm *DetailsFrm = nullptr;

TDetailsFrm::TDetailsFrm() : TDialogForm(QStringLiteral("DetailsFrm")) {}
