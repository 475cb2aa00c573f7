/*
 * Qt Test cases for TSolver's simplex state machine and the coefficient rules behind its tableau.
 * Each case builds a Bench, which holds a TCalc record, a solver over it and the messages that
 * solver posts. It fills fertilizers and needs through fixture helpers and builds the tableau.
 * Then it either calls SimplexStep state by state from SolverStep 0 until a target state (-1 ends
 * the run) or calls Solve or RunToEnd outright. The checks cover entering and leaving choices,
 * snapping of near-zero entries, priority costs and failures that post one message. Random
 * instances are also checked for optimality against duals computed here, apart from the solver's
 * tableau.
 */
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

#include "platform/NumText.h"
#include "solver/Solver.h"
#include "tests/solver/SolverFixtures.h"

using namespace fx;

// Each private slot is one test case; a slot named with _data supplies the rows that QtTest feeds
// to the slot of the same name without the suffix.
class TestSimplex : public QObject
{
    Q_OBJECT
private slots:
    void clearedRecord();
    void coefficient_data();
    void coefficient();
    void handSolvedPair();
    void enteringTies_data();
    void enteringTies();
    void leavingRow_data();
    void leavingRow();
    void snapAfterUpdate_data();
    void snapAfterUpdate();
    void rowsAPivotLeavesAloneAreSnapped_data();
    void rowsAPivotLeavesAloneAreSnapped();
    void snapLimitIsRoundingAtFivePlaces_data();
    void snapLimitIsRoundingAtFivePlaces();
    void allNeedsZero();
    void unmeetableNeed_data();
    void unmeetableNeed();
    void priorityCosts();
    void unboundedColumnWarns();
    void forcedColumnWithoutLeavingRow();
    void stepLimitIsAFailure();
    void capacityRefusal();
    void randomInstancesAreOptimal();
};

void TestSimplex::clearedRecord()
{
    // Heap allocation, as in every case that uses TCalc directly; Clear must reset each field set
    // just below.
    auto calc = std::make_unique<TCalc>();
    calc->Count = 3;
    calc->FertFields[colName][3] = QStringLiteral("KNO3");
    calc->AllFertFields[colNo3][100] = QStringLiteral("1");
    calc->ManualFlag[5] = 1.0;
    calc->Need[2] = 4.0;
    calc->MolarMass[6] = 1.0;
    calc->Clear();

    QCOMPARE(calc->Count, 0);
    QCOMPARE(calc->FullCount, 0);
    QVERIFY(calc->FertFields[colName][3].isEmpty());
    QVERIFY(calc->AllFertFields[colNo3][100].isEmpty());
    QCOMPARE(calc->ManualFlag[5], 0.0);
    QCOMPARE(calc->Need[2], 0.0);
    // Clear does not zero MolarMass: it must restore this fixed per-element table, with index 0
    // unused, so the molar mass at index 6, set to 1.0 above, comes back too.
    const double expected[kElementCount + 1] = {0, 61.017329, 14.006747, 30.973763, 32.066601,
                                                14.006747, 39.098309, 40.0784, 24.305059,
                                                0.055847301, 0.054938049, 0.065391998, 0.0108115,
                                                0.063546299, 0.095941002};
    // Compared with ==, so each restored value must be exactly the double of its literal here.
    for (int e = 1; e <= kElementCount; ++e)
        QVERIFY2(calc->MolarMass[e] == expected[e], qPrintable(QString::number(e)));
}

void TestSimplex::coefficient_data()
{
    // Cells are flattened as column, text, column, text, so one QStringList column can carry any
    // number of cells.
    QTest::addColumn<QStringList>("cells"); // pairs: column, text
    QTest::addColumn<int>("element");
    QTest::addColumn<double>("expected");
    auto cells = [](std::initializer_list<std::pair<int, const char *>> list) {
        QStringList out;
        for (const auto &p : list)
            out << QString::number(p.first) << QString::fromUtf8(p.second);
        return out;
    };
    // A unit cell of "1" gives the content as it stands; "0", "2" or no unit cell divide by the
    // element's molar mass, e.g. 13 over 14.006747 gives about 0.928.
    QTest::newRow("mmol macro") << cells({{colEdin, "1"}, {colNo3, "2"}}) << int(NO3) << 2.0;
    QTest::newRow("mmol micro") << cells({{colEdin, "1"}, {colElementBase + Fe, "0,5"}}) << int(Fe) << 0.5;
    QTest::newRow("percent macro")
        << cells({{colEdin, "0"}, {colNo3, "13"}}) << int(NO3) << 13.0 / 14.006747;
    QTest::newRow("percent without unit text")
        << cells({{colElementBase + K, "38"}}) << int(K) << 38.0 / 39.098309;
    // Micro elements are not divided in percent: Fe 6 stays 6.
    QTest::newRow("percent micro keeps its content")
        << cells({{colEdin, "0"}, {colElementBase + Fe, "6"}}) << int(Fe) << 6.0;
    // With "1" in the HCO3 cell and no mmol unit, the HCO3 coefficient is the first element
    // content over its molar mass; a "0" text ends that scan with 0, even when a later element has
    // content.
    QTest::newRow("nitric acid neutralises by its N")
        << cells({{colHco3, "1"}, {colNo3, "13,3"}}) << int(HCO3) << 13.3 / 14.006747;
    QTest::newRow("phosphoric acid by its P")
        << cells({{colHco3, "1"}, {colElementBase + P, "31,6"}}) << int(HCO3) << 31.6 / 30.973763;
    QTest::newRow("a 0 text stops the scan")
        << cells({{colHco3, "1"}, {colNo3, "0"}, {colElementBase + P, "31,6"}}) << int(HCO3) << 0.0;
    QTest::newRow("acid without any element") << cells({{colHco3, "1"}}) << int(HCO3) << 0.0;
    QTest::newRow("no HCO3 text, no HCO3 row")
        << cells({{colNo3, "13,3"}}) << int(HCO3) << 0.0;
    QTest::newRow("HCO3 in mmol is the content")
        << cells({{colEdin, "1"}, {colHco3, "-1"}, {colNo3, "1"}}) << int(HCO3) << -1.0;
    QTest::newRow("empty content") << cells({{colEdin, "1"}}) << int(K) << 0.0;
    // Only comma-decimal numbers count: inf, nan, "1.5" and trailing junk all read as 0.
    QTest::newRow("inf is no number") << cells({{colEdin, "1"}, {colNo3, "inf"}}) << int(NO3) << 0.0;
    QTest::newRow("nan is no number") << cells({{colEdin, "1"}, {colNo3, "nan"}}) << int(NO3) << 0.0;
    QTest::newRow("a point is no separator")
        << cells({{colEdin, "1"}, {colNo3, "1.5"}}) << int(NO3) << 0.0;
    QTest::newRow("malformed") << cells({{colEdin, "1"}, {colNo3, "1,5x"}}) << int(NO3) << 0.0;
    QTest::newRow("unit 2 is percent")
        << cells({{colEdin, "2"}, {colElementBase + Ca, "19"}}) << int(Ca) << 19.0 / 40.0784;
}

// Writes every cell pair into fertilizer row 1 and sets Count to 1, so the solver sees exactly
// that one fertilizer.
void TestSimplex::coefficient()
{
    QFETCH(QStringList, cells);
    QFETCH(int, element);
    QFETCH(double, expected);
    auto calc = std::make_unique<TCalc>();
    for (int k = 0; k < cells.size(); k += 2)
        calc->FertFields[cells[k].toInt()][1] = cells[k + 1];
    calc->Count = 1;
    TSolver solver(calc.get());
    QCOMPARE(solver.ElementCoefficient(1, element), expected);
}

// Potassium nitrate and calcium nitrate, both in mmol: need NO3 4, K 1, Ca 1.5.
// Calcium nitrate enters first (reduced cost -3 against -2) and the Ca row leaves (ratio 1.5
// against 2); potassium nitrate enters next, NO3 and K tie at ratio 1 and the upper row (NO3)
// leaves, K's shortfall staying basic at 0. Ca's shortfall now has reduced cost -1 and takes the
// K row at ratio 0 in a degenerate third pivot; then every reduced cost is >= 0.
void TestSimplex::handSolvedPair()
{
    // Check: one KNO3 and 1.5 Ca(NO3)2 give NO3 1 + 3 = 4, K 1 and Ca 1.5, so every deviation is 0
    // and the objective is 0.
    Bench b;
    Fill(b.calc, {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1"),
                  Fert("Ca(NO3)2").mmol("164,1").el(NO3, "2").el(Ca, "1")});
    SetNeed(b.calc, {{NO3, 4.0}, {K, 1.0}, {Ca, 1.5}});
    b.solver.BuildTableau();
    b.solver.SolverStep = 0;
    int calls = 0;
    // One call per state transition until the machine stops at -1.
    while (b.solver.SolverStep != -1) {
        b.solver.SimplexStep();
        ++calls;
    }
    // The exact call count pins the state sequence, so an added or skipped state fails here.
    QCOMPARE(calls, 21 * 3 + 2);
    QCOMPARE(b.solver.Basis[NO3], 1);
    QCOMPARE(b.solver.Basis[Ca], 2);
    QCOMPARE(b.solver.Basis[K], 2 + Ca); // Ca's shortfall, degenerate at 0
    QCOMPARE(b.solver.Rhs(NO3), 1.0);
    QCOMPARE(b.solver.Rhs(Ca), 1.5);
    QCOMPARE(b.solver.Rhs(K), 0.0);
    QCOMPARE(b.solver.Objective, 0.0);
    // Every reduced cost at least 0 is the stopping rule for this maximisation.
    for (int j = 1; j <= b.solver.SolverCols; ++j)
        QVERIFY(b.solver.Delta[j] >= 0.0);
    QVERIFY(b.messages.isEmpty());
}

void TestSimplex::enteringTies_data()
{
    // The cost written into the excess column of P, which is 2 + 14 + P with two fertilizers.
    QTest::addColumn<int>("excessCost");
    QTest::addColumn<int>("expectedEnter");
    // Each fertilizer has reduced cost -2; the excess of P has 1 - cost.
    QTest::newRow("equal fertilizers: the first") << -1 << 1;
    QTest::newRow("fertilizer before deviation") << 3 << 1;
    QTest::newRow("strictly lower deviation wins") << 4 << 2 + 14 + P; // (and has no row: unbounded)
}

void TestSimplex::enteringTies()
{
    QFETCH(int, excessCost);
    QFETCH(int, expectedEnter);
    Bench b;
    Fill(b.calc, {Fert("A").mmol("100").el(NO3, "1").el(K, "1"),
                  Fert("B").mmol("100").el(NO3, "1").el(K, "1")});
    SetNeed(b.calc, {{NO3, 1.0}, {K, 1.0}});
    b.solver.BuildTableau();
    // Overrides the cost after BuildTableau, so the tableau's own cost for that column is replaced
    // before any choice is made.
    b.solver.Cost[2 + 14 + P] = excessCost;
    b.solver.SolverStep = 0;
    // Runs the states only as far as the choice of the entering column.
    b.solver.RunToNextChoice();
    QCOMPARE(b.solver.EnterVar, expectedEnter);
}

void TestSimplex::leavingRow_data()
{
    QTest::addColumn<double>("needK");
    QTest::addColumn<double>("needCa");
    QTest::addColumn<int>("expectedLeave");
    QTest::addColumn<double>("expectedRatioCa");
    // The single fertilizer holds 1 of K and 1 of Ca, so the ratios are simply needK and needCa; K
    // is the upper of the two rows.
    QTest::newRow("smallest ratio") << 2.0 << 1.0 << int(Ca) << 1.0;
    QTest::newRow("tie: the upper row") << 1.0 << 1.0 << int(K) << 1.0;
    QTest::newRow("degenerate ratio 0 leaves first") << 2.0 << 0.0 << int(Ca) << 0.0;
}

void TestSimplex::leavingRow()
{
    QFETCH(double, needK);
    QFETCH(double, needCa);
    QFETCH(int, expectedLeave);
    QFETCH(double, expectedRatioCa);
    Bench b;
    Fill(b.calc, {Fert("X").mmol("100").el(K, "1").el(Ca, "1")});
    SetNeed(b.calc, {{K, needK}, {Ca, needCa}});
    b.solver.BuildTableau();
    b.solver.SolverStep = 0;
    b.solver.RunToNextChoice();
    QCOMPARE(b.solver.EnterVar, 1);
    // A single step after the choice is the ratio test; it leaves the machine in state 3 with
    // LeaveRow and Ratio filled.
    b.solver.SimplexStep();
    QCOMPARE(b.solver.SolverStep, 3);
    QCOMPARE(b.solver.LeaveRow, expectedLeave);
    QCOMPARE(b.solver.Ratio[Ca], expectedRatioCa);
    QCOMPARE(b.solver.Ratio[NO3], -1.0); // no positive entry: may not leave
}

void TestSimplex::snapAfterUpdate_data()
{
    QTest::addColumn<double>("needNo3");
    QTest::addColumn<double>("needK");
    QTest::addColumn<double>("rhsNo3");
    QTest::addColumn<double>("rhsK");
    // After NO3 leaves, the K row holds 1.000004 - 1, about 0.000004, at most kSnapLimit, so it
    // becomes 0; 0.00001 is above the limit and survives.
    QTest::newRow("dust of 0,000004 becomes 0") << 1.0 << 1.000004 << 1.0 << 0.0;
    QTest::newRow("0,00001 is kept") << 1.0 << 1.00001 << 1.0 << 1.00001 - 1.0;
    // The pivot row keeps its 0.000004, since it is divided by the pivot, not snapped; the K row
    // becomes 1 - 0.000004.
    QTest::newRow("the pivot row is never snapped") << 0.000004 << 1.0 << 0.000004 << 1.0 - 0.000004;
    // 0,00001 - 0,000005 is exactly the double nearest 0,000005: half of 0,00001, to even, 0.
    QTest::newRow("the tie at 0,000005 becomes 0") << 5e-6 << 1e-5 << 5e-6 << 0.0;
    QTest::newRow("just above the tie is kept")
        << 5e-6 << std::nextafter(1e-5, 1.0) << 5e-6 << std::nextafter(1e-5, 1.0) - 5e-6;
}

void TestSimplex::snapAfterUpdate()
{
    QFETCH(double, needNo3);
    QFETCH(double, needK);
    QFETCH(double, rhsNo3);
    QFETCH(double, rhsK);
    Bench b;
    Fill(b.calc, {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1")});
    SetNeed(b.calc, {{NO3, needNo3}, {K, needK}});
    b.solver.BuildTableau();
    b.solver.SolverStep = 0;
    b.solver.RunToNextChoice();
    // The NO3 row leaves: with KNO3 holding 1 of each, NO3's ratio never exceeds K's in these
    // rows, and a tie goes to the upper row.
    b.solver.SimplexStep(); // ratio test: NO3 leaves
    QCOMPARE(b.solver.LeaveRow, int(NO3));
    // Finishes the pivot: the update states run until the machine is back at state 0.
    while (b.solver.SolverStep != 0)
        b.solver.SimplexStep();
    QCOMPARE(b.solver.Basis[NO3], 1);
    QCOMPARE(b.solver.Rhs(NO3), rhsNo3);
    QCOMPARE(b.solver.Rhs(K), rhsK);
}

void TestSimplex::rowsAPivotLeavesAloneAreSnapped_data()
{
    QTest::addColumn<QString>("before"); // what the solver did before: "", "solved", "restored"
    QTest::addColumn<double>("needMg");
    QTest::addColumn<double>("needNo3");
    QTest::addColumn<double>("needK");
    QTest::addColumn<double>("needP");
    QTest::addColumn<int>("pivots");
    QTest::addColumn<int>("element"); // whose value the pivots leave
    QTest::addColumn<double>("rhs");
    // P's need of 0.000004 is dust as loaded; the first pivot has 0 in P's row, yet must snap it.
    QTest::newRow("dust as loaded, first pivot") << "" << 1.0 << 1.0 << 1.0 << 0.000004 << 1 << int(P) << 0.0;
    QTest::newRow("0,00001 as loaded is kept") << "" << 1.0 << 1.0 << 1.0 << 0.00001 << 1 << int(P) << 0.00001;
    // Mg leaves the first pivot with 0.000016 / 4 = 0.000004 (Ca's ratio is 1/3); as the pivot row
    // it is not snapped then, so the second pivot must snap it.
    QTest::newRow("dust the first pivot divided out, second pivot")
        << "" << 0.000016 << 1.0 << 1.0 << 1.0 << 2 << int(Mg) << 0.0;
    // NO3 leaves the second pivot with 0.00002 / 5 = 0.000004; the third pivot must snap it.
    QTest::newRow("dust divided out of a row snapped before, third pivot")
        << "" << 1.0 << 0.00002 << 1.0 << 1.0 << 3 << int(NO3) << 0.0;
    // A full Solve on other needs runs first, so the snap must still work on a solver that was
    // used before.
    QTest::newRow("dust as loaded into a solver used before")
        << "solved" << 1.0 << 1.0 << 0.000004 << 1.0 << 1 << int(K) << 0.0;
    // The loaded tableau is saved, pivoted once and restored; the following pivot must still snap
    // the restored dust.
    QTest::newRow("dust as loaded, saved, restored after a pivot")
        << "restored" << 1.0 << 1.0 << 1.0 << 0.000004 << 1 << int(P) << 0.0;
}

// A row with a 0 in the entering column is snapped by the pivot all the same, as if the zero
// multiple of the pivot row had been added: whether dust stays decides later ratio tests. The
// fertilizers enter in turn, each with nothing in the rows of the others: a calcium-magnesium
// salt (Mg leaves), KNO3 (NO3 leaves), a phosphate (P leaves).
void TestSimplex::rowsAPivotLeavesAloneAreSnapped()
{
    QFETCH(QString, before);
    QFETCH(double, needMg);
    QFETCH(double, needNo3);
    QFETCH(double, needK);
    QFETCH(double, needP);
    QFETCH(int, pivots);
    QFETCH(int, element);
    QFETCH(double, rhs);
    Bench b;
    TSolver &s = b.solver;
    Fill(b.calc, {Fert("CaMg").mmol("200").el(Ca, "3").el(Mg, "4"),
                  Fert("KNO3").mmol("101,1").el(NO3, "5").el(K, "1"), Fert("P").mmol("98").el(P, "1")});
    // One whole pivot from state 0: choose, ratio test, update until state 0 again; the check on
    // EnterVar makes the test fail if the fertilizers enter out of order.
    auto pivot = [&s](int entering) {
        s.SolverStep = 0;
        s.RunToNextChoice();
        QCOMPARE(s.EnterVar, entering);
        s.SimplexStep();
        while (s.SolverStep != 0)
            s.SimplexStep();
    };
    if (before == QLatin1String("solved")) {
        SetNeed(b.calc, {{Ca, 1.0}, {Mg, 1.0}, {NO3, 1.0}, {K, 1.0}, {P, 1.0}});
        QVERIFY(s.Solve());
    }
    SetNeed(b.calc, {{Ca, 1.0}, {Mg, needMg}, {NO3, needNo3}, {K, needK}, {P, needP}});
    s.BuildTableau();
    if (before == QLatin1String("restored")) {
        s.SaveTableau();
        pivot(1);
        s.RestoreTableau();
    }
    // Pivots enter fertilizers 1, 2 and 3 in turn, so the row under test is the one left alone by
    // the last pivot.
    for (int p = 1; p <= pivots; ++p)
        pivot(p);
    QCOMPARE(s.Rhs(element), rhs);
}

// The snap is the rounding rule: an entry is dust exactly when it rounds to 0 at five places.
void TestSimplex::snapLimitIsRoundingAtFivePlaces_data()
{
    // Both forms of the rule are checked on every row, so the solver's constant and RoundTo at
    // five places must agree.
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("dust");
    const double limit = TSolver::kSnapLimit;
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("the limit") << limit << true;
    QTest::newRow("the limit, negative") << -limit << true;
    // nextafter gives the neighbouring doubles on either side of the limit, so the boundary is
    // tested to the last bit.
    QTest::newRow("one below the limit") << std::nextafter(limit, 0.0) << true;
    QTest::newRow("one above the limit") << std::nextafter(limit, 1.0) << false;
    QTest::newRow("one above, negative") << -std::nextafter(limit, 1.0) << false;
    QTest::newRow("zero") << 0.0 << true;
    QTest::newRow("negative zero") << -0.0 << true;
    QTest::newRow("subnormal") << std::numeric_limits<double>::denorm_min() << true;
    QTest::newRow("0,000004") << 0.000004 << true;
    QTest::newRow("0,00001") << 0.00001 << false;
    QTest::newRow("largest") << std::numeric_limits<double>::max() << false;
    QTest::newRow("inf") << inf << false;
    // NaN compares false with <=, so it is never dust; RoundTo must agree.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false;
}

void TestSimplex::snapLimitIsRoundingAtFivePlaces()
{
    QFETCH(double, value);
    QFETCH(bool, dust);
    QCOMPARE(RoundTo(value, 5) == 0.0, dust);
    QCOMPARE(std::fabs(value) <= TSolver::kSnapLimit, dust);
}

// With every need 0 the optimum is no fertilizer at all. With minimum tolerances everywhere no
// deviation is penalised and the first state 1 ends the solve; with the default tolerances the
// strict shortfalls make every fertilizer's reduced cost negative, and the machine takes
// degenerate pivots (each fertilizer entering at 0) until none is left.
void TestSimplex::allNeedsZero()
{
    // Runs the same bench twice, once with every tolerance set to a minimum and once with the
    // defaults.
    for (bool minimum : {true, false}) {
        Bench b;
        Fill(b.calc, {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1"),
                      Fert("MgSO4").mmol("246,5").el(S, "1").el(Mg, "1")});
        SetNeed(b.calc, {});
        if (minimum)
            for (int e = 1; e <= kElementCount; ++e)
                b.solver.Tolerance[e] = QStringLiteral("<=");
        b.solver.BuildTableau();
        b.solver.SolverStep = 0;
        int calls = 0;
        // The cap of 1000 calls makes a machine that never reaches -1 fail the test instead of
        // hanging it.
        while (b.solver.SolverStep != -1 && calls < 1000) {
            b.solver.SimplexStep();
            ++calls;
        }
        // Only the minimum case has a fixed call count; the default case may take any number of
        // degenerate pivots.
        if (minimum)
            QCOMPARE(calls, 2);
        QCOMPARE(b.solver.SolverStep, -1);
        QCOMPARE(b.solver.Objective, 0.0);
        for (int i = 1; i <= kElementCount; ++i)
            QCOMPARE(b.solver.Rhs(i), 0.0);
    }
}

void TestSimplex::unmeetableNeed_data()
{
    QTest::addColumn<QString>("tolerance");
    QTest::addColumn<double>("objective");
    // A strict need penalises its shortfall at cost -1, so the unmet 0.5 of P gives -0.5; a
    // minimum costs nothing.
    QTest::newRow("minimum: not penalised") << "<=" << 0.0;
    QTest::newRow("strict: penalised") << "=" << -0.5;
}

void TestSimplex::unmeetableNeed()
{
    QFETCH(QString, tolerance);
    QFETCH(double, objective);
    Bench b;
    Fill(b.calc, {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1")});
    SetNeed(b.calc, {{NO3, 1.0}, {K, 1.0}, {P, 0.5}});
    b.solver.Tolerance[P] = tolerance;
    QVERIFY(b.solver.Solve());
    // With one fertilizer, column 1 + P is P's shortfall, basic at the full need.
    QCOMPARE(b.solver.Basis[P], 1 + P); // P's shortfall stays basic
    QCOMPARE(b.solver.Rhs(P), 0.5);
    QCOMPARE(b.solver.Objective, objective);
    // One unit of KNO3 covers NO3 1 and K 1 exactly.
    QCOMPARE(b.Value(1), 1.0);
}

void TestSimplex::priorityCosts()
{
    Bench b;
    Fill(b.calc, {Fert("a").set(colPriority, "7,9"), Fert("b").set(colPriority, "-2,5"),
                  Fert("c"), Fert("d").set(colPriority, "5x"), Fert("e").set(colPriority, "1E300")});
    b.solver.BuildTableau();
    // Mode 1 writes each fertilizer's priority as an integer cost: 7,9 gives 7 and -2,5 gives -2
    // (toward zero). An empty priority, the junk "5x" and the out-of-range 1E300 all give 0.
    b.solver.SetFertCosts(1);
    const int expected[] = {0, 7, -2, 0, 0, 0};
    for (int j = 1; j <= 5; ++j)
        QCOMPARE(b.solver.Cost[j], expected[j]);
    // Column 6 is the first deviation column with five fertilizers; its cost stays -1.
    QCOMPARE(b.solver.Cost[5 + 1], -1); // deviations untouched
    b.solver.SetFertCosts(2);
    QCOMPARE(b.solver.Cost[1], 7);
    // Mode 0 puts fertilizer costs back to 0.
    b.solver.SetFertCosts(0);
    QCOMPARE(b.solver.Cost[1], 0);
}

void TestSimplex::unboundedColumnWarns()
{
    Bench b;
    // An all-zero column with a positive priority enters and finds no row to leave.
    Fill(b.calc, {Fert("water").set(colPriority, "5")}); // supplies nothing, yet is wanted
    SetNeed(b.calc, {{K, 1.0}});
    b.solver.BuildTableau();
    b.solver.SetFertCosts(1);
    b.solver.SolverStep = 0;
    // RunToEnd still returns true; the unbounded column is reported only as a single warning.
    QVERIFY(b.solver.RunToEnd());
    QCOMPARE(b.solver.EnterVar, 1);
    QCOMPARE(b.messages.size(), 1);
    QCOMPARE(b.messages[0].key, QStringLiteral("NoSolution"));
    QCOMPARE(b.messages[0].text, QStringLiteral("Задача не имеет конечного решения"));
    QCOMPARE(b.messages[0].kind, int(SolverMsg::Warn));
}

// An excess column holds only -1 and 0 at the start: forced in, it has no row that may leave.
void TestSimplex::forcedColumnWithoutLeavingRow()
{
    // 1 + 14 + NO3 is the excess of NO3 with one fertilizer; 500 and -3 lie outside the columns.
    for (int forced : {1 + 14 + NO3, 500, -3}) {
        Bench b;
        Fill(b.calc, {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1")});
        SetNeed(b.calc, {{NO3, 1.0}, {K, 1.0}});
        b.solver.BuildTableau();
        // The saved copy is what the variant replay starts from, and what the tableau is compared
        // against below.
        b.solver.SaveTableau();
        b.solver.VariantIndex = 1;
        b.solver.VariantCount = 1;
        // Variant 1 forces the given column to enter instead of choosing one.
        b.solver.VarEnter[1] = forced;
        b.solver.SolverStep = 0;
        int calls = 0;
        while (b.solver.SolverStep != -1 && calls < 100) {
            b.solver.SimplexStep();
            ++calls;
        }
        // The machine stops after states 0, 1 and 2 without any pivot.
        QCOMPARE(calls, 3); // states 0, 1, 2: no pivot
        QCOMPARE(b.solver.LeaveRow, 0);
        // The basis and every tableau column, the right-hand side at SolverCols + 1 included, must
        // match the saved copy.
        for (int i = 1; i <= kElementCount; ++i) {
            QCOMPARE(b.solver.Basis[i], b.solver.BasisSave[i]);
            for (int c = 1; c <= b.solver.SolverCols + 1; ++c)
                QCOMPARE(b.solver.Tableau[i][c], b.solver.TableauSave[i][c]);
        }
        // Pushed on into the pivot anyway, the machine stops instead of writing.
        b.solver.SolverStep = 5;
        // With LeaveRow 0, state 5 must end the run instead of pivoting.
        b.solver.SimplexStep();
        QCOMPARE(b.solver.SolverStep, -1);
        // NO3's row keeps its shortfall column as its basic variable.
        QCOMPARE(b.solver.Basis[NO3], 1 + NO3);
    }
}

void TestSimplex::stepLimitIsAFailure()
{
    Bench b;
    Fill(b.calc, {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1"),
                  Fert("Ca(NO3)2").mmol("164,1").el(NO3, "2").el(Ca, "1")});
    SetNeed(b.calc, {{NO3, 4.0}, {K, 1.0}, {Ca, 1.5}});
    // With this limit Solve fails, sets StepLimitReached and posts one error.
    b.solver.MaxPivots = 2; // this solve takes three
    QVERIFY(!b.solver.Solve());
    QVERIFY(b.solver.StepLimitReached);
    QCOMPARE(b.solver.SolverStep, -1);
    QCOMPARE(b.messages.size(), 1);
    QCOMPARE(b.messages[0].key, QStringLiteral("SolverStepLimit"));
    QCOMPARE(b.messages[0].kind, int(SolverMsg::Err));

    // Messages accumulate on the bench, so the list is cleared before the second solve.
    b.messages.clear();
    b.solver.MaxPivots = 3;
    QVERIFY(b.solver.Solve());
    // A successful solve clears the flag left by the failed one.
    QVERIFY(!b.solver.StepLimitReached);
    QVERIFY(b.messages.isEmpty());
}

void TestSimplex::capacityRefusal()
{
    Bench b;
    QVector<Fert> ferts;
    // One fertilizer more than kMaxAutoFerts, each supplying K.
    for (int r = 1; r <= kMaxAutoFerts + 1; ++r)
        ferts.append(Fert(QStringLiteral("F%1").arg(r)).mmol("100").el(K, "1"));
    Fill(b.calc, ferts);
    SetNeed(b.calc, {{K, 1.0}});
    QVERIFY(!b.solver.Solve());
    QCOMPARE(b.solver.SolverStep, -1);
    // The refused solve leaves only the deviation columns.
    QCOMPARE(b.solver.SolverCols, TSolver::kDeviationCount);
    QCOMPARE(b.messages.size(), 1);
    QCOMPARE(b.messages[0].key, QStringLiteral("TooManyAutoFerts"));

    b.messages.clear();
    b.calc.Count = kMaxAutoFerts;
    QVERIFY(b.solver.Solve());
    // At exactly kMaxAutoFerts the columns through the right-hand side fill the tableau.
    QCOMPARE(b.solver.SolverCols + 1, TSolver::kTableauColumns);
    QVERIFY(b.messages.isEmpty());

    b.calc.Count = kMaxChosenFerts + 1;
    b.calc.FullCount = 7;
    // More than kMaxChosenFerts fertilizers is refused before FullCount is touched, so it keeps
    // its 7.
    QVERIFY(!b.solver.SnapshotInput());
    QCOMPARE(b.calc.FullCount, 7);
    QCOMPARE(b.messages.size(), 1);
    QCOMPARE(b.messages[0].key, QStringLiteral("TooManyChosenFerts"));
}

namespace {

// Solves B^T y = c for the basis columns by Gaussian elimination with partial pivoting.
bool SolveTransposed(QVector<QVector<double>> m, QVector<double> rhs, QVector<double> &y)
{
    // Gauss-Jordan: each pivot column is cleared in every other row, so the last division by the
    // diagonal gives y. The matrix and right-hand side are taken by value, so the caller's copies
    // stay unchanged.
    const int n = rhs.size();
    for (int col = 0; col < n; ++col) {
        int best = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[best][col]))
                best = r;
        // A largest remaining pivot below 1e-12 means the basis matrix is singular; false lets the
        // caller fail the check.
        if (std::fabs(m[best][col]) < 1e-12)
            return false;
        std::swap(m[col], m[best]);
        std::swap(rhs[col], rhs[best]);
        for (int r = 0; r < n; ++r) {
            if (r == col)
                continue;
            const double f = m[r][col] / m[col][col];
            for (int c = col; c < n; ++c)
                m[r][c] -= f * m[col][c];
            rhs[r] -= f * rhs[col];
        }
    }
    y.resize(n);
    for (int i = 0; i < n; ++i)
        y[i] = rhs[i] / m[i][i];
    return true;
}

} // namespace

// Random fertilizer sets: the solver's basis must be feasible for the original rows, and the
// duals of that basis, worked out here from the original columns, must price every variable out
// (an optimality certificate that does not rest on the solver's own tableau arithmetic).
void TestSimplex::randomInstancesAreOptimal()
{
    // A fixed seed keeps the 300 instances the same on every run.
    std::mt19937 random(20240611u);
    auto uniform = [&random](double lo, double hi) {
        // Dividing the 32-bit output by 2^32 maps it to [0, 1), so each draw lies in [lo, hi).
        return lo + (hi - lo) * (random() / 4294967296.0);
    };
    for (int instance = 0; instance < 300; ++instance) {
        Bench b;
        // Between 1 and kMaxAutoFerts fertilizers.
        const int count = 1 + static_cast<int>(random() % kMaxAutoFerts);
        QVector<Fert> ferts;
        for (int r = 1; r <= count; ++r) {
            Fert f(QStringLiteral("F%1").arg(r));
            const bool mmol = random() % 2 == 0;
            if (mmol)
                f.mmol(RoundedText(uniform(50, 300), 1));
            else
                f.percent(RoundedText(uniform(20, 100), 0));
            const int elements = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < elements; ++k) {
                // Element indices run from 2 to 8 for mmol fertilizers and from 2 to 14 for
                // percent ones.
                const int e = 2 + static_cast<int>(random() % (mmol ? 7 : 13));
                const double content = mmol ? uniform(0.5, 3) : uniform(0.01, 40);
                f.el(e, RoundedText(content, 2));
            }
            // About one percent fertilizer in eight also gets an HCO3 cell of "1".
            if (!mmol && random() % 8 == 0)
                f.el(HCO3, QStringLiteral("1"));
            ferts.append(f);
        }
        Fill(b.calc, ferts);
        for (int e = 1; e <= kElementCount; ++e) {
            const bool zero = random() % 5 == 0;
            // One need in five is 0; others are rounded to three places, below 15 for macro
            // elements and below 3 for the rest.
            b.calc.Need[e] = zero ? 0.0 : RoundTo(uniform(0, e <= kMacroCount ? 15 : 3), 3);
            b.solver.Tolerance[e] = random() % 3 == 0 ? QStringLiteral("<=") : QStringLiteral("=");
        }
        QVERIFY(b.solver.Solve());

        // The original problem, column by column.
        const int n = count + 28;
        auto entry = [&](int i, int j) {
            if (j <= count)
                return ElementCoefficient(b.calc, b.calc.FertFields, j, i);
            if (j <= count + 14)
                return j - count == i ? 1.0 : 0.0;
            return j - count - 14 == i ? -1.0 : 0.0;
        };
        // Fertilizers cost 0, a shortfall costs -1 only under "=", and an excess always costs -1,
        // so these columns match the objective the solver reports.
        auto cost = [&](int j) {
            if (j <= count)
                return 0.0;
            if (j <= count + 14)
                return b.solver.Tolerance[j - count] == QLatin1String("=") ? -1.0 : 0.0;
            return -1.0;
        };
        QVector<double> x(n + 1, 0.0);
        // Basic values come from the right-hand side and must be non-negative; nonbasic variables
        // stay 0.
        for (int i = 1; i <= 14; ++i) {
            QVERIFY(b.solver.Rhs(i) >= 0.0);
            x[b.solver.Basis[i]] = b.solver.Rhs(i);
        }
        double objective = 0.0;
        for (int j = 1; j <= n; ++j)
            objective += cost(j) * x[j];
        QVERIFY2(std::fabs(objective - b.solver.Objective) < 1e-6, qPrintable(QString::number(instance)));
        // Each original row, times x, must give its need back within 1e-6.
        for (int i = 1; i <= 14; ++i) {
            double row = 0.0;
            for (int j = 1; j <= n; ++j)
                row += entry(i, j) * x[j];
            QVERIFY2(std::fabs(row - b.calc.Need[i]) < 1e-6,
                     qPrintable(QStringLiteral("instance %1 row %2: %3 vs %4")
                                    .arg(instance).arg(i).arg(row).arg(b.calc.Need[i])));
        }
        // Row k holds basis column k, so this is B transposed and the solve gives y with B^T y =
        // c_B.
        QVector<QVector<double>> bt(14, QVector<double>(14));
        QVector<double> cb(14);
        for (int k = 0; k < 14; ++k) {
            for (int i = 0; i < 14; ++i)
                bt[k][i] = entry(i + 1, b.solver.Basis[k + 1]);
            cb[k] = cost(b.solver.Basis[k + 1]);
        }
        QVector<double> y;
        QVERIFY(SolveTransposed(bt, cb, y));
        // The reduced cost y·A_j minus c_j must not be negative for any column, basic or not,
        // which proves the basis optimal.
        for (int j = 1; j <= n; ++j) {
            double reduced = -cost(j);
            for (int i = 0; i < 14; ++i)
                reduced += y[i] * entry(i + 1, j);
            QVERIFY2(reduced > -1e-6, qPrintable(QStringLiteral("instance %1 variable %2: %3")
                                                    .arg(instance).arg(j).arg(reduced)));
        }
    }
}

// Runs the cases without a GUI application; the moc include supplies the Q_OBJECT code for a class
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestSimplex)
#include "TestSimplex.moc"
