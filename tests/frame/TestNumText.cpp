/*
 * Checks the NumText helpers against exact texts and values. RoundTo rounds exact halves to the
 * even neighbour. FloatToStr writes a comma, up to 15 significant digits and exponent form outside
 * a fixed range. TryStrToFloat and IsNumberText accept only the comma form. DisplayText falls back
 * to a placeholder for values that round to zero. Each _data slot fills the rows that QTest then
 * feeds to the slot of the same name through QFETCH, and QTEST_APPLESS_MAIN runs it all without an
 * application object.
 */
#include <QtTest>

#include <cmath>
#include <limits>

#include "frame/NumText.h"

class TestNumText : public QObject
{
    Q_OBJECT
private slots:
    void rounding_data();
    void rounding();
    void writing_data();
    void writing();
    void parsing_data();
    void parsing();
    void everyWrittenNumberParsesBack();
    void growerTyping();
    void display_data();
    void display();
};

void TestNumText::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");
    // 0.125 and 0.375 are exact in binary, so these are true ties: the first goes down to the even
    // 0.12 and the second up to the even 0.38.
    QTest::newRow("half to even down") << 0.125 << 2 << 0.12;
    QTest::newRow("half to even up") << 0.375 << 2 << 0.38;
    QTest::newRow("2.5 at 0 places") << 2.5 << 0 << 2.0;
    QTest::newRow("3.5 at 0 places") << 3.5 << 0 << 4.0;
    // The double nearest 0.15 lies just below it, so this is not a tie and goes down to 0.1, where
    // a tie rule would have given the even 0.2.
    QTest::newRow("0.15 is below half in binary") << 0.15 << 1 << 0.1;
    QTest::newRow("negative half") << -2.5 << 0 << -2.0;
    // At five places 0.000004 is 0.4 of the last place, so it becomes zero, while 0.00001 in the
    // next row is exactly one unit and stays.
    QTest::newRow("tiny to zero") << 0.000004 << 5 << 0.0;
    QTest::newRow("kept at five places") << 0.00001 << 5 << 0.00001;
    // Negative places round left of the point: -1 rounds to tens, so 1234 becomes 1230.
    QTest::newRow("tens") << 1234.0 << -1 << 1230.0;
}

void TestNumText::rounding()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, expected);
    QCOMPARE(RoundTo(value, places), expected);
}

void TestNumText::writing_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("integer") << 1000.0 << "1000";
    QTest::newRow("comma") << 6.2 << "6,2";
    QTest::newRow("no trailing zeros") << 0.5 << "0,5";
    QTest::newRow("negative") << -12.75 << "-12,75";
    // The sum is stored as 0.30000000000000004; at 15 significant digits the tail falls away and
    // the trailing zeros are cut, leaving "0,3".
    QTest::newRow("15 significant digits") << 0.1 + 0.2 << "0,3";
    QTest::newRow("third") << 1.0 / 3.0 << "0,333333333333333";
    // These four rows fix the edges of plain notation at 0.00001 and 999999999999999. Outside them
    // the exponent form uses an uppercase E with no plus sign and no padding.
    QTest::newRow("smallest fixed") << 0.00001 << "0,00001";
    QTest::newRow("below fixed") << 0.0000015 << "1,5E-6";
    QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
    QTest::newRow("above fixed") << 2e20 << "2E20";
}

void TestNumText::writing()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FloatToStr(value), text);
}

void TestNumText::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "1000" << true << 1000.0;
    QTest::newRow("comma") << "1,25" << true << 1.25;
    QTest::newRow("trailing zeros") << "1,50" << true << 1.5;
    QTest::newRow("leading comma") << ",5" << true << 0.5;
    QTest::newRow("signs") << "-6,2" << true << -6.2;
    QTest::newRow("exponent") << "1,5E-6" << true << 1.5e-6;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("dash") << "-" << false << 0.0;
    QTest::newRow("tilde") << "~" << false << 0.0;
    // A point is not a decimal separator for this parser; only TryGrowerStrToFloat takes it.
    QTest::newRow("point") << "6.2" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("INF as written") << "INF" << false << 0.0;
    QTest::newRow("hex") << "0x3E8" << false << 0.0;
    QTest::newRow("group separator") << "1 000" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("blank around") << " 5" << false << 0.0;
    // A value too large for a double is refused rather than turned into infinity.
    QTest::newRow("overflow") << "1E999" << false << 0.0;
    QTest::newRow("bare exponent") << "E5" << false << 0.0;
}

void TestNumText::parsing()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    // Starting from -1 shows whether a failed parse wrote to the target, since no failing row
    // expects -1.
    double parsed = -1.0;
    QCOMPARE(TryStrToFloat(text, parsed), isNumber);
    QCOMPARE(IsNumberText(text), isNumber);
    if (isNumber)
        QCOMPARE(parsed, value);
    else
        QCOMPARE(parsed, -1.0); // a failed parse leaves the target alone
}

void TestNumText::everyWrittenNumberParsesBack()
{
    const double values[] = {0.1, 123456.789, 1e-7, -3.14159265358979, 7e22, 0.00001,
                             std::numeric_limits<double>::min(), 1.0 / 7.0};
    for (double v : values) {
        double back = 0;
        QVERIFY2(TryStrToFloat(FloatToStr(v), back), qPrintable(FloatToStr(v)));
        // The texts are compared instead of the doubles: 15 digits need not give back the exact
        // bits of a value such as 1/7, but writing the parsed value must give the same text again.
        QCOMPARE(FloatToStr(back), FloatToStr(v));
    }
}

void TestNumText::growerTyping()
{
    double value = 0;
    // The grower variant accepts a point as decimal separator, but still refuses a second one.
    QVERIFY(TryGrowerStrToFloat(QStringLiteral("12.5"), value));
    QCOMPARE(value, 12.5);
    QVERIFY(!TryGrowerStrToFloat(QStringLiteral("1.2.3"), value));
}

void TestNumText::display_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << 12.3456 << 3 << "12,346";
    // When the value would round to zero at the asked places, more places are used, up to five.
    // For example, 0.0004 at 3 places shows "0,0004", and 0.004 at 1 place shows "0,004".
    QTest::newRow("one more place") << 0.0004 << 3 << "0,0004";
    QTest::newRow("precision 1 small amount") << 0.004 << 1 << "0,004";
    QTest::newRow("up to five places") << 0.00003 << 1 << "0,00003";
    // Even at five places 0.000004 rounds to zero, so the placeholder passed as the third argument
    // is shown, as it is for an exact zero.
    QTest::newRow("zero even at five places") << 0.000004 << 1 << "-";
    QTest::newRow("exact zero") << 0.0 << 3 << "-";
    QTest::newRow("negative kept") << -0.0004 << 3 << "-0,0004";
}

void TestNumText::display()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, text);
    QCOMPARE(DisplayText(value, places, QStringLiteral("-")), text);
}

QTEST_APPLESS_MAIN(TestNumText)
#include "TestNumText.moc"
