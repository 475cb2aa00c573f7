#pragma once
// The tables window: macro levels, water analyses and micro levels on three pages, edited (all
// three pages, rows added, deleted, changed, undone and committed) or picked from (one page, its
// grid a list, the chosen row pasted into the main window). The main window chooses the mode
// through the pages' visibility and the grids' modes before it shows the window.

#include <functional>
#include <initializer_list>

#include "frame/Database.h"
#include "frame/FormBase.h"
#include "frame/Grid.h"
#include "refdata/TablesLogic.h"
#include "refdata/dbwork.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

class TTablesFrm : public TDialogForm
{
    Q_OBJECT
public:
    TTablesFrm();

    // The dataset, statement object and culture list for all later work (the program's shared ones,
    // or a test's or tool's own).
    void SetDatabase(TDataSet &ds, TQuery &q, TDataSet &cultures);

    // Each showing starts from the database: the three grids are loaded, the change lists start
    // empty, the buttons follow, and in pick mode the row to pick is preselected.
    void OnActivateTablesForm();
    void LoadTables();
    void LoadGrid(TsGrid *Grid);

    // The grid of the page shown, its change list and the page's index.
    TsGrid *CurrentPageGrid();
    TTablePage CurrentPage() const;
    TsGrid *PageGrid(TTablePage page);
    TDBWork &PageWork(TTablePage page);

    // Edits of a cell, on the page of the grid whose cell it is, whichever page is shown when the
    // edit ends: its old text is kept at the start; at the end a name loses the blanks around it,
    // a number column keeps only a number from 0 below 10000, an analysis's date only a day that
    // exists in the calendar's years (else the status line says so and the date stays as it
    // was), and a changed cell is recorded in the page's list.
    void OnCellToChange(TsGrid *Grid, int col, int row);
    void CellInGridChanged(TsGrid *Grid, int col, int row);
    // Completes the edit open on any page, on its own page.
    void EndEdits();
    void OnComboInit(TsComboList &list);

    void OnAdd();
    void OnDelete();
    // Undoes the newest change of the page's list; undo all reloads the page from the database.
    void OnCancel();
    void OnAllCancel();
    // Undoes every pending change of every page in place, as the grower dropped them: the grids
    // hold the rows as they were read, an added row hidden again; the current rows stay.
    void DropChanges();

    // The checks of every shown row; the first failure goes to the page's status label.
    bool ValidateGrid(TsGrid *Grid);
    void OnLevelCommit();
    void OnMicroCommit();
    void OnWaterCommit();

    void OnTimer();
    void OnButPasteLevel();
    void OnButPasteMicro();
    void OnButPasteWater();
    void OnButClose();
    // True when the window may close: no page has pending changes (an open edit completed first),
    // or the grower agrees to drop them.
    bool FormCloseQuery();
    // Releases what the window holds when it closes, however it closes.
    void OnTableClose();

    // The width at which every column of every page shows as designed, whatever width the window
    // was last fitted to.
    int DesignWidth() const;
    // The window as wide as `width` allows, at most its design width; narrower, the pages' grids
    // scroll sideways while the buttons stay in view.
    void FitToWidth(int available);

    // What the main window offers: the row to preselect when a level is picked, and the pastes.
    std::function<int(TsGrid &grid)> FindCultureRow;
    std::function<void()> PasteLevel;
    std::function<void()> PasteMicro;
    std::function<void()> PasteWater;

    QTabWidget *PageControl;
    QWidget *TabLevels;
    QWidget *TabAnalys;
    QWidget *TabMicro;
    TsGrid *tl_Grid;
    TsGrid *ta_Grid;
    TsGrid *tm_Grid;
    QLabel *t_blabel;
    QLabel *t_blabel2;
    QLabel *t_blabel3;
    QLabel *tl_Image;
    QLabel *ta_image;
    QLabel *tm_image;
    QPushButton *tl_ButNew, *ta_ButNew, *tm_ButNew;
    QPushButton *tl_ButDel, *ta_ButDel, *tm_ButDel;
    QPushButton *tl_ButCommit, *ta_ButCommit, *tm_ButCommit;
    QPushButton *tl_ButCancel, *ta_ButCancel, *tm_ButCancel;
    QPushButton *tl_ButCancelAll, *ta_ButCancelAll, *tm_ButCancelAll;
    QPushButton *tl_ButPaste, *ta_ButPaste, *tm_ButPaste;
    QPushButton *tl_ButClose, *ta_ButClose, *tm_ButClose;
    QTimer *t_timer;

    TDBWork LevelWork;
    TDBWork MicroWork;
    TDBWork WaterWork;

public slots:
    void done(int result) override;
    // Esc, the title bar's close button and every close() ask first when changes are pending.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct PageButtons {
        QPushButton *New, *Del, *Commit, *Cancel, *CancelAll, *Paste, *Close;
    };
    void BuildPage(TTablePage page);
    PageButtons Buttons(TTablePage page);
    QLabel *StatusLabel(TTablePage page);
    TTablePage PageOf(const TsGrid *grid) const;
    void SetChangeButtons(TTablePage page, bool enabled);
    // Makes the nearest shown row current; Del and Paste follow whether any row is shown.
    void KeepCurrentRowShown(TTablePage page, int row);
    void SetRowButtons(TTablePage page, bool enabled);
    // Before buttons of the page are disabled: one of them with the keyboard gives it to the grid.
    void KeepKeyboardOnPage(TTablePage page, std::initializer_list<QPushButton *> disabled);
    // Takes the newest change of the page's list back in the grid and out of the list.
    void UndoLastChange(TTablePage page, bool keepCurrentRowShown);
    void CommitPageOf(TTablePage page);
    // A check the page failed, in its red status line for a while.
    void ShowFailure(TTablePage page, const TValidationFailure &failure);
    void ReloadPage(TTablePage page);
    // Empties the page's grid, giving back the memory its rows took.
    void FreePage(TTablePage page);
    void PastePage(TTablePage page);
    void ScrollToEnd(TsGrid *grid);
    void Preselect();
    int PageWidthFor(int gridWidth) const;

    TDataSet *ds_ = nullptr;
    TQuery *q_ = nullptr;
    TDataSet *cultures_ = nullptr;
    QStringList fieldNames_[3]; // the table's columns by position, learnt at the first edit
    int buttonWidth_ = 0;
    // The widths of each page's columns as designed, which a narrow window takes from.
    QList<int> designWidths_[3];
    // Each loaded row's version, by its row: a row keeps its number until the page is read again,
    // and rows added after the loading are not stored yet.
    QStringList versions_[3];
};

extern TTablesFrm *TablesFrm;
