/*
 * Helpers for the editable rows of the Fert table, where each row is a QStringList with one cell
 * per column constant. They map columns to database names, turn the stored tank and unit codes
 * into the texts shown and back, clean typed cells, classify and check a row, and build the values
 * for an insert or an update. Rows hold the shown texts, so CheckRow compares against those texts,
 * and the codes appear only in InsertValues and UpdateChanges.
 */
#include "refdata/FertSet.h"

#include "frame/Elements.h"
#include "frame/LangTexts.h"
#include "platform/NumText.h"

namespace Fert {

namespace {

// The columns before the elements'.
const char *const kColumnNames[] = {"name_fert", "info", "massa", "percent", "plotnost",
                                    "siemens", "priority", "price", "bak", "edin"};

// The range is inclusive. value() gives the empty text past the row's end, so a short row counts
// as unfilled.
bool AnyFilled(const QStringList &row, int from, int to)
{
    for (int c = from; c <= to; ++c)
        if (!row.value(c).isEmpty())
            return true;
    return false;
}

QString Msg(const char *key)
{
    return GetMessageText(QLatin1String(key));
}

} // namespace

// Element columns start after colElementBase, so the first element column, colElementBase + 1,
// reads kElements[1]. Any column outside both ranges gives the empty text.
QString ColumnName(int col)
{
    if (col > colElementBase && col <= colLastMicro)
        return QString::fromLatin1(kElements[col - colElementBase].column).toLower();
    return col >= colName && col <= colEdin ? QLatin1String(kColumnNames[col - colName])
                                            : QString();
}

QString BakAText() { return GetDynText(QStringLiteral("BakA")); }
QString BakBText() { return GetDynText(QStringLiteral("BakB")); }
QString AutoText() { return GetDynText(QStringLiteral("Auto")); }
QString MmoliText() { return GetDynText(QStringLiteral("Mmoli")); }
QString PercentText() { return QStringLiteral("%"); }

// Any code other than "1" or "2", including "0" or an empty text, shows as Auto. BakTextToCode
// turns it back into "0", so "5" comes back as "0".
QString BakCodeToText(const QString &code)
{
    if (code == QLatin1String("1"))
        return BakAText();
    if (code == QLatin1String("2"))
        return BakBText();
    return AutoText();
}

QString BakTextToCode(const QString &text)
{
    if (text == BakAText())
        return QStringLiteral("1");
    if (text == BakBText())
        return QStringLiteral("2");
    return QStringLiteral("0");
}

// Every code other than "1" shows as %, and EdinTextToCode stores % as "2", so "0" comes back as
// "2".
QString EdinCodeToText(const QString &code)
{
    return code == QLatin1String("1") ? MmoliText() : PercentText();
}

QString EdinTextToCode(const QString &text)
{
    return text == MmoliText() ? QStringLiteral("1") : QStringLiteral("2");
}

QString CleanName(const QString &text)
{
    QString clean = text;
    clean.remove(QLatin1Char('#')).remove(QLatin1Char('@')).remove(QLatin1Char('$'));
    // Blanks around a name the grower cannot see; a line break stays, for the commit to refuse.
    return Sql::TrimName(clean);
}

// A cell that does not parse, or is not above zero (zero, negative, NaN), is cleared. Percent and
// element values are capped at 100, so "150" becomes 100. Priority is capped at 10 and price is
// rounded to two decimals. Any positive HCO3 value becomes 1.
QString CleanValue(int col, const QString &text)
{
    if (text.isEmpty())
        return text;
    double v = 0.0;
    if (!TryGrowerStrToFloat(text, v) || !(v > 0.0))
        return QString();
    if (col == colPercent || (col >= colFirstMacro && col <= colLastMicro))
        v = qMin(v, 100.0);
    else if (col == colHco3)
        v = 1.0;
    else if (col == colPriority)
        v = qMin(v, 10.0);
    else if (col == colPrice)
        v = RoundTo(v, 2);
    return FloatToStr(v);
}

// The tank and unit cells, which follow price, pass unchanged.
QString CleanCell(int col, const QString &text)
{
    if (col == colName || col == colInfo)
        return CleanName(text);
    if ((col >= colMassa && col <= colPrice) || (col >= colHco3 && col <= colLastMicro))
        return CleanValue(col, text);
    return text;
}

// Two spellings of one number count as equal. Differing texts that do not parse count as
// different.
bool SameValue(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    double x = 0.0, y = 0.0;
    return TryGrowerStrToFloat(a, x) && TryGrowerStrToFloat(b, y) && x == y;
}

// A filled HCO3 cell makes the row acid even when macro or micro elements are filled too.
Kind KindOf(const QStringList &row)
{
    const bool macro = AnyFilled(row, colFirstMacro, colLastMacro);
    const bool micro = AnyFilled(row, colFirstMicro, colLastMicro);
    if (!row.value(colHco3).isEmpty())
        return kindAcid;
    if (macro && micro)
        return kindComplex;
    if (macro)
        return kindMacro;
    if (micro)
        return kindMicro;
    return kindNone;
}

QColor KindColor(Kind kind)
{
    switch (kind) {
    case kindAcid: return QColor(0xFE, 0xFE, 0xFE);
    case kindComplex: return QColor(0xF3, 0xFF, 0xF3);
    case kindMacro: return QColor(0xF3, 0xF3, 0xFF);
    case kindMicro: return QColor(0xFF, 0xF3, 0xF3);
    // No kind gives an invalid QColor.
    case kindNone: break;
    }
    return QColor();
}

// The checks run in this order, and the first one that fails gives the message: the problem, '\r',
// the page to open, then ", Row n". The empty text means the row passes. For example, a row in %
// that has a mass gives FertWrongMassa.
QString CheckRow(const QStringList &row, int n)
{
    const QString name = row.value(colName);
    const QString where = QStringLiteral(", ") + Msg("Row") + QLatin1Char(' ') + QString::number(n);
    const bool acid = !row.value(colHco3).isEmpty();
    const bool micro = AnyFilled(row, colFirstMicro, colLastMicro);
    const bool percent = row.value(colEdin) == PercentText();
    const bool massa = !row.value(colMassa).isEmpty();
    if (name.isEmpty())
        return Msg("FertInputShortName") + QLatin1Char('\r') + Msg("FertGeneralPage") + where;
    if (!AnyFilled(row, colHco3, colLastMicro))
        return Msg("FertInputElements") + QLatin1Char(' ') + name + QLatin1Char('\r')
               + Msg("FertElementsPage") + where;
    if (acid && micro)
        return name + QStringLiteral(": ") + Msg("FertWrongElements") + QStringLiteral(" (HCO3)\r")
               + Msg("FertElementsPage") + where;
    if (micro && !percent)
        return name + QStringLiteral(": ") + Msg("FertWrongComplex") + QLatin1Char('\r')
               + Msg("FertElementsPage") + where;
    if (!percent && !massa)
        return Msg("FertInputMassa") + QLatin1Char(' ') + name + QLatin1Char('\r')
               + Msg("FertFeaturesPage") + where;
    if (percent && massa)
        return name + QStringLiteral(": ") + Msg("FertWrongMassa") + QLatin1Char('\r')
               + Msg("FertFeaturesPage") + where;
    return QString();
}

// Name and info are left out. The tank and unit texts become codes, and the values keep column
// order.
QStringList InsertValues(const QStringList &row)
{
    QStringList values;
    for (int c = colMassa; c <= colLastMicro; ++c) {
        if (c == colBak)
            values << BakTextToCode(row.value(c));
        else if (c == colEdin)
            values << EdinTextToCode(row.value(c));
        else
            values << row.value(c);
    }
    return values;
}

// Only columns marked exactly 1 are included. A marks vector shorter than the row gives 0 for the
// missing columns, so they are skipped.
Sql::TChanges UpdateChanges(const QStringList &row, const QVector<int> &marks)
{
    Sql::TChanges changes;
    for (int c = colName; c <= colLastMicro; ++c) {
        if (marks.value(c) != 1)
            continue;
        QString value = row.value(c);
        if (c == colBak)
            value = BakTextToCode(value);
        else if (c == colEdin)
            value = EdinTextToCode(value);
        changes.append({ColumnName(c), value});
    }
    return changes;
}

} // namespace Fert
