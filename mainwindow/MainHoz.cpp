// The main window and the organisation window: opening it, and reading again afterwards what it
// committed.

#include <QComboBox>

#include "frame/Grid.h"
#include "mainwindow/MainForm.h"
#include "refdata/HozForm.h"

void TMainFrm::OnClickMenuHoz()
{
    HozFrm->ShowOverMainWindow();
}

void TMainFrm::ReloadAfterHoz(bool hozCommitted, bool cultureCommitted, bool fertCommitted)
{
    const QString ceh = CehKey();
    const QString teplic = TeplicKey();
    const QString culture = CultureKey();
    // The ticks as they are now: the fertilizer list is read again with them.
    if (hozCommitted || fertCommitted)
        SaveFertChecks();
    if (hozCommitted) {
        // The greenhouse and culture shown may have gone with their department: all three lists
        // are read again, and only what still exists is chosen again.
        combo_teplic->clear();
        combo_culture->clear();
        FillCehAndFerts(false);
        if (SelectByKey(combo_ceh, ceh)) {
            OnClickCeh();
            if (SelectByKey(combo_teplic, teplic)) {
                OnClickTeplic();
                SelectByKey(combo_culture, culture);
            }
        }
        return;
    }
    if (cultureCommitted && !teplic.isEmpty()) {
        OnClickTeplic();
        SelectByKey(combo_culture, culture);
    }
    if (fertCommitted)
        FillFertList();
}
