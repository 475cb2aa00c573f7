#include <QtTest>

#include <cmath>

#include "platform/NumText.h"
#include "solver/Solver.h"
#include "tests/solver/SolverFixtures.h"

using namespace fx;

class TestDistribution : public QObject
{
    Q_OBJECT
private slots:
    void tanks_data();
    void tanks();
    void precisionsAboveFive_data();
    void precisionsAboveFive();
    void dosesByHand();
    void resultIsWhatTheWindowShows();
    void handSetRowsComeFirst();
    void noEntry();
    void zeroStrengthIsLeftOut_data();
    void zeroStrengthIsLeftOut();
    void microFertilizersReachTheTanks_data();
    void microFertilizersReachTheTanks();
};

namespace {

// A fertilizer in percent (dose factor 100) from "name|mg per litre|column=text;...".
Fert Parse(const QString &spec, double &dose)
{
    const QStringList parts = spec.split(QLatin1Char('|'));
    Fert f(parts[0]);
    f.percent(QStringLiteral("100"));
    dose = parts[1].toDouble();
    const QMap<QString, int> columns{{"percent", colPercent}, {"plotnost", colPlotnost},
                                     {"bak", colBak},         {"hco3", colHco3},
                                     {"no3", colNo3},         {"k", colElementBase + K},
                                     {"fe", colElementBase + Fe}, {"siemens", colSiemens},
                                     {"price", colPrice}};
    if (parts.size() > 2)
        for (const QString &cell : parts[2].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList kv = cell.split(QLatin1Char('='));
            f.set(columns.value(kv[0]), kv[1]);
        }
    return f;
}

// The fertilizers of `specs` as the solution shown: fertilizer j basic in row j with its dose;
// then the distribution and the grid.
void Show(Bench &b, const QStringList &specs)
{
    QVector<Fert> ferts;
    QVector<double> doses;
    for (const QString &spec : specs) {
        double dose;
        ferts.append(Parse(spec, dose));
        doses.append(dose);
    }
    Fill(b.calc, ferts);
    b.calc.FullCount = b.calc.Count;
    TSolver &s = b.solver;
    s.SolverRows = 14;
    s.SolverCols = b.calc.Count + 28;
    for (int i = 1; i <= 14; ++i) {
        s.Basis[i] = b.calc.Count + i;
        s.Tableau[i][s.SolverCols + 1] = 0.0;
    }
    for (int j = 1; j <= ferts.size(); ++j) {
        s.Basis[j] = j;
        s.Tableau[j][s.SolverCols + 1] = doses[j - 1] / 100.0;
    }
    s.LayoutCalcGrid(1);
    s.DistributeTanks();
    s.FillDetailsGrid();
}

// KNO3 at 202,2 mg/l and 50 mg/l of nitric acid fixed to tank B as the solution shown, distributed.
void ShowKno3AndAcid(Bench &b)
{
    Fill(b.calc, {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1").set(colSiemens, "1,3")
                      .set(colPrice, "120"),
                  Fert("HNO3").percent("60").set(colPlotnost, "1,37").el(HCO3, "1,6")
                      .el(NO3, "22,2").set(colPrice, "60").set(colBak, "2")});
    b.calc.FullCount = 2;
    TSolver &s = b.solver;
    s.SolverCols = 30;
    for (int i = 1; i <= 14; ++i)
        s.Basis[i] = 2 + i;
    s.Basis[2] = 2;
    s.Tableau[2][31] = 0.5; // acid: 0,5 x 100 mg/l
    s.Basis[6] = 1;
    s.Tableau[6][31] = 2.0; // KNO3: 2 x 101,1 mg/l
    s.LayoutCalcGrid(1);
    s.DistributeTanks();
    s.FillDetailsGrid();
}

} // namespace

void TestDistribution::tanks_data()
{
    QTest::addColumn<QStringList>("ferts");
    QTest::addColumn<QStringList>("tanks"); // per entry: A|B|C as the result table holds them
    QTest::addColumn<QString>("sums");      // totals row: pure|A|B|C
    // Tank 1000 l, dilution 1:100: a dose of 10 mg/l is 1 kg; HNO3A 3, HNO3B 30, Toch_Raspr 1.
    QTest::newRow("worked example")
        << QStringList{"nitrate|500|no3=13", "other|300"} << QStringList{"40|10|-", "-|30|-"}
        << "80 кг|40 кг|40 кг|0 кг";
    QTest::newRow("fixed loads over half of A: the rest to B")
        << QStringList{"fixedA|600|bak=1", "other|400"} << QStringList{"60|-|-", "-|40|-"}
        << "100 кг|60 кг|40 кг|0 кг";
    QTest::newRow("B has still less room: the rest to A")
        << QStringList{"fixedA|200|bak=1", "fixedB|700|bak=2", "other|100"}
        << QStringList{"20|-|-", "-|70|-", "10|-|-"} << "100 кг|30 кг|70 кг|0 кг";
    QTest::newRow("equal room: tank A")
        << QStringList{"other|1"} << QStringList{"0,1|-|-"} << "0,1 кг|0,1 кг|0 кг|0 кг";
    QTest::newRow("smallest nitrate first")
        << QStringList{"n30|300|no3=1", "n20|200|no3=1", "other|500"}
        << QStringList{"30|-|-", "20|-|-", "-|50|-"} << "100 кг|50 кг|50 кг|0 кг";
    QTest::newRow("equal nitrates: the earlier first")
        << QStringList{"first|300|no3=1", "second|300|no3=1", "other|400"}
        << QStringList{"30|-|-", "20|10|-", "-|40|-"} << "100 кг|50 кг|50 кг|0 кг";
    QTest::newRow("a fertilizer with HCO3 is no nitrate")
        << QStringList{"acidlike|300|no3=1;hco3=0", "small|200|no3=1", "other|500"}
        << QStringList{"-|30|-", "20|-|-", "30|20|-"} << "100 кг|50 кг|50 кг|0 кг";
    // Nitric acid 60 %, 1,37 kg/l: one litre holds 0,822 kg of pure acid.
    const QString acid = QStringLiteral("acid|%1|hco3=1,6;no3=22,2;percent=60;plotnost=1,37");
    QTest::newRow("2 l of acid: all in A")
        << QStringList{acid.arg(2 * 8.22)} << QStringList{"2|-|0"} << "1,6 кг|1,6 кг|0 кг|0 кг";
    QTest::newRow("20 l of acid: 3 in A, 17 in B")
        << QStringList{acid.arg(20 * 8.22)} << QStringList{"3|17|0"} << "16,4 кг|2,5 кг|14 кг|0 кг";
    QTest::newRow("50 l of acid: 3 in A, 30 in B, 17 in C")
        << QStringList{acid.arg(50 * 8.22)} << QStringList{"3|30|17"}
        << "41,1 кг|2,5 кг|24,7 кг|14 кг";
    QTest::newRow("acid fixed to A: nothing for C")
        << QStringList{acid.arg(50 * 8.22) + QStringLiteral(";bak=1")} << QStringList{"50|-|0"}
        << "41,1 кг|41,1 кг|0 кг|0 кг";
    QTest::newRow("micro elements only: micro precision")
        << QStringList{"chelate|0,456|fe=6;bak=1", "salt|0,456|k=10;bak=1"}
        << QStringList{"0,046|-|-", "0,05|-|-"} << "0,1 кг|0,1 кг|0 кг|0 кг";
    QTest::newRow("0,004 kg shows with three places")
        << QStringList{"salt|0,04|k=10;bak=1"} << QStringList{"0,004|-|-"} << "0 кг|0 кг|0 кг|0 кг";
    QTest::newRow("0,0004 kg shows with four places")
        << QStringList{"salt|0,004|k=10;bak=1"} << QStringList{"0,0004|-|-"} << "0 кг|0 кг|0 кг|0 кг";
}

void TestDistribution::tanks()
{
    QFETCH(QStringList, ferts);
    QFETCH(QStringList, tanks);
    QFETCH(QString, sums);
    // Doses are written with ',' like every number text here.
    for (QString &f : ferts) {
        QStringList parts = f.split(QLatin1Char('|'));
        parts[1].replace(QLatin1Char(','), QLatin1Char('.'));
        f = parts.join(QLatin1Char('|'));
    }
    Bench b;
    Show(b, ferts);
    QVERIFY(b.solver.ResultsValid);
    QCOMPARE(b.solver.EntryCount, tanks.size());
    for (int k = 1; k <= tanks.size(); ++k) {
        const QStringList t = tanks[k - 1].split(QLatin1Char('|'));
        QCOMPARE(b.solver.ResultText[rcTankA][k], t[0]);
        QCOMPARE(b.solver.ResultText[rcTankB][k], t[1]);
        QCOMPARE(b.solver.ResultText[rcTankC][k], t[2]);
    }
    const QStringList s = sums.split(QLatin1Char('|'));
    QCOMPARE(b.solver.View.SumCell[rcPure], s[0]);
    QCOMPARE(b.solver.View.SumCell[rcTankA], s[1]);
    QCOMPARE(b.solver.View.SumCell[rcTankB], s[2]);
    QCOMPARE(b.solver.View.SumCell[rcTankC], s[3]);
}

void TestDistribution::precisionsAboveFive_data()
{
    QTest::addColumn<int>("places");
    QTest::addColumn<QStringList>("ferts");
    QTest::addColumn<QStringList>("tanks"); // per entry: A|B|C
    QTest::newRow("worked example, 6 places")
        << 6 << QStringList{"nitrate|500|no3=13", "other|300"} << QStringList{"40|10|-", "-|30|-"};
    QTest::newRow("worked example, 15 places")
        << 15 << QStringList{"nitrate|500|no3=13", "other|300"} << QStringList{"40|10|-", "-|30|-"};
    // The amounts come from the details table's figures (3 places here).
    QTest::newRow("0,004 kg, 6 places") << 6 << QStringList{"salt|0.04|k=10;bak=1"}
                                        << QStringList{"0,004|-|-"};
    QTest::newRow("micro elements, 6 places") << 6 << QStringList{"chelate|0.456|fe=6;bak=2"}
                                              << QStringList{"-|0,046|-"};
    QTest::newRow("acid in tank C, 6 places")
        << 6 << QStringList{QStringLiteral("acid|%1|hco3=1,6;no3=22,2;percent=60;plotnost=1,37")
                                .arg(50 * 8.22)}
        << QStringList{"3|30|17"};
}

// A precision the settings keep but the dialog does not offer still shows every tank amount.
void TestDistribution::precisionsAboveFive()
{
    QFETCH(int, places);
    QFETCH(QStringList, ferts);
    QFETCH(QStringList, tanks);
    Bench b;
    b.param.Toch_Raspr = places;
    b.param.Toch_Raspr_Micro = places;
    Show(b, ferts);
    QVERIFY(b.solver.ResultsValid);
    QCOMPARE(b.solver.EntryCount, tanks.size());
    for (int k = 1; k <= tanks.size(); ++k) {
        const QStringList t = tanks[k - 1].split(QLatin1Char('|'));
        QCOMPARE(b.solver.ResultText[rcTankA][k], t[0]);
        QCOMPARE(b.solver.ResultText[rcTankB][k], t[1]);
        QCOMPARE(b.solver.ResultText[rcTankC][k], t[2]);
    }
}

// Potassium nitrate (mmol, 101,1 mg per mmol) at 2 mmol/l and nitric acid 60 % (1,37 kg/l) at
// 50 mg/l of pure acid.
void TestDistribution::dosesByHand()
{
    Bench b;
    ShowKno3AndAcid(b);
    TSolver &s = b.solver;

    const QStringList kno3{"KNO3", "202,2", "20,22 кг", "-", "20,22 кг", "-", "20,22 кг", "0,263"};
    const QStringList acid{"HNO3", "50", "5 кг", "60", "8,333 кг", "1,37", "6,083 л", "-"};
    for (int c = 1; c <= rcEC; ++c) {
        QCOMPARE(s.View.DetailsCell[c][1], kno3[c - 1]); // sorted by fertilizer number
        QCOMPARE(s.View.DetailsCell[c][2], acid[c - 1]);
    }
    // Price on the unrounded amounts: 120 x 20,22 kg + 60 x 6,0827 l; EC from the rounded dose.
    QCOMPARE(s.CalcPrice, 120 * 20.22 + 60 * (5.0 / 60 * 100 / 1.37));
    QCOMPARE(s.View.LabelPrice, QStringLiteral("2791,36"));
    QCOMPARE(s.CalcEC, 1.3 * 202.2 / 1000);
    QCOMPARE(s.View.LabelEC, QStringLiteral("0,263"));
    // The acid is fixed to B; KNO3, a nitrate, fills A up to its half.
    QCOMPARE(s.View.DetailsCell[rcTankA][1], QStringLiteral("12,6 кг"));
    QCOMPARE(s.View.DetailsCell[rcTankB][1], QStringLiteral("7,6 кг"));
    QCOMPARE(s.View.DetailsCell[rcTankB][2], QStringLiteral("6,1 л"));
    QCOMPARE(s.View.DetailsCell[rcTankC][2], QStringLiteral("0 л"));
    QCOMPARE(s.View.DetailsRows, 10);
    for (int c = 1; c <= rcCount; ++c)
        QCOMPARE(s.View.DetailsCell[c][3], QStringLiteral("-"));
    QVERIFY(s.View.ButOkEnabled);
}

// What OK hands back: the tank columns of the result grid as lists in its order, the acid of tank
// C, and the figures of the variant panel as the numbers their labels show.
void TestDistribution::resultIsWhatTheWindowShows()
{
    Bench b;
    ShowKno3AndAcid(b);
    TSolver &s = b.solver;
    s.Objective = -0.01234;
    s.ManualExcess = 0.0;
    s.ShowSolution();
    QCOMPARE(s.View.LabelCelFunc, QStringLiteral("0,012"));

    TCalcResult r = s.Result();
    QCOMPARE(r.tankA.size(), 1);
    QCOMPARE(r.tankA.at(0).name, QStringLiteral("KNO3"));
    QCOMPARE(r.tankA.at(0).amount, QStringLiteral("12,6 кг"));
    QCOMPARE(r.tankB.size(), 2);
    QCOMPARE(r.tankB.at(0).name + '|' + r.tankB.at(0).amount, QStringLiteral("KNO3|7,6 кг"));
    QCOMPARE(r.tankB.at(1).name + '|' + r.tankB.at(1).amount, QStringLiteral("HNO3|6,1 л"));
    QCOMPARE(r.acid.name, QStringLiteral("HNO3"));
    QCOMPARE(r.acid.amount, QStringLiteral("0 л"));
    QVERIFY(r.error.known);
    QCOMPARE(r.error.value, 0.012);
    QVERIFY(r.price.known);
    QCOMPARE(r.price.value, 2791.36);
    QVERIFY(r.ec.known);
    QCOMPARE(r.ec.value, 0.263);

    // A panel showing "~" hands back no figures; an empty result grid no tanks.
    s.LayoutCalcGrid(3);
    r = s.Result();
    QVERIFY(!r.error.known);
    QVERIFY(!r.price.known);
    QVERIFY(!r.ec.known);
    QVERIFY(r.tankA.isEmpty());
    QVERIFY(r.tankB.isEmpty());
    QVERIFY(r.acid.name.isEmpty());
}

// A hand-set fertilizer always has its row, first, whatever its dose; a solution fertilizer whose
// value rounds to 0 at Toch_Details + 2 places has none.
void TestDistribution::handSetRowsComeFirst()
{
    Bench b;
    Fill(b.calc, {Fert("auto1").mmol("100").el(K, "1"), Fert("tiny").mmol("100").el(K, "1"),
                  Fert("hand").mmol("100").el(Ca, "1")});
    QVERIFY(b.solver.SnapshotInput());
    b.calc.ManualFlag[3] = 1.0;
    b.calc.ManualAmount[3] = 0.0000001; // 0,000001 mg/l: 0 even at five places
    b.solver.SplitManualFerts();
    TSolver &s = b.solver;
    s.SolverCols = 2 + 28;
    for (int i = 1; i <= 14; ++i)
        s.Basis[i] = 2 + i;
    s.Basis[3] = 2;
    s.Tableau[3][31] = 0.000004; // rounds to 0 at 5 places
    s.Basis[6] = 1;
    s.Tableau[6][31] = 1.0;
    s.LayoutCalcGrid(1);
    s.DistributeTanks();
    s.FillDetailsGrid();
    QCOMPARE(s.EntryCount, 2);
    QCOMPARE(s.ResultText[rcName][1], QStringLiteral("hand"));
    QCOMPARE(s.ResultText[rcDose][1], QStringLiteral("0"));
    QCOMPARE(s.ResultText[rcName][2], QStringLiteral("auto1"));
    QCOMPARE(b.calc.FertFields[colName][3], QStringLiteral("hand"));
}

void TestDistribution::noEntry()
{
    Bench b;
    Show(b, {});
    QCOMPARE(b.solver.EntryCount, 0);
    QVERIFY(!b.solver.ResultsValid);
    QCOMPARE(b.solver.View.LabelPrice, QStringLiteral("0"));
    QCOMPARE(b.solver.View.LabelEC, QStringLiteral("0"));
    QCOMPARE(b.solver.View.SumCell[rcTankA], QStringLiteral("0 кг"));
    QCOMPARE(b.solver.View.DetailsCell[rcName][1], QStringLiteral("-"));
    QVERIFY(b.solver.View.ButOkEnabled);
}

void TestDistribution::zeroStrengthIsLeftOut_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mmol");
    QTest::addColumn<QString>("reason");
    QTest::newRow("massa 0") << int(colMassa) << "0" << true << "масса ммоль 0";
    QTest::newRow("percent 0") << int(colPercent) << "0" << false << "концентрация 0";
    QTest::newRow("percent that shows as 0")
        << int(colPercent) << "0,0004" << false << "концентрация 0,0004 - меньше точности расчета";
    QTest::newRow("negative percent") << int(colPercent) << "-60" << false << "концентрация -60";
    QTest::newRow("plotnost 0") << int(colPlotnost) << "0" << false << "плотность 0";
}

// A stored value that the tank arithmetic divides by: the fertilizer is named with the value that
// keeps it out (a hand-set one also as hand-set), and no figure becomes infinite or undefined.
void TestDistribution::zeroStrengthIsLeftOut()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, mmol);
    QFETCH(QString, reason);
    for (bool handSet : {false, true}) {
        Bench b;
        Fert bad = Fert("bad").el(HCO3, "1,6").el(NO3, "22,2").el(K, "1");
        if (mmol)
            bad.mmol("63");
        else
            bad.percent("60").set(colPlotnost, "1,37");
        bad.set(column, text);
        Fill(b.calc, {Fert("KNO3").mmol("101,1").el(NO3, "1").el(K, "1"), bad});
        SetNeed(b.calc, {{HCO3, 2.0}, {NO3, 3.0}, {K, 1.0}});
        QVERIFY(b.solver.SnapshotInput());
        if (handSet) {
            b.calc.ManualFlag[2] = 1.0;
            b.calc.ManualAmount[2] = 10.0;
        }
        b.solver.SplitManualFerts();
        b.solver.LayoutCalcGrid(5);
        QVERIFY(b.solver.Calculate());
        QCOMPARE(b.messages.size(), 1);
        QCOMPARE(b.messages[0].key, QStringLiteral("FertExcluded"));
        const QString named = handSet ? QStringLiteral("\rbad (задано вручную; %1)").arg(reason)
                                      : QStringLiteral("\rbad (%1)").arg(reason);
        QCOMPARE(b.messages[0].text,
                 QStringLiteral("Масса, концентрация или плотность этих удобрений не больше нуля\r"
                                "или меньше точности расчета. Они не участвуют в расчете:")
                     + named);
        QCOMPARE(b.calc.Count, 1);
        QCOMPARE(b.solver.ManualCount, 0);
        QCOMPARE(b.solver.EntryCount, 1);
        QVERIFY(std::isfinite(b.solver.CalcPrice) && std::isfinite(b.solver.CalcEC));
        for (int c = 2; c <= rcCount; ++c)
            QVERIFY(b.solver.ResultText[c][1] == QLatin1String("-") || IsNumberText(b.solver.ResultText[c][1]));
    }
}

void TestDistribution::microFertilizersReachTheTanks_data()
{
    QTest::addColumn<int>("bak");
    QTest::addColumn<int>("razb");
    QTest::addColumn<int>("places");      // Toch_Details
    QTest::addColumn<int>("microPlaces"); // Toch_Raspr_Micro
    QTest::addColumn<double>("target");   // Cu and Mo, mg/l
    const std::pair<int, int> stocks[] = {{1000, 100}, {100, 10}, {200, 20}};
    for (const auto &[bak, razb] : stocks)
        for (int places : {3, 5})
            for (int microPlaces : {1, 3})
                for (double target : {0.05, 0.01})
                    QTest::addRow("%d l 1:%d, places %d, micro %d, Cu Mo %g", bak, razb, places,
                                  microPlaces, target)
                        << bak << razb << places << microPlaces << target;
}

// Potassium nitrate with copper sulphate and sodium molybdate for a few hundredths of a mg/l of
// Cu and Mo: in a small tank or a weak dilution they weigh well under a gram. Each still has its
// masses in the result grid and goes into a tank, in amounts that add up to its mass, as OK hands
// them to the main window.
void TestDistribution::microFertilizersReachTheTanks()
{
    QFETCH(int, bak);
    QFETCH(int, razb);
    QFETCH(int, places);
    QFETCH(int, microPlaces);
    QFETCH(double, target);
    Bench b;
    b.param.Bak = bak;
    b.param.Razb = razb;
    b.param.Toch_Details = places;
    b.param.Toch_Raspr_Micro = microPlaces;
    // Copper sulphate is placed by the distribution, the molybdate fixed to tank B.
    Fill(b.calc, {Fert("Калийная селитра").mmol("101,1").el(NO3, "1").el(K, "1"),
                  Fert("Сульфат меди").set(colEdin, "2").el(S, "12,8").el(Cu, "25,5"),
                  Fert("Молибдат натрия").set(colEdin, "2").el(Mo, "39,7").set(colBak, "2")});
    SetNeed(b.calc, {{NO3, 5.0}, {K, 5.0}, {Cu, target}, {Mo, target}});
    QVERIFY(b.solver.Activate());
    const TDetailsView &v = b.solver.View;
    const TCalcResult result = b.solver.Result();

    // The figure of a cell with its unit; 0 for "-".
    auto amount = [](const QString &cell) { return StrToFloatDef(cell.section(QLatin1Char(' '), 0, 0), 0.0); };
    // Half a unit of the last place a figure shows.
    auto halfUnit = [](const QString &cell) {
        const QString figure = cell.section(QLatin1Char(' '), 0, 0);
        const int comma = figure.indexOf(QLatin1Char(','));
        return 0.5 * std::pow(10.0, comma < 0 ? 0 : -(figure.size() - comma - 1));
    };
    for (int j = 1; j <= 3; ++j) {
        const QString name = b.calc.FertFields[colName][j];
        int row = 0;
        for (int r = 1; r <= b.solver.EntryCount; ++r)
            if (v.DetailsCell[rcName][r] == name)
                row = r;
        QVERIFY2(row > 0, qPrintable(name + QStringLiteral(" is not in the solution")));
        for (int c : {int(rcDose), int(rcPure), int(rcCommercial), int(rcResult)})
            QVERIFY2(amount(v.DetailsCell[c][row]) > 0.0,
                     qPrintable(name + QStringLiteral(": column %1 shows ").arg(c) + v.DetailsCell[c][row]));
        const QString mass = v.DetailsCell[rcResult][row];
        double poured = 0.0;
        double slack = halfUnit(mass);
        int tanks = 0;
        for (const QList<TTankDose> *tank : {&result.tankA, &result.tankB})
            for (const TTankDose &dose : *tank)
                if (dose.name == name) {
                    QVERIFY2(amount(dose.amount) > 0.0, qPrintable(name + QStringLiteral(": ") + dose.amount));
                    QCOMPARE(dose.amount.section(QLatin1Char(' '), 1), mass.section(QLatin1Char(' '), 1));
                    poured += amount(dose.amount);
                    slack += halfUnit(dose.amount);
                    ++tanks;
                }
        QVERIFY2(tanks > 0, qPrintable(name + QStringLiteral(" is in no tank")));
        QVERIFY2(std::abs(poured - amount(mass)) <= slack + 1e-12,
                 qPrintable(name + QStringLiteral(": %1 in the tanks, ").arg(poured) + mass));
    }
}

QTEST_GUILESS_MAIN(TestDistribution)
#include "TestDistribution.moc"
