/*
 * Tests the number texts with a comma decimal separator: rounding to places, writing doubles,
 * parsing texts, reading what growers type, and display text, each against fixed tables. A plain
 * reference implementation sits alongside the tests under test. The *AgreesWithReference tests
 * check hand-picked edge cases and 100000 random values and texts from fixed seeds, and require
 * identical strings and bit-identical doubles. Each *_data slot fills a table, and QtTest runs the
 * matching slot once per row.
 */
#include <QtTest>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include <QRegularExpression>

#include "platform/NumText.h"

// The first, plain implementations of the number texts, kept here as the reference the fast ones
// must agree with character for character and bit for bit.
namespace reference {

// Multiplies 1.0 by ten exponent times; zero or negative exponents give 1. Each product up to
// 10^22 is exact in a double, while later multiplications may round.
double PowerOfTen(int exponent)
{
    double p = 1.0;
    for (int i = 0; i < exponent; ++i)
        p *= 10.0;
    return p;
}

// For places >= 0 the factor is 1/10^places, so dividing by it scales the value up. nearbyint
// rounds in the current mode, which by default sends halves to even. Example: 0.125 at 2 places
// gives factor 0.01, 12.5, then 12, then 0.12. At -1 places, 1234 gives factor 10, 123.4, then
// 123, then 1230.
double RoundTo(double value, int places)
{
    const double factor = places >= 0 ? 1.0 / PowerOfTen(places) : PowerOfTen(-places);
    return std::nearbyint(value / factor) * factor;
}

// %.14e prints exactly 15 significant digits. The digits are collected without the point, trailing
// zeros are dropped, and the exponent picks fixed or scientific form. Example: 6.2 prints as
// 6.20000000000000e+00, which gives digits "62" and exponent 0, hence "6,2".
QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Both zeros return "0", so negative zero loses its sign.
    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const char *p = buf;
    QString sign;
    if (*p == '-') {
        sign = QStringLiteral("-");
        ++p;
    }
    QString digits;
    while (*p && *p != 'e') {
        if (*p != '.')
            digits += QLatin1Char(*p);
        ++p;
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    // Scientific form is used when the exponent is at least 15 or below -5. For example, 2e20
    // gives "2E20" and 1.5e-6 gives "1,5E-6", while 0.00001 (exponent -5) stays fixed.
    if (exponent >= 15 || exponent < -5) {
        QString text = sign + digits.left(1);
        if (digits.size() > 1)
            text += QLatin1Char(',') + digits.mid(1);
        return text + QLatin1Char('E') + QString::number(exponent);
    }
    if (exponent < 0)
        return sign + QStringLiteral("0,") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    const int whole = exponent + 1;
    // When there are fewer digits than whole places, zeros pad the end: 1000 gives digits "1" and
    // whole = 4, so "1000".
    if (digits.size() <= whole)
        return sign + digits + QString(whole - digits.size(), QLatin1Char('0'));
    return sign + digits.left(whole) + QLatin1Char(',') + digits.mid(whole);
}

// The pattern allows only an optional sign, digits with an optional comma (or a comma followed by
// digits), and an optional exponent. It rejects blanks, points, inf and nan. The comma becomes a
// point and a leading plus is skipped, since from_chars accepts no plus sign. Any error, leftover
// characters or a non-finite result fails, and value is written only on success.
bool TryStrToFloat(const QString &text, double &value)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(?:[0-9]+(?:,[0-9]*)?|,[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    if (!pattern.match(text).hasMatch())
        return false;
    QByteArray ascii = text.toLatin1();
    ascii.replace(',', '.');
    const char *begin = ascii.constData();
    const char *end = begin + ascii.size();
    if (*begin == '+')
        ++begin;
    double parsed = 0.0;
    const auto result = std::from_chars(begin, end, parsed);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace reference

namespace {

// Compares bytes, not values, so 0.0 and -0.0 count as different, and two NaNs with the same bits
// count as equal, which == would not give.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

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
    void growerTyping_data();
    void growerTyping();
    void display_data();
    void display();
    void writingAgreesWithReference_data();
    void writingAgreesWithReference();
    void parsingAgreesWithReference_data();
    void parsingAgreesWithReference();
    void roundingAgreesWithReference_data();
    void roundingAgreesWithReference();
    void randomValuesAgreeWithReference();
    void randomTextsAgreeWithReference();
};

void TestNumText::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");
    // Expected results round halves to even. 0.15 is stored slightly below 0.15, so it goes down
    // to 0.1.
    QTest::newRow("half to even down") << 0.125 << 2 << 0.12;
    QTest::newRow("half to even up") << 0.375 << 2 << 0.38;
    QTest::newRow("2.5 at 0 places") << 2.5 << 0 << 2.0;
    QTest::newRow("3.5 at 0 places") << 3.5 << 0 << 4.0;
    QTest::newRow("0.15 is below half in binary") << 0.15 << 1 << 0.1;
    QTest::newRow("negative half") << -2.5 << 0 << -2.0;
    QTest::newRow("tiny to zero") << 0.000004 << 5 << 0.0;
    QTest::newRow("kept at five places") << 0.00001 << 5 << 0.00001;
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
    // Only 15 significant digits are written, so 0.30000000000000004 comes out as "0,3".
    QTest::newRow("15 significant digits") << 0.1 + 0.2 << "0,3";
    QTest::newRow("third") << 1.0 / 3.0 << "0,333333333333333";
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
    QTest::newRow("point") << "6.2" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("INF as written") << "INF" << false << 0.0;
    QTest::newRow("hex") << "0x3E8" << false << 0.0;
    QTest::newRow("group separator") << "1 000" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("blank around") << " 5" << false << 0.0;
    QTest::newRow("overflow") << "1E999" << false << 0.0;
    QTest::newRow("bare exponent") << "E5" << false << 0.0;
}

void TestNumText::parsing()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    // parsed starts at -1 so that rows with no number can check that it was left untouched.
    // IsNumberText must give the same answer as the parse.
    double parsed = -1.0;
    QCOMPARE(TryStrToFloat(text, parsed), isNumber);
    QCOMPARE(IsNumberText(text), isNumber);
    if (isNumber)
        QCOMPARE(parsed, value);
    else
        QCOMPARE(parsed, -1.0); // a failed parse leaves the target alone
}

// Each value is written, read back and written again, and the two texts must match. Bits need not
// survive, because 15 digits cannot hold every double, such as 1/7.
void TestNumText::everyWrittenNumberParsesBack()
{
    const double values[] = {0.1, 123456.789, 1e-7, -3.14159265358979, 7e22, 0.00001,
                             std::numeric_limits<double>::min(), 1.0 / 7.0};
    for (double v : values) {
        double back = 0;
        QVERIFY2(TryStrToFloat(FloatToStr(v), back), qPrintable(FloatToStr(v)));
        QCOMPARE(FloatToStr(back), FloatToStr(v));
    }
}

void TestNumText::growerTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    QTest::newRow("point") << "12.5" << true << 12.5;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    // Unlike the plain parser, grower input is expected to accept a point and blanks, tabs, line
    // breaks or a no-break space around the number, but not a blank inside it.
    QTest::newRow("blank before") << " 5" << true << 5.0;
    QTest::newRow("blank after") << "5 " << true << 5.0;
    QTest::newRow("pasted with a tab and a line break") << "\t0.35\r\n" << true << 0.35;
    QTest::newRow("no-break space") << QStringLiteral("\u00A06,2") << true << 6.2;
    QTest::newRow("blanks only") << "  " << false << 0.0;
    QTest::newRow("blank inside") << "1 000" << false << 0.0;
}

void TestNumText::growerTyping()
{
    QFETCH(QString, typed);
    double value = 0;
    QTEST(TryGrowerStrToFloat(typed, value), "number");
    // The value is checked only when the cleaned-up grower text is a number; otherwise only the
    // success flag is compared.
    if (IsNumberText(GrowerText(typed)))
        QTEST(value, "value");
}

void TestNumText::display_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << 12.3456 << 3 << "12,346";
    // Small nonzero amounts are expected to get more places than asked, up to five. A value that
    // is still zero at five places shows as the given dash, and the sign of a negative amount is
    // kept.
    QTest::newRow("one more place") << 0.0004 << 3 << "0,0004";
    QTest::newRow("precision 1 small amount") << 0.004 << 1 << "0,004";
    QTest::newRow("up to five places") << 0.00003 << 1 << "0,00003";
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

void TestNumText::writingAgreesWithReference_data()
{
    QTest::addColumn<double>("value");
    const double max = std::numeric_limits<double>::max();
    const double min = std::numeric_limits<double>::min();
    const double denormMin = std::numeric_limits<double>::denorm_min();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("largest") << max;
    QTest::newRow("most negative") << -max;
    QTest::newRow("smallest normal") << min;
    QTest::newRow("smallest subnormal") << denormMin;
    QTest::newRow("negative subnormal") << -denormMin * 12345;
    QTest::newRow("largest subnormal") << min - denormMin;
    QTest::newRow("inf") << inf;
    QTest::newRow("negative inf") << -inf;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("one") << 1.0;
    QTest::newRow("2^53") << 9007199254740992.0;
    // The switch between fixed and scientific form, both ways, and values that round across it.
    QTest::newRow("1E15") << 1e15;
    QTest::newRow("below 1E15") << std::nextafter(1e15, 0.0);
    // At 15 digits this prints as 1.00000000000000e+15, so the exponent becomes 15 and the text
    // switches to "1E15". The row below does the same at 1E-5 and yields "0,00001".
    QTest::newRow("rounds up to 1E15") << 999999999999999.9;
    QTest::newRow("1E-5") << 1e-5;
    QTest::newRow("below 1E-5") << std::nextafter(1e-5, 0.0);
    QTest::newRow("rounds up to 1E-5") << 0.0000099999999999999995;
    QTest::newRow("9,99E-6") << 9.99e-6;
    QTest::newRow("1E-6") << 1e-6;
    QTest::newRow("0,0001") << 0.0001;
    QTest::newRow("1E100") << 1e100;
    QTest::newRow("1E-100") << -1e-100;
    QTest::newRow("1E-307") << 1e-307;
    // The 15th significant digit: ties and values either side of them.
    QTest::newRow("0,1+0,2") << 0.1 + 0.2;
    QTest::newRow("tie in decimal, below in binary") << 1.0000000000000005;
    QTest::newRow("16 nines") << 9.999999999999999;
    QTest::newRow("16 nines, negative") << -0.9999999999999999;
    QTest::newRow("17 digits") << 1.2345678901234567;
    QTest::newRow("one ulp above 1") << std::nextafter(1.0, 2.0);
    QTest::newRow("one ulp below 1") << std::nextafter(1.0, 0.0);
    QTest::newRow("15 digits exactly") << 123456789012345.0;
    QTest::newRow("15 digits with a fraction") << 1234567.89012345;
    QTest::newRow("trailing zeros dropped") << 120.5000;
    QTest::newRow("whole with zeros") << 100000.0;
    QTest::newRow("third") << 1.0 / 3.0;
    QTest::newRow("two thirds, negative") << -2.0 / 3.0;
    QTest::newRow("dose") << 0.0123456;
}

void TestNumText::writingAgreesWithReference()
{
    QFETCH(double, value);
    QCOMPARE(FloatToStr(value), reference::FloatToStr(value));
}

void TestNumText::parsingAgreesWithReference_data()
{
    QTest::addColumn<QString>("text");
    const QStringList texts = {
        // every branch of the grammar
        "0", "-0", "+0", "7", "+7", "-7", "12,", "-12,", ",5", "-,5", "+,5", "1,25", "001,2500",
        "1E5", "1e5", "1E+5", "1E-5", "-1,5E-6", ",5E1", "5,E2", "+1,5e+03", "1E0", "0E0", "1E00007",
        // what is no number
        "", " ", "+", "-", ",", "+,", "-,", ",E5", "E5", "e", "1E", "1E+", "1E-", "1,E", "1EE5",
        "1E5,5", "1E5E5", "1,2,3", "1.5", "1 5", " 5", "5 ", "5\n", "\n5", "--5", "+-5", "5-",
        "1e5.", "inf", "INF", "-INF", "nan", "NAN", "infinity", "0x1A", "0x1p3", "1_000", "~",
        QString::fromUtf8("\u0661"), QString::fromUtf8("\uff11"), QString::fromUtf8("1\u00a0000"),
        QString(QChar(0)), QStringLiteral("1") + QChar(0),
        // extremes: the largest and smallest doubles, subnormals, overflow and underflow
        "1,7976931348623157E308", "1,7976931348623158E308", "1,7976931348623159E308", "1E308",
        "1E309", "-1E309", "2,2250738585072014E-308", "4,9406564584124654E-324", "5E-324",
        "2,4703282292062327E-324", "2,4703282292062328E-324", "1E-400", "-1E-400", "0E-999999",
        "1E-99999999999999999999", "1E99999999999999999999",
        // the 17th digit and ties between neighbouring doubles
        "9007199254740993", "9007199254740993,0000000000000001", "0,1", "0,30000000000000004",
        "1,00000000000000011102230246251565404236316680908203125",
        "1,00000000000000011102230246251565404236316680908203124",
    };
    // Row names must be printable, so the empty text is named "(empty)" and newlines are shown as
    // \n.
    for (const QString &t : texts)
        QTest::newRow(qPrintable(t.isEmpty() ? QStringLiteral("(empty)")
                                             : QString(t).replace(QLatin1Char('\n'), QStringLiteral("\\n"))))
            << t;
    QTest::newRow("very long whole") << QString(400, QLatin1Char('9'));
    QTest::newRow("very long fraction") << QStringLiteral("0,") + QString(1000, QLatin1Char('3'));
    QTest::newRow("very long zeros then a digit")
        << QStringLiteral("0,") + QString(330, QLatin1Char('0')) + QStringLiteral("1");
    QTest::newRow("very long exponent") << QStringLiteral("1E-") + QString(100, QLatin1Char('0')) + "5";
    QTest::newRow("just over the short buffer") << QString(63, QLatin1Char('1')) + QStringLiteral(",5");
    QTest::newRow("very long with a fault at the end") << QString(500, QLatin1Char('1')) + "x";
}

void TestNumText::parsingAgreesWithReference()
{
    QFETCH(QString, text);
    // Both targets start at -1. A failed parse must leave them equal, and SameBits also catches a
    // difference in the sign of zero.
    double expected = -1.0;
    double parsed = -1.0;
    const bool isNumber = reference::TryStrToFloat(text, expected);
    QCOMPARE(TryStrToFloat(text, parsed), isNumber);
    QVERIFY2(SameBits(parsed, expected), qPrintable(QString::number(parsed, 'g', 17)));
}

void TestNumText::roundingAgreesWithReference_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    // Rows cover ties at the fifth place, place counts past 22 where powers of ten stop being
    // exact doubles, negative places, the largest double and a subnormal.
    QTest::newRow("tie to even at 5 places") << 5e-6 << 5;
    QTest::newRow("above the tie") << std::nextafter(5e-6, 1.0) << 5;
    QTest::newRow("negative tie") << -5e-6 << 5;
    QTest::newRow("15 places") << 0.1234567890123456 << 15;
    QTest::newRow("22 places") << 1.5e-22 << 22;
    QTest::newRow("23 places, past the exact powers") << 1.25e-23 << 23;
    QTest::newRow("30 places") << 3.7e-30 << 30;
    QTest::newRow("-22 places") << 2.5e22 << -22;
    QTest::newRow("-25 places") << 7.4e25 << -25;
    QTest::newRow("largest at 3 places") << std::numeric_limits<double>::max() << 3;
    QTest::newRow("subnormal") << std::numeric_limits<double>::denorm_min() << 300;
    QTest::newRow("negative zero") << -0.0 << 2;
}

void TestNumText::roundingAgreesWithReference()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QVERIFY(SameBits(RoundTo(value, places), reference::RoundTo(value, places)));
}

// Random doubles of every magnitude, and numbers with few digits as growers write them: written
// and read back, old and new must agree.
void TestNumText::randomValuesAgreeWithReference()
{
    // The fixed seed makes every run test the same values. Even k reinterprets 64 random bits as a
    // double, which may be NaN, infinite or subnormal. Odd k divides a whole number up to 2000000
    // by 10^0 to 10^11, giving short decimals like the ones growers type.
    std::mt19937_64 random(611);
    for (int k = 0; k < 100000; ++k) {
        double value;
        if (k % 2 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
        } else {
            value = static_cast<double>(random() % 2000001) / reference::PowerOfTen(random() % 12);
        }
        const QString text = FloatToStr(value);
        QCOMPARE(text, reference::FloatToStr(value));
        double back = -1.0;
        double expected = -1.0;
        QCOMPARE(TryStrToFloat(text, back), reference::TryStrToFloat(text, expected));
        QVERIFY(SameBits(back, expected));
        // Places run from 0 to 11.
        const int places = static_cast<int>(random() % 12);
        QVERIFY(SameBits(RoundTo(value, places), reference::RoundTo(value, places)));
    }
}

// Texts of every shape the grammar allows and some it does not: up to 20 digits (around the 15
// that are read exactly), the comma anywhere, exponents around the powers of ten a double holds
// exactly (10^22), a stray character now and then.
void TestNumText::randomTextsAgreeWithReference()
{
    std::mt19937 random(1104);
    const char stray[] = {'.', ' ', 'x', 'e', ',', '+', '-'};
    for (int k = 0; k < 100000; ++k) {
        QString text;
        // Values 0 and 3 add no sign, 1 adds a minus and 2 a plus.
        const unsigned sign = random() % 4;
        if (sign == 1)
            text += QLatin1Char('-');
        else if (sign == 2)
            text += QLatin1Char('+');
        const int digits = static_cast<int>(random() % 21);
        // comma ranges from -1 to digits. With digits = 0 it is -1 or 0, and 0 makes the text a
        // bare comma (or a sign and a comma) through the check after the loop.
        const int comma = static_cast<int>(random() % (digits + 2)) - 1; // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == comma)
                text += QLatin1Char(',');
            // leading zeros and long runs of nines come up often
            const unsigned kind = random() % 8;
            // A digit comes out as 0 with probability 1/8 + 6/8 · 1/10 = 0.2, and likewise as 9.
            text += QLatin1Char(kind == 0 ? '0' : kind == 1 ? '9' : char('0' + random() % 10));
        }
        if (comma == digits)
            text += QLatin1Char(',');
        // One text in three gets an exponent letter in either case, an optional sign, and a value
        // from 0 to 49.
        if (random() % 3 == 0) {
            text += QLatin1Char(random() % 2 ? 'E' : 'e');
            const unsigned exponentSign = random() % 3;
            if (exponentSign == 1)
                text += QLatin1Char('-');
            else if (exponentSign == 2)
                text += QLatin1Char('+');
            text += QString::number(random() % 50);
        }
        // One text in fifty gets a stray character at a random position, which can be the very
        // end.
        if (random() % 50 == 0)
            text.insert(static_cast<int>(random() % (text.size() + 1)), QLatin1Char(stray[random() % 7]));
        double expected = -1.0;
        double parsed = -1.0;
        const bool isNumber = reference::TryStrToFloat(text, expected);
        QVERIFY2(TryStrToFloat(text, parsed) == isNumber, qPrintable(text));
        QVERIFY2(SameBits(parsed, expected), qPrintable(text));
    }
}

QTEST_APPLESS_MAIN(TestNumText)
#include "TestNumText.moc"
