// Doses per litre, masses, price and EC of the solution shown, and its split over stock tanks A
// and B and acid tank C.
//
// The tanks are filled by mass of pure substance: A and B each take half of the total; a
// fertilizer whose tank code fixes a tank goes there whole; nitric acid goes to A up to HNO3A
// litres, then to B up to HNO3B litres, the rest to C; nitrates go to A first, smallest first.

#include "solver/Solver.h"

#include <algorithm>
#include <utility>

#include "frame/params.h"
#include "platform/NumText.h"
#include "solver/BubbleSort.h"

namespace {

enum TTankCode { tcAutomatic = 0, tcTankA = 1, tcTankB = 2, tcNitrate = 3 };

struct TEntry {
    int fert = 0;          // row in FertFields
    double dose = 0.0;     // mg per litre, then the pure mass in kg
    int tankCode = tcAutomatic;
    double remainder = 0.0; // pure kg not yet placed
    double amountA = 0.0;
    double amountB = 0.0;
};

bool Number(const QString &text, double &value)
{
    return TryStrToFloat(text, value);
}

bool NumberEquals(const QString &text, double expected)
{
    double value;
    return Number(text, value) && value == expected;
}

// A dose or mass of the result table: a micro fertilizer in a small tank or a weak dilution weighs
// less than the last place the settings ask for, and shown as "0" it would be poured nowhere (the
// tanks are split from these figures). So it gets as many places as it needs, up to five; only
// what is 0 even then shows "0".
QString Shown(double value, int places)
{
    return DisplayText(value, places, QStringLiteral("0"));
}

// The first of q, q+1, ... 5 decimal places at which v rounds to more than 0; else the cell
// keeps what it has. A precision above 5 is shown as asked: every precision the settings keep is
// one the tanks can show, never a column of "-".
void SetTankCell(QString &cell, double v, int q)
{
    for (int d = q; d <= std::max(q, kMaxDisplayPlaces); ++d) {
        const double rounded = RoundTo(v, d);
        if (rounded > 0.0) {
            cell = FloatToStr(rounded);
            return;
        }
    }
}

} // namespace

double TSolver::DoseFactor(int r) const
{
    double massa;
    if (NumberEquals(CalcData->FertFields[colEdin][r], 1.0)
        && Number(CalcData->FertFields[colMassa][r], massa))
        return massa;
    return 100.0;
}

void TSolver::DistributeTanks()
{
    TCalc &calc = *CalcData;
    const TParam &param = Param();
    const int places = param.Toch_Details;
    const QString kg = Dyn(QStringLiteral("Kg"));
    auto fields = [&calc](int column, int r) -> const QString & { return calc.FertFields[column][r]; };

    CalcPrice = 0.0;
    CalcEC = 0.0;

    TEntry entry[kMaxChosenFerts + 1];
    int n = 0;
    for (int i = 1; i <= ManualCount; ++i) {
        const int row = calc.Count + i;
        const int chosen = static_cast<int>(ManualIndex[i]);
        for (int c = 1; c <= kFertColumnCount; ++c)
            calc.FertFields[c][row] = calc.AllFertFields[c][chosen];
        ++n;
        entry[n].fert = row;
        entry[n].dose = ManualDose[i] * DoseFactor(row);
    }
    for (int k = 1; k <= SolverRows; ++k) {
        if (Basis[k] <= calc.Count && RoundTo(Rhs(k), places + 2) != 0.0) {
            ++n;
            entry[n].fert = Basis[k];
            entry[n].dose = Rhs(k) * DoseFactor(Basis[k]);
        }
    }
    EntryCount = n;
    if (n == 0)
        return;
    BubbleSort(
        ManualCount + 1, n, [&entry](int k) { return entry[k].fert > entry[k + 1].fert; },
        [&entry](int k) { std::swap(entry[k], entry[k + 1]); });

    // Dose and pure mass.
    double total = 0.0;
    for (int k = 1; k <= n; ++k) {
        TEntry &e = entry[k];
        ResultText[rcName][k] = fields(colName, e.fert);
        ResultText[rcDose][k] = Shown(e.dose, places);
        e.dose = e.dose * param.Bak * param.Razb / 1000000.0;
        ResultText[rcPure][k] = Shown(e.dose, places);
        total += e.dose;
    }
    View.SumCell[rcPure] = RoundedText(total, 1) + QLatin1Char(' ') + kg;

    // Commercial mass, volume and price.
    for (int k = 1; k <= n; ++k) {
        const TEntry &e = entry[k];
        double amount = e.dose;
        double value;
        if (Number(fields(colPercent, e.fert), value)) {
            amount = amount / value * 100.0;
            ResultText[rcPercent][k] = RoundedText(value, places);
        }
        ResultText[rcCommercial][k] = Shown(amount, places);
        if (Number(fields(colPlotnost, e.fert), value)) {
            amount = amount / value;
            ResultText[rcPlotnost][k] = RoundedText(value, places);
        }
        ResultText[rcResult][k] = Shown(amount, places);
        if (Number(fields(colPrice, e.fert), value))
            CalcPrice = CalcPrice + value * amount;
    }

    // EC shares, from the rounded dose shown.
    for (int k = 1; k <= n; ++k) {
        double siemens;
        double dose;
        if (Number(fields(colSiemens, entry[k].fert), siemens) && Number(ResultText[rcDose][k], dose)) {
            const double share = siemens * dose / 1000.0;
            ResultText[rcEC][k] = RoundedText(share, places);
            CalcEC = CalcEC + share;
        }
    }

    double capacityA = total / 2.0;
    double capacityB = total / 2.0;

    // What is left to place, as the shown figures give it; fixed tanks take their fertilizers.
    for (int k = 1; k <= n; ++k) {
        TEntry &e = entry[k];
        double value;
        if (!Number(ResultText[rcResult][k], value))
            return; // no tank split for a result that is no number
        e.remainder = value;
        if (Number(ResultText[rcPlotnost][k], value))
            e.remainder = e.remainder * value;
        if (Number(ResultText[rcPercent][k], value))
            e.remainder = e.remainder * value / 100.0;
        e.amountA = 0.0;
        e.amountB = 0.0;
        double no3;
        if (NumberEquals(fields(colBak, e.fert), 1.0)) {
            e.tankCode = tcTankA;
            e.amountA = e.remainder;
            e.remainder = 0.0;
            capacityA -= e.amountA;
        } else if (NumberEquals(fields(colBak, e.fert), 2.0)) {
            e.tankCode = tcTankB;
            e.amountB = e.remainder;
            e.remainder = 0.0;
            capacityB -= e.amountB;
        } else if (Number(fields(colNo3, e.fert), no3) && no3 != 0.0
                   && !IsNumberText(fields(colHco3, e.fert))) {
            e.tankCode = tcNitrate;
        } else {
            e.tankCode = tcAutomatic;
        }
    }

    // Nitric acid: the first entry with both HCO3 and NO3 above 0.
    for (int k = 1; k <= n; ++k) {
        TEntry &e = entry[k];
        double hco3;
        double no3;
        if (!(Number(fields(colHco3, e.fert), hco3) && hco3 > 0.0 && Number(fields(colNo3, e.fert), no3)
              && no3 > 0.0))
            continue;
        const double density = StrToFloatDef(ResultText[rcPlotnost][k], 1.0);
        const double percent = StrToFloatDef(ResultText[rcPercent][k], 100.0);
        const double unit = density * percent / 100.0; // pure kg in one litre of the product
        auto place = [&](double limit, double &capacity, double &amount) {
            if (e.remainder / unit >= limit) {
                const double taken = limit * unit;
                e.remainder -= taken;
                capacity -= taken;
                amount += taken;
            } else {
                capacity -= e.remainder;
                amount += e.remainder;
                e.remainder = 0.0;
            }
        };
        place(param.HNO3A, capacityA, e.amountA);
        place(param.HNO3B, capacityB, e.amountB);
        if (e.remainder > 0.0) {
            capacityA -= e.remainder / 2.0;
            capacityB -= e.remainder / 2.0;
            total -= e.remainder;
            View.SumCell[rcTankC] = RoundedText(e.remainder, 1) + QLatin1Char(' ') + kg;
            SetTankCell(ResultText[rcTankC][k], e.remainder / unit, param.Toch_Raspr);
            e.remainder = 0.0;
        } else {
            ResultText[rcTankC][k] = QStringLiteral("0");
        }
        break;
    }

    double threshold = 1.0;
    for (int d = 0; d < param.Toch_Raspr; ++d)
        threshold = threshold / 10.0;

    // Tank A first, the nitrates with the smallest remainder before the others.
    if (capacityA > 0.0 && capacityB > 0.0) {
        while (capacityA >= threshold) {
            int pick = 0;
            for (int k = 1; k <= n; ++k)
                if (entry[k].tankCode == tcNitrate && entry[k].remainder > 0.0
                    && (pick == 0 || entry[k].remainder < entry[pick].remainder))
                    pick = k;
            if (pick == 0) {
                pick = 1;
                for (int k = 2; k <= n; ++k)
                    if (entry[k].remainder > entry[pick].remainder)
                        pick = k;
            }
            TEntry &e = entry[pick];
            if (!(e.remainder > 0.0))
                break;
            if (e.remainder >= capacityA) {
                e.remainder -= capacityA;
                e.amountA += capacityA;
                if (e.remainder > threshold) {
                    capacityA = 0.0;
                } else {
                    e.amountA += e.remainder;
                    capacityA = -e.remainder;
                    e.remainder = 0.0;
                }
                break;
            }
            capacityA -= e.remainder;
            e.amountA += e.remainder;
            e.remainder = 0.0;
        }
    }

    // The rest into the tank with more room; a tie goes to A.
    const bool toB = capacityB > capacityA;
    for (int k = 1; k <= n; ++k) {
        TEntry &e = entry[k];
        if (e.remainder > 0.0) {
            (toB ? e.amountB : e.amountA) += e.remainder;
            (toB ? capacityB : capacityA) -= e.remainder;
            e.remainder = 0.0;
        }
    }

    View.SumCell[rcTankA] = RoundedText(total / 2.0 - capacityA, 1) + QLatin1Char(' ') + kg;
    View.SumCell[rcTankB] = RoundedText(total / 2.0 - capacityB, 1) + QLatin1Char(' ') + kg;

    // Tank amounts in the product's own measure.
    for (int k = 1; k <= n; ++k) {
        const TEntry &e = entry[k];
        int precision = param.Toch_Raspr_Micro;
        for (int c = colHco3; c <= colMg; ++c) {
            double value;
            if (Number(fields(c, e.fert), value) && value > 0.0) {
                precision = param.Toch_Raspr;
                break;
            }
        }
        auto product = [&](double amount) {
            double value;
            if (Number(ResultText[rcPlotnost][k], value))
                amount = amount / value;
            if (Number(ResultText[rcPercent][k], value))
                amount = amount / value * 100.0;
            return amount;
        };
        if (e.amountA != 0.0)
            SetTankCell(ResultText[rcTankA][k], product(e.amountA), precision);
        if (e.amountB != 0.0)
            SetTankCell(ResultText[rcTankB][k], product(e.amountB), precision);
    }
    ResultsValid = true;
}

void TSolver::FillDetailsGrid()
{
    const QString kg = Dyn(QStringLiteral("Kg"));
    const QString litre = Dyn(QStringLiteral("Litr"));
    if (View.DetailsRows < EntryCount)
        View.DetailsRows = EntryCount;
    for (int r = 1; r <= View.DetailsRows; ++r) {
        for (int c = 1; c <= rcCount; ++c) {
            QString text = r <= EntryCount ? ResultText[c][r] : QStringLiteral("-");
            if (r <= EntryCount && IsNumberText(text)) {
                if (c == rcPure || c == rcCommercial)
                    text += QLatin1Char(' ') + kg;
                else if (c == rcResult || c >= rcTankA)
                    text += QLatin1Char(' ') + (IsNumberText(ResultText[rcPlotnost][r]) ? litre : kg);
            }
            View.DetailsCell[c][r] = text;
        }
    }
    ShowFigure(View.LabelPrice, View.Price, CalcPrice, 2);
    ShowFigure(View.LabelEC, View.EC, CalcEC, 3);
    View.ButOkEnabled = true;
}

TCalcResult TSolver::Result() const
{
    TCalcResult result;
    const QString none = QStringLiteral("-");
    const int rows = qBound(0, View.DetailsRows, kMaxChosenFerts);
    for (int r = 1; r <= rows; ++r) {
        const QString &name = View.DetailsCell[rcName][r];
        if (View.DetailsCell[rcTankA][r] != none)
            result.tankA.append(TTankDose{name, View.DetailsCell[rcTankA][r]});
        if (View.DetailsCell[rcTankB][r] != none)
            result.tankB.append(TTankDose{name, View.DetailsCell[rcTankB][r]});
        // The distribution pours at most one acid into tank C.
        if (View.DetailsCell[rcTankC][r] != none)
            result.acid = TTankDose{name, View.DetailsCell[rcTankC][r]};
    }
    result.error = View.CelFunc;
    result.price = View.Price;
    result.ec = View.EC;
    return result;
}
