#pragma once
// The archive of saved calculations: the list, and loading or deleting the chosen one. The list
// is read from the database at each opening and holds each row's key and shown columns only; a
// heading click re-sorts the rows held as the database would list them, a delete takes its row
// out, and the calculation being loaded is read whole by its key. Closing frees the rows.

#include <functional>

#include "frame/FormBase.h"
#include "mainwindow/Archive.h"

class QPushButton;
class TsGrid;

class TArchFrm : public TDialogForm
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 650;
    static constexpr int kClientHeight = 314;

    TArchFrm();

    // How the window was opened ("load", "arch", "arch_refresh" after a delete) and the list's
    // sort order (one of Sql::ArchOrders()).
    QString ListMode;
    QString ListOrder;

    // Set by the main window: the archive on its database objects, and whether it shows a
    // calculation result (loading one closes it, after asking).
    TArchive *Archive = nullptr;
    std::function<bool()> CalcShown;

    // Fills the list from the database in `order`, enables the buttons when there is a row,
    // shows or hides ButDel by `mode` and makes the first row current (with "arch_refresh" the
    // row at the same position).
    void FillArchGrid(const QString &mode, const QString &order);
    // Puts the rows held into `order` as the database would list them, then goes on as
    // FillArchGrid; nothing is read again.
    void SortArchGrid(const QString &mode, const QString &order);
    // The whole saved calculation of the current row, by TArchColumn, read from the database;
    // empty when there is no current row or the calculation is gone.
    QStringList CurrentRecord() const;
    // The calculation the grower chose to load, read when loading was confirmed (the window then
    // closed with result 1); empty otherwise.
    QStringList ChosenRecord() const { return m_chosen; }
    // Deletes the saved calculation of the current row from the database.
    void DeleteSavedCalc();
    // Empties the list and gives back its memory, once the window has closed and a chosen
    // calculation has been loaded.
    void ReleaseList();
    // Places the window over the main window's frame: `topOffset` below its top, 188 right of
    // its left, or at the screen's left edge when it would not fit there.
    void PlaceOver(const QRect &mainFrame, int topOffset, int screenWidth);

    void ButLoadClick();
    void ButDelClick();
    void CalcGridHeadingClick(int DataCol);
    void CalcGridDblClickCell(int DataCol, int DataRow);
    void KeyDown(int &Key);

    TsGrid *CalcGrid;
    QPushButton *ButLoad;
    QPushButton *ButDel;
    QPushButton *ButCancel;

private:
    // Asks before a shown result is closed; closes the window with result 1 when loading may go on.
    void RequestLoad();
    // Reads the current row's calculation into the chosen record. When it is gone, tells the
    // grower so and reads the list again, and gives false.
    bool TakeCurrentRecord();
    // The key of the current row; empty when there is none.
    QString CurrentKey() const;
    // The buttons and ButDel's visibility for `mode`, and the current row after a fill (see
    // ArchListCurrentRow) with `before` the row current until then.
    void ShowListState(const QString &mode, int before);
    // Column widths for the list held and the language's headings: the department, greenhouse
    // and culture columns as wide as the longest name they list, the date as a date, the
    // calculation's name the room left over (its heading whole in every case); a list wider than
    // the window scrolls sideways.
    void SizeColumns();

    // The database's order of the names of the list held, read with it.
    TArchRanks m_ranks;
    QStringList m_chosen;
};

extern TArchFrm *ArchFrm;
