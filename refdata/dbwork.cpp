/*
 * Keeps a grid's change list as a std::list of records, newest at the back, behind a started flag
 * that makes AddChange, SetOldValue and ClearList do nothing until InitList runs. Undo works from
 * the back through LastItem and DeleteItem. The commit reads RowChanges, which picks the newest
 * record of each column per row and leaves the list as it is.
 */
#include "refdata/dbwork.h"

#include <algorithm>

void TDBWork::InitList()
{
    items_.clear();
    oldValue_.clear();
    oldKey_.clear();
    started_ = true;
}

void TDBWork::AddChange(unsigned char ChangeKind, int GridRow, QString FieldName, int GridCol,
                        QString OldValue, QString NewValue, QString OldKey)
{
    if (!started_)
        return;
    TDBWorkItem item;
    item.ChangeKind = ChangeKind;
    item.GridRow = GridRow;
    item.FieldName = FieldName.left(kFieldNameWidth);
    item.GridCol = GridCol;
    item.OldValue = OldValue.left(kValueWidth);
    item.NewValue = NewValue.left(kValueWidth);
    item.OldKey = std::move(OldKey);
    items_.push_back(std::move(item));
}

// Records are matched by address, so Item must point into this list; a pointer to a copy matches
// nothing but is still nulled.
void TDBWork::DeleteItem(TDBWorkItem *&Item)
{
    if (!Item)
        return;
    // Undo and commit remove records at or near the end: look from there.
    for (auto it = items_.end(); it != items_.begin();) {
        --it;
        if (&*it == Item) {
            items_.erase(it);
            break;
        }
    }
    Item = nullptr;
}

TDBWorkItem *TDBWork::LastItem()
{
    return items_.empty() ? nullptr : &items_.back();
}

TDBWorkItem *TDBWork::TakeRowChange(int GridRow)
{
    auto found = items_.end();
    for (auto it = items_.end(); it != items_.begin();) {
        --it;
        if (it->GridRow == GridRow) {
            found = it;
            break;
        }
    }
    if (found == items_.end())
        return nullptr;
    // Older records of the same row and column are erased toward the front; the found record
    // itself stays, and its pointer stays valid because std::list erase invalidates only the
    // erased nodes.
    const int col = found->GridCol;
    for (auto it = found; it != items_.begin();) {
        --it;
        if (it->GridRow == GridRow && it->GridCol == col)
            it = items_.erase(it); // `it` is now the record after the removed one
    }
    return &*found;
}

QHash<int, QList<const TDBWorkItem *>> TDBWork::RowChanges() const
{
    QHash<int, QList<const TDBWorkItem *>> rows;
    // Walking newest to oldest, the first record met for a column is its newest: edits of column 3
    // to "5" and then to "7" keep only the "7" record.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        QList<const TDBWorkItem *> &row = rows[it->GridRow];
        // An older change of a column whose newest one is handed out already is passed over.
        const bool taken = std::any_of(row.cbegin(), row.cend(), [&](const TDBWorkItem *newer) {
            return newer->GridCol == it->GridCol;
        });
        if (!taken)
            row.append(&*it);
    }
    return rows;
}

void TDBWork::ClearList(unsigned char FreeHead)
{
    if (!started_)
        return;
    items_.clear();
    if (FreeHead == 1) {
        started_ = false;
        oldValue_.clear();
        oldKey_.clear();
    }
}

void TDBWork::SetOldValue(QString Value, QString Key)
{
    if (!started_)
        return;
    oldValue_ = Value.left(kValueWidth);
    oldKey_ = std::move(Key);
}
