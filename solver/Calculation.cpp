// The calculation as the calculation window runs it, and the solution as it shows it.

#include "solver/Solver.h"

#include "frame/params.h"
#include "platform/NumText.h"

namespace {

// Fills a cell that has no figure to show, such as an element a fertilizer lacks or an entry not
// yet calculated.
const QString kNoValue = QStringLiteral("-");
// Shows a variant figure that is unknown, as opposed to a cell with no figure.
const QString kUnset = QStringLiteral("~");

} // namespace

// Disables every control of the variant panel and sets the objective, price and EC figures back to
// "~" and not known.
void TSolver::ResetVariantPanel()
{
    View.VariantPanelEnabled = false;
    View.LabelVariant = Dyn(QStringLiteral("Variants"));
    ClearFigure(View.LabelCelFunc, View.CelFunc);
    View.ButNextVarEnabled = false;
    View.ButPrevVarEnabled = false;
    View.LabelCelFuncEnabled = false;
    View.LabelSummEnabled = false;
    View.LabelVariantEnabled = false;
    View.VariantGroupEnabled = false;
    ClearFigure(View.LabelPrice, View.Price);
    View.LabelPriceEnabled = false;
    View.LabelPriceNameEnabled = false;
    ClearFigure(View.LabelEC, View.EC);
    View.LabelECEnabled = false;
    View.LabelECNameEnabled = false;
}

void TSolver::LayoutCalcGrid(int Mode)
{
    // The results go stale on every call, even with Mode 0. Mode 0 does nothing else, 1 or more
    // clears the figures, 3 or more also resets the deviation caption and the variant panel, and 5
    // restores the default tolerances.
    ResultsValid = false;
    if (Mode == 0)
        return;
    for (int j = 1; j <= kMaxChosenFerts; ++j) {
        View.FertTinted[j] = false;
        for (int e = 1; e <= kElementCount; ++e)
            View.FertCell[e][j] = kNoValue;
    }
    for (int e = 1; e <= kElementCount; ++e) {
        View.ErrorCell[e].clear();
        View.ErrorShow[e] = dsNone;
    }
    if (Mode >= 3)
        View.ErrorCaption = ecNoDeviation;
    // Only opening the window starts the tolerances afresh: a change of hand-set doses solves
    // again under the tolerances the grower chose.
    if (Mode >= 5)
        DefaultTolerances();

    View.DetailsRows = 10;
    for (int c = 1; c <= rcCount; ++c)
        for (int r = 1; r <= kMaxChosenFerts; ++r)
            View.DetailsCell[c][r] = kNoValue;
    const int fullCount = qBound(0, CalcData->FullCount, kMaxChosenFerts);
    for (int r = 1; r <= fullCount; ++r)
        for (int c = 1; c <= rcCount; ++c)
            ResultText[c][r] = kNoValue;
    const QString noMass = QStringLiteral("0 ") + Dyn(QStringLiteral("Kg"));
    // Column 1 holds the totals caption and is left alone. The pure-mass and tank columns start at
    // "0 Kg", and the rest show "-".
    for (int c = 2; c <= rcCount; ++c)
        View.SumCell[c] = c == rcPure || c >= rcTankA ? noMass : kNoValue;
    View.ButOkEnabled = false;

    if (Mode >= 3)
        ResetVariantPanel();
}

void TSolver::ShowSolution()
{
    const int count = CalcData->Count;
    const int places = Param().Toch_Calc;
    double strictShortfall = 0.0;
    double excess = 0.0;
    for (int i = 1; i <= kRows; ++i) {
        double v = Rhs(i);
        const int b = Basis[i];
        // A fertilizer's row, or any row whose value is exactly zero. Values that round to zero at
        // five places are skipped, so a fertilizer must have a nonzero dose to be tinted.
        if (b <= count || v == 0.0) {
            v = RoundTo(v, 5);
            if (v == 0.0)
                continue;
            View.FertTinted[b] = true;
            TFertNumbers read;
            const TFertNumbers &numbers = Numbers(b, read);
            for (int e = 1; e <= kElementCount; ++e)
                if (numbers.isNumber[e])
                    View.FertCell[e][b] = DisplayText(v * ::ElementCoefficient(numbers, CalcData->MolarMass, e),
                                                      places, kNoValue);
        } else if (b <= count + kElementCount) {
            // Basis indices past the fertilizers are deviation variables. With count 5 and 14
            // elements, index 8 is a shortfall of element 3 and index 22 is an excess of element 3
            // (22-5-14).
            const int e = b - count;
            View.ErrorCell[e] = QLatin1Char('-') + DisplayText(v, places, View.ErrorCell[e]);
            // A shortfall under a "<=" tolerance is only shown. Any other shortfall adds to the
            // strict sum compared with the excess.
            if (Tolerance[e] == QLatin1String("<=")) {
                View.ErrorShow[e] = dsMinimumShortfall;
            } else {
                strictShortfall += v;
                View.ErrorShow[e] = dsStrictShortfall;
            }
        } else {
            const int e = b - count - kElementCount;
            View.ErrorCell[e] = QLatin1Char('+') + DisplayText(v, places, View.ErrorCell[e]);
            excess += v;
            View.ErrorShow[e] = dsExcess;
        }
    }
    // When the strict shortfall and the excess are equal and nonzero, the caption reports excess.
    if (strictShortfall == 0.0 && excess == 0.0)
        View.ErrorCaption = ecNoDeviation;
    else
        View.ErrorCaption = strictShortfall > excess ? ecShortfall : ecExcess;
    ShowFigure(View.LabelCelFunc, View.CelFunc, -(Objective + ManualExcess), places);
}

void TSolver::ShowFigure(QString &label, TFigure &figure, double value, int places)
{
    // The label holds the rounded text. The figure is read back from it, and text that does not
    // parse leaves the figure unknown with value 0.
    label = RoundedText(value, places);
    // The number the label stands for, rather than the rounded double: the two may differ in
    // the last bit, and at a half a second rounding would tell them apart.
    figure.known = TryStrToFloat(label, figure.value);
    if (!figure.known)
        figure.value = 0.0;
}

void TSolver::ClearFigure(QString &label, TFigure &figure)
{
    label = kUnset;
    figure = TFigure();
}

bool TSolver::Calculate()
{
    if (!Solve()) {
        ResetVariantPanel();
        // Mode 1 clears the figures but keeps the grower's tolerances. The variant panel has
        // already been reset just above.
        LayoutCalcGrid(1);
        Progress(kBarSolve, -1, kIdleBarColour);
        return false;
    }
    ApplyPriorities();
    SaveTableau();
    FindVariants();
    View.LabelPriceNameEnabled = true;
    View.LabelPriceEnabled = true;
    View.LabelECNameEnabled = true;
    View.LabelECEnabled = true;
    Progress(kBarSolve, -1, kIdleBarColour);
    Progress(kBarVariants, -1, kIdleBarColour);
    return true;
}

bool TSolver::Activate()
{
    const bool fits = SnapshotInput();
    if (fits)
        SplitManualFerts();
    LayoutCalcGrid(5);
    SolverStep = -1;
    Progress(kBarSolve, 100, kIdleBarColour);
    Progress(kBarVariants, 100, kIdleBarColour);
    // The grid is laid out and the tolerances are reset even when the input does not fit. Only
    // then is solving skipped.
    return fits && Calculate();
}

bool TSolver::ManualFertsChanged()
{
    SplitManualFerts();
    // Mode 3 keeps the chosen tolerances. The overshoot is reported before solving again.
    LayoutCalcGrid(3);
    ReportManualOvershoot();
    return Calculate();
}
