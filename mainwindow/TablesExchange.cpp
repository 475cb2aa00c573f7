#include "mainwindow/TablesExchange.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/Statements.h"
#include "frame/WindowPlacement.h"
#include "platform/AppError.h"
#include "refdata/SaveLevelForm.h"
#include "refdata/SaveMicroForm.h"
#include "refdata/SaveWaterForm.h"
#include "refdata/TablesForm.h"

TTablesExchange::TTablesExchange(QWidget *mainWindow, TDataSet &ds, TQuery &q, TInputGrids inputs)
    : mainWindow_(mainWindow), ds_(ds), q_(q), inputs_(std::move(inputs))
{
}

void TTablesExchange::Attach()
{
    if (!TablesFrm)
        return;
    TablesFrm->PasteLevel = [this] { PasteLevel(); };
    TablesFrm->PasteMicro = [this] { PasteMicro(); };
    TablesFrm->PasteWater = [this] { PasteWater(); };
    TablesFrm->FindCultureRow = [this](TsGrid &grid) { return FindCultureRow(grid); };
}

// ---- opening the tables window ----------------------------------------------------------------

void TTablesExchange::OpenTables(TTablesCommand command)
{
    struct Opening {
        const char *key;
        const char *caption;
        int page;
    };
    static const Opening openings[] = {{"TabFrmCaption1", "Уровни и анализы воды", tpLevels},
                                       {"TabFrmCaption2", "Загрузка уровня макроэлементов", tpLevels},
                                       {"TabFrmCaption3", "Загрузка уровня микроэлементов", tpMicro},
                                       {"TabFrmCaption4", "Загрузка анализа воды", tpWater}};
    const Opening &o = openings[command];
    const bool edit = command == tcEditTables;
    TablesFrm->setWindowTitle(
        GetDynText(QLatin1String(o.key), QString::fromUtf8(o.caption)));
    for (int page : {int(tpLevels), int(tpWater), int(tpMicro)})
        TablesFrm->PageControl->setTabVisible(page, edit || page == o.page);
    TablesFrm->PageControl->setCurrentIndex(o.page);
    SetTablesFormMode(edit);
    if (edit) {
        for (TsGrid *grid : {TablesFrm->tl_Grid, TablesFrm->tm_Grid, TablesFrm->ta_Grid})
            grid->SetGridMode(gmEdit);
    } else {
        TablesFrm->PageGrid(TTablePage(o.page))->SetGridMode(gmListBox);
        // The list has the keyboard at once: Enter pastes the current row.
        TablesFrm->PageGrid(TTablePage(o.page))->setFocus();
    }
    Modal::Exec(*TablesFrm);
}

void TTablesExchange::SetTablesFormMode(bool Edit)
{
    QPoint place(9, 100);
    if (mainWindow_)
        place += mainWindow_->frameGeometry().topLeft();
    // On a screen narrower than the window, it takes the work area's width, frame included, at
    // its left edge; a window whose inside fits keeps its width.
    const QRect area = WorkAreaOf(mainWindow_ ? *mainWindow_ : *TablesFrm);
    TablesFrm->FitToWidth(TablesFrm->DesignWidth());
    const TWindowPlacement fit =
        FitToWorkArea(place.y(), place.x(), TablesFrm->size(), area, WindowFrameMargins(*TablesFrm));
    TablesFrm->FitToWidth(fit.rect.width());
    TablesFrm->move(CornerInWorkArea(fit.rect.topLeft(), TablesFrm->size(),
                                     WindowFrameMargins(*TablesFrm), area));

    for (TTablePage page : {tpLevels, tpWater, tpMicro}) {
        const QString prefix = page == tpLevels ? QStringLiteral("tl_")
                               : page == tpWater ? QStringLiteral("ta_")
                                                 : QStringLiteral("tm_");
        for (const char *name : {"ButNew", "ButDel", "ButCancel", "ButCancelAll", "ButCommit"})
            if (auto *button = TablesFrm->findChild<QPushButton *>(prefix + QLatin1String(name)))
                button->setVisible(Edit);
        auto *paste = TablesFrm->findChild<QPushButton *>(prefix + QStringLiteral("ButPaste"));
        auto *close = TablesFrm->findChild<QPushButton *>(prefix + QStringLiteral("ButClose"));
        paste->move(paste->x(), Edit ? 160 : 16);
        close->move(close->x(), Edit ? 186 : 42);
        QLabel *image = page == tpLevels  ? TablesFrm->tl_Image
                        : page == tpWater ? TablesFrm->ta_image
                                          : TablesFrm->tm_image;
        image->setVisible(!Edit);
    }
}

int TTablesExchange::FindCultureRow(const TsGrid &Grid) const
{
    const QString culture = inputs_.CultureKey ? inputs_.CultureKey() : QString();
    if (culture.isEmpty())
        return 1;
    int found = 1;
    for (int r = 2; r <= Grid.Rows(); ++r)
        if (Grid.CellKey(2, r) == culture)
            found = r;
    return found;
}

// ---- pasting a picked row ---------------------------------------------------------------------

void TTablesExchange::Paste(TsGrid *source, TsGrid *target, int targetRow, int lastCol, int shift)
{
    const int row = source->CurrentRow();
    if (row < 1 || row > source->Rows() || !source->RowVisible(row))
        return;
    for (int c = 2; c <= lastCol; ++c)
        inputs_.WriteInputCell(target, c, targetRow, source->Cell(c + shift, row));
}

bool TTablesExchange::MayPaste()
{
    // A paste closes the tables window, which drops the changes pending there: the grower is
    // asked before anything is written, so that Cancel leaves both windows as they were. Once
    // dropped, they are not pasted either: the row goes in as it was read, and an added row,
    // which the database never held, pastes nothing.
    if (!TablesFrm->FormCloseQuery())
        return false;
    TablesFrm->DropChanges();
    return true;
}

void TTablesExchange::ClosePasted()
{
    // Without asking again: the grower has answered before the paste.
    TablesFrm->done(TDialogForm::mrCancel);
}

void TTablesExchange::PasteLevel()
{
    if (!MayPaste())
        return;
    Paste(TablesFrm->tl_Grid, inputs_.Macro, 1, 9, 2);
    ClosePasted();
}

void TTablesExchange::PasteMicro()
{
    if (!MayPaste())
        return;
    Paste(TablesFrm->tm_Grid, inputs_.Micro, 1, 7, 2);
    ClosePasted();
}

void TTablesExchange::PasteWater()
{
    if (!MayPaste())
        return;
    TsGrid *source = TablesFrm->ta_Grid;
    const int row = source->CurrentRow();
    Paste(source, inputs_.Macro, 2, 9, 3);
    // The EC goes through the same entry point, so that it is checked and the sums follow.
    if (row >= 1 && row <= source->Rows() && source->RowVisible(row))
        inputs_.WriteInputCell(inputs_.Ec, 2, 2, source->Cell(4, row));
    ClosePasted();
}

// ---- storing the current values ---------------------------------------------------------------

void TTablesExchange::FillCultures(QComboBox *combo, const QString &chosenKey)
{
    // Each culture with its key: the row is stored under the culture chosen, even where two
    // cultures look alike.
    combo->clear();
    Sql::SelectCultureRows(ds_);
    ds_.Open();
    int chosen = -1;
    for (int r = 0; r < ds_.RecordCount(); ++r) {
        combo->addItem(ds_.Value(r, 0), ds_.Value(r, 1));
        if (!chosenKey.isEmpty() && ds_.Value(r, 1) == chosenKey)
            chosen = r;
    }
    ds_.Close();
    combo->setCurrentIndex(chosen);
}

bool TTablesExchange::StoreUnderCulture(QComboBox *combo,
                                        const std::function<void(const QString &)> &insert)
{
    // The culture may have been deleted while the dialog was open (at another workstation too):
    // the grower is told, the dialog stays open with what was typed and offers the cultures
    // there are now, none chosen.
    const QString key = combo->currentData().toString();
    if (!CultureExists(ds_, key)) {
        MessageFrm->ShowMsg(GetMessageText(QStringLiteral("NoCulture")), MesErr, msgOk);
        FillCultures(combo, QString());
        return false;
    }
    insert(key);
    ExecQuery(q_);
    return true;
}

namespace {

// The dialog's grid holds the first half of the values in row 1 and the second in row 3.
void CopyIntoDialog(TsGrid *dialogGrid, const TsGrid *source, int sourceRow)
{
    const int half = dialogGrid->Cols();
    for (int c = 1; c <= half; ++c) {
        dialogGrid->SetCell(c, 1, source->Cell(c + 1, sourceRow));
        dialogGrid->SetCell(c, 3, source->Cell(c + 1 + half, sourceRow));
    }
}

QStringList DialogValues(const TsGrid *dialogGrid)
{
    QStringList values;
    for (int row : {1, 3})
        for (int c = 1; c <= dialogGrid->Cols(); ++c)
            values << dialogGrid->Cell(c, row);
    return values;
}

void Place(QWidget *dialog, const QWidget *mainWindow, int top, int left)
{
    if (mainWindow)
        dialog->move(mainWindow->frameGeometry().topLeft() + QPoint(left, top));
}

} // namespace

void TTablesExchange::WriteBack(TsGrid *dialogGrid, TsGrid *target, int targetRow, int half)
{
    for (int row : {1, 3})
        for (int c = 1; c <= half; ++c) {
            const int col = c + 1 + (row == 3 ? half : 0);
            const QString value = dialogGrid->Cell(c, row);
            if (target->Cell(col, targetRow) != value)
                inputs_.WriteInputCell(target, col, targetRow, value);
        }
}

void TTablesExchange::StoreCultureRow(QDialog &dialog, std::function<bool()> &store,
                                      QLineEdit *name, QComboBox *cultures, TsGrid *grid,
                                      TsGrid *target, int half, const TInsertUnderCulture &insert)
{
    Place(&dialog, mainWindow_, 136, 526);
    name->clear();
    FillCultures(cultures, inputs_.CultureKey ? inputs_.CultureKey() : QString());
    CopyIntoDialog(grid, target, 1);
    // Stored while the dialog is open: a row that cannot be stored leaves it open with what the
    // grower typed.
    bool stored = false;
    store = [&] {
        stored = StoreUnderCulture(cultures, [&](const QString &culture) {
            insert(q_, culture, name->text(), DialogValues(grid));
        });
        return stored;
    };
    Modal::Exec(dialog);
    store = nullptr;
    if (stored)
        WriteBack(grid, target, 1, half);
}

void TTablesExchange::StoreLevel()
{
    TSaveLevelFrm &dialog = *SaveLevelFrm;
    StoreCultureRow(dialog, dialog.Store, dialog.L_Name, dialog.L_Combo, dialog.L_Grid,
                    inputs_.Macro, 4, Sql::InsertLevel);
}

void TTablesExchange::StoreMicro()
{
    TSaveMicroFrm &dialog = *SaveMicroFrm;
    StoreCultureRow(dialog, dialog.Store, dialog.M_Name, dialog.M_Combo, dialog.M_Grid,
                    inputs_.Micro, 3, Sql::InsertMicro);
}

void TTablesExchange::StoreWater()
{
    TSaveWaterFrm &dialog = *SaveWaterFrm;
    Place(&dialog, mainWindow_, 110, 524);
    dialog.W_Date->setDate(inputs_.Date ? inputs_.Date() : QDate::currentDate());
    dialog.W_Name->clear();
    dialog.W_EC->setText(inputs_.Ec->Cell(2, 2));
    CopyIntoDialog(dialog.W_Grid, inputs_.Macro, 2);
    bool stored = false;
    dialog.Store = [&] {
        Sql::InsertWater(q_, dialog.W_Date->date().toString(QStringLiteral("dd.MM.yyyy")),
                         dialog.W_Name->text(), dialog.W_EC->text(), DialogValues(dialog.W_Grid));
        ExecQuery(q_);
        stored = true;
        return true;
    };
    Modal::Exec(dialog);
    dialog.Store = nullptr;
    if (!stored)
        return;
    if (inputs_.Ec->Cell(2, 2) != dialog.W_EC->text())
        inputs_.WriteInputCell(inputs_.Ec, 2, 2, dialog.W_EC->text());
    WriteBack(dialog.W_Grid, inputs_.Macro, 2, 4);
}
