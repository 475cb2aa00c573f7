#include "frame/Grid.h"

#include <QAction>
#include <QCalendarWidget>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "frame/ComponentKind.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/SharedUtils.h"

namespace {

// Per-cell settings kept in the cell's item beside Qt's own roles.
constexpr int kReadOnlyRole = Qt::UserRole + 1; // int: 0 editable, 1 read-only
constexpr int kControlRole = Qt::UserRole + 2;  // int: TsControlType
constexpr int kTagRole = Qt::UserRole + 3;      // int: the window's own number for the cell
constexpr int kKeyRole = Qt::UserRole + 4;      // string: the key of the combo line picked
const char kDateFormat[] = "dd.MM.yyyy";
const char kPickedProperty[] = "tsGridPicked";

// A column's length limit holds for what the grower types, not for what the cell already shows:
// a longer text opens whole, the grower may shorten it, and the room beyond the limit goes as it
// is deleted. (QLineEdit cuts its text to its maximum length, so the maximum follows the text.)
void FitMaxLength(QLineEdit *line, int limit, int length)
{
    if (limit <= 0)
        return;
    const int room = std::max(limit, length);
    if (line->maxLength() == room)
        return;
    const int cursor = line->cursorPosition();
    line->setMaxLength(room);
    line->setCursorPosition(cursor);
}

} // namespace

QColor ColorFromWin(unsigned int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The drop-down list of a combo cell; asks the grid's window for its lines again before it drops.
class TsGridCombo : public QComboBox
{
public:
    TsGridCombo(TsGrid *grid, int col, int row, QWidget *parent)
        : QComboBox(parent), m_grid(grid), m_col(col), m_row(row)
    {
    }

    void Fill(const TsComboList &list)
    {
        const QString keep = currentData().toString();
        const QString keepKey = currentData(TsGrid::kComboKeyRole).toString();
        m_list = list;
        clear();
        for (int i = 0; i < list.Items.size(); ++i) {
            addItem(list.Items[i], list.ValueAt(i));
            setItemData(i, list.KeyAt(i), TsGrid::kComboKeyRole);
        }
        if (list.VisibleRows > 0)
            setMaxVisibleItems(list.VisibleRows);
        QPalette p = view()->palette();
        if (list.Background.isValid())
            p.setColor(QPalette::Base, list.Background);
        if (list.SelectionBackground.isValid())
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                p.setColor(group, QPalette::Highlight, list.SelectionBackground);
                p.setColor(group, QPalette::HighlightedText, list.SelectionText);
            }
        view()->setPalette(p);
        if (list.HasFont)
            view()->setFont(list.Font);
        if (!keep.isEmpty())
            SelectValue(keep, keepKey);
    }

    // The line of `key` when there is one, else the first of `value`.
    void SelectValue(const QString &value, const QString &key)
    {
        int index = key.isEmpty() ? -1 : findData(key, TsGrid::kComboKeyRole);
        if (index < 0)
            index = findData(value);
        setCurrentIndex(index >= 0 ? index : findText(value));
    }

    const TsComboList &List() const { return m_list; }

    void showPopup() override
    {
        // Opened by a key that the combo takes as well (Space): the list is down already.
        if (view()->isVisible())
            return;
        if (m_grid->OnComboDropDown) {
            TsComboList list = m_list;
            if (!RunReported([&] { m_grid->OnComboDropDown(m_col, m_row, list); }))
                return;
            Fill(list);
        }
        QComboBox::showPopup();
    }

    // A list dismissed without a pick ends the edit: the cell shows its old value again, as a
    // cell, and the window hears of the close. A pick closes the editor itself.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        QTimer::singleShot(0, this, ReportedCommand([this] {
            if (m_grid->m_editor == this && !property(kPickedProperty).toBool())
                m_grid->CancelEdit();
        }));
    }

private:
    TsGrid *m_grid;
    int m_col;
    int m_row;
    TsComboList m_list;
};

// The editor of a date cell: the date typed into a field that takes digits in the places of
// dd.MM.yyyy, or picked from a drop-down calendar (its arrow, F4 or Alt+Down) of the years the
// program's records carry. What is typed goes into the cell as typed, a day that does not exist
// too: the window tells the grower, instead of the editor moving the date unseen.
class TsGridDateEdit : public QLineEdit
{
public:
    explicit TsGridDateEdit(QWidget *parent) : QLineEdit(parent)
    {
        setFrame(false);
        setInputMask(QStringLiteral("00.00.0000;_"));
        // A pop-up of its own, as the platform's date field has; a child of the field, so that
        // the grid does not take the calendar's focus for the end of the edit.
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setDateRange(FirstRecordDate(), LastRecordDate());
        // The calendar reads as a Russian one does.
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_calendar->hide();
        QObject::connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate d) { Pick(d); });
        QObject::connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate d) { Pick(d); });
        // The arrow a drop-down list shows.
        QPixmap arrow(12, 12);
        arrow.fill(Qt::transparent);
        {
            QPainter painter(&arrow);
            QStyleOption option;
            option.initFrom(this);
            option.rect = arrow.rect();
            style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
        }
        QAction *drop = addAction(QIcon(arrow), TrailingPosition);
        QObject::connect(drop, &QAction::triggered, this, [this] { ShowCalendar(); });
    }

    QCalendarWidget *calendarWidget() const { return m_calendar; }

    // The cell's date, or today's when the cell holds none; all of it selected, so that typing
    // starts from the day.
    void SetDate(const QString &text)
    {
        const bool date = QDate::fromString(text, QLatin1String(kDateFormat)).isValid();
        setText(date ? text : QDate::currentDate().toString(QLatin1String(kDateFormat)));
        selectAll();
    }

    void ShowCalendar()
    {
        const QDate typed = QDate::fromString(text(), QLatin1String(kDateFormat));
        m_calendar->setSelectedDate(typed.isValid() ? typed : QDate::currentDate());
        m_calendar->adjustSize();
        QRect place(mapToGlobal(QPoint(0, height())), m_calendar->sizeHint());
        if (const QScreen *screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            if (place.bottom() > room.bottom())
                place.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
            if (place.right() > room.right())
                place.moveRight(room.right());
            if (place.left() < room.left())
                place.moveLeft(room.left());
        }
        m_calendar->setGeometry(place);
        m_calendar->show();
        m_calendar->setFocus();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The keys that open a drop-down list everywhere.
        if (event->key() == Qt::Key_F4
            || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
            ShowCalendar();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    void Pick(QDate date)
    {
        setText(date.toString(QLatin1String(kDateFormat)));
        m_calendar->hide();
        setFocus();
    }

    QCalendarWidget *m_calendar;
};

class TsGridDelegate : public QStyledItemDelegate
{
public:
    explicit TsGridDelegate(TsGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        option->font = m_grid->CellFont(col, row);
        option->fontMetrics = QFontMetrics(option->font);
        const QColor color = m_grid->CellColor(col, row);
        if (color.isValid())
            option->backgroundBrush = color;
        const QColor text = m_grid->CellTextColor(col, row);
        if (text.isValid())
            option->palette.setColor(QPalette::Text, text);
        option->displayAlignment = m_grid->CellAlignment(col, row);
        // The style marks the cell the keyboard is on in the highlight colour. A grid's own
        // selection colour as light as its cells (white, a pale blue) would hide that mark: such a
        // grid marks it in the platform's colour instead, as the input grids do.
        constexpr int kFaintestMark = 210; // lightness from 0 to 255; silver is 192
        if ((option->state & QStyle::State_HasFocus) && !(option->state & QStyle::State_Selected)
            && option->palette.color(QPalette::Highlight).lightness() > kFaintestMark)
            option->palette.setColor(QPalette::Highlight,
                                     QApplication::palette(m_grid).color(QPalette::Highlight));
    }

    // A text cut to its cell's width shows whole as the cell's tool tip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() == QEvent::ToolTip && index.isValid()
            && m_grid->CellTextCut(index.column() + 1, index.row() + 1)) {
            const QString text = m_grid->Cell(index.column() + 1, index.row() + 1);
            QToolTip::showText(event->globalPos(),
                               Qt::mightBeRichText(text)
                                   ? QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped()
                                         + QStringLiteral("</p>")
                                   : text,
                               view, option.rect);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        QWidget *editor = nullptr;
        switch (m_grid->CellControlType(col, row)) {
        case ctCheckBox:
            return nullptr;
        case ctCombo: {
            auto *combo = new TsGridCombo(m_grid, col, row, parent);
            combo->setFont(m_grid->CellFont(col, row));
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            TsComboList list;
            if (m_grid->OnComboInit
                && !RunReported([&] { m_grid->OnComboInit(col, row, list); })) {
                delete combo;
                return nullptr;
            }
            combo->Fill(list);
            QObject::connect(combo, qOverload<int>(&QComboBox::activated), combo, [this, combo](int) {
                combo->setProperty(kPickedProperty, true);
                emit const_cast<TsGridDelegate *>(this)->commitData(combo);
                emit const_cast<TsGridDelegate *>(this)->closeEditor(combo);
            });
            QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
            editor = combo;
            break;
        }
        case ctDate: {
            auto *date = new TsGridDateEdit(parent);
            date->setAlignment(m_grid->CellAlignment(col, row));
            date->setFont(m_grid->CellFont(col, row));
            editor = date;
            break;
        }
        case ctText: {
            auto *line = new QLineEdit(parent);
            line->setFrame(false);
            line->setAlignment(m_grid->CellAlignment(col, row));
            line->setFont(m_grid->CellFont(col, row));
            const TsGrid::ColumnLook &look = m_grid->m_cols[index.column()];
            if (look.maxLength > 0) {
                const int limit = look.maxLength;
                line->setMaxLength(limit);
                QObject::connect(line, &QLineEdit::textEdited, line,
                                 [line, limit](const QString &text) {
                                     FitMaxLength(line, limit, int(text.size()));
                                 });
            }
            if (!look.mask.isEmpty())
                line->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(look.mask), line));
            QObject::connect(line, &QLineEdit::textEdited, m_grid,
                             [this](const QString &text) { m_grid->EditorTextChanged(text); });
            editor = line;
            break;
        }
        }
        Q_UNUSED(option);
        m_grid->EditorCreated(editor, col, row);
        return editor;
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        // A drop-down list shows its line whole even where the column is narrower: it stands
        // out over the next cells while it is open, inside the grid's visible part.
        if (auto *combo = dynamic_cast<TsGridCombo *>(editor)) {
            QRect place = editor->geometry();
            const int need = combo->sizeHint().width();
            if (need > place.width()) {
                place.setWidth(need);
                const int room = m_grid->viewport()->width();
                if (place.right() >= room)
                    place.moveRight(room - 1);
                if (place.left() < 0)
                    place.moveLeft(0);
                editor->setGeometry(place);
            }
        }
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *date = dynamic_cast<TsGridDateEdit *>(editor))
            date->SetDate(text);
        else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            FitMaxLength(line, m_grid->m_cols[index.column()].maxLength, int(text.size()));
            line->setText(text);
        } else if (auto *combo = dynamic_cast<TsGridCombo *>(editor))
            combo->SelectValue(text, index.data(kKeyRole).toString());
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // The key of the line picked goes with the value it puts into the cell. Both are taken
        // first: the view sets an open editor from the cell again as soon as the cell changes.
        const QString text = TsGridDelegate::EditorText(editor);
        if (auto *combo = dynamic_cast<const TsGridCombo *>(editor)) {
            const int i = combo->currentIndex();
            model->setData(index, i >= 0 ? combo->List().KeyAt(i) : QString(), kKeyRole);
        }
        model->setData(index, text, Qt::EditRole);
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        m_grid->EditorDestroyed(editor);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // A read-only tick keeps its state whatever is clicked or pressed.
        if (m_grid->CellReadOnly(index.column() + 1, index.row() + 1) || m_grid->m_readOnly
            || m_grid->m_mode != gmEdit)
            return false;
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    static QString EditorText(const QWidget *editor)
    {
        if (auto *line = qobject_cast<const QLineEdit *>(editor))
            return line->text();
        if (auto *combo = dynamic_cast<const TsGridCombo *>(editor)) {
            const int i = combo->currentIndex();
            return i >= 0 ? combo->List().ValueAt(i) : QString();
        }
        return QString();
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (m_grid->FilterKey(key) || m_grid->EditorEnter(qobject_cast<QWidget *>(object), key))
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TsGrid *m_grid;
};

namespace {

// On a screen scaled by a fraction (150 %) a grid may begin between two device pixels. The style
// draws the frame's left and top lines on the pixel the grid's edge falls in, which belongs to
// what lies beside the grid and is not painted with it: those lines would be missing. This draws
// them again, moved onto the grid's first whole pixels, each time the grid paints its frame.
class TsGridFrameLines : public QObject
{
public:
    explicit TsGridFrameLines(QFrame *grid) : QObject(grid), m_grid(grid) {}

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_grid && event->type() == QEvent::Paint && m_grid->frameShape() != QFrame::NoFrame)
            Paint();
        return false;
    }

private:
    void Paint()
    {
        QPainter painter(m_grid);
        const QTransform device = painter.deviceTransform();
        const qreal dx = std::ceil(device.dx() - 0.001) - device.dx();
        const qreal dy = std::ceil(device.dy() - 0.001) - device.dy();
        if ((dx < 0.001 && dy < 0.001) || device.m11() <= 0 || device.m22() <= 0)
            return;
        const int line = m_grid->frameWidth();
        painter.setClipRegion(QRegion(0, 0, line, m_grid->height()) + QRegion(0, 0, m_grid->width(), line));
        painter.translate(dx / device.m11(), dy / device.m22());
        QStyleOptionFrame option;
        option.initFrom(m_grid);
        option.rect = m_grid->frameRect();
        option.frameShape = m_grid->frameShape();
        option.lineWidth = m_grid->lineWidth();
        option.midLineWidth = m_grid->midLineWidth();
        if (m_grid->frameShadow() == QFrame::Sunken)
            option.state |= QStyle::State_Sunken;
        else if (m_grid->frameShadow() == QFrame::Raised)
            option.state |= QStyle::State_Raised;
        m_grid->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, m_grid);
    }

    QFrame *m_grid;
};

} // namespace

TsGrid::TsGrid(QWidget *parent) : QTableWidget(parent), m_delegate(new TsGridDelegate(this))
{
    setItemDelegate(m_delegate);
    SetComponentKind(this, ckGrid);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionsMovable(false);
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setVisible(false);
    installEventFilter(new TsGridFrameLines(this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    SetGridMode(gmEdit);
    connect(this, &QTableWidget::itemChanged, this, &TsGrid::OnItemChanged);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            ReportedCommand<int>([this](int section) {
                if (OnHeadingClick)
                    OnHeadingClick(section + 1);
            }));
}

TsGrid::~TsGrid() = default;

// ---- size ---------------------------------------------------------------------------------

void TsGrid::SetCols(int cols)
{
    const int old = columnCount();
    setColumnCount(cols);
    m_cols.resize(cols);
    for (int c = old; c < cols; ++c) {
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem());
    }
}

void TsGrid::SetRows(int rows)
{
    if (m_editor && m_editRow > rows)
        CancelEdit();
    const int old = rowCount();
    m_mostRows = std::max(m_mostRows, rows);
    ++m_updating;
    setRowCount(rows);
    if (rows > old) {
        // A new row is empty: its ticks are its columns' own.
        QList<int> boxes;
        for (int c = 1; c <= columnCount(); ++c)
            if (m_cols[c - 1].control == ctCheckBox)
                boxes << c;
        // A row bar shows row numbers where a row has no mark of its own; while it is off, long
        // lists need no marks (SetRowBarOn gives them theirs).
        const bool bar = !verticalHeader()->isHidden();
        for (int r = old; r < rows; ++r) {
            if (bar)
                setVerticalHeaderItem(r, new QTableWidgetItem());
            for (int c : std::as_const(boxes))
                Item(c, r + 1, true);
        }
    }
    --m_updating;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it.key() > rows)
            it = m_rows.erase(it);
        else
            ++it;
    }
}

void TsGrid::DeleteRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    if (m_editor && m_editRow == row)
        CancelEdit();
    ++m_updating;
    removeRow(row - 1);
    --m_updating;
    QHash<int, Look> moved;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (it.key() < row)
            moved.insert(it.key(), it.value());
        else if (it.key() > row)
            moved.insert(it.key() - 1, it.value());
    }
    m_rows = moved;
}

void TsGrid::FillRows(const QList<QStringList> &rows)
{
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    SetRows(0);
    SetRows(int(rows.size()));
    ++m_updating;
    {
        // The view learnt of the rows above and reads the cells when it paints; telling it of
        // each one would cost as much again as writing them.
        const QSignalBlocker quiet(model());
        const int cols = columnCount();
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList &texts = rows.at(r);
            const int n = qMin(cols, int(texts.size()));
            for (int c = 0; c < n; ++c) {
                const QString &text = texts.at(c);
                if (text.isEmpty())
                    continue;
                if (QTableWidgetItem *it = item(r, c)) // a tick cell, made with its row
                    it->setText(text);
                else
                    setItem(r, c, new QTableWidgetItem(text));
            }
        }
    }
    --m_updating;
    setUpdatesEnabled(updates);
    viewport()->update();
}

bool TsGrid::ReorderRows(const QList<int> &order)
{
    const int rows = rowCount();
    if (order.size() != rows)
        return false;
    std::vector<int> place(rows + 1, 0); // where each row goes
    for (int i = 0; i < rows; ++i) {
        const int from = order.at(i);
        if (from < 1 || from > rows || place[from] != 0)
            return false;
        place[from] = i + 1;
    }
    if (m_editor)
        CancelEdit();
    const int cols = columnCount();
    const int current = currentRow() + 1;
    const int currentCol = currentColumn();

    // The cells' contents move, not the cells: Qt finds a cell taken out of its table only by
    // searching the whole table, which for a long list costs far more than copying.
    auto put = [this](int row, int col, const QTableWidgetItem *content) {
        QTableWidgetItem *cell = item(row - 1, col - 1);
        if (content) {
            if (cell)
                *cell = *content;
            else
                setItem(row - 1, col - 1, new QTableWidgetItem(*content));
        } else if (cell) {
            *cell = QTableWidgetItem();
        }
    };
    ++m_updating;
    {
        const QSignalBlocker quiet(model());
        // Each cycle of the order is walked once, keeping the one row it overwrites first.
        std::vector<bool> done(rows + 1, false);
        std::vector<std::unique_ptr<QTableWidgetItem>> kept(cols);
        for (int start = 1; start <= rows; ++start) {
            if (done[start])
                continue;
            done[start] = true;
            if (order.at(start - 1) == start)
                continue;
            for (int c = 1; c <= cols; ++c) {
                const QTableWidgetItem *cell = item(start - 1, c - 1);
                kept[c - 1].reset(cell ? new QTableWidgetItem(*cell) : nullptr);
            }
            int to = start;
            for (int from = order.at(to - 1); from != start; from = order.at(to - 1)) {
                for (int c = 1; c <= cols; ++c)
                    put(to, c, item(from - 1, c - 1));
                done[from] = true;
                to = from;
            }
            for (int c = 1; c <= cols; ++c)
                put(to, c, kept[c - 1].get());
        }

        QStringList marks;
        std::vector<int> heights(rows + 1);
        std::vector<bool> hidden(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            marks << RowBarMark(r);
            hidden[r] = isRowHidden(r - 1);
            heights[r] = rowHeight(r - 1);
        }
        for (int r = 1; r <= rows; ++r) {
            const int from = order.at(r - 1);
            if (marks.at(from - 1) != marks.at(r - 1))
                SetRowBarMark(r, marks.at(from - 1));
            if (hidden[from] != hidden[r])
                setRowHidden(r - 1, hidden[from]);
            // A hidden row shows no height to take along.
            if (!hidden[from] && heights[from] != rowHeight(r - 1))
                setRowHeight(r - 1, heights[from]);
        }
    }
    QHash<int, Look> looks;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        looks.insert(it.key() >= 1 && it.key() <= rows ? place[it.key()] : it.key(), it.value());
    m_rows = looks;
    if (current >= 1 && place[current] != current)
        setCurrentCell(place[current] - 1, currentCol);
    --m_updating;
    viewport()->update();
    verticalHeader()->viewport()->update();
    return true;
}

void TsGrid::FreeRows()
{
    if (m_mostRows == 0)
        return; // nothing held since the last time
    const qint64 cells = qint64(m_mostRows) * columnCount();
    SetRows(0);
    m_mostRows = 0;
    // Qt's table of cells keeps its room for the most rows it held; sorting the empty table
    // makes it start a new one of no size. Nothing is shown sorted, so no sort mark stays.
    if (columnCount() > 0) {
        sortItems(0);
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
#if defined(__GLIBC__)
    // The C library keeps freed memory for the process's next use; the many small cells of a
    // long list would stay counted against the program until it ends. Giving it back walks the
    // whole heap, tens of milliseconds on a large one: a short list's few cells, which the
    // library uses again anyway, are not worth that at every closing.
    constexpr qint64 kCellsWorthGivingBack = 20000;
    if (cells >= kCellsWorthGivingBack)
        malloc_trim(0);
#endif
}

// ---- cells ----------------------------------------------------------------------------------

bool TsGrid::InRange(int col, int row) const
{
    return col >= 1 && row >= 1 && col <= columnCount() && row <= rowCount();
}

QTableWidgetItem *TsGrid::Item(int col, int row, bool create)
{
    if (!InRange(col, row))
        return nullptr;
    QTableWidgetItem *it = item(row - 1, col - 1);
    if (!it && create) {
        it = new QTableWidgetItem();
        ++m_updating;
        if (CellControlType(col, row) == ctCheckBox)
            it->setCheckState(Qt::Unchecked);
        setItem(row - 1, col - 1, it);
        --m_updating;
    }
    return it;
}

QString TsGrid::Cell(int col, int row) const
{
    if (!InRange(col, row))
        return QString();
    const QTableWidgetItem *it = item(row - 1, col - 1);
    return it ? it->text() : QString();
}

void TsGrid::SetCell(int col, int row, const QString &text)
{
    QTableWidgetItem *it = Item(col, row, !text.isEmpty());
    if (!it || it->text() == text)
        return;
    ++m_updating;
    it->setText(text);
    --m_updating;
}

void TsGrid::ClearCells()
{
    ++m_updating;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem *it = item(r, c)) {
                it->setText(QString());
                if (it->data(Qt::CheckStateRole).isValid())
                    it->setCheckState(Qt::Unchecked);
            }
    --m_updating;
}

int TsGrid::CellTag(int col, int row) const
{
    if (!InRange(col, row))
        return 0;
    const QTableWidgetItem *it = item(row - 1, col - 1);
    return it ? it->data(kTagRole).toInt() : 0;
}

void TsGrid::SetCellTag(int col, int row, int tag)
{
    if (QTableWidgetItem *it = Item(col, row, tag != 0)) {
        ++m_updating;
        it->setData(kTagRole, tag);
        --m_updating;
    }
}

QString TsGrid::CellKey(int col, int row) const
{
    if (!InRange(col, row))
        return QString();
    const QTableWidgetItem *it = item(row - 1, col - 1);
    return it ? it->data(kKeyRole).toString() : QString();
}

void TsGrid::SetCellKey(int col, int row, const QString &key)
{
    if (QTableWidgetItem *it = Item(col, row, !key.isEmpty())) {
        ++m_updating;
        it->setData(kKeyRole, key);
        --m_updating;
    }
}

void TsGrid::SetColKeys(int col, const QStringList &keys)
{
    if (col < 1 || col > columnCount())
        return;
    ++m_updating;
    {
        // As FillRows: the view reads the keys when it needs them, nothing is painted by them.
        const QSignalBlocker quiet(model());
        const int rows = qMin(rowCount(), int(keys.size()));
        for (int r = 1; r <= rows; ++r)
            if (QTableWidgetItem *it = Item(col, r, !keys.at(r - 1).isEmpty()))
                it->setData(kKeyRole, keys.at(r - 1));
    }
    --m_updating;
}

bool TsGrid::Checked(int col, int row) const
{
    if (!InRange(col, row))
        return false;
    const QTableWidgetItem *it = item(row - 1, col - 1);
    return it && it->checkState() == Qt::Checked;
}

void TsGrid::SetChecked(int col, int row, bool checked)
{
    if (QTableWidgetItem *it = Item(col, row, true)) {
        ++m_updating;
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        --m_updating;
    }
}

void TsGrid::OnItemChanged(QTableWidgetItem *changed)
{
    if (m_updating || !changed)
        return;
    const int col = changed->column() + 1;
    const int row = changed->row() + 1;
    if (CellControlType(col, row) == ctCheckBox && OnCheckChanged)
        RunReported([&] { OnCheckChanged(col, row); });
}

// ---- headings -------------------------------------------------------------------------------

void TsGrid::SetHeadingOn(bool on)
{
    horizontalHeader()->setVisible(on);
}

void TsGrid::SetHeadingHeight(int height)
{
    m_headingHeight = height;
    horizontalHeader()->setFixedHeight(height);
}

void TsGrid::FitHeadingHeight()
{
    QHeaderView *header = horizontalHeader();
    // The style draws a heading inside its section less a margin at every side.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int height = m_headingHeight > 0 ? m_headingHeight : header->sizeHint().height();
    for (int c = 1; c <= Cols(); ++c) {
        const QTableWidgetItem *item = horizontalHeaderItem(c - 1);
        const int width = isColumnHidden(c - 1) ? m_cols[c - 1].width : columnWidth(c - 1);
        if (!item || item->text().isEmpty() || width <= 2 * margin)
            continue;
        const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : header->font();
        const QVariant own = item->data(Qt::TextAlignmentRole);
        const Qt::Alignment alignment = own.isValid() ? Qt::Alignment(own.toInt()) : header->defaultAlignment();
        const QRectF text = QFontMetricsF(font).boundingRect(
            QRectF(0, 0, width - 2 * margin, QWIDGETSIZE_MAX),
            int(Qt::AlignLeft | Qt::AlignTop | (alignment & Qt::TextWordWrap)), item->text());
        height = std::max(height, int(std::ceil(text.height())) + 2 * margin);
    }
    header->setFixedHeight(height);
}

void TsGrid::SetHeading(int col, const QString &text)
{
    if (col < 1 || col > columnCount())
        return;
    if (!horizontalHeaderItem(col - 1))
        setHorizontalHeaderItem(col - 1, new QTableWidgetItem());
    horizontalHeaderItem(col - 1)->setText(text);
}

QString TsGrid::Heading(int col) const
{
    const QTableWidgetItem *it = col >= 1 ? horizontalHeaderItem(col - 1) : nullptr;
    return it ? it->text() : QString();
}

void TsGrid::SetHeadingFont(int col, const QFont &font)
{
    if (col >= 1 && col <= columnCount() && horizontalHeaderItem(col - 1))
        horizontalHeaderItem(col - 1)->setFont(font);
}

void TsGrid::SetHeadingTextColor(int col, const QColor &color)
{
    if (col >= 1 && col <= columnCount() && horizontalHeaderItem(col - 1))
        horizontalHeaderItem(col - 1)->setForeground(color);
}

void TsGrid::SetHeadingAlignment(int col, Qt::Alignment alignment)
{
    if (col >= 1 && col <= columnCount() && horizontalHeaderItem(col - 1))
        horizontalHeaderItem(col - 1)->setTextAlignment(alignment);
}

void TsGrid::SetHeadingColor(const QColor &color)
{
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem *it = horizontalHeaderItem(c))
            it->setBackground(color);
    QPalette p = horizontalHeader()->palette();
    p.setColor(QPalette::Button, color);
    p.setColor(QPalette::Window, color);
    horizontalHeader()->setPalette(p);
}

void TsGrid::SetHeadingColor(int col, const QColor &color)
{
    if (col < 1 || col > columnCount())
        return;
    if (!horizontalHeaderItem(col - 1))
        setHorizontalHeaderItem(col - 1, new QTableWidgetItem());
    if (color.isValid())
        horizontalHeaderItem(col - 1)->setBackground(color);
    else
        horizontalHeaderItem(col - 1)->setData(Qt::BackgroundRole, QVariant());
}

QColor TsGrid::HeadingColor(int col) const
{
    const QTableWidgetItem *it = col >= 1 ? horizontalHeaderItem(col - 1) : nullptr;
    const QVariant own = it ? it->data(Qt::BackgroundRole) : QVariant();
    return own.isValid() ? own.value<QBrush>().color() : horizontalHeader()->palette().color(QPalette::Button);
}

void TsGrid::SetRowBarOn(bool on)
{
    verticalHeader()->setVisible(on);
    if (on) {
        verticalHeader()->setMinimumWidth(12);
        for (int r = 0; r < rowCount(); ++r)
            if (!verticalHeaderItem(r))
                setVerticalHeaderItem(r, new QTableWidgetItem());
    }
}

void TsGrid::SetRowBarMark(int row, const QString &mark)
{
    if (row < 1 || row > rowCount())
        return;
    if (!verticalHeaderItem(row - 1))
        setVerticalHeaderItem(row - 1, new QTableWidgetItem());
    verticalHeaderItem(row - 1)->setText(mark);
}

QString TsGrid::RowBarMark(int row) const
{
    const QTableWidgetItem *it = row >= 1 ? verticalHeaderItem(row - 1) : nullptr;
    return it ? it->text() : QString();
}

// ---- columns --------------------------------------------------------------------------------

void TsGrid::SetColWidth(int col, int width)
{
    // The heading bar would hold a column at its least width (about 28 px): a tick column and the
    // names beside it would no longer fit the list.
    QHeaderView *header = horizontalHeader();
    if (width >= 0 && width < header->minimumSectionSize())
        header->setMinimumSectionSize(width);
    if (col >= 1 && col <= m_cols.size())
        m_cols[col - 1].width = width;
    setColumnWidth(col - 1, width);
}

namespace {
// What a cell takes from its width before the text: the grid line and the margins the style keeps
// at either side of an item's text.
int CellTextOverhead(const QTableView &grid)
{
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return 2 * margin + (grid.showGrid() ? 1 : 0);
}
} // namespace

void TsGrid::SetColWidthForName(int col, int chars)
{
    if (col < 1 || col > Cols())
        return;
    SetColWidth(col, ColWidthForName(col, chars));
}

int TsGrid::ColWidthForName(int col, int chars) const
{
    if (col < 1 || col > Cols())
        return 0;
    const QFont font = m_cols[col - 1].hasFont ? m_cols[col - 1].font : this->font();
    return NameTextWidth(font, chars) + CellTextOverhead(*this);
}

void TsGrid::SetColWidthForText(int col, const QString &sample)
{
    if (col < 1 || col > Cols())
        return;
    const QFont font = m_cols[col - 1].hasFont ? m_cols[col - 1].font : this->font();
    SetColWidth(col, ColWidthForText(font, sample));
}

int TsGrid::ColTextRoom(int col) const
{
    return columnWidth(col - 1) - CellTextOverhead(*this);
}

int TsGrid::ColWidthForText(const QFont &font, const QString &sample) const
{
    return TextWidth(font, sample) + CellTextOverhead(*this);
}

int TsGrid::ColWidthForTick() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + CellTextOverhead(*this);
}

int TsGrid::ColWidthForHeading(int col) const
{
    const QTableWidgetItem *item = col >= 1 && col <= Cols() ? horizontalHeaderItem(col - 1) : nullptr;
    if (!item || item->text().isEmpty())
        return 0;
    const QHeaderView *header = horizontalHeader();
    const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : header->font();
    const QVariant own = item->data(Qt::TextAlignmentRole);
    const Qt::Alignment alignment = own.isValid() ? Qt::Alignment(own.toInt()) : header->defaultAlignment();
    // The style draws a heading inside its section less a margin at every side.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int lines = 1;
    if (alignment & Qt::TextWordWrap) {
        // The heading row's height as designed (a row grown for a narrower column's heading does
        // not let this one break into more lines), also before the grid is first laid out.
        const int height = m_headingHeight > 0 ? m_headingHeight : header->sizeHint().height();
        lines = std::max(1, (height - 2 * margin) / QFontMetrics(font).lineSpacing());
    }
    return WrappedTextWidth(font, item->text(), lines) + 2 * margin;
}

int TsGrid::ColWidthForContent(int col) const
{
    if (col < 1 || col > Cols())
        return 0;
    qreal widest = 0;
    QFont lastFont;
    std::optional<QFontMetricsF> metrics;
    // A long list repeats its texts (the same department or culture in many rows): each is
    // measured once per font.
    QSet<QString> measured;
    for (int row = 1; row <= Rows(); ++row) {
        const QString text = Cell(col, row);
        if (text.isEmpty() || isRowHidden(row - 1))
            continue;
        const QFont font = CellFont(col, row);
        if (!metrics || font != lastFont) {
            metrics.emplace(font);
            lastFont = font;
            measured.clear();
        }
        if (measured.contains(text))
            continue;
        measured.insert(text);
        widest = std::max(widest, metrics->horizontalAdvance(text));
    }
    return int(std::ceil(widest)) + CellTextOverhead(*this);
}

int TsGrid::CellsRoom() const
{
    int room = width() - 2 * frameWidth();
    const bool scrollBar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
        || (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && verticalScrollBar()->isVisible());
    if (scrollBar)
        room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    if (verticalHeader()->isVisible())
        room -= verticalHeader()->width();
    return room;
}

QList<int> NarrowedWidths(const QList<int> &widths, const QList<int> &least, int excess)
{
    int spare = 0;
    for (int i = 0; i < widths.size(); ++i)
        spare += std::max(0, widths[i] - least.value(i));
    const int take = std::clamp(excess, 0, spare);
    QList<int> narrowed = widths;
    int given = 0;
    int spareSeen = 0;
    for (int i = 0; i < widths.size() && take > 0; ++i) {
        // Rounded so that the columns together give exactly what is taken.
        spareSeen += std::max(0, widths[i] - least.value(i));
        const int upTo = int(qint64(take) * spareSeen / spare);
        narrowed[i] -= upTo - given;
        given = upTo;
    }
    return narrowed;
}

bool TsGrid::FitColsToRoom(const QHash<int, int> &narrowable)
{
    const int excess = ColsWidth() - CellsRoom();
    if (excess <= 0)
        return true;
    QList<int> cols;
    for (auto it = narrowable.cbegin(); it != narrowable.cend(); ++it)
        if (it.key() >= 1 && it.key() <= Cols() && ColVisible(it.key()))
            cols << it.key();
    std::sort(cols.begin(), cols.end());
    QList<int> widths, least;
    int spare = 0;
    for (int col : cols) {
        widths << columnWidth(col - 1);
        least << narrowable.value(col);
        spare += std::max(0, widths.back() - least.back());
    }
    const QList<int> narrowed = NarrowedWidths(widths, least, excess);
    for (int i = 0; i < cols.size(); ++i)
        SetColWidth(cols[i], narrowed[i]);
    return excess <= spare;
}

bool TsGrid::CellTextCut(int col, int row) const
{
    if (!InRange(col, row) || CellControlType(col, row) == ctCheckBox)
        return false;
    const QString text = Cell(col, row);
    return !text.isEmpty() && TextWidth(CellFont(col, row), text) > ColTextRoom(col);
}

int TsGrid::ColsWidth() const
{
    int width = 0;
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    return width;
}

void TsGrid::SetColVisible(int col, bool visible)
{
    setColumnHidden(col - 1, !visible);
}

void TsGrid::SetColReadOnly(int col, bool readOnly)
{
    if (col >= 1 && col <= m_cols.size())
        m_cols[col - 1].readOnly = readOnly ? 1 : 0;
}

void TsGrid::SetColMaxLength(int col, int length)
{
    if (col >= 1 && col <= m_cols.size())
        m_cols[col - 1].maxLength = length;
}

void TsGrid::SetColMask(int col, const QString &pattern)
{
    if (col >= 1 && col <= m_cols.size())
        m_cols[col - 1].mask = pattern;
}

void TsGrid::SetColControlType(int col, TsControlType type)
{
    if (col < 1 || col > m_cols.size())
        return;
    m_cols[col - 1].control = type;
    QList<int> boxes;
    for (int c = 1; c <= m_cols.size(); ++c)
        if (m_cols[c - 1].control == ctCheckBox)
            boxes << c;
    SetCheckBoxColumns(this, boxes);
    if (type == ctCheckBox)
        for (int r = 1; r <= rowCount(); ++r)
            Item(col, r, true);
}

TsControlType TsGrid::ColControlType(int col) const
{
    return col >= 1 && col <= m_cols.size() ? m_cols[col - 1].control : ctText;
}

void TsGrid::SetColColor(int col, const QColor &color)
{
    if (col >= 1 && col <= m_cols.size()) {
        m_cols[col - 1].color = color;
        viewport()->update();
    }
}

void TsGrid::SetColFont(int col, const QFont &font)
{
    if (col >= 1 && col <= m_cols.size()) {
        m_cols[col - 1].font = font;
        m_cols[col - 1].hasFont = true;
        viewport()->update();
    }
}

void TsGrid::SetColTextColor(int col, const QColor &color)
{
    if (col >= 1 && col <= m_cols.size()) {
        m_cols[col - 1].textColor = color;
        viewport()->update();
    }
}

void TsGrid::SetColAlignment(int col, Qt::Alignment alignment)
{
    if (col >= 1 && col <= m_cols.size()) {
        m_cols[col - 1].alignment = int(alignment);
        viewport()->update();
    }
}

// ---- rows -----------------------------------------------------------------------------------

void TsGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

void TsGrid::SetRowHeight(int row, int height)
{
    setRowHeight(row - 1, height);
}

void TsGrid::SetRowVisible(int row, bool visible)
{
    setRowHidden(row - 1, !visible);
}

void TsGrid::SetRowReadOnly(int row, bool readOnly)
{
    m_rows[row].readOnly = readOnly ? 1 : 0;
}

void TsGrid::SetRowColor(int row, const QColor &color)
{
    m_rows[row].color = color;
    viewport()->update();
}

void TsGrid::SetRowFont(int row, const QFont &font)
{
    m_rows[row].font = font;
    m_rows[row].hasFont = true;
    viewport()->update();
}

void TsGrid::SetRowTextColor(int row, const QColor &color)
{
    m_rows[row].textColor = color;
    viewport()->update();
}

// ---- single cells ---------------------------------------------------------------------------

void TsGrid::SetCellReadOnly(int col, int row, bool readOnly)
{
    if (QTableWidgetItem *it = Item(col, row, true)) {
        ++m_updating;
        it->setData(kReadOnlyRole, readOnly ? 1 : 0);
        --m_updating;
    }
}

void TsGrid::ResetCellReadOnly(int col, int row)
{
    if (QTableWidgetItem *it = Item(col, row, false)) {
        ++m_updating;
        it->setData(kReadOnlyRole, QVariant());
        --m_updating;
    }
}

void TsGrid::SetCellColor(int col, int row, const QColor &color)
{
    QTableWidgetItem *it = Item(col, row, color.isValid());
    if (!it)
        return;
    ++m_updating;
    if (color.isValid())
        it->setBackground(color);
    else
        it->setData(Qt::BackgroundRole, QVariant());
    --m_updating;
}

void TsGrid::SetCellFont(int col, int row, const QFont &font)
{
    if (QTableWidgetItem *it = Item(col, row, true)) {
        ++m_updating;
        it->setFont(font);
        --m_updating;
    }
}

void TsGrid::ResetCellFont(int col, int row)
{
    if (QTableWidgetItem *it = Item(col, row, false)) {
        ++m_updating;
        it->setData(Qt::FontRole, QVariant());
        --m_updating;
    }
}

void TsGrid::SetCellTextColor(int col, int row, const QColor &color)
{
    QTableWidgetItem *it = Item(col, row, color.isValid());
    if (!it)
        return;
    ++m_updating;
    if (color.isValid())
        it->setForeground(color);
    else
        it->setData(Qt::ForegroundRole, QVariant());
    --m_updating;
}

void TsGrid::SetCellAlignment(int col, int row, Qt::Alignment alignment)
{
    if (QTableWidgetItem *it = Item(col, row, true)) {
        ++m_updating;
        it->setTextAlignment(alignment);
        --m_updating;
    }
}

void TsGrid::SetCellControlType(int col, int row, TsControlType type)
{
    if (QTableWidgetItem *it = Item(col, row, true)) {
        ++m_updating;
        it->setData(kControlRole, int(type));
        if (type == ctCheckBox && !it->data(Qt::CheckStateRole).isValid())
            it->setCheckState(Qt::Unchecked);
        --m_updating;
    }
}

bool TsGrid::CellReadOnly(int col, int row) const
{
    if (!InRange(col, row))
        return true;
    if (const QTableWidgetItem *it = item(row - 1, col - 1)) {
        const QVariant own = it->data(kReadOnlyRole);
        if (own.isValid())
            return own.toInt() != 0;
    }
    const auto r = m_rows.constFind(row);
    if (r != m_rows.constEnd() && r->readOnly >= 0)
        return r->readOnly != 0;
    if (m_cols[col - 1].readOnly >= 0)
        return m_cols[col - 1].readOnly != 0;
    return m_readOnly;
}

QColor TsGrid::CellColor(int col, int row) const
{
    if (!InRange(col, row))
        return QColor();
    if (const QTableWidgetItem *it = item(row - 1, col - 1)) {
        const QVariant own = it->data(Qt::BackgroundRole);
        if (own.isValid())
            return own.value<QBrush>().color();
    }
    const auto r = m_rows.constFind(row);
    if (r != m_rows.constEnd() && r->color.isValid())
        return r->color;
    return m_cols[col - 1].color;
}

QColor TsGrid::CellTextColor(int col, int row) const
{
    if (!InRange(col, row))
        return QColor();
    if (const QTableWidgetItem *it = item(row - 1, col - 1)) {
        const QVariant own = it->data(Qt::ForegroundRole);
        if (own.isValid())
            return own.value<QBrush>().color();
    }
    const auto r = m_rows.constFind(row);
    if (r != m_rows.constEnd() && r->textColor.isValid())
        return r->textColor;
    return m_cols[col - 1].textColor;
}

QFont TsGrid::CellFont(int col, int row) const
{
    if (!InRange(col, row))
        return font();
    if (const QTableWidgetItem *it = item(row - 1, col - 1)) {
        const QVariant own = it->data(Qt::FontRole);
        if (own.isValid())
            return own.value<QFont>();
    }
    const auto r = m_rows.constFind(row);
    if (r != m_rows.constEnd() && r->hasFont)
        return r->font;
    if (m_cols[col - 1].hasFont)
        return m_cols[col - 1].font;
    return font();
}

Qt::Alignment TsGrid::CellAlignment(int col, int row) const
{
    if (!InRange(col, row))
        return m_alignment;
    if (const QTableWidgetItem *it = item(row - 1, col - 1)) {
        const QVariant own = it->data(Qt::TextAlignmentRole);
        if (own.isValid())
            return Qt::Alignment(own.toInt());
    }
    const auto r = m_rows.constFind(row);
    if (r != m_rows.constEnd() && r->alignment)
        return Qt::Alignment(r->alignment);
    if (m_cols[col - 1].alignment)
        return Qt::Alignment(m_cols[col - 1].alignment);
    return m_alignment;
}

TsControlType TsGrid::CellControlType(int col, int row) const
{
    if (!InRange(col, row))
        return ctText;
    if (const QTableWidgetItem *it = item(row - 1, col - 1)) {
        const QVariant own = it->data(kControlRole);
        if (own.isValid())
            return TsControlType(own.toInt());
    }
    return m_cols[col - 1].control;
}

// ---- grid -----------------------------------------------------------------------------------

void TsGrid::SetGridMode(TsGridMode mode)
{
    if (m_editor && mode != gmEdit)
        CancelEdit();
    m_mode = mode;
    switch (mode) {
    case gmEdit:
        setSelectionMode(QAbstractItemView::NoSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                        | QAbstractItemView::AnyKeyPressed);
        break;
    case gmListBox:
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        if (currentRow() >= 0)
            selectRow(currentRow());
        break;
    case gmBrowse:
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        break;
    }
}

void TsGrid::SetSelectionColors(const QColor &background, const QColor &text)
{
    m_selectionColor = background;
    m_selectionTextColor = text;
    QPalette p = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, background);
        p.setColor(group, QPalette::HighlightedText, text);
    }
    setPalette(p);
}

void TsGrid::SetCurrentCell(int col, int row)
{
    if (InRange(col, row))
        setCurrentCell(row - 1, col - 1);
}

void TsGrid::SetCurrentRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    int col = currentColumn();
    if (col < 0 || isColumnHidden(col)) {
        col = 0;
        while (col < columnCount() - 1 && isColumnHidden(col))
            ++col;
    }
    setCurrentCell(row - 1, col);
    if (m_mode == gmListBox)
        selectRow(row - 1);
}

void TsGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableWidget::currentChanged(current, previous);
    if (m_mode == gmListBox && current.isValid() && !selectionModel()->isRowSelected(current.row(), {}))
        selectRow(current.row());
    if (current.row() != previous.row() && OnRowChanged)
        RunReported([&] { OnRowChanged(previous.row() + 1, current.row() + 1); });
}

// ---- editing --------------------------------------------------------------------------------

int TsGrid::ShownRowNear(int row) const
{
    row = qBound(1, row, qMax(1, Rows()));
    for (int r = row; r <= Rows(); ++r)
        if (RowVisible(r))
            return r;
    for (int r = row - 1; r >= 1; --r)
        if (RowVisible(r))
            return r;
    return 0;
}

bool TsGrid::Editing() const
{
    return m_editor != nullptr;
}

QString TsGrid::EditText() const
{
    return m_editor ? TsGridDelegate::EditorText(m_editor) : QString();
}

void TsGrid::SetEditText(const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(m_editor)) {
        const int pos = line->cursorPosition();
        FitMaxLength(line, m_cols[m_editCol - 1].maxLength, int(text.size()));
        line->setText(text);
        line->setCursorPosition(qMin(pos, int(text.size())));
    }
}

bool TsGrid::StartEdit(int col, int row)
{
    if (!InRange(col, row))
        return false;
    SetCurrentCell(col, row);
    return BeginEdit(model()->index(row - 1, col - 1), AllEditTriggers, nullptr);
}

void TsGrid::EndEdit()
{
    if (QWidget *editor = m_editor) {
        commitData(editor);
        FinishEdit(editor, QAbstractItemDelegate::NoHint);
    }
}

void TsGrid::CancelEdit()
{
    if (QWidget *editor = m_editor)
        FinishEdit(editor, QAbstractItemDelegate::RevertModelCache);
}

// Qt opens and closes editors on the grower's clicks and keys; the window's handlers then run
// inside the error report. Called from the window's own code (StartEdit, EndEdit, CancelEdit),
// they leave an error to that code.
bool TsGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    bool opened = false;
    RunReported([&] { opened = BeginEdit(index, trigger, event); });
    return opened;
}

void TsGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    RunReported([&] { FinishEdit(editor, hint); });
}

bool TsGrid::BeginEdit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!index.isValid())
        return QTableWidget::edit(index, trigger, event);
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const bool editable = m_mode == gmEdit && !m_readOnly && !CellReadOnly(col, row);
    if (CellControlType(col, row) == ctCheckBox)
        // Ticks change through the delegate's handling of the click or key; no editor opens.
        return editable && event ? QTableWidget::edit(index, NoEditTriggers, event) : false;
    if (m_editor && m_editCol == col && m_editRow == row)
        return QTableWidget::edit(index, trigger, event);
    const bool opens = trigger == AllEditTriggers || (trigger & editTriggers());
    if (!opens)
        return QTableWidget::edit(index, trigger, event);
    if (!editable)
        return false;
    if (m_editor)
        EndEdit();
    bool cancel = false;
    if (OnStartCellEdit)
        OnStartCellEdit(col, row, cancel);
    if (cancel)
        return false;
    m_editOldText = Cell(col, row);
    return QTableWidget::edit(index, trigger, event);
}

void TsGrid::EditorCreated(QWidget *editor, int col, int row)
{
    m_editor = editor;
    m_editCol = col;
    m_editRow = row;
}

void TsGrid::EditorDestroyed(QWidget *editor)
{
    if (editor == m_editor)
        m_editor = nullptr;
}

void TsGrid::EditorTextChanged(const QString &)
{
    if (OnCellEdit && m_editor)
        RunReported([&] { OnCellEdit(m_editCol, m_editRow, true); });
}

bool TsGrid::FilterKey(QKeyEvent *event)
{
    if (!OnKeyDown)
        return false;
    int key = event->key();
    // A handler that failed ends the key's handling.
    if (!RunReported([&] { OnKeyDown(key, event->modifiers()); }))
        return true;
    return key == 0;
}

void TsGrid::commitData(QWidget *editor)
{
    if (editor != m_editor) {
        QTableWidget::commitData(editor);
        return;
    }
    // A combo whose list was closed without a pick leaves the cell as it was.
    if (qobject_cast<QComboBox *>(editor) && !editor->property(kPickedProperty).toBool())
        return;
    ++m_updating;
    QTableWidget::commitData(editor);
    --m_updating;
    editor->setProperty("tsGridCommitted", true);
}

void TsGrid::FinishEdit(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool ours = editor == m_editor;
    const bool committed = ours && editor->property("tsGridCommitted").toBool();
    const bool picked = ours && editor->property(kPickedProperty).toBool();
    const bool combo = ours && qobject_cast<QComboBox *>(editor);
    const int col = m_editCol;
    const int row = m_editRow;
    // Tab moves to the next cell only after this edit has been heard of, so that the next cell's
    // start of edit never comes before this cell's end.
    const bool move = hint == QAbstractItemDelegate::EditNextItem
                      || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableWidget::closeEditor(editor, move ? QAbstractItemDelegate::NoHint : hint);
    // The window hears of the edit only once the editor is gone, so that whatever it does to the
    // grid (new rows, other cells) cannot pull the editor away from under the grower's typing.
    if (committed) {
        if (picked && OnComboRollUp)
            OnComboRollUp(col, row);
        bool cancel = false;
        if (OnEndCellEdit)
            OnEndCellEdit(col, row, cancel);
        if (cancel)
            SetCell(col, row, m_editOldText);
    } else if (ours && OnDropCellEdit) {
        OnDropCellEdit(col, row);
    }
    if (combo && OnComboCloseUp)
        OnComboCloseUp(col, row);
    if (move)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void TsGrid::SetTabKeys(TsTabKeys keys)
{
    m_tabKeys = keys;
    setTabKeyNavigation(keys == tkCells);
}

bool TsGrid::TakesEdits(int col, int row) const
{
    return InRange(col, row) && m_mode == gmEdit && !m_readOnly && ColVisible(col) && RowVisible(row)
           && !CellReadOnly(col, row);
}

QPoint TsGrid::EditableCellAfter(int col, int row, bool forward) const
{
    const int cols = Cols();
    const int cells = Rows() * cols;
    // Cells counted in reading order from 0; no current cell stands before the first one (or,
    // going back, after the last one).
    int at = InRange(col, row) ? (row - 1) * cols + col - 1 : (forward ? -1 : cells);
    for (at += forward ? 1 : -1; at >= 0 && at < cells; at += forward ? 1 : -1) {
        const int c = at % cols + 1;
        const int r = at / cols + 1;
        if (TakesEdits(c, r))
            return QPoint(c, r);
    }
    return QPoint();
}

bool TsGrid::StepToEditableCell(bool forward)
{
    const QPoint to = EditableCellAfter(CurrentCol(), CurrentRow(), forward);
    if (to.isNull())
        return false;
    SetCurrentCell(to.x(), to.y());
    return true;
}

bool TsGrid::focusNextPrevChild(bool next)
{
    // A list whose rows are picked is not walked cell by cell.
    if (m_mode == gmListBox)
        return QWidget::focusNextPrevChild(next);
    switch (m_tabKeys) {
    case tkCells: {
        // Qt's own Tab starts again at the first cell after the last one and never lets the
        // keyboard go: past the last cell (or before the first) it goes on to the next control.
        const QModelIndex from = currentIndex();
        if (!isVisible() || !isEnabled() || !from.isValid())
            break;
        const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        const auto place = [](const QModelIndex &index) { return qMakePair(index.row(), index.column()); };
        if (!to.isValid() || (next ? place(to) <= place(from) : place(to) >= place(from)))
            return QWidget::focusNextPrevChild(next);
        break;
    }
    case tkEditableCells:
        // Qt asks a grid that is being hidden or disabled to give the keyboard away: it goes.
        if (isVisible() && isEnabled() && StepToEditableCell(next))
            return true;
        return QWidget::focusNextPrevChild(next);
    case tkLeaveGrid:
        return QWidget::focusNextPrevChild(next);
    }
    return QTableWidget::focusNextPrevChild(next);
}

void TsGrid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    const bool forward = event->reason() == Qt::TabFocusReason;
    if (m_tabKeys == tkCells || (!forward && event->reason() != Qt::BacktabFocusReason))
        return;
    // Entered from the keyboard: the grower types at once, into a cell that takes it. A grid
    // walked cell by cell is walked from its first cell (or, backwards, from its last).
    if (m_tabKeys == tkLeaveGrid && TakesEdits(CurrentCol(), CurrentRow()))
        return;
    const QPoint to = EditableCellAfter(0, 0, forward);
    if (!to.isNull())
        SetCurrentCell(to.x(), to.y());
}

bool TsGrid::EditorEnter(QWidget *editor, QKeyEvent *event)
{
    if (m_tabKeys != tkEditableCells || editor != m_editor
        || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    // A text that the column's mask does not take yet is left to the editor, as Tab leaves it.
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || !line->hasAcceptableInput())
        return false;
    RunReported([&] {
        EndEdit();
        StepToEditableCell(true);
    });
    return true;
}

bool TsGrid::OpenDropDown()
{
    const int col = CurrentCol();
    const int row = CurrentRow();
    if (m_editor || CellControlType(col, row) != ctCombo || !TakesEdits(col, row))
        return false;
    edit(currentIndex(), AllEditTriggers, nullptr);
    return true;
}

bool TsGrid::RequestContextMenu()
{
    if (contextMenuPolicy() != Qt::CustomContextMenu)
        return false;
    // Under the current cell, where the mouse would have been.
    const QRect cell = visualRect(currentIndex());
    const QPoint at = cell.isValid() ? QPoint(cell.left() + cell.width() / 2, cell.bottom())
                                     : QPoint(0, 0);
    emit customContextMenuRequested(at);
    // Opened from the keyboard, the menu starts at its first item, so that Enter takes it at once
    // and the arrows move from there.
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()); menu && !menu->activeAction()) {
        for (QAction *action : menu->actions())
            if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
                menu->setActiveAction(action);
                break;
            }
    }
    return true;
}

bool TsGrid::event(QEvent *event)
{
    // The window system may turn the menu key into a request for the pop-up menu of its own,
    // which the grid never hears of as a key: the menu opens as from the key.
    if (event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard
        && RequestContextMenu()) {
        event->accept();
        return true;
    }
    return QTableWidget::event(event);
}

void TsGrid::keyPressEvent(QKeyEvent *event)
{
    if (FilterKey(event)) {
        event->accept();
        return;
    }
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    bool taken = false;
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        taken = RequestContextMenu();
    } else if (key == Qt::Key_F4 || (key == Qt::Key_Down && modifiers == Qt::AltModifier)) {
        // The keys that open a drop-down list everywhere.
        taken = OpenDropDown();
    } else if (key == Qt::Key_Space && modifiers == Qt::NoModifier && OnClickCell && !m_editor
               && m_mode == gmEdit && InRange(CurrentCol(), CurrentRow())
               && CellControlType(CurrentCol(), CurrentRow()) != ctCheckBox) {
        ClickCell(CurrentCol(), CurrentRow());
        taken = true;
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_tabKeys == tkEditableCells
               && modifiers == Qt::NoModifier) {
        RunReported([&] {
            if (!OpenDropDown())
                StepToEditableCell(true);
        });
        taken = true;
    }
    if (taken) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TsGrid::mousePressEvent(QMouseEvent *event)
{
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    ClickCell(index.column() + 1, index.row() + 1);
}

void TsGrid::ClickCell(int col, int row)
{
    if (OnClickCell && !RunReported([&] { OnClickCell(col, row); }))
        return;
    // A click into an editable cell starts typing there, as growers expect of a table.
    if (m_mode == gmEdit && InRange(col, row) && CellControlType(col, row) != ctCheckBox
        && !CellReadOnly(col, row) && !(m_editor && m_editCol == col && m_editRow == row))
        edit(model()->index(row - 1, col - 1), AllEditTriggers, nullptr);
}

void TsGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && OnDblClickCell)
        RunReported([&] { OnDblClickCell(index.column() + 1, index.row() + 1); });
}
