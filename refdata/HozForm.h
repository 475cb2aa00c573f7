#pragma once
// The organisation window: departments, greenhouses and the cultures of each greenhouse (the
// organisation grid), the culture list, and the fertilizer set. Three editors, each with its own
// pending changes and its own commit; the main window reloads its lists after the window closes,
// by the three committed flags. One class; the window (HozForm.cpp) and each editor
// (HozOrganisation.cpp, HozCultures.cpp, HozFertilizers.cpp) have a file of their own.

#include <functional>

#include <QHash>

#include "frame/FormBase.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TDataSet;
class TProgramDatabase;
class TQuery;
class TsGrid;
struct TsComboList;

class THozFrm : public TDialogForm
{
    Q_OBJECT
public:
    THozFrm();

    // ---- the window -------------------------------------------------------------------------
    // The database the editors read and commit through, with the culture list it keeps open.
    void SetDatabase(TProgramDatabase &database);
    // The window this one opens over, in its place and in its maximized state.
    void SetMainWindow(const QWidget *window);
    // Once per showing: committed flags cleared, culture dataset opened, all editors loaded.
    void OnActivateHozForm();
    // True when the window may close: nothing pending, or the grower agrees to drop it.
    bool FormCloseQuery();
    void FillHozForm(int What);

    // Shows the window over the main window and, once it is closed, has the main window reload
    // what was committed.
    void ShowOverMainWindow();
    // Told after a showing that committed something, which of the three editors committed (the
    // program has the main window reload its lists; tests put their own here).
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
    // The row "Удалить" acts on in the active column: the selected department or greenhouse, or
    // the culture of the current row; 0 when there is no entry there to delete.
    int HozDeleteRow() const;

    // ---- culture list -----------------------------------------------------------------------
    void FillCultureList();
    void OnAddCulture();
    void OnDeleteCulture();
    void CellICultGridChanged(int col, int row);
    void OnCommitCulture();
    void OnCancelCulture();

    // ---- fertilizer set ---------------------------------------------------------------------
    void LoadFertGrid();
    void ShowFertPage(int Page);
    void fert_GridStartCellEdit(int col, int row);
    void fert_GridCellEdit(int col, int row);
    void fert_GridEndCellEdit(int col, int row);
    void fert_GridDropCellEdit();
    void fert_GridComboInit(int col, int row, TsComboList &list);
    void fert_addClick();
    void fert_delClick();
    void fert_cancelClick();
    bool ValidateFertGrid();
    void fert_commitClick();
    void ButHelpClick();
    static QString BakCodeToText(const QString &code);
    static QString BakTextToCode(const QString &text);
    static QString EdinCodeToText(const QString &code);
    static QString EdinTextToCode(const QString &text);
    // The 26 texts of a grid row, index 1..26.
    QStringList FertRow(int row) const;
    int FertTag(int row) const;

    // ---- state ------------------------------------------------------------------------------
    bool HozCommitted = false;
    bool CultureCommitted = false;
    bool FertCommitted = false;
    int ActiveHozCol = 1;
    int ChangedHozCol = 0;

    QWidget *HozPanel; // holds the three groups at their design places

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
    QPushButton *fert_Add;
    QPushButton *fert_Del;
    QPushButton *fert_Commit;
    QPushButton *fert_cancel;
    QToolButton *fert_page1;
    QToolButton *fert_page2;
    QToolButton *fert_page3;
    QToolButton *ButHelp;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *fert_image;
    TsGrid *fert_Grid;
    // The edit record: the cell's text and whether the set had changes when the edit began.
    QString EditStartText;
    bool EditStartCommitEnabled = false;

    // The colours the grid shows its state in.
    static QColor SelectedColor();     // the selected entry of a column
    static QColor ActiveHeadingColor(); // the heading of the active column
    static QColor HeadingColor();      // the other headings
    static QColor DeletedTextColor();  // an entry marked deleted

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void FitToTexts() override;

private:
    void BuildOrganisationGroup();
    void BuildCultureGroup();
    void BuildFertilizerGroup();
    // Each editor read again from the database, nothing pending.
    void LoadHozGrid();
    void LoadCultureList();
    void LoadFertSet();
    void SetHozState(int col, int row, int state);
    void HighlightHeading(int col);
    void SetHozCommitEnabled(bool enabled);
    bool ColumnHasText(int col, const QString &text) const;
    // The culture list read again from the database, after a culture was found gone.
    void ReadCulturesAgain();
    void ShowInfo(const QString &text);
    void UpdateCultureButtons();
    void UpdateFertButtons();
    void SetFertCommitEnabled(bool enabled);
    // The general page's columns: the names, priority, price and tank as wide as their headings
    // and what they show need; the full name takes the rest of the grid's width, at least its own.
    void FitFertColumns();
    int CultureVisibleRows() const;

    TProgramDatabase *database_ = nullptr;
    const QWidget *mainWindow_ = nullptr;
    TQuery *q = nullptr;
    TDataSet *ds = nullptr;
    TDataSet *cultures_ = nullptr; // the culture list the program keeps open
    // The names of the stored entries as loaded, by key: a renamed entry marked deleted shows its
    // stored name again.
    QHash<QString, QString> loadedNames_[3];
    // The versions of the stored departments and greenhouses and of the fertilizers as loaded, by
    // key: a commit changes or deletes only rows still as they were read.
    QHash<QString, QString> loadedVersions_[2];
    QHash<QString, QString> fertVersions_;
    // The text of a new culture cell when its list was dropped down.
    QString comboOldName_;
    QString comboOldId_;
};

extern THozFrm *HozFrm;
