#include "mainwindow/ArchForm.h"

TArchFrm *ArchFrm = nullptr;

TArchFrm::TArchFrm() : TDialogForm(QStringLiteral("ArchFrm")) {}
