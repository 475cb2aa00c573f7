// Hand-set doses: the chosen fertilizers split into hand-set and automatic ones, the need reduced
// by what the hand-set ones add.

#include "solver/Solver.h"

#include <QStringList>

#include "frame/params.h"
#include "platform/NumText.h"

bool TSolver::SnapshotInput()
{
    TCalc &calc = *CalcData;
    FertNumbersRead = 0; // the record was filled anew
    WarnedExclusions.clear(); // the window opens: the grower is told of them afresh
    if (calc.Count < 0 || calc.Count > kMaxChosenFerts) {
        Message(QStringLiteral("TooManyChosenFerts"), SolverMsg::Warn);
        return false;
    }
    calc.FullCount = calc.Count;
    for (int e = 1; e <= kElementCount; ++e)
        calc.NeedFull[e] = calc.Need[e];
    for (int r = 1; r <= calc.FullCount; ++r) {
        for (int c = 1; c <= kFertColumnCount; ++c)
            calc.AllFertFields[c][r] = calc.FertFields[c][r];
        calc.ManualFlag[r] = 0.0;
        calc.ManualAmount[r] = 0.0;
    }
    return true;
}

double TSolver::ManualAmountToDose(int Index, double Amount) const
{
    const TCalc &calc = *CalcData;
    const TParam &param = Param();
    double x = Amount;
    double value;
    if (TryStrToFloat(calc.AllFertFields[colPlotnost][Index], value))
        x = x * value; // litres to kilograms
    if (TryStrToFloat(calc.AllFertFields[colPercent][Index], value))
        x = x * value / 100.0; // kilograms of pure fertilizer
    x = x * 1000000.0 / param.Bak / param.Razb; // mg per litre of feed solution
    double edin;
    if (TryStrToFloat(calc.AllFertFields[colEdin][Index], edin) && edin == 1.0
        && TryStrToFloat(calc.AllFertFields[colMassa][Index], value))
        return x / value; // mmol per litre
    return x / 100.0;
}

// Masses and volumes are divided by the mass of one mmol (for a composition in mmol), by the
// concentration and by the density, the last two also as the result table rounds them. A
// fertilizer whose value there is not positive would put an infinite or meaningless amount into
// a tank, so it takes no part. The reason names the value and says when it is positive but too
// small for the precision of the result table; the empty text means the fertilizer may take part.
QString TSolver::ExclusionReason(int r) const
{
    const TCalc &calc = *CalcData;
    const int places = Param().Toch_Details;
    QStringList reasons;
    auto check = [&](int column, const char *key, bool rounded) {
        double value;
        if (!TryStrToFloat(calc.AllFertFields[column][r], value))
            return;
        if (rounded ? RoundTo(value, places) > 0.0 : value > 0.0)
            return;
        QString reason = Dyn(QLatin1String(key)) + QLatin1Char(' ') + FloatToStr(value);
        if (value > 0.0)
            reason += QStringLiteral(" - ") + Dyn(QStringLiteral("ExclTooSmall"));
        reasons << reason;
    };
    double edin;
    if (TryStrToFloat(calc.AllFertFields[colEdin][r], edin) && edin == 1.0)
        check(colMassa, "ExclMassa", false);
    check(colPercent, "ExclPercent", true);
    check(colPlotnost, "ExclPlotnost", true);
    return reasons.join(QStringLiteral("; "));
}

void TSolver::SplitManualFerts()
{
    TCalc &calc = *CalcData;
    const int fullCount = qBound(0, calc.FullCount, kMaxChosenFerts);
    FertNumbersRead = 0; // the automatic rows are written anew
    calc.Count = 0;
    ManualCount = 0;
    QString excluded;
    for (int r = 1; r <= fullCount; ++r) {
        const bool handSet = calc.ManualFlag[r] == 1.0;
        if (handSet || calc.ManualFlag[r] == 0.0) {
            QString reason = ExclusionReason(r);
            if (!reason.isEmpty()) {
                // A hand-set one is named as such: the grower set its amount and must learn that
                // it is not poured.
                if (handSet)
                    reason = Dyn(QStringLiteral("ExclManual")) + QStringLiteral("; ") + reason;
                excluded += QLatin1Char('\r') + calc.AllFertFields[colName][r] + QStringLiteral(" (")
                    + reason + QLatin1Char(')');
                continue;
            }
        }
        if (calc.ManualFlag[r] == 0.0) {
            ++calc.Count;
            for (int c = 1; c <= kFertColumnCount; ++c)
                calc.FertFields[c][calc.Count] = calc.AllFertFields[c][r];
        } else if (calc.ManualFlag[r] == 1.0) {
            ++ManualCount;
            ManualIndex[ManualCount] = r;
            ManualDose[ManualCount] = ManualAmountToDose(r, calc.ManualAmount[r]);
        }
    }

    // Every accepted change of the hand-set doses splits again; the same fertilizers left out for
    // the same reasons are not told of again.
    if (!excluded.isEmpty() && excluded != WarnedExclusions)
        Message(QStringLiteral("FertExcluded"), SolverMsg::Warn, excluded);
    WarnedExclusions = excluded;

    RowSolution = 1;
    if (ManualCount == 0) {
        RowManualFirst = -1;
        RowSolutionNet = -1;
        RowTolerance = 2;
        RowError = 3;
        RowFertFirst = 4;
    } else {
        RowManualFirst = 2;
        RowSolutionNet = ManualCount + 2;
        RowTolerance = ManualCount + 3;
        RowError = ManualCount + 4;
        RowFertFirst = ManualCount + 5;
    }
    CalcGridRows = calc.Count + RowFertFirst - 1;

    for (int m = 1; m <= ManualCount; ++m) {
        const int r = static_cast<int>(ManualIndex[m]);
        for (int e = 1; e <= kElementCount; ++e) {
            ManualContrib[e][m] = ManualDose[m] != 0.0
                    && IsNumberText(calc.AllFertFields[e + colElementBase][r])
                ? ManualDose[m] * ::ElementCoefficient(calc, calc.AllFertFields, r, e)
                : 0.0;
        }
    }

    ManualExcess = 0.0;
    const int places = Param().Toch_Calc;
    for (int e = 1; e <= kElementCount; ++e) {
        double need = calc.NeedFull[e];
        for (int m = 1; m <= ManualCount; ++m)
            need = need - ManualContrib[e][m];
        need = RoundTo(need, places);
        calc.Need[e] = need;
        if (need < 0.0)
            ManualExcess += need; // stays negative until the overshoot report
    }
}

double TSolver::ManualAmountFromText(const QString &text)
{
    double amount;
    if (TryGrowerStrToFloat(text, amount) && amount > 0.0 && amount <= 1000.0)
        return amount;
    return 0.0;
}

bool TSolver::TakeManualRow(int r, bool checked, const QString &amountText)
{
    TCalc &calc = *CalcData;
    if (r < 1 || r > qBound(0, calc.FullCount, kMaxChosenFerts))
        return false;
    const double flag = checked ? 1.0 : 0.0;
    double amount;
    const bool isNumber = TryGrowerStrToFloat(amountText, amount);
    if (flag == calc.ManualFlag[r] && !(isNumber && amount != calc.ManualAmount[r]))
        return false;
    calc.ManualFlag[r] = flag;
    calc.ManualAmount[r] = isNumber ? amount : 0.0;
    if (calc.ManualFlag[r] == 1.0 && calc.ManualAmount[r] == 0.0)
        calc.ManualFlag[r] = 0.0;
    return true;
}

void TSolver::ReportManualOvershoot()
{
    TCalc &calc = *CalcData;
    QString list;
    for (int e = 1; e <= kElementCount; ++e) {
        if (calc.Need[e] < 0.0) {
            const QString unit = e <= kMacroCount ? Dyn(QStringLiteral("PrintMmol"))
                                                  : Dyn(QStringLiteral("Mg"));
            list += QLatin1Char('\r') + ElementHeading[e] + QStringLiteral(" (")
                + FloatToStr(-calc.Need[e]) + QLatin1Char(' ') + unit + QLatin1Char(')');
            calc.Need[e] = 0.0;
        }
    }
    if (list.isEmpty())
        return;
    Message(QStringLiteral("ManualWarning1"), SolverMsg::Warn,
            list + QStringLiteral("\r\r") + Text(QStringLiteral("ManualWarning2")));
}
