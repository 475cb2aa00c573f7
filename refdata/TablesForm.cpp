#include "refdata/TablesForm.h"

TTablesFrm *TablesFrm = nullptr;

TTablesFrm::TTablesFrm() : TDialogForm(QStringLiteral("TablesFrm")) {}

void TTablesFrm::OnTableClose() {}
