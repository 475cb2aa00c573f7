/*
 * Turns the organisation window's pending edits into database work and messages without touching a
 * widget. BuildHozStatement chooses one statement for each changed entry, while
 * FindDuplicateHozEntry and CheckCultureList refuse a commit before anything is written. The Read
 * functions count, through a data set the caller passes, what a delete would take with it, and the
 * question and failure texts are built from the language's message texts, their lines separated by
 * '\r'. The window runs the checks first, then builds and executes the statements in one
 * transaction, and shows CommitFailedText when the database refuses.
 */
#include "refdata/HozCommit.h"

#include <initializer_list>
#include <utility>

#include <QHash>
#include <QSet>

#include "frame/LangTexts.h"
#include "frame/Statements.h"

void BuildHozStatement(TQuery &q, int state, int col, const THozEntry &entry,
                       const QString &parentKey)
{
    // Column and state form one two-digit case, e.g. greenhouse column 2 with hsRenamed 3 gives
    // 23; unchanged cells (10, 20, 30) and a renamed culture link (33) fall to default and leave q
    // as it was.
    switch (col * 10 + state) {
    case 11: Sql::InsertCeh(q, entry.Name); break;
    case 12: Sql::DeleteCeh(q, entry.Id, entry.Version); break;
    case 13: Sql::UpdateCeh(q, entry.Id, entry.Version, entry.Name); break;
    case 21: Sql::InsertTeplic(q, parentKey, entry.Name); break;
    case 22: Sql::DeleteTeplic(q, entry.Id, entry.Version); break;
    case 23: Sql::UpdateTeplic(q, entry.Id, entry.Version, entry.Name); break;
    case 31: Sql::InsertTeplicCulture(q, parentKey, entry.Id); break;
    case 32: Sql::DeleteTeplicCulture(q, parentKey, entry.Id); break;
    default: break; // a culture link has no name of its own to change
    }
}

int FindDuplicateHozEntry(const QList<THozEntry> &entries, int col)
{
    // Two stored look-alikes (an older database, two workstations adding at once) are no fault of
    // this commit: only a name added or renamed in it is checked against the others.
    QHash<QString, bool> seen; // name or culture -> an entry of it is added or renamed
    // Only the first entry under a key is remembered, together with whether it was added or
    // renamed; each later entry is compared with that first one.
    for (int i = 0; i < entries.size(); ++i) {
        const THozEntry &entry = entries[i];
        // Deleted entries and empty names neither claim a key nor are checked.
        if (entry.State == hsDeleted || entry.Name.isEmpty())
            continue;
        // Culture links compare by the culture's key, departments and greenhouses by the
        // database's form of the name.
        const QString key = col == 3 ? entry.Id : Sql::NameKey(entry.Name);
        const bool changed = entry.State == hsNew || entry.State == hsRenamed;
        const auto found = seen.find(key);
        if (found == seen.end()) {
            seen.insert(key, changed);
            continue;
        }
        // With [stored X, stored X] nothing is returned; with [stored X, new X] index 1 is
        // returned, and with [new X, stored X] index 1 too: always the later of the pair, even
        // when that one is the stored entry.
        if (changed || *found)
            return i;
    }
    return -1;
}

namespace {

// Opens the counting statement set on `ds` and hands its one row's counts to `into`, in order.
THozDependents ReadCounts(TDataSet &ds, std::initializer_list<int THozDependents::*> into)
{
    ds.Open();
    THozDependents goes;
    // With no row every count stays 0; with a row, its columns fill the members given, in the
    // order given. The set is closed again, so the caller can reuse ds at once.
    if (ds.RecordCount() > 0) {
        int col = 0;
        for (int THozDependents::*count : into)
            goes.*count = ds.Value(0, col++).toInt();
    }
    ds.Close();
    return goes;
}

} // namespace

THozDependents ReadHozDependents(TDataSet &ds, int col, const QString &key)
{
    // Column 1 counts a department's dependents; any other column is taken as a greenhouse.
    if (col == 1)
        Sql::SelectCehDependents(ds, key);
    else
        Sql::SelectTeplicDependents(ds, key);
    // The statement's columns are read as greenhouses, links and calculations, in this order;
    // Levels and Micros stay 0.
    return ReadCounts(ds, {&THozDependents::Teplics, &THozDependents::Links,
                           &THozDependents::Calcs});
}

namespace {

// "<start> "<name>" ... will be deleted too:", a line for each kind that has rows, then `stays`;
// the empty text when no kind has any.
QString GoesQuestion(const char *startKey, const QString &name,
                     std::initializer_list<std::pair<const char *, int>> lines, const char *staysKey)
{
    QString list;
    // Each kind with rows adds a line starting with '\r': Teplics 2, Links 0, Calcs 5 give two
    // lines, for greenhouses and calculations; a kind with 0 adds nothing.
    for (const auto &[key, count] : lines)
        if (count > 0)
            list += QLatin1Char('\r') + GetMessageText(QLatin1String(key)) + QLatin1Char(' ')
                    + QString::number(count);
    // Nothing goes with the entry, so the caller deletes it without asking.
    if (list.isEmpty())
        return QString();
    return GetMessageText(QLatin1String(startKey)) + QStringLiteral(" \"") + name
           + QStringLiteral("\" ") + GetMessageText(QStringLiteral("DeleteHozGoes")) + list
           + QLatin1Char('\r') + GetMessageText(QLatin1String(staysKey));
}

} // namespace

QString HozDeleteQuestion(int col, const QString &name, const THozDependents &goes)
{
    // A culture link takes nothing else with it, so its question carries no counts and is never
    // empty.
    if (col == 3)
        return GetMessageText(QStringLiteral("DeleteHoz1")) + QStringLiteral(" \"") + name
               + QStringLiteral("\" ") + GetMessageText(QStringLiteral("DeleteHozCulture"));
    return GoesQuestion("DeleteHoz1", name,
                        {{"DeleteHozTeplics", goes.Teplics},
                         {"DeleteHozLinks", goes.Links},
                         {"DeleteHozCalcs", goes.Calcs}},
                        "DeleteHozStays");
}

THozDependents ReadCultureDependents(TDataSet &ds, const QString &key)
{
    Sql::SelectCultureDependents(ds, key);
    // Here the columns are levels, micro levels, links and calculations; Teplics stays 0.
    return ReadCounts(ds, {&THozDependents::Levels, &THozDependents::Micros,
                           &THozDependents::Links, &THozDependents::Calcs});
}

QString CultureDeleteQuestion(const QString &name, const THozDependents &goes)
{
    return GoesQuestion("DeleteCulture1", name,
                        {{"DeleteCultureLevels", goes.Levels},
                         {"DeleteCultureMicros", goes.Micros},
                         {"DeleteHozLinks", goes.Links},
                         {"DeleteHozCalcs", goes.Calcs}},
                        "DeleteCultureStays");
}

QString CheckCultureList(const QList<TCultureRow> &rows, const QStringList &storedNames)
{
    // stored holds the name key of every stored culture, ones marked deleted included, because the
    // caller takes the names from the data set and not from the grid.
    QSet<QString> stored, added;
    for (const QString &name : storedNames)
        stored.insert(Sql::NameKey(name));
    int n = 0;
    for (const TCultureRow &row : rows) {
        if (row.Deleted)
            continue;
        // n counts only rows not marked deleted, so with [stored A, deleted B, new without a name]
        // the third row is reported as row 2.
        ++n;
        if (row.Name.trimmed().isEmpty())
            return GetMessageText(QStringLiteral("InputCultureName")) + QStringLiteral(" (")
                   + GetMessageText(QStringLiteral("Row")) + QLatin1Char(' ') + QString::number(n)
                   + QLatin1Char(')');
        // Stored names are never checked against each other; only a new name must be unique.
        if (!row.New)
            continue;
        const QString key = Sql::NameKey(row.Name);
        if (stored.contains(key) || added.contains(key))
            return GetMessageText(QStringLiteral("Culture")) + QStringLiteral(" '") + row.Name
                   + QStringLiteral("' ") + GetMessageText(QStringLiteral("AlreadyExists"));
        added.insert(key);
    }
    return QString();
}

QString CommitFailedText(const QString &name, int row, const QString &engineText)
{
    // A row of 0 or less means the failure came outside any entry, such as at the final commit, so
    // no name is given.
    if (row <= 0)
        return GetMessageText(QStringLiteral("CommitFailed")) + QLatin1Char('\r') + engineText;
    return GetMessageText(QStringLiteral("CommitFailed")) + QLatin1Char('\r') + QLatin1Char('"')
           + name + QStringLiteral("\" (") + GetMessageText(QStringLiteral("Row")) + QLatin1Char(' ')
           + QString::number(row) + QStringLiteral("):\r") + engineText;
}
