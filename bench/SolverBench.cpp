// Solver benchmark: the largest set the tableau holds, 71 automatic fertilizers over all fourteen
// elements, with priorities. Targets: a solve to the optimum in well under 10 ms, and the whole
// calculation (solve, priorities, every variant replayed, tanks) under 100 ms, so that the
// calculation window answers at once.

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include "frame/NumText.h"
#include "frame/params.h"
#include "platform/ProfileFile.h"
#include "solver/Solver.h"

namespace {

// A farm-sized set: fertilizers in mmol with one to three macro elements, and micro fertilizers
// and acids in percent.
void FillLargeSet(TCalc &calc, unsigned seed)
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

} // namespace

int main()
{
    TParam param; // a config.ini in the current folder, else the defaults
    ReadParams(ProfileFile(QStringLiteral("config.ini")), param, QString());
    auto calc = std::make_unique<TCalc>();
    auto solver = std::make_unique<TSolver>(calc.get(), &param);

    const int sets = 200;
    double solveSeconds = 0.0;
    double wholeSeconds = 0.0;
    int variants = 0;
    for (int s = 0; s < sets; ++s) {
        FillLargeSet(*calc, 1000u + s);
        solver->SnapshotInput();
        solver->SplitManualFerts();
        auto start = std::chrono::steady_clock::now();
        if (!solver->Solve())
            return 1;
        solveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        FillLargeSet(*calc, 1000u + s);
        start = std::chrono::steady_clock::now();
        if (!solver->Activate())
            return 1;
        wholeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        variants += solver->VariantCount;
    }
    std::printf("solve, 71 fertilizers: %.3f ms per set (%d sets)\n", 1000.0 * solveSeconds / sets, sets);
    std::printf("whole calculation: %.3f ms per set, %.1f variants on average\n",
                1000.0 * wholeSeconds / sets, double(variants) / sets);
    return 0;
}
