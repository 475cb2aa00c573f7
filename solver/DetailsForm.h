#pragma once
// The calculation window: solves the feed solution when it opens, shows the solution in the
// calculation grid, the variants and the doses per tank, and lets the grower change tolerances,
// step through variants, force a fertilizer in and set doses by hand.
//
// The window holds no arithmetic of its own: the solver (solver/Solver.h) computes every figure
// and keeps its view of them in TSolver::View; the window forwards the grower's actions to it and
// writes the view into its widgets.

#include <memory>

#include "frame/FormBase.h"
#include "solver/Solver.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class TCalc;
class TParam;
class TProgressBar;
struct TsComboList;
class TsGrid;

class TDetailsFrm : public TDialogForm
{
    Q_OBJECT
public:
    TDetailsFrm();
    ~TDetailsFrm() override;

    // The record to solve from, given by the caller before it shows the window (the main window's
    // run gives its own). Not owned.
    TCalc *CalcData = nullptr;
    // Settings to solve with; the program's global settings when null.
    const TParam *Params = nullptr;

    // What the grower confirmed with OK: the tank lists, the acid and the figures.
    TCalcResult Result() const;

    // ---- Components -----------------------------------------------------------------------------
    QGroupBox *gb_Calc_Grid;
    TsGrid *Calc_Grid;
    QToolButton *ButRun;
    TProgressBar *CalcProgressBar1;
    QGroupBox *gb_Variant_Sol;
    QGroupBox *VariantGroup;
    QRadioButton *VariantExact;
    QRadioButton *VariantApprox;
    QToolButton *ButPrevVar;
    QToolButton *ButNextVar;
    QLabel *LabelVariant;
    QLabel *LabelSumm;
    QLabel *LabelECName;
    QLabel *LabelPriceName;
    QLabel *LabelCelFunc;
    QLabel *LabelEC;
    QLabel *LabelPrice;
    TProgressBar *CalcProgressBar2;
    QPushButton *ButOk;
    QPushButton *ButCancel;
    QGroupBox *gb_Details;
    TsGrid *Details_Grid;
    TsGrid *SumGrid;
    QMenu *CalcGridPopUp;
    QAction *MenuManualEdit;

    // ---- Handlers and steps -----------------------------------------------------------------
    // Runs once per showing, as soon as the window is up: snapshot, layout, solve.
    void FormActivate();
    bool ActivationPending() const { return activationPending_; }
    void ButRunClick();
    void ResetVariantPanel();
    void LayoutCalcGrid(int Mode);
    void ShowSolution();
    void SnapshotInput();
    void Calc_GridClickCell(int col, int row);
    // Only a tolerance opens, and not while a solve runs; its value is kept to compare.
    void Calc_GridStartCellEdit(int col, int row, bool &cancel);
    void Calc_GridComboInit(int col, int row, TsComboList &list);
    void Calc_GridComboRollUp(int col, int row);
    void VariantGroupClick(int ItemIndex);
    void ButPrevVarClick();
    void ButNextVarClick();
    void MenuManualEditClick();
    // Opens the hand-set doses dialog and, when it is confirmed with a change, solves anew.
    void EditManualFerts();

    // The solver behind the window (its figures, its tolerances, its variant tables).
    TSolver &Solver() { return *solver_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildCalcGrid();
    void BuildVariantPanel();
    void BuildDetailsGrids();
    // Writes what the solver's view holds into the grids, labels and buttons.
    void ShowView();
    void ShowCalcRows();
    void ShowDetails();
    void ShowVariantPanel();
    // Places the variants' band from the captions of the language in use and the precision set.
    void LayoutPanel();
    // Column widths from the fonts' metrics: what a column shows, shows whole.
    void SizeCalcColumns();
    void SizeDetailsColumns();
    // The settings the figures are sized for: those solved with, else the defaults.
    const TParam &SizingParam() const;
    void OnSolverProgress(int bar, int percent, int colour);

    QWidget *page_; // the window's client area, scrolled when the window is smaller
    std::unique_ptr<TSolver> solver_;
    bool activationPending_ = false;
    bool solving_ = false;
    QString SavedTolerance;
};

extern TDetailsFrm *DetailsFrm;
