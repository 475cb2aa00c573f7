/*
 * Runs a save with the grower: the archive's check decides, its stop message ends the save, a
 * saved name is replaced only on OK, and a stored save is confirmed.
 */
#include "mainwindow/ArchSave.h"

#include "frame/LangTexts.h"
#include "frame/MessageForm.h"

bool SaveCalc(TArchive &archive, const TShownCalc &calc, int paramBak, int paramRazb,
              TCalcField *toFill)
{
    const TArchSaveCheck check = archive.CheckSave(calc, paramBak, paramRazb);
    if (toFill)
        *toFill = check.stopField;
    if (!check.stopText.isEmpty()) {
        MessageFrm->ShowMsg(check.stopText, check.stopIsError ? MesErr : MesInfo, msgOk);
        return false;
    }
    // Any answer but 1 keeps the saved one.
    if (check.exists
        && MessageFrm->ShowMsg(GetMessageText(QStringLiteral("CalcExist")), MesConf, msgOkCancel) != 1)
        return false;

    archive.Store(check.record, check.exists);
    MessageFrm->ShowMsg(GetMessageText(QStringLiteral("CalcSaved")), MesCong, msgOk);
    return true;
}
