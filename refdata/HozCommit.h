#pragma once
// The commits of the organisation window's editors, free of the window: the statement of one
// changed entry of the organisation grid, the duplicate checks run before anything is written,
// and the message that names the entry a refused commit stopped at.

#include <QList>
#include <QString>

#include "frame/Database.h"

// States of a name cell of the organisation grid.
enum THozCellState { hsUnchanged = 0, hsNew = 1, hsDeleted = 2, hsRenamed = 3 };

// One name cell of the changed column: its state, its text, its key (-1 for a new department or
// greenhouse, the culture's key for a culture), its row and, for a stored department or
// greenhouse, the version it was read with.
struct THozEntry {
    int State = hsUnchanged;
    QString Name;
    QString Id;
    int Row = 0;
    QString Version;
};

// Puts into q the statement for one changed cell of column `col` (1 departments, 2 greenhouses,
// 3 culture links); `parentKey` is the selected department's key for column 2 and the selected
// greenhouse's key for column 3. Nothing is put for an unchanged cell. A rename or delete of a
// department or greenhouse names it as it was read, so that one changed or deleted at another
// workstation since is not overwritten ("ChangedElsewhere").
void BuildHozStatement(TQuery &q, int state, int col, const THozEntry &entry,
                       const QString &parentKey);

// The first entry that, once the commit is stored, would stand beside an earlier one of the same
// column under the same name as the database compares names (departments, greenhouses: letter
// case counts, trailing blanks do not) or with the same culture (culture links, by key), where at
// least one of the two is added or renamed in this commit: stored entries that already look alike
// do not stop it. Entries marked deleted take no part. -1 when there is none.
int FindDuplicateHozEntry(const QList<THozEntry> &entries, int col);

// What deleting a stored department, greenhouse or culture takes with it in the database:
// greenhouses, culture links and saved calculations; for a culture its levels and micro levels.
struct THozDependents {
    int Teplics = 0;
    int Links = 0;
    int Calcs = 0;
    int Levels = 0;
    int Micros = 0;
};

// Read from the database for the department (col 1) or greenhouse (col 2) of that key, through ds.
THozDependents ReadHozDependents(TDataSet &ds, int col, const QString &key);

// The question a delete in column `col` asks before it marks the stored entry `name` deleted, in
// words of what the commit will really remove; the empty text when it need not ask (a department
// or greenhouse that takes nothing with it). Taking a culture out of a greenhouse removes only
// that link, and is always asked. An entry not yet stored asks nothing: its delete removes
// nothing from the database.
QString HozDeleteQuestion(int col, const QString &name, const THozDependents &goes);

// Read from the database for the culture of that key, through ds.
THozDependents ReadCultureDependents(TDataSet &ds, const QString &key);

// The question the culture list asks before it marks the stored culture `name` deleted: each kind
// of row that goes with it, with its number; the empty text when nothing goes with it.
QString CultureDeleteQuestion(const QString &name, const THozDependents &goes);

// A row of the culture list: its name, whether it is new, whether it is marked deleted.
struct TCultureRow {
    QString Name;
    bool New = false;
    bool Deleted = false;
};

// The message of the first row the culture list's commit refuses, or the empty text: a visible row
// without a name (its number counting visible rows only), a new name equal to a stored culture
// (one marked deleted included) or to another new row, as the database compares names (letter
// case counts, trailing blanks do not).
QString CheckCultureList(const QList<TCultureRow> &rows, const QStringList &storedNames);

// The message of a commit that the database refused: nothing was stored; names the entry and its
// row and gives the engine's words.
QString CommitFailedText(const QString &name, int row, const QString &engineText);
