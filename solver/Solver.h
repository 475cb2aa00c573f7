#pragma once
// The feed-solution solver: a goal programme over the fourteen elements, solved by the tableau
// simplex method one small step at a time, and the arithmetic of hand-set doses.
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
// Tables are numbered from 1 like the record's; index 0 is unused.

#include <functional>

#include <QString>

#include "solver/calc.h"

class TParam;

// Message kinds, numbered as the program's message box numbers them.
namespace SolverMsg {
enum Kind { Info = 0, Warn = 3, Err = 4 };
}

class TSolver
{
public:
    static constexpr int kRows = kElementCount;    // tableau rows, one per element
    static constexpr int kTableauColumns = 100;    // variables plus the right-hand side
    static constexpr int kDeviationCount = 2 * kElementCount;
    // Pivots one run to the end may take. A real solve needs a few dozen; more means the
    // most-negative rule is cycling on a degenerate tableau.
    static constexpr int kMaxPivots = 10000;
    // Progress bar colours (Windows colour numbers) and bar numbers.
    static constexpr int kBarSolve = 1;
    static constexpr int kBarVariants = 2;
    static constexpr int kSolveBarColour = 16738922;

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
    // bar), and a new bar colour or -1 to keep it.
    std::function<void(int bar, int percent, int colour)> OnProgress;

    // ---- Simplex state ----------------------------------------------------------------------
    int SolverRows;    // always 14
    int SolverCols;    // Count + 28 variables; column SolverCols + 1 is the right-hand side
    // Tableau[i][j]: row i (element i), column j (variable j); fertilizers 1..Count, then the 14
    // shortfalls, then the 14 excesses.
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
    // Rows of the calculation grid; -1 where a row is absent.
    int RowSolution;
    int RowManualFirst;
    int RowSolutionNet;
    int RowTolerance;
    int RowError;
    int RowFertFirst;
    int CalcGridRows; // Count + RowFertFirst - 1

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
    // Rebuilds Count, FertFields and Need from the full set and the hand-set flags.
    void SplitManualFerts();
    // Lists the elements the hand-set fertilizers alone overshoot, sets their need to 0 and
    // warns the grower.
    void ReportManualOvershoot();

    const TParam &Param() const;

private:
    QString Dyn(const QString &key, const QString &builtIn) const;
    void Message(const QString &key, const QString &builtIn, int kind, const QString &tail = {});
    void Progress(int bar, int percent, int colour = -1);
    void Tick(int bar);
    void RatioTest();
    void UpdateRow(int k);
    bool HasPositiveEntry(int j) const;
};

// The coefficient rule on one fertilizer row of a record table (FertFields or AllFertFields).
double ElementCoefficient(const TCalc &calc, const QString (&fields)[kFertColumnCount + 1][kMaxChosenFerts + 1],
                          int r, int i);
