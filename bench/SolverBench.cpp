// Solver benchmark: the largest set the tableau holds, 71 automatic fertilizers over all fourteen
// elements, with priorities. Targets: a solve to the optimum in well under 10 ms, and the whole
// calculation (solve, priorities, every variant replayed, tanks) under 100 ms, so that the
// calculation window answers at once.

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/LargeSet.h"
#include "frame/params.h"
#include "platform/ProfileFile.h"
#include "solver/Solver.h"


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
        bench::FillLargeSet(*calc, 1000u + s);
        solver->SnapshotInput();
        solver->SplitManualFerts();
        auto start = std::chrono::steady_clock::now();
        if (!solver->Solve())
            return 1;
        solveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        bench::FillLargeSet(*calc, 1000u + s);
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
