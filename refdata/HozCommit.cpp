#include "refdata/HozCommit.h"

#include <QSet>

#include "frame/LangTexts.h"
#include "frame/Statements.h"

void BuildHozStatement(TQuery &q, int state, int col, const THozEntry &entry,
                       const QString &parentKey)
{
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
    QSet<QString> seen;
    for (int i = 0; i < entries.size(); ++i) {
        const THozEntry &entry = entries[i];
        if (entry.State == hsDeleted || entry.Name.isEmpty())
            continue;
        const QString key = col == 3 ? entry.Id : Sql::NameKey(entry.Name);
        if (seen.contains(key))
            return i;
        seen.insert(key);
    }
    return -1;
}

QString CheckCultureList(const QList<TCultureRow> &rows, const QStringList &storedNames)
{
    QSet<QString> stored, added;
    for (const QString &name : storedNames)
        stored.insert(Sql::NameKey(name));
    int n = 0;
    for (const TCultureRow &row : rows) {
        if (row.Deleted)
            continue;
        ++n;
        if (row.Name.trimmed().isEmpty())
            return GetMessageText(QStringLiteral("InputCultureName")) + QStringLiteral(" (")
                   + GetMessageText(QStringLiteral("Row")) + QLatin1Char(' ') + QString::number(n)
                   + QLatin1Char(')');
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
    if (row <= 0)
        return GetMessageText(QStringLiteral("CommitFailed")) + QLatin1Char('\r') + engineText;
    return GetMessageText(QStringLiteral("CommitFailed")) + QLatin1Char('\r') + QLatin1Char('"')
           + name + QStringLiteral("\" (") + GetMessageText(QStringLiteral("Row")) + QLatin1Char(' ')
           + QString::number(row) + QStringLiteral("):\r") + engineText;
}
