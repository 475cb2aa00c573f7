// Screenshots of the organisation window for looking at it: starts the program on a fresh copy of
// the shipped sample database, adds a department with a greenhouse and a culture, enters a new
// fertilizer, shows the guide, then ticks the new fertilizer on the main window and runs a
// calculation with it. Saves the windows as PNG files.
//
//   HozWindowShots <output folder> [Russian.lng|English.lng]
//
// Run under a real or virtual X display (xvfb-run -a -s '-screen 0 1280x1024x24').

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/Database.h"
#include "frame/Grid.h"
#include "frame/InputBox.h"
#include "frame/Langs.h"
#include "frame/Modal.h"
#include "mainwindow/MainForm.h"
#include "refdata/FertSet.h"
#include "refdata/HintForm.h"
#include "refdata/HozForm.h"
#include "solver/DetailsForm.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/TempProgramFolder.h"

namespace {

// Folder for the PNG files, set once in main from the first argument and the current folder
// otherwise.
QString g_out;
// Taken one by one by the input-box responder in main; when the list is empty the box is accepted
// with empty text.
QStringList g_inputs; // answers to the input box, in turn

// Pending events are processed first so the changes of the last step are laid out and painted
// before the grab; name is joined onto g_out as a plain file name.
void Save(QWidget *window, const QString &name)
{
    QApplication::processEvents();
    window->grab().save(g_out + QLatin1Char('/') + name);
}

// Searches rows 1 to Rows() for an exact text match and returns 0 when no row holds it.
int Row(TsGrid *grid, int col, const QString &text)
{
    for (int r = 1; r <= grid->Rows(); ++r)
        if (grid->Cell(col, r) == text)
            return r;
    return 0;
}

// Types into a fertilizer cell as the grower does and leaves it.
void Type(int col, int row, const QString &text)
{
    TsGrid *grid = HozFrm->fert_Grid;
    // Editors scheduled for deletion are removed first so findChild below meets the editor
    // StartEdit opens, not one left from the previous cell.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A cell that cannot be edited is left unchanged.
    if (!grid->StartEdit(col, row))
        return;
    if (auto *line = grid->findChild<QLineEdit *>()) {
        line->selectAll();
        line->del();
        // Text goes in one character at a time, as typing would.
        for (const QChar ch : text)
            line->insert(QString(ch));
    }
    // Leaving the cell hands the typed text to the grid.
    grid->EndEdit();
}

void Choose(int col, int row, const QString &value)
{
    TsGrid *grid = HozFrm->fert_Grid;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!grid->StartEdit(col, row))
        return;
    if (auto *combo = grid->findChild<QComboBox *>()) {
        // The entry is found by its item data, not its shown text, and activated is emitted by
        // hand because setCurrentIndex alone does not emit it.
        const int index = combo->findData(value);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
}

// What the grower does in the organisation window.
void EditOrganisation(bool russian)
{
    THozFrm &f = *HozFrm;
    const QString department = russian ? QStringLiteral("Ягодный цех") : QStringLiteral("Berry department");
    const QString greenhouse = russian ? QStringLiteral("Малинник") : QStringLiteral("Raspberry house");
    Save(&f, QStringLiteral("hoz-loaded.png"));

    // Clicks across the three columns build a selection for the selection screenshot.
    f.OnCellClicked(1, 1);
    f.OnCellClicked(2, 2);
    f.OnCellClicked(3, 1);
    Save(&f, QStringLiteral("hoz-selection.png"));

    // The next input box gets the department name, and ActiveHozCol 1 makes the add go into the
    // first column.
    g_inputs = QStringList{department};
    f.OnCellClicked(1, 1);
    f.ActiveHozCol = 1;
    f.OnClickAddHoz();
    Save(&f, QStringLiteral("hoz-new-department.png"));
    f.OnClickCommitHoz();
    // After the commit the new department is found by its name and selected, so the greenhouse is
    // added beneath it.
    f.OnCellClicked(1, Row(f.hoz_Grid, 1, department));
    f.OnCellClicked(2, 1);
    g_inputs = QStringList{greenhouse};
    f.OnClickAddHoz();
    f.OnClickCommitHoz();
    f.OnCellClicked(2, 1);
    f.OnCellClicked(3, 1);
    // No input is queued for this add, so the input box is accepted with empty text.
    f.OnClickAddHoz();
    f.OnClickCommitHoz();
    Save(&f, QStringLiteral("hoz-committed.png"));

    // A new fertilizer: potassium nitrate in mmol per mmol with the mass of 1 mmol.
    using namespace Fert;
    // The fertilizer grid is switched page by page so each column is typed while its page shows.
    f.ShowFertPage(1);
    f.fert_addClick();
    // fert_addClick appends the new row at the bottom, so its index is the row count.
    const int row = f.fert_Grid->Rows();
    Type(colName, row, russian ? QStringLiteral("Селитра К (новая)") : QStringLiteral("KNO3 (new)"));
    Type(colInfo, row, QStringLiteral("KNO3"));
    Type(colPriority, row, QStringLiteral("7"));
    Type(colPrice, row, QStringLiteral("95"));
    f.ShowFertPage(2);
    Choose(colEdin, row, MmoliText());
    Type(colFirstMacro, row, QStringLiteral("1"));
    Type(colFirstMacro + 4, row, QStringLiteral("1"));
    f.ShowFertPage(3);
    Type(colMassa, row, QStringLiteral("101.1"));
    Type(colSiemens, row, QStringLiteral("1,3"));
    f.ShowFertPage(2);
    // Scrolls the new last row into view for the screenshot.
    f.fert_Grid->scrollToBottom();
    Save(&f, QStringLiteral("fert-new.png"));
    f.fert_commitClick();
    f.ShowFertPage(1);
    Save(&f, QStringLiteral("fert-committed.png"));
    f.ShowFertPage(3);
    Save(&f, QStringLiteral("fert-features.png"));
    f.ShowFertPage(1);
    // Opens the guide, which the responder in main saves as guide.png.
    f.ButHelp->click();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Program and source folders default to build-time paths unless the environment already names
    // them.
    if (qEnvironmentVariableIsEmpty("HORTENA_PROGRAM_DIR"))
        qputenv("HORTENA_PROGRAM_DIR", QByteArray(HORTENA_BUILD_PROGRAM_DIR));
    if (qEnvironmentVariableIsEmpty("HORTENA_SOURCE_DIR"))
        qputenv("HORTENA_SOURCE_DIR", QByteArray(HORTENA_BUILD_SOURCE_DIR));
    EnsureFirebirdLockFolder();
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString language = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Russian.lng");
    // Any language other than Russian.lng gets the English names typed in below.
    const bool russian = language == QLatin1String("Russian.lng");
    QDir().mkpath(g_out);
    TempProgramFolder folder;
    InstallShippedLanguages(folder.path(), language);
    CreateForms();
    LoadLanguage();
    MainFrm->InitProgram();
    MainFrm->show();

    // Every modal dialog the program opens goes through this responder instead of waiting for a
    // user, and its return value becomes the dialog's result.
    Modal::SetResponder([russian](QDialog &dialog) {
        if (auto *box = qobject_cast<TInputBox *>(&dialog)) {
            box->Edit->setText(g_inputs.isEmpty() ? QString() : g_inputs.takeFirst());
            box->show();
            Save(box, QStringLiteral("input-box.png"));
            box->hide();
            return int(QDialog::Accepted);
        }
        // The organisation window is placed over the main window, driven through EditOrganisation
        // while shown, and closed with result 2.
        if (&dialog == HozFrm) {
            dialog.setGeometry(MainFrm->geometry());
            dialog.show();
            EditOrganisation(russian);
            dialog.hide();
            return 2;
        }
        if (&dialog == HintFrm) {
            dialog.show();
            Save(&dialog, QStringLiteral("guide.png"));
            dialog.hide();
            return 1;
        }
        dialog.show();
        Save(&dialog, dialog.objectName() + QStringLiteral(".png"));
        dialog.hide();
        return 1;
    });
    // Opening the organisation window runs the whole scripted edit through the responder before
    // the click returns.
    MainFrm->bHoz->click();

    // The new place and the new fertilizer on the main window, in a tomato calculation.
    const QString department = russian ? QStringLiteral("Ягодный цех") : QStringLiteral("Berry department");
    MainFrm->combo_ceh->setCurrentIndex(MainFrm->combo_ceh->findText(department));
    MainFrm->OnClickCeh();
    const char *const target[] = {"", "17", "1,5", "1,5", "1", "7,5", "4,5", "2"};
    const char *const water[] = {"3,6", "0,2", "", "0,4", "", "0,1", "1,2", "0,6"};
    // Columns 2 to 9 take their texts from index c - 2 of both arrays; an empty string leaves a
    // cell blank.
    for (int c = 2; c <= 9; ++c) {
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, c, 1, QString::fromUtf8(target[c - 2]));
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, c, 2, QString::fromUtf8(water[c - 2]));
    }
    MainFrm->WriteInputCell(MainFrm->gb2_Grid2, 2, 2, QStringLiteral("0,4"));
    const QStringList set = russian
        ? QStringList{"Кальциевая селитра", "Селитра К (новая)", "Монокалийфосфат", "Сульфат магния",
                      "Сульфат калия", "Азотная кислота 60%"}
        : QStringList{"Calcium nitrate", "KNO3 (new)", "MKP (KH2PO4)", "Magnesium sulphate",
                      "Potassium sulphate", "Nitric acid 60%"};
    // Ticks exactly the fertilizers named in set and clears every other row's tick.
    for (int r = 1; r <= MainFrm->gb3_Grid->Rows(); ++r)
        MainFrm->gb3_Grid->SetChecked(1, r, set.contains(MainFrm->gb3_Grid->Cell(2, r)));
    Save(MainFrm, QStringLiteral("main-input.png"));

    // From here every dialog, the calculation's details among them, is saved as details.png, so a
    // later dialog overwrites an earlier one's file.
    Modal::SetResponder([](QDialog &dialog) {
        dialog.show();
        QApplication::processEvents();
        Save(&dialog, QStringLiteral("details.png"));
        dialog.hide();
        return 1;
    });
    MainFrm->OnButRun();
    Save(MainFrm, QStringLiteral("main-result.png"));
    Modal::SetResponder({});
    DestroyForms();
    return 0;
}
