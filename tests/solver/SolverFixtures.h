#pragma once
// Small fertilizer sets for the solver tests, written the way the fertilizer table holds them.

#include <initializer_list>
#include <utility>

#include <QString>
#include <QVector>

#include "frame/params.h"
#include "solver/Solver.h"
#include "solver/calc.h"

namespace fx {

enum Element { HCO3 = 1, NO3, P, S, NH4, K, Ca, Mg, Fe, Mn, Zn, B, Cu, Mo };

// One fertilizer row: its 25 texts, empty unless set.
struct Fert {
    QString cells[kFertColumnCount + 1];

    explicit Fert(const QString &name) { cells[colName] = name; }
    Fert &set(int column, const QString &text)
    {
        cells[column] = text;
        return *this;
    }
    // Composition in mmol per mmol of fertilizer, with the mg of one mmol.
    Fert &mmol(const QString &massa)
    {
        return set(colEdin, QStringLiteral("1")).set(colMassa, massa);
    }
    // Composition in percent with the concentration of the commercial product.
    Fert &percent(const QString &percent = QStringLiteral("100"))
    {
        return set(colEdin, QStringLiteral("0")).set(colPercent, percent);
    }
    Fert &el(int element, const QString &text) { return set(element + colElementBase, text); }
};

// Puts the fertilizers into FertFields rows 1..n and sets Count.
inline void Fill(TCalc &calc, const QVector<Fert> &ferts)
{
    calc.Count = ferts.size();
    for (int r = 1; r <= ferts.size(); ++r)
        for (int c = 1; c <= kFertColumnCount; ++c)
            calc.FertFields[c][r] = ferts[r - 1].cells[c];
}

inline void SetNeed(TCalc &calc, std::initializer_list<std::pair<int, double>> needs)
{
    for (int e = 1; e <= kElementCount; ++e)
        calc.Need[e] = 0.0;
    for (const auto &n : needs)
        calc.Need[n.first] = n.second;
}

// The settings a fresh config.ini gives.
inline TParam DefaultParam()
{
    TParam p;
    p.Bak = ParamLimits::Bak.defaultValue;
    p.Razb = ParamLimits::Razb.defaultValue;
    p.Toch_Calc = ParamLimits::Toch_Calc.defaultValue;
    p.Toch_Details = ParamLimits::Toch_Details.defaultValue;
    p.Toch_Raspr = ParamLimits::Toch_Raspr.defaultValue;
    p.Toch_Raspr_Micro = ParamLimits::Toch_Raspr_Micro.defaultValue;
    p.Toch_Conversion = ParamLimits::Toch_Conversion.defaultValue;
    p.HNO3A = ParamLimits::HNO3A;
    p.HNO3B = ParamLimits::HNO3B;
    p.HCO3 = ParamLimits::HCO3;
    p.OEDF = ParamLimits::OEDF;
    p.PH = ParamLimits::PH;
    return p;
}

// A message the solver gave.
struct Shown {
    QString key;
    QString text;
    int kind;
};

// A record, settings and a solver wired to collect its messages.
struct Bench {
    TCalc calc;
    TParam param = DefaultParam();
    TSolver solver{&calc, &param};
    QVector<Shown> messages;

    Bench()
    {
        solver.OnMessage = [this](const QString &key, const QString &text, int kind) {
            messages.append({key, text, kind});
        };
    }
    // The value of variable j in the current basis (0 when it is not basic).
    double Value(int j) const
    {
        for (int i = 1; i <= solver.SolverRows; ++i)
            if (solver.Basis[i] == j)
                return solver.Rhs(i);
        return 0.0;
    }
};

} // namespace fx
