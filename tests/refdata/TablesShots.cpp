// Pictures of the reference tables at work, for looking them over: the program started on a copy
// of the shipped sample database, a water analysis edited and the edit undone, a new level
// committed and picked into the main window, the save dialogs and their refusals. Not a test.
//
//   TablesShots <output folder> [Russian.lng|English.lng]
//
// Run under a real or virtual X display (xvfb-run -a -s '-screen 0 1280x1024x24').

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/Startup.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/Modal.h"
#include "mainwindow/MainForm.h"
#include "refdata/SaveLevelForm.h"
#include "refdata/SaveWaterForm.h"
#include "refdata/TablesForm.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/TempProgramFolder.h"

namespace {

QString out;
int messages = 0;
bool english = false;

QString Text(const char *russian, const char *englishText)
{
    return english ? QString::fromUtf8(englishText) : QString::fromUtf8(russian);
}

void Shot(QWidget *widget, const QString &name)
{
    QApplication::processEvents();
    widget->grab().save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void Type(TsGrid *grid, int col, int row, const QString &text)
{
    grid->StartEdit(col, row);
    if (auto *editor = grid->findChild<QLineEdit *>()) {
        editor->selectAll();
        editor->insert(text);
    }
    grid->EndEdit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The grower's choice in a culture cell, picked from its drop-down list.
void ChooseCulture(TsGrid *grid, int row, const QString &name)
{
    grid->StartEdit(2, row);
    if (auto *combo = grid->findChild<QComboBox *>()) {
        const int line = combo->findText(name);
        combo->setCurrentIndex(line);
        emit combo->activated(line);
    }
    grid->EndEdit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Edit mode: a water analysis edited and undone, an incomplete row refused, a new level committed.
int EditTables(TTablesFrm *form)
{
    form->show();
    Shot(form, QStringLiteral("1-tables-levels"));
    form->PageControl->setCurrentIndex(tpWater);
    Type(form->ta_Grid, 4, 2, QStringLiteral("0.75"));
    Type(form->ta_Grid, 3, 2, Text("Водопровод, март", "Mains water, March"));
    Shot(form, QStringLiteral("2-water-edited"));
    form->OnCancel();
    Shot(form, QStringLiteral("3-water-undone-once"));
    form->OnCancel();
    Shot(form, QStringLiteral("4-water-undone"));

    form->PageControl->setCurrentIndex(tpLevels);
    TsGrid *grid = form->tl_Grid;
    form->OnAdd();
    const int row = grid->Rows();
    form->tl_ButCommit->click();
    Shot(form, QStringLiteral("5-level-check"));
    ChooseCulture(grid, row, grid->Cell(2, 1));
    const QStringList values{"", "15.5", "1.5", "2", "1", "8", "4.5", "2"};
    Type(grid, 3, row, Text("Томат, весна 2025", "Tomato, spring 2025"));
    for (int c = 5; c <= 11; ++c)
        Type(grid, c, row, values[c - 4]);
    Shot(form, QStringLiteral("6-level-new"));
    form->tl_ButCommit->click();
    grid->SetCurrentRow(grid->Rows());
    Shot(form, QStringLiteral("7-level-committed"));
    form->close();
    return form->result();
}

int PickLast(TTablesFrm *form, const QString &name)
{
    form->show();
    TsGrid *grid = form->CurrentPageGrid();
    grid->SetCurrentRow(grid->Rows());
    Shot(form, name);
    form->OnButPasteLevel();
    return form->result();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The built program folder and the source tree's language files, unless told otherwise.
    if (qEnvironmentVariableIsEmpty("HORTENA_PROGRAM_DIR"))
        qputenv("HORTENA_PROGRAM_DIR", QByteArray(HORTENA_BUILD_PROGRAM_DIR));
    if (qEnvironmentVariableIsEmpty("HORTENA_SOURCE_DIR"))
        qputenv("HORTENA_SOURCE_DIR", QByteArray(HORTENA_BUILD_SOURCE_DIR));
    EnsureFirebirdLockFolder();
    out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString language = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Russian.lng");
    english = language.startsWith(QLatin1String("English"));
    QDir().mkpath(out);
    TempProgramFolder folder;
    InstallShippedLanguages(folder.path(), language);
    CreateForms();
    LoadLanguage();
    MainFrm->InitProgram();
    MainFrm->show();
    Shot(MainFrm, QStringLiteral("0-main"));

    // Message boxes are pictured and answered with OK.
    Modal::SetResponder([](QDialog &dialog) {
        dialog.show();
        Shot(&dialog, QStringLiteral("message-%1").arg(++messages));
        dialog.hide();
        return 1;
    });
    auto respond = [](std::function<int(QDialog &)> tables) {
        Modal::SetResponder([tables](QDialog &dialog) -> int {
            if (&dialog == TablesFrm || &dialog == SaveLevelFrm || &dialog == SaveWaterFrm)
                return tables(dialog);
            dialog.show();
            Shot(&dialog, QStringLiteral("message-%1").arg(++messages));
            dialog.hide();
            return 1;
        });
    };

    respond([](QDialog &) { return EditTables(TablesFrm); });
    MainFrm->OnClickMenuTables();

    respond([](QDialog &) { return PickLast(TablesFrm, QStringLiteral("8-pick-level")); });
    MainFrm->bload_levelClick();
    Shot(MainFrm, QStringLiteral("9-main-picked"));

    respond([](QDialog &dialog) {
        dialog.show();
        SaveLevelFrm->L_Name->setText(QString(41, QLatin1Char('x')));
        SaveLevelFrm->L_Combo->setCurrentIndex(0);
        Shot(&dialog, QStringLiteral("10-save-level"));
        SaveLevelFrm->L_SaveClick(); // refused: the name is too long
        SaveLevelFrm->L_Name->setText(Text("Томат, копия", "Tomato, copy"));
        SaveLevelFrm->L_SaveClick();
        return dialog.result();
    });
    MainFrm->bsave_levelClick();

    respond([](QDialog &dialog) {
        dialog.show();
        SaveWaterFrm->W_Name->setText(Text("Скважина № 2", "Borehole No. 2"));
        SaveWaterFrm->W_EC->setText(QStringLiteral("-0,5"));
        Shot(&dialog, QStringLiteral("11-save-water"));
        SaveWaterFrm->W_SaveClick(); // refused: below 0
        SaveWaterFrm->W_EC->setText(QStringLiteral("0,5"));
        SaveWaterFrm->W_SaveClick();
        return dialog.result();
    });
    MainFrm->bsave_analysClick();
    Shot(MainFrm, QStringLiteral("12-main-saved"));

    Modal::SetResponder({});
    DestroyForms();
    return 0;
}
