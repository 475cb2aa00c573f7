#pragma once
// The archive of saved calculations: the list, and loading or deleting the chosen one. The list
// is filled from the database at each opening, heading click and delete; its hidden columns carry
// the whole saved row, so loading needs no second query.

#include <functional>

#include "frame/FormBase.h"

class QPushButton;
class TArchive;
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
    // The texts of the current row, by TArchColumn; empty when there is none.
    QStringList CurrentRecord() const;
    // Deletes the saved calculation of the current row.
    void DeleteSavedCalc();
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
};

extern TArchFrm *ArchFrm;
