/*
 * Converts between doubles and the decimal-comma texts the program shows and reads. RoundTo rounds
 * to a number of places, and FloatToStr writes up to 15 significant digits with a comma, switching
 * to E notation for very large or very small values. TryStrToFloat accepts only comma texts that
 * match a strict pattern. The remaining functions are built from these three.
 */
#include "frame/NumText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QRegularExpression>

namespace {

// Any exponent of 0 or less gives 1.
double PowerOfTen(int exponent)
{
    double p = 1.0;
    for (int i = 0; i < exponent; ++i)
        p *= 10.0; // exact up to 10^22, far beyond any precision the program uses
    return p;
}

} // namespace

// places 2: factor 0,01, 1,234 / 0,01 = 123,4, rounds to 123, result 1,23. places -2: factor 100,
// 1234 / 100 = 12,34, rounds to 12, result 1200.
double RoundTo(double value, int places)
{
    // 10^-places as the double nearest to it (1/10^n is one correctly rounded division).
    const double factor = places >= 0 ? 1.0 / PowerOfTen(places) : PowerOfTen(-places);
    const double scaled = value / factor;
    return std::nearbyint(scaled) * factor; // default rounding mode: halves to even
}

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0");

    // 15 significant digits, correctly rounded: "-d.dddddddddddddde-XX".
    char buf[64];
    // One digit before the point and 14 after: 15 significant digits.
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
    // 1,5 prints as 1.50000000000000e+00, so digits is "15" after the chop, with exponent 0.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    // 1e20 gives "1E20"; 1,5e-7 gives "1,5E-7".
    if (exponent >= 15 || exponent < -5) {
        QString text = sign + digits.left(1);
        if (digits.size() > 1)
            text += QLatin1Char(',') + digits.mid(1);
        return text + QLatin1Char('E') + QString::number(exponent);
    }
    // 0,00125: exponent -3, digits "125", so "0," + "00" + "125".
    if (exponent < 0)
        return sign + QStringLiteral("0,") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    const int whole = exponent + 1;
    // 1200: digits "12", exponent 3, whole 4, so "12" + "00". 12,5: digits "125", whole 2, so
    // "12,5".
    if (digits.size() <= whole)
        return sign + digits + QString(whole - digits.size(), QLatin1Char('0'));
    return sign + digits.left(whole) + QLatin1Char(',') + digits.mid(whole);
}

bool TryStrToFloat(const QString &text, double &value)
{
    // Accepts "5", "5,", ",5" and "-5,6e3". A point, spaces or an empty text fail.
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(?:[0-9]+(?:,[0-9]*)?|,[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    if (!pattern.match(text).hasMatch())
        return false;
    QByteArray ascii = text.toLatin1();
    ascii.replace(',', '.');
    const char *begin = ascii.constData();
    const char *end = begin + ascii.size();
    // std::from_chars does not take a leading '+', so it is skipped here.
    if (*begin == '+')
        ++begin;
    double parsed = 0.0;
    const auto result = std::from_chars(begin, end, parsed);
    // Overflow or any other failure returns false and leaves value as it was.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool IsNumberText(const QString &text)
{
    double ignored;
    return TryStrToFloat(text, ignored);
}

double StrToFloatDef(const QString &text, double defaultValue)
{
    double value;
    return TryStrToFloat(text, value) ? value : defaultValue;
}

QString GrowerText(const QString &typed)
{
    QString text = typed;
    // "5.6" as typed becomes "5,6".
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

bool TryGrowerStrToFloat(const QString &typed, double &value)
{
    return TryStrToFloat(GrowerText(typed), value);
}

QString RoundedText(double value, int places)
{
    return FloatToStr(RoundTo(value, places));
}

// value 0,004 with places 2: rounds to 0, so 3 places are tried and give "0,004". A value still 0
// at kMaxDisplayPlaces gives noValue. A places value already at or above that limit gets one try.
QString DisplayText(double value, int places, const QString &noValue)
{
    for (int d = places;; ++d) {
        const double rounded = RoundTo(value, d);
        if (rounded != 0.0)
            return FloatToStr(rounded);
        if (d >= kMaxDisplayPlaces)
            return noValue;
    }
}
