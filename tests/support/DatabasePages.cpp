#include "tests/support/DatabasePages.h"

#include <QFile>
#include <QtEndian>

#include "frame/Database.h"
#include "tests/support/TempDatabase.h"

namespace {

// The page layout of the database file (on-disk structure 12, Firebird 3): every page starts with
// its type; the header page (page 0) holds the page size at byte 16; a data page holds the number
// of its table at byte 20, the number of its records at byte 22 and its record index from byte 24
// on. A table is given its pages in runs, so its last pages may still be empty.
constexpr int kPageSizeAt = 16;
constexpr char kDataPage = 5;
constexpr char kIndexPage = 7;
constexpr int kTableAt = 20;
constexpr int kRecordsAt = 22;
constexpr int kRecordIndexAt = 24;

// The table's number as the engine files its pages under.
int TableNumber(const QString &file, const QString &table)
{
    TDatabase db(QStringLiteral("DatabasePages"));
    db.SetDBName(file);
    db.Open();
    const QList<QStringList> rows = SelectRows(
        db, QStringLiteral("select rdb$relation_id from rdb$relations where rdb$relation_name = '%1'")
                .arg(table.toUpper()));
    db.Close();
    return rows.size() == 1 ? rows.at(0).at(0).toInt() : -1;
}

} // namespace

QList<qint64> DataPages(const QString &file, const QString &table)
{
    QList<qint64> pages;
    const int number = TableNumber(file, table);
    QFile database(file);
    if (number < 0 || !database.open(QIODevice::ReadOnly))
        return pages;
    const QByteArray bytes = database.readAll();
    if (bytes.size() < kPageSizeAt + 2)
        return pages;
    const qint64 pageSize = qFromLittleEndian<quint16>(bytes.constData() + kPageSizeAt);
    for (qint64 page = 1; pageSize > 0 && (page + 1) * pageSize <= bytes.size(); ++page) {
        const char *start = bytes.constData() + page * pageSize;
        if (start[0] == kDataPage && qFromLittleEndian<quint16>(start + kTableAt) == number
            && qFromLittleEndian<quint16>(start + kRecordsAt) > 0)
            pages << page;
    }
    return pages;
}

bool DamageLastDataPage(const QString &file, const QString &table, PageDamage damage)
{
    const QList<qint64> pages = DataPages(file, table);
    QFile database(file);
    if (pages.size() < 2 || !database.open(QIODevice::ReadWrite))
        return false;
    const QByteArray header = database.read(kPageSizeAt + 2);
    const qint64 pageSize = qFromLittleEndian<quint16>(header.constData() + kPageSizeAt);
    const qint64 at = pages.last() * pageSize;
    if (damage == PageDamage::TypeChanged) {
        database.seek(at);
        return database.write(QByteArray(1, kIndexPage)) == 1;
    }
    QByteArray garbage(int(pageSize - kRecordIndexAt), '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7 + 13) & 0xFF);
    database.seek(at + kRecordIndexAt);
    return database.write(garbage) == garbage.size();
}
