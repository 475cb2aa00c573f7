/*
 * Checks the fertilizer rules of Fert as free functions, with no window. It covers CleanCell for
 * each column, the tank and unit code-to-text converters, SameValue, KindOf with KindColor, the
 * messages from CheckRow, and the statement values from InsertValues and UpdateChanges. Each test
 * row is built by the Row helper from a short "column=text" spec, so a case states only the cells
 * it sets. Each data-driven slot pairs with a _data table that lists its cases.
 */
#include <QtTest>

#include "refdata/FertSet.h"

// The fertilizer set's rules without the window: cleaning, codes, the six composition rules and
// the statement values.
class TestFertSet : public QObject
{
    Q_OBJECT
private slots:
    void cleaning_data();
    void cleaning();
    void codes();
    void sameValue();
    void kinds_data();
    void kinds();
    void compositionRules_data();
    void compositionRules();
    void statementValues();
};

namespace {

// A row of 26 texts from "column=text;..."; the unit "%" unless given.
QStringList Row(const QString &spec)
{
    // The row holds Fert::kColumns + 1 empty texts, so indices 0 to kColumns are all valid and a
    // spec's column number indexes the list directly.
    QStringList row;
    for (int c = 0; c <= Fert::kColumns; ++c)
        row << QString();
    // The unit and tank defaults are set before the spec is applied, so a spec such as "11=ммоли"
    // replaces the default unit.
    row[colEdin] = QStringLiteral("%");
    row[colBak] = QStringLiteral("авто");
    for (const QString &cell : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = cell.indexOf(QLatin1Char('='));
        // Text before '=' is the column and the rest is the cell, so "3=" sets column 3 to an
        // empty text.
        row[cell.left(eq).toInt()] = cell.mid(eq + 1);
    }
    return row;
}

} // namespace

void TestFertSet::cleaning_data()
{
    // Each case gives a column, the text typed into it, and what CleanCell keeps. Separators leave
    // names. Numbers read with a point or a comma and come back with a comma. Zero, negative and
    // non-numeric values empty a numeric cell.
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("separators out of a short name") << 2 << "1#2$3" << "123";
    QTest::newRow("two # signs") << 2 << "KNO3 ##A" << "KNO3 A";
    QTest::newRow("@ out of a full name") << 3 << "Calcium @ nitrate" << "Calcium  nitrate";
    QTest::newRow("a name keeps its quote") << 2 << "Mg 'tv'" << "Mg 'tv'";
    QTest::newRow("0 empties") << 13 << "0" << "";
    QTest::newRow("-5 empties") << 9 << "-5" << "";
    QTest::newRow("abc empties") << 4 << "abc" << "";
    QTest::newRow("point read as comma") << 13 << "1.5" << "1,5";
    QTest::newRow("comma") << 13 << "1,5" << "1,5";
    QTest::newRow("blanks around a number") << 13 << " 1.5 " << "1,5";
    QTest::newRow("percent capped") << 5 << "150" << "100";
    QTest::newRow("element capped") << 17 << "250" << "100";
    QTest::newRow("micro element capped") << 25 << "100,5" << "100";
    // Column 12 keeps only the marker 1 for any positive value, so 0,3 becomes 1.
    QTest::newRow("HCO3 marker") << 12 << "0,3" << "1";
    QTest::newRow("priority capped") << 8 << "15" << "10";
    // Price keeps two decimals: 12,3456 becomes 12,35.
    QTest::newRow("price to kopecks") << 9 << "12,3456" << "12,35";
    // Halves round to even, so 0,125 becomes 0,12 rather than 0,13.
    QTest::newRow("price half to even") << 9 << "0,125" << "0,12";
    QTest::newRow("massa uncapped") << 4 << "5000" << "5000";
    QTest::newRow("density uncapped") << 6 << "1.37" << "1,37";
    QTest::newRow("empty stays empty") << 7 << "" << "";
    QTest::newRow("unit column untouched") << 11 << "ммоли" << "ммоли";
}

void TestFertSet::cleaning()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    // QTEST compares the cleaned text with the case's "kept" column.
    QTEST(Fert::CleanCell(col, typed), "kept");
}

void TestFertSet::codes()
{
    using namespace Fert;
    // Tank codes 1 and 2 map to A and Б in both directions. Any other code reads as "авто", and
    // any other text, including a Latin B, writes as 0.
    QCOMPARE(BakCodeToText("1"), QStringLiteral("A"));
    QCOMPARE(BakCodeToText("2"), QStringLiteral("Б"));
    for (const char *other : {"0", "", "5"})
        QCOMPARE(BakCodeToText(QLatin1String(other)), QStringLiteral("авто"));
    QCOMPARE(BakTextToCode(QStringLiteral("A")), QStringLiteral("1"));
    QCOMPARE(BakTextToCode(QStringLiteral("Б")), QStringLiteral("2"));
    QCOMPARE(BakTextToCode(QStringLiteral("B")), QStringLiteral("0")); // Latin B is no tank
    QCOMPARE(BakTextToCode(QStringLiteral("авто")), QStringLiteral("0"));
    // Unit code 1 reads as mmol and any other code as %. Writing % always gives 2, whatever code
    // was read.
    QCOMPARE(EdinCodeToText("1"), QStringLiteral("ммоли"));
    QCOMPARE(EdinCodeToText(""), QStringLiteral("%"));
    QCOMPARE(EdinCodeToText("2"), QStringLiteral("%"));
    QCOMPARE(EdinTextToCode(QStringLiteral("ммоли")), QStringLiteral("1"));
    QCOMPARE(EdinTextToCode(QStringLiteral("%")), QStringLiteral("2"));
}

void TestFertSet::sameValue()
{
    // Numbers compare by value across comma, point and trailing zeros. Empty equals only empty,
    // and plain text compares case-sensitively.
    QVERIFY(Fert::SameValue("1,5", "1,50"));
    QVERIFY(Fert::SameValue("1.5", "1,5"));
    QVERIFY(Fert::SameValue("", ""));
    QVERIFY(!Fert::SameValue("", "0"));
    QVERIFY(!Fert::SameValue("KNO3", "kno3"));
}

void TestFertSet::kinds_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("colour");
    // With the HCO3 marker set, the row is an acid even though column 13 also has a value.
    QTest::newRow("acid") << "12=1;13=22,2" << int(Fert::kindAcid) << QColor(0xFE, 0xFE, 0xFE);
    // A macro value plus a micro value makes a complex fertilizer. A single group makes a simple
    // macro or micro fertilizer.
    QTest::newRow("complex") << "13=10;20=1" << int(Fert::kindComplex) << QColor(0xF3, 0xFF, 0xF3);
    QTest::newRow("simple macro") << "17=1" << int(Fert::kindMacro) << QColor(0xF3, 0xF3, 0xFF);
    QTest::newRow("simple micro") << "25=39,7" << int(Fert::kindMicro) << QColor(0xFF, 0xF3, 0xF3);
    // A row with only a price has no kind, and its colour is a default-constructed QColor.
    QTest::newRow("none") << "9=40" << int(Fert::kindNone) << QColor();
}

void TestFertSet::kinds()
{
    QFETCH(QString, row);
    // Row supplies the default unit % and tank "авто", so only the composition cells decide the
    // kind.
    const Fert::Kind kind = Fert::KindOf(Row(row));
    QTEST(int(kind), "kind");
    QTEST(Fert::KindColor(kind), "colour");
}

void TestFertSet::compositionRules_data()
{
    // Each message is CheckRow's text followed by where to correct it. A row that passes gives an
    // empty text. The numbered cases each break one rule.
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("message"); // '\r' as '|'
    QTest::newRow("1 no short name") << "13=1" << "Введите краткое название удобрения|\"Общие данные\", строка 4";
    QTest::newRow("2 only a price") << "2=Соль;9=40" << "Задайте состав удобрения Соль|\"Состав\", строка 4";
    QTest::newRow("3 acid with micro") << "2=Кислота;12=1;20=0,5"
                                       << "Кислота: Cостав задан неверно (HCO3)|\"Состав\", строка 4";
    // This row lacks a mass too, yet the micro rule is reported, so CheckRow tests it before the
    // mass rule.
    QTest::newRow("4 micro in mmol, before the mass rule")
        << "2=Хелат;11=ммоли;20=6" << "Хелат: Удобрение содержит микроэлементы, а потому не может быть введено в ммолях|\"Состав\", строка 4";
    QTest::newRow("5 mmol without mass") << "2=KNO3;11=ммоли;13=1;17=1"
                                         << "Введите массу 1 ммоль удобрения KNO3|\"Характеристики\", строка 4";
    QTest::newRow("6 percent with mass") << "2=Селитра;4=164;13=14,4"
                                         << "Селитра: Состав удобрения введен в процентах, характеристика \"Масса\" не требуется.|\"Характеристики\", строка 4";
    QTest::newRow("a salt in mmol passes") << "2=KNO3;11=ммоли;4=101,1;13=1;17=1" << "";
    QTest::newRow("an acid in percent passes") << "2=HNO3;5=60;6=1,37;12=1;13=22,2" << "";
    QTest::newRow("a chelate in percent passes") << "2=Fe;20=6" << "";
}

void TestFertSet::compositionRules()
{
    QFETCH(QString, row);
    QFETCH(QString, message);
    // The 4 passed to CheckRow shows up in each message as "строка 4".
    QCOMPARE(Fert::CheckRow(Row(row), 4), QString(message).replace(QLatin1Char('|'), QLatin1Char('\r')));
}

void TestFertSet::statementValues()
{
    const QStringList row = Row("1=7;2=HNO3;3=;5=60;6=1,37;9=12,5;10=Б;12=1;13=22,2");
    // The 22 values are columns 4 through 25 in order, value i coming from column i+4.
    const QStringList values = Fert::InsertValues(row);
    QCOMPARE(values.size(), 22);
    // Column 3 (name) is not among the values. Tank Б and unit % come out as their codes, 2 and 2.
    QCOMPARE(values.mid(0, 8), (QStringList{"", "60", "1,37", "", "", "12,5", "2", "2"}));
    QCOMPARE(values.mid(8, 2), (QStringList{"1", "22,2"}));

    // Marks are indexed by column. Only columns 5, 9 and 10 count as changed.
    QVector<int> marks(27, 0);
    marks[9] = 1;
    marks[10] = 1;
    marks[5] = 1;
    // Changes come in column order, not in the order marked. The emptied percent gives an empty
    // value, and tank A is written as its code 1.
    const Sql::TChanges changes = Fert::UpdateChanges(Row("5=;9=12,5;10=A"), marks);
    QCOMPARE(changes, (Sql::TChanges{{"percent", ""}, {"price", "12,5"}, {"bak", "1"}}));
}

QTEST_MAIN(TestFertSet)
#include "TestFertSet.moc"
