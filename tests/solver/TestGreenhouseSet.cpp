#include <QtTest>

#include "solver/Solver.h"
#include "tests/solver/TomatoSet.h"

using namespace fx;

class TestGreenhouseSet : public QObject
{
    Q_OBJECT
private slots:
    void tomatoSolvesExactly();
};

// Every need is met exactly (sulphur, a minimum, stays short): calcium nitrate covers Ca, its
// ammonium is topped up by ammonium nitrate, magnesium nitrate covers Mg, the acids neutralise
// 3,5 mmol of bicarbonate with phosphoric acid giving all of P, potassium sulphate and potassium
// nitrate share K, and each micro element comes from its one carrier.
void TestGreenhouseSet::tomatoSolvesExactly()
{
    Bench b;
    Fill(b.calc, TomatoFerts());
    TomatoNeed(b.calc);
    QVERIFY(b.solver.SnapshotInput());
    b.solver.SplitManualFerts();
    QVERIFY(b.solver.Solve());
    QVERIFY(b.messages.isEmpty());
    QCOMPARE(b.solver.Objective, 0.0);

    const double expected[] = {
        0,
        4.4,                         // calcium nitrate
        9.5 - 2 * 1.5,               // potassium nitrate
        0,                           // monopotassium phosphate
        1.5,                         // potassium sulphate
        0,                           // magnesium sulphate
        2.0,                         // magnesium nitrate
        1.2 - 0.2 * 4.4,             // ammonium nitrate
        2.0 * 14.006747 / 22.2,      // nitric acid: the bicarbonate phosphoric acid leaves
        1.5 * 30.973763 / 31.6,      // phosphoric acid: all of P
        0.84 / 6,                    // iron chelate
        0.55 / 32.5,
        0.33 / 22.7,
        0.32 / 11.3,
        0.05 / 39.6,
    };
    for (int j = 1; j <= b.calc.Count; ++j)
        QVERIFY2(qAbs(b.Value(j) - expected[j]) < 1e-12,
                 qPrintable(b.calc.FertFields[colName][j] + QStringLiteral(": %1").arg(b.Value(j))));
    // S is a minimum: short by what potassium sulphate and the micro sulphates leave.
    const double sulphur = 1.5 + (0.55 / 32.5) * 19 / 32.066601 + (0.33 / 22.7) * 11.1 / 32.066601;
    QVERIFY(qAbs(b.Value(b.calc.Count + S) - (3.2 - sulphur)) < 1e-12);
}

QTEST_GUILESS_MAIN(TestGreenhouseSet)
#include "TestGreenhouseSet.moc"
