#pragma once
// A calculation on the main window as a run leaves it, ready to be saved: the first department,
// greenhouse and culture chosen, a name, a target and a tank row, the result counted as shown.

#include <QString>

void ShowCalculation(const QString &name = QStringLiteral("Весна"));
