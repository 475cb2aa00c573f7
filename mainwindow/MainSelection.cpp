// The main window's selection panel (department, greenhouse, culture, name, date), the fertilizer
// list with its ticks, and the two resets: a new calculation and the dropping of a shown result.
//
// Each list item keeps its key (item data), and every select below goes by key, so that two
// greenhouses or cultures of the same name can never be mixed up. The last choice is remembered
// by name in config.ini, as growers read and edit that file.

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/Statements.h"
#include "frame/params.h"
#include "mainwindow/MainForm.h"
#include "platform/NumText.h"
#include "platform/ProfileFile.h"

namespace {

// Config.ini section for the remembered department, greenhouse and culture names.
const QString kHoz = QStringLiteral("Hoz");
// Config.ini section holding each fertilizer's tick, keyed by fertilizer id.
const QString kFerts = QStringLiteral("Ferts");
// Row count of the empty fertilizer list shown while the database cannot be reached.
constexpr int kEmptyFertRows = 11;
constexpr int kTankRows = 8;

// Empties a combo's items and choice without telling anyone.
void ClearCombo(QComboBox *combo)
{
    // With signals blocked, neither the clear nor the -1 index reaches a currentIndexChanged
    // handler.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->setCurrentIndex(-1);
}

} // namespace

// Reads a remembered name from the Hoz section. The three known keys fall back to fixed
// placeholder names when nothing is stored, and any other key falls back to an empty string.
QString TMainFrm::StoredHoz(const QString &key) const
{
    static const QHash<QString, QString> defaults{{QStringLiteral("Ceh"), QStringLiteral("no_ceh")},
                                                  {QStringLiteral("Teplic"), QStringLiteral("no_teplic")},
                                                  {QStringLiteral("Culture"), QStringLiteral("no_culture")}};
    return ProfileFile(ConfigFile).ReadString(kHoz, key, defaults.value(key));
}

// An empty key means nothing is chosen. Callers treat it as "no choice".
QString TMainFrm::CehKey() const
{
    return combo_ceh->currentIndex() >= 0 ? combo_ceh->currentData().toString() : QString();
}

QString TMainFrm::TeplicKey() const
{
    return combo_teplic->currentIndex() >= 0 ? combo_teplic->currentData().toString() : QString();
}

QString TMainFrm::CultureKey() const
{
    return combo_culture->currentIndex() >= 0 ? combo_culture->currentData().toString() : QString();
}

// An empty or unknown key leaves the combo with no choice (index -1). The return value tells
// whether the key was found.
bool TMainFrm::SelectByKey(QComboBox *combo, const QString &key)
{
    const int index = key.isEmpty() ? -1 : combo->findData(key);
    combo->setCurrentIndex(index);
    return index >= 0;
}

// Walks the cascade: choose the department, refill greenhouses, choose the greenhouse, refill
// cultures, choose the culture. It stops at the first key missing from its list, leaving the later
// combos as the refill left them.
void TMainFrm::SelectChoice(const QString &cehKey, const QString &teplicKey,
                            const QString &cultureKey)
{
    auto has = [](const QComboBox *combo, const QString &key) {
        return !key.isEmpty() && combo->findData(key) >= 0;
    };
    if (!has(combo_ceh, cehKey))
        return;
    SelectByKey(combo_ceh, cehKey);
    OnClickCeh();
    if (!has(combo_teplic, teplicKey))
        return;
    SelectByKey(combo_teplic, teplicKey);
    OnClickTeplic();
    if (has(combo_culture, cultureKey))
        SelectByKey(combo_culture, cultureKey);
}

// If the probe fails, the department combo stays empty and the fertilizer list keeps its 11 blank
// rows.
void TMainFrm::FillCehAndFerts(bool reselect)
{
    ClearCombo(combo_ceh);
    gb3_Grid->SetRows(0);
    gb3_Grid->SetRows(kEmptyFertRows);
    if (!LumoDB.Probe())
        return;

    const QString storedCeh = StoredHoz(QStringLiteral("Ceh"));
    Sql::SelectCehList(ds);
    ds.Open();
    {
        const QSignalBlocker block(combo_ceh);
        for (int r = 0; r < ds.RecordCount(); ++r) {
            const QString name = ds.Value(r, 1);
            const bool wasEmpty = combo_ceh->currentIndex() < 0;
            combo_ceh->addItem(name, ds.Value(r, 0));
            // (Adding the first item chooses it; only the stored department may stay chosen.)
            if (wasEmpty && reselect && name == storedCeh)
                combo_ceh->setCurrentIndex(combo_ceh->count() - 1);
            else if (wasEmpty)
                combo_ceh->setCurrentIndex(-1);
        }
    }
    ds.Close();
    // Signals were blocked while filling, so the greenhouse list is filled by calling OnClickCeh
    // directly.
    if (reselect && combo_ceh->currentIndex() >= 0)
        OnClickCeh();
    FillFertList();
}

// Column 1 holds the tick, column 2 the name and column 3 the id. Resetting to zero rows first
// drops the old cells before the new count is set.
void TMainFrm::FillFertList()
{
    Sql::SelectFertList(ds);
    ds.Open();
    gb3_Grid->SetRows(0);
    gb3_Grid->SetRows(ds.RecordCount());
    const ProfileFile ini(ConfigFile);
    for (int r = 0; r < ds.RecordCount(); ++r) {
        const QString id = ds.Value(r, 0);
        gb3_Grid->SetCell(2, r + 1, ds.Value(r, 1));
        gb3_Grid->SetCell(3, r + 1, id);
        // -1: never stored, shown unticked.
        const int tick = ini.ReadInteger(kFerts, id, -1);
        // Any stored value other than 0 counts as ticked.
        gb3_Grid->SetChecked(1, r + 1, tick != -1 && tick != 0);
    }
    ds.Close();
    // Leaves the list with no current cell.
    gb3_Grid->setCurrentCell(-1, -1);
}

void TMainFrm::OnClickCeh()
{
    if (!CheckDBConnected())
        return;
    ClearCombo(combo_teplic);
    ClearCombo(combo_culture);
    const QString storedCeh = StoredHoz(QStringLiteral("Ceh"));
    const QString storedTeplic = StoredHoz(QStringLiteral("Teplic"));
    const QString cehKey = CehKey();
    if (cehKey.isEmpty())
        return;
    // The greenhouse is reselected only when the department's shown name matches the stored name.
    // The choice is remembered by name, not by key.
    const bool storedDepartment = combo_ceh->currentText() == storedCeh;

    Sql::SelectTeplicList(ds, cehKey);
    ds.Open();
    {
        const QSignalBlocker block(combo_teplic);
        for (int r = 0; r < ds.RecordCount(); ++r) {
            const QString name = ds.Value(r, 1);
            const bool wasEmpty = combo_teplic->currentIndex() < 0;
            combo_teplic->addItem(name, ds.Value(r, 0));
            if (wasEmpty && storedDepartment && name == storedTeplic)
                combo_teplic->setCurrentIndex(combo_teplic->count() - 1);
            else if (wasEmpty)
                combo_teplic->setCurrentIndex(-1);
        }
    }
    ds.Close();
    if (combo_teplic->currentIndex() >= 0) {
        FillCultures();
    } else if (combo_teplic->count() == 1) {
        combo_teplic->setCurrentIndex(0);
        FillCultures();
    }
}

void TMainFrm::OnClickTeplic()
{
    ClearCombo(combo_culture);
    FillCultures();
}

void TMainFrm::FillCultures()
{
    const QString teplicKey = TeplicKey();
    if (teplicKey.isEmpty())
        return;
    // The stored culture applies only when both the department and the greenhouse names match the
    // stored ones.
    const bool storedPlace = combo_ceh->currentText() == StoredHoz(QStringLiteral("Ceh"))
                             && combo_teplic->currentText() == StoredHoz(QStringLiteral("Teplic"));
    const QString storedCulture = StoredHoz(QStringLiteral("Culture"));

    Sql::SelectCultureList(ds, teplicKey);
    ds.Open();
    {
        const QSignalBlocker block(combo_culture);
        for (int r = 0; r < ds.RecordCount(); ++r) {
            const QString name = ds.Value(r, 1);
            const bool wasEmpty = combo_culture->currentIndex() < 0;
            combo_culture->addItem(name, ds.Value(r, 0));
            if (wasEmpty && storedPlace && name == storedCulture)
                combo_culture->setCurrentIndex(combo_culture->count() - 1);
            else if (wasEmpty)
                combo_culture->setCurrentIndex(-1);
        }
    }
    ds.Close();
    // A lone culture is chosen automatically when no stored culture was matched.
    if (combo_culture->currentIndex() < 0 && combo_culture->count() == 1)
        combo_culture->setCurrentIndex(0);
}

void TMainFrm::SaveFertChecks()
{
    ProfileFile ini(ConfigFile);
    // The section is erased first, so ids no longer in the list drop out of the file. Rows without
    // an id are skipped.
    ini.EraseSection(kFerts);
    for (int r = 1; r <= gb3_Grid->Rows(); ++r) {
        const QString id = gb3_Grid->Cell(3, r);
        if (!id.isEmpty())
            ini.WriteInteger(kFerts, id, gb3_Grid->Checked(1, r) ? 1 : 0);
    }
    ini.UpdateFile();
}

void TMainFrm::SetTankCaption()
{
    // The results box title is built from the tank and dilution parameters as whole text numbers.
    GroupBox_4->setTitle(ResultsCaption(QString::number(Param->Bak), QString::number(Param->Razb)));
}

void TMainFrm::ClearTanks()
{
    for (TsGrid *tank : {gb4_Grid1, gb4_Grid2}) {
        // Emptying to zero rows first drops old doses. Eight blank rows then remain.
        tank->SetRows(0);
        tank->SetRows(kTankRows);
    }
    gb4_Grid3->ClearCell(1, 2);
    gb4_Grid3->ClearCell(1, 3);
    for (QLabel *label : {gb4_LabelMistakeVal, gb4_LabelECVal1, gb4_LabelECVal, gb4_LabelPriceN})
        label->setText(QStringLiteral("~"));
}

// Resets the whole screen: the choice, the fertilizer list, the name and date, the level grids and
// the tanks. The end-edit handler then runs once for each level column of row 1, as if each had
// been edited, and its cancel flag is ignored.
void TMainFrm::NewCalc(bool reselect)
{
    CalcDone = false;
    EditGrid = 0;
    ClearCombo(combo_teplic);
    ClearCombo(combo_culture);
    FillCehAndFerts(reselect);
    gb1_name->clear();
    gb1_date->setDate(QDate::currentDate());
    for (int c = 2; c <= 9; ++c) {
        gb2_Grid1->ClearCell(c, 1);
        gb2_Grid1->ClearCell(c, 2);
        gb2_Grid1->SetCell(c, 3, QStringLiteral("0"));
    }
    for (int c = 2; c <= 7; ++c)
        gb2_Grid3->ClearCell(c, 1);
    DrawChart();
    gb2_Grid2->SetCell(2, 2, QStringLiteral("0"));
    gb2_Grid4->SetCell(1, 1, FloatToStr(Param->PH));
    ClearTanks();
    for (int c = 2; c <= 9; ++c) {
        bool cancel = false;
        t_data_OnEndCellEdit(c, 1, cancel);
    }
    EnableCalcActions(false);
    SetTankCaption();
}

// The keys are read before NewCalc(false) clears the combos, then restored by key. This keeps the
// grower's current choice even when it differs from what config.ini remembers.
void TMainFrm::NewCalcKeepingChoice()
{
    const QString ceh = CehKey();
    const QString teplic = TeplicKey();
    const QString culture = CultureKey();
    NewCalc(false);
    SelectChoice(ceh, teplic, culture);
}

void TMainFrm::ClearResults()
{
    // Does nothing when no result is shown.
    if (!CalcDone)
        return;
    CalcDone = false;
    ClearTanks();
    SetTankCaption();
    EnableCalcActions(false);
}

// The save and print commands are switched as a group: both tool buttons and both menu items.
void TMainFrm::EnableCalcActions(bool Value)
{
    ToolButton3->setEnabled(Value);
    ToolButton4->setEnabled(Value);
    SSave->setEnabled(Value);
    SPrint->setEnabled(Value);
}
