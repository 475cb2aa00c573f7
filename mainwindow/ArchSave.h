#pragma once
// The save command with the grower: what stops the save is told in the message box, a name saved
// already is replaced only when the grower agrees, and a save is confirmed.

#include "mainwindow/Archive.h"

// Saves the shown calculation into `archive` (see TArchive::CheckSave); true when saved. Database
// failures raise AppError; then nothing has changed in the archive. A save stopped for a field
// the grower must fill or mend names that field in `toFill`, when given (else TCalcField::None).
bool SaveCalc(TArchive &archive, const TShownCalc &calc, int paramBak, int paramRazb,
              TCalcField *toFill = nullptr);
