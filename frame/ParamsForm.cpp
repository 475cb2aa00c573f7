#include "frame/ParamsForm.h"

TParamsFrm *ParamsFrm = nullptr;

TParamsFrm::TParamsFrm() : TDialogForm(QStringLiteral("ParamsFrm")) {}
