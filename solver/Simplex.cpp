// The goal-programming tableau and the simplex machine.
//
// States of SimplexStep (one call does one of them):
//   0      objective and basis costs of the current basis              -> 1
//   1      reduced costs, then the entering variable                   -> 2, or -1 when optimal
//   2      ratio test: the leaving row                                 -> 3, or -1 when none
//   3      nothing                                                     -> 4
//   4      clear basis costs, ratios and reduced costs                 -> 5
//   5      the entering variable becomes basic in the leaving row      -> 6
//   6..19  update of tableau row state - 5                             -> next state
//   20     nothing                                                     -> 0
//   -1     finished; a call changes nothing
// One pivot is 21 calls; a solve of p pivots 21 * p + 2 calls.

#include "solver/Solver.h"

#include <cmath>
#include <limits>

#include "frame/params.h"
#include "platform/NumText.h"
#include "resources/BuiltinTexts.h"

namespace {

const QString kStrict = QStringLiteral("=");
const QString kMinimum = QStringLiteral("<=");

// Whole-number values held as doubles become integers by truncation; what does not fit an
// integer counts as 0 rather than being undefined.
int Truncated(double value)
{
    const double t = std::trunc(value);
    if (!(t >= std::numeric_limits<int>::min() && t <= std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(t);
}

// The numbers of one fertilizer row, each text read once: the tableau needs all fourteen
// coefficients of a fertilizer, and reading its texts is most of the cost of building it.
void ReadFertNumbers(const QString (&fields)[kFertColumnCount + 1][kMaxChosenFerts + 1], int r,
                     TFertNumbers &numbers)
{
    double edin;
    numbers.edinIsOne = TryStrToFloat(fields[colEdin][r], edin) && edin == 1.0;
    for (int i = 1; i <= kElementCount; ++i)
        numbers.isNumber[i] = TryStrToFloat(fields[i + colElementBase][r], numbers.content[i]);
}

int ReadPriority(const QString &text)
{
    double priority;
    return TryStrToFloat(text, priority) ? Truncated(priority) : 0;
}

inline double Coefficient(const TFertNumbers &numbers, const double (&molarMass)[kElementCount + 1], int i)
{
    if (!numbers.isNumber[i])
        return 0.0;
    const double content = numbers.content[i];
    if (numbers.edinIsOne)
        return content; // composition in mmol per mmol of fertilizer
    if (i > kMacroCount)
        return content; // micro elements are counted in mg, never divided by a molar mass
    if (i == 1) {
        // An acid neutralises bicarbonate mole for mole of what it carries: the first element
        // it states (NO3 .. Mg), in millimoles. Its HCO3 text only says that it takes part.
        for (int e = 2; e <= kMacroCount; ++e)
            if (numbers.isNumber[e])
                return numbers.content[e] / molarMass[e];
        return 0.0;
    }
    return content / molarMass[i];
}

} // namespace

double ElementCoefficient(const TFertNumbers &numbers, const double (&molarMass)[kElementCount + 1], int i)
{
    return Coefficient(numbers, molarMass, i);
}

double ElementCoefficient(const TCalc &calc,
                          const QString (&fields)[kFertColumnCount + 1][kMaxChosenFerts + 1],
                          int r, int i)
{
    TFertNumbers numbers;
    ReadFertNumbers(fields, r, numbers);
    return Coefficient(numbers, calc.MolarMass, i);
}

TSolver::TSolver(TCalc *calc, const TParam *param) : CalcData(calc), Params(param)
{
    DefaultTolerances();
    for (int e = 1; e <= kElementCount; ++e)
        ElementHeading[e] = QLatin1String(kElements[e].symbol);
    SolverRows = kRows;
    SolverCols = kDeviationCount;
    for (int i = 0; i <= kRows; ++i) {
        for (int c = 0; c <= kTableauColumns; ++c) {
            Tableau[i][c] = 0.0;
            TableauSave[i][c] = 0.0;
        }
        Basis[i] = BasisSave[i] = BasisCost[i] = 0;
        Ratio[i] = -1.0;
    }
    for (int j = 0; j <= kTableauColumns; ++j) {
        Cost[j] = 0;
        Delta[j] = 0.0;
    }
    for (double &v : VarEnter)
        v = 0.0;
    Objective = 0.0;
    SolverStep = -1;
    EnterVar = 0;
    LeaveRow = 0;
    VariantIndex = 0;
    ProgressStep = 0.0;
    ProgressTotal = 0.0;
    MaxPivots = kMaxPivots;
    StepLimitReached = false;

    ManualCount = 0;
    for (int m = 0; m <= kMaxChosenFerts; ++m) {
        ManualIndex[m] = 0.0;
        ManualDose[m] = 0.0;
        for (int e = 0; e <= kElementCount; ++e)
            ManualContrib[e][m] = 0.0;
    }
    ManualExcess = 0.0;
    RowSolution = 1;
    RowManualFirst = -1;
    RowSolutionNet = -1;
    RowTolerance = 2;
    RowError = 3;
    RowFertFirst = 4;
    CalcGridRows = 3;

    VariantCount = 0;
    ExactVariantCount = 0;
    ExactSolution = 0;
    for (int k = 0; k <= kDeviationCount; ++k)
        VarDelta[k] = VarObjective[k] = 0.0;
    GroupState = -1;
    PriorityExchanges = 0;
    EntryCount = 0;
    CalcPrice = 0.0;
    CalcEC = 0.0;
    ResultsValid = false;
    for (int j = 0; j <= kMaxChosenFerts; ++j)
        View.FertTinted[j] = false;
    for (int e = 0; e <= kElementCount; ++e)
        View.ErrorShow[e] = dsNone;
}

void TSolver::DefaultTolerances()
{
    for (int e = 1; e <= kElementCount; ++e)
        Tolerance[e] = e == 4 ? kMinimum : kStrict; // S is a minimum, every other element strict
}

const TParam &TSolver::Param() const
{
    return Params ? *Params : *::Param;
}

QString TSolver::Dyn(const QString &key) const
{
    const QString builtIn = BuiltinDynText(key);
    return DynText ? DynText(key, builtIn) : builtIn;
}

QString TSolver::Text(const QString &key) const
{
    const QString builtIn = BuiltinMessageText(key);
    return MessageText ? MessageText(key, builtIn) : builtIn;
}

void TSolver::Message(const QString &key, int kind, const QString &tail)
{
    const QString text = Text(key) + tail;
    if (OnMessage)
        OnMessage(key, text, kind);
}

void TSolver::Progress(int bar, int percent, int colour)
{
    if (OnProgress)
        OnProgress(bar, percent, colour);
}

void TSolver::Tick(int bar)
{
    ProgressTotal += ProgressStep;
    if (!OnProgress)
        return;
    const double total = std::trunc(ProgressTotal);
    Progress(bar, total < std::numeric_limits<int>::max() ? static_cast<int>(total)
                                                          : std::numeric_limits<int>::max());
}

const TFertNumbers &TSolver::Numbers(int r, TFertNumbers &read) const
{
    if (r >= 1 && r <= FertNumbersRead)
        return FertNumbers[r];
    ReadFertNumbers(CalcData->FertFields, r, read);
    return read;
}

int TSolver::Priority(int r) const
{
    if (r >= 1 && r <= FertNumbersRead)
        return FertPriority[r];
    return ReadPriority(CalcData->FertFields[colPriority][r]);
}

double TSolver::ElementCoefficient(int r, int i) const
{
    TFertNumbers read;
    return Coefficient(Numbers(r, read), CalcData->MolarMass, i);
}

void TSolver::BuildTableau()
{
    const int count = CalcData->Count;
    SolverRows = kRows;
    SolverCols = count + kDeviationCount;
    for (int j = 1; j <= SolverCols; ++j) {
        Cost[j] = 0;
        Delta[j] = 0.0;
    }
    for (int i = 1; i <= kRows; ++i) {
        Basis[i] = 0;
        BasisCost[i] = 0;
        Ratio[i] = -1.0;
    }
    for (int i = 1; i <= kRows; ++i)
        for (int c = 1; c <= SolverCols + 1; ++c)
            Tableau[i][c] = 0.0;
    Objective = 0.0;
    for (bool &snapped : RowSnapped)
        snapped = false;

    for (int j = 1; j <= SolverCols; ++j) {
        if (j <= count) {
            Cost[j] = 0;
        } else if (j <= count + kElementCount) {
            const int i = j - count;
            Cost[j] = Tolerance[i] == kStrict ? -1 : 0;
            Basis[i] = j; // the solve starts from the shortfall basis
        } else {
            Cost[j] = -1;
        }
    }
    // A solve starts here: the fertilizers' texts are read, once for the whole calculation.
    FertNumbersRead = 0;
    for (int r = 1; r <= count; ++r) {
        TFertNumbers &numbers = FertNumbers[r];
        ReadFertNumbers(CalcData->FertFields, r, numbers);
        for (int i = 1; i <= kRows; ++i)
            Tableau[i][r] = Coefficient(numbers, CalcData->MolarMass, i);
        FertPriority[r] = ReadPriority(CalcData->FertFields[colPriority][r]);
    }
    FertNumbersRead = count;
    for (int i = 1; i <= kRows; ++i) {
        Tableau[i][count + i] = 1.0;
        Tableau[i][count + kElementCount + i] = -1.0;
        Tableau[i][SolverCols + 1] = CalcData->Need[i];
    }
}

bool TSolver::HasPositiveEntry(int j) const
{
    if (j < 1 || j > SolverCols)
        return false;
    for (int i = 1; i <= SolverRows; ++i)
        if (Tableau[i][j] > 0.0)
            return true;
    return false;
}

bool TSolver::IsBasic(int j) const
{
    for (int i = 1; i <= SolverRows; ++i)
        if (Basis[i] == j)
            return true;
    return false;
}

void TSolver::RatioTest()
{
    const int rhs = SolverCols + 1;
    const bool valid = EnterVar >= 1 && EnterVar <= SolverCols;
    for (int i = 1; i <= SolverRows; ++i) {
        if (valid && Tableau[i][rhs] >= 0.0 && Tableau[i][EnterVar] > 0.0)
            Ratio[i] = Tableau[i][rhs] / Tableau[i][EnterVar];
        else
            Ratio[i] = -1.0;
    }
    LeaveRow = 0;
    for (int i = 1; i <= SolverRows; ++i) {
        if (Ratio[i] != -1.0) {
            LeaveRow = i;
            break;
        }
    }
    if (LeaveRow == 0)
        return;
    for (int i = 1; i <= SolverRows; ++i)
        if (Ratio[i] != -1.0 && Ratio[i] < Ratio[LeaveRow])
            LeaveRow = i;
}

void TSolver::UpdateRow(int k)
{
    const int L = LeaveRow;
    const int E = EnterVar;
    const int last = SolverCols + 1;
    if (k == L) {
        const double inverse = 1.0 / Tableau[L][E];
        for (int c = 1; c <= last; ++c)
            Tableau[L][c] = Tableau[L][c] * inverse;
        RowSnapped[L] = false; // the pivot row is never snapped
        return;
    }
    double *row = Tableau[k];
    if (row[E] == 0.0) {
        // A zero factor adds a zero to every entry, which changes nothing but the snap: dust
        // becomes 0, and so does a -0. A row snapped since it was last divided or loaded has
        // neither, and is left as it is.
        if (!RowSnapped[k]) {
            for (int c = 1; c <= last; ++c)
                row[c] = std::fabs(row[c]) <= kSnapLimit ? 0.0 : row[c];
            RowSnapped[k] = true;
        }
        return;
    }
    const double factor = (-1.0 * row[E]) / Tableau[L][E];
    const double *pivot = Tableau[L];
    for (int c = 1; c <= last; ++c) {
        const double x = pivot[c] * factor + row[c];
        // Elimination leaves dust where an exact zero belongs; dust would later pass for a
        // positive entry in a ratio test. What rounds to 0 at five places becomes exactly 0.
        row[c] = std::fabs(x) <= kSnapLimit ? 0.0 : x;
    }
    RowSnapped[k] = true;
}

void TSolver::SimplexStep()
{
    const int pivotFirst = 3;
    const int pivotLast = SolverRows + 6;
    if (SolverStep >= pivotFirst && SolverStep <= pivotLast
        && (LeaveRow < 1 || LeaveRow > SolverRows || EnterVar < 1 || EnterVar > SolverCols)) {
        SolverStep = -1; // no pivot without a leaving row and an entering column
        return;
    }

    switch (SolverStep) {
    case -1:
        return;
    case 0:
        Objective = 0.0;
        for (int i = 1; i <= SolverRows; ++i) {
            BasisCost[i] = Cost[Basis[i]];
            Objective = BasisCost[i] * Tableau[i][SolverCols + 1] + Objective;
        }
        SolverStep = 1;
        return;
    case 1: {
        // Every column's sum is taken over the rows 1..SolverRows in order, as the sums are
        // defined; the rows run in the outer loop so that a row is read along its length and
        // several columns are summed at once. A row whose basic variable costs nothing adds a
        // zero, which leaves every sum as it was (a sum that starts at +0 never becomes -0), so it
        // is not read at all.
        const int columns = SolverCols;
        double sum[kTableauColumns + 1];
        for (int j = 1; j <= columns; ++j)
            sum[j] = 0.0;
        for (int i = 1; i <= SolverRows; ++i) {
            if (BasisCost[i] == 0)
                continue;
            const double cost = BasisCost[i];
            const double *__restrict row = Tableau[i];
            double *__restrict total = sum;
            for (int j = 1; j <= columns; ++j)
                total[j] = total[j] + cost * row[j];
        }
        for (int j = 1; j <= columns; ++j)
            Delta[j] = sum[j] - Cost[j];
        if (VariantIndex == 0) {
            EnterVar = 1;
            for (int j = 2; j <= SolverCols; ++j)
                if (Delta[j] < Delta[EnterVar])
                    EnterVar = j;
            if (Delta[EnterVar] >= 0.0) {
                SolverStep = -1; // optimal
            } else if (!HasPositiveEntry(EnterVar)) {
                if (!QuietUnbounded)
                    Message(QStringLiteral("NoSolution"), SolverMsg::Warn);
                SolverStep = -1;
            } else {
                SolverStep = 2;
            }
        } else {
            // While a variant is shown its priority phase and forced entries run the machine
            // with VariantIndex one past the variant's entry, possibly past the recorded ones;
            // that choice is never carried out, and nothing outside the recorded variants is read.
            EnterVar = VariantIndex >= 1 && VariantIndex <= VariantCount
                ? Truncated(VarEnter[VariantIndex])
                : 0;
            SolverStep = 2;
        }
        return;
    }
    case 2:
        RatioTest();
        SolverStep = LeaveRow == 0 ? -1 : 3;
        return;
    case 3:
        SolverStep = 4;
        return;
    case 4:
        for (int i = 1; i <= SolverRows; ++i) {
            BasisCost[i] = 0;
            Ratio[i] = -1.0;
        }
        for (int j = 1; j <= SolverCols; ++j)
            Delta[j] = 0.0;
        SolverStep = 5;
        return;
    case 5:
        Basis[LeaveRow] = EnterVar;
        SolverStep = 6;
        return;
    default:
        if (SolverStep >= 6 && SolverStep <= SolverRows + 5) {
            UpdateRow(SolverStep - 5);
            ++SolverStep;
        } else if (SolverStep == pivotLast) {
            SolverStep = 0;
        } else {
            SolverStep = -1; // not a state of the machine
        }
        return;
    }
}

void TSolver::SetFertCosts(int Mode)
{
    if (Mode != 0 && Mode != 1)
        return;
    for (int j = 1; j <= CalcData->Count; ++j)
        Cost[j] = Mode == 1 ? Priority(j) : 0;
}

void TSolver::SaveTableau()
{
    for (int i = 1; i <= SolverRows; ++i) {
        BasisSave[i] = Basis[i];
        RowSnappedSave[i] = RowSnapped[i];
        for (int c = 1; c <= SolverCols + 1; ++c)
            TableauSave[i][c] = Tableau[i][c];
    }
}

void TSolver::RestoreTableau()
{
    for (int i = 1; i <= SolverRows; ++i) {
        Basis[i] = BasisSave[i];
        RowSnapped[i] = RowSnappedSave[i];
        for (int c = 1; c <= SolverCols + 1; ++c)
            Tableau[i][c] = TableauSave[i][c];
    }
}

void TSolver::RunToNextChoice()
{
    while (SolverStep != 2 && SolverStep != -1)
        SimplexStep();
}

bool TSolver::RunToEnd(int bar)
{
    StepLimitReached = false;
    int pivots = 0;
    while (SolverStep != -1) {
        if (SolverStep == 5 && ++pivots > MaxPivots) {
            SolverStep = -1;
            StepLimitReached = true;
            return false;
        }
        if (bar != 0)
            Tick(bar);
        SimplexStep();
    }
    return true;
}

bool TSolver::Solve()
{
    const int count = CalcData->Count;
    if (count < 0 || count > kMaxAutoFerts) {
        SolverStep = -1;
        Message(QStringLiteral("TooManyAutoFerts"), SolverMsg::Warn);
        return false;
    }
    BuildTableau();
    SolverStep = 0;
    VariantIndex = 0;
    ProgressTotal = 0.0;
    ProgressStep = count > 0 ? 100.0 / count / 15.0 : 0.0;
    Progress(kBarSolve, 0, kSolveBarColour);
    const bool finished = RunToEnd(kBarSolve);
    Progress(kBarSolve, 100);
    if (!finished)
        Message(QStringLiteral("SolverStepLimit"), SolverMsg::Err);
    return finished;
}
