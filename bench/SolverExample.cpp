// A program of its own that uses the solver library: three fertilizers, a need, the whole
// calculation. Build target SolverExample; it takes the settings from the config.ini named on its
// command line or found in the current folder (the defaults when there is none) and prints the
// basis, the values and the objective, then the result table with price, EC and error.

#include <cstdio>
#include <memory>

#include "frame/params.h"
#include "platform/ProfileFile.h"
#include "solver/Solver.h"

int main(int argc, char **argv)
{
    TParam param;
    ReadParams(ProfileFile(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("config.ini")),
               param, QString());

    auto calc = std::make_unique<TCalc>();

    // name, mg per mmol, NO3, K, Ca (mmol per mmol of fertilizer)
    const char *ferts[][5] = {{"KNO3", "101,1", "1", "1", ""},
                              {"Ca(NO3)2", "164,1", "2", "", "1"},
                              {"KCl", "74,5", "", "1", ""}};
    calc->Count = 3;
    for (int r = 1; r <= 3; ++r) {
        calc->FertFields[colName][r] = QString::fromLatin1(ferts[r - 1][0]);
        calc->FertFields[colEdin][r] = QStringLiteral("1");
        calc->FertFields[colMassa][r] = QString::fromLatin1(ferts[r - 1][1]);
        calc->FertFields[colElementBase + 2][r] = QString::fromLatin1(ferts[r - 1][2]);
        calc->FertFields[colElementBase + 6][r] = QString::fromLatin1(ferts[r - 1][3]);
        calc->FertFields[colElementBase + 7][r] = QString::fromLatin1(ferts[r - 1][4]);
    }
    calc->Need[2] = 10.0; // NO3
    calc->Need[6] = 6.0;  // K
    calc->Need[7] = 3.5;  // Ca

    TSolver solver(calc.get(), &param);
    solver.OnMessage = [](const QString &key, const QString &text, int) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(key), qPrintable(text));
    };
    // Solve, priorities, variants and the split over the tanks, as the calculation window does
    // when it opens (every tolerance "=" but S's "<=")...
    if (!solver.Activate())
        return 1;
    // ... and again with K as a minimum, as after the grower changed its tolerance.
    solver.Tolerance[6] = QStringLiteral("<=");
    solver.LayoutCalcGrid(1);
    if (!solver.Calculate())
        return 1;

    for (int i = 1; i <= solver.SolverRows; ++i) {
        const int b = solver.Basis[i];
        QString name = b <= calc->Count ? calc->FertFields[colName][b]
                       : b <= calc->Count + 14 ? QStringLiteral("shortfall %1").arg(b - calc->Count)
                                               : QStringLiteral("excess %1").arg(b - calc->Count - 14);
        std::printf("row %2d  %-14s %.6f\n", i, qPrintable(name), solver.Rhs(i));
    }
    std::printf("objective %.6f\n", solver.Objective);

    const TDetailsView &view = solver.View;
    for (int r = 1; r <= solver.EntryCount; ++r) {
        for (int c = 1; c <= rcCount; ++c)
            std::printf("%s%s", c > 1 ? " | " : "", qPrintable(view.DetailsCell[c][r]));
        std::printf("\n");
    }
    std::printf("tanks A %s, B %s, C %s\n", qPrintable(view.SumCell[rcTankA]),
                qPrintable(view.SumCell[rcTankB]), qPrintable(view.SumCell[rcTankC]));
    std::printf("price %s, EC %s, error %s, %s\n", qPrintable(view.LabelPrice), qPrintable(view.LabelEC),
                qPrintable(view.LabelCelFunc), qPrintable(view.LabelVariant));
    return 0;
}
