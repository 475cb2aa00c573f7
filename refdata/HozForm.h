#pragma once
// The organisation window: departments, greenhouses and the cultures of each greenhouse (the
// organisation grid), the culture list, and the fertilizer set. Three editors, each with its own
// pending changes and its own commit; the main window reloads its lists after the window closes,
// by the three committed flags.

#include <functional>

#include <QHash>

#include "frame/FormBase.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TDataSet;
class TQuery;
class TsGrid;
struct TsComboList;

class THozFrm : public TDialogForm
{
    Q_OBJECT
public:
    THozFrm();

    // ---- the window -------------------------------------------------------------------------
    void OnFormCreate();
    // Once per showing: committed flags cleared, culture dataset opened, all editors loaded.
    void OnActivateHozForm();
    // True when the window may close: nothing pending, or the grower agrees to drop it.
    bool FormCloseQuery();
    void FillHozForm(int What);

    // Shows the window over the main window and, once it is closed, has the main window reload
    // what was committed.
    void ShowOverMainWindow();
    // What the main window reloads after a showing that committed something (set by the main
    // window; by default its department and fertilizer lists, keeping its selection).
    static std::function<void(bool hoz, bool culture, bool fert)> ReloadMainLists;

    // ---- organisation grid ------------------------------------------------------------------
    void FillTeplics(const QString &CehId);
    void FillTeplicCultures(const QString &TeplicId);
    void ClearHozColumn(int Col, bool ClearText);
    int CountUsedRows(int Cols) const;
    int SelectedHozRow(int Col) const;
    void SetHozHints(const QString &Suffix);
    bool CanChangeColumn();
    void ResetHozColumn(int Col);
    void ReloadHozGrid();

    void OnCellClicked(int col, int row);
    void OnComboCultureInit(int col, int row, TsComboList &list);
    void OnComboCultureDropDown(int col, int row, TsComboList &list);
    void hoz_GridComboRollUp(int col, int row);
    void CellInHozGridChanged(int col, int row);
    void OnClickAddHoz();
    // True when an entry was removed or marked deleted.
    bool OnClickDelHoz();
    void OnClickRenameHoz();
    void OnClickCommitHoz();
    void OnClickCancelAllHoz();

    int HozCellState(int col, int row) const;

    // ---- culture list -----------------------------------------------------------------------
    void FillCultureList();
    void OnAddCulture();
    void OnDeleteCulture();
    void CellICultGridChanged(int col, int row);
    void OnCommitCulture();
    void OnCancelCulture();

    // ---- state ------------------------------------------------------------------------------
    bool HozCommitted = false;
    bool CultureCommitted = false;
    bool FertCommitted = false;
    int ActiveHozCol = 1;
    int ChangedHozCol = 0;

    QGroupBox *gb1_hoz;
    QPushButton *hoz_add;
    QPushButton *hoz_del;
    QPushButton *hoz_rename;
    QPushButton *hoz_commit;
    QPushButton *hoz_cancel;
    TsGrid *hoz_Grid;

    QGroupBox *gb2_cult;
    TsGrid *cult_Grid;
    QPushButton *cult_add;
    QPushButton *cult_del;
    QPushButton *cult_commit;
    QPushButton *cult_cancel;
    QLabel *cult_image;

    QGroupBox *gb3_fert;

    // The colours the grid shows its state in.
    static QColor SelectedColor();     // the selected entry of a column
    static QColor ActiveHeadingColor(); // the heading of the active column
    static QColor HeadingColor();      // the other headings
    static QColor DeletedTextColor();  // an entry marked deleted

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void BuildOrganisationGroup();
    void BuildCultureGroup();
    void BuildFertilizerGroup();
    void SetHozState(int col, int row, int state);
    void HighlightHeading(int col);
    void SetHozCommitEnabled(bool enabled);
    bool ColumnHasText(int col, const QString &text) const;
    void ShowInfo(const QString &text);
    void UpdateCultureButtons();
    int CultureVisibleRows() const;

    TQuery *q = nullptr;
    TDataSet *ds = nullptr;
    // The names of the stored entries as loaded, by key: a renamed entry marked deleted shows its
    // stored name again.
    QHash<QString, QString> loadedNames_[3];
    // The text of a new culture cell when its list was dropped down.
    QString comboOldName_;
    QString comboOldId_;
};

extern THozFrm *HozFrm;
