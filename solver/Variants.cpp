// Fertilizer priorities, alternative variants and forced fertilizers, on top of the simplex.

#include "solver/Solver.h"

#include <utility>

#include "frame/params.h"
#include "platform/NumText.h"
#include "solver/BubbleSort.h"

namespace {

// The phase ends when its counter reaches this: at most 49 exchanges.
constexpr int kPriorityIterationStop = 50;

} // namespace

struct TSolver::QuietUnboundedScope {
    explicit QuietUnboundedScope(TSolver &solver) : s(solver), was(solver.QuietUnbounded)
    {
        s.QuietUnbounded = true;
    }
    ~QuietUnboundedScope() { s.QuietUnbounded = was; }
    TSolver &s;
    bool was;
};

void TSolver::ApplyPriorities()
{
    QuietUnboundedScope quiet(*this);
    const int count = CalcData->Count;
    SetFertCosts(1);
    SolverStep = 0;
    RunToNextChoice();

    // Every fertilizer outside the basis with a negative reduced cost is a candidate; there may be
    // as many as there are fertilizers. A basic fertilizer is never a candidate: its reduced cost
    // is 0, but when rounding has left its own entry a hair below 1 it comes out as about -1e-16.
    // Such a column is refreshed instead, once, where it would have been tried: its row is
    // pivoted on its own entry, which makes the column a unit column again and spends no
    // iteration (the arithmetic of the pivot is kept, so the solutions stay as they were).
    int candidate[kTableauColumns + 1];
    double candidateDelta[kTableauColumns + 1];
    bool refreshed[kTableauColumns + 1] = {};
    PriorityExchanges = 0;
    for (int iteration = 1; iteration < kPriorityIterationStop; ++iteration) {
        int candidates = 0;
        for (int j = 1; j <= count; ++j) {
            if (Delta[j] < 0.0 && !(IsBasic(j) && refreshed[j])) {
                ++candidates;
                candidate[candidates] = j;
                candidateDelta[candidates] = Delta[j];
            }
        }
        if (candidates == 0)
            break;
        BubbleSort(
            1, candidates, [&](int k) { return candidateDelta[k] > candidateDelta[k + 1]; },
            [&](int k) {
                std::swap(candidate[k], candidate[k + 1]);
                std::swap(candidateDelta[k], candidateDelta[k + 1]);
            });

        bool exchanged = false;
        bool refresh = false;
        for (int k = 1; k <= candidates && !exchanged && !refresh; ++k) {
            const int j = candidate[k];
            if (IsBasic(j)) {
                refreshed[j] = true;
                refresh = true;
            } else if (!HasPositiveEntry(j)) {
                continue;
            }
            EnterVar = j;
            SolverStep = 2;
            SimplexStep();
            if (LeaveRow == 0 || Basis[LeaveRow] > count)
                continue; // a deviation variable would leave: not this candidate
            RunToNextChoice();
            exchanged = !refresh;
        }
        if (exchanged)
            ++PriorityExchanges;
        if (refresh)
            --iteration; // a refresh is no exchange
        else if (!exchanged)
            break;
    }

    SetFertCosts(0);
    SolverStep = 0;
    RunToNextChoice();
}

bool TSolver::RebuildVariant(int v, bool ticks)
{
    const int bar = ticks ? kBarVariants : 0;
    RestoreTableau();
    if (ticks)
        Tick(bar);
    // The saved tableau brought to the optimum under the zero fertilizer costs.
    VariantIndex = 0;
    SolverStep = 0;
    bool pivoted;
    {
        QuietUnboundedScope quiet(*this);
        pivoted = RunToEnd(bar);
    }
    if (pivoted) {
        // The variant's deviation variable forced in: one pivot. Its column may have no row that
        // may leave any more; the machine then stops and the variant is not usable.
        VariantIndex = v - 1;
        SolverStep = 0;
        while (SolverStep != SolverRows + 6) {
            if (SolverStep == -1) {
                pivoted = false;
                break;
            }
            if (ticks)
                Tick(bar);
            SimplexStep();
        }
    }
    if (pivoted) {
        // Objective and reduced costs of the new basis; the forced choice is not carried out.
        while (SolverStep != 2 && SolverStep != -1) {
            if (ticks)
                Tick(bar);
            SimplexStep();
        }
    }
    SolverStep = -1;
    VariantIndex = v;
    return pivoted;
}

bool TSolver::ShowVariant(bool Display)
{
    if (Display)
        LayoutCalcGrid(1);
    if (VariantIndex == 0)
        return true;
    bool usable = true;
    if (VariantIndex == 1) {
        QuietUnboundedScope quiet(*this);
        RestoreTableau();
        SolverStep = 0;
        VariantIndex = 0;
        RunToNextChoice();
        VariantIndex = 1;
    } else {
        usable = RebuildVariant(VariantIndex, !Display);
    }
    if (Display) {
        if (VariantIndex != 1)
            ApplyPriorities();
        ShowSolution();
        DistributeTanks();
        FillDetailsGrid();
    }
    return usable;
}

void TSolver::FindVariants()
{
    const int count = CalcData->Count;
    VariantCount = 0;
    ExactVariantCount = 0;
    ExactSolution = RoundTo(Objective, Param().Toch_Calc) == 0.0 ? 1 : 0;
    for (int j = count + 1; j <= SolverCols; ++j) {
        if (IsBasic(j))
            continue;
        const double d = Delta[j];
        if (!HasPositiveEntry(j))
            continue;
        EnterVar = j;
        RatioTest();
        if (LeaveRow == 0 || Rhs(LeaveRow) == 0.0)
            continue; // entering j would not change the solution
        ++VariantCount;
        VarEnter[VariantCount] = j;
        VarDelta[VariantCount] = d;
        if (ExactSolution == 1 && d == 0.0)
            ++ExactVariantCount;
        VarObjective[VariantCount] = 0.0;
    }
    auto swapVariants = [this](int k) {
        std::swap(VarEnter[k], VarEnter[k + 1]);
        std::swap(VarDelta[k], VarDelta[k + 1]);
        std::swap(VarObjective[k], VarObjective[k + 1]);
    };
    BubbleSort(1, VariantCount, [this](int k) { return VarDelta[k] > VarDelta[k + 1]; }, swapVariants);

    ProgressTotal = 0.0;
    if (VariantCount > ExactVariantCount)
        ProgressStep = 100.0 / (VariantCount - ExactVariantCount) / 20.0;
    Progress(kBarVariants, 0, kVariantBarColour);

    // Rating: every approximate variant is replayed for the objective it reaches. The exact ones
    // keep 0 but are replayed as well, quietly, to learn that their forced pivot can be made.
    bool usable[kDeviationCount + 1];
    for (int k = ExactVariantCount + 1; k <= VariantCount; ++k) {
        VariantIndex = k + 1;
        usable[k] = ShowVariant(false);
        VarObjective[k] = Objective;
    }
    for (int k = 1; k <= ExactVariantCount; ++k)
        usable[k] = RebuildVariant(k + 1, false);
    // A variant whose pivot cannot be made is left out.
    int kept = 0;
    int keptExact = 0;
    for (int k = 1; k <= VariantCount; ++k) {
        if (!usable[k])
            continue;
        ++kept;
        if (k <= ExactVariantCount)
            ++keptExact;
        VarEnter[kept] = VarEnter[k];
        VarDelta[kept] = VarDelta[k];
        VarObjective[kept] = VarObjective[k];
    }
    VariantCount = kept;
    ExactVariantCount = keptExact;

    VariantIndex = 1;
    ShowVariant(false); // the base solution back in the tableau
    Progress(kBarVariants, 100);

    BubbleSort(1, VariantCount, [this](int k) { return VarObjective[k] < VarObjective[k + 1]; },
               swapVariants);

    View.VariantPanelEnabled = true;
    View.VariantGroupEnabled = true;
    GroupState = -1;
    View.LabelVariantEnabled = true;
    View.LabelSummEnabled = true;
    View.LabelCelFuncEnabled = true;
    VariantGroupClick(ExactSolution == 1 ? 0 : 1);
}

QString TSolver::VariantLabel(int k, int n) const
{
    return Dyn(QStringLiteral("Variant")) + QLatin1Char(' ')
        + QString::number(k) + QLatin1Char(' ') + Dyn(QStringLiteral("VariantOf"))
        + QLatin1Char(' ') + QString::number(n);
}

void TSolver::ShowEmptyGroup()
{
    VariantIndex = 0;
    View.ButNextVarEnabled = false;
    View.ButPrevVarEnabled = false;
    View.LabelVariant = Dyn(QStringLiteral("NoVariants"));
    ClearFigure(View.LabelCelFunc, View.CelFunc);
    ClearFigure(View.LabelPrice, View.Price);
    ClearFigure(View.LabelEC, View.EC);
}

void TSolver::VariantGroupClick(int ItemIndex)
{
    View.VariantGroupIndex = ItemIndex;
    if (ItemIndex == 0) {
        if (GroupState == 0)
            return;
        GroupState = 0;
        if (ExactVariantCount + ExactSolution == 0) {
            ShowEmptyGroup();
        } else {
            VariantIndex = 1;
            View.LabelVariant = VariantLabel(1, ExactVariantCount + 1);
            View.ButPrevVarEnabled = false;
            View.ButNextVarEnabled = ExactVariantCount > 0;
        }
    } else if (ItemIndex == 1) {
        if (GroupState == 1)
            return;
        GroupState = 1;
        if (ExactSolution == 1 && VariantCount == ExactVariantCount) {
            ShowEmptyGroup();
        } else {
            View.ButPrevVarEnabled = false;
            if (ExactSolution == 1) {
                VariantIndex = ExactVariantCount + 2;
                View.LabelVariant = VariantLabel(1, VariantCount - ExactVariantCount);
                View.ButNextVarEnabled = VariantCount - ExactVariantCount >= 2;
            } else {
                VariantIndex = 1;
                View.LabelVariant = VariantLabel(1, VariantCount + 1);
                View.ButNextVarEnabled = VariantCount > 0;
            }
        }
    } else {
        return;
    }
    ShowVariant(true);
}

void TSolver::ButPrevVarClick()
{
    if (!View.ButPrevVarEnabled)
        return;
    --VariantIndex;
    View.ButNextVarEnabled = true;
    if (View.VariantGroupIndex == 0) {
        if (VariantIndex == 1)
            View.ButPrevVarEnabled = false;
        if (ExactSolution == 1)
            View.LabelVariant = VariantLabel(VariantIndex, ExactVariantCount + 1);
    } else if (ExactSolution == 1) {
        if (VariantIndex == ExactVariantCount + 2)
            View.ButPrevVarEnabled = false;
        View.LabelVariant = VariantLabel(VariantIndex - ExactVariantCount - 1,
                                         VariantCount - ExactVariantCount);
    } else {
        if (VariantIndex == 1)
            View.ButPrevVarEnabled = false;
        View.LabelVariant = VariantLabel(VariantIndex, VariantCount + 1);
    }
    ShowVariant(true);
}

void TSolver::ButNextVarClick()
{
    if (!View.ButNextVarEnabled)
        return;
    ++VariantIndex;
    View.ButPrevVarEnabled = true;
    if (View.VariantGroupIndex == 0) {
        if (ExactSolution == 1) {
            if (VariantIndex == ExactVariantCount + 1)
                View.ButNextVarEnabled = false;
            View.LabelVariant = VariantLabel(VariantIndex, ExactVariantCount + 1);
        }
    } else {
        if (VariantIndex == VariantCount + 1)
            View.ButNextVarEnabled = false;
        if (ExactSolution == 1)
            View.LabelVariant = VariantLabel(VariantIndex - ExactVariantCount - 1,
                                             VariantCount - ExactVariantCount);
        else
            View.LabelVariant = VariantLabel(VariantIndex, VariantCount + 1);
    }
    ShowVariant(true);
}

void TSolver::ForceFertilizer(int Index)
{
    const int j = Index;
    if (!ResultsValid || j < 1 || j > CalcData->Count)
        return;
    SolverStep = 0;
    RunToNextChoice();
    if (IsBasic(j) || !HasPositiveEntry(j))
        return;
    EnterVar = j;
    SolverStep = 2;
    SimplexStep();
    if (LeaveRow == 0 || Basis[LeaveRow] > CalcData->Count)
        return; // no row may leave, or a deviation variable would: the display stays
    RunToNextChoice();
    SolverStep = 0;
    LayoutCalcGrid(1);
    ShowSolution();
    DistributeTanks();
    FillDetailsGrid();
}
