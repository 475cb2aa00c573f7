// The solver's choices replayed against stored traces, bit for bit.
//
// Which fertilizer a grower is told to pour follows from the exact pivot sequence: the entering
// column, the leaving row and every tie between them. The traces in PivotTraces.txt were recorded
// from the solver on random farm sets of 5 to 71 automatic fertilizers; any change to the tableau
// arithmetic, the snap of dust to zero or the reading of the fertilizer texts that moves a single
// bit shows here. Per set the file holds, as the calculation window runs it:
//   solve       every pivot of the solve: entering variable / variable that leaves
//   objective   the objective of every basis the solve passed through (IEEE bits)
//   optimum     a digest of the final tableau and basis
//   priorities  exchanges made, objective bits and basis after the priority phase
//   variants    count, exact count, exact optimum; per variant its entering variable, reduced
//               cost and replayed objective (bits)
//   shown       every solution the variant panel steps through: its objective, price and EC (bits)
//               and a digest of every text the window shows of it
// Set HORTENA_RECORD_PIVOT_TRACES to a file name to write the traces of the current solver there.

#include <QtTest>

#include <cstdint>
#include <cstring>
#include <memory>

#include "solver/Solver.h"
#include "tests/solver/RandomFarm.h"
#include "tests/solver/SolverFixtures.h"

using namespace fx;

namespace {

QString Bits(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return QStringLiteral("%1").arg(bits, 16, 16, QLatin1Char('0'));
}

// FNV-1a over what the solver produced.
struct Digest {
    std::uint64_t h = 14695981039346656037ull;
    void Byte(unsigned char b)
    {
        h ^= b;
        h *= 1099511628211ull;
    }
    void Add(std::uint64_t v)
    {
        for (int k = 0; k < 8; ++k)
            Byte(static_cast<unsigned char>(v >> (8 * k)));
    }
    void Add(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void Add(const QString &s)
    {
        Add(static_cast<int>(s.size()));
        for (QChar c : s)
            Add(static_cast<int>(c.unicode()));
    }
    QString Text() const { return QStringLiteral("%1").arg(h, 16, 16, QLatin1Char('0')); }
};

QString BasisText(const TSolver &s)
{
    QStringList basis;
    for (int i = 1; i <= s.SolverRows; ++i)
        basis << QString::number(s.Basis[i]);
    return basis.join(QLatin1Char(' '));
}

QString TableauDigest(const TSolver &s)
{
    Digest d;
    for (int i = 1; i <= s.SolverRows; ++i) {
        d.Add(s.Basis[i]);
        for (int c = 1; c <= s.SolverCols + 1; ++c)
            d.Add(s.Tableau[i][c]);
    }
    return d.Text();
}

// What the calculation window shows of the solution on display.
QString ShownLine(const TSolver &s)
{
    Digest d;
    for (int j = 1; j <= kMaxChosenFerts; ++j) {
        d.Add(s.View.FertTinted[j] ? 1 : 0);
        for (int e = 1; e <= kElementCount; ++e)
            d.Add(s.View.FertCell[e][j]);
    }
    for (int e = 1; e <= kElementCount; ++e) {
        d.Add(s.View.ErrorCell[e]);
        d.Add(static_cast<int>(s.View.ErrorShow[e]));
    }
    d.Add(s.EntryCount);
    for (int r = 1; r <= s.EntryCount; ++r)
        for (int c = 1; c <= rcCount; ++c)
            d.Add(s.ResultText[c][r]);
    for (int c = 1; c <= rcCount; ++c)
        d.Add(s.View.SumCell[c]);
    d.Add(s.View.LabelVariant);
    d.Add(s.View.LabelCelFunc);
    d.Add(s.View.LabelPrice);
    d.Add(s.View.LabelEC);
    return QStringLiteral("shown %1 %2 %3 %4 %5")
        .arg(s.VariantIndex)
        .arg(Bits(s.Objective), Bits(s.CalcPrice), Bits(s.CalcEC), d.Text());
}

// The calculation of one random set, as opening the calculation window runs it, with the solve
// stepped here so that every pivot is seen. Every third set has a fertilizer set by hand.
QStringList Trace(int count, unsigned seed)
{
    auto b = std::make_unique<Bench>();
    TSolver &s = b->solver;
    bool minimum[kElementCount + 1];
    FillRandomFarm(b->calc, minimum, count, seed);
    if (!s.SnapshotInput())
        return {QStringLiteral("refused")};
    if (seed % 3 == 0) {
        b->calc.ManualFlag[2] = 1.0;
        b->calc.ManualAmount[2] = 1.5 + seed % 7;
    }
    s.SplitManualFerts();
    s.LayoutCalcGrid(5);
    s.ReportManualOvershoot();
    for (int e = 1; e <= kElementCount; ++e)
        s.Tolerance[e] = minimum[e] ? QStringLiteral("<=") : QStringLiteral("=");

    QStringList lines;
    lines << QStringLiteral("set %1 %2").arg(count).arg(seed);
    s.BuildTableau();
    s.SolverStep = 0;
    s.VariantIndex = 0;
    QStringList pivots;
    QStringList objectives;
    while (s.SolverStep != -1) {
        if (s.SolverStep == 1)
            objectives << Bits(s.Objective);
        if (s.SolverStep == 5)
            pivots << QStringLiteral("%1/%2").arg(s.EnterVar).arg(s.Basis[s.LeaveRow]);
        s.SimplexStep();
        if (pivots.size() > TSolver::kMaxPivots)
            return {QStringLiteral("no end")};
    }
    lines << QStringLiteral("solve ") + pivots.join(QLatin1Char(' '));
    lines << QStringLiteral("objective ") + objectives.join(QLatin1Char(' '));
    lines << QStringLiteral("optimum ") + TableauDigest(s);

    s.ApplyPriorities();
    lines << QStringLiteral("priorities %1 %2 %3 %4")
                 .arg(s.PriorityExchanges)
                 .arg(Bits(s.Objective), BasisText(s), TableauDigest(s));
    s.SaveTableau();
    s.FindVariants();
    QStringList variants;
    for (int k = 1; k <= s.VariantCount; ++k)
        variants << QStringLiteral("%1:%2:%3")
                        .arg(static_cast<int>(s.VarEnter[k]))
                        .arg(Bits(s.VarDelta[k]), Bits(s.VarObjective[k]));
    lines << QStringLiteral("variants %1 %2 %3 %4")
                 .arg(s.VariantCount)
                 .arg(s.ExactVariantCount)
                 .arg(s.ExactSolution)
                 .arg(variants.join(QLatin1Char(' ')));

    // Both groups, every solution in each.
    const int first = s.View.VariantGroupIndex;
    for (int group : {first, 1 - first}) {
        s.VariantGroupClick(group);
        lines << ShownLine(s);
        while (s.View.ButNextVarEnabled) {
            s.ButNextVarClick();
            lines << ShownLine(s);
        }
    }
    lines << QStringLiteral("messages %1").arg(b->messages.size());
    return lines;
}

struct TraceSet {
    int count;
    unsigned seed;
};

const TraceSet kSets[] = {
    {5, 1},   {5, 2},   {5, 3},   {5, 4},   {10, 5},  {10, 6},  {10, 7},  {10, 8},
    {20, 9},  {20, 10}, {20, 11}, {20, 12}, {40, 13}, {40, 14}, {40, 15}, {40, 16},
    {71, 17}, {71, 18}, {71, 19}, {71, 20}, {71, 21},
};

QStringList AllTraces()
{
    QStringList lines;
    for (const TraceSet &set : kSets)
        lines << Trace(set.count, set.seed);
    return lines;
}

} // namespace

class TestPivotTraces : public QObject
{
    Q_OBJECT
private slots:
    void setsAreFarmLike();
    void replaysStoredTraces();
};

// The traces are only as good as the sets: they must reach the optimum through many pivots, run
// the priority phase and give variants to step through.
void TestPivotTraces::setsAreFarmLike()
{
    const QStringList lines = Trace(71, 17);
    QCOMPARE(lines.value(0), QStringLiteral("set 71 17"));
    QVERIFY(lines.value(1).count(QLatin1Char('/')) >= 10);
    QVERIFY(lines.value(4).startsWith(QLatin1String("priorities ")));
    QVERIFY(!lines.value(4).startsWith(QLatin1String("priorities 0 ")));
    QVERIFY(lines.filter(QStringLiteral("shown ")).size() >= 3);
}

void TestPivotTraces::replaysStoredTraces()
{
    const QStringList actual = AllTraces();
    const QByteArray record = qgetenv("HORTENA_RECORD_PIVOT_TRACES");
    if (!record.isEmpty()) {
        QFile out(QString::fromLocal8Bit(record));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((actual.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        QSKIP("traces recorded, not compared");
    }

    QFile file(QFINDTESTDATA("data/PivotTraces.txt"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QStringList stored = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString set;
    for (int k = 0; k < qMax(stored.size(), actual.size()); ++k) {
        const QString expected = stored.value(k);
        const QString got = actual.value(k);
        if (got.startsWith(QLatin1String("set ")))
            set = got;
        QVERIFY2(got == expected, qPrintable(QStringLiteral("%1, line %2:\n  stored: %3\n  now:    %4")
                                                 .arg(set).arg(k + 1).arg(expected.left(300), got.left(300))));
    }
}

QTEST_GUILESS_MAIN(TestPivotTraces)
#include "TestPivotTraces.moc"
