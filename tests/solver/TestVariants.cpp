#include <QtTest>

#include <random>

#include "platform/NumText.h"
#include "solver/Solver.h"
#include "tests/solver/SolverFixtures.h"
#include "tests/solver/TomatoSet.h"

using namespace fx;

class TestVariants : public QObject
{
    Q_OBJECT
private slots:
    void priorities_data();
    void priorities();
    void exactAndApproximateGroups();
    void noExactOptimum();
    void forcedEntry_data();
    void forcedEntry();
    void replayWithoutLeavingRow();
    void randomSetsTerminate();
    void priorityPhaseUnboundedIsQuiet();
    void basicFertilizerIsNoCandidate();
};

namespace {

// The fertilizers of the solution shown, in result-table order.
QStringList Poured(const Bench &b)
{
    QStringList names;
    for (int r = 1; r <= b.solver.EntryCount; ++r)
        names << b.solver.ResultText[rcName][r] + QLatin1Char(' ') + b.solver.ResultText[rcDose][r];
    return names;
}

// The calculation as the window runs it, with some elements' tolerance changed first.
void Run(Bench &b, const QVector<Fert> &ferts, std::initializer_list<std::pair<int, double>> need,
         std::initializer_list<int> minimum = {})
{
    Fill(b.calc, ferts);
    SetNeed(b.calc, need);
    QVERIFY(b.solver.SnapshotInput());
    b.solver.SplitManualFerts();
    b.solver.LayoutCalcGrid(5);
    for (int e : minimum)
        b.solver.Tolerance[e] = QStringLiteral("<=");
    QVERIFY(b.solver.Calculate());
}

} // namespace

void TestVariants::priorities_data()
{
    QTest::addColumn<QStringList>("priorities"); // of A (K), B (K), C (Ca), D (K)
    QTest::addColumn<QString>("shown");
    // A enters in the solve (first of equal reduced costs); need K 1, Ca 0 as a minimum.
    QTest::newRow("no priorities: the solve's choice") << QStringList{"", "", "", ""} << "A 100";
    QTest::newRow("a higher priority replaces") << QStringList{"", "5", "", ""} << "B 100";
    QTest::newRow("the best would push out a deviation: the next one")
        << QStringList{"", "3", "9", ""} << "B 100";
    QTest::newRow("equal reduced costs: fertilizer order") << QStringList{"", "4", "", "4"} << "B 100";
    QTest::newRow("the highest of several") << QStringList{"1", "4", "", "6"} << "D 100";
}

void TestVariants::priorities()
{
    QFETCH(QStringList, priorities);
    QFETCH(QString, shown);
    Bench b;
    QVector<Fert> ferts{Fert("A").mmol("100").el(K, "1"), Fert("B").mmol("100").el(K, "1"),
                        Fert("C").mmol("100").el(Ca, "1"), Fert("D").mmol("100").el(K, "1")};
    for (int j = 0; j < 4; ++j)
        ferts[j].set(colPriority, priorities[j]);
    Run(b, ferts, {{K, 1.0}}, {Ca});
    QCOMPARE(Poured(b), QStringList{shown});
    QCOMPARE(b.solver.View.LabelCelFunc, QStringLiteral("0"));
    for (int j = 1; j <= 4; ++j)
        QCOMPARE(b.solver.Cost[j], 0); // back to the zero costs
}

// Potassium nitrate, calcium nitrate and a nitrogen-only fertilizer for NO3 4, K 1, Ca 1, with K
// and Ca as minimums. The optimum takes one of each; dropping K's or Ca's share (their shortfalls
// enter at reduced cost 0) keeps it exact; an excess of Ca (objective -0,5), a shortfall of NO3
// and an excess of K (-1 each) are the approximate variants, best first.
void TestVariants::exactAndApproximateGroups()
{
    Bench b;
    Run(b,
        {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1"),
         Fert("Ca(NO3)2").mmol("164,1").el(NO3, "2").el(Ca, "1"), Fert("N").mmol("63").el(NO3, "1")},
        {{NO3, 4.0}, {K, 1.0}, {Ca, 1.0}}, {K, Ca});
    TSolver &s = b.solver;
    const TDetailsView &v = s.View;
    QCOMPARE(s.ExactSolution, 1);
    QCOMPARE(s.VariantCount, 5);
    QCOMPARE(s.ExactVariantCount, 2);
    const double enter[] = {0, 3 + K, 3 + Ca, 3 + 14 + Ca, 3 + NO3, 3 + 14 + K};
    const double objective[] = {0, 0, 0, -0.5, -1, -1};
    for (int k = 1; k <= 5; ++k) {
        QCOMPARE(s.VarEnter[k], enter[k]);
        QCOMPARE(s.VarObjective[k], objective[k]);
    }

    struct Step {
        QString label;
        bool prev, next;
        QStringList shown;
        QString error;
    };
    auto check = [&](const Step &step) {
        QCOMPARE(v.LabelVariant, step.label);
        QCOMPARE(v.ButPrevVarEnabled, step.prev);
        QCOMPARE(v.ButNextVarEnabled, step.next);
        QCOMPARE(Poured(b), step.shown);
        QCOMPARE(v.LabelCelFunc, step.error);
        QVERIFY(v.ButOkEnabled);
    };
    QCOMPARE(v.VariantGroupIndex, 0);
    check({"Вариант 1 из 3", false, true, {"KNO3 101,1", "Ca(NO3)2 164,1", "N 63"}, "0"});
    s.ButNextVarClick();
    check({"Вариант 2 из 3", true, true, {"Ca(NO3)2 164,1", "N 126"}, "0"});
    QCOMPARE(v.ErrorCell[K], QStringLiteral("-1"));
    QCOMPARE(v.ErrorShow[K], dsMinimumShortfall);
    QCOMPARE(v.ErrorCaption, ecNoDeviation);
    s.ButNextVarClick();
    check({"Вариант 3 из 3", true, false, {"KNO3 101,1", "N 189"}, "0"});
    s.ButNextVarClick(); // disabled: nothing
    QCOMPARE(v.LabelVariant, QStringLiteral("Вариант 3 из 3"));

    s.VariantGroupClick(1);
    check({"Вариант 1 из 3", false, true, {"KNO3 101,1", "Ca(NO3)2 246,15"}, "0,5"});
    QCOMPARE(v.ErrorCell[Ca], QStringLiteral("+0,5"));
    QCOMPARE(v.ErrorShow[Ca], dsExcess);
    QCOMPARE(v.ErrorCaption, ecExcess);
    s.ButNextVarClick();
    check({"Вариант 2 из 3", true, true, {"KNO3 101,1", "Ca(NO3)2 164,1"}, "1"});
    QCOMPARE(v.ErrorCell[NO3], QStringLiteral("-1"));
    QCOMPARE(v.ErrorShow[NO3], dsStrictShortfall);
    QCOMPARE(v.ErrorCaption, ecShortfall);
    s.ButNextVarClick();
    check({"Вариант 3 из 3", true, false, {"KNO3 202,2", "Ca(NO3)2 164,1"}, "1"});
    s.ButPrevVarClick();
    s.ButPrevVarClick();
    check({"Вариант 1 из 3", false, true, {"KNO3 101,1", "Ca(NO3)2 246,15"}, "0,5"});

    s.VariantGroupClick(1); // the group shown: nothing happens
    QCOMPARE(v.LabelVariant, QStringLiteral("Вариант 1 из 3"));
    QCOMPARE(s.VariantIndex, 4);
}

// Potassium nitrate and potassium chloride for NO3 1, K 2 and P 0,5, which nothing supplies:
// no exact optimum, three variants.
void TestVariants::noExactOptimum()
{
    Bench b;
    Run(b, {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1"), Fert("KCl").mmol("74,5").el(K, "1")},
        {{NO3, 1.0}, {K, 2.0}, {P, 0.5}});
    TSolver &s = b.solver;
    const TDetailsView &v = s.View;
    QCOMPARE(s.ExactSolution, 0);
    QCOMPARE(s.VariantCount, 3);
    QCOMPARE(v.VariantGroupIndex, 1);
    QCOMPARE(v.LabelVariant, QStringLiteral("Вариант 1 из 4"));
    QVERIFY(!v.ButPrevVarEnabled);
    QVERIFY(v.ButNextVarEnabled);
    QCOMPARE(v.LabelCelFunc, QStringLiteral("0,5"));
    for (int k = 0; k < 3; ++k)
        s.ButNextVarClick();
    QCOMPARE(v.LabelVariant, QStringLiteral("Вариант 4 из 4"));
    QVERIFY(!v.ButNextVarEnabled);
    QVERIFY(v.ButPrevVarEnabled);

    s.VariantGroupClick(0);
    QCOMPARE(v.LabelVariant, QStringLiteral("Вариантов нет"));
    QCOMPARE(v.LabelCelFunc, QStringLiteral("~"));
    QCOMPARE(v.LabelPrice, QStringLiteral("~"));
    QCOMPARE(v.LabelEC, QStringLiteral("~"));
    QVERIFY(!v.ButPrevVarEnabled && !v.ButNextVarEnabled);
    QVERIFY(!v.ButOkEnabled);
    QVERIFY(!s.ResultsValid);
    QCOMPARE(s.VariantIndex, 0);
    QCOMPARE(v.FertCell[K][1], QStringLiteral("-"));

    s.ForceFertilizer(1); // nothing is shown: nothing to force into
    QVERIFY(!v.ButOkEnabled);
    s.VariantGroupClick(0); // again: nothing happens
    QCOMPARE(v.LabelVariant, QStringLiteral("Вариантов нет"));
}

void TestVariants::forcedEntry_data()
{
    QTest::addColumn<int>("fertilizer");
    QTest::addColumn<QStringList>("shown");
    const QStringList base{"KNO3 101,1", "Ca(NO3)2 164,1", "N 63"};
    QTest::newRow("already in the solution") << 1 << base;
    QTest::newRow("replaces a fertilizer") << 4 << QStringList{"Ca(NO3)2 164,1", "N 126", "KCl 74,5"};
    QTest::newRow("would push out a deviation") << 5 << base;
    QTest::newRow("no positive entry") << 6 << base;
    QTest::newRow("no such fertilizer") << 7 << base;
}

// The exact optimum of exactAndApproximateGroups with three more fertilizers: potassium chloride
// can take potassium nitrate's place; a phosphate would push out P's shortfall (P a minimum with
// need 0, basic at 0); a fertilizer that supplies nothing has no entry to pivot on.
void TestVariants::forcedEntry()
{
    QFETCH(int, fertilizer);
    QFETCH(QStringList, shown);
    Bench b;
    Run(b,
        {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1"),
         Fert("Ca(NO3)2").mmol("164,1").el(NO3, "2").el(Ca, "1"), Fert("N").mmol("63").el(NO3, "1"),
         Fert("KCl").mmol("74,5").el(K, "1"), Fert("MKP").mmol("136,1").el(P, "1"),
         Fert("empty").mmol("100")},
        {{NO3, 4.0}, {K, 1.0}, {Ca, 1.0}}, {K, Ca, P});
    QCOMPARE(Poured(b), QStringList({"KNO3 101,1", "Ca(NO3)2 164,1", "N 63"}));
    b.solver.ForceFertilizer(fertilizer);
    QCOMPARE(Poured(b), shown);
    QVERIFY(b.solver.ResultsValid);
    QCOMPARE(b.solver.View.LabelCelFunc, QStringLiteral("0"));
}

// Two magnesium phosphates with priorities 9 and 6 for K, Mg and no P at all: the priority phase
// keeps the higher one although the zero-cost optimum prefers the other, so a variant found on
// the saved tableau (the excess of Mg) has no row to leave once its replay has brought the
// tableau back to that optimum. It is left out; the calculation ends.
void TestVariants::replayWithoutLeavingRow()
{
    Bench b;
    Run(b,
        {Fert("F1").mmol("299,1").set(colPriority, "9").el(P, "1,8").el(K, "0,5").el(Mg, "1,2"),
         Fert("F2").mmol("167").set(colPriority, "6").el(P, "0,8").el(Mg, "0,9")},
        {{S, 3.901}, {K, 6.12}, {Ca, 5.442}, {Mg, 10.908}});
    TSolver &s = b.solver;
    // On the saved tableau the excess of Mg could enter with a change of the solution.
    const int excessMg = 2 + 14 + Mg;
    bool canEnter = false;
    for (int i = 1; i <= 14; ++i)
        canEnter = canEnter || (s.TableauSave[i][excessMg] > 0 && s.TableauSave[i][31] > 0);
    QVERIFY(canEnter);
    QCOMPARE(s.VariantCount, 1);
    QCOMPARE(s.VarEnter[1], double(2 + Mg)); // the shortfall of Mg; the excess left out
    QCOMPARE(s.View.LabelVariant, QStringLiteral("Вариант 1 из 2"));
    QCOMPARE(Poured(b), QStringList{"F1 2718,819"});
    s.ButNextVarClick(); // Mg's shortfall in: nothing poured, every strict need short
    QCOMPARE(s.View.LabelVariant, QStringLiteral("Вариант 2 из 2"));
    QCOMPARE(Poured(b), QStringList{});
    QCOMPARE(s.View.LabelCelFunc, QStringLiteral("22,47"));

    // Replayed directly, the excess of Mg stops the machine without a pivot.
    s.VariantCount = 1;
    s.VarEnter[1] = excessMg;
    s.VariantIndex = 2;
    QVERIFY(!s.ShowVariant(false));
    QCOMPARE(s.SolverStep, -1);
    QCOMPARE(s.LeaveRow, 0);
    QCOMPARE(s.VariantIndex, 2);
}

// Random farm-sized sets with priorities: the whole calculation and a walk through every variant
// of both groups always end, with finite figures.
void TestVariants::randomSetsTerminate()
{
    std::mt19937 random(77u);
    auto uniform = [&random](double lo, double hi) { return lo + (hi - lo) * (random() / 4294967296.0); };
    for (int instance = 0; instance < 150; ++instance) {
        Bench b;
        QVector<Fert> ferts;
        const int count = 1 + static_cast<int>(random() % kMaxAutoFerts);
        for (int r = 1; r <= count; ++r) {
            Fert f(QStringLiteral("F%1").arg(r));
            if (random() % 2) {
                f.mmol(RoundedText(uniform(50, 300), 1));
                for (int k = 0, n = 1 + random() % 3; k < n; ++k)
                    f.el(2 + random() % 7, RoundedText(uniform(0.2, 2), 1));
            } else {
                f.percent(RoundedText(uniform(20, 100), 0));
                for (int k = 0, n = 1 + random() % 3; k < n; ++k)
                    f.el(2 + random() % 13, RoundedText(uniform(0.1, 40), 1));
                if (random() % 5 == 0)
                    f.el(HCO3, QStringLiteral("1,6")).set(colPlotnost, QStringLiteral("1,4"));
            }
            f.set(colPriority, QString::number(random() % 10));
            f.set(colBak, QString::number(random() % 3));
            f.set(colPrice, QStringLiteral("10"));
            f.set(colSiemens, QStringLiteral("1"));
            ferts.append(f);
        }
        Fill(b.calc, ferts);
        for (int e = 1; e <= kElementCount; ++e)
            b.calc.Need[e] = random() % 4 == 0 ? 0.0 : RoundTo(uniform(0, e <= kMacroCount ? 15 : 3), 3);
        QVERIFY(b.solver.Activate());
        for (int group : {0, 1}) {
            b.solver.VariantGroupClick(group);
            int steps = 0;
            while (b.solver.View.ButNextVarEnabled && steps++ <= TSolver::kDeviationCount)
                b.solver.ButNextVarClick();
            QVERIFY(!b.solver.View.ButNextVarEnabled);
            QVERIFY(std::isfinite(b.solver.CalcPrice) && std::isfinite(b.solver.CalcEC));
        }
    }
}

// Every solution the window can show: the first of each group and every variant after it.
QStringList EveryShownSolution(Bench &b)
{
    QStringList shown;
    for (int group : {0, 1}) {
        b.solver.VariantGroupClick(group);
        shown << b.solver.View.LabelVariant + QLatin1Char(' ') + b.solver.View.LabelCelFunc
                + QLatin1Char(' ') + Poured(b).join(QLatin1Char(','));
        int steps = 0;
        while (b.solver.View.ButNextVarEnabled && steps++ <= TSolver::kDeviationCount) {
            b.solver.ButNextVarClick();
            shown << b.solver.View.LabelVariant + QLatin1Char(' ') + b.solver.View.LabelCelFunc
                    + QLatin1Char(' ') + Poured(b).join(QLatin1Char(','));
        }
    }
    return shown;
}

// A product without a stated composition but with a priority: under the priority costs its
// column is unbounded, which only means the priority phase (and the rebuild of the base
// solution) has nothing more to do there. No message; the solutions are those without it.
void TestVariants::priorityPhaseUnboundedIsQuiet()
{
    QVector<Fert> ferts = TomatoFerts();
    ferts[1].set(colPriority, QStringLiteral("2")); // potassium nitrate
    ferts[4].set(colPriority, QStringLiteral("1")); // magnesium sulphate
    Bench plain;
    Fill(plain.calc, ferts);
    TomatoNeed(plain.calc);
    QVERIFY(plain.solver.Activate());

    ferts.append(Fert("Вода").set(colPriority, QStringLiteral("3")));
    Bench b;
    Fill(b.calc, ferts);
    TomatoNeed(b.calc);
    QVERIFY(b.solver.Activate());
    const QStringList shown = EveryShownSolution(b);
    QVERIFY(b.messages.isEmpty());
    QCOMPARE(shown, EveryShownSolution(plain));
}

// Rounding can leave a basic fertilizer's own entry a hair below 1 (its row divided by a pivot x
// where x * (1/x) is not 1), so that its reduced cost under its priority is about -1e-16. It is
// no candidate: the phase makes no exchange, and the column is a unit column again.
void TestVariants::basicFertilizerIsNoCandidate()
{
    Bench b;
    Fill(b.calc, {Fert("A").mmol("100").el(K, "1").set(colPriority, "5"),
                  Fert("B").mmol("100").el(K, "1")});
    SetNeed(b.calc, {{K, 1.0}});
    QVERIFY(b.solver.SnapshotInput());
    b.solver.SplitManualFerts();
    b.solver.LayoutCalcGrid(5);
    QVERIFY(b.solver.Solve());
    QCOMPARE(b.solver.Basis[K], 1);
    const double hair = 1.0 - 1.0 / 9007199254740992.0; // 1 - 2^-53
    for (int c = 1; c <= b.solver.SolverCols + 1; ++c)
        b.solver.Tableau[K][c] *= hair;
    b.solver.ApplyPriorities();
    QCOMPARE(b.solver.PriorityExchanges, 0);
    QCOMPARE(b.solver.Basis[K], 1);
    QCOMPARE(b.solver.Tableau[K][1], 1.0);
    QVERIFY(qAbs(b.Value(1) - 1.0) < 1e-12);
    QVERIFY(b.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestVariants)
#include "TestVariants.moc"
