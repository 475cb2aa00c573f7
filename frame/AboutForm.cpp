#include "frame/AboutForm.h"

TAboutFrm *AboutFrm = nullptr;

TAboutFrm::TAboutFrm() : TDialogForm(QStringLiteral("AboutFrm")) {}
