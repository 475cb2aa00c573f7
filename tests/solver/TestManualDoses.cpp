/*
 * Tests how TSolver handles fertilizers the grower sets by hand. It covers turning a tank amount
 * into a dose, taking hand-set rows out of the automatic list, reducing the needs by what they
 * supply, warning on overshoot, reading amounts typed in the dialog and recalculating after a
 * change. Each test builds a Bench, fills its calc record with Fert descriptions and snapshots the
 * input with SnapshotInput. Only then does it set ManualFlag and ManualAmount per row and call the
 * step under test. ReportManualOvershoot is only ever called after SplitManualFerts has worked out
 * the reduced needs.
 */
#include <QtTest>

#include "platform/NumText.h"
#include "solver/Solver.h"
#include "tests/solver/SolverFixtures.h"

using namespace fx;

class TestManualDoses : public QObject
{
    Q_OBJECT
private slots:
    void amountToDose_data();
    void amountToDose();
    void splitKeepsOrderAndRows();
    void needIsReducedAndRounded_data();
    void needIsReducedAndRounded();
    void overshootIsReported();
    void zeroDoseAddsNothing();
    void overshootRaisesTheError();
    void amountFromText_data();
    void amountFromText();
    void takeManualRow_data();
    void takeManualRow();
    void leftOutIsToldOnceUntilItChanges_data();
    void leftOutIsToldOnceUntilItChanges();
    void changedDosesReadTheRowsAnew();
};

namespace {

// Puts the fertilizers into the record as the calculation window's activation leaves it.
void Choose(Bench &b, const QVector<Fert> &ferts)
{
    // Activation order: the record is filled first, and SnapshotInput then takes what the solver
    // works from, so flags set later act on the snapshot.
    Fill(b.calc, ferts);
    QVERIFY(b.solver.SnapshotInput());
}

} // namespace

void TestManualDoses::amountToDose_data()
{
    // edin picks the unit: "1" reads the amount in mmol. massa is the mass per mmol, percent the
    // share of active matter and plotnost the density; all are text as the grid holds them.
    QTest::addColumn<QString>("edin");
    QTest::addColumn<QString>("massa");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("plotnost");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("dose");
    // Bak 1000 l, Razb 1:100: 1 kg in the tanks is 10 mg per litre of feed solution.
    QTest::newRow("dry, percent 100") << "0" << "" << "100" << "" << 10.0 << 1.0;
    // The acid dose is 5 × 1,4 × 0,6 kg, times 10 mg/l per kg, divided by 100, which gives 0,42.
    // Dry rows divide the mg/l by 100 the same way.
    QTest::newRow("liquid acid") << "0" << "" << "60" << "1,4" << 5.0 << 0.42;
    // In mmol the 20 mg/l from 2 kg are divided by the massa 101,1. With no massa the rows expect
    // division by 100, giving 0,2.
    QTest::newRow("in mmol with massa") << "1" << "101,1" << "" << "" << 2.0 << 20.0 / 101.1;
    QTest::newRow("in mmol without massa") << "1" << "" << "" << "" << 2.0 << 0.2;
    QTest::newRow("without percent: pure") << "0" << "" << "" << "" << 10.0 << 1.0;
    // An empty or non-numeric percent counts as a pure fertilizer, so the dose is the same as at
    // 100.
    QTest::newRow("percent as text 'abc': pure") << "0" << "" << "abc" << "" << 10.0 << 1.0;
}

void TestManualDoses::amountToDose()
{
    QFETCH(QString, edin);
    QFETCH(QString, massa);
    QFETCH(QString, percent);
    QFETCH(QString, plotnost);
    QFETCH(double, amount);
    QFETCH(double, dose);
    Bench b;
    Choose(b, {Fert("X").set(colEdin, edin).set(colMassa, massa).set(colPercent, percent)
                   .set(colPlotnost, plotnost)});
    QCOMPARE(b.solver.ManualAmountToDose(1, amount), dose);
}

// Grid layout with no hand-set row: tolerance row 2, error row 3, fertilizers from row 4. That
// gives 4 + 5 − 1 = 8 rows, and RowManualFirst is −1 when there is nothing to show.
void TestManualDoses::splitKeepsOrderAndRows()
{
    Bench b;
    Choose(b, {Fert("A"), Fert("B"), Fert("C"), Fert("D"), Fert("E")});
    b.solver.SplitManualFerts();
    QCOMPARE(b.calc.Count, 5);
    QCOMPARE(b.solver.ManualCount, 0);
    QCOMPARE(b.solver.RowTolerance, 2);
    QCOMPARE(b.solver.RowError, 3);
    QCOMPARE(b.solver.RowFertFirst, 4);
    QCOMPARE(b.solver.RowManualFirst, -1);
    QCOMPARE(b.solver.CalcGridRows, 8);

    // B and D are set by hand, 3 kg and 1 kg, while A, C and E stay as they are.
    b.calc.ManualFlag[2] = 1.0;
    b.calc.ManualAmount[2] = 3.0;
    b.calc.ManualFlag[4] = 1.0;
    b.calc.ManualAmount[4] = 1.0;
    b.calc.ManualFlag[5] = 2.0; // neither hand-set nor automatic
    b.solver.SplitManualFerts();
    // Only A and C stay automatic, in their old order. E, with flag 2, ends up in neither list, so
    // it drops out of the calculation.
    QCOMPARE(b.calc.Count, 2);
    QCOMPARE(b.calc.FertFields[colName][1], QStringLiteral("A"));
    QCOMPARE(b.calc.FertFields[colName][2], QStringLiteral("C"));
    QCOMPARE(b.solver.ManualCount, 2);
    // ManualIndex keeps the row each hand-set fertilizer had before the split, stored as a double.
    QCOMPARE(b.solver.ManualIndex[1], 2.0);
    QCOMPARE(b.solver.ManualIndex[2], 4.0);
    // ManualDose[1] is 0,3 because 3 kg give 30 mg/l.
    QCOMPARE(b.solver.ManualDose[1], 0.3);
    // The two hand-set rows take grid rows 2 and 3. The net solution row, tolerance, error and
    // fertilizer rows then each move down: fertilizers start at 7, and 7 + 2 − 1 = 8 rows.
    QCOMPARE(b.solver.RowManualFirst, 2);
    QCOMPARE(b.solver.RowSolutionNet, 4);
    QCOMPARE(b.solver.RowTolerance, 5);
    QCOMPARE(b.solver.RowError, 6);
    QCOMPARE(b.solver.RowFertFirst, 7);
    QCOMPARE(b.solver.CalcGridRows, 2 + 7 - 1);
}

void TestManualDoses::needIsReducedAndRounded_data()
{
    // 10 kg give 100 mg/l, so 13 mg/l of N. Divided by 14,006747 that is about 0,928 mmol of NO3.
    QTest::addColumn<double>("amount"); // kg of a dry fertilizer, 13 % N as nitrate
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("needNo3");
    QTest::addColumn<double>("contribution");
    QTest::addColumn<double>("expectedNeed");
    QTest::newRow("no hand-set: rounded only") << 0.0 << 3 << 1.23456 << 0.0 << 1.235;
    // 5 − 0,928 = 4,0719…, which rounds to 4,072 at three places and to 4,1 at one.
    QTest::newRow("10 kg of 13 % N") << 10.0 << 3 << 5.0 << 13.0 / 14.006747 << 4.072;
    QTest::newRow("one place") << 10.0 << 1 << 5.0 << 13.0 / 14.006747 << 4.1;
}

void TestManualDoses::needIsReducedAndRounded()
{
    QFETCH(double, amount);
    QFETCH(int, places);
    QFETCH(double, needNo3);
    QFETCH(double, contribution);
    QFETCH(double, expectedNeed);
    Bench b;
    // Toch_Calc sets how many decimal places the reduced needs are rounded to.
    b.param.Toch_Calc = places;
    SetNeed(b.calc, {{NO3, needNo3}, {K, 2.0}});
    Choose(b, {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1"),
               Fert("N13").percent("100").el(NO3, "13")});
    if (amount > 0) {
        b.calc.ManualFlag[2] = 1.0;
        b.calc.ManualAmount[2] = amount;
    }
    b.solver.SplitManualFerts();
    // NeedFull keeps the need as entered, and Need holds it after the hand-set supply is taken
    // away. K has no hand-set source, so it stays at 2.
    QCOMPARE(b.calc.NeedFull[NO3], needNo3);
    QCOMPARE(b.calc.Need[NO3], expectedNeed);
    QCOMPARE(b.calc.Need[K], 2.0);
    QCOMPARE(b.solver.ManualExcess, 0.0);
    if (amount > 0)
        QCOMPARE(b.solver.ManualContrib[NO3][1], contribution);
}

void TestManualDoses::overshootIsReported()
{
    Bench b;
    SetNeed(b.calc, {{NO3, 2.0}, {K, 1.0}, {Fe, 0.1}});
    // 15 kg of a fertilizer of 100 mg per mmol: 150 mg/l, 1,5 mmol/l of K and NO3; and an iron
    // chelate of 10 % Fe: 0,5 kg give 5 mg/l, 0,5 mg/l of Fe.
    Choose(b, {Fert("KNO3").mmol("100").el(NO3, "1").el(K, "1"),
               Fert("Fe-EDTA").percent("100").el(Fe, "10"), Fert("CaCl2").mmol("111").el(Ca, "1")});
    b.calc.ManualFlag[1] = 1.0;
    b.calc.ManualAmount[1] = 15.0;
    b.calc.ManualFlag[2] = 1.0;
    b.calc.ManualAmount[2] = 0.5;
    b.solver.SplitManualFerts();
    // 1,5 mmol of NO3 against a need of 2 leaves 0,5. K, with 1,5 against 1, goes to −0,5, and Fe,
    // with 0,5 mg against 0,1, goes to −0,4.
    QCOMPARE(b.calc.Need[NO3], 0.5);
    QCOMPARE(b.calc.Need[K], -0.5);
    QCOMPARE(b.calc.Need[Fe], -0.4);
    // ManualExcess is the sum of the negative needs, −0,5 − 0,4. SplitManualFerts only computes it
    // and sends no message.
    QCOMPARE(b.solver.ManualExcess, -0.9);
    QVERIFY(b.messages.isEmpty());

    // Reporting sets the negative needs to zero and keeps ManualExcess. It sends one warning that
    // lists K in mmol and Fe in mg, with \r as the line break.
    b.solver.ReportManualOvershoot();
    QCOMPARE(b.calc.Need[NO3], 0.5);
    QCOMPARE(b.calc.Need[K], 0.0);
    QCOMPARE(b.calc.Need[Fe], 0.0);
    QCOMPARE(b.solver.ManualExcess, -0.9);
    QCOMPARE(b.messages.size(), 1);
    QCOMPARE(b.messages[0].key, QStringLiteral("ManualWarning1"));
    QCOMPARE(b.messages[0].kind, int(SolverMsg::Warn));
    QCOMPARE(b.messages[0].text,
             QStringLiteral("Внимание! Ручное добавление удобрений привело\rк превышению по элементам:"
                            "\rK (0,5 ммоль)\rFe (0,4 мг)\r\r"
                            "Автоматический расчет будет запущен с изначально\r"
                            "неверными уровнями. Значение условной погрешности\rувеличено."));

    b.messages.clear();
    // After the first report no need is negative, so a second call stays silent.
    b.solver.ReportManualOvershoot(); // nothing overshot any more
    QVERIFY(b.messages.isEmpty());
}

void TestManualDoses::zeroDoseAddsNothing()
{
    Bench b;
    SetNeed(b.calc, {{K, 1.0}});
    Choose(b, {Fert("KNO3").mmol("100").el(NO3, "1").el(K, "1"), Fert("KCl").mmol("74,5").el(K, "1")});
    b.calc.ManualFlag[1] = 1.0;
    b.calc.ManualAmount[1] = 0.0;
    b.solver.SplitManualFerts();
    // A row flagged by hand with amount 0 still counts as hand-set, but its dose and every element
    // it adds are zero, so the K need stays whole.
    QCOMPARE(b.solver.ManualCount, 1);
    QCOMPARE(b.solver.ManualDose[1], 0.0);
    for (int e = 1; e <= kElementCount; ++e)
        QCOMPARE(b.solver.ManualContrib[e][1], 0.0);
    QCOMPARE(b.calc.Need[K], 1.0);
}

// Potassium nitrate set by hand overshoots K by 0,5; calcium nitrate then meets the NO3 left
// (2,5) best at 1,25 mmol, 0,25 short of Ca: the conditional error is 0,25 + 0,5.
void TestManualDoses::overshootRaisesTheError()
{
    Bench b;
    Fill(b.calc, {Fert("KNO3").mmol("100").el(NO3, "1").el(K, "1"),
                  Fert("Ca(NO3)2").mmol("164,1").el(NO3, "2").el(Ca, "1"),
                  Fert("KCl").mmol("74,5").el(K, "1")});
    SetNeed(b.calc, {{NO3, 4.0}, {K, 1.0}, {Ca, 1.5}});
    QVERIFY(b.solver.Activate());
    // The start is exact, with a conditional error of 0.
    QCOMPARE(b.solver.View.LabelCelFunc, QStringLiteral("0"));
    // A tolerance the grower has changed must survive the recalculation that ManualFertsChanged
    // starts.
    b.solver.Tolerance[Mg] = QStringLiteral("<=");

    b.calc.ManualFlag[1] = 1.0;
    b.calc.ManualAmount[1] = 15.0;
    // ManualFertsChanged splits the rows again and recalculates. It must return true and give
    // exactly one overshoot warning.
    QVERIFY(b.solver.ManualFertsChanged());
    QCOMPARE(b.messages.size(), 1);
    QCOMPARE(b.messages[0].key, QStringLiteral("ManualWarning1"));
    QCOMPARE(b.solver.Tolerance[Mg], QStringLiteral("<=")); // as the grower chose it
    QCOMPARE(b.calc.Count, 2);
    // With one hand-set row the automatic fertilizers start at grid row 6.
    QCOMPARE(b.solver.RowFertFirst, 6);
    QCOMPARE(b.solver.ManualExcess, -0.5);
    QCOMPARE(b.solver.Objective, -0.25);
    // The shown error adds the shortfall of the optimum, 0,25, to the manual overshoot of 0,5,
    // giving 0,75.
    QCOMPARE(b.solver.View.LabelCelFunc, QStringLiteral("0,75"));
    QCOMPARE(b.solver.ResultText[rcName][1], QStringLiteral("KNO3"));
    // Hand-set rows come first in the result, with 15 kg shown as 150 mg/l.
    QCOMPARE(b.solver.ResultText[rcDose][1], QStringLiteral("150"));
    QCOMPARE(b.solver.ResultText[rcName][2], QStringLiteral("Ca(NO3)2"));
    // Ca(NO3)2 is dosed at 1,25 mmol × 164,1 = 205,125 mg/l. KCl is not used, so only two entries
    // are listed.
    QCOMPARE(b.solver.ResultText[rcDose][2], QStringLiteral("205,125"));
    QCOMPARE(b.solver.EntryCount, 2);
}

void TestManualDoses::amountFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("amount");
    // A comma and a point are both decimal separators, and blanks around the number are ignored.
    // Only values above 0 and up to 1000 are kept; anything else, text included, gives 0.
    QTest::newRow("comma") << "12,5" << 12.5;
    QTest::newRow("point read as comma") << "12.5" << 12.5;
    QTest::newRow("upper limit") << "1000" << 1000.0;
    QTest::newRow("above the limit") << "1000,5" << 0.0;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("negative") << "-3" << 0.0;
    QTest::newRow("no number") << "12кг" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("automatic") << "авто" << 0.0;
    QTest::newRow("blank before") << " 5" << 5.0;
    QTest::newRow("blank after, point") << "12.5 " << 12.5;
}

void TestManualDoses::amountFromText()
{
    QFETCH(QString, text);
    QTEST(TSolver::ManualAmountFromText(text), "amount");
}

void TestManualDoses::takeManualRow_data()
{
    // flag and amount are the row's state before the dialog answer; checked and text are what the
    // grower left in it.
    QTest::addColumn<double>("flag");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<double>("newFlag");
    QTest::addColumn<double>("newAmount");
    QTest::newRow("automatic stays") << 0.0 << 0.0 << false << "авто" << false << 0.0 << 0.0;
    // A checked row with a valid amount becomes hand-set, with flag 1.
    QTest::newRow("set by hand") << 0.0 << 0.0 << true << "12,5" << true << 1.0 << 12.5;
    // A checked row with a zero amount stays automatic, yet the call still reports a change.
    QTest::newRow("checked without an amount stays automatic")
        << 0.0 << 0.0 << true << "0" << true << 0.0 << 0.0;
    QTest::newRow("new amount") << 1.0 << 10.0 << true << "20" << true << 1.0 << 20.0;
    // Re-entering the same amount is reported as no change.
    QTest::newRow("same amount") << 1.0 << 10.0 << true << "10" << false << 1.0 << 10.0;
    // Unchecking a row clears its amount as well as its flag.
    QTest::newRow("back to automatic forgets the amount")
        << 1.0 << 10.0 << false << "авто" << true << 0.0 << 0.0;
    QTest::newRow("blanks around the amount") << 0.0 << 0.0 << true << " 20 " << true << 1.0 << 20.0;
}

void TestManualDoses::takeManualRow()
{
    QFETCH(double, flag);
    QFETCH(double, amount);
    QFETCH(bool, checked);
    QFETCH(QString, text);
    Bench b;
    Choose(b, {Fert("a").mmol("100").el(K, "1"), Fert("b").mmol("100").el(Ca, "1")});
    b.calc.ManualFlag[2] = flag;
    b.calc.ManualAmount[2] = amount;
    QTEST(b.solver.TakeManualRow(2, checked, text), "changed");
    QTEST(b.calc.ManualFlag[2], "newFlag");
    QTEST(b.calc.ManualAmount[2], "newAmount");
    // Only the given row is touched; row 1 keeps flag 0.
    QCOMPARE(b.calc.ManualFlag[1], 0.0);
}

void TestManualDoses::leftOutIsToldOnceUntilItChanges_data()
{
    // Changes accepted in the hand-set dialog one after another, "r=amount" (0: automatic again),
    // "open" for opening the calculation window again.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("warnings"); // of the fertilizer left out, after the one at opening
    QTest::newRow("another fertilizer set by hand") << QStringList{"1=5"} << 0;
    QTest::newRow("its amount changed") << QStringList{"1=5", "1=7"} << 0;
    QTest::newRow("automatic again") << QStringList{"1=5", "1=0"} << 0;
    QTest::newRow("the left-out one set by hand") << QStringList{"2=10"} << 1;
    QTest::newRow("the left-out one's amount changed") << QStringList{"2=10", "2=12"} << 1;
    QTest::newRow("the left-out one automatic again") << QStringList{"2=10", "2=0"} << 2;
    QTest::newRow("window opened again") << QStringList{"1=5", "open"} << 1;
}

// The grower learns at opening which fertilizers take no part, and again only when that changes,
// not after every accepted change of the hand-set doses.
void TestManualDoses::leftOutIsToldOnceUntilItChanges()
{
    QFETCH(QStringList, changes);
    Bench b;
    const QVector<Fert> chosen{Fert("a").mmol("100").el(K, "1"),
                               Fert("bad").percent("0").el(NO3, "10"),
                               Fert("c").mmol("100").el(Ca, "1")};
    Choose(b, chosen);
    b.solver.SplitManualFerts();
    QCOMPARE(b.messages.size(), 1);
    QCOMPARE(b.messages[0].key, QStringLiteral("FertExcluded"));
    b.messages.clear();
    for (const QString &change : changes) {
        if (change == QLatin1String("open")) {
            Choose(b, chosen);
        } else {
            // A change is written "r=amount". Amount "0" unchecks the row with the text "авто",
            // and any other amount checks it with that text.
            const int r = change.section(QLatin1Char('='), 0, 0).toInt();
            const QString amount = change.section(QLatin1Char('='), 1);
            // Every change in the rows above must be taken as a change, or the step fails here.
            QVERIFY(b.solver.TakeManualRow(r, amount != QLatin1String("0"),
                                           amount == QLatin1String("0") ? QStringLiteral("авто") : amount));
        }
        // Each accepted change is followed by a new split, as accepting the dialog does.
        b.solver.SplitManualFerts();
    }
    int warnings = 0;
    for (const Shown &shown : b.messages)
        warnings += shown.key == QLatin1String("FertExcluded");
    QTEST(warnings, "warnings");
}

// Setting a fertilizer by hand moves the automatic ones up a row: the calculation grid and the
// priorities of the next calculation are those of the fertilizer now in each row.
void TestManualDoses::changedDosesReadTheRowsAnew()
{
    Bench b;
    Fill(b.calc, {Fert("KNO3").mmol("100").el(NO3, "1").el(K, "1").set(colPriority, "3"),
                  Fert("Ca(NO3)2").mmol("164,1").el(NO3, "2").el(Ca, "1").set(colPriority, "1"),
                  Fert("KCl").mmol("74,5").el(K, "1").set(colPriority, "2")});
    SetNeed(b.calc, {{NO3, 4.0}, {K, 1.0}, {Ca, 1.5}});
    QVERIFY(b.solver.Activate());
    // Before the change row 1 is KNO3, which shows 1 for K.
    QCOMPARE(b.solver.View.FertCell[K][1], QStringLiteral("1"));

    b.calc.ManualFlag[1] = 1.0;
    b.calc.ManualAmount[1] = 15.0;
    QVERIFY(b.solver.ManualFertsChanged());
    // Once KNO3 is hand-set, Ca(NO3)2 moves to row 1, and the grid shows its NO3 of 2 × 1,25 and
    // no K.
    QCOMPARE(b.calc.FertFields[colName][1], QStringLiteral("Ca(NO3)2"));
    QCOMPARE(b.solver.View.FertCell[NO3][1], QStringLiteral("2,5"));
    QCOMPARE(b.solver.View.FertCell[Ca][1], QStringLiteral("1,25"));
    QCOMPARE(b.solver.View.FertCell[K][1], QStringLiteral("-"));
    // The costs follow the priorities of the fertilizers now in the rows: 1 for Ca(NO3)2 and 2 for
    // KCl, no longer the 3 of KNO3.
    b.solver.SetFertCosts(1);
    QCOMPARE(b.solver.Cost[1], 1);
    QCOMPARE(b.solver.Cost[2], 2);
}

// The tests need no window system, so a GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestManualDoses)
#include "TestManualDoses.moc"
