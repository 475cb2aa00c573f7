#pragma once
// The main window's side of the exchange with the reference tables: the four commands that open
// the tables window (edit all three tables, or pick a macro level, a micro level or a water
// analysis), the pastes of a picked row into the input grids, and the three commands that store
// the current targets or water analysis as a new row after the grower named it.
//
// Every value goes into the input grids through the main window's one entry point for input-grid
// writes, so that validation, the sums, the "to add" row and the dropping of a shown result follow
// a pasted or written-back value as they follow a typed one.

#include <functional>

#include <QDate>
#include <QString>
#include <QStringList>

#include "frame/Database.h"

class QWidget;
class TsGrid;

// What the exchange reads and writes of the main window.
struct TInputGrids {
    TsGrid *Macro = nullptr; // gb2_Grid1: row 1 targets, row 2 water; columns 2..9 HCO3 .. Mg
    TsGrid *Ec = nullptr;    // gb2_Grid2: cell (2, 2) the water's EC
    TsGrid *Micro = nullptr; // gb2_Grid3: row 1, columns 2..7 Fe .. Mo
    // The one entry point for input-grid writes (start handler, the cell, end handler).
    std::function<void(TsGrid *grid, int col, int row, const QString &text)> WriteInputCell;
    std::function<QString()> CultureKey; // the key of combo_culture's culture, empty when none
    std::function<QDate()> Date;      // the calculation date gb1_date
};

enum TTablesCommand { tcEditTables, tcPickLevel, tcPickMicro, tcPickWater };

class TTablesExchange
{
public:
    TTablesExchange(QWidget *mainWindow, TDataSet &ds, TQuery &q, TInputGrids inputs);

    // Hands the tables window this side's paste operations and preselection.
    void Attach();

    // OnClickMenuTables, bload_levelClick, bload_microClick, bload_analysClick; the caller has
    // checked the connection.
    void OpenTables(TTablesCommand command);
    // Places the tables window over the main window and lays its buttons out for a mode.
    void SetTablesFormMode(bool Edit);
    // The row to preselect in a level or micro-level list: the last row of the main window's
    // culture, found by its key (a culture of the same name is another culture); 1 when none is
    // chosen or none matches.
    int FindCultureRow(const TsGrid &Grid) const;

    // Copy the current row of the page's grid into the input grids and close the tables window;
    // with changes pending there, only when the grower agrees to drop them (asked first).
    void PasteLevel();
    void PasteMicro();
    void PasteWater();

    // bsave_levelClick, bsave_microClick, bsave_analysClick: the dialog over the main window;
    // its OK inserts one row while the dialog is still open, then the dialog closes and its values
    // go back into the input grids. The caller has checked the connection. A refused insert is
    // reported as an error and a culture gone meanwhile is told; either way the dialog stays open
    // with what the grower typed, and nothing is written back until a row is stored.
    void StoreLevel();
    void StoreMicro();
    void StoreWater();

private:
    bool MayPaste();
    void ClosePasted();
    void Paste(TsGrid *source, TsGrid *target, int targetRow, int lastCol, int shift);
    // The cultures with their keys, the one of `chosenKey` chosen (none when it is not there).
    void FillCultures(class QComboBox *combo, const QString &chosenKey);
    // Runs `insert` with the key of the culture chosen and stores the row, when the culture is
    // still there; otherwise tells the grower, reads the cultures again and stores nothing.
    bool StoreUnderCulture(class QComboBox *combo,
                           const std::function<void(const QString &cultureKey)> &insert);
    void WriteBack(TsGrid *dialogGrid, TsGrid *target, int targetRow, int half);
    using TInsertUnderCulture = std::function<void(TQuery &, const QString &cultureKey,
                                                   const QString &name, const QStringList &values)>;
    // A level or micro level row from its save dialog, stored under the culture picked; the
    // dialog's values go back into row 1 of `target` once a row is stored.
    void StoreCultureRow(class QDialog &dialog, std::function<bool()> &store,
                         class QLineEdit *name, class QComboBox *cultures, TsGrid *grid,
                         TsGrid *target, int half, const TInsertUnderCulture &insert);

    QWidget *mainWindow_;
    TDataSet &ds_;
    TQuery &q_;
    TInputGrids inputs_;
};
