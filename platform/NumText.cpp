#include "platform/NumText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// 10^n for n = 0..22: every one of them is a double exactly, so the table gives the same value as
// multiplying 10 by itself n times.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPowers = sizeof kPowersOfTen / sizeof kPowersOfTen[0];
constexpr long long kMaxExactPower = kExactPowers - 1;
// Whole numbers of up to 15 digits are exact doubles.
constexpr qsizetype kExactDigits = 15;
// An exponent is read no further once it is this large: the number is then far out of range.
constexpr long long kExponentCap = 1000000;

double PowerOfTen(int exponent)
{
    if (exponent < kExactPowers)
        return kPowersOfTen[exponent];
    double p = kPowersOfTen[kExactPowers - 1];
    for (int i = kExactPowers - 1; i < exponent; ++i)
        p *= 10.0; // no longer exact, but the same product as ever
    return p;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Text longer than this is copied to the heap before conversion; numbers are far shorter.
constexpr qsizetype kShortNumber = 64;

} // namespace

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
    char sci[32];
    const char *end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14).ptr;
    const char *p = sci;
    char text[48];
    int n = 0;
    if (*p == '-') {
        text[n++] = '-';
        ++p;
    }
    char digits[16];
    int count = 0;
    while (p != end && *p != 'e') {
        if (*p != '.')
            digits[count++] = *p;
        ++p;
    }
    int exponent = 0;
    if (p != end) {
        ++p; // 'e'
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        while (p != end)
            exponent = 10 * exponent + (*p++ - '0');
        if (negative)
            exponent = -exponent;
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;

    auto put = [&](const char *from, int length) {
        for (int k = 0; k < length; ++k)
            text[n++] = from[k];
    };
    auto zeros = [&](int length) {
        for (int k = 0; k < length; ++k)
            text[n++] = '0';
    };
    if (exponent >= 15 || exponent < -5) {
        text[n++] = digits[0];
        if (count > 1) {
            text[n++] = ',';
            put(digits + 1, count - 1);
        }
        text[n++] = 'E';
        n = static_cast<int>(std::to_chars(text + n, text + sizeof text, exponent).ptr - text);
    } else if (exponent < 0) {
        put("0,", 2);
        zeros(-exponent - 1);
        put(digits, count);
    } else {
        const int whole = exponent + 1;
        if (count <= whole) {
            put(digits, count);
            zeros(whole - count);
        } else {
            put(digits, whole);
            text[n++] = ',';
            put(digits + whole, count - whole);
        }
    }
    return QString::fromLatin1(text, n);
}

bool TryStrToFloat(const QString &text, double &value)
{
    // The grammar: [+-]? (digits [, digits?] | , digits) ([eE] [+-]? digits)?, ASCII digits only.
    // While checking it, the digits are gathered for the common short number: up to 15
    // significant digits and a power of ten within 10^±22 are exact doubles each, so one
    // multiplication or division gives the correctly rounded value, the same as the full
    // conversion below gives for every other number.
    const qsizetype length = text.size();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype i = 0;
    const bool negative = length > 0 && s[0] == u'-';
    if (i < length && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    std::uint64_t mantissa = 0;
    qsizetype significant = 0;    // digits from the first nonzero one on
    qsizetype mantissaDigits = 0;
    qsizetype fractionDigits = 0;
    auto take = [&](char16_t c) {
        const int digit = c - u'0';
        ++mantissaDigits;
        if (significant > 0 || digit != 0) {
            if (++significant <= kExactDigits)
                mantissa = 10 * mantissa + static_cast<std::uint64_t>(digit);
        }
    };
    while (i < length && IsDigit(s[i]))
        take(s[i++]);
    if (i < length && s[i] == u',') {
        ++i;
        while (i < length && IsDigit(s[i])) {
            take(s[i++]);
            ++fractionDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    long long exponent = 0;
    if (i < length && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        const bool negativeExponent = i < length && s[i] == u'-';
        if (i < length && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        if (i == length || !IsDigit(s[i]))
            return false;
        while (i < length && IsDigit(s[i])) {
            if (exponent < kExponentCap)
                exponent = 10 * exponent + (s[i] - u'0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != length)
        return false;

    const long long power = exponent - fractionDigits;
    if (significant <= kExactDigits && power >= -kMaxExactPower && power <= kMaxExactPower) {
        const double m = static_cast<double>(mantissa);
        const double v = power >= 0 ? m * kPowersOfTen[power] : m / kPowersOfTen[-power];
        value = negative ? -v : v;
        return true;
    }

    // The text is ASCII now: convert it with '.' for ',' and without a leading '+'.
    char shortBuffer[kShortNumber];
    std::string longBuffer;
    char *ascii = shortBuffer;
    if (length > kShortNumber) {
        longBuffer.resize(static_cast<size_t>(length));
        ascii = longBuffer.data();
    }
    const qsizetype first = s[0] == u'+' ? 1 : 0;
    for (qsizetype k = first; k < length; ++k)
        ascii[k - first] = s[k] == u',' ? '.' : static_cast<char>(s[k]);
    const char *end = ascii + (length - first);
    double parsed = 0.0;
    const auto result = std::from_chars(ascii, end, parsed);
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
    QString text = typed.trimmed();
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

QString FigureSample(int whole, int places)
{
    QString sample(qMax(whole, 1), QLatin1Char('0'));
    if (places > 0)
        sample += QLatin1Char(',') + QString(places, QLatin1Char('0'));
    return sample;
}
