// The organisation window's first editor: departments, their greenhouses and the cultures of each
// greenhouse in one grid of three name columns. One column is changed at a time; its changes are
// committed or dropped before another column may change.

#include "refdata/HozForm.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include "platform/AppError.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "frame/Statements.h"
#include "frame/InputBox.h"
#include "refdata/HozCommit.h"
#include "refdata/HozFormParts.h"

using namespace Hoz;

namespace {

// Background of the culture drop-down list; OnComboCultureInit gives it to the list each time the
// list is built.
const QColor kCultureComboColor(238, 255, 238);

// The platform's input box with the buttons of the program's own message box, in the grower's
// language.
QString AskName(const QString &caption, const QString &prompt, const QString &defaultText)
{
    // Callers treat an empty result as no name given: adding stops, while renaming asks again.
    return InputBox(caption, prompt, defaultText, MessageFrm->ButOk->text(),
                    MessageFrm->ButCancel->text());
}

} // namespace

// This colour is also the selection itself. SelectedHozRow finds the selected row of a column by
// comparing cell colours with this value, so a cell painted in it anywhere counts as selected, and
// changing it changes both look and lookup.
QColor THozFrm::SelectedColor()
{
    return QColor(216, 228, 248); // the platform's inactive caption text colour
}

// HighlightHeading paints the heading of the active column in this colour; the other two name
// headings get HeadingColor.
QColor THozFrm::ActiveHeadingColor()
{
    return QColor(255, 255, 153);
}

QColor THozFrm::HeadingColor()
{
    return QColor(255, 255, 225); // the tooltip background
}

// SetHozState gives this text colour to cells in state hsDeleted.
QColor THozFrm::DeletedTextColor()
{
    return ColorFromWin(221);
}

// Builds the first group: five command buttons and a grid of six columns. Columns 1 to 3 hold the
// department, greenhouse and culture names. Columns 4 to 6 are hidden and hold their keys, so the
// key of name column c is always in column c + 3. The grid's callbacks and the buttons' clicks are
// wired to this window's handlers.
void THozFrm::BuildOrganisationGroup()
{
    gb1_hoz = DesignGroup(HozPanel, "gb1_hoz", QStringLiteral(" Структура и состав организации "),
                          QRect(12, 12, 629, 205), GroupLook());
    hoz_add =
        DesignButton(gb1_hoz, "hoz_add", QStringLiteral("Добавить"), QStringLiteral("Добавить"),
                     QStringLiteral(":/pictures/add.svg"), QRect(13, 28, 137, 27), CommandLook());
    hoz_del = DesignButton(gb1_hoz, "hoz_del", QStringLiteral("Удалить"), QStringLiteral("Удалить"),
                           QStringLiteral(":/pictures/delete.svg"), QRect(13, 54, 137, 27),
                           CommandLook());
    hoz_rename = DesignButton(
        gb1_hoz, "hoz_rename", QStringLiteral("Переименовать"), QStringLiteral("Переименовать"),
        QStringLiteral(":/pictures/rename.svg"), QRect(13, 80, 137, 27), CommandLook());
    hoz_commit =
        DesignButton(gb1_hoz, "hoz_commit", QStringLiteral("Подтвердить"),
                     QStringLiteral("Подтвердить изменения"), QStringLiteral(":/pictures/ok.svg"),
                     QRect(13, 137, 137, 27), CommandLook());
    hoz_cancel = DesignButton(gb1_hoz, "hoz_cancel", QStringLiteral("Отменить все"),
                              QStringLiteral("Отменить все изменения"),
                              QStringLiteral(":/pictures/cancel.svg"), QRect(13, 163, 137, 27),
                              CommandLook());

    hoz_Grid = new TsGrid(gb1_hoz);
    hoz_Grid->setObjectName(QStringLiteral("hoz_Grid"));
    hoz_Grid->setGeometry(162, 28, 453, 159);
    // The rest of the file relies on the c + 3 pairing, for example ClearHozColumn, the delete
    // shift and the commit's id column.
    hoz_Grid->SetCols(6);
    const QStringList headings{QStringLiteral(" Подразделения"), QStringLiteral(" Теплицы"),
                               QStringLiteral(" Культуры"), QStringLiteral("Ceh_Id"),
                               QStringLiteral("Tepl_Id"), QStringLiteral("Cult_Id")};
    for (int c = 1; c <= 6; ++c) {
        hoz_Grid->SetHeading(c, headings[c - 1]);
        hoz_Grid->SetHeadingFont(c, PixelFont(QStringLiteral("Arial"), 13, true, true));
        hoz_Grid->SetHeadingTextColor(c, QColor(0, 0, 128));
        // Every column starts read-only. A culture cell becomes editable only when OnClickAddHoz
        // opens a new row for it, so the combo opens only on new entries.
        hoz_Grid->SetColReadOnly(c, true);
        hoz_Grid->SetColFont(c, PixelFont(QStringLiteral("Arial"), 12));
        if (c <= 3) {
            hoz_Grid->SetColWidth(c, 144);
            // Names longer than Sql::kNameWidth cannot be typed in a cell; the add and rename
            // prompts check the same width.
            hoz_Grid->SetColMaxLength(c, Sql::kNameWidth);
        } else {
            hoz_Grid->SetColVisible(c, false);
        }
    }
    hoz_Grid->SetHeadingColor(HeadingColor());
    // Only the culture column is a combo; its list comes from OnComboCultureInit.
    hoz_Grid->SetColControlType(3, ctCombo);
    hoz_Grid->SetDefaultRowHeight(19);
    hoz_Grid->SetHeadingHeight(23);
    hoz_Grid->SetDefaultAlignment(Qt::AlignCenter);
    hoz_Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    hoz_Grid->SetSelectionColors(SelectedColor(), Qt::black);
    hoz_Grid->OnClickCell = [this](int c, int r) { OnCellClicked(c, r); };
    // In the culture column "Удалить" acts on the current cell, which the arrows move too.
    hoz_Grid->OnRowChanged = [this](int, int) {
        if (ActiveHozCol == 3)
            hoz_del->setEnabled(HozDeleteRow() != 0);
    };
    hoz_Grid->OnComboInit = [this](int c, int r, TsComboList &l) { OnComboCultureInit(c, r, l); };
    hoz_Grid->OnComboDropDown = [this](int c, int r, TsComboList &l) {
        OnComboCultureDropDown(c, r, l);
    };
    hoz_Grid->OnComboRollUp = [this](int c, int r) { hoz_GridComboRollUp(c, r); };
    // The bool that the grid passes is left untouched, and CellInHozGridChanged does nothing.
    hoz_Grid->OnEndCellEdit = [this](int c, int r, bool &) { CellInHozGridChanged(c, r); };

    connect(hoz_add, &QPushButton::clicked, this, ReportedCommand([this] { OnClickAddHoz(); }));
    connect(hoz_del, &QPushButton::clicked, this, ReportedCommand([this] { OnClickDelHoz(); }));
    connect(hoz_rename, &QPushButton::clicked, this,
            ReportedCommand([this] { OnClickRenameHoz(); }));
    connect(hoz_commit, &QPushButton::clicked, this,
            ReportedCommand([this] { OnClickCommitHoz(); }));
    connect(hoz_cancel, &QPushButton::clicked, this,
            ReportedCommand([this] { OnClickCancelAllHoz(); }));
}

// ---- organisation grid: cells, columns, selection ----------------------------------------------

void THozFrm::LoadHozGrid()
{
    // Empties all three name columns together with their keys and states, and unmarks their
    // selection. The row count stays until SetRows below.
    ClearHozColumn(1, true);
    ClearHozColumn(2, true);
    ClearHozColumn(3, true);
    // loadedNames_ and loadedVersions_ hold one hash per level, keyed by entry key. Deleting a
    // renamed entry restores its name from them, and the commit sends the stored version with each
    // entry.
    for (QHash<QString, QString> &names : loadedNames_)
        names.clear();
    for (QHash<QString, QString> &versions : loadedVersions_)
        versions.clear();
    // In each record, value 0 is the key, value 1 the name and value 2 the version. Departments
    // fill rows 1..RecordCount in the order they are read.
    Sql::SelectCehRows(*ds);
    ds->Open();
    hoz_Grid->SetRows(ds->RecordCount());
    for (int i = 1; i <= ds->RecordCount(); ++i) {
        hoz_Grid->SetCell(1, i, ds->Value(i - 1, 1));
        hoz_Grid->SetCell(4, i, ds->Value(i - 1, 0));
        loadedNames_[0].insert(ds->Value(i - 1, 0), ds->Value(i - 1, 1));
        loadedVersions_[0].insert(ds->Value(i - 1, 0), ds->Value(i - 1, 2));
        SetHozState(1, i, hsUnchanged);
    }
    const bool any = ds->RecordCount() > 0;
    ds->Close();
    // With no departments the grid has no rows, so no current cell is set.
    if (any)
        hoz_Grid->SetCurrentCell(1, 1);
    HighlightHeading(1);
    // Greenhouses and cultures stay hidden until a department is clicked.
    hoz_Grid->SetColVisible(2, false);
    hoz_Grid->SetColVisible(3, false);
    SetHozHints(QLatin1Char(' ') + Dyn("Ceh"));
    hoz_rename->setEnabled(false);
    hoz_del->setEnabled(false);
    SetHozCommitEnabled(false);
    ActiveHozCol = 1;
    // ChangedHozCol 0 means no column has pending changes. CanChangeColumn and the commit read it.
    ChangedHozCol = 0;
}

int THozFrm::HozCellState(int col, int row) const
{
    // The state of an entry (hsNew, hsRenamed, hsDeleted, hsUnchanged) is kept only in the cell
    // tag.
    return hoz_Grid->CellTag(col, row);
}

void THozFrm::SetHozState(int col, int row, int state)
{
    // The tag is the state and the look follows it: new and renamed entries are bold and black,
    // deleted ones plain in DeletedTextColor, and all others get the grid's defaults back.
    hoz_Grid->SetCellTag(col, row, state);
    switch (state) {
    case hsNew:
    case hsRenamed: {
        QFont font = PixelFont(QStringLiteral("Arial"), 12, true);
        hoz_Grid->SetCellFont(col, row, font);
        hoz_Grid->SetCellTextColor(col, row, Qt::black);
        break;
    }
    case hsDeleted:
        hoz_Grid->SetCellFont(col, row, PixelFont(QStringLiteral("Arial"), 12));
        hoz_Grid->SetCellTextColor(col, row, DeletedTextColor());
        break;
    default:
        hoz_Grid->ResetCellFont(col, row);
        hoz_Grid->SetCellTextColor(col, row, QColor());
        break;
    }
}

void THozFrm::HighlightHeading(int col)
{
    for (int c = 1; c <= 3; ++c)
        hoz_Grid->SetHeadingColor(c, c == col ? ActiveHeadingColor() : HeadingColor());
}

void THozFrm::SetHozCommitEnabled(bool enabled)
{
    hoz_commit->setEnabled(enabled);
    hoz_cancel->setEnabled(enabled);
}

// Always removes the selection colour from column Col. With ClearText it also empties each name
// and its key in Col + 3, resets the state, and for cultures drops the per-cell read-only setting.
// Rows are never removed here.
void THozFrm::ClearHozColumn(int Col, bool ClearText)
{
    for (int r = 1; r <= hoz_Grid->Rows(); ++r) {
        hoz_Grid->SetCellColor(Col, r, QColor());
        if (!ClearText)
            continue;
        hoz_Grid->ClearCell(Col, r);
        hoz_Grid->ClearCell(Col + 3, r);
        SetHozState(Col, r, hsUnchanged);
        if (Col == 3)
            hoz_Grid->ResetCellReadOnly(3, r);
    }
}

// For each of columns 1..Cols, counts the unbroken run of names from row 1 and returns the longest
// run. Example: 4 departments and 2 greenhouses give 4. A gap ends a run, so names below an empty
// cell are not counted.
int THozFrm::CountUsedRows(int Cols) const
{
    int longest = 0;
    for (int c = 1; c <= Cols; ++c) {
        int r = 1;
        while (r <= hoz_Grid->Rows() && !hoz_Grid->Cell(c, r).isEmpty())
            ++r;
        longest = qMax(longest, r - 1);
    }
    return longest;
}

// Returns the first row of Col whose cell has SelectedColor, or 0 when none does.
int THozFrm::SelectedHozRow(int Col) const
{
    for (int r = 1; r <= hoz_Grid->Rows(); ++r)
        if (hoz_Grid->CellColor(Col, r) == SelectedColor())
            return r;
    return 0;
}

// Each button's tooltip is its generic text plus the active level's word, for example the add text
// followed by " " and the greenhouse word.
void THozFrm::SetHozHints(const QString &Suffix)
{
    hoz_add->setToolTip(Dyn("ButtonAdd") + Suffix);
    hoz_del->setToolTip(Dyn("ButtonDelete") + Suffix);
    hoz_rename->setToolTip(Dyn("ButtonRename") + Suffix);
}

// Allows a change when nothing is pending or the pending column is the active one. Otherwise it
// names the pending column and asks for commit or cancel. kColumnKeys is indexed by ChangedHozCol
// - 1, which relies on ChangedHozCol being 1..3 here.
bool THozFrm::CanChangeColumn()
{
    if (ChangedHozCol == 0 || ChangedHozCol == ActiveHozCol)
        return true;
    static const char *const kColumnKeys[] = {"ColumnCeh", "ColumnTeplics", "ColumnCultures"};
    ShowInfo(Msg("Column") + QLatin1Char(' ') + Msg(kColumnKeys[ChangedHozCol - 1])
             + QStringLiteral(": ") + Msg("CommitOrCancel"));
    return false;
}

// Walks down from row 1 while a row still has a department name, or a name in a visible greenhouse
// or culture column, and unmarks Col on those rows. The first row with none ends the grid.
// Example: 6 rows with names in rows 1-3 only leave 3 rows. Text in hidden columns keeps no row,
// which is why callers hide the deeper columns first.
void THozFrm::ResetHozColumn(int Col)
{
    int r = 1;
    for (; r <= hoz_Grid->Rows(); ++r) {
        const bool stays = !hoz_Grid->Cell(1, r).isEmpty()
                           || (hoz_Grid->ColVisible(2) && !hoz_Grid->Cell(2, r).isEmpty())
                           || (hoz_Grid->ColVisible(3) && !hoz_Grid->Cell(3, r).isEmpty());
        if (!stays)
            break;
        hoz_Grid->SetCellColor(Col, r, QColor());
    }
    if (r <= hoz_Grid->Rows())
        hoz_Grid->SetRows(r - 1);
}

// Grows the grid when there are more greenhouses than rows, but never shrinks it. The caller trims
// it with CountUsedRows afterwards. Names and versions are cached for level 1 (index 1).
void THozFrm::FillTeplics(const QString &CehId)
{
    Sql::SelectTeplicRows(*ds, CehId);
    ds->Open();
    if (hoz_Grid->Rows() < ds->RecordCount())
        hoz_Grid->SetRows(ds->RecordCount());
    for (int i = 1; i <= ds->RecordCount(); ++i) {
        hoz_Grid->SetCell(2, i, ds->Value(i - 1, 1));
        hoz_Grid->SetCell(5, i, ds->Value(i - 1, 0));
        loadedNames_[1].insert(ds->Value(i - 1, 0), ds->Value(i - 1, 1));
        loadedVersions_[1].insert(ds->Value(i - 1, 0), ds->Value(i - 1, 2));
        SetHozState(2, i, hsUnchanged);
    }
    ds->Close();
}

// Cultures are not cached in loadedNames_ or loadedVersions_. Their names cannot be renamed, and
// the commit sends no version for them.
void THozFrm::FillTeplicCultures(const QString &TeplicId)
{
    Sql::SelectTeplicCultureRows(*ds, TeplicId);
    ds->Open();
    const int count = ds->RecordCount();
    if (hoz_Grid->Rows() < count)
        hoz_Grid->SetRows(count);
    for (int i = 1; i <= count; ++i) {
        hoz_Grid->SetCell(3, i, ds->Value(i - 1, 1));
        hoz_Grid->SetCell(6, i, ds->Value(i - 1, 0));
        SetHozState(3, i, hsUnchanged);
    }
    ds->Close();
    // Every culture cell, loaded or empty, is locked, so a stored link cannot be re-picked in the
    // combo.
    for (int r = 1; r <= hoz_Grid->Rows(); ++r)
        hoz_Grid->SetCellReadOnly(3, r, true);
}

void THozFrm::OnCellClicked(int col, int row)
{
    // Clicks on the hidden key columns, on the heading, or on a deleted entry change nothing.
    if (col < 1 || col > 3 || row < 1 || row > hoz_Grid->Rows())
        return;
    if (HozCellState(col, row) == hsDeleted)
        return;
    // With greenhouse changes pending, another department may not be chosen. A click on the
    // department already selected passes silently.
    if (col == 1 && ChangedHozCol == 2) {
        if (row != SelectedHozRow(1))
            ShowInfo(Msg("HozCommit1"));
        return;
    }
    // With culture changes pending, only the selected greenhouse may be clicked in columns 1 and
    // 2.
    if ((col == 1 || col == 2) && ChangedHozCol == 3) {
        if (!(col == 2 && row == SelectedHozRow(2)))
            ShowInfo(Msg("HozCommit2"));
        return;
    }
    // A click on an empty cell only makes its column active; it selects nothing and loads nothing.
    const bool named = !hoz_Grid->Cell(col, row).isEmpty();
    hoz_Grid->SetCurrentCell(col, row);
    switch (col) {
    case 1:
        if (named) {
            // Choosing a department drops the old greenhouse and culture columns and their cached
            // greenhouse names, loads this department's greenhouses by its key in column 4, and
            // trims the rows to the longer of columns 1 and 2.
            ClearHozColumn(1, false);
            hoz_Grid->SetCellColor(1, row, SelectedColor());
            ClearHozColumn(2, true);
            ClearHozColumn(3, true);
            loadedNames_[1].clear();
            loadedVersions_[1].clear();
            FillTeplics(hoz_Grid->Cell(4, row));
            hoz_Grid->SetRows(CountUsedRows(2));
            hoz_Grid->SetColVisible(2, true);
            // Cultures stay hidden until a greenhouse is chosen.
            hoz_Grid->SetColVisible(3, false);
        }
        HighlightHeading(1);
        SetHozHints(QLatin1Char(' ') + Dyn("Ceh"));
        ActiveHozCol = 1;
        hoz_del->setEnabled(HozDeleteRow() != 0);
        // Rename stays enabled after a click on an empty cell; OnClickRenameHoz then finds no
        // selected row and does nothing.
        hoz_rename->setEnabled(true);
        break;
    case 2: {
        if (named) {
            // The culture column is cleared before this greenhouse's cultures are loaded by its
            // key in column 5. Rows are then trimmed to the longest of all three columns.
            ClearHozColumn(2, false);
            ClearHozColumn(3, true);
            hoz_Grid->SetCellColor(2, row, SelectedColor());
            FillTeplicCultures(hoz_Grid->Cell(5, row));
            hoz_Grid->SetRows(CountUsedRows(3));
            hoz_Grid->SetColVisible(3, true);
        }
        HighlightHeading(2);
        SetHozHints(QLatin1Char(' ') + Dyn("Teplic"));
        ActiveHozCol = 2;
        hoz_del->setEnabled(HozDeleteRow() != 0);
        hoz_rename->setEnabled(SelectedHozRow(2) != 0);
        break;
    }
    case 3:
        if (named) {
            ClearHozColumn(3, false);
            hoz_Grid->SetCellColor(3, row, SelectedColor());
        }
        HighlightHeading(3);
        SetHozHints(QLatin1Char(' ') + Dyn("Culture"));
        ActiveHozCol = 3;
        // A click on an empty place of the column leaves no culture for "Удалить" to act on.
        hoz_del->setEnabled(HozDeleteRow() != 0);
        hoz_rename->setEnabled(false);
        break;
    }
}

// Saves the selected department row, the selected greenhouse row (-1 when greenhouses are hidden)
// and the pending column before FillHozForm(1), then clicks the same rows again. Rows are matched
// by number, not by key. When the pending column was the departments (c == 1), only the
// departments are shown. When it was the greenhouses, no greenhouse is re-selected.
void THozFrm::ReloadHozGrid()
{
    const int a = SelectedHozRow(1);
    const int b = hoz_Grid->ColVisible(2) ? SelectedHozRow(2) : -1;
    const int c = ChangedHozCol;
    FillHozForm(1);
    // a > Rows covers a reload that returns fewer departments than before.
    if (a == 0 || c == 1 || a > hoz_Grid->Rows())
        return;
    OnCellClicked(1, a);
    if (b <= 0 || c == 2 || b > hoz_Grid->Rows() || hoz_Grid->Cell(2, b).isEmpty()) {
        // Without a restored greenhouse, the greenhouse column is still made active, so the next
        // add goes to the selected department.
        HighlightHeading(2);
        SetHozHints(QLatin1Char(' ') + Dyn("Teplic"));
        ActiveHozCol = 2;
    } else {
        OnCellClicked(2, b);
        HighlightHeading(3);
        SetHozHints(QLatin1Char(' ') + Dyn("Culture"));
        ActiveHozCol = 3;
    }
    // Delete and rename stay off until the grower clicks an entry.
    hoz_del->setEnabled(false);
    hoz_rename->setEnabled(false);
}

void THozFrm::OnClickCancelAllHoz()
{
    // An edit in progress is dropped first, so it is not carried into the reloaded grid.
    hoz_Grid->CancelEdit();
    ReloadHozGrid();
}

void THozFrm::CellInHozGridChanged(int, int)
{
    // The grid keeps no row-changed marker of its own: nothing to reset.
}

// Deleted entries keep their text, so a deleted name still counts as taken until the commit.
bool THozFrm::ColumnHasText(int col, const QString &text) const
{
    // As the database compares names: "Овощной " is "Овощной".
    for (int r = 1; r <= hoz_Grid->Rows(); ++r)
        if (!hoz_Grid->Cell(col, r).isEmpty() && Sql::SameName(hoz_Grid->Cell(col, r), text))
            return true;
    return false;
}

// ---- organisation grid: the culture combo -------------------------------------------------------

void THozFrm::OnComboCultureInit(int, int, TsComboList &list)
{
    // The list is rebuilt on each init, and it stays empty while no greenhouse is selected.
    list.Clear();
    list.Background = kCultureComboColor;
    list.VisibleRows = 5;
    if (SelectedHozRow(2) == 0)
        return; // no greenhouse: the combo offers nothing
    // Each culture with its key: the link is made to the culture picked, even where two
    // cultures look alike.
    const TDataSet &cultures = *cultures_;
    for (int r = 0; r < cultures.RecordCount(); ++r)
        list.Add(cultures.Value(r, 0), QString(), cultures.Value(r, 1));
}

void THozFrm::OnComboCultureDropDown(int col, int row, TsComboList &list)
{
    // The list is rebuilt from cultures_ on each opening, so a ReadCulturesAgain shows at the next
    // drop-down.
    OnComboCultureInit(col, row, list);
    // Unmarks the selected culture. Delete then acts through the current row, which HozDeleteRow
    // uses for column 3.
    if (const int selected = SelectedHozRow(3))
        hoz_Grid->SetCellColor(3, selected, QColor());
    HighlightHeading(3);
    SetHozHints(QLatin1Char(' ') + Dyn("Culture"));
    ActiveHozCol = 3;
    hoz_rename->setEnabled(false);
    hoz_del->setEnabled(true);
    // The cell's name and key before the pick, which putBack in hoz_GridComboRollUp writes back.
    comboOldName_ = hoz_Grid->Cell(3, row);
    comboOldId_ = hoz_Grid->Cell(6, row);
    // The choice made in this opening of the list is the last one for the cell.
    hoz_Grid->SetCellReadOnly(3, row, true);
}

// Runs when the list closes. ActiveHozCol is 3 from the drop-down, which OnClickDelHoz needs
// below.
void THozFrm::hoz_GridComboRollUp(int col, int row)
{
    if (col != 3)
        return;
    // The culture picked, by the key of its line: two cultures of one name are two cultures.
    const QString key = hoz_Grid->CellKey(3, row);
    const auto putBack = [&] {
        hoz_Grid->SetCell(3, row, comboOldName_);
        hoz_Grid->SetCell(6, row, comboOldId_);
        hoz_Grid->SetCellKey(3, row, comboOldId_);
    };
    // Another row already linked to the same key (column 6) makes this pick a duplicate.
    for (int r = 1; r <= hoz_Grid->Rows(); ++r) {
        if (r == row || hoz_Grid->Cell(3, r).isEmpty() || hoz_Grid->Cell(6, r) != key)
            continue;
        // Chosen twice: the new entry goes (it was never stored: nothing to ask). Should it stay,
        // the cell shows again the culture its key names.
        hoz_Grid->SetCurrentCell(3, row);
        // OnClickDelHoz returns false when it removes nothing, for example when CanChangeColumn
        // refuses. The cell then gets its previous culture back.
        if (!OnClickDelHoz())
            putBack();
        return;
    }
    // The picked row becomes the selected culture.
    ClearHozColumn(3, false);
    hoz_Grid->SetCellColor(3, row, SelectedColor());
    if (CultureExists(*ds, key)) {
        // Column 6 is the id the commit stores, so it takes the picked key only after the culture
        // is found in the database.
        hoz_Grid->SetCell(6, row, key);
        return;
    }
    // Deleted (at another workstation too) since the list was read: the cell shows again the
    // culture its key names, which is what a commit would link, and the list is read again so
    // that it no longer offers a culture that is gone.
    putBack();
    MessageFrm->ShowMsg(GetMessageText(QStringLiteral("NoCulture"),
                                       QStringLiteral("Произошла ошибка. Культура не найдена в базе данных.")),
                        MesErr, msgOk);
    ReadCulturesAgain();
}

void THozFrm::ReadCulturesAgain()
{
    // Reopens the shared culture dataset that the combo reads.
    cultures_->Open();
    // The culture list shows the fresh list too, unless the grower has changes pending in it.
    if (!cult_commit->isEnabled())
        LoadCultureList();
}

// ---- organisation grid: add, delete, rename, commit ---------------------------------------------

void THozFrm::OnClickAddHoz()
{
    // While another column has pending changes, nothing is added.
    if (!CanChangeColumn())
        return;
    // A cell edit in progress is finished before rows move.
    hoz_Grid->EndEdit();
    hoz_del->setEnabled(false);
    hoz_rename->setEnabled(false);
    const int col = ActiveHozCol;
    if (col == 3) {
        if (SelectedHozRow(2) == 0)
            return; // no greenhouse to link a culture to
        // Cultures are read fresh from the database here, not from cultures_. Value 0 is the name
        // and value 1 the key.
        Sql::SelectCultureRows(*ds);
        ds->Open();
        QStringList names, ids;
        for (int r = 0; r < ds->RecordCount(); ++r) {
            names << ds->Value(r, 0);
            ids << ds->Value(r, 1);
        }
        ds->Close();
        // v is the first empty culture cell from the top.
        int v = 1;
        while (v <= hoz_Grid->Rows() && !hoz_Grid->Cell(3, v).isEmpty())
            ++v;
        // The first culture the column does not list, by its key: a culture of the same name as
        // one listed is another culture, and may be linked too.
        QSet<QString> listed;
        for (int r = 1; r <= hoz_Grid->Rows(); ++r)
            if (!hoz_Grid->Cell(3, r).isEmpty())
                listed.insert(hoz_Grid->Cell(6, r));
        int pick = -1;
        // When the column already lists as many cultures as exist, nothing is picked. Example: 3
        // cultures and 3 listed give v = 4 > 3, so the "all added" message shows.
        if (v <= names.size())
            for (int i = 0; i < names.size() && pick < 0; ++i)
                if (!listed.contains(ids[i]))
                    pick = i;
        if (pick < 0) {
            ShowInfo(Msg("AllCulturesAdded"));
            return;
        }
        if (hoz_Grid->Rows() < v)
            hoz_Grid->SetRows(v);
        // Only this new cell is editable, so its combo can be opened once. OnComboCultureDropDown
        // locks it again.
        hoz_Grid->SetCellReadOnly(3, v, false);
        hoz_Grid->SetCell(3, v, names[pick]);
        hoz_Grid->SetCell(6, v, ids[pick]);
        // Its drop-down opens on its own line, not on the first of its name.
        hoz_Grid->SetCellKey(3, v, ids[pick]);
        SetHozState(3, v, hsNew);
        ChangedHozCol = 3;
        SetHozCommitEnabled(true);
        return;
    }

    // Builds the prompt and caption for a department or a greenhouse. A greenhouse caption names
    // the selected department.
    const QString target = (col == 1 ? Dyn("AddingNewCeh") : Dyn("AddingNewTeplic")) + QLatin1Char(':');
    const QString caption = col == 1 ? Dyn("AddingCehTitle")
                                     : Dyn("AddingTeplicTo") + QLatin1Char(' ')
                                           + hoz_Grid->Cell(1, SelectedHozRow(1));
    // Deeper columns are hidden and the rows held only by them are dropped before the name is
    // asked for.
    for (int c = col + 1; c <= 3; ++c)
        hoz_Grid->SetColVisible(c, false);
    ResetHozColumn(col);
    const QString inputName = Msg("InputName");
    QString prompt = inputName + QLatin1Char(' ') + target;
    QString name;
    // Each rejected name re-asks with the base prompt plus one reason, so reasons never pile up.
    // An empty answer ends adding. A name of blanks only asks again unchanged. '\r' breaks the
    // prompt line.
    for (;;) {
        const QString typed = AskName(caption, prompt, QString());
        if (typed.isEmpty())
            return;
        name = Sql::TrimName(typed);
        if (name.isEmpty()) // blanks only: no name
            continue;
        if (name.size() > Sql::kNameWidth) {
            prompt = inputName + QLatin1Char(' ') + target + QLatin1Char('\r') + Msg("20Chars");
            continue;
        }
        if (const std::optional<MessageError> refusal = Sql::NameRefusal(name, Sql::kNameWidth)) {
            prompt = GetErrorText(*refusal) + QLatin1Char('\r') + inputName + QLatin1Char(' ')
                     + target;
            continue;
        }
        if (ColumnHasText(col, name)) {
            prompt = QLatin1Char('(') + name + QLatin1Char(' ') + Msg("AlreadyExists")
                     + QStringLiteral(")\r") + inputName + QLatin1Char(' ') + target;
            continue;
        }
        break;
    }
    int row = 0;
    // A department goes to a new last row. A greenhouse goes to the first empty greenhouse cell,
    // growing the grid by one row when there is none. Example: 5 rows with greenhouses in rows 1-2
    // put it in row 3.
    if (col == 1) {
        hoz_Grid->SetRows(hoz_Grid->Rows() + 1);
        row = hoz_Grid->Rows();
    } else {
        row = 1;
        while (row <= hoz_Grid->Rows() && !hoz_Grid->Cell(2, row).isEmpty())
            ++row;
        if (row > hoz_Grid->Rows())
            hoz_Grid->SetRows(row);
    }
    hoz_Grid->SetCell(col, row, name);
    // The key cell holds "-1" until the commit stores the entry. The state hsNew marks it as new.
    hoz_Grid->SetCell(col + 3, row, QStringLiteral("-1"));
    SetHozState(col, row, hsNew);
    ChangedHozCol = col;
    SetHozCommitEnabled(true);
}

int THozFrm::HozDeleteRow() const
{
    const int col = ActiveHozCol;
    // Cultures are deleted at the current row, which the arrows move. Departments and greenhouses
    // are deleted at the selected row. 0 means there is no entry to delete: out of range, empty,
    // or already deleted.
    const int row = col == 3 ? hoz_Grid->CurrentRow() : SelectedHozRow(col);
    if (row < 1 || row > hoz_Grid->Rows() || hoz_Grid->Cell(col, row).isEmpty()
        || HozCellState(col, row) == hsDeleted)
        return 0;
    return row;
}

bool THozFrm::OnClickDelHoz()
{
    // Returns true only when an entry was removed or marked. hoz_GridComboRollUp relies on false
    // to put the cell back.
    if (!CanChangeColumn())
        return false;
    const int col = ActiveHozCol;
    // A delete where no entry is (an empty culture cell, nothing selected) does nothing.
    const int row = HozDeleteRow();
    if (row == 0)
        return false;
    const int state = HozCellState(col, row);
    const QString name = hoz_Grid->Cell(col, row);
    // New entries are gone without asking. Stored ones ask first, and an empty question means no
    // confirmation is needed.
    if (state != hsNew) {
        // Asked in words of what the commit will remove, as the database holds it now.
        const THozDependents goes =
            col == 3 ? THozDependents() : ReadHozDependents(*ds, col, hoz_Grid->Cell(col + 3, row));
        const QString question = HozDeleteQuestion(col, name, goes);
        if (!question.isEmpty() && MessageFrm->ShowMsg(question, MesConf, msgOkCancel) != mrOk)
            return false;
    }
    // Deeper columns are hidden, because they describe the entry being deleted or its siblings.
    hoz_Grid->CancelEdit();
    for (int c = col + 1; c <= 3; ++c)
        hoz_Grid->SetColVisible(c, false);
    // A new entry was never stored and is removed outright. A department takes its whole row with
    // it.
    if (state == hsNew) {
        if (col == 1) {
            hoz_Grid->DeleteRow(row);
        } else {
            // For a greenhouse or culture, the cells below move up one within this column and its
            // key column, keeping key, state, colour and lock. The last row is cleared. Example:
            // deleting row 2 of 4 moves rows 3-4 to 2-3.
            const int last = hoz_Grid->Rows();
            for (int r = row; r < last; ++r) {
                hoz_Grid->SetCell(col, r, hoz_Grid->Cell(col, r + 1));
                hoz_Grid->SetCell(col + 3, r, hoz_Grid->Cell(col + 3, r + 1));
                hoz_Grid->SetCellKey(col, r, hoz_Grid->CellKey(col, r + 1));
                SetHozState(col, r, HozCellState(col, r + 1));
                hoz_Grid->SetCellColor(col, r, hoz_Grid->CellColor(col, r + 1));
                if (col == 3)
                    hoz_Grid->SetCellReadOnly(3, r, hoz_Grid->CellReadOnly(3, r + 1));
            }
            hoz_Grid->ClearCell(col, last);
            hoz_Grid->ClearCell(col + 3, last);
            hoz_Grid->SetCellKey(col, last, QString());
            hoz_Grid->SetCellColor(col, last, QColor());
            SetHozState(col, last, hsUnchanged);
            if (col == 3)
                hoz_Grid->SetCellReadOnly(3, last, true);
        }
        // If the column has no changed entry left, nothing is pending and commit and cancel turn
        // off.
        bool changes = false;
        for (int r = 1; r <= hoz_Grid->Rows(); ++r)
            changes = changes || HozCellState(col, r) != hsUnchanged;
        if (!changes) {
            ChangedHozCol = 0;
            SetHozCommitEnabled(false);
        }
    } else {
        // A renamed stored entry shows its loaded name again, found by key, so it reads as the
        // entry the commit will delete.
        if (state == hsRenamed)
            hoz_Grid->SetCell(col, row, loadedNames_[col - 1].value(hoz_Grid->Cell(col + 3, row), name));
        // A stored entry stays in place, marked deleted, until the commit.
        SetHozState(col, row, hsDeleted);
        if (col == 3)
            hoz_Grid->SetCellReadOnly(3, row, true);
        ChangedHozCol = col;
        SetHozCommitEnabled(true);
    }
    // Trailing empty rows go and the column's selection is cleared.
    ResetHozColumn(col);
    hoz_del->setEnabled(false);
    hoz_rename->setEnabled(false);
    return true;
}

void THozFrm::OnClickRenameHoz()
{
    if (!CanChangeColumn())
        return;
    const int col = ActiveHozCol;
    // Only departments and greenhouses can be renamed. Cultures are chosen, not named.
    if (col != 1 && col != 2)
        return;
    const int row = SelectedHozRow(col);
    if (row == 0)
        return;
    const QString oldName = hoz_Grid->Cell(col, row);
    const QString inputNewName = Msg("InputNewName");
    QString prompt = inputNewName;
    const QString caption = col == 1 ? Msg("CehRename") : Msg("TeplicRename");
    for (;;) {
        // The prompt starts with the old name. A name of blanks only asks again.
        const QString name = Sql::TrimName(AskName(caption, prompt, oldName));
        if (name.isEmpty())
            continue;
        // A name equal to the old one under Sql::SameName changes nothing and ends the rename.
        if (Sql::SameName(name, oldName)) // the database's name stays the same
            return;
        if (name.size() > Sql::kNameWidth) {
            prompt = inputNewName + QLatin1Char('\r') + Msg("20Chars");
            continue;
        }
        if (const std::optional<MessageError> refusal = Sql::NameRefusal(name, Sql::kNameWidth)) {
            prompt = GetErrorText(*refusal) + QLatin1Char('\r') + inputNewName;
            continue;
        }
        if (ColumnHasText(col, name)) {
            prompt = QLatin1Char('(') + name + QLatin1Char(' ') + Msg("AlreadyExists")
                     + QStringLiteral(")\r") + inputNewName;
            continue;
        }
        hoz_Grid->SetCell(col, row, name);
        // A new entry stays hsNew, so the commit inserts it under its new name.
        if (HozCellState(col, row) != hsNew)
            SetHozState(col, row, hsRenamed);
        ChangedHozCol = col;
        SetHozCommitEnabled(true);
        return;
    }
}

void THozFrm::OnClickCommitHoz()
{
    // Commits only the pending column. With nothing pending this does nothing.
    const int col = ChangedHozCol;
    if (col < 1 || col > 3)
        return;
    hoz_Grid->EndEdit();
    // Every listed entry is collected, unchanged ones too, so that FindDuplicateHozEntry compares
    // the whole column. Versions are sent for levels 1 and 2 only.
    QList<THozEntry> entries;
    for (int r = 1; r <= hoz_Grid->Rows(); ++r)
        if (!hoz_Grid->Cell(col, r).isEmpty()) {
            const QString id = hoz_Grid->Cell(col + 3, r);
            entries.append({HozCellState(col, r), hoz_Grid->Cell(col, r), id, r,
                            col < 3 ? loadedVersions_[col - 1].value(id) : QString()});
        }
    // A non-negative result is the index of a duplicate entry in entries. The commit stops before
    // touching the database.
    const int duplicate = FindDuplicateHozEntry(entries, col);
    if (duplicate >= 0) {
        static const char *const kColumnKeys[] = {"ColumnCeh", "ColumnTeplics", "ColumnCultures"};
        const QString name = entries[duplicate].Name;
        ShowInfo(col == 3 ? Msg("Culture") + QStringLiteral(" '") + name + QStringLiteral("' ")
                                + Msg("AlreadyExists")
                          : Msg("Column") + QLatin1Char(' ') + Msg(kColumnKeys[col - 1])
                                + QStringLiteral(": '") + name + QStringLiteral("' ")
                                + Msg("AlreadyExists"));
        return;
    }
    // New greenhouses hang under the selected department's key (column 4). Culture links hang
    // under the selected greenhouse's key (column 5).
    QString parentKey;
    if (col == 2)
        parentKey = hoz_Grid->Cell(4, SelectedHozRow(1));
    else if (col == 3)
        parentKey = hoz_Grid->Cell(5, SelectedHozRow(2));
    q->SQL.clear();
    q->Params.clear();
    // One transaction: every change of the column is stored, or none is and all stay pending.
    const THozEntry *current = nullptr;
    try {
        q->Transaction.StartTransaction();
        for (const THozEntry &entry : std::as_const(entries)) {
            if (entry.State == hsUnchanged)
                continue;
            current = &entry;
            BuildHozStatement(*q, entry.State, col, entry, parentKey);
            ExecInTransaction(*q);
        }
        current = nullptr;
        q->Transaction.Commit();
    } catch (const AppError &error) {
        // After a rollback the grid is untouched, so all changes stay pending for another try.
        q->Transaction.Rollback();
        q->SQL.clear();
        q->Params.clear();
        MessageFrm->ShowMsg(CommitFailedText(current ? current->Name : QString(),
                                              current ? current->Row : 0, GetErrorText(error)),
                            MesErr, msgOk);
        // When the failure reports a culture deleted elsewhere, the culture list is read again so
        // the combo stops offering it.
        const auto *told = dynamic_cast<const MessageError *>(&error);
        if (told && told->key() == QLatin1String("CultureDeletedElsewhere"))
            ReadCulturesAgain();
        return;
    }
    // Reloaded only after a successful commit. HozCommitted is set only on this path.
    ReloadHozGrid();
    HozCommitted = true;
}
