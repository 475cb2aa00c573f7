/*
 * Data-driven Qt tests for three text helpers. VarToStrComma turns a variant into text with points
 * replaced by commas. ExtractNameTail and ExtractDirHead split a path at its last slash.
 * RecordDateText turns a typed day.month.year into dd.MM.yyyy, or into empty text when the date is
 * impossible or outside 01.01.1900 to 31.12.2099. Each _data method fills a table, and its test
 * method fetches one row per run.
 */
#include <QtTest>

#include "frame/SharedUtils.h"

class TestSharedUtils : public QObject
{
    Q_OBJECT
private slots:
    void varToStrComma_data();
    void varToStrComma();
    void pathParts_data();
    void pathParts();
    void recordDates_data();
    void recordDates();
};

void TestSharedUtils::varToStrComma_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // A string and a double both come out with a comma, and "1.2.3" has every point replaced, so
    // the text is not parsed as a number first.
    QTest::newRow("typed with a point") << QVariant(QStringLiteral("12.5")) << "12,5";
    QTest::newRow("empty cell") << QVariant(QString()) << "";
    // A null variant and an empty string both give empty text.
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("every point") << QVariant(QStringLiteral("1.2.3")) << "1,2,3";
    QTest::newRow("number") << QVariant(0.25) << "0,25";
    QTest::newRow("integer") << QVariant(7) << "7";
}

void TestSharedUtils::varToStrComma()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(VarToStrComma(value), text);
}

void TestSharedUtils::pathParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("nameTail");
    QTest::addColumn<QString>("dirHead");
    QTest::newRow("file in folder") << "/opt/Prog/Language/Eng.lng" << "Eng.lng" << "/opt/Prog/Language";
    // With no slash, both helpers return the name whole, so the head of a bare name is the name
    // and not empty.
    QTest::newRow("bare name") << "Eng.lng" << "Eng.lng" << "Eng.lng";
    // A trailing slash leaves an empty last part: the tail falls back to the whole path, while the
    // head drops only that slash.
    QTest::newRow("trailing slash") << "/opt/Prog/" << "/opt/Prog/" << "/opt/Prog";
    // A file directly under the root has an empty head, not "/".
    QTest::newRow("in the root") << "/app" << "app" << "";
}

void TestSharedUtils::pathParts()
{
    QFETCH(QString, path);
    QFETCH(QString, nameTail);
    QFETCH(QString, dirHead);
    QCOMPARE(ExtractNameTail(path), nameTail);
    QCOMPARE(ExtractDirHead(path), dirHead);
}

void TestSharedUtils::recordDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("date"); // empty: no date
    QTest::newRow("a day") << "15.06.2024" << "15.06.2024";
    // Day and month are padded to two digits.
    QTest::newRow("one digit for day and month") << "1.2.2024" << "01.02.2024";
    QTest::newRow("blanks around") << " 15.06.2024 " << "15.06.2024";
    QTest::newRow("29 February of a leap year") << "29.02.2024" << "29.02.2024";
    QTest::newRow("29 February of another year") << "29.02.2023" << "";
    QTest::newRow("31 April") << "31.04.2024" << "";
    QTest::newRow("month 13") << "01.13.2024" << "";
    QTest::newRow("the first day") << "01.01.1900" << "01.01.1900";
    // The boundary days on both ends are accepted, and their neighbours outside the range give
    // empty text.
    QTest::newRow("the day before") << "31.12.1899" << "";
    QTest::newRow("the last day") << "31.12.2099" << "31.12.2099";
    QTest::newRow("the day after") << "01.01.2100" << "";
    // Only a four-digit year is taken.
    QTest::newRow("a year of two digits") << "15.06.24" << "";
    QTest::newRow("an empty field") << ".." << "";
    QTest::newRow("letters") << "ab.cd.efgh" << "";
}

void TestSharedUtils::recordDates()
{
    QFETCH(QString, typed);
    // QTEST compares with the "date" column of the current row, without a separate QFETCH.
    QTEST(RecordDateText(typed), "date");
}

// QTEST_APPLESS_MAIN runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestSharedUtils)
#include "TestSharedUtils.moc"
