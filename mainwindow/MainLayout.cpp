// The main window's components and their places. The whole window, menu and tool bar included,
// has the design size 1024 x 740; the panel below them is laid out for what is left, and scrolls
// when the window is smaller.

#include <QBarCategoryAxis>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QChart>
#include <QCalendarWidget>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>

#include "frame/ComponentKind.h"
#include "frame/DesignWidgets.h"
#include "frame/Elements.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "platform/NumText.h"
#include "frame/Statements.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigationBar.h"

namespace {

// Windows colours the window is drawn in (0x00BBGGRR).
constexpr unsigned int kInfoColor = 0xE1FFFF; // tool-tip yellow
constexpr unsigned int kNavy = 0x800000;
constexpr unsigned int kCrimson = 0x6200C4;
constexpr unsigned int kTeal = 0x808000;
constexpr unsigned int k3DLight = 0xE3E3E3;

constexpr int kTankRowsShown = 11; // rows a tank list shows without scrolling
constexpr int kTankRowHeight = 19;

// A small grid of fixed size without scroll bars, cells of at most 10 characters.
TsGrid *MakeInputGrid(QWidget *parent, const char *name, int cols, int rows, int x, int y, int w,
                      int h)
{
    auto *grid = DesignWidget<TsGrid>(parent, name, QRect(x, y, w, h));
    QFont plain = grid->font();
    plain.setBold(false);
    grid->setFont(plain);
    grid->SetCols(cols);
    grid->SetRows(rows);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->SetDefaultRowHeight(20);
    for (int r = 1; r <= rows; ++r)
        grid->SetRowHeight(r, 20);
    grid->SetHeadingHeight(25);
    for (int c = 1; c <= cols; ++c)
        grid->SetColMaxLength(c, kTypedNumberLength);
    grid->SetDefaultAlignment(Qt::AlignCenter);
    return grid;
}

void HeadColumn(TsGrid *grid, int col, const QString &text, int width, const QFont &font,
                unsigned int color)
{
    grid->SetHeading(col, text);
    grid->SetColWidth(col, width);
    grid->SetHeadingFont(col, font);
    grid->SetHeadingTextColor(col, ColorFromWin(color));
}

// The label column of an input grid: read-only navy bold italic on the info colour.
void LabelColumn(TsGrid *grid)
{
    grid->SetColReadOnly(1, true);
    grid->SetColColor(1, ColorFromWin(kInfoColor));
    grid->SetColTextColor(1, ColorFromWin(kNavy));
    grid->SetColFont(1, PixelFont(QStringLiteral("Arial"), 11, true, true));
}

// Keeps typing and the mouse wheel away from a date field whose date is picked from its calendar;
// moving the focus on and opening the calendar still work.
class PickOnlyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool opens = key->key() == Qt::Key_F4
                               || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
            const bool moves = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            return !opens && !moves;
        }
        return QObject::eventFilter(object, event);
    }
};

// The calculation's date: picked from its calendar, so Tab leaves it at once instead of walking
// its day, month and year.
class PickDateEdit : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override { return QAbstractSpinBox::focusNextPrevChild(next); }

    // F4 and Alt+Down open the calendar, as they open a drop-down list.
    void keyPressEvent(QKeyEvent *event) override
    {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (calendarPopup()
            && (event->key() == Qt::Key_F4
                || (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier))) {
            event->accept();
            OpenCalendar();
            return;
        }
        QDateEdit::keyPressEvent(event);
    }

private:
    // As a click on the field's arrow opens it.
    void OpenCalendar()
    {
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QPoint arrow =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
        QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QDateEdit::mousePressEvent(&press);
    }
};

} // namespace

void TMainFrm::CreateComponents()
{
    label_hoz = DesignLabel(MainPanel, "label_hoz", QString(), QRect(6, 4, 226, 40),
                            TLook().Align(Qt::AlignCenter));
    label_hoz->setWordWrap(true);
    label_hoz->setFont(PixelFont(QStringLiteral("Arial"), 14, true, true));
    QPalette hozPalette = label_hoz->palette();
    hozPalette.setColor(QPalette::WindowText, ColorFromWin(kNavy));
    label_hoz->setPalette(hozPalette);

    // The left column: the navigation bar above the fertilizer list, which takes the rest.
    LeftColumn = DesignWidget<QWidget>(MainPanel, "LeftColumn", QRect(2, 2, 234, kPanelHeight - 4));
    SetComponentKind(LeftColumn, ckNone);
    LeftColumnLayout = new QVBoxLayout(LeftColumn);
    LeftColumnLayout->setContentsMargins(2, 0, 0, 0);
    LeftColumnLayout->setSpacing(6);

    CreateSelectionPanel();
    CreateInputGrids();
    CreateResults();
    CreateDialogCommands();
    CreateTableCommands();
    CreateMenus();
    SetKeyboardOrder();
}

void TMainFrm::SetKeyboardOrder()
{
    // Tab and Shift+Tab walk the panel in reading order; every command is in the menu as well, so
    // the navigation bar, the tool bar and the small buttons beside the grids are for the mouse.
    QList<QWidget *> mouseOnly{MainScroll, gb3_RadioAll, gb4_chart, bload_level, bsave_level, bfill_level,
                               bload_analys, bsave_analys, bfill_analys, bload_micro,
                               bsave_micro, bfill_micro};
    for (QToolButton *button : ToolBar->findChildren<QToolButton *>())
        mouseOnly << button;
    for (QToolButton *button : static_cast<QWidget *>(MenuBar)->findChildren<QToolButton *>())
        mouseOnly << button;
    for (QWidget *w : mouseOnly)
        w->setFocusPolicy(Qt::NoFocus);
    // After the run, the tanks it fills, whose amounts take a hand-set value.
    const QList<QWidget *> order{combo_ceh, combo_teplic, combo_culture, gb1_name, gb1_date,
                                 gb2_Grid1, gb2_Grid2, gb2_Grid3, gb2_Grid4, gb3_Grid,
                                 gb4_ButRun, gb4_Grid1, gb4_Grid2, gb4_Grid3, gb4_combo_diagram};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The grower types a row of values with Tab or Enter between them: Tab walks the cells that
    // take a value and then goes on to the next control, Enter stays in the grid. In the list of
    // fertilizers, whose ticks the arrows and Space reach, Tab goes on at once.
    for (TsGrid *grid : {gb2_Grid1, gb2_Grid2, gb2_Grid3, gb2_Grid4, gb4_Grid1, gb4_Grid2, gb4_Grid3})
        grid->SetTabKeys(tkEditableCells);
    gb3_Grid->SetTabKeys(tkLeaveGrid);
}

void TMainFrm::CreateSelectionPanel()
{
    GroupBox_1 = DesignGroup(MainPanel, "GroupBox_1", QStringLiteral(" Параметры расчета "),
                             QRect(238, 2, 782, 78), TLook().Bold());
    const QFont plain = PixelFont(font().family(), 13, false, false);
    gb1_label2 = new QLabel(QStringLiteral("Подразделение"), GroupBox_1);
    gb1_label2->setObjectName(QStringLiteral("gb1_label2"));
    combo_ceh = new QComboBox(GroupBox_1);
    combo_ceh->setObjectName(QStringLiteral("combo_ceh"));
    gb1_label3 = new QLabel(QStringLiteral("Теплица"), GroupBox_1);
    gb1_label3->setObjectName(QStringLiteral("gb1_label3"));
    combo_teplic = new QComboBox(GroupBox_1);
    combo_teplic->setObjectName(QStringLiteral("combo_teplic"));
    gb1_label4 = new QLabel(QStringLiteral("Культура"), GroupBox_1);
    gb1_label4->setObjectName(QStringLiteral("gb1_label4"));
    combo_culture = new QComboBox(GroupBox_1);
    combo_culture->setObjectName(QStringLiteral("combo_culture"));
    gb1_label1 = new QLabel(QStringLiteral("Название расчета"), GroupBox_1);
    gb1_label1->setObjectName(QStringLiteral("gb1_label1"));
    gb1_name = new QLineEdit(GroupBox_1);
    gb1_name->setObjectName(QStringLiteral("gb1_name"));
    // No longer than the archive keeps: a longer name could never be saved.
    gb1_name->setMaxLength(Sql::kArchNameWidth);
    gb1_label5 = new QLabel(QStringLiteral("Дата"), GroupBox_1);
    gb1_label5->setObjectName(QStringLiteral("gb1_label5"));
    gb1_date = new PickDateEdit(GroupBox_1);
    gb1_date->setObjectName(QStringLiteral("gb1_date"));
    gb1_date->setCalendarPopup(true);
    gb1_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    gb1_date->setDate(QDate::currentDate());
    // The date is picked from the calendar, not typed.
    auto *pickOnly = new PickOnlyFilter(gb1_date);
    gb1_date->installEventFilter(pickOnly);
    if (auto *text = gb1_date->findChild<QLineEdit *>())
        text->installEventFilter(pickOnly);
    if (QCalendarWidget *calendar = gb1_date->calendarWidget())
        calendar->setFirstDayOfWeek(Qt::Monday);
    for (QWidget *w : std::initializer_list<QWidget *>{gb1_label1, gb1_label2, gb1_label3,
                                                       gb1_label4, gb1_label5, combo_ceh,
                                                       combo_teplic, combo_culture, gb1_name,
                                                       gb1_date})
        w->setFont(plain);
    // Each list shows the longest name it can hold whole.
    for (QComboBox *combo : {combo_ceh, combo_teplic, combo_culture})
        combo->setFixedWidth(ComboWidthForName(*combo, Sql::kNameWidth));
    gb1_date->setFixedWidth(gb1_date->sizeHint().width() + 8);

    // Two rows read from left to right: department and greenhouse; culture, name and date. The
    // captions take the room their language needs, with a clear gap before each of them.
    auto *grid = new QGridLayout(GroupBox_1);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(gb1_label2, 0, 0);
    grid->addWidget(combo_ceh, 0, 1);
    grid->addWidget(gb1_label4, 1, 0);
    grid->addWidget(combo_culture, 1, 1);
    auto *first = new QHBoxLayout;
    first->setSpacing(6);
    first->addSpacing(12);
    first->addWidget(gb1_label3);
    first->addWidget(combo_teplic);
    first->addStretch(1);
    grid->addLayout(first, 0, 2);
    auto *second = new QHBoxLayout;
    second->setSpacing(6);
    second->addSpacing(12);
    second->addWidget(gb1_label1);
    second->addWidget(gb1_name, 1);
    second->addSpacing(12);
    second->addWidget(gb1_label5);
    second->addWidget(gb1_date);
    grid->addLayout(second, 1, 2);
    grid->setColumnStretch(2, 1);
    connect(combo_ceh, qOverload<int>(&QComboBox::activated), this,
            ReportedCommand([this] { OnClickCeh(); }));
    connect(combo_teplic, qOverload<int>(&QComboBox::activated), this,
            ReportedCommand([this] { OnClickTeplic(); }));

    GroupBox_3 = DesignGroup(LeftColumn, "GroupBox_3", QStringLiteral(" Используемые удобрения "),
                             QRect(0, 0, 230, 496), TLook().Bold());
    LeftColumnLayout->addWidget(GroupBox_3, 1);
    auto *fertLayout = new QVBoxLayout(GroupBox_3);
    // Narrow side margins: with its scroll bar shown the list still holds a whole name.
    fertLayout->setContentsMargins(3, 4, 3, 6);
    fertLayout->setSpacing(6);
    gb3_RadioGroup = DesignWidget<QGroupBox>(GroupBox_3, "gb3_RadioGroup", QRect(8, 20, 214, 36));
    gb3_RadioGroup->setFixedHeight(36);
    fertLayout->addWidget(gb3_RadioGroup);
    SetComponentKind(gb3_RadioGroup, ckRadioGroup);
    gb3_RadioGroup->setFont(plain);
    gb3_RadioAll = DesignWidget<QRadioButton>(gb3_RadioGroup, "gb3_RadioAll", QRect(8, 8, 170, 22));
    gb3_RadioAll->setText(QStringLiteral("Все доступные"));
    gb3_RadioAll->setChecked(true);
    // A lone radio button would let a second click take its choice away; in a group it stays.
    (new QButtonGroup(gb3_RadioGroup))->addButton(gb3_RadioAll);

    gb3_Grid = DesignWidget<TsGrid>(GroupBox_3, "gb3_Grid", QRect(8, 62, 214, 426));
    fertLayout->addWidget(gb3_Grid, 1);
    gb3_Grid->setFont(plain);
    gb3_Grid->SetCols(3);
    gb3_Grid->SetHeadingOn(false);
    gb3_Grid->setShowGrid(false);
    // Rows parted by a line; the row the keyboard is on is marked as the input grids mark their
    // current cell, so that a grower ticking by keyboard sees which fertilizer Space ticks.
    gb3_Grid->setStyleSheet(QStringLiteral(
        "QTableWidget::item { border-bottom: 1px solid #d8d8d8; }"
        "QTableWidget::item:focus { background-color: #e7f2f9; border: 1px solid #b1c8d6; }"));
    gb3_Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gb3_Grid->SetDefaultRowHeight(20);
    gb3_Grid->SetColControlType(1, ctCheckBox);
    gb3_Grid->SetColWidth(1, gb3_Grid->ColWidthForTick());
    gb3_Grid->SetColColor(1, ColorFromWin(kInfoColor));
    gb3_Grid->SetColWidthForName(2, Sql::kNameWidth);
    gb3_Grid->SetColReadOnly(2, true);
    gb3_Grid->SetColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    gb3_Grid->SetColVisible(3, false);
    gb3_Grid->SetColReadOnly(3, true);
    gb3_Grid->setToolTip(
        QStringLiteral("Поставьте галочки рядом с удобрениями, которые будут использованы"));
    // Any change of a tick, by mouse or keyboard, drops a shown result.
    gb3_Grid->OnCheckChanged = [this](int col, int) {
        if (col == 1)
            ClearResults();
    };
}

void TMainFrm::CreateInputGrids()
{
    GroupBox_2 = DesignGroup(MainPanel, "GroupBox_2", QStringLiteral(" Начальные данные "),
                             QRect(238, 82, 782, 166), TLook().Bold());
    const QFont times = PixelFont(QStringLiteral("Times New Roman"), 15, true, false);

    gb2_Grid1 = MakeInputGrid(GroupBox_2, "gb2_Grid1", 9, 3, 10, 20, 571, 87);
    gb2_Grid1->SetHeadingColor(ColorFromWin(kInfoColor));
    HeadColumn(gb2_Grid1, 1, QStringLiteral("( ммоль/л )"), 97,
               PixelFont(QStringLiteral("Arial"), 11, true, true), 0x000000);
    for (int e = 1; e <= kMacroCount; ++e)
        HeadColumn(gb2_Grid1, e + 1, QLatin1String(kElements[e].symbol), 59, times,
                   kElements[e].headingColor);
    LabelColumn(gb2_Grid1);
    gb2_Grid1->SetCellAlignment(1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    gb2_Grid1->SetCellAlignment(1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    gb2_Grid1->SetCellAlignment(1, 3, Qt::AlignLeft | Qt::AlignVCenter);
    gb2_Grid1->SetCell(1, 1, QStringLiteral("Уровни"));
    gb2_Grid1->SetCell(1, 2, QStringLiteral("Анализ воды"));
    gb2_Grid1->SetCell(1, 3, QStringLiteral("Раствор"));
    gb2_Grid1->SetCellReadOnly(2, 1, true);
    gb2_Grid1->SetCellColor(2, 1, ColorFromWin(0xF0F0F0));
    gb2_Grid1->SetRowReadOnly(3, true);
    QFont bold = gb2_Grid1->font();
    bold.setBold(true);
    gb2_Grid1->SetRowFont(3, bold);
    gb2_Grid1->SetCellFont(1, 3, PixelFont(QStringLiteral("Arial"), 11, true, true));
    gb2_Grid1->SetCellReadOnly(1, 3, true);
    gb2_Grid1->OnStartCellEdit = [this](int c, int r, bool &cancel) { gb2_Grid1StartCellEdit(c, r, cancel); };
    gb2_Grid1->OnCellEdit = [this](int c, int r, bool byUser) { gb2_Grid1CellEdit(c, r, byUser); };
    gb2_Grid1->OnEndCellEdit = [this](int c, int r, bool &cancel) { t_data_OnEndCellEdit(c, r, cancel); };
    gb2_Grid1->OnKeyDown = [](int &key, Qt::KeyboardModifiers m) { GridKeyDown(key, m); };

    gb2_Grid2 = MakeInputGrid(GroupBox_2, "gb2_Grid2", 2, 2, 594, 20, 126, 67);
    const QFont symbol = PixelFont(QStringLiteral("Times New Roman"), 17, true, false);
    HeadColumn(gb2_Grid2, 1, QStringLiteral("Σ"), 62, symbol, kCrimson);
    HeadColumn(gb2_Grid2, 2, QStringLiteral("Σ"), 62, symbol, kNavy);
    gb2_Grid2->SetRowReadOnly(1, true);
    gb2_Grid2->SetCellReadOnly(1, 2, true);
    gb2_Grid2->SetCell(1, 2, QStringLiteral("EC воды"));
    gb2_Grid2->SetCellColor(1, 2, ColorFromWin(kInfoColor));
    gb2_Grid2->SetCellTextColor(1, 2, ColorFromWin(kNavy));
    gb2_Grid2->SetCellFont(1, 2, PixelFont(QStringLiteral("Arial"), 10, true, true));
    gb2_Grid2->setToolTip(QStringLiteral(
        "В первой строке таблицы показаны суммы анионов и катионов, во второй - ЕС воды"));
    gb2_Grid2->OnStartCellEdit = [this](int c, int r, bool &cancel) { gb2_Grid2StartCellEdit(c, r, cancel); };
    gb2_Grid2->OnEndCellEdit = [this](int c, int r, bool &cancel) { gb2_Grid2EndCellEdit(c, r, cancel); };

    // As wide as its columns and its frame.
    gb2_Grid3 = MakeInputGrid(GroupBox_2, "gb2_Grid3", 7, 1, 10, 113, 445, 47);
    HeadColumn(gb2_Grid3, 1, QStringLiteral("( мг/л )"), 89, times, kTeal);
    for (int e = kFirstMicro; e <= kElementCount; ++e)
        HeadColumn(gb2_Grid3, e - kMacroCount + 1, QLatin1String(kElements[e].symbol), 59, times,
                   kElements[e].headingColor);
    gb2_Grid3->SetHeadingColor(ColorFromWin(kInfoColor));
    LabelColumn(gb2_Grid3);
    gb2_Grid3->SetCellAlignment(1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    gb2_Grid3->SetCell(1, 1, QStringLiteral("Уровни "));
    gb2_Grid3->OnStartCellEdit = [this](int c, int r, bool &cancel) { gb2_Grid3StartCellEdit(c, r, cancel); };
    gb2_Grid3->OnCellEdit = [this](int c, int r, bool byUser) { gb2_Grid3CellEdit(c, r, byUser); };
    gb2_Grid3->OnEndCellEdit = [this](int c, int r, bool &cancel) { gb2_Grid3EndCellEdit(c, r, cancel); };
    gb2_Grid3->OnKeyDown = [](int &key, Qt::KeyboardModifiers m) { GridKeyDown(key, m); };

    gb2_Grid4 = MakeInputGrid(GroupBox_2, "gb2_Grid4", 1, 1, 466, 113, 64, 47);
    HeadColumn(gb2_Grid4, 1, QStringLiteral("pH"), 62, times, 0x000000);
    gb2_Grid4->SetHeadingColor(ColorFromWin(kInfoColor));
    gb2_Grid4->setToolTip(QStringLiteral(
        "Значение pH задается пользователем и выводится в отчет для печати"));
    gb2_Grid4->OnEndCellEdit = [this](int c, int r, bool &cancel) { gb2_Grid4EndCellEdit(c, r, cancel); };
}

void TMainFrm::CreateResults()
{
    GroupBox_4 =
        DesignGroup(MainPanel, "GroupBox_4", QString(), QRect(238, 250, 782, 420), TLook().Bold());
    const QFont plain = PixelFont(font().family(), 13, false, false);
    const QFont boldFont = PixelFont(font().family(), 13, true, false);

    // The tank lists show every name whole and eleven rows without scrolling; when a result has
    // more, the scroll bar takes its room from the names, never from the amounts.
    auto tankGrid = [&](const char *name) {
        auto *grid = new TsGrid(GroupBox_4);
        grid->setObjectName(QLatin1String(name));
        grid->setFont(plain);
        grid->SetCols(2);
        grid->SetHeadingHeight(20);
        grid->SetDefaultRowHeight(kTankRowHeight);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->SetHeading(1, QStringLiteral("Удобрение"));
        grid->SetHeading(2, QStringLiteral("Кол-во"));
        grid->SetColWidthForName(1, Sql::kNameWidth);
        // The widest amount: a micro fertilizer at five decimal places.
        grid->SetColWidthForText(2, QStringLiteral("0,00000 кг"));
        grid->SetColReadOnly(1, true);
        grid->SetColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
        grid->SetRows(8);
        grid->resize(2 * grid->frameWidth() + grid->columnWidth(0) + grid->columnWidth(1),
                     2 * grid->frameWidth() + 20 + kTankRowsShown * kTankRowHeight);
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        return grid;
    };
    gb4_Grid1 = tankGrid("gb4_Grid1");
    gb4_Grid2 = tankGrid("gb4_Grid2");
    for (TsGrid *tank : {gb4_Grid1, gb4_Grid2})
        tank->OnEndCellEdit = [this, tank](int c, int r, bool &) { gb4_TankEndCellEdit(tank, c, r); };
    const int top = 36;
    const int tankWidth = gb4_Grid1->width();
    const int tankBottom = top + gb4_Grid1->height();
    gb4_Grid1->move(8, top);
    gb4_Grid2->move(8 + tankWidth + 6, top);
    // The right column: tank C, the figures, the run and the choice of the chart.
    const int rx = gb4_Grid2->geometry().right() + 7;
    const int rw = 774 - rx;

    gb4_Grid3 = new TsGrid(GroupBox_4);
    gb4_Grid3->setObjectName(QStringLiteral("gb4_Grid3"));
    gb4_Grid3->setFont(plain);
    gb4_Grid3->SetCols(1);
    gb4_Grid3->SetHeadingOn(false);
    gb4_Grid3->SetDefaultRowHeight(kTankRowHeight);
    gb4_Grid3->SetRows(3);
    gb4_Grid3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gb4_Grid3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gb4_Grid3->SetColWidthForName(1, Sql::kNameWidth);
    gb4_Grid3->setGeometry(rx, top, 2 * gb4_Grid3->frameWidth() + gb4_Grid3->columnWidth(0),
                           2 * gb4_Grid3->frameWidth() + 3 * kTankRowHeight);
    gb4_Grid3->SetCell(1, 1, QStringLiteral("Кислота"));
    gb4_Grid3->SetCellReadOnly(1, 1, true);
    gb4_Grid3->SetCellColor(1, 1, ColorFromWin(k3DLight));
    gb4_Grid3->SetCellTextColor(1, 1, ColorFromWin(kNavy));
    gb4_Grid3->SetCellFont(1, 1, boldFont);
    gb4_Grid3->SetColMaxLength(1, Sql::kNameWidth);
    gb4_Grid3->OnEndCellEdit = [this](int c, int r, bool &cancel) { gb4_Grid3EndCellEdit(c, r, cancel); };

    gb4_tankA =
        DesignLabel(GroupBox_4, "gb4_tankA", QStringLiteral("Бак А"),
                    QRect(gb4_Grid1->x(), 18, tankWidth, 18), TLook().Align(Qt::AlignCenter));
    gb4_tankB =
        DesignLabel(GroupBox_4, "gb4_tankB", QStringLiteral("Бак Б"),
                    QRect(gb4_Grid2->x(), 18, tankWidth, 18), TLook().Align(Qt::AlignCenter));
    gb4_tankC = DesignLabel(GroupBox_4, "gb4_tankC", QStringLiteral("Бак С"),
                            QRect(rx, 18, gb4_Grid3->width(), 18), TLook().Align(Qt::AlignCenter));

    // The figures of the result: caption, value and unit in a row each.
    const int unitWidth = 30;
    const int valueWidth = 80;
    const int captionWidth = rw - valueWidth - unitWidth - 8;
    auto figure = [&](QLabel *&caption, const char *captionName, const QString &text,
                      QLabel *&value, const char *valueName, QLabel **unit, const char *unitName,
                      const QString &unitText, int y) {
        caption = DesignLabel(GroupBox_4, captionName, text, QRect(rx, y, captionWidth, 22),
                              TLook().Align(Qt::AlignRight | Qt::AlignVCenter));
        caption->setFont(plain);
        value = DesignLabel(GroupBox_4, valueName, QStringLiteral("~"),
                            QRect(rx + captionWidth + 4, y, valueWidth, 22),
                            TLook().Align(Qt::AlignCenter));
        value->setFont(boldFont);
        value->setFrameShape(QFrame::StyledPanel);
        value->setAutoFillBackground(true);
        QPalette p = value->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, ColorFromWin(kNavy));
        value->setPalette(p);
        if (unit) {
            *unit = DesignLabel(GroupBox_4, unitName, unitText,
                                QRect(774 - unitWidth, y, unitWidth, 22));
            (*unit)->setFont(plain);
        }
    };
    const int figures = gb4_Grid3->geometry().bottom() + 6;
    figure(gb4_LabelMistake, "gb4_LabelMistake", QStringLiteral("Погрешность :"),
           gb4_LabelMistakeVal, "gb4_LabelMistakeVal", nullptr, nullptr, QString(), figures);
    figure(gb4_LabelEC1, "gb4_LabelEC1", QStringLiteral("ЕС расч :"), gb4_LabelECVal1,
           "gb4_LabelECVal1", &gb4_LabelMS1, "gb4_LabelMS1", QStringLiteral("mS"), figures + 23);
    figure(gb4_LabelEC, "gb4_LabelEC", QStringLiteral("ЕС общ :"), gb4_LabelECVal, "gb4_LabelECVal",
           &gb4_LabelMS, "gb4_LabelMS", QStringLiteral("mS"), figures + 46);
    figure(gb4_LabelPrice, "gb4_LabelPrice", QStringLiteral("Цена:"), gb4_LabelPriceN,
           "gb4_LabelPriceN", &gb4_LabelRub, "gb4_LabelRub", QStringLiteral("руб"), figures + 69);

    // The run ends level with the tank lists it fills.
    const int runTop = figures + 69 + 22 + 8;
    gb4_ButRun = DesignWidget<QPushButton>(GroupBox_4, "gb4_ButRun",
                                           QRect(rx, runTop, rw, tankBottom - runTop));
    gb4_ButRun->setText(QStringLiteral("Расчёт"));
    gb4_ButRun->setToolTip(QStringLiteral("Произвести расчёт"));
    gb4_ButRun->setFont(PixelFont(font().family(), 15, true, false));
    connect(gb4_ButRun, &QPushButton::clicked, this, ReportedCommand([this] { OnButRun(); }));
    EnterPresses(gb4_ButRun);

    // Below: the chart under the tank lists, its choice beside it.
    const int chartTop = tankBottom + 6;
    LabelDiagram = DesignLabel(GroupBox_4, "LabelDiagram", QStringLiteral("Диаграмма:"),
                               QRect(rx, chartTop, rw, 18));
    LabelDiagram->setFont(plain);
    gb4_combo_diagram =
        DesignWidget<QComboBox>(GroupBox_4, "gb4_combo_diagram", QRect(rx, chartTop + 20, rw, 24));
    gb4_combo_diagram->setFont(plain);
    gb4_combo_diagram->addItem(QStringLiteral("Уровни элементов"));
    gb4_combo_diagram->addItem(QStringLiteral("Уровни микроэл-в"));
    gb4_combo_diagram->setCurrentIndex(0);
    connect(gb4_combo_diagram, qOverload<int>(&QComboBox::activated), this,
            ReportedCommand([this] { OnClickDiagramCombo(); }));

    // The chart: one bar per element in its own colour, stacked so that each slot holds one bar.
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    Series1 = new QStackedBarSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setBarWidth(0.6);
    chart->addSeries(Series1);
    chartAxisX_ = new QBarCategoryAxis;
    chartAxisX_->setGridLineVisible(false);
    chartAxisX_->setLabelsFont(PixelFont(QStringLiteral("Arial"), 12, true, false));
    chartAxisY_ = new QValueAxis;
    chartAxisY_->setVisible(false);
    chart->addAxis(chartAxisX_, Qt::AlignBottom);
    chart->addAxis(chartAxisY_, Qt::AlignLeft);
    Series1->attachAxis(chartAxisX_);
    Series1->attachAxis(chartAxisY_);
    gb4_chart = new QChartView(chart, GroupBox_4);
    gb4_chart->setObjectName(QStringLiteral("gb4_chart"));
    gb4_chart->setGeometry(8, chartTop, rx - 8 - 8, GroupBox_4->height() - 6 - chartTop);
    gb4_chart->setRenderHint(QPainter::Antialiasing);
    gb4_chart->setInteractive(false);
    connect(chart, &QChart::plotAreaChanged, this, [this] { PlaceChartMarks(); });
}
