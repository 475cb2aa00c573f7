#pragma once
// The feed-solution solver: a goal programme over the fourteen elements, solved by the tableau
// simplex method one small step at a time; the arithmetic of hand-set doses; the priority phase,
// alternative variants and forced fertilizers; the doses per tank.
//
// One row per element: the doses of the automatic fertilizers plus a shortfall minus an excess
// equal the need. Maximising the objective minimises the excesses of every element and the
// shortfalls of the strict ("=") elements. The machine works in small steps (SimplexStep) so that
// a progress bar can move between them and callers can stop it right after it has chosen the
// next entering variable and put a choice of their own in its place.
//
// The class owns the whole solver state and knows nothing of widgets. The calculation window
// drives it; messages and progress come back through the callbacks below. A program of its own can
// use it as well:
//
//     TCalc calc;                       // fill Count, FertFields rows 1..Count and Need
//     TParam param;                     // Bak, Razb, Toch_Calc, ... as in config.ini
//     TSolver solver(&calc, &param);
//     solver.SnapshotInput();           // the chosen fertilizers become the full set
//     solver.SplitManualFerts();        // hand-set ones apart, need reduced and rounded
//     solver.Solve();                   // to the optimum
//     solver.Basis[i], solver.Rhs(i), solver.Objective ...
//
// or the whole calculation the calculation window runs when it opens (solve, priorities,
// variants, tanks), after which View, ResultText and the variant tables hold every figure:
//
//     solver.Activate();                // lays out anew: every tolerance "=", S "<="
//     solver.ButNextVarClick(); solver.VariantGroupClick(1); solver.ForceFertilizer(j); ...
//     solver.Tolerance[e] = "<="; solver.LayoutCalcGrid(1); solver.Calculate();   // a tolerance
//     calc.ManualFlag[r] = 1; calc.ManualAmount[r] = kg; solver.ManualFertsChanged(); // by hand
//
// Tables are numbered from 1 like the record's; index 0 is unused.

#include <functional>

#include <QList>
#include <QString>

#include "solver/calc.h"

class TParam;

// Message kinds, numbered as the program's message box numbers them.
namespace SolverMsg {
enum Kind { Info = 0, Warn = 3, Err = 4 };
}

// Columns of the result table, one row per fertilizer poured.
enum TResultColumn {
    rcName = 1,
    rcDose,       // mg per litre of feed solution
    rcPure,       // kg of pure fertilizer in the stock tanks
    rcPercent,
    rcCommercial, // kg of the commercial product
    rcPlotnost,
    rcResult,     // litres of a liquid, kg of a solid
    rcEC,
    rcTankA,
    rcTankB,
    rcTankC,
    rcCount = rcTankC,
};

// How a deviation shows in the error row of the calculation grid.
enum TDeviationShow {
    dsNone,
    dsMinimumShortfall, // shown, not penalised (teal)
    dsStrictShortfall,  // penalised (violet)
    dsExcess,           // penalised (in the row's crimson)
};

// Colour of the error row's caption: no penalised deviation (teal), strict shortfalls outweigh
// the excesses (violet), else (red).
enum TErrorCaption { ecNoDeviation, ecShortfall, ecExcess };

// A figure of the variant panel (the error, the price, the EC) as a number: the number its label
// shows, to the last bit, so that rounding it to fewer places gives what rounding the shown figure
// would. Not known while the label shows "~".
struct TFigure {
    bool known = false;
    double value = 0.0;
};

// One fertilizer in a tank: its name and its amount with the unit, as the result grid shows them.
struct TTankDose {
    QString name;
    QString amount;
};

// What a solution hands back to the one who ran the calculation, once the grower confirmed it.
struct TCalcResult {
    QList<TTankDose> tankA; // in the result grid's order
    QList<TTankDose> tankB;
    TTankDose acid;         // tank C; name and amount empty when nothing goes there
    TFigure error;          // the conditional error, to Toch_Calc places
    TFigure price;          // to 2 places
    TFigure ec;             // the EC the fertilizers add, to 3 places
};

// Everything the calculation window shows of a solution, worked out by the solver; the window
// only displays it. Tables numbered from 1.
struct TDetailsView {
    // Calculation grid: what automatic fertilizer j supplies of element e ("-" when nothing),
    // whether its row is tinted as part of the solution, the error row and its caption.
    QString FertCell[kElementCount + 1][kMaxChosenFerts + 1];
    bool FertTinted[kMaxChosenFerts + 1];
    QString ErrorCell[kElementCount + 1];
    TDeviationShow ErrorShow[kElementCount + 1];
    TErrorCaption ErrorCaption = ecNoDeviation;

    // Variant panel.
    bool VariantPanelEnabled = false; // the group box
    int VariantGroupIndex = 0;        // 0 exact, 1 approximate
    bool VariantGroupEnabled = false;
    bool ButPrevVarEnabled = false;
    bool ButNextVarEnabled = false;
    QString LabelVariant;
    bool LabelVariantEnabled = false;
    bool LabelSummEnabled = false;
    QString LabelCelFunc; // the conditional error
    bool LabelCelFuncEnabled = false;
    QString LabelPrice;
    bool LabelPriceEnabled = false;
    bool LabelPriceNameEnabled = false;
    QString LabelEC;
    bool LabelECEnabled = false;
    bool LabelECNameEnabled = false;
    // The three figures as numbers, beside their label texts.
    TFigure CelFunc;
    TFigure Price;
    TFigure EC;

    // Result grid (cells with their units) and its totals row (columns 2..11).
    int DetailsRows = 10;
    QString DetailsCell[rcCount + 1][kMaxChosenFerts + 1];
    QString SumCell[rcCount + 1];
    bool ButOkEnabled = false;
};

// The composition of one fertilizer row, which a calculation reads again and again, each text
// read once.
struct TFertNumbers {
    bool edinIsOne = false; // composition in mmol per mmol of fertilizer
    bool isNumber[kElementCount + 1] = {};
    double content[kElementCount + 1] = {};
};

class TSolver
{
public:
    static constexpr int kRows = kElementCount;    // tableau rows, one per element
    static constexpr int kTableauColumns = 100;    // variables plus the right-hand side
    static constexpr int kDeviationCount = 2 * kElementCount;
    // Pivots one run to the end may take. A real solve needs a few dozen; more means the
    // most-negative rule is cycling on a degenerate tableau.
    static constexpr int kMaxPivots = 10000;
    // An entry that elimination leaves at most this far from 0 is dust and becomes exactly 0: the
    // values that round to 0 at five decimal places. It is the double nearest to 0.000005, whose
    // quotient by 0.00001 is exactly one half and rounds to even, to 0; the next double up
    // already rounds to 0.00001.
    static constexpr double kSnapLimit = 5.000000000000000409e-06;
    // Progress bar colours (Windows colour numbers) and bar numbers.
    static constexpr int kBarSolve = 1;
    static constexpr int kBarVariants = 2;
    static constexpr int kSolveBarColour = 16738922;
    static constexpr int kVariantBarColour = 12566272;
    static constexpr int kIdleBarColour = 13684944;

    explicit TSolver(TCalc *calc = nullptr, const TParam *param = nullptr);

    // ---- Where the solver reads from ----------------------------------------------------------
    TCalc *CalcData;       // the record to solve from (not owned)
    const TParam *Params;  // settings; the program's global Param when null
    // The tolerance of each element: "=" (a shortfall is penalised) or "<=" (a minimum).
    QString Tolerance[kElementCount + 1];
    // Element symbols as the calculation grid heads its columns (used in the overshoot report).
    QString ElementHeading[kElementCount + 1];

    // ---- Callbacks --------------------------------------------------------------------------
    // Texts by key with the built-in Russian text as default (the window passes GetDynText and
    // GetMessageText); unset, the built-in text is used.
    std::function<QString(const QString &key, const QString &builtIn)> DynText;
    std::function<QString(const QString &key, const QString &builtIn)> MessageText;
    // A message for the grower: its key, its text (already looked up) and its kind.
    std::function<void(const QString &key, const QString &text, int kind)> OnMessage;
    // A progress bar moves: bar 1 (solve) or 2 (variants), percentage (may exceed 100: a full
    // bar; -1 keeps it), and a new bar colour or -1 to keep it.
    std::function<void(int bar, int percent, int colour)> OnProgress;

    // ---- Simplex state ----------------------------------------------------------------------
    int SolverRows;    // always 14
    int SolverCols;    // Count + 28 variables; column SolverCols + 1 is the right-hand side
    // Tableau[i][j]: row i (element i), column j (variable j); fertilizers 1..Count, then the 14
    // shortfalls, then the 14 excesses. Read it freely; the solver alone writes it, since a pivot
    // relies on what it knows of the rows the last pivots left.
    double Tableau[kRows + 1][kTableauColumns + 1];
    double TableauSave[kRows + 1][kTableauColumns + 1];
    int Basis[kRows + 1];
    int BasisSave[kRows + 1];
    int Cost[kTableauColumns + 1];
    int BasisCost[kRows + 1];
    double Delta[kTableauColumns + 1]; // reduced costs
    double Ratio[kRows + 1];           // last ratio test; -1: the row may not leave
    double Objective;
    int SolverStep;   // state of the machine; -1 finished
    int EnterVar;
    int LeaveRow;     // 0 when the last ratio test found no row that may leave
    int VariantIndex; // 0 normal solving; k forces VarEnter[k] in
    double VarEnter[kDeviationCount + 1];
    double ProgressStep;
    double ProgressTotal;
    // Pivots a run to the end may take (kMaxPivots unless a test wants it lower), and whether
    // the last run to the end was stopped there.
    int MaxPivots;
    bool StepLimitReached;

    // ---- Hand-set doses ---------------------------------------------------------------------
    int ManualCount;
    double ManualIndex[kMaxChosenFerts + 1]; // position in AllFertFields of each hand-set one
    double ManualDose[kMaxChosenFerts + 1];  // its dose in the solver's unit
    double ManualContrib[kElementCount + 1][kMaxChosenFerts + 1];
    double ManualExcess; // sum of the needs the hand-set fertilizers overshoot (<= 0)
    // The fertilizers left out, as the grower was last warned of them since the window opened
    // (empty: none, or not warned yet).
    QString WarnedExclusions;
    // Rows of the calculation grid; -1 where a row is absent.
    int RowSolution;
    int RowManualFirst;
    int RowSolutionNet;
    int RowTolerance;
    int RowError;
    int RowFertFirst;
    int CalcGridRows; // Count + RowFertFirst - 1

    // ---- Variants -----------------------------------------------------------------------------
    int VariantCount;
    int ExactVariantCount;
    int ExactSolution; // 1 when the saved optimum's objective rounds to 0
    double VarDelta[kDeviationCount + 1];
    double VarObjective[kDeviationCount + 1];
    int GroupState; // group last shown: 0 exact, 1 approximate, -1 none yet
    int PriorityExchanges; // fertilizers the last priority phase exchanged

    // ---- Doses and tanks ------------------------------------------------------------------------
    QString ResultText[rcCount + 1][kMaxChosenFerts + 1];
    int EntryCount;
    double CalcPrice;
    double CalcEC;
    bool ResultsValid; // a distribution has been completed for the solution shown

    TDetailsView View;

    // ---- Simplex operations -----------------------------------------------------------------
    // What one dose unit of fertilizer r of FertFields adds to element i.
    double ElementCoefficient(int r, int i) const;
    void BuildTableau();
    // One step of the machine; see the state table in Simplex.cpp.
    void SimplexStep();
    // Mode 0: fertilizer costs 0; mode 1: their truncated priorities; other modes change nothing.
    void SetFertCosts(int Mode);
    void SaveTableau();
    void RestoreTableau();
    // From the current state until SolverStep is 2 or -1.
    void RunToNextChoice();
    // From the current state until SolverStep is -1, moving `bar` (0: none) before each step.
    // False when it was stopped at MaxPivots.
    bool RunToEnd(int bar = 0);
    // The value of row i's basic variable.
    double Rhs(int i) const { return Tableau[i][SolverCols + 1]; }
    // Builds the tableau and steps it to the optimum while progress bar 1 moves. Refuses (with a
    // message) more fertilizers than the tableau holds; reports a run stopped at the step limit.
    // False when refused or stopped.
    bool Solve();

    // ---- Hand-set dose operations -----------------------------------------------------------
    // The chosen fertilizers become the full set, none of them hand-set. False (with a message)
    // when the record holds more fertilizers than it can.
    bool SnapshotInput();
    // Tank amount (kg, litres for a liquid) of chosen fertilizer r to the solver's dose unit.
    double ManualAmountToDose(int Index, double Amount) const;
    // Rebuilds Count, FertFields and Need from the full set and the hand-set flags. Warns of the
    // fertilizers left out when the window opens and again only when they, or which of them are
    // set by hand, changed.
    void SplitManualFerts();
    // Whether chosen fertilizer r (of AllFertFields) can be poured at all; one whose mass,
    // concentration or density is not positive is left out, hand-set or not.
    bool TakesPart(int r) const { return ExclusionReason(r).isEmpty(); }
    // Lists the elements the hand-set fertilizers alone overshoot, sets their need to 0 and
    // warns the grower.
    void ReportManualOvershoot();
    // The amount typed for a hand-set fertilizer, a '.' read as ',': the number when it lies in
    // 0 < x <= 1000, else 0.
    static double ManualAmountFromText(const QString &text);
    // Takes back what the hand-set dialog shows for chosen fertilizer r: its check and the text of
    // its amount cell ("авто" for an automatic one). True when the row changed: another check, or
    // the same check with an amount text that is a number other than the stored amount. A changed
    // row stores the check and the amount (0 when the text is no number); hand-set without an
    // amount it stays automatic.
    bool TakeManualRow(int r, bool checked, const QString &amountText);

    // ---- Priorities, variants, forced entry ------------------------------------------------
    // Lets fertilizer priorities exchange fertilizers for fertilizers (never for a deviation).
    void ApplyPriorities();
    // Collects, rates and sorts the variants of the saved optimum and shows the first solution of
    // the group chosen.
    void FindVariants();
    // Rebuilds the solution VariantIndex names from the saved optimum; with Display also shows
    // it. False when a variant's forced pivot could not be carried out.
    bool ShowVariant(bool Display);
    // The variant panel: group chosen (0 exact, 1 approximate), previous and next variant.
    void VariantGroupClick(int ItemIndex);
    void ButPrevVarClick();
    void ButNextVarClick();
    // Tries to bring automatic fertilizer Index into the solution shown in place of another one.
    void ForceFertilizer(int Index);

    // ---- Showing a solution ---------------------------------------------------------------------
    // Resets what a new showing replaces: mode 0 only the results' validity, 1 the solution cells
    // and result grids, 3 (after a change of hand-set doses) also the variant panel, 5 (opening
    // the window) also every tolerance to its default.
    void LayoutCalcGrid(int Mode);
    void ResetVariantPanel();
    // The solution in the tableau into the calculation grid's fertilizer and error rows.
    void ShowSolution();
    // Doses, masses, price, EC and the split over tanks A, B and C into ResultText.
    void DistributeTanks();
    // ResultText with units into the result grid; the price and EC labels.
    void FillDetailsGrid();
    // The solution shown, as the window hands it back on OK: the tank lists and the acid from
    // the result grid, the figures of the variant panel.
    TCalcResult Result() const;

    // ---- The whole calculation ------------------------------------------------------------------
    // Solve, priorities, variants and the first solution shown. False when refused or stopped.
    bool Calculate();
    // What opening the calculation window does: the chosen fertilizers become the full set, none
    // hand-set, the grid is laid out and the calculation runs.
    bool Activate();
    // After the hand-set flags or amounts changed: split again, lay out, report overshoots, solve.
    bool ManualFertsChanged();

    const TParam &Param() const;

    // Run-time text of a key, the built-in Russian text as default.
    QString Dyn(const QString &key) const;
    // The variant label: "Вариант k из n" in the language in use.
    QString VariantLabel(int k, int n) const;

private:
    // While set, an unbounded entering column ends the run without the NoSolution message: the
    // priority phase and the rebuilds of the base solution run the machine's own choice under
    // costs of their own, where such a column only means the phase has nothing more to do.
    bool QuietUnbounded = false;
    // Whether every entry of a tableau row is either exactly +0 or beyond the snap limit, as an
    // update leaves a row that is not the pivot row: such a row need not be touched by a pivot
    // whose entering column it has a 0 in. Kept by the machine, BuildTableau and the save and
    // restore; code that writes Tableau entries itself between pivots would have to clear it.
    bool RowSnapped[kRows + 1] = {};
    bool RowSnappedSave[kRows + 1] = {};
    // The composition and truncated priority (0 when the text is no number) of FertFields rows
    // 1..FertNumbersRead, read by BuildTableau: the priority phase and every solution shown read
    // them again, not the texts. Whatever rewrites those rows (SnapshotInput, SplitManualFerts)
    // sets FertNumbersRead to 0.
    TFertNumbers FertNumbers[kMaxChosenFerts + 1];
    int FertPriority[kMaxChosenFerts + 1] = {};
    int FertNumbersRead = 0;
    // The numbers of FertFields row r: those read by BuildTableau, else read now into `read`.
    const TFertNumbers &Numbers(int r, TFertNumbers &read) const;
    // The truncated priority of FertFields row r: the one read by BuildTableau, else read now.
    int Priority(int r) const;
    struct QuietUnboundedScope;

    // A figure of the variant panel rounded to `places`, as label text and as number; or "~".
    static void ShowFigure(QString &label, TFigure &figure, double value, int places);
    static void ClearFigure(QString &label, TFigure &figure);
    // Message text of a key, the built-in Russian text as default.
    QString Text(const QString &key) const;
    void Message(const QString &key, int kind, const QString &tail = {});
    void Progress(int bar, int percent, int colour = -1);
    void Tick(int bar);
    void RatioTest();
    void UpdateRow(int k);
    bool HasPositiveEntry(int j) const;
    bool IsBasic(int j) const;
    void DefaultTolerances();
    bool RebuildVariant(int v, bool ticks);
    void ShowEmptyGroup();
    QString ExclusionReason(int r) const;
    double DoseFactor(int r) const;
};

// The coefficient rule on one fertilizer row of a record table (FertFields or AllFertFields).
double ElementCoefficient(const TCalc &calc, const QString (&fields)[kFertColumnCount + 1][kMaxChosenFerts + 1],
                          int r, int i);
// The same on the numbers of the row, read beforehand.
double ElementCoefficient(const TFertNumbers &numbers, const double (&molarMass)[kElementCount + 1], int i);
