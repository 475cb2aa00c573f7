/*
 * Builds the results caption from the loaded language's texts, and tells whether a shown
 * calculation's inputs hold anything typed.
 */
#include "mainwindow/ShownCalc.h"

#include "frame/LangTexts.h"

QString ResultsCaption(const QString &bak, const QString &razb)
{
    return GetDynText(QStringLiteral("Razbav1")) + QLatin1Char(' ') + bak + QLatin1Char(' ')
        + GetDynText(QStringLiteral("Razbav2")) + razb + QStringLiteral(") ");
}

bool InputsTyped(const TShownCalc &calc, const QString &defaultPh)
{
    // True at the first non-empty cell; a missing grid row, which value() returns as an empty
    // list, counts as nothing typed.
    const auto anyText = [](const QStringList &cells) {
        for (const QString &cell : cells)
            if (!cell.isEmpty())
                return true;
        return false;
    };
    // Rows 1 and 2 of the macro grid; row 3 (to add) follows from them.
    return !calc.name.isEmpty() || anyText(calc.macro.value(0)) || anyText(calc.macro.value(1))
        || !(calc.waterEc.isEmpty() || calc.waterEc == QLatin1String("0")) || anyText(calc.micro)
        || !(calc.ph.isEmpty() || calc.ph == defaultPh) || !calc.acidName.isEmpty()
        || !calc.acidAmount.isEmpty();
}
