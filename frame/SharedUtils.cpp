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
