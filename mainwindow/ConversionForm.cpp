#include "mainwindow/ConversionForm.h"

TConversionFrm *ConversionFrm = nullptr;

TConversionFrm::TConversionFrm() : TDialogForm(QStringLiteral("ConversionFrm")) {}
