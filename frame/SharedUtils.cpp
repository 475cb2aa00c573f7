/*
 * Turns values and paths into text, makes line breaks uniform and checks typed dates against the
 * range the records allow.
 */
#include "frame/SharedUtils.h"

#include "platform/NumText.h"

QString VarToStr(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return FloatToStr(value.toDouble());
    return value.toString();
}

QString VarToStrComma(const QVariant &value)
{
    QString text = VarToStr(value);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString ExtractNameTail(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // For "a/b/" the path comes back whole; for "/x" the result is "x".
    if (slash < 0 || slash == path.size() - 1)
        return path;
    return path.mid(slash + 1);
}

QString ExtractDirHead(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return path;
    // For "/x" this gives the empty text, as the slash is at index 0.
    return path.left(slash);
}

QString LinesForDisplay(const QString &text)
{
    QString lines = text;
    // The two-character break goes first, so it becomes one '\n' rather than two.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

QDate FirstRecordDate()
{
    return QDate(1900, 1, 1);
}

QDate LastRecordDate()
{
    return QDate(2099, 12, 31);
}

QString RecordDateText(const QString &typed)
{
    // Read strictly: a day the month does not have is no date, never the month's last day.
    const QDate date = QDate::fromString(typed.trimmed(), QStringLiteral("d.M.yyyy"));
    // Also empty when the text does not fit the format at all, as with an empty text.
    if (!date.isValid() || date < FirstRecordDate() || date > LastRecordDate())
        return QString();
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}
