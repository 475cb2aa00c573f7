// The main window and the organisation window: opening it, and reading again afterwards what it
// committed.

#include <QComboBox>
#include <QHash>

#include "frame/Grid.h"
#include "mainwindow/MainForm.h"
#include "refdata/HozForm.h"

namespace {

// The ticks of the fertilizer list, by fertilizer key.
QHash<QString, bool> FertTicks(const TsGrid &list)
{
    QHash<QString, bool> ticks;
    for (int r = 1; r <= list.Rows(); ++r) {
        const QString id = list.Cell(3, r);
        if (!id.isEmpty())
            ticks.insert(id, list.Checked(1, r));
    }
    return ticks;
}

// Ticks again the fertilizers that were in the list before it was read again, as they were.
void RestoreFertTicks(TsGrid &list, const QHash<QString, bool> &ticks)
{
    for (int r = 1; r <= list.Rows(); ++r) {
        const auto tick = ticks.constFind(list.Cell(3, r));
        if (tick != ticks.constEnd())
            list.SetChecked(1, r, *tick);
    }
}

} // namespace

void TMainFrm::OnClickMenuHoz()
{
    HozFrm->ShowOverMainWindow();
}

void TMainFrm::ReloadAfterHoz(bool hozCommitted, bool cultureCommitted, bool fertCommitted)
{
    const QString ceh = CehKey();
    const QString teplic = TeplicKey();
    const QString culture = CultureKey();
    // The ticks as they are now: the fertilizer list read again keeps them, and only then are
    // they stored, so that a settings file that cannot be written leaves the lists read again.
    const bool fertsRead = hozCommitted || fertCommitted;
    const QHash<QString, bool> ticks = fertsRead ? FertTicks(*gb3_Grid) : QHash<QString, bool>();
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
    } else {
        if (cultureCommitted && !teplic.isEmpty()) {
            OnClickTeplic();
            SelectByKey(combo_culture, culture);
        }
        if (fertCommitted)
            FillFertList();
    }
    if (fertsRead) {
        RestoreFertTicks(*gb3_Grid, ticks);
        SaveFertChecks();
    }
}
