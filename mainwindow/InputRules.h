#pragma once
// The rules of the main window's input grids, free of widgets: what a typed value becomes when
// its edit ends, what counts as a change, the ion sums and their balance, the "to add" row, the
// tank-C amount and the bars of the element chart.
//
// Every value here is the text a cell holds: numbers with ',' as decimal separator.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

#include "frame/Elements.h"

namespace InputRules {

// Upper bound (excluded) of the pH.
constexpr double kMaxPh = 10.0;
// The most the cation and anion sums may differ and still count as balanced, mmol/l.
constexpr double kBalanceLimit = 0.5;
// Backgrounds of the sums row (0x00BBGGRR).
constexpr unsigned int kBalancedColor = 0xEEFFEE;
constexpr unsigned int kUnbalancedColor = 0xEEEEFF;

// The cell's text with '.' read as ',': the number in its general form when it is one, else the
// text itself (with ',' for '.').
QString Normalize(const QString &text);
// True with the value when the (normalised) text is a number.
bool Parses(const QString &text, double &value);

// A target level, water analysis value or micro level when its edit ends: a number
// 0 < x < 10000 stays (in its general form), anything else empties the cell.
QString ElementCellText(const QString &typed);
// The water EC when its edit ends: 0 <= x < 10000 stays, anything else becomes "0".
QString WaterEcText(const QString &typed);
// The pH when its edit ends: 0 <= x < 10 stays, anything else becomes the default pH.
QString PhText(const QString &typed, double defaultPh);

// While a cell is typed into: true when the text as typed (no '.' turned) is empty or a number
// 0 < x < upper; `shown` is then its number text ("0" for empty).
bool TypedValue(const QString &typed, double upper, QString &shown);

// Whether a cell's value changed: as numbers when both texts are numbers (2 and 2,0 are equal),
// else as texts.
bool ValueDiffers(const QString &oldText, const QString &newText);

// The anion and cation sums of the eight target texts HCO3, NO3, P, S, NH4, K, Ca, Mg: S counts
// twice among the anions, Ca and Mg twice among the cations; texts that are no numbers add nothing.
struct TIonSums {
    double anion = 0.0;
    double cation = 0.0;
};
TIonSums IonSums(const QStringList &targets);
// Balanced when the sums differ by at most 0,5. The sums are shown to their last decimal; a
// difference that is 0,5 as far as those decimals go is 0,5, whatever the binary arithmetic left
// behind (so 16,5 and 17 balance even when the sum came out as 17,000000000000004).
bool IonBalanced(const TIonSums &sums);

// The "to add" cell of element e (0 HCO3 .. 7 Mg) from its target and water analysis texts.
// HCO3: the water's HCO3 less the bicarbonate left in the solution, not below 0 ("0" without a
// water value); the others: target less water, "0" when the water has more or there is no target.
QString ToAddText(int element, const QString &target, const QString &water, double hco3Left);

// The tank-C amount as the grower may type it: its longest leading whole number (blanks before it
// ignored), when that is 0 to 100, followed by a blank and `unit`; anything else empties the cell.
QString TankCAmountText(const QString &typed, const QString &unit);

// ---- the element chart -----------------------------------------------------------------------

struct TChartBar {
    QString label;
    unsigned int color; // 0x00BBGGRR
    double value;       // 0 when the cell is no number above 0
};

// The element names along the chart's axis for chart kind 0 (macro: HCO3 .. Mg) or 1 (micro:
// Fe .. Mo), whether or not any bar has a value.
QStringList ChartLabels(int kind);
// The bars of chart kind 0 (macro) from the eight values HCO3 (to add), NO3 .. Mg (targets), or
// kind 1 (micro) from the six micro targets. No bars at all when none has a value above 0.
QVector<TChartBar> ChartBars(int kind, const QStringList &values);
// Each bar's share of the sum of all bars, as its mark shows it ("66,7 %").
QStringList ChartMarks(const QVector<TChartBar> &bars);

} // namespace InputRules
