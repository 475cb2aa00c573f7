#pragma once
// The change list of one grid of the tables window: every changed cell, added row and deleted row,
// in the order the grower made them. The newest record is always the last change still in force,
// so undo takes it from the end; the commit asks for the newest change of each column of a row.
// The list knows nothing of grids or of the database: a record carries a grid row and column, a
// column name and two texts, and the tables window gives them their meaning.

#include <list>

#include <QHash>
#include <QList>
#include <QString>

struct TDBWorkItem {
    // 1: a changed cell (GridCol above 0) or an added row (GridCol 0); 0: a deleted row.
    unsigned char ChangeKind = 0;
    // The grid row; negative while the row is not stored yet (its id cell is empty).
    int GridRow = 0;
    QString FieldName; // table column of a changed cell; empty for whole rows
    int GridCol = 0;   // grid column of a changed cell; 0 for whole rows
    QString OldValue;  // the cell's text before and after the edit; empty for whole rows
    QString NewValue;
    // Where the cell names a row of another table (a culture): the key of the row named before
    // the edit, which tells apart two rows of one name; empty otherwise.
    QString OldKey;
};

class TDBWork
{
public:
    // Capacities of the text fields; longer texts keep their beginning.
    static constexpr int kFieldNameWidth = 20;
    static constexpr int kValueWidth = 40;

    // Starts the list afresh: no records, an empty scratch text.
    void InitList();
    // Appends a record at the end; the texts are cut to their capacity. Without InitList
    // nothing is recorded.
    void AddChange(unsigned char ChangeKind, int GridRow, QString FieldName, int GridCol,
                   QString OldValue, QString NewValue, QString OldKey = QString());
    // Removes the record from the list and sets the caller's pointer to null; null does nothing.
    void DeleteItem(TDBWorkItem *&Item);
    // The newest record; null when there is none.
    TDBWorkItem *LastItem();
    // The newest record of the row, after the older records of the same row and column are removed;
    // null (and nothing removed) when the row has none. Rows are told apart by the signed number.
    TDBWorkItem *TakeRowChange(int GridRow);
    // What TakeRowChange and DeleteItem would hand out for every row, found in one pass over the
    // list: by row (the signed number), the newest record of each column, the column changed last
    // first. The list stays as it is. A commit asks once for all rows instead of walking the whole
    // list for each row of a long table.
    QHash<int, QList<const TDBWorkItem *>> RowChanges() const;
    // Removes every record; with FreeHead 1 the list is closed too until the next InitList.
    void ClearList(unsigned char FreeHead);

    // The text of the cell being edited (and the key of the row it names, if any), kept between
    // the start and the end of the edit.
    void SetOldValue(QString Value, QString Key = QString());
    QString GetOldValue() const { return oldValue_; }
    QString GetOldKey() const { return oldKey_; }

    bool Started() const { return started_; }
    int Count() const { return int(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // The records, oldest first.
    const std::list<TDBWorkItem> &Items() const { return items_; }

private:
    bool started_ = false;
    QString oldValue_;
    QString oldKey_;
    std::list<TDBWorkItem> items_;
};
