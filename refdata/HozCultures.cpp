// The organisation window's second editor: the list of cultures. New names and deletions stay
// pending until they are committed together.

#include "refdata/HozForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/AppError.h"
#include "frame/ComponentKind.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "frame/Pictures.h"
#include "frame/Statements.h"
#include "refdata/HozCommit.h"
#include "refdata/HozFormParts.h"

using namespace Hoz;

void THozFrm::BuildCultureGroup()
{
    gb2_cult = DesignGroup(HozPanel, "gb2_cult", QStringLiteral(" Культуры "),
                           QRect(656, 12, 315, 205), GroupLook());
    cult_add =
        DesignButton(gb2_cult, "cult_add", QStringLiteral("Добавить"), QStringLiteral("Добавить"),
                     QStringLiteral(":/pictures/add.svg"), QRect(13, 28, 137, 27), CommandLook());
    cult_del = DesignButton(gb2_cult, "cult_del", QStringLiteral("Удалить"),
                            QStringLiteral("Удалить"), QStringLiteral(":/pictures/delete.svg"),
                            QRect(13, 54, 137, 27), CommandLook());
    cult_commit =
        DesignButton(gb2_cult, "cult_commit", QStringLiteral("Подтвердить"),
                     QStringLiteral("Подтвердить изменения"), QStringLiteral(":/pictures/ok.svg"),
                     QRect(13, 137, 137, 27), CommandLook());
    cult_cancel = DesignButton(gb2_cult, "cult_cancel", QStringLiteral("Отменить все"),
                               QStringLiteral("Отменить все изменения"),
                               QStringLiteral(":/pictures/cancel.svg"), QRect(13, 163, 137, 27),
                               CommandLook());
    cult_image = new QLabel(gb2_cult);
    cult_image->setObjectName(QStringLiteral("cult_image"));
    SetComponentKind(cult_image, ckImage);
    cult_image->setGeometry(41, 90, 81, 36);
    cult_image->setAlignment(Qt::AlignCenter);
    cult_image->setPixmap(RenderPicture(QStringLiteral(":/pictures/cultures.svg"), 36));

    // Column 1 holds the culture's name, read-only except in new rows; hidden column 2 holds its
    // key, which delete and commit pass to the database.
    cult_Grid = new TsGrid(gb2_cult);
    cult_Grid->setObjectName(QStringLiteral("cult_Grid"));
    cult_Grid->setGeometry(165, 28, 137, 164);
    cult_Grid->SetCols(2);
    cult_Grid->SetHeadingOn(false);
    cult_Grid->SetDefaultRowHeight(20);
    cult_Grid->SetColWidth(1, 118); // the whole width beside the scroll bar
    cult_Grid->SetColReadOnly(1, true);
    // A typed name is capped at the database's name width.
    cult_Grid->SetColMaxLength(1, Sql::kNameWidth);
    cult_Grid->SetColFont(1, PixelFont(QStringLiteral("Arial"), 12));
    cult_Grid->SetColVisible(2, false);
    cult_Grid->SetColReadOnly(2, true);
    cult_Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cult_Grid->SetSelectionColors(Qt::white, Qt::black);
    // Only the end of an edit is hooked: it trims the name just typed.
    cult_Grid->OnEndCellEdit = [this](int c, int r, bool &) { CellICultGridChanged(c, r); };

    connect(cult_add, &QPushButton::clicked, this, ReportedCommand([this] { OnAddCulture(); }));
    connect(cult_del, &QPushButton::clicked, this, ReportedCommand([this] { OnDeleteCulture(); }));
    connect(cult_commit, &QPushButton::clicked, this,
            ReportedCommand([this] { OnCommitCulture(); }));
    connect(cult_cancel, &QPushButton::clicked, this,
            ReportedCommand([this] { OnCancelCulture(); }));
}

void THozFrm::FillCultureList()
{
    // A running edit is dropped, not ended, so a half-typed name is not kept when the list is
    // refilled.
    cult_Grid->CancelEdit();
    const TDataSet &cultures = *cultures_;
    // The count goes to zero before the new count, so the grid is built afresh; data set row a-1
    // fills grid row a, its name from field 0 and its key from field 1.
    cult_Grid->SetRows(0);
    cult_Grid->SetRows(cultures.RecordCount());
    for (int a = 1; a <= cultures.RecordCount(); ++a) {
        cult_Grid->SetCell(1, a, cultures.Value(a - 1, 0));
        cult_Grid->SetCell(2, a, cultures.Value(a - 1, 1));
    }
    // "Удалить" acts on the current row: there is one whenever there is a row.
    if (cultures.RecordCount() > 0)
        cult_Grid->SetCurrentCell(1, 1);
}

void THozFrm::LoadCultureList()
{
    // Refills from the data set as last opened and leaves nothing pending: commit and cancel are
    // off, and delete is on only when there is a row.
    FillCultureList();
    cult_del->setEnabled(cult_Grid->Rows() > 0);
    cult_commit->setEnabled(false);
    cult_cancel->setEnabled(false);
}

int THozFrm::CultureVisibleRows() const
{
    // Deleted stored rows are hidden, so this counts the rows that are neither marked deleted nor
    // removed.
    int visible = 0;
    for (int r = 1; r <= cult_Grid->Rows(); ++r)
        visible += cult_Grid->RowVisible(r) ? 1 : 0;
    return visible;
}

void THozFrm::UpdateCultureButtons()
{
    // Pending means a hidden row (a stored culture marked deleted) or a new one; a stored row's
    // name cannot change, as its cell stays read-only.
    bool pending = false;
    for (int r = 1; r <= cult_Grid->Rows(); ++r)
        pending = pending || !cult_Grid->RowVisible(r) || cult_Grid->CellTag(1, r) == hsNew;
    cult_del->setEnabled(CultureVisibleRows() > 0);
    cult_commit->setEnabled(pending);
    cult_cancel->setEnabled(pending);
}

void THozFrm::OnAddCulture()
{
    // The running edit is ended first, so its name is trimmed and kept before a row is added.
    cult_Grid->EndEdit();
    const int row = cult_Grid->Rows() + 1;
    cult_Grid->SetRows(row);
    // Only the new row's name cell opens for typing; the tag hsNew marks the row for an insert at
    // commit.
    cult_Grid->SetCellReadOnly(1, row, false);
    cult_Grid->SetCellTag(1, row, hsNew);
    cult_Grid->SetCurrentCell(1, row);
    cult_del->setEnabled(true);
    cult_commit->setEnabled(true);
    cult_cancel->setEnabled(true);
    // Editing starts only while the window is shown; an add made before that leaves a selected
    // empty row.
    if (isVisible())
        cult_Grid->StartEdit(1, row);
}

void THozFrm::OnDeleteCulture()
{
    cult_Grid->EndEdit();
    const int row = cult_Grid->CurrentRow();
    // With no current row, or a hidden one, nothing is deleted.
    if (row < 1 || row > cult_Grid->Rows() || !cult_Grid->RowVisible(row))
        return;
    // A row never stored is simply removed, without a question, because the database holds nothing
    // of it.
    if (cult_Grid->CellTag(1, row) == hsNew) {
        cult_Grid->DeleteRow(row);
    } else {
        // Asked in numbers of what the commit will remove, as the database holds it now.
        const QString question = CultureDeleteQuestion(
            cult_Grid->Cell(1, row), ReadCultureDependents(*ds, cult_Grid->Cell(2, row)));
        // An empty question (nothing depends on the culture) marks the row without asking; Cancel
        // leaves the row as it is.
        if (!question.isEmpty() && MessageFrm->ShowMsg(question, MesConf, msgOkCancel) != mrOk)
            return;
        // A stored row is hidden, not removed, so commit can delete it by its key and cancel can
        // bring it back.
        cult_Grid->SetRowVisible(row, false);
    }
    // The next delete acts on a row the grower sees.
    if (const int shown = cult_Grid->ShownRowNear(row))
        cult_Grid->SetCurrentCell(1, shown);
    UpdateCultureButtons();
}

void THozFrm::CellICultGridChanged(int col, int row)
{
    // The grid keeps no row-changed marker of its own. A new name keeps no blanks around it: the
    // grower cannot see them, and the database would not tell a trailing one apart. A line break
    // stays, for the commit to refuse.
    if (col == 1)
        cult_Grid->SetCell(1, row, Sql::TrimName(cult_Grid->Cell(1, row)));
}

void THozFrm::OnCommitCulture()
{
    cult_Grid->EndEdit();
    const TDataSet &cultures = *cultures_;
    // The stored names come from the data set, not from the grid, so the check also sees cultures
    // just marked deleted.
    QStringList stored;
    for (int r = 0; r < cultures.RecordCount(); ++r)
        stored << cultures.Value(r, 0);
    QList<TCultureRow> rows;
    for (int r = 1; r <= cult_Grid->Rows(); ++r)
        rows.append({cult_Grid->Cell(1, r), cult_Grid->CellTag(1, r) == hsNew, !cult_Grid->RowVisible(r)});
    // Checked before the transaction starts: a refused list writes nothing and keeps every pending
    // change.
    const QString refused = CheckCultureList(rows, stored);
    if (!refused.isEmpty()) {
        ShowInfo(refused);
        return;
    }
    // The shared query is emptied so that no statement or parameter left over from earlier work
    // runs with the first row's.
    q->SQL.clear();
    q->Params.clear();
    int failedRow = 0;
    QString failedName;
    // One transaction: the whole list is stored, or nothing and the list stays as it is.
    try {
        q->Transaction.StartTransaction();
        int visible = 0;
        // Rows are worked in grid order, with deletes and inserts interleaved; shown stored rows
        // issue nothing.
        for (int r = 1; r <= cult_Grid->Rows(); ++r) {
            failedName = cult_Grid->Cell(1, r);
            // Counted as CheckCultureList counts: with [shown A, hidden B, new C], the delete of B
            // and the insert of C are both reported as row 2, because a hidden row takes the
            // number the next shown row would get.
            failedRow = cult_Grid->RowVisible(r) ? ++visible : visible + 1;
            if (!cult_Grid->RowVisible(r))
                Sql::DeleteCulture(*q, cult_Grid->Cell(2, r));
            else if (cult_Grid->CellTag(1, r) == hsNew)
                Sql::InsertCulture(*q, failedName);
            else
                continue;
            ExecInTransaction(*q);
        }
        // Cleared before Commit, so a failure of the commit itself is reported without a name or
        // row.
        failedName.clear();
        failedRow = 0;
        q->Transaction.Commit();
    } catch (const AppError &error) {
        // On failure everything is rolled back and the query is emptied; the grid keeps its
        // pending rows for another try.
        q->Transaction.Rollback();
        q->SQL.clear();
        q->Params.clear();
        MessageFrm->ShowMsg(CommitFailedText(failedName, failedRow, GetErrorText(error)), MesErr,
                            msgOk);
        return;
    }
    // Reopened so that the list and the next check see the names and keys as now stored, the new
    // cultures included.
    cultures_->Close();
    cultures_->Open();
    LoadCultureList();
    // Set only after a commit that succeeded; a refused or cancelled commit leaves it as it was.
    CultureCommitted = true;
}

void THozFrm::OnCancelCulture()
{
    // Cancel rebuilds from the data set as last opened, dropping new rows and showing deleted ones
    // again; the database is not read.
    LoadCultureList();
}
