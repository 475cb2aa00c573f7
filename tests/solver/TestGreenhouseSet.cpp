#include <QtTest>

#include "solver/Solver.h"
#include "tests/solver/TomatoSet.h"

using namespace fx;

class TestGreenhouseSet : public QObject
{
    Q_OBJECT
private slots:
    void tomatoSolvesExactly();
    void tomatoTanks();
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

// The whole calculation as the window runs it (tank 1000 l, 1:100, nitric acid 3 l in A and up
// to 30 l in B): the result grid, its totals, price, EC and the conditional error.
// Tank A takes half of the 270,1 kg: calcium nitrate and the chelate (fixed to A), 3 l of nitric
// acid, then the nitrates smallest first: ammonium nitrate, and magnesium nitrate up to the half.
void TestGreenhouseSet::tomatoTanks()
{
    Bench b;
    Fill(b.calc, TomatoFerts());
    TomatoNeed(b.calc);
    QVERIFY(b.solver.Activate());
    QVERIFY(b.messages.isEmpty());
    const TDetailsView &v = b.solver.View;
    const QStringList expected[] = {
        {"Кальциевая селитра", "950,84", "95,084 кг", "-", "95,084 кг", "-", "95,084 кг", "1,141", "95,1 кг", "-", "-"},
        {"Калийная селитра", "657,15", "65,715 кг", "-", "65,715 кг", "-", "65,715 кг", "0,854", "-", "65,7 кг", "-"},
        {"Сульфат калия", "261,45", "26,145 кг", "-", "26,145 кг", "-", "26,145 кг", "0,392", "-", "26,1 кг", "-"},
        {"Нитрат магния", "512,8", "51,28 кг", "-", "51,28 кг", "-", "51,28 кг", "0,462", "33,5 кг", "17,7 кг", "-"},
        {"Аммиачная селитра", "25,613", "2,561 кг", "-", "2,561 кг", "-", "2,561 кг", "0,041", "2,6 кг", "-", "-"},
        {"Азотная кислота 60%", "126,187", "12,619 кг", "60", "21,031 кг", "1,37", "15,351 л", "-", "3 л", "12,4 л", "0 л"},
        {"Ортофосфорная кислота 75%", "147,027", "14,703 кг", "75", "19,604 кг", "1,58", "12,407 л", "-", "-", "12,4 л", "-"},
        {"Хелат железа ДТПА 6%", "14", "1,4 кг", "100", "1,4 кг", "-", "1,4 кг", "-", "1,4 кг", "-", "-"},
        {"Сульфат марганца", "1,692", "0,169 кг", "100", "0,169 кг", "-", "0,169 кг", "-", "-", "0,2 кг", "-"},
        {"Сульфат цинка", "1,454", "0,145 кг", "100", "0,145 кг", "-", "0,145 кг", "-", "-", "0,1 кг", "-"},
        {"Бура", "2,832", "0,283 кг", "100", "0,283 кг", "-", "0,283 кг", "-", "-", "0,283 кг", "-"},
        {"Молибдат натрия", "0,126", "0,013 кг", "100", "0,013 кг", "-", "0,013 кг", "-", "-", "0,013 кг", "-"},
    };
    QCOMPARE(b.solver.EntryCount, 12);
    QCOMPARE(v.DetailsRows, 12);
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= rcCount; ++c)
            QCOMPARE(v.DetailsCell[c][r], expected[r - 1][c - 1]);
    const QStringList sums{"-", "270,1 кг", "-", "-", "-", "-", "-", "135,1 кг", "135,1 кг", "0 кг"};
    for (int c = 2; c <= rcCount; ++c)
        QCOMPARE(v.SumCell[c], sums[c - 2]);
    QCOMPARE(v.LabelPrice, QStringLiteral("22882,29"));
    QCOMPARE(v.LabelEC, QStringLiteral("2,89"));
    QCOMPARE(v.LabelCelFunc, QStringLiteral("0"));
    QCOMPARE(v.ErrorCell[S], QStringLiteral("-1,685"));
    QCOMPARE(v.ErrorShow[S], dsMinimumShortfall);
    QCOMPARE(v.ErrorCaption, ecNoDeviation);
    QCOMPARE(v.FertCell[NO3][1], QStringLiteral("9,68"));
    QCOMPARE(v.FertCell[Ca][1], QStringLiteral("4,4"));
    QCOMPARE(v.FertCell[HCO3][8], QStringLiteral("2"));
    QCOMPARE(v.FertCell[K][3], QStringLiteral("-"));
    QCOMPARE(v.LabelVariant, QStringLiteral("Вариант 1 из 1"));
    QVERIFY(v.ButOkEnabled);
}

QTEST_GUILESS_MAIN(TestGreenhouseSet)
#include "TestGreenhouseSet.moc"
