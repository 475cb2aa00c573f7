/*
 * Exercises TDBWork, the change list of the tables window, through its public calls only. Each
 * record is written as a line of text, "kind row field col old new", which Add parses and Show
 * prints back, so expected lists compare as plain strings. The cases cover how texts are cut to
 * their length, how TakeRowChange together with DeleteItem hands out the newest change of each
 * column of a row, how RowChanges groups the same records without changing the list, how records
 * are removed from the end or the middle, and what ClearList and InitList reset. Every case calls
 * InitList first, except the one that checks what a list does without it.
 */
#include <QtTest>

#include "refdata/dbwork.h"

// The change list of the tables window.
class TestDBWork : public QObject
{
    Q_OBJECT
private slots:
    void textsAreCutToTheirCapacity_data();
    void textsAreCutToTheirCapacity();
    void takeRowChangeHandsOutTheNewestChangeOfEachColumn_data();
    void takeRowChangeHandsOutTheNewestChangeOfEachColumn();
    void rowChangesGroupAsTakeRowChangeHandsOut_data();
    void rowChangesGroupAsTakeRowChangeHandsOut();
    void rowChangesOfALongListMatchTakeRowChange();
    void lastItemAndDeleteItemUndoFromTheEnd();
    void clearList_data();
    void clearList();
    void listWithoutHeadRecordsNothing();
};

namespace {

// A record written "kind row field col old new", blanks between; "-" for an empty text.
void Add(TDBWork &work, const QString &record)
{
    // The record is split on single blanks, so a field name or value cannot itself hold a blank.
    // "-" becomes an empty QString so that an empty text can be written; the kind goes through
    // uchar.
    const QStringList f = record.split(QLatin1Char(' '));
    auto text = [](const QString &t) { return t == QLatin1String("-") ? QString() : t; };
    work.AddChange(uchar(f[0].toInt()), f[1].toInt(), text(f[2]), f[3].toInt(), text(f[4]),
                   text(f[5]));
}

// Prints the same six-part format that Add reads, so an item compares directly with the record
// that made it. A null pointer prints as "null" rather than failing.
QString Show(const TDBWorkItem *item)
{
    if (!item)
        return QStringLiteral("null");
    auto text = [](const QString &t) { return t.isEmpty() ? QStringLiteral("-") : t; };
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(item->ChangeKind).arg(item->GridRow).arg(text(item->FieldName)).arg(item->GridCol)
        .arg(text(item->OldValue), text(item->NewValue));
}

// The records in the list's own order, which is the order they were added.
QStringList Records(const TDBWork &work)
{
    QStringList records;
    for (const TDBWorkItem &item : work.Items())
        records << Show(&item);
    return records;
}

} // namespace

void TestDBWork::textsAreCutToTheirCapacity_data()
{
    QTest::addColumn<int>("fieldLength");
    QTest::addColumn<int>("valueLength");
    QTest::addColumn<int>("fieldKept");
    QTest::addColumn<int>("valueKept");
    // Worked example: the "longer" row gives a 25-letter field and 45-letter values, and expects
    // 20 and 40 to be kept. So the field holds at most 20 letters and each value at most 40.
    QTest::newRow("within") << 20 << 40 << 20 << 40;
    QTest::newRow("longer") << 25 << 45 << 20 << 40;
    QTest::newRow("empty") << 0 << 0 << 0 << 0;
}

void TestDBWork::textsAreCutToTheirCapacity()
{
    QFETCH(int, fieldLength);
    QFETCH(int, valueLength);
    // Cyrillic letters count one each, as in the database's code page.
    const QString field = QString(fieldLength, QChar(0x0416));
    const QString oldValue = QStringLiteral("ж").repeated(valueLength);
    const QString newValue = QString(valueLength, QLatin1Char('7'));
    TDBWork work;
    work.InitList();
    // A negative grid row is accepted and stored unchanged; the other cases use negative rows for
    // rows that are not yet stored.
    work.AddChange(1, -3, field, 5, oldValue, newValue);
    const TDBWorkItem *item = work.LastItem();
    QVERIFY(item);
    QTEST(int(item->FieldName.size()), "fieldKept");
    QTEST(int(item->OldValue.size()), "valueKept");
    QTEST(int(item->NewValue.size()), "valueKept");
    QCOMPARE(item->OldValue, oldValue.left(40));
    QCOMPARE(item->GridRow, -3);

    // The scratch old value is cut at 40 as well: 50 x's followed by y's come back as the first 40
    // x's only.
    work.SetOldValue(QString(50, QLatin1Char('x')) + QString(valueLength, QLatin1Char('y')));
    QCOMPARE(work.GetOldValue(), QString(40, QLatin1Char('x')));
}

void TestDBWork::takeRowChangeHandsOutTheNewestChangeOfEachColumn_data()
{
    QTest::addColumn<QStringList>("records"); // oldest first
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("handedOut"); // each taken and then deleted, until null
    QTest::addColumn<QStringList>("left");

    // Column P changes twice. Only the newest P record (2 to 3) is handed out, and it comes before
    // S. The older P record (1 to 2) is neither handed out nor left in the list, so the walk drops
    // changes that a newer change of the same column supersedes.
    QTest::newRow("two columns, one changed twice")
        << QStringList{"1 3 P 5 1 2", "1 3 S 6 7 8", "1 3 P 5 2 3"} << 3
        << QStringList{"1 3 P 5 2 3", "1 3 S 6 7 8"} << QStringList{};
    // Rows -2 and 2 are separate keys: asking for row 2 takes only its own record, and the -2
    // record stays.
    QTest::newRow("unstored row is another row")
        << QStringList{"1 -2 K 9 - 4", "1 2 K 9 5 6"} << 2 << QStringList{"1 2 K 9 5 6"}
        << QStringList{"1 -2 K 9 - 4"};
    QTest::newRow("stored row asked as unstored")
        << QStringList{"1 -2 K 9 - 4", "1 2 K 9 5 6"} << -2 << QStringList{"1 -2 K 9 - 4"}
        << QStringList{"1 2 K 9 5 6"};
    // Asking for row 7, which has no records, hands out nothing and leaves the list untouched,
    // including the kind-0 record of row 4.
    QTest::newRow("row without records")
        << QStringList{"1 1 P 5 1 2", "0 4 - 0 - -"} << 7 << QStringList{}
        << QStringList{"1 1 P 5 1 2", "0 4 - 0 - -"};
    // The order goes from the newest change backwards: NO3, the last record added, comes before P.
    // The row-4 record that sits between them stays in the list.
    QTest::newRow("other rows between stay")
        << QStringList{"1 3 P 5 1 2", "1 4 P 5 1 9", "1 3 P 5 2 3", "1 3 NO3 4 - 1"} << 3
        << QStringList{"1 3 NO3 4 - 1", "1 3 P 5 2 3"} << QStringList{"1 4 P 5 1 9"};
}

void TestDBWork::takeRowChangeHandsOutTheNewestChangeOfEachColumn()
{
    QFETCH(QStringList, records);
    QFETCH(int, row);
    TDBWork work;
    work.InitList();
    for (const QString &record : records)
        Add(work, record);
    QStringList handedOut;
    // The walk ends when TakeRowChange returns null for the row.
    while (TDBWorkItem *item = work.TakeRowChange(row)) {
        handedOut << Show(item);
        work.DeleteItem(item);
        // DeleteItem takes the pointer by reference and sets it to null.
        QVERIFY(!item);
        // Guards against an endless loop: TakeRowChange could otherwise keep handing out the same
        // item.
        QVERIFY(handedOut.size() <= records.size());
    }
    QTEST(handedOut, "handedOut");
    QTEST(Records(work), "left");
}

void TestDBWork::rowChangesGroupAsTakeRowChangeHandsOut_data()
{
    takeRowChangeHandsOutTheNewestChangeOfEachColumn_data();
}

void TestDBWork::rowChangesGroupAsTakeRowChangeHandsOut()
{
    QFETCH(QStringList, records);
    QFETCH(int, row);
    TDBWork work;
    work.InitList();
    for (const QString &record : records)
        Add(work, record);
    const QHash<int, QList<const TDBWorkItem *>> rows = work.RowChanges();
    QStringList handedOut;
    for (const TDBWorkItem *item : rows.value(row))
        handedOut << Show(item);
    QTEST(handedOut, "handedOut");
    // A row without records is missing from the hash entirely, not stored with an empty list.
    QVERIFY(!rows.contains(row) || !rows.value(row).isEmpty());
    QCOMPARE(Records(work), records); // the list stays as it is
}

// Many rows, columns and repeated edits in a random order: every row is handed out as the walk
// of TakeRowChange and DeleteItem hands it out.
void TestDBWork::rowChangesOfALongListMatchTakeRowChange()
{
    // A fixed seed makes the random list the same on every run.
    QRandomGenerator random(25);
    TDBWork work;
    work.InitList();
    for (int i = 0; i < 2000; ++i) {
        // Rows fall in 1..59, and about one in four is negated so that unstored rows are mixed in.
        const int row = int(random.bounded(1, 60)) * (random.bounded(4) == 0 ? -1 : 1);
        const int col = int(random.bounded(0, 12));
        // Only column 0 draws its kind at random (0 or 1); every other column is recorded with
        // kind 1.
        work.AddChange(uchar(col == 0 ? random.bounded(2) : 1), row, QStringLiteral("F%1").arg(col),
                       col, QString::number(i), QString::number(i + 1));
    }
    const QHash<int, QList<const TDBWorkItem *>> rows = work.RowChanges();
    QStringList grouped;
    for (int row = -60; row <= 60; ++row)
        for (const TDBWorkItem *item : rows.value(row))
            grouped << Show(item);

    // The walk runs on a copy, so the grouped result above and the walked result come from the
    // same starting list.
    TDBWork walked = work;
    QStringList taken;
    for (int row = -60; row <= 60; ++row)
        while (TDBWorkItem *item = walked.TakeRowChange(row)) {
            taken << Show(item);
            walked.DeleteItem(item);
        }
    // Every row from -60 to 60 was walked, so each record was either handed out or dropped as
    // superseded.
    QVERIFY(walked.IsEmpty());
    // There are at most 59 × 2 × 12 = 1416 row and column pairs, so more than 500 shows the
    // comparison covers many groups.
    QVERIFY(taken.size() > 500);
    QCOMPARE(grouped, taken);
}

void TestDBWork::lastItemAndDeleteItemUndoFromTheEnd()
{
    TDBWork work;
    work.InitList();
    QCOMPARE(work.LastItem(), nullptr);
    Add(work, "1 -5 - 0 - -");
    Add(work, "1 -5 name_level 3 - Томаты");
    Add(work, "0 2 - 0 - -");
    TDBWorkItem *last = work.LastItem();
    QCOMPARE(Show(last), QStringLiteral("0 2 - 0 - -"));
    work.DeleteItem(last);
    // Deleting through the pointer sets the caller's pointer to null.
    QCOMPARE(last, nullptr);
    QCOMPARE(Show(work.LastItem()), QStringLiteral("1 -5 name_level 3 - Томаты"));
    // A record from the middle may go too; the order of the rest stays.
    TDBWorkItem *first = &const_cast<TDBWorkItem &>(work.Items().front());
    work.DeleteItem(first);
    QCOMPARE(Records(work), QStringList{"1 -5 name_level 3 - Томаты"});
    TDBWorkItem *none = nullptr;
    // Deleting a null pointer does nothing; the one remaining record stays.
    work.DeleteItem(none);
    QCOMPARE(work.Count(), 1);
}

void TestDBWork::clearList_data()
{
    QTest::addColumn<int>("freeHead");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("scratch");
    // The freeHead byte given to ClearList: 1 frees the head, which resets Started and the scratch
    // value. Any other byte, 0 or 2 here, keeps both. Every variant drops all records.
    QTest::newRow("keep head") << 0 << 3 << true << "1,5";
    QTest::newRow("free head") << 1 << 3 << false << "";
    QTest::newRow("free head of an empty list") << 1 << 0 << false << "";
    QTest::newRow("other byte keeps head") << 2 << 1 << true << "1,5";
}

void TestDBWork::clearList()
{
    QFETCH(int, freeHead);
    QFETCH(int, records);
    TDBWork work;
    work.InitList();
    work.SetOldValue(QStringLiteral("1,5"));
    for (int i = 0; i < records; ++i)
        Add(work, QStringLiteral("1 %1 P 5 1 2").arg(i + 1));
    work.ClearList(uchar(freeHead));
    QCOMPARE(work.LastItem(), nullptr);
    QTEST(work.Started(), "started");
    QTEST(work.GetOldValue(), "scratch");
    // InitList after a clear starts again from nothing, and the scratch value is emptied too.
    work.InitList();
    QCOMPARE(work.LastItem(), nullptr);
    QCOMPARE(work.GetOldValue(), QString());
}

void TestDBWork::listWithoutHeadRecordsNothing()
{
    TDBWork work;
    // Without InitList, AddChange records nothing, SetOldValue keeps nothing, and ClearList(1)
    // still runs without error.
    Add(work, "1 1 P 5 1 2");
    work.SetOldValue(QStringLiteral("x"));
    QCOMPARE(work.LastItem(), nullptr);
    QCOMPARE(work.TakeRowChange(1), nullptr);
    QCOMPARE(work.GetOldValue(), QString());
    work.ClearList(1);
    QCOMPARE(work.Count(), 0);
}

QTEST_MAIN(TestDBWork)
#include "TestDBWork.moc"
