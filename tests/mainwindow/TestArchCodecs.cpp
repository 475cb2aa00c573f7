// The packed columns of saved calculations: what is written reads back as it was shown.
#include <QtTest>

#include "mainwindow/ArchCodecs.h"

// Registering TCellGroup and TTankRow as metatypes lets the data functions below hold
// QList<TCellGroup> and QList<TTankRow> columns, and lets QFETCH read them back.
Q_DECLARE_METATYPE(TCellGroup)
Q_DECLARE_METATYPE(TTankRow)

namespace {

// Builds the groups a read is expected to give. Texts are numbered from cell 2, so {"a", "b"}
// becomes {2, "a"}, {3, "b"}.
QList<TCellGroup> Groups(const QStringList &cells)
{
    QList<TCellGroup> groups;
    for (int i = 0; i < cells.size(); ++i)
        groups.append(TCellGroup{i + 2, cells.at(i)});
    return groups;
}

// Appends blank rows up to kTankGridRows, the shape the tank reader is expected to return. A list
// already that long or longer is left as it is.
QList<TTankRow> Padded(QList<TTankRow> rows)
{
    while (rows.size() < kTankGridRows)
        rows.append(TTankRow());
    return rows;
}

} // namespace

class TestArchCodecs : public QObject
{
    Q_OBJECT
private slots:
    void cellListRoundTrip_data();
    void cellListRoundTrip();
    void waterListGivesTheEcToItsOwnCell();
    void cellListReaderDropsWhatIsNoCell_data();
    void cellListReaderDropsWhatIsNoCell();
    void tankListRoundTrip_data();
    void tankListRoundTrip();
    void tankListReaderKeepsOnlyNamedGroups_data();
    void tankListReaderKeepsOnlyNamedGroups();
};

void TestArchCodecs::cellListRoundTrip_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("packed");
    // Each cell is packed as '#', its text and '$'. An empty cell still leaves "#$", so the number
    // of cells survives the round trip.
    QTest::newRow("targets with an empty cell")
        << QStringList{"1", "12,5", "1,5", "2", "", "8", "5", "2"}
        << "#1$#12,5$#1,5$#2$#$#8$#5$#2$";
    QTest::newRow("all empty") << QStringList{"", "", "", "", "", ""} << "#$#$#$#$#$#$";
    QTest::newRow("first and last empty")
        << QStringList{"", "0,05", "0,3", "0,03", "0,5", ""} << "#$#0,05$#0,3$#0,03$#0,5$#$";
    QTest::newRow("texts with blanks and Cyrillic")
        << QStringList{"1 000", "нет", " 2 "} << "#1 000$#нет$# 2 $";
}

void TestArchCodecs::cellListRoundTrip()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, packed);
    QCOMPARE(WriteCellList(cells), packed);
    // The reader's second argument is the number of the last cell to fill: n texts start at cell 2
    // and end at cell n + 1.
    QCOMPARE(ReadCellList(packed, int(cells.size()) + 1), Groups(cells));
}

void TestArchCodecs::waterListGivesTheEcToItsOwnCell()
{
    const QStringList water{"0,5", "", "0,1", "0,2", "", "0,3", "1,2", "0,6"};
    const QString packed = WriteCellList(water + QStringList{"0,45"});
    QString ec = "old";
    bool found = false;
    // Nine groups are read with last cell 9. The first eight fill cells 2 to 9, and the group
    // after the last cell goes to the EC text with found set.
    QCOMPARE(ReadCellList(packed, 9, &ec, &found), Groups(water));
    QVERIFY(found);
    QCOMPARE(ec, "0,45");

    // Without a ninth group the EC cell is not touched.
    ec = "old";
    // found is still true from the read above and must come back false, so the reader clears it
    // itself rather than only setting it.
    QCOMPARE(ReadCellList(WriteCellList(water), 9, &ec, &found), Groups(water));
    QVERIFY(!found);
    QCOMPARE(ec, "old");

    // An empty ninth group is an empty EC.
    QCOMPARE(ReadCellList(WriteCellList(water + QStringList{""}), 9, &ec, &found), Groups(water));
    QVERIFY(found);
    QCOMPARE(ec, "");
}

void TestArchCodecs::cellListReaderDropsWhatIsNoCell_data()
{
    QTest::addColumn<QString>("packed");
    QTest::addColumn<QList<TCellGroup>>("groups");
    QTest::newRow("empty text") << "" << QList<TCellGroup>{};
    // Text before the first '#' belongs to no group and is skipped.
    QTest::newRow("text before the first group")
        << "x$#1$#2$" << QList<TCellGroup>{{2, "1"}, {3, "2"}};
    QTest::newRow("more groups than cells")
        << "#1$#2$#3$#4$" << QList<TCellGroup>{{2, "1"}, {3, "2"}};
    // A '#' starts a new group and moves on to the next cell even when the previous group never
    // closed. So "1" is lost and "2" lands in cell 3, not cell 2.
    QTest::newRow("groups counted by #") << "#1#2$" << QList<TCellGroup>{{3, "2"}};
}

void TestArchCodecs::cellListReaderDropsWhatIsNoCell()
{
    QFETCH(QString, packed);
    QFETCH(QList<TCellGroup>, groups);
    QCOMPARE(ReadCellList(packed, 3), groups);
}

void TestArchCodecs::tankListRoundTrip_data()
{
    QTest::addColumn<QList<TTankRow>>("shown");
    QTest::addColumn<QString>("packed");
    QTest::addColumn<QList<TTankRow>>("loaded");

    const QList<TTankRow> two{{"KNO3", "12,5 кг"}, {"ОЭДФ", "0,8 кг"}};
    // An empty tank packs to nothing at all and reads back as a full grid of blank rows.
    QTest::newRow("empty tank") << Padded({}) << "" << Padded({});
    QTest::newRow("padding rows are not kept")
        << Padded(two) << "#KNO3@12,5 кг$#ОЭДФ@0,8 кг$" << Padded(two);

    QList<TTankRow> eight;
    for (int i = 1; i <= 8; ++i)
        eight.append(TTankRow{QStringLiteral("Удобрение %1").arg(i), QStringLiteral("%1,5 л").arg(i)});
    QTest::newRow("exactly eight") << eight << WriteTankList(eight) << eight;

    QList<TTankRow> ten = eight;
    ten.append(TTankRow{"Сульфат магния", "3 кг"});
    ten.append(TTankRow{"Хелат Fe 13%", "0,25 кг"});
    // Rows past the grid's size are cut neither when written nor when read.
    QTest::newRow("ten rows stay ten")
        << ten
        << "#Удобрение 1@1,5 л$#Удобрение 2@2,5 л$#Удобрение 3@3,5 л$#Удобрение 4@4,5 л$"
           "#Удобрение 5@5,5 л$#Удобрение 6@6,5 л$#Удобрение 7@7,5 л$#Удобрение 8@8,5 л$"
           "#Сульфат магния@3 кг$#Хелат Fe 13%@0,25 кг$"
        << ten;

    // A row needs a name to be written. An empty amount still gives "@" followed directly by "$".
    QTest::newRow("a row without a name is dropped, one without an amount kept")
        << QList<TTankRow>{{"A", "1 кг"}, {"", "2 кг"}, {"C", ""}, {"D", "4 кг"}}
        << "#A@1 кг$#C@$#D@4 кг$" << Padded({{"A", "1 кг"}, {"C", ""}, {"D", "4 кг"}});
    // The three separator signs are taken out of an amount when it is written, so the rest of the
    // text joins up. An amount made only of them becomes empty, while the row itself stays.
    QTest::newRow("separators in an amount are left out")
        << QList<TTankRow>{{"KNO3", "1,4 kg$#Evil@9"}, {"MKP", "@#$"}, {"ОЭДФ", "0,8 кг"}}
        << "#KNO3@1,4 kgEvil9$#MKP@$#ОЭДФ@0,8 кг$"
        << Padded({{"KNO3", "1,4 kgEvil9"}, {"MKP", ""}, {"ОЭДФ", "0,8 кг"}});
    QTest::newRow("blanks kept inside and around")
        << QList<TTankRow>{{" Калий азотнокислый ", " 12,5  кг "}}
        << "# Калий азотнокислый @ 12,5  кг $"
        << Padded({{" Калий азотнокислый ", " 12,5  кг "}});
}

void TestArchCodecs::tankListRoundTrip()
{
    QFETCH(QList<TTankRow>, shown);
    QFETCH(QString, packed);
    QFETCH(QList<TTankRow>, loaded);
    // Writing and reading are checked apart. The packed text must match exactly, and the read list
    // may differ from the shown one by dropped rows and padding.
    QCOMPARE(WriteTankList(shown), packed);
    QCOMPARE(ReadTankList(packed), loaded);
}

void TestArchCodecs::tankListReaderKeepsOnlyNamedGroups_data()
{
    QTest::addColumn<QString>("packed");
    QTest::addColumn<QList<TTankRow>>("loaded");
    QTest::newRow("empty name") << "#@1 кг$#B@2 кг$" << Padded({{"B", "2 кг"}});
    QTest::newRow("empty amount") << "#A@$#B@2 кг$" << Padded({{"A", ""}, {"B", "2 кг"}});
    // A group with no '@' is dropped whole and does not pick up the amount of the group before it.
    QTest::newRow("group without amount takes none from before")
        << "#A@1 кг$#B$" << Padded({{"A", "1 кг"}});
    // A last group with no closing '$' is dropped.
    QTest::newRow("unfinished group") << "#A@1 кг$#B@2" << Padded({{"A", "1 кг"}});
}

void TestArchCodecs::tankListReaderKeepsOnlyNamedGroups()
{
    QFETCH(QString, packed);
    QFETCH(QList<TTankRow>, loaded);
    QCOMPARE(ReadTankList(packed), loaded);
}

// The codecs need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestArchCodecs)
#include "TestArchCodecs.moc"
