#include "frame/SharedUtils.h"

#include "frame/NumText.h"

QString VarToStrComma(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    QString text;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        text = FloatToStr(value.toDouble());
        break;
    default:
        text = value.toString();
        break;
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString ExtractNameTail(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == path.size() - 1)
        return path;
    return path.mid(slash + 1);
}

QString ExtractDirHead(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return path;
    return path.left(slash);
}

QString LinesForDisplay(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}
