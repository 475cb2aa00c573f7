#include "mainwindow/ShownCalc.h"

#include "frame/LangTexts.h"

QString ResultsCaption(const QString &bak, const QString &razb)
{
    return GetDynText(QStringLiteral("Razbav1")) + QLatin1Char(' ') + bak + QLatin1Char(' ')
        + GetDynText(QStringLiteral("Razbav2")) + razb + QStringLiteral(") ");
}
