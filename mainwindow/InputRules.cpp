/*
 * Rules for the main window's input cells that take cell texts and return the text a cell should
 * show, or a value derived from them. Texts checked when an edit ends go through Parses, which
 * also accepts '.' as the decimal separator. Live typing, comparisons, sums and chart values read
 * texts with TryStrToFloat as they stand. Results are formatted back with FloatToStr.
 */
#include "mainwindow/InputRules.h"

#include <cmath>
#include <limits>

#include <QRegularExpression>

#include "platform/NumText.h"

namespace InputRules {

QString Normalize(const QString &text)
{
    const QString comma = GrowerText(text);
    double value = 0.0;
    // Example: "2.50" becomes "2,50" and parses, giving "2,5"; "abc" comes back as it is.
    return TryStrToFloat(comma, value) ? FloatToStr(value) : comma;
}

bool Parses(const QString &text, double &value)
{
    return TryGrowerStrToFloat(text, value);
}

QString ElementCellText(const QString &typed)
{
    double x = 0.0;
    // Both bounds are excluded, so 0 or a negative number empties the cell just as text that is
    // not a number does.
    if (Parses(typed, x) && x > 0.0 && x < kMaxAmount)
        return FloatToStr(x);
    return QString();
}

QString WaterEcText(const QString &typed)
{
    double x = 0.0;
    // Unlike element cells, 0 is kept here, and a failure gives "0" rather than an empty cell.
    if (Parses(typed, x) && x >= 0.0 && x < kMaxAmount)
        return FloatToStr(x);
    return QStringLiteral("0");
}

QString PhText(const QString &typed, double defaultPh)
{
    double x = 0.0;
    // A rejected value falls back to the default pH, not to the previous text.
    if (Parses(typed, x) && x >= 0.0 && x < kMaxPh)
        return FloatToStr(x);
    return FloatToStr(defaultPh);
}

bool TypedValue(const QString &typed, double upper, QString &shown)
{
    // An empty cell counts as valid and shows "0".
    if (typed.isEmpty()) {
        shown = QStringLiteral("0");
        return true;
    }
    double x = 0.0;
    // No '.' conversion happens here, so "2.5" is rejected while it is typed.
    if (!TryStrToFloat(typed, x) || x <= 0.0 || x >= upper)
        return false;
    shown = FloatToStr(x);
    return true;
}

bool ValueDiffers(const QString &oldText, const QString &newText)
{
    double a = 0.0;
    double b = 0.0;
    // Example: "2" and "2,0" compare equal, while "" and "0" differ because they are compared as
    // texts.
    if (TryStrToFloat(oldText, a) && TryStrToFloat(newText, b))
        return a != b;
    return oldText != newText;
}

TIonSums IonSums(const QStringList &targets)
{
    TIonSums sums;
    // Bounded by the list size as well, so a short list sums only the texts it has.
    for (int e = 1; e <= kMacroCount && e <= targets.size(); ++e) {
        double x = 0.0;
        if (!TryStrToFloat(targets[e - 1], x))
            continue;
        const TElement &element = kElements[e];
        (element.kind == TElementKind::Cation ? sums.cation : sums.anion) += element.charge * x;
    }
    return sums;
}

namespace {

// Decimal places of a number as FloatToStr shows it.
int ShownPlaces(double value)
{
    const QString text = FloatToStr(value);
    // Exponent forms get 15 places, which makes the tolerance negligible.
    if (text.contains(QLatin1Char('E')))
        return 15;
    const int comma = text.indexOf(QLatin1Char(','));
    // Example: "16,25" has its comma at index 2 and size 5, giving 2 places.
    return comma < 0 ? 0 : int(text.size()) - comma - 1;
}

} // namespace

bool IonBalanced(const TIonSums &sums)
{
    // At least one decimal: 0,5 itself needs one, and a whole difference of 1 must not pass.
    const int places = std::max({1, ShownPlaces(sums.anion), ShownPlaces(sums.cation)});
    // With one place the tolerance is 0,05, so a difference of 0,5 plus binary noise passes while
    // 0,6 does not.
    const double tolerance = 0.5 * std::pow(10.0, -places);
    return std::fabs(sums.cation - sums.anion) <= kBalanceLimit + tolerance;
}

QString ToAddText(int element, const QString &target, const QString &water, double hco3Left)
{
    double w = 0.0;
    const bool hasWater = TryStrToFloat(water, w);
    // Element 0 compares the water's HCO3 with the bicarbonate left in the solution, not with a
    // target.
    if (element == 0) {
        if (!hasWater)
            return QStringLiteral("0");
        const double d = w - hco3Left;
        return FloatToStr(d >= 0.0 ? d : 0.0);
    }
    double t = 0.0;
    if (!TryStrToFloat(target, t))
        return QStringLiteral("0");
    if (!hasWater)
        return FloatToStr(t);
    // Example: a target of 5 and water of 2 give "3", while a target of 2 and water of 5 give "0".
    return t >= w ? FloatToStr(t - w) : QStringLiteral("0");
}

QString TankCAmountText(const QString &typed, const QString &unit)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = GrowerText(typed); // blanks before the number do not hide it
    // Tries the longest prefix first: "12,5" fails whole and gives "12 " followed by the unit.
    for (int n = int(text.size()); n > 0; --n) {
        const QString part = text.left(n);
        if (!whole.match(part).hasMatch())
            continue;
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok)
            continue; // too long for a whole number: a shorter part may still be one
        // The first prefix that is a whole number decides the result, so "150" empties the cell
        // rather than becoming 15.
        if (value < 0 || value > 100)
            return QString();
        return QString::number(value) + QLatin1Char(' ') + unit;
    }
    return QString();
}

QStringList ChartLabels(int kind)
{
    // Any kind other than 1 is treated as macro.
    const int first = kind == 1 ? kFirstMicro : 1;
    const int count = kind == 1 ? kMicroCount : kMacroCount;
    QStringList labels;
    for (int i = 0; i < count; ++i)
        labels << QLatin1String(kElements[first + i].symbol);
    return labels;
}

QVector<TChartBar> ChartBars(int kind, const QStringList &values)
{
    const int first = kind == 1 ? kFirstMicro : 1;
    const int count = kind == 1 ? kMicroCount : kMacroCount;
    QVector<TChartBar> bars;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const TElement &element = kElements[first + i];
        double x = 0.0;
        // A missing value reads as an empty text and gives a bar of 0.
        const double value = TryStrToFloat(values.value(i), x) && x > 0.0 ? x : 0.0;
        any = any || value > 0.0;
        bars.append({QLatin1String(element.symbol), element.chartColor, value});
    }
    // Labels stay available from ChartLabels even when no bars are drawn.
    if (!any)
        bars.clear();
    return bars;
}

QStringList ChartMarks(const QVector<TChartBar> &bars)
{
    double sum = 0.0;
    for (const TChartBar &bar : bars)
        sum += bar.value;
    QStringList marks;
    for (const TChartBar &bar : bars)
        marks << FloatToStr(sum > 0.0 ? RoundTo(bar.value / sum * 100.0, 1) : 0.0)
                     + QStringLiteral(" %");
    return marks;
}

} // namespace InputRules
