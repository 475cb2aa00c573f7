#pragma once
// The benchmarks' farm-sized set: 71 automatic fertilizers (the most the tableau holds) over all
// fourteen elements, with priorities.

#include <random>

#include "platform/NumText.h"
#include "solver/calc.h"

namespace bench {

// A farm-sized set: fertilizers in mmol with one to three macro elements, and micro fertilizers
// and acids in percent.
inline void FillLargeSet(TCalc &calc, unsigned seed)
{
    std::mt19937 random(seed);
    auto uniform = [&random](double lo, double hi) { return lo + (hi - lo) * (random() / 4294967296.0); };
    calc.Clear();
    calc.Count = kMaxAutoFerts;
    for (int r = 1; r <= calc.Count; ++r) {
        calc.FertFields[colName][r] = QStringLiteral("F%1").arg(r);
        calc.FertFields[colPriority][r] = QString::number(random() % 3);
        if (r % 4 != 0) {
            calc.FertFields[colEdin][r] = QStringLiteral("1");
            calc.FertFields[colMassa][r] = RoundedText(uniform(60, 300), 1);
            for (int k = 0, n = 1 + random() % 3; k < n; ++k)
                calc.FertFields[colElementBase + 2 + random() % 7][r] = RoundedText(uniform(0.2, 2), 1);
        } else {
            calc.FertFields[colEdin][r] = QStringLiteral("0");
            calc.FertFields[colPercent][r] = RoundedText(uniform(50, 100), 0);
            calc.FertFields[colElementBase + 9 + random() % 6][r] = RoundedText(uniform(5, 40), 1);
            if (r % 8 == 0) {
                calc.FertFields[colHco3][r] = QStringLiteral("1,6");
                calc.FertFields[colNo3][r] = RoundedText(uniform(10, 22), 1);
            }
        }
    }
    const double needs[kElementCount + 1] = {0, 3.5, 20, 1.5, 3, 1.2, 9.5, 4.4, 2,
                                             0.84, 0.55, 0.33, 0.32, 0.05, 0.05};
    for (int e = 1; e <= kElementCount; ++e)
        calc.Need[e] = RoundTo(needs[e] * uniform(0.8, 1.2), 3);
}

} // namespace bench
