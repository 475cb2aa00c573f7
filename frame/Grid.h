#pragma once
// The one grid of the program. Every table a window shows (the calculation grid, the main window's
// input grids and tank lists, the reference tables, the organisation and fertilizer grids, the
// archive list) is a TsGrid, so that they all behave alike and are set up alike.
//
// Cells are addressed (column, row), both counted from 1, as the windows and the language files
// count them. A cell's look and its read-only mark are looked up cell first, then row, then column,
// then the grid's defaults; so a window marks a whole column read-only and then opens one cell.
//
// The grid tells its window what the grower does through the callbacks below. Writing cells from
// code (SetCell, SetChecked) never calls them: a window that wants the effects of a typed value runs
// its own handlers after writing, as the grower's typing would.

#include <functional>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStringList>
#include <QTableWidget>

class QComboBox;
class QLineEdit;
class TsGridDelegate;

// Windows colour numbers are 0x00BBGGRR: red in the low byte.
QColor ColorFromWin(unsigned int bgr);

// Columns narrowed by `excess` pixels together: each gives in proportion to what it has above its
// least width (`least`, same order), none below it, and all together exactly the excess or, where
// they have less above their least widths, that.
QList<int> NarrowedWidths(const QList<int> &widths, const QList<int> &least, int excess);

// What a column (or one cell) edits with.
enum TsControlType {
    ctText,     // a line of text, with the column's length limit and mask
    ctCheckBox, // a tick; the cell's text stays empty
    ctCombo,    // a drop-down list: the grower picks, nothing is typed
    ctDate,     // a date "dd.MM.yyyy" with a drop-down calendar
};

// How the grid is used: cells edited one by one, or a list whose whole rows are picked.
enum TsGridMode { gmEdit, gmListBox, gmBrowse };

// Where Tab and Shift+Tab take the keyboard from a grid (an open edit is completed first). A grid
// in list-box mode lets Tab go at once: its rows are picked, not walked.
enum TsTabKeys {
    tkCells,     // to the next or previous cell, and past the last or first on to the next control
    tkLeaveGrid, // on to the window's next or previous control at once; the arrows move inside
    // To the next or previous cell that can be edited, in reading order, and past the last or
    // first of them on to the window's next or previous control: a grower types a row of values
    // with Tab between them. Enter completes an edit and moves on to the next such cell without
    // leaving the grid (at the last one it stays); on a drop-down cell it opens the list.
    tkEditableCells,
};

// The list a combo cell drops down: each line shows `Items[i]` and puts `Values[i]` into the cell
// (the shown text when Values is empty), and `Keys[i]` beside it as the cell's key (CellKey), so
// that the line picked is known even where two lines show the same text.
struct TsComboList {
    QStringList Items;
    QStringList Values;
    QStringList Keys;
    QColor Background;   // invalid: the platform's colour
    QColor SelectionBackground; // the line under the mouse; invalid: the platform's colours
    QColor SelectionText;
    QFont Font;
    bool HasFont = false; // Font applies to the lines
    int VisibleRows = 0;  // 0: as many as there are lines
    void Clear() { Items.clear(); Values.clear(); Keys.clear(); }
    void Add(const QString &item, const QString &value = QString(), const QString &key = QString())
    {
        Items << item;
        Values << (value.isNull() ? item : value);
        Keys << key;
    }
    QString ValueAt(int index) const { return index < Values.size() ? Values[index] : Items.value(index); }
    QString KeyAt(int index) const { return Keys.value(index); }
};

class TsGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit TsGrid(QWidget *parent = nullptr);
    ~TsGrid() override;

    // ---- size -------------------------------------------------------------------------------
    int Cols() const { return columnCount(); }
    int Rows() const { return rowCount(); }
    void SetCols(int cols);
    // Rows added are empty; rows taken away lose their cells and their row settings.
    void SetRows(int rows);
    // Removes one row; the rows below move up with their cells and row settings.
    void DeleteRow(int row);
    // Replaces the rows by `rows`, one list of texts per row from column 1 on (a shorter list
    // leaves the rest of its row empty; texts beyond the last column are dropped). The rows held
    // before go with their cells and row settings, as with SetRows(0). Made for long lists: the
    // view hears of the new rows once instead of every cell; no callback runs.
    void FillRows(const QList<QStringList> &rows);
    // Puts the rows held into a new order: row i (from 1) becomes what was row order[i - 1].
    // Cells move with their texts, ticks, tags and own settings, rows with their settings, row
    // bar marks, heights and visibility, and the current row with its row. `order` must name
    // every row once; otherwise nothing changes and false is returned. An open edit is dropped.
    bool ReorderRows(const QList<int> &order);
    // Takes every row away, as SetRows(0), and also gives back the memory the grid kept for as
    // many rows as it last held: for a long list whose window closes. A grid that has held no
    // row since it was last freed has nothing to give back; a short list's memory stays with the
    // program for its next use.
    void FreeRows();

    // ---- cell content -----------------------------------------------------------------------
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString &text);
    void ClearCell(int col, int row) { SetCell(col, row, QString()); }
    // Empties every cell of the rows, keeping their settings.
    void ClearCells();
    // A number the window keeps with a cell (a state, a change mark); 0 until set. It goes with
    // the cell's other settings and is never shown.
    int CellTag(int col, int row) const;
    void SetCellTag(int col, int row, int tag);
    // The key a pick from a combo cell's list put beside the cell's text (the key of the line
    // picked), or that the window set; empty until then. It goes with the cell's other settings
    // and is never shown; writing the cell's text from code leaves it as it is. An open combo
    // cell's list starts on the line of the cell's key, else on the line of its text.
    QString CellKey(int col, int row) const;
    void SetCellKey(int col, int row, const QString &key);
    // The keys of a column's cells from row 1 on, as SetCellKey gives them one by one: rows read
    // with FillRows get the keys of what their cells name. Made for long lists, as FillRows is;
    // keys beyond the last row are dropped.
    void SetColKeys(int col, const QStringList &keys);
    // The data role of an open combo cell's lines that holds their keys.
    static constexpr int kComboKeyRole = Qt::UserRole + 1;
    bool Checked(int col, int row) const;
    void SetChecked(int col, int row, bool checked);

    // ---- headings -------------------------------------------------------------------------
    void SetHeadingOn(bool on);
    // The heading row's height as designed: the height it has, at least, and from which the lines
    // a heading that breaks between words is fitted into are counted (ColWidthForHeading).
    void SetHeadingHeight(int height);
    // The heading row as high as its tallest heading needs at its column's width (broken between
    // words where the heading wraps), measured in the font it is drawn in; at least the height
    // set. A hidden column counts at the width it was given, so that the row keeps its height
    // while pages of columns are shown in turn.
    void FitHeadingHeight();
    void SetHeading(int col, const QString &text);
    QString Heading(int col) const;
    void SetHeadingFont(int col, const QFont &font);
    void SetHeadingTextColor(int col, const QColor &color);
    // A heading's own alignment in place of the header's default (which may wrap words).
    void SetHeadingAlignment(int col, Qt::Alignment alignment);
    void SetHeadingColor(const QColor &color); // background of the whole heading row
    // Background of one column's heading (an invalid colour: the heading row's).
    void SetHeadingColor(int col, const QColor &color);
    QColor HeadingColor(int col) const;
    // A row bar at the left, each row showing its mark (an edit mark, a number).
    void SetRowBarOn(bool on);
    void SetRowBarMark(int row, const QString &mark);
    QString RowBarMark(int row) const;

    // ---- columns ----------------------------------------------------------------------------
    void SetColWidth(int col, int width);
    // A text column as wide as a name of `chars` characters needs in the column's font, so that
    // such a name shows whole (see NameTextWidth).
    void SetColWidthForName(int col, int chars);
    // A column as wide as `sample` (the widest text it shows) needs in the column's font.
    void SetColWidthForText(int col, const QString &sample);
    // The room a cell of the column leaves for its text: its width less the grid line and the
    // style's margins at either side.
    int ColTextRoom(int col) const;
    // The width a text column needs for a name of `chars` characters in the column's font.
    int ColWidthForName(int col, int chars) const;
    // The width a column needs to show `sample` in `font`, its text margins included.
    int ColWidthForText(const QFont &font, const QString &sample) const;
    // The width a column of ticks needs: the style's tick box and the margins beside it.
    int ColWidthForTick() const;
    // The width a column needs for its heading to show whole: on one line, or, where the heading
    // breaks between words, on as many lines as the heading row holds.
    int ColWidthForHeading(int col) const;
    // The width a column needs for the widest text it shows now (hidden rows left out), each cell
    // in its own font.
    int ColWidthForContent(int col) const;
    // The width the columns' cells take side by side (hidden columns not counted).
    int ColsWidth() const;
    // The width the grid leaves its cells: less its frame, and less the vertical scroll bar and
    // the row bar where they are shown.
    int CellsRoom() const;
    // Shares the room the grid leaves its cells among its shown columns, so that none lies out
    // of view: where their widths together exceed the room, the shown columns of `narrowable`
    // (column, least width) give up the excess in proportion to what each has above its least
    // width, none below it. False when even then the columns need more than the room.
    bool FitColsToRoom(const QHash<int, int> &narrowable);
    // Whether the cell's text is wider than its column leaves it: the grid shows it cut, and
    // whole as the cell's tool tip.
    bool CellTextCut(int col, int row) const;
    void SetColVisible(int col, bool visible);
    bool ColVisible(int col) const { return !isColumnHidden(col - 1); }
    void SetColReadOnly(int col, bool readOnly);
    void SetColMaxLength(int col, int length);
    // A regular expression the whole text must match while typed (e.g. "\\d{0,2}").
    void SetColMask(int col, const QString &pattern);
    void SetColControlType(int col, TsControlType type);
    TsControlType ColControlType(int col) const;
    void SetColColor(int col, const QColor &color);
    void SetColFont(int col, const QFont &font);
    void SetColTextColor(int col, const QColor &color);
    void SetColAlignment(int col, Qt::Alignment alignment);

    // ---- rows -------------------------------------------------------------------------------
    void SetDefaultRowHeight(int height);
    void SetRowHeight(int row, int height);
    void SetRowVisible(int row, bool visible);
    bool RowVisible(int row) const { return !isRowHidden(row - 1); }
    // The row itself when it is shown, else the next shown row below it, else the nearest shown
    // row above it; 0 when no row is shown. Where a row is hidden, the current row moves here, so
    // that a command on the current row never acts on a row the grower no longer sees.
    int ShownRowNear(int row) const;
    void SetRowReadOnly(int row, bool readOnly);
    void SetRowColor(int row, const QColor &color);
    void SetRowFont(int row, const QFont &font);
    void SetRowTextColor(int row, const QColor &color);

    // ---- single cells (an invalid colour or a default font removes the cell's own) -----------
    void SetCellReadOnly(int col, int row, bool readOnly);
    void ResetCellReadOnly(int col, int row);
    void SetCellColor(int col, int row, const QColor &color);
    void SetCellFont(int col, int row, const QFont &font);
    void ResetCellFont(int col, int row);
    void SetCellTextColor(int col, int row, const QColor &color);
    void SetCellAlignment(int col, int row, Qt::Alignment alignment);
    void SetCellControlType(int col, int row, TsControlType type);

    // What applies to a cell after cell, row, column and grid settings are looked at.
    bool CellReadOnly(int col, int row) const;
    QColor CellColor(int col, int row) const;
    QColor CellTextColor(int col, int row) const;
    QFont CellFont(int col, int row) const;
    Qt::Alignment CellAlignment(int col, int row) const;
    TsControlType CellControlType(int col, int row) const;

    // ---- grid -------------------------------------------------------------------------------
    void SetGridMode(TsGridMode mode);
    TsGridMode GridMode() const { return m_mode; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // What Tab and Shift+Tab do (tkCells unless set). A grid that Tab leaves, entered by Tab,
    // starts at its first cell that can be edited (by Shift+Tab, its last); with tkLeaveGrid a
    // current cell that can be edited is kept.
    void SetTabKeys(TsTabKeys keys);
    TsTabKeys TabKeys() const { return m_tabKeys; }
    void SetDefaultAlignment(Qt::Alignment alignment) { m_alignment = alignment; viewport()->update(); }
    // The colour of the selected row in list-box mode and of the current cell.
    void SetSelectionColors(const QColor &background, const QColor &text);

    int CurrentCol() const { return currentColumn() + 1; }
    int CurrentRow() const { return currentRow() + 1; }
    void SetCurrentCell(int col, int row);
    void SetCurrentRow(int row);

    // ---- editing ----------------------------------------------------------------------------
    bool Editing() const;
    int EditCol() const { return m_editCol; }
    int EditRow() const { return m_editRow; }
    // The text in the open editor, as typed so far; setting it replaces what the grower sees.
    QString EditText() const;
    void SetEditText(const QString &text);
    // Starts editing a cell as the grower's click would (start handler included).
    bool StartEdit(int col, int row);
    // Completes an open edit as leaving the cell would: the text goes into the cell and the end
    // handler runs. Nothing happens when no edit is open.
    void EndEdit();
    // Drops an open edit, keeping the cell's earlier text; the drop handler runs.
    void CancelEdit();

    // ---- what the grower does -------------------------------------------------------------
    // A click on a cell; also Space on the current cell of a grid that hears of clicks, so that
    // what a click chooses can be chosen by keyboard (a tick's cell keeps Space for its tick).
    std::function<void(int col, int row)> OnClickCell;
    std::function<void(int col, int row)> OnDblClickCell;
    std::function<void(int col)> OnHeadingClick;
    std::function<void(int oldRow, int newRow)> OnRowChanged;
    // Before an editor opens; setting cancel keeps the cell closed.
    std::function<void(int col, int row, bool &cancel)> OnStartCellEdit;
    // After every change of the text while a cell is edited; EditText() holds the text.
    std::function<void(int col, int row, bool byUser)> OnCellEdit;
    // After an edit ended and its text went into the cell; setting cancel puts the old text back.
    std::function<void(int col, int row, bool &cancel)> OnEndCellEdit;
    // Instead of OnEndCellEdit, after an edit was dropped (Esc, a drop-down list closed without a
    // pick, CancelEdit) and its editor is gone: the cell keeps the text it had, and a window that
    // followed the typing goes back to where it stood when the edit began.
    std::function<void(int col, int row)> OnDropCellEdit;
    // A tick changed by the grower (mouse or keyboard).
    std::function<void(int col, int row)> OnCheckChanged;
    // A key pressed in the grid or in its open editor; setting key to 0 swallows it.
    std::function<void(int &key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    // A combo cell's list is set up (when its editor opens) and again before each drop-down.
    std::function<void(int col, int row, TsComboList &list)> OnComboInit;
    std::function<void(int col, int row, TsComboList &list)> OnComboDropDown;
    // The grower picked a line of a combo cell; the cell already holds its value.
    std::function<void(int col, int row)> OnComboRollUp;
    // A combo cell's editor has closed, with a pick (after OnComboRollUp and OnEndCellEdit) or
    // without one (its list dismissed, or the edit ended or dropped).
    std::function<void(int col, int row)> OnComboCloseUp;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class TsGridDelegate;
    struct Look {
        QColor color;
        QColor textColor;
        QFont font;
        bool hasFont = false;
        int readOnly = -1; // -1 not set, 0 editable, 1 read-only
        int alignment = 0; // 0 not set
    };
    struct ColumnLook : Look {
        int width = 0; // as set, also while the column is hidden (it then shows none)
        int maxLength = 0;
        QString mask;
        TsControlType control = ctText;
    };

    QTableWidgetItem *Item(int col, int row, bool create);
    bool InRange(int col, int row) const;
    // Opening and closing an editor, the window's handlers included.
    bool BeginEdit(const QModelIndex &index, EditTrigger trigger, QEvent *event);
    void FinishEdit(QWidget *editor, QAbstractItemDelegate::EndEditHint hint);
    void UpdateCell(int col, int row);
    // Called by the delegate and the editor's filters.
    void EditorCreated(QWidget *editor, int col, int row);
    void EditorDestroyed(QWidget *editor);
    void EditorTextChanged(const QString &text);
    bool FilterKey(QKeyEvent *event);
    // Enter in an open editor, where it moves on (tkEditableCells); true when it was taken.
    bool EditorEnter(QWidget *editor, QKeyEvent *event);
    // The next (or previous) cell after the current one that can be edited, in reading order;
    // (0, 0) when there is none.
    QPoint EditableCellAfter(int col, int row, bool forward) const;
    bool TakesEdits(int col, int row) const;
    // Moves the current cell to the next (or previous) cell that can be edited; false when
    // there is none.
    bool StepToEditableCell(bool forward);
    // A drop-down cell opens its list as a click does.
    bool OpenDropDown();
    // The window's pop-up menu of the grid, at the current cell, with its first item current.
    bool RequestContextMenu();
    // What a click on the cell does: the window hears of it, then an editable cell starts its
    // edit (a drop-down cell its list).
    void ClickCell(int col, int row);
    void FireRollUp(int col, int row);
    void OnItemChanged(QTableWidgetItem *item);

    TsGridDelegate *m_delegate;
    QList<ColumnLook> m_cols;
    QHash<int, Look> m_rows; // by row from 1
    QColor m_selectionColor;
    QColor m_selectionTextColor;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    int m_headingHeight = 0; // as designed; 0 until set
    TsGridMode m_mode = gmEdit;
    bool m_readOnly = false;
    TsTabKeys m_tabKeys = tkCells;
    int m_updating = 0; // writes from code: no callbacks
    int m_mostRows = 0; // the most rows held since they were last freed
    QWidget *m_editor = nullptr;
    int m_editCol = 0;
    int m_editRow = 0;
    QString m_editOldText;
    bool m_pendingRollUp = false;

    friend class TsGridEditorFilter;
    friend class TsGridCombo;
};
