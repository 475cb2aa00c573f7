#pragma once
// Random farm-like fertilizer sets of a chosen size, for the solver's stored pivot traces and its
// benchmark beside GLPK. The same seed and size give the same set on every machine: the numbers
// come from std::mt19937 (whose output the C++ standard fixes) through integer arithmetic only,
// and the texts are written digit by digit, not through the program's number texts.
//
// The stored pivot traces were recorded on these sets: changing what this file makes means
// recording them anew from a solver known to be right.

#include <cstdint>
#include <random>

#include <QString>

#include "solver/calc.h"

namespace fx {

// `units` / 10^places as a number text ("1,35", "12", "0,05"), without trailing zeros.
inline QString DecimalText(std::uint32_t units, int places)
{
    QString digits = QString::number(units);
    if (places == 0)
        return digits;
    if (digits.size() <= places)
        digits = QString(places + 1 - digits.size(), QLatin1Char('0')) + digits;
    QString whole = digits.left(digits.size() - places);
    QString fraction = digits.right(places);
    while (!fraction.isEmpty() && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return fraction.isEmpty() ? whole : whole + QLatin1Char(',') + fraction;
}

// `count` automatic fertilizers (at most kMaxAutoFerts) with a need for every element, and the
// elements whose tolerance is a minimum ("<=") rather than strict. Most fertilizers are salts given
// in mmol with one to three macro elements; the others are micro fertilizers in percent and acids
// (an HCO3 text and nitrogen or phosphorus in percent). Priorities 0..2 and some blank; some needs 0.
inline void FillRandomFarm(TCalc &calc, bool (&minimum)[kElementCount + 1], int count, unsigned seed)
{
    std::mt19937 random(seed);
    // A whole number in lo..hi.
    auto pick = [&random](std::uint32_t lo, std::uint32_t hi) { return lo + random() % (hi - lo + 1); };
    calc.Clear();
    calc.Count = count;
    for (int r = 1; r <= count; ++r) {
        auto cell = [&calc, r](int column) -> QString & { return calc.FertFields[column][r]; };
        // An element out of first..last with a content of lo..hi units of 10^-places: the
        // element drawn first, then the content.
        auto element = [&](std::uint32_t first, std::uint32_t last, std::uint32_t lo, std::uint32_t hi,
                           int places) {
            const int e = static_cast<int>(pick(first, last));
            const std::uint32_t units = pick(lo, hi);
            cell(colElementBase + e) = DecimalText(units, places);
        };
        cell(colName) = QStringLiteral("F%1").arg(r);
        const std::uint32_t priority = pick(0, 3);
        if (priority < 3)
            cell(colPriority) = QString::number(priority);
        cell(colPrice) = DecimalText(pick(50, 900), 1);
        cell(colSiemens) = DecimalText(pick(0, 200), 3);
        const std::uint32_t kind = pick(0, 19);
        if (kind < 12) { // a salt in mmol
            cell(colEdin) = QStringLiteral("1");
            cell(colMassa) = DecimalText(pick(600, 3000), 1);
            for (std::uint32_t k = 0, n = pick(1, 3); k < n; ++k)
                element(2, 8, 20, 200, 2);
            if (pick(0, 9) == 0)
                element(9, 14, 1, 99, 2);
        } else if (kind < 17) { // a micro fertilizer in percent
            cell(colEdin) = QStringLiteral("0");
            cell(colPercent) = QString::number(pick(50, 100));
            for (std::uint32_t k = 0, n = pick(1, 2); k < n; ++k)
                element(9, 14, 5, 400, 1);
            if (pick(0, 3) == 0)
                element(2, 8, 10, 300, 1);
        } else { // an acid in percent
            cell(colEdin) = QStringLiteral("0");
            cell(colPercent) = QString::number(pick(38, 85));
            cell(colPlotnost) = DecimalText(pick(1100, 1700), 3);
            cell(colHco3) = pick(0, 1) == 0 ? QStringLiteral("1") : QStringLiteral("1,6");
            element(2, 3, 100, 320, 1); // nitric or phosphoric
        }
    }
    for (int e = 1; e <= kElementCount; ++e) {
        const bool zero = pick(0, 5) == 0;
        const std::uint32_t most = e <= kMacroCount ? 15000 : 1000;
        calc.Need[e] = zero ? 0.0 : pick(1, most) / 1000.0;
        minimum[e] = e == 4 || pick(0, 4) == 0;
    }
}

} // namespace fx
