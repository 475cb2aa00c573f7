#include "refdata/TablesForm.h"

#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

#include "frame/DesignWidgets.h"
#include "frame/Elements.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/SharedUtils.h"
#include "platform/NumText.h"
#include "frame/Pictures.h"
#include "frame/Statements.h"

TTablesFrm *TablesFrm = nullptr;

namespace {

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kInfoBk(0xFF, 0xFF, 0xE1);            // clInfoBk
const QColor kInactiveCaptionText(0xD7, 0xE4, 0xF2); // clInactiveCaptionText
const unsigned int kHeadingColor = 6422724;         // red C4, green 00, blue 62
const unsigned int kCultureListColor = 15663086;    // red EE, green FF, blue EE
constexpr int kStatusTime = 3000;                   // ms a status message stays
constexpr int kRowsInView = 9;
// The design of a page: the grid at its left, the buttons' column beside it.
constexpr int kPageMargin = 5; // around the page control, and under a page's status line
constexpr int kGridLeft = 16;
constexpr int kGridHeight = 197;
constexpr int kStatusHeight = 21; // at least
constexpr int kGap = 6;
constexpr int kButtonWidth = 133; // at least

// One column of a grid: heading, its colour (invalid: the grid's), width and length limit.
struct ColumnSpec {
    const char *heading;
    QColor color;
    int width;
    int maxLength;
};

// The grid's rows as the checks and the commit read them.
class TGridRows : public TPageRows
{
public:
    TGridRows(const TsGrid &grid, const QStringList &versions) : grid_(grid), versions_(versions)
    {
    }
    int Rows() const override { return grid_.Rows(); }
    QString Cell(int col, int row) const override { return grid_.Cell(col, row); }
    bool RowShown(int row) const override { return grid_.RowVisible(row); }
    QString RowVersion(int row) const override { return versions_.value(row - 1); }
    // The key the row was read with, of the line picked since, or put back by an undo.
    QString CultureKey(int row) const override { return grid_.CellKey(2, row); }

private:
    const TsGrid &grid_;
    const QStringList &versions_;
};

// How many of the rows 1..last are shown: for the last row, the number the grower sees it under.
int ShownRows(const TsGrid &grid, int last)
{
    int shown = 0;
    for (int r = 1; r <= last; ++r)
        if (grid.RowVisible(r))
            ++shown;
    return shown;
}

} // namespace

TTablesFrm::TTablesFrm() : TDialogForm(QStringLiteral("TablesFrm"))
{
    setWindowTitle(QStringLiteral("Таблицы"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->move(5, 5);
    PageControl->tabBar()->setFont(PixelFont("Times New Roman", 19));
    // Tabs as low as the pages' layout needs: the status line under each grid must fit.
    PageControl->setStyleSheet(QStringLiteral(
        "QTabBar::tab { height: 26px; padding: 0 10px; margin-right: 2px; background: #dfe8f3;"
        " border: 1px solid #9aa9bd; border-bottom: none; border-top-left-radius: 4px;"
        " border-top-right-radius: 4px; }"
        "QTabBar::tab:selected { background: #fffbe8; }"));
    const QIcon tabIcon(RenderPicture(QStringLiteral(":/pictures/tbl_paste.svg"), 16));

    const struct {
        const char *name;
        const char *caption;
        QWidget **page;
    } pages[] = {{"TabLevels", " Уровни Макроэлементов", &TabLevels},
                 {"TabAnalys", " Анализы воды", &TabAnalys},
                 {"TabMicro", " Уровни Микроэлементов", &TabMicro}};
    for (const auto &p : pages) {
        *p.page = new QWidget(PageControl);
        (*p.page)->setObjectName(QLatin1String(p.name));
        PageControl->addTab(*p.page, tabIcon, QString::fromUtf8(p.caption));
    }

    tl_Grid = new TsGrid(TabLevels);
    ta_Grid = new TsGrid(TabAnalys);
    tm_Grid = new TsGrid(TabMicro);
    tl_Grid->setObjectName(QStringLiteral("tl_Grid"));
    ta_Grid->setObjectName(QStringLiteral("ta_Grid"));
    tm_Grid->setObjectName(QStringLiteral("tm_Grid"));
    t_blabel = new QLabel(TabLevels);
    t_blabel2 = new QLabel(TabAnalys);
    t_blabel3 = new QLabel(TabMicro);
    t_blabel->setObjectName(QStringLiteral("t_blabel"));
    t_blabel2->setObjectName(QStringLiteral("t_blabel2"));
    t_blabel3->setObjectName(QStringLiteral("t_blabel3"));
    tl_Image = new QLabel(TabLevels);
    ta_image = new QLabel(TabAnalys);
    tm_image = new QLabel(TabMicro);
    tl_Image->setObjectName(QStringLiteral("tl_Image"));
    ta_image->setObjectName(QStringLiteral("ta_image"));
    tm_image->setObjectName(QStringLiteral("tm_image"));

    // Tab reaches the buttons, a click leaves the keyboard in the grid; Enter typed in the grid
    // presses none of them.
    const TLook buttonLook = TLook()
                                 .Font(PixelFont("Arial", 13, true, true))
                                 .CaptionLeft(6)
                                 .NoAutoDefault()
                                 .TabFocusOnly();
    auto button = [&](QWidget *page, const QString &name, const char *caption, const char *hint,
                      const char *picture, int top) {
        return DesignButton(page, name, QString::fromUtf8(caption), QString::fromUtf8(hint),
                            QString::fromUtf8(picture), QRect(0, top, kButtonWidth, 27),
                            buttonLook);
    };
    const struct {
        QWidget *page;
        const char *prefix;
        QPushButton **New, **Del, **Commit, **Cancel, **CancelAll, **Paste, **Close;
    } sets[] = {
        {TabLevels, "tl_", &tl_ButNew, &tl_ButDel, &tl_ButCommit, &tl_ButCancel, &tl_ButCancelAll,
         &tl_ButPaste, &tl_ButClose},
        {TabAnalys, "ta_", &ta_ButNew, &ta_ButDel, &ta_ButCommit, &ta_ButCancel, &ta_ButCancelAll,
         &ta_ButPaste, &ta_ButClose},
        {TabMicro, "tm_", &tm_ButNew, &tm_ButDel, &tm_ButCommit, &tm_ButCancel, &tm_ButCancelAll,
         &tm_ButPaste, &tm_ButClose}};
    for (const auto &s : sets) {
        const QString prefix = QLatin1String(s.prefix);
        *s.New = button(s.page, prefix + "ButNew", "Добавить", "Добавить запись",
                        ":/pictures/tbl_add.svg", 16);
        *s.Del = button(s.page, prefix + "ButDel", "Удалить", "Удалить запись",
                        ":/pictures/tbl_delete.svg", 42);
        *s.Commit = button(s.page, prefix + "ButCommit", "Подтвердить", "Подтвердить изменения",
                           ":/pictures/ok.svg", 68);
        *s.Cancel = button(s.page, prefix + "ButCancel", "Отменить",
                           "Отменить последнее изменение", ":/pictures/tbl_undo.svg", 94);
        *s.CancelAll = button(s.page, prefix + "ButCancelAll", "Отменить все",
                              "Отменить все изменения", ":/pictures/tbl_undo_all.svg", 120);
        *s.Paste = button(s.page, prefix + "ButPaste", "&Вставить", "Вставить уровень в расчет",
                          ":/pictures/tbl_paste.svg", 160);
        *s.Close = button(s.page, prefix + "ButClose", "&Отмена", "Закрыть окно",
                          ":/pictures/cancel.svg", 186);
        connect(*s.New, &QPushButton::clicked, this, ReportedCommand([this] { OnAdd(); }));
        connect(*s.Del, &QPushButton::clicked, this, ReportedCommand([this] { OnDelete(); }));
        connect(*s.Cancel, &QPushButton::clicked, this, ReportedCommand([this] { OnCancel(); }));
        connect(*s.CancelAll, &QPushButton::clicked, this,
                ReportedCommand([this] { OnAllCancel(); }));
        connect(*s.Close, &QPushButton::clicked, this, ReportedCommand([this] { OnButClose(); }));
    }
    connect(tl_ButCommit, &QPushButton::clicked, this,
            ReportedCommand([this] { OnLevelCommit(); }));
    connect(ta_ButCommit, &QPushButton::clicked, this,
            ReportedCommand([this] { OnWaterCommit(); }));
    connect(tm_ButCommit, &QPushButton::clicked, this,
            ReportedCommand([this] { OnMicroCommit(); }));
    connect(tl_ButPaste, &QPushButton::clicked, this,
            ReportedCommand([this] { OnButPasteLevel(); }));
    connect(ta_ButPaste, &QPushButton::clicked, this,
            ReportedCommand([this] { OnButPasteWater(); }));
    connect(tm_ButPaste, &QPushButton::clicked, this,
            ReportedCommand([this] { OnButPasteMicro(); }));

    // An edit left open on the page the grower leaves is completed there, not lost.
    connect(PageControl, &QTabWidget::currentChanged, this,
            ReportedCommand([this] { EndEdits(); }));

    t_timer = new QTimer(this);
    t_timer->setObjectName(QStringLiteral("t_timer"));
    t_timer->setInterval(kStatusTime);
    connect(t_timer, &QTimer::timeout, this, [this] { OnTimer(); });

    // The buttons' column is as wide as its widest caption needs.
    buttonWidth_ = kButtonWidth;
    for (TTablePage page : {tpLevels, tpWater, tpMicro}) {
        const PageButtons b = Buttons(page);
        for (QPushButton *button : {b.New, b.Del, b.Commit, b.Cancel, b.CancelAll, b.Paste, b.Close})
            buttonWidth_ = std::max(buttonWidth_, button->sizeHint().width());
    }

    BuildPage(tpLevels);
    BuildPage(tpWater);
    BuildPage(tpMicro);
    FitToWidth(DesignWidth());
}

int TTablesFrm::DesignWidth() const
{
    // From the columns as designed, not as they stand: a window narrowed once for a small screen
    // opens whole again where the screen allows.
    int grid = 0;
    for (TTablePage p : {tpLevels, tpWater, tpMicro}) {
        const TsGrid *g = p == tpLevels ? tl_Grid : p == tpWater ? ta_Grid : tm_Grid;
        int columns = 0;
        for (int c = 1; c <= g->Cols(); ++c)
            if (g->ColVisible(c))
                columns += designWidths_[p].value(c - 1, g->columnWidth(c - 1));
        grid = std::max(grid, columns + 2 * g->frameWidth()
                                  + g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g));
    }
    return PageWidthFor(grid) + 2 * kPageMargin;
}

int TTablesFrm::PageWidthFor(int gridWidth) const
{
    return kGridLeft + gridWidth + kGap + buttonWidth_ + kGridLeft
           + 2 * PageControl->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr,
                                                   PageControl);
}

void TTablesFrm::FitToWidth(int available)
{
    // A page holds its grid with the status line under it, as high as the line's font needs;
    // the page control is as high as its tabs and such a page, the window as the page control.
    const int status = std::max(kStatusHeight, QFontMetrics(t_blabel->font()).height());
    const int pageHeight = kGridLeft + kGridHeight - 2 + status + kPageMargin;
    for (QWidget *page : {TabLevels, TabAnalys, TabMicro})
        page->setMinimumHeight(pageHeight);
    const int control = PageControl->minimumSizeHint().height();
    // The columns as designed (the names as wide as a name), before the design width is taken
    // from them.
    for (TTablePage p : {tpLevels, tpWater, tpMicro})
        for (int c = 2; c <= designWidths_[p].size(); ++c)
            PageGrid(p)->SetColWidth(c, designWidths_[p].at(c - 1));
    setFixedSize(std::min(available, DesignWidth()), control + 2 * kPageMargin);
    const int page = width() - 2 * kPageMargin;
    PageControl->resize(page, control);
    // The grids give up what the window lacks; the buttons stay in view.
    const int grid = page - PageWidthFor(0);
    for (TTablePage p : {tpLevels, tpWater, tpMicro}) {
        TsGrid *g = PageGrid(p);
        g->setGeometry(kGridLeft, kGridLeft, grid, kGridHeight);
        // A grid whose columns take less than its width widens its name column to fill it, so
        // that no heading band runs on past the last column.
        const int name = g->columnWidth(2);
        g->SetColWidth(3, std::max(name, g->CellsRoom() - (g->ColsWidth() - name)));
        // A window narrower than that takes the room from the names (the culture's and the
        // level's or analysis's, down to their headings), so that every column stays in view: a
        // name cut shows whole in its tool tip.
        QHash<int, int> names;
        for (int c : {2, 3})
            if (g->ColControlType(c) == ctText || g->ColControlType(c) == ctCombo)
                names.insert(c, g->ColWidthForHeading(c));
        if (!g->FitColsToRoom(names)) {
            // Narrower still, the values' columns give up what they have beyond their heading
            // and a value of six characters (a longer one shows cut, whole in its tool tip).
            QHash<int, int> values;
            const int value = g->ColWidthForText(g->font(), QStringLiteral("000,00"));
            for (int c = 4; c <= g->Cols(); ++c)
                values.insert(c, std::max(value, g->ColWidthForHeading(c)));
            g->FitColsToRoom(values);
        }
        StatusLabel(p)->setGeometry(kGridLeft, kGridLeft + kGridHeight - 2, grid, status);
        const int x = kGridLeft + grid + kGap;
        const PageButtons b = Buttons(p);
        for (QPushButton *button : {b.New, b.Del, b.Commit, b.Cancel, b.CancelAll, b.Paste, b.Close})
            button->setGeometry(x, button->y(), buttonWidth_, button->height());
        QLabel *image = p == tpLevels ? tl_Image : p == tpWater ? ta_image : tm_image;
        image->move(x + (buttonWidth_ - image->width()) / 2, image->y());
    }
}

void TTablesFrm::BuildPage(TTablePage page)
{
    TsGrid *grid = PageGrid(page);
    QLabel *label = StatusLabel(page);
    label->setGeometry(kGridLeft, kGridLeft + kGridHeight - 2, 750, 21);
    label->setFont(PixelFont("Times New Roman", 19));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);

    QLabel *image = page == tpLevels ? tl_Image : page == tpWater ? ta_image : tm_image;
    image->setGeometry(0, 81, 132, 132);
    image->setPixmap(RenderPicture(page == tpLevels  ? QStringLiteral(":/pictures/tbl_levels.svg")
                                   : page == tpWater ? QStringLiteral(":/pictures/tbl_water.svg")
                                                     : QStringLiteral(":/pictures/tbl_micro.svg"),
                                   132));
    image->setVisible(false);

    const QColor heading = page == tpMicro ? kTeal : ColorFromWin(kHeadingColor);
    // The element columns from `first` on, one of each width, headed by the element's symbol in
    // its colour.
    const auto elements = [](int first, const QList<int> &widths) {
        QList<ColumnSpec> specs;
        for (int e = first; e < first + widths.size(); ++e)
            specs.append({kElements[e].symbol, ColorFromWin(kElements[e].headingColor),
                          widths.at(e - first), kTypedNumberLength});
        return specs;
    };
    QList<ColumnSpec> columns;
    if (page == tpLevels) {
        columns = QList<ColumnSpec>{{"", QColor(), 38, 0}, {"Культура", kNavy, 96, 0},
                                    {"Название уровня", kNavy, 147, Sql::kLongNameWidth}}
                  + elements(1, QList<int>(kMacroCount, 59));
    } else if (page == tpMicro) {
        columns = QList<ColumnSpec>{{"", QColor(), 40, 0}, {"Культура", kNavy, 96, 0},
                                    {"Название уровня", kNavy, 147, Sql::kLongNameWidth}}
                  + elements(kFirstMicro, {79, 79, 79, 78, 78, 79});
    } else {
        columns = QList<ColumnSpec>{{"", QColor(), 59, 0}, {"Дата", kNavy, 90, 0},
                                    {"Название", kNavy, 113, Sql::kLongNameWidth},
                                    {"EC", kNavy, 40, kTypedNumberLength}}
                  + elements(1, QList<int>(kMacroCount, 59));
    }

    grid->setGeometry(kGridLeft, kGridLeft, 750, kGridHeight);
    // One stop of Tab, which goes on to the buttons at once; the arrows walk the rows.
    grid->SetTabKeys(tkLeaveGrid);
    grid->setFont(PixelFont("Arial", 12));
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->SetCols(columns.size());
    grid->SetHeadingOn(true);
    grid->SetHeadingHeight(22);
    grid->SetHeadingColor(kInfoBk);
    grid->SetDefaultRowHeight(19);
    grid->SetDefaultAlignment(Qt::AlignCenter);
    const QFont headingFont = PixelFont("Times New Roman", 16, true);
    for (int c = 1; c <= columns.size(); ++c) {
        const ColumnSpec &spec = columns[c - 1];
        const QString text = QString::fromUtf8(spec.heading);
        grid->SetHeading(c, text);
        // Where the platform's stand-in for the heading font is wider, its condensed face keeps
        // the heading within the column.
        QFont font = headingFont;
        if (QFontMetrics(font).horizontalAdvance(text) > spec.width - 6)
            font.setStretch(QFont::Condensed);
        grid->SetHeadingFont(c, font);
        grid->SetHeadingTextColor(c, spec.color.isValid() ? spec.color : heading);
        grid->SetColWidth(c, spec.width);
        if (spec.maxLength > 0)
            grid->SetColMaxLength(c, spec.maxLength);
    }
    // Cultures and the names of levels and analyses show whole, however long the table lets
    // them be.
    if (page != tpWater)
        grid->SetColWidthForName(2, Sql::kNameWidth);
    grid->SetColWidthForName(3, Sql::kLongNameWidth);
    for (int c = 1; c <= columns.size(); ++c)
        designWidths_[page] << grid->columnWidth(c - 1);
    grid->SetColVisible(1, false);
    grid->SetColReadOnly(1, true);
    if (page == tpLevels)
        grid->SetColReadOnly(4, true); // HCO3 of a target level is not set by hand
    if (page == tpWater) {
        grid->SetColControlType(2, ctDate);
    } else {
        grid->SetColControlType(2, ctCombo);
        grid->OnComboInit = [this](int, int, TsComboList &list) { OnComboInit(list); };
        grid->OnComboDropDown = [this](int, int, TsComboList &list) { OnComboInit(list); };
    }
    grid->SetSelectionColors(kInactiveCaptionText, Qt::black);

    // An edit belongs to its own grid's page, whichever page is shown when it ends.
    grid->OnStartCellEdit = [this, grid](int col, int row, bool &) {
        OnCellToChange(grid, col, row);
    };
    grid->OnEndCellEdit = [this, grid](int col, int row, bool &) {
        CellInGridChanged(grid, col, row);
    };
    grid->OnDblClickCell = [this, grid, page](int, int row) {
        if (grid->GridMode() == gmListBox && row == grid->CurrentRow())
            PastePage(page);
    };
    grid->OnKeyDown = [this, grid, page](int &key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid->GridMode() == gmListBox) {
            key = 0;
            PastePage(page);
        }
    };
}

void TTablesFrm::SetDatabase(TDataSet &ds, TQuery &q, TDataSet &cultures)
{
    ds_ = &ds;
    q_ = &q;
    cultures_ = &cultures;
}

// ---- pages ------------------------------------------------------------------------------------

TsGrid *TTablesFrm::PageGrid(TTablePage page)
{
    return page == tpLevels ? tl_Grid : page == tpWater ? ta_Grid : tm_Grid;
}

TDBWork &TTablesFrm::PageWork(TTablePage page)
{
    return page == tpLevels ? LevelWork : page == tpWater ? WaterWork : MicroWork;
}

TTablePage TTablesFrm::CurrentPage() const
{
    const int index = PageControl->currentIndex();
    return index == 0 ? tpLevels : index == 1 ? tpWater : tpMicro;
}

TsGrid *TTablesFrm::CurrentPageGrid()
{
    return PageGrid(CurrentPage());
}

TTablePage TTablesFrm::PageOf(const TsGrid *grid) const
{
    return grid == tl_Grid ? tpLevels : grid == ta_Grid ? tpWater : tpMicro;
}

TTablesFrm::PageButtons TTablesFrm::Buttons(TTablePage page)
{
    if (page == tpLevels)
        return {tl_ButNew, tl_ButDel, tl_ButCommit, tl_ButCancel, tl_ButCancelAll, tl_ButPaste,
                tl_ButClose};
    if (page == tpWater)
        return {ta_ButNew, ta_ButDel, ta_ButCommit, ta_ButCancel, ta_ButCancelAll, ta_ButPaste,
                ta_ButClose};
    return {tm_ButNew, tm_ButDel, tm_ButCommit, tm_ButCancel, tm_ButCancelAll, tm_ButPaste,
            tm_ButClose};
}

QLabel *TTablesFrm::StatusLabel(TTablePage page)
{
    return page == tpLevels ? t_blabel : page == tpWater ? t_blabel2 : t_blabel3;
}

void TTablesFrm::KeepKeyboardOnPage(TTablePage page, std::initializer_list<QPushButton *> disabled)
{
    // Disabled by its own command, a button would hand the keyboard on to the next one, "Вставить",
    // which the grower's next Enter would press: the keyboard goes back to the page's grid.
    for (QPushButton *button : disabled)
        if (button->hasFocus()) {
            PageGrid(page)->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void TTablesFrm::SetChangeButtons(TTablePage page, bool enabled)
{
    const PageButtons b = Buttons(page);
    if (!enabled)
        KeepKeyboardOnPage(page, {b.Commit, b.Cancel, b.CancelAll});
    b.Commit->setEnabled(enabled);
    b.Cancel->setEnabled(enabled);
    b.CancelAll->setEnabled(enabled);
}

void TTablesFrm::SetRowButtons(TTablePage page, bool enabled)
{
    const PageButtons b = Buttons(page);
    if (!enabled)
        KeepKeyboardOnPage(page, {b.Del, b.Paste});
    b.Del->setEnabled(enabled);
    b.Paste->setEnabled(enabled);
}

// ---- loading ----------------------------------------------------------------------------------

void TTablesFrm::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    // Each showing starts from the database. Focus coming back from a message box this window
    // opened does not reload: the grower's pending changes stay for mending.
    RunReported([this] { OnActivateTablesForm(); });
}

void TTablesFrm::OnActivateTablesForm()
{
    LoadTables();
    t_timer->stop();
    if (cultures_)
        cultures_->Open();
}

void TTablesFrm::LoadTables()
{
    // A page the grower cannot reach (picking from another one) is not read: a long table
    // would cost its time and memory for nothing.
    for (TTablePage page : {tpLevels, tpMicro, tpWater}) {
        if (PageControl->isTabVisible(page))
            LoadGrid(PageGrid(page));
        else
            FreePage(page);
    }
    for (TTablePage page : {tpLevels, tpWater, tpMicro}) {
        PageWork(page) = TDBWork();
        PageWork(page).InitList();
        SetChangeButtons(page, false);
        SetRowButtons(page, PageGrid(page)->Rows() > 0);
        fieldNames_[page].clear();
    }
    Preselect();
}

void TTablesFrm::Preselect()
{
    const bool levels = PageControl->isTabVisible(tpLevels);
    const bool water = PageControl->isTabVisible(tpWater);
    const bool micro = PageControl->isTabVisible(tpMicro);
    auto select = [](TsGrid *grid, int row) {
        grid->clearSelection();
        if (grid->Rows() > 0)
            grid->SetCurrentRow(qBound(1, row, grid->Rows()));
    };
    if (!water && !micro)
        select(tl_Grid, FindCultureRow ? FindCultureRow(*tl_Grid) : 1);
    else if (!levels && !water)
        select(tm_Grid, FindCultureRow ? FindCultureRow(*tm_Grid) : 1);
    else if (!levels && !micro)
        select(ta_Grid, ta_Grid->Rows());
    else
        for (TsGrid *grid : {tl_Grid, ta_Grid, tm_Grid})
            select(grid, 1);
    // The picked row shows in the list colours; the cell being edited in silver.
    for (TsGrid *grid : {tl_Grid, tm_Grid}) {
        if (grid->GridMode() == gmListBox)
            grid->SetSelectionColors(kInactiveCaptionText, Qt::black);
        else
            grid->SetSelectionColors(kSilver, kMaroon);
    }
}

void TTablesFrm::LoadGrid(TsGrid *Grid)
{
    if (!ds_)
        return;
    const TTablePage page = PageOf(Grid);
    if (page == tpLevels)
        Sql::SelectLevelRows(*ds_);
    else if (page == tpMicro)
        Sql::SelectMicroRows(*ds_);
    else
        Sql::SelectWaterRows(*ds_);
    ds_->Open();
    // Column c of the grid holds field c of the select; the row's version, last, stays out.
    Grid->FillRows(ds_->Records());
    QStringList &versions = versions_[page];
    versions.clear();
    versions.reserve(ds_->RecordCount());
    for (const QStringList &record : ds_->Records())
        versions.append(RecordVersion(record));
    // Each row's culture cell with the key of its culture, which tells apart two cultures of one
    // name: the drop-down opens on that culture's line, and the row is stored under it.
    if (page != tpWater) {
        QStringList cultureKeys;
        cultureKeys.reserve(ds_->RecordCount());
        for (const QStringList &record : ds_->Records())
            cultureKeys.append(RecordCultureKey(record));
        Grid->SetColKeys(2, cultureKeys);
    }
    ds_->Close();
}

void TTablesFrm::FreePage(TTablePage page)
{
    // The versions first: read with the rows, they lie among the cells' memory and would keep
    // it from going back.
    versions_[page] = QStringList();
    PageGrid(page)->FreeRows();
}

// ---- editing ----------------------------------------------------------------------------------

void TTablesFrm::OnCellToChange(TsGrid *Grid, int col, int row)
{
    const bool culture = col == 2 && PageOf(Grid) != tpWater;
    PageWork(PageOf(Grid)).SetOldValue(Grid->Cell(col, row),
                                       culture ? Grid->CellKey(col, row) : QString());
}

void TTablesFrm::CellInGridChanged(TsGrid *Grid, int col, int row)
{
    const TTablePage page = PageOf(Grid);
    TDBWork &work = PageWork(page);
    const QString old = work.GetOldValue();
    // A name keeps no blanks around it: the grower cannot see them, and the database would not
    // tell a trailing one apart. A line break stays, for the commit to refuse.
    if (col == 3)
        Grid->SetCell(col, row, Sql::TrimName(Grid->Cell(col, row)));
    else if (col > 3)
        Grid->SetCell(col, row, RangeNumberText(Grid->Cell(col, row)));
    else if (col == 2 && page == tpWater && Grid->Cell(col, row) != old) {
        // A day that does not exist, or lies outside the calendar's years, is not taken: the
        // grower is told, and the cell keeps the date it had.
        const QString date = RecordDateText(Grid->Cell(col, row));
        Grid->SetCell(col, row, date.isEmpty() ? old : date);
        if (date.isEmpty()) {
            ShowFailure(page, TValidationFailure{ShownRows(*Grid, row), row,
                                                 QStringLiteral("InputCorrectDate")});
            return;
        }
    }
    const QString now = Grid->Cell(col, row);
    // A culture changes with its key: two cultures of one name are two cultures.
    const bool culture = col == 2 && page != tpWater;
    const QString oldKey = work.GetOldKey();
    const QString nowKey = culture ? Grid->CellKey(col, row) : QString();
    if (now == old && nowKey == oldKey)
        return;
    // The table's own name of the column at this position, as the database describes the
    // table's select; none of its rows is read.
    if (fieldNames_[page].isEmpty() && ds_) {
        if (page == tpLevels)
            Sql::SelectLevelColumns(*ds_);
        else if (page == tpMicro)
            Sql::SelectMicroColumns(*ds_);
        else
            Sql::SelectWaterColumns(*ds_);
        fieldNames_[page] = ds_->ColumnNames();
    }
    const bool stored = !Grid->Cell(1, row).isEmpty();
    work.AddChange(1, stored ? row : -row, fieldNames_[page].value(col - 1), col, old, now, oldKey);
    SetChangeButtons(page, true);
}

void TTablesFrm::EndEdits()
{
    for (TsGrid *grid : {tl_Grid, ta_Grid, tm_Grid})
        grid->EndEdit();
}

void TTablesFrm::OnComboInit(TsComboList &list)
{
    list.Clear();
    list.Background = ColorFromWin(kCultureListColor);
    list.VisibleRows = 5;
    if (!cultures_ || !cultures_->Active())
        return;
    const QStringList fields = cultures_->FieldNames();
    const int column = std::max(0, int(fields.indexOf(QStringLiteral("NAME_CULTURE"), 0)));
    const int key = int(fields.indexOf(QStringLiteral("ID_CULTURE"), 0));
    // Each culture with its key: a row is stored under the culture picked, even where two
    // cultures look alike.
    for (int r = 0; r < cultures_->RecordCount(); ++r)
        list.Add(cultures_->Value(r, column), QString(),
                 key >= 0 ? cultures_->Value(r, key) : QString());
}

void TTablesFrm::ScrollToEnd(TsGrid *grid)
{
    if (ShownRows(*grid, grid->Rows()) > kRowsInView)
        grid->scrollToBottom();
}

void TTablesFrm::OnAdd()
{
    OnTimer();
    const TTablePage page = CurrentPage();
    TsGrid *grid = PageGrid(page);
    grid->EndEdit();
    const int n = grid->Rows() + 1;
    grid->SetRows(n);
    grid->SetCurrentRow(n);
    SetChangeButtons(page, true);
    SetRowButtons(page, true);
    PageWork(page).AddChange(1, -n, QString(), 0, QString(), QString());
    ScrollToEnd(grid);
}

void TTablesFrm::OnDelete()
{
    OnTimer();
    const TTablePage page = CurrentPage();
    TsGrid *grid = PageGrid(page);
    grid->EndEdit();
    if (ShownRows(*grid, grid->Rows()) == 0)
        return;
    int row = 0;
    QModelIndexList selected = grid->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end());
    for (const QModelIndex &index : selected)
        if (grid->RowVisible(index.row() + 1)) {
            row = index.row() + 1;
            break;
        }
    if (row == 0)
        row = grid->CurrentRow();
    if (row < 1 || !grid->RowVisible(row))
        return;
    grid->SetRowVisible(row, false);
    const bool stored = !grid->Cell(1, row).isEmpty();
    PageWork(page).AddChange(0, stored ? row : -row, QString(), 0, QString(), QString());
    SetChangeButtons(page, true);
    // So that the hidden row is not deleted a second time.
    KeepCurrentRowShown(page, row);
}

void TTablesFrm::KeepCurrentRowShown(TTablePage page, int row)
{
    TsGrid *grid = PageGrid(page);
    const int shown = grid->ShownRowNear(row);
    SetRowButtons(page, shown > 0);
    if (shown > 0)
        grid->SetCurrentRow(shown);
}

void TTablesFrm::OnCancel()
{
    OnTimer();
    const TTablePage page = CurrentPage();
    TsGrid *grid = PageGrid(page);
    TDBWork &work = PageWork(page);
    // The buttons take no focus, so a cell may still be being typed: then only that typing is
    // undone, and the changes recorded before it stay.
    if (grid->Editing()) {
        grid->CancelEdit();
        return;
    }
    if (!work.IsEmpty())
        UndoLastChange(page, true);
    if (work.IsEmpty())
        SetChangeButtons(page, false);
}

void TTablesFrm::UndoLastChange(TTablePage page, bool keepCurrentRowShown)
{
    TsGrid *grid = PageGrid(page);
    TDBWork &work = PageWork(page);
    TDBWorkItem *item = work.LastItem();
    if (!item)
        return;
    const int row = std::abs(item->GridRow);
    if (item->ChangeKind == 0) {
        grid->SetRowVisible(row, true);
        SetRowButtons(page, true);
    } else if (item->GridCol == 0) {
        if (item->GridRow < 0) {
            grid->SetRowVisible(row, false);
            if (keepCurrentRowShown)
                KeepCurrentRowShown(page, row);
        }
    } else {
        grid->SetCell(item->GridCol, row, item->OldValue);
        if (item->GridCol == 2 && page != tpWater)
            grid->SetCellKey(2, row, item->OldKey);
    }
    work.DeleteItem(item);
}

void TTablesFrm::DropChanges()
{
    for (TTablePage page : {tpLevels, tpWater, tpMicro}) {
        PageGrid(page)->CancelEdit();
        // The current row stays where it is: an added row, hidden again, is no row to paste.
        while (!PageWork(page).IsEmpty())
            UndoLastChange(page, false);
        SetChangeButtons(page, false);
    }
}

void TTablesFrm::OnAllCancel()
{
    ReloadPage(CurrentPage());
}

void TTablesFrm::ReloadPage(TTablePage page)
{
    OnTimer();
    TsGrid *grid = PageGrid(page);
    grid->CancelEdit();
    grid->SetRows(0);
    LoadGrid(grid);
    PageWork(page).ClearList(0);
    PageWork(page).InitList();
    SetRowButtons(page, grid->Rows() > 0);
    SetChangeButtons(page, false);
    if (grid->Rows() > 0)
        grid->SetCurrentRow(1);
}

// ---- commit -----------------------------------------------------------------------------------

bool TTablesFrm::ValidateGrid(TsGrid *Grid)
{
    const TTablePage page = PageOf(Grid);
    const TValidationFailure failure =
        ValidatePage(page, TGridRows(*Grid, versions_[page]));
    if (failure.ShownRow == 0)
        return true;
    ShowFailure(page, failure);
    return false;
}

void TTablesFrm::ShowFailure(TTablePage page, const TValidationFailure &failure)
{
    StatusLabel(page)->setText(ValidationText(failure));
    t_timer->start(kStatusTime);
}

void TTablesFrm::CommitPageOf(TTablePage page)
{
    TsGrid *grid = PageGrid(page);
    grid->EndEdit();
    if (!ValidateGrid(grid) || !ds_ || !q_)
        return;
    try {
        CommitPage(page, TGridRows(*grid, versions_[page]), PageWork(page), *ds_, *q_);
    } catch (const TCommitError &e) {
        // Nothing was stored; the page keeps its changes and shows the row to mend.
        if (e.GridRow > 0 && grid->RowVisible(e.GridRow))
            grid->SetCurrentRow(e.GridRow);
        MessageFrm->ShowMsg(e.message(), MesErr, msgOk);
        // A culture gone from the database (deleted at another workstation too) is no longer
        // offered for choosing again.
        if (e.NoCulture && cultures_)
            cultures_->Open();
        return;
    }
    ReloadPage(page);
}

void TTablesFrm::OnLevelCommit()
{
    CommitPageOf(tpLevels);
}

void TTablesFrm::OnMicroCommit()
{
    CommitPageOf(tpMicro);
}

void TTablesFrm::OnWaterCommit()
{
    CommitPageOf(tpWater);
}

// ---- status, paste, closing -------------------------------------------------------------------

void TTablesFrm::OnTimer()
{
    t_blabel->clear();
    t_blabel2->clear();
    t_blabel3->clear();
    t_timer->stop();
}

void TTablesFrm::PastePage(TTablePage page)
{
    PageGrid(page)->EndEdit();
    const std::function<void()> &paste = page == tpLevels ? PasteLevel
                                         : page == tpWater ? PasteWater
                                                           : PasteMicro;
    if (paste)
        paste();
}

void TTablesFrm::OnButPasteLevel()
{
    PastePage(tpLevels);
}

void TTablesFrm::OnButPasteMicro()
{
    PastePage(tpMicro);
}

void TTablesFrm::OnButPasteWater()
{
    PastePage(tpWater);
}

void TTablesFrm::OnButClose()
{
    close();
}

void TTablesFrm::reject()
{
    if (FormCloseQuery())
        TDialogForm::reject();
}

bool TTablesFrm::FormCloseQuery()
{
    EndEdits();
    if (LevelWork.IsEmpty() && MicroWork.IsEmpty() && WaterWork.IsEmpty())
        return true;
    return MessageFrm->ShowMsg(GetMessageText(QStringLiteral("CloseWarning")), MesConf, msgOkCancel)
           == mrOk;
}

void TTablesFrm::done(int)
{
    OnTableClose();
    TDialogForm::done(mrCancel);
}

void TTablesFrm::OnTableClose()
{
    OnTimer();
    if (cultures_)
        cultures_->Close();
    LevelWork.ClearList(1);
    MicroWork.ClearList(1);
    WaterWork.ClearList(1);
    // The next showing reads the tables again: the rows of a long table are not kept meanwhile.
    for (TTablePage page : {tpLevels, tpWater, tpMicro})
        FreePage(page);
    setResult(mrCancel);
}
