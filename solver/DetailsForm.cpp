#include "solver/DetailsForm.h"

#include <algorithm>

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/ComponentKind.h"
#include "frame/DesignWidgets.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/Pictures.h"
#include "frame/ProgressBar.h"
#include "frame/Statements.h"
#include "frame/params.h"
#include "platform/NumText.h"
#include "solver/ManualCalcForm.h"
#include "solver/Solver.h"

TDetailsFrm *DetailsFrm = nullptr;

namespace {

// Colours of the window (Windows colour numbers).
constexpr unsigned kPaleGreen = 16121845;   // rows of the solution, tolerances and deviations
constexpr unsigned kPalePink = 16119295;    // hand-set fertilizers
constexpr unsigned kPaleBlue = 16774645;    // fertilizers of the solution shown
constexpr unsigned kWhite = 16777215;
constexpr unsigned kGreen = 32768;
constexpr unsigned kNavy = 8388608;
constexpr unsigned kTeal = 8421376;
constexpr unsigned kCrimson = 4391643;
constexpr unsigned kViolet = 16712325;
constexpr unsigned kRed = 255;
constexpr unsigned kComboBack = 15663086;
constexpr unsigned kComboSelection = 7816260;
constexpr unsigned kLabelColour = 5701806;
constexpr unsigned kInfoBk = 0xE1FFFF; // the platform's tooltip yellow

// The window: the calculation table over the whole width at the top, the variants between the
// run button and the confirming buttons in a band under it, the tanks at the bottom. The table
// takes the whole width because fourteen element columns wide enough for a signed figure, and
// the fertilizer names beside them, leave no room for the variants at its side in the fonts a
// platform puts in for the design's.
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 740;
constexpr int kMargin = 6;
constexpr int kGroupWidth = kClientWidth - 2 * kMargin;
constexpr int kGridWidth = kGroupWidth - 12;
constexpr int kCalcTop = 2;
constexpr int kCalcHeight = 352; // fifteen rows in view
constexpr int kPanelTop = kCalcTop + kCalcHeight + 2;
constexpr int kPanelHeight = 84;
constexpr int kDetailsTop = kPanelTop + kPanelHeight + 2;
constexpr int kDetailsHeight = 296; // ten rows in view
constexpr int kCalcCols = 15;
constexpr int kElementCols = kCalcCols - 1;
// Whole digits of the largest figures the tables show: a dose in mg per litre and a mass in kg
// (a dose of 1000 mg/l in 2000 l of stock solution diluted 1:300 is 600 kg).
constexpr int kDoseDigits = 4;

// Font sizes given in points, as the row table gives them, on a 96 dpi screen.
QFont PointFont(const char *family, int points, bool bold = false, bool italic = false)
{
    return PixelFont(family, (points * 96 + 36) / 72, bold, italic);
}

// The fonts of the calculation table's rows.
QFont LevelRowFont() // the solution and what is left of it after the hand-set fertilizers
{
    return PointFont("Arial", 9, true);
}
QFont ToleranceRowFont()
{
    return PointFont("Arial", 10, true);
}
QFont DeviationRowFont()
{
    return PointFont("Arial", 8);
}
// The tank columns' figures and the totals.
QFont TankFont()
{
    return PixelFont("Arial", 12, true);
}

QString Number(int value)
{
    return QString::number(value);
}

} // namespace

TDetailsFrm::TDetailsFrm() : TDialogForm(QStringLiteral("DetailsFrm")), solver_(new TSolver)
{
    setWindowTitle(QStringLiteral("Расчет питательного раствора "));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(PixelFont("MS Sans Serif", 11));
    // A screen smaller than the window shows it with scroll bars (the main window sizes it).
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scrolling is the mouse's and the scroll bars'; Tab passes the frame by.
    scroll->setFocusPolicy(Qt::NoFocus);
    page_ = new QWidget;
    page_->setFixedSize(kClientWidth, kClientHeight);
    scroll->setWidget(page_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(kClientWidth, kClientHeight);

    BuildCalcGrid();
    BuildVariantPanel();
    BuildDetailsGrids();
    // Tab walks the window in reading order: the tolerances of the table, then the run, the
    // variants and the two buttons, then the tanks' table; its totals' row below only shows.
    const QList<QWidget *> order{Calc_Grid,  ButRun,     VariantExact, VariantApprox, ButPrevVar,
                                 ButNextVar, ButOk,      ButCancel,    Details_Grid};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Sized for the built-in texts here (no language is read yet); each showing sizes again.
    LayoutPanel();
    SizeCalcColumns();
    SizeDetailsColumns();

    solver_->DynText = [](const QString &key, const QString &builtIn) {
        return GetDynText(key, builtIn);
    };
    solver_->MessageText = [](const QString &key, const QString &builtIn) {
        return GetMessageText(key, builtIn);
    };
    solver_->OnMessage = [](const QString &, const QString &text, int kind) {
        if (MessageFrm)
            MessageFrm->ShowMsg(text, kind, msgOk);
    };
    solver_->OnProgress = [this](int bar, int percent, int colour) {
        OnSolverProgress(bar, percent, colour);
    };
}

TDetailsFrm::~TDetailsFrm() = default;

TCalcResult TDetailsFrm::Result() const
{
    return solver_->Result();
}

const TParam &TDetailsFrm::SizingParam() const
{
    // The window is built before the program reads its settings; until then it is sized for the
    // defaults.
    static const TParam defaults;
    if (Params)
        return *Params;
    return ::Param ? *::Param : defaults;
}

void TDetailsFrm::BuildCalcGrid()
{
    gb_Calc_Grid = new QGroupBox(
        QStringLiteral(" Расчетная таблица (макроэлементы - ммоль/л, микроэлементы - мг/л) "), page_);
    gb_Calc_Grid->setObjectName(QStringLiteral("gb_Calc_Grid"));
    gb_Calc_Grid->setGeometry(kMargin, kCalcTop, kGroupWidth, kCalcHeight);

    Calc_Grid = new TsGrid(gb_Calc_Grid);
    Calc_Grid->setObjectName(QStringLiteral("Calc_Grid"));
    Calc_Grid->setGeometry(6, 18, kGridWidth, kCalcHeight - 25);
    Calc_Grid->SetCols(kCalcCols);
    Calc_Grid->SetDefaultRowHeight(20);
    Calc_Grid->SetHeadingHeight(25);
    Calc_Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Figures at a precision finer than the width holds scroll sideways instead of being cut.
    Calc_Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Clicks act here, so no cell stands out as the current one under the mouse; the keyboard
    // reaches the tolerances with Tab, which goes on to the window's controls after the last.
    Calc_Grid->setFocusPolicy(Qt::TabFocus);
    Calc_Grid->SetTabKeys(tkEditableCells);
    Calc_Grid->SetColColor(1, ColorFromWin(kInfoBk));
    Calc_Grid->SetColFont(1, PixelFont("Arial", 11));
    for (int c = 1; c <= kCalcCols; ++c) {
        Calc_Grid->SetColReadOnly(c, true);
        if (c == 1)
            continue;
        const int e = c - 1;
        Calc_Grid->SetHeading(c, QLatin1String(kElements[e].symbol));
        Calc_Grid->SetHeadingFont(c, PixelFont("Times New Roman", 16, true));
        Calc_Grid->SetHeadingTextColor(c, ColorFromWin(kElements[e].headingColor));
    }
    Calc_Grid->OnClickCell = [this](int col, int row) { Calc_GridClickCell(col, row); };
    Calc_Grid->OnStartCellEdit = [this](int col, int row, bool &cancel) {
        Calc_GridStartCellEdit(col, row, cancel);
    };
    Calc_Grid->OnComboInit = [this](int col, int row, TsComboList &list) {
        Calc_GridComboInit(col, row, list);
    };
    Calc_Grid->OnComboDropDown = Calc_Grid->OnComboInit;
    Calc_Grid->OnComboRollUp = [this](int col, int row) { Calc_GridComboRollUp(col, row); };

    CalcGridPopUp = new QMenu(this);
    CalcGridPopUp->setObjectName(QStringLiteral("CalcGridPopUp"));
    MenuManualEdit = CalcGridPopUp->addAction(QIcon(RenderPicture(QStringLiteral(":/pictures/manual.svg"), 16)),
                                              QStringLiteral("Ручное добавление удобрений..."));
    MenuManualEdit->setObjectName(QStringLiteral("MenuManualEdit"));
    connect(MenuManualEdit, &QAction::triggered, this,
            ReportedCommand([this] { MenuManualEditClick(); }));
    Calc_Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Calc_Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (CalcData && !solving_)
            CalcGridPopUp->popup(Calc_Grid->viewport()->mapToGlobal(pos));
    });
}

void TDetailsFrm::BuildVariantPanel()
{
    // Places and widths are set by LayoutPanel, from the captions of the language in use.
    ButRun = new QToolButton(page_);
    ButRun->setObjectName(QStringLiteral("ButRun"));
    ButRun->setAutoRaise(true);
    ButRun->setText(QStringLiteral("Расчёт"));
    ButRun->setToolTip(QStringLiteral("Произвести расчёт"));
    ButRun->setFont(PixelFont("Arial", 21, false, true));
    ButRun->setIcon(QIcon(RenderPicture(QStringLiteral(":/pictures/run.svg"), 28)));
    ButRun->setIconSize(QSize(28, 28));
    ButRun->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(ButRun, &QToolButton::clicked, this, ReportedCommand([this] { ButRunClick(); }));
    EnterPresses(ButRun);

    CalcProgressBar1 = new TProgressBar(page_);
    CalcProgressBar1->setObjectName(QStringLiteral("CalcProgressBar1"));
    CalcProgressBar1->SetBarColor(ColorFromWin(TSolver::kSolveBarColour));

    gb_Variant_Sol = new QGroupBox(QStringLiteral(" Варианты раствора "), page_);
    gb_Variant_Sol->setObjectName(QStringLiteral("gb_Variant_Sol"));

    VariantGroup = new QGroupBox(gb_Variant_Sol);
    VariantGroup->setObjectName(QStringLiteral("VariantGroup"));
    SetComponentKind(VariantGroup, ckRadioGroup);
    const QFont groupFont = PixelFont("Arial", 13, true);
    QPalette navy = VariantGroup->palette();
    navy.setColor(QPalette::WindowText, ColorFromWin(kNavy));
    navy.setColor(QPalette::ButtonText, ColorFromWin(kNavy));
    VariantExact = new QRadioButton(QStringLiteral("Точные"), VariantGroup);
    VariantApprox = new QRadioButton(QStringLiteral("Приближенные"), VariantGroup);
    for (QRadioButton *item : {VariantExact, VariantApprox}) {
        item->setFont(groupFont);
        item->setPalette(navy);
    }
    VariantExact->setChecked(true);
    connect(VariantExact, &QRadioButton::clicked, this,
            ReportedCommand([this] { VariantGroupClick(0); }));
    connect(VariantApprox, &QRadioButton::clicked, this,
            ReportedCommand([this] { VariantGroupClick(1); }));

    const TLook stepLook = TLook().PictureSize(20);
    ButPrevVar =
        DesignSpeedButton(gb_Variant_Sol, "ButPrevVar", QString(), QStringLiteral("Предыдущий"),
                          QStringLiteral(":/pictures/prev.svg"), QRect(0, 0, 26, 26), stepLook);
    ButNextVar =
        DesignSpeedButton(gb_Variant_Sol, "ButNextVar", QString(), QStringLiteral("Следующий"),
                          QStringLiteral(":/pictures/next.svg"), QRect(0, 0, 26, 26), stepLook);
    connect(ButPrevVar, &QToolButton::clicked, this,
            ReportedCommand([this] { ButPrevVarClick(); }));
    connect(ButNextVar, &QToolButton::clicked, this,
            ReportedCommand([this] { ButNextVarClick(); }));
    LabelVariant = DesignLabel(gb_Variant_Sol, "LabelVariant", QStringLiteral("Варианты"), QRect());
    LabelVariant->setAlignment(Qt::AlignCenter);
    LabelVariant->setFont(PixelFont("Arial", 13, false, false, true));
    LabelVariant->setPalette(navy);

    const QFont valueFont = PixelFont("Arial", 12, true, true);
    QPalette valuePalette = gb_Variant_Sol->palette();
    valuePalette.setColor(QPalette::WindowText, ColorFromWin(kLabelColour));
    auto nameLabel = [&](const char *name, const QString &caption) {
        QLabel *label = DesignLabel(gb_Variant_Sol, name, caption, QRect());
        label->setWordWrap(true);
        label->setFont(PixelFont("Arial", 11));
        return label;
    };
    auto valueLabel = [&](const char *name) {
        QLabel *label = DesignLabel(gb_Variant_Sol, name, QStringLiteral("~"), QRect());
        label->setFont(valueFont);
        label->setPalette(valuePalette);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    LabelSumm = nameLabel("LabelSumm", QStringLiteral("Условная \nПогрешность"));
    LabelCelFunc = valueLabel("LabelCelFunc");
    LabelECName = nameLabel("LabelECName", QStringLiteral("EC\n(mS)"));
    LabelEC = valueLabel("LabelEC");
    LabelPriceName = nameLabel("LabelPriceName", QStringLiteral("Стоимость\n(руб)"));
    LabelPrice = valueLabel("LabelPrice");

    CalcProgressBar2 = new TProgressBar(page_);
    CalcProgressBar2->setObjectName(QStringLiteral("CalcProgressBar2"));
    CalcProgressBar2->SetBarColor(ColorFromWin(TSolver::kVariantBarColour));

    const TLook commandLook =
        TLook().PictureSize(20).Font(PixelFont("Arial", 13, true)).NoAutoDefault();
    ButOk = DesignButton(page_, "ButOk", QStringLiteral("Утвер&дить расчет"), QString(),
                         QStringLiteral(":/pictures/ok.svg"), QRect(), commandLook);
    ButCancel = DesignButton(page_, "ButCancel", QStringLiteral("&Отмена"), QString(),
                             QStringLiteral(":/pictures/cancel.svg"), QRect(), commandLook);
    connect(ButOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(ButCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TDetailsFrm::LayoutPanel()
{
    const int top = kPanelTop;
    // The run button with the solving and the variants' bars under it, at the left.
    const int runWidth = std::max(ButRun->sizeHint().width(), 120);
    ButRun->setGeometry(kMargin, top + 2, runWidth, 42);
    CalcProgressBar1->setGeometry(kMargin, top + 48, runWidth, 16);
    CalcProgressBar2->setGeometry(kMargin, top + 66, runWidth, 16);

    // Confirm and cancel at the right, one above the other.
    const int buttonWidth = std::max({ButOk->sizeHint().width(), ButCancel->sizeHint().width(), 150});
    const int buttonLeft = kClientWidth - kMargin - buttonWidth;
    ButOk->setGeometry(buttonLeft, top + 8, buttonWidth, 30);
    ButCancel->setGeometry(buttonLeft, top + 46, buttonWidth, 30);

    const int groupLeft = kMargin + runWidth + 8;
    const int groupWidth = buttonLeft - 8 - groupLeft;
    gb_Variant_Sol->setGeometry(groupLeft, top, groupWidth, kPanelHeight);

    // The two groups of variants side by side, the steps through them under them; the label
    // between the steps holds the longest text it shows (the most variants there can be).
    const int exact = VariantExact->sizeHint().width();
    const int approx = VariantApprox->sizeHint().width();
    const int radiosWidth = 4 + exact + 12 + approx + 4;
    const QFont variantFont = LabelVariant->font();
    int labelWidth = 0;
    for (const QString &text : {solver_->VariantLabel(TSolver::kDeviationCount, TSolver::kDeviationCount),
                                solver_->Dyn(QStringLiteral("NoVariants")),
                                solver_->Dyn(QStringLiteral("Variants")), LabelVariant->text()})
        labelWidth = std::max(labelWidth, TextSize(variantFont, text).width() + 4);
    const int stepsWidth = 26 + 2 + labelWidth + 2 + 26;
    const int column = std::max(radiosWidth, stepsWidth);
    VariantGroup->setGeometry(8 + (column - radiosWidth) / 2, 18, radiosWidth, 26);
    VariantExact->setGeometry(4, 2, exact, 22);
    VariantApprox->setGeometry(4 + exact + 12, 2, approx, 22);
    const int stepsLeft = 8 + (column - stepsWidth) / 2;
    ButPrevVar->setGeometry(stepsLeft, 50, 26, 26);
    LabelVariant->setGeometry(stepsLeft + 28, 50, labelWidth, 26);
    ButNextVar->setGeometry(stepsLeft + 30 + labelWidth, 50, 26, 26);

    // The three figures, each right of its name, as wide as the widest it shows at the
    // precision set: the error at the table's places, the EC at 3 and the price at 2.
    const TParam &param = SizingParam();
    struct Figure {
        QLabel *name;
        QLabel *value;
        QString sample;
    };
    const Figure figures[] = {{LabelSumm, LabelCelFunc, FigureSample(3, param.Toch_Calc)},
                              {LabelECName, LabelEC, FigureSample(2, 3)},
                              {LabelPriceName, LabelPrice, FigureSample(6, 2)}};
    int nameWidths[3];
    int valueWidths[3];
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        const Figure &f = figures[i];
        nameWidths[i] = WrappedTextWidth(f.name->font(), f.name->text(), 2) + 2;
        valueWidths[i] = std::max(TextSize(f.value->font(), f.sample).width(),
                                  TextSize(f.value->font(), f.value->text()).width())
            + 4;
        total += nameWidths[i] + 4 + valueWidths[i] + (i > 0 ? 14 : 0);
    }
    const int areaLeft = 8 + column + 16;
    int left = areaLeft + std::max(0, (groupWidth - 8 - areaLeft - total) / 2);
    for (int i = 0; i < 3; ++i) {
        figures[i].name->setGeometry(left, 28, nameWidths[i], 36);
        figures[i].value->setGeometry(left + nameWidths[i] + 4, 28, valueWidths[i], 36);
        left += nameWidths[i] + 4 + valueWidths[i] + 14;
    }
}

void TDetailsFrm::BuildDetailsGrids()
{
    gb_Details = new QGroupBox(page_);
    gb_Details->setObjectName(QStringLiteral("gb_Details"));
    gb_Details->setGeometry(kMargin, kDetailsTop, kGroupWidth, kDetailsHeight);

    Details_Grid = new TsGrid(gb_Details);
    Details_Grid->setObjectName(QStringLiteral("Details_Grid"));
    Details_Grid->setGeometry(6, 18, kGridWidth, 242);
    Details_Grid->SetCols(rcCount);
    Details_Grid->SetRows(10);
    Details_Grid->SetGridMode(gmBrowse);
    Details_Grid->SetReadOnly(true);
    Details_Grid->SetDefaultRowHeight(20);
    Details_Grid->SetHeadingHeight(40);
    Details_Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Details_Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // One stop of Tab, whose arrows walk the entries: those under the scroll bar are seen before
    // the calculation is confirmed. Tab goes on at once.
    Details_Grid->SetTabKeys(tkLeaveGrid);
    Details_Grid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    static const char *const headings[] = {"",
                                           "Удобрение",
                                           "мг / 1л",
                                           "В баках чистых уд.",
                                           "     Конц-я     %",
                                           " В баках  удобрений",
                                           "Плотность",
                                           " Результат (кг/л)",
                                           "EC",
                                           "Бак А",
                                           "Бак Б",
                                           "Бак С"};
    for (int c = 1; c <= rcCount; ++c) {
        Details_Grid->SetHeading(c, QString::fromUtf8(headings[c]));
        if (c >= rcTankA) {
            Details_Grid->SetHeadingFont(c, PixelFont("Georgia", 21, false, true, true));
            Details_Grid->SetHeadingTextColor(c, ColorFromWin(kTeal));
            Details_Grid->SetHeadingAlignment(c, Qt::AlignCenter); // on one line
            Details_Grid->SetColFont(c, TankFont());
        } else {
            Details_Grid->SetHeadingFont(c, PixelFont("Arial", 12, true));
        }
    }
    Details_Grid->SetColColor(rcName, ColorFromWin(kInfoBk));
    Details_Grid->SetColAlignment(rcName, Qt::AlignLeft | Qt::AlignVCenter);

    SumGrid = new TsGrid(gb_Details);
    SumGrid->setObjectName(QStringLiteral("SumGrid"));
    SumGrid->setGeometry(6, 264, kGridWidth, 24);
    SumGrid->SetCols(rcCount);
    SumGrid->SetRows(1);
    SumGrid->SetGridMode(gmBrowse);
    SumGrid->SetReadOnly(true);
    SumGrid->SetHeadingOn(false);
    SumGrid->SetDefaultRowHeight(22);
    SumGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SumGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SumGrid->setFocusPolicy(Qt::NoFocus);
    SumGrid->SetRowFont(1, TankFont());
    SumGrid->SetRowColor(1, ColorFromWin(kInfoBk));
    SumGrid->SetColAlignment(rcName, Qt::AlignLeft | Qt::AlignVCenter);
    SumGrid->SetCell(rcName, 1, QStringLiteral("Итого масса:"));
    // The totals stay under their columns when the tanks' table is scrolled sideways.
    connect(Details_Grid->horizontalScrollBar(), &QScrollBar::valueChanged,
            SumGrid->horizontalScrollBar(), &QScrollBar::setValue);
}

void TDetailsFrm::SizeCalcColumns()
{
    TsGrid *g = Calc_Grid;
    // Every element column as wide as the widest of: its heading, a signed figure of two whole
    // digits at the precision set in the font of each row that shows one, and what any column
    // shows now (a finer figure of a tiny value, a larger one).
    const QString figure = FigureSample(2, SizingParam().Toch_Calc);
    int element = std::max({g->ColWidthForText(DeviationRowFont(), QLatin1Char('+') + figure),
                            g->ColWidthForText(LevelRowFont(), QLatin1Char('-') + figure),
                            g->ColWidthForText(g->font(), figure),
                            g->ColWidthForText(ToleranceRowFont(), QStringLiteral("<="))});
    for (int c = 2; c <= kCalcCols; ++c)
        element = std::max({element, g->ColWidthForHeading(c), g->ColWidthForContent(c)});
    int caption = std::max(g->ColWidthForName(1, Sql::kNameWidth), g->ColWidthForContent(1));
    // Room left over widens the element columns alike; the captions take what does not divide.
    const int room = g->CellsRoom();
    if (caption + kElementCols * element <= room) {
        element = (room - caption) / kElementCols;
        caption = room - kElementCols * element;
    }
    g->SetColWidth(1, caption);
    for (int c = 2; c <= kCalcCols; ++c)
        g->SetColWidth(c, element);
}

void TDetailsFrm::SizeDetailsColumns()
{
    // Each column as wide as its heading on at most two lines, the widest figure it shows at the
    // precision set (with its unit), and what it and the totals' row show now; the names take
    // the room left over.
    const TParam &param = SizingParam();
    const QString kg = QLatin1Char(' ') + solver_->Dyn(QStringLiteral("Kg"));
    const QString litre = QLatin1Char(' ') + solver_->Dyn(QStringLiteral("Litr"));
    const int places = param.Toch_Details;
    // A tank amount too small for its precision is shown with up to five places.
    const int tankPlaces = std::max(param.Toch_Raspr, param.Toch_Raspr_Micro);
    const QFont cellFont = Details_Grid->font();
    QStringList samples[rcCount + 1];
    samples[rcDose] << FigureSample(kDoseDigits, places);
    samples[rcPure] << FigureSample(kDoseDigits, places) + kg;
    samples[rcPercent] << FigureSample(3, places);
    samples[rcCommercial] << FigureSample(kDoseDigits, places) + kg;
    samples[rcPlotnost] << FigureSample(1, places);
    samples[rcResult] << FigureSample(kDoseDigits, places) + kg << FigureSample(kDoseDigits, places) + litre;
    samples[rcEC] << FigureSample(2, places);
    for (int c = rcTankA; c <= rcTankC; ++c)
        for (const QString &unit : {kg, litre})
            samples[c] << FigureSample(kDoseDigits, tankPlaces) + unit << FigureSample(1, 5) + unit;
    int widths[rcCount + 1] = {};
    int total = 0;
    for (int c = 1; c <= rcCount; ++c) {
        int width = std::max({Details_Grid->ColWidthForHeading(c), Details_Grid->ColWidthForContent(c),
                              SumGrid->ColWidthForContent(c)});
        const QFont font = c >= rcTankA ? TankFont() : cellFont;
        for (const QString &sample : samples[c])
            width = std::max(width, Details_Grid->ColWidthForText(font, sample));
        // The totals' row is bold.
        if (c == rcPure || c >= rcTankA)
            width = std::max(width, SumGrid->ColWidthForText(TankFont(), FigureSample(kDoseDigits, 1) + kg));
        if (c == rcName)
            width = std::max(width, Details_Grid->ColWidthForName(rcName, Sql::kNameWidth));
        widths[c] = width;
        total += width;
    }
    widths[rcName] += std::max(0, Details_Grid->CellsRoom() - total);
    for (int c = 1; c <= rcCount; ++c) {
        Details_Grid->SetColWidth(c, widths[c]);
        SumGrid->SetColWidth(c, widths[c]);
    }
}

void TDetailsFrm::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    if (event->spontaneous())
        return;
    // Solving waits until the window is up, so that the grower sees the bars move.
    activationPending_ = true;
    QTimer::singleShot(0, this, ReportedCommand([this] {
        if (activationPending_)
            FormActivate();
    }));
}

void TDetailsFrm::FormActivate()
{
    activationPending_ = false;
    solver_->CalcData = CalcData;
    solver_->Params = Params;
    if (!CalcData)
        return;
    SnapshotInput();
    LayoutCalcGrid(5);
    solver_->SolverStep = -1;
    for (TProgressBar *bar : {CalcProgressBar1, CalcProgressBar2}) {
        bar->SetBarColor(ColorFromWin(TSolver::kIdleBarColour));
        bar->SetPercent(100);
    }
    const TParam &param = solver_->Param();
    gb_Details->setTitle(GetDynText(QStringLiteral("Razbav1")) + QLatin1Char(' ') + Number(param.Bak)
                         + QLatin1Char(' ') + GetDynText(QStringLiteral("Razbav2"))
                         + Number(param.Razb) + QStringLiteral(") "));
    ButRunClick();
}

void TDetailsFrm::SnapshotInput()
{
    // More chosen fertilizers than the record holds: the solver has said so; nothing is solved.
    if (solver_->SnapshotInput()) {
        solver_->SplitManualFerts();
    } else {
        CalcData->FullCount = 0;
        CalcData->Count = 0;
        solver_->SplitManualFerts();
    }
}

void TDetailsFrm::ButRunClick()
{
    if (!CalcData || solving_)
        return;
    // Disabled while it solves, the button gives the keyboard to the next control; a run
    // started from the keyboard keeps it on the button. The window's own focus is asked, not the
    // program's: a run after the hand-set doses dialog closed starts before the window has the
    // keyboard back, and the next control could be Cancel.
    const bool keyboardHere = focusWidget() == ButRun;
    ButRun->setEnabled(false);
    solving_ = true;
    if (CalcData->Count > 0)
        solver_->Calculate();
    solving_ = false;
    ShowView();
    ButRun->setEnabled(true);
    if (keyboardHere)
        ButRun->setFocus(Qt::OtherFocusReason);
}

void TDetailsFrm::OnSolverProgress(int bar, int percent, int colour)
{
    TProgressBar *target = bar == TSolver::kBarSolve ? CalcProgressBar1 : CalcProgressBar2;
    if (colour >= 0)
        target->SetBarColor(ColorFromWin(unsigned(colour)));
    if (percent >= 0)
        target->SetPercent(percent);
}

void TDetailsFrm::ResetVariantPanel()
{
    solver_->ResetVariantPanel();
    ShowVariantPanel();
}

void TDetailsFrm::LayoutCalcGrid(int Mode)
{
    solver_->LayoutCalcGrid(Mode);
    if (Mode == 0)
        return;
    const TSolver &s = *solver_;
    TsGrid *g = Calc_Grid;
    if (Mode >= 3) {
        const TCalc &calc = *CalcData;
        const int places = s.Param().Toch_Calc;
        g->SetRows(0); // every row, cell and setting anew
        g->SetRows(s.CalcGridRows);
        const QFont captionFont = PointFont("Arial", 9, true, true);
        auto topRow = [&](int row, const QString &caption, unsigned colour, const QFont &rowFont,
                          unsigned textColour, unsigned captionColour) {
            g->SetCell(1, row, caption);
            g->SetRowColor(row, ColorFromWin(colour));
            g->SetRowFont(row, rowFont);
            g->SetRowTextColor(row, ColorFromWin(textColour));
            g->SetCellFont(1, row, captionFont);
            g->SetCellTextColor(1, row, ColorFromWin(captionColour));
        };
        topRow(s.RowSolution,
               s.ManualCount > 0 ? GetDynText(QStringLiteral("CalcManLevel1"))
                                 : GetDynText(QStringLiteral("CalcAutoLevel1")),
               kPaleGreen, LevelRowFont(), kGreen, kGreen);
        for (int e = 1; e <= kElementCount; ++e)
            g->SetCell(e + 1, s.RowSolution, FloatToStr(calc.NeedFull[e]));
        for (int m = 1; m <= s.ManualCount; ++m) {
            const int row = s.RowManualFirst + m - 1;
            g->SetCell(1, row, calc.AllFertFields[colName][int(s.ManualIndex[m])]);
            g->SetRowColor(row, ColorFromWin(kPalePink));
            for (int e = 1; e <= kElementCount; ++e)
                g->SetCell(e + 1, row, DisplayText(s.ManualContrib[e][m], places, QString()));
        }
        if (s.ManualCount > 0) {
            const QFont netFont = LevelRowFont();
            topRow(s.RowSolutionNet, GetDynText(QStringLiteral("CalcLevel2")), kPaleGreen, netFont,
                   kGreen, kGreen);
            for (int e = 1; e <= kElementCount; ++e) {
                g->SetCell(e + 1, s.RowSolutionNet, FloatToStr(calc.Need[e]));
                if (calc.Need[e] < 0.0) {
                    g->SetCellFont(e + 1, s.RowSolutionNet, netFont);
                    g->SetCellTextColor(e + 1, s.RowSolutionNet, ColorFromWin(kCrimson));
                }
            }
        }
        topRow(s.RowTolerance, GetDynText(QStringLiteral("CalcDopusk")), kPaleGreen,
               ToleranceRowFont(), kNavy, kNavy);
        topRow(s.RowError, GetDynText(QStringLiteral("CalcMistake")), kPaleGreen,
               DeviationRowFont(), kCrimson, kTeal);
        for (int c = 2; c <= kCalcCols; ++c) {
            g->SetCell(c, s.RowTolerance, s.Tolerance[c - 1]);
            g->SetCellAlignment(c, s.RowTolerance, Qt::AlignCenter);
        }
        for (int j = 1; j <= calc.Count; ++j)
            g->SetCell(1, s.RowFertFirst + j - 1, calc.FertFields[colName][j]);
        // The keyboard finds the table at its first tolerance, the first cell it changes, and
        // the tanks' table at its first entry.
        g->SetCurrentCell(2, s.RowTolerance);
        Details_Grid->SetCurrentCell(rcName, 1);
    }
    // The tolerances are the table's only cells the grower changes: each drops its list on a
    // click or from the keyboard, and shows its value as plain text otherwise.
    for (int c = 2; c <= kCalcCols; ++c) {
        g->SetCellControlType(c, s.RowTolerance, ctCombo);
        g->SetCellReadOnly(c, s.RowTolerance, false);
    }
    if (Mode >= 3)
        ResetVariantPanel();
    ShowView();
}

void TDetailsFrm::ShowSolution()
{
    solver_->ShowSolution();
    ShowView();
}

void TDetailsFrm::ShowView()
{
    ShowCalcRows();
    SizeCalcColumns();
    ShowVariantPanel();
    ShowDetails();
}

void TDetailsFrm::ShowCalcRows()
{
    const TSolver &s = *solver_;
    const TDetailsView &v = s.View;
    TsGrid *g = Calc_Grid;
    const int count = CalcData ? CalcData->Count : 0;
    for (int j = 1; j <= count && s.RowFertFirst + j - 1 <= g->Rows(); ++j) {
        const int row = s.RowFertFirst + j - 1;
        g->SetRowColor(row, ColorFromWin(v.FertTinted[j] ? kPaleBlue : kWhite));
        for (int e = 1; e <= kElementCount; ++e)
            g->SetCell(e + 1, row, v.FertCell[e][j]);
    }
    if (s.RowError < 1 || s.RowError > g->Rows())
        return;
    const QFont rowFont = DeviationRowFont();
    for (int e = 1; e <= kElementCount; ++e) {
        g->SetCell(e + 1, s.RowError, v.ErrorCell[e]);
        // A shortfall has its own colour, teal where it is only shown, violet where it counts;
        // an excess keeps the row's crimson.
        switch (v.ErrorShow[e]) {
        case dsMinimumShortfall:
        case dsStrictShortfall:
            g->SetCellFont(e + 1, s.RowError, rowFont);
            g->SetCellTextColor(e + 1, s.RowError,
                                ColorFromWin(v.ErrorShow[e] == dsStrictShortfall ? kViolet : kTeal));
            break;
        case dsNone:
        case dsExcess:
            g->ResetCellFont(e + 1, s.RowError);
            g->SetCellTextColor(e + 1, s.RowError, QColor());
            break;
        }
    }
    const unsigned caption = v.ErrorCaption == ecNoDeviation ? kTeal
        : v.ErrorCaption == ecShortfall                      ? kViolet
                                                             : kRed;
    g->SetCellTextColor(1, s.RowError, ColorFromWin(caption));
}

void TDetailsFrm::ShowVariantPanel()
{
    const TDetailsView &v = solver_->View;
    gb_Variant_Sol->setEnabled(v.VariantPanelEnabled);
    VariantGroup->setEnabled(v.VariantGroupEnabled);
    QRadioButton *group = v.VariantGroupIndex == 1 ? VariantApprox : VariantExact;
    group->setChecked(true);
    // Tab comes to the variants at the group shown; the arrows go over to the other one.
    for (QRadioButton *item : {VariantExact, VariantApprox})
        item->setFocusPolicy(item == group ? Qt::StrongFocus : Qt::ClickFocus);
    // A step to the first or last variant disables the button stepped with, which would hand the
    // keyboard on to the confirming button, where the next Enter ends the calculation: the
    // keyboard goes to the other step button first.
    const struct {
        QToolButton *button;
        bool enabled;
        QToolButton *other;
        bool otherEnabled;
    } steps[] = {{ButPrevVar, v.ButPrevVarEnabled, ButNextVar, v.ButNextVarEnabled},
                 {ButNextVar, v.ButNextVarEnabled, ButPrevVar, v.ButPrevVarEnabled}};
    for (const auto &step : steps)
        if (step.button->hasFocus() && !step.enabled && step.otherEnabled) {
            step.other->setEnabled(true);
            step.other->setFocus(Qt::OtherFocusReason);
        }
    ButPrevVar->setEnabled(v.ButPrevVarEnabled);
    ButNextVar->setEnabled(v.ButNextVarEnabled);
    LabelVariant->setText(v.LabelVariant);
    LabelVariant->setEnabled(v.LabelVariantEnabled);
    LabelSumm->setEnabled(v.LabelSummEnabled);
    LabelCelFunc->setText(v.LabelCelFunc);
    LabelCelFunc->setEnabled(v.LabelCelFuncEnabled);
    LabelPrice->setText(v.LabelPrice);
    LabelPrice->setEnabled(v.LabelPriceEnabled);
    LabelPriceName->setEnabled(v.LabelPriceNameEnabled);
    LabelEC->setText(v.LabelEC);
    LabelEC->setEnabled(v.LabelECEnabled);
    LabelECName->setEnabled(v.LabelECNameEnabled);
    LayoutPanel();
}

void TDetailsFrm::ShowDetails()
{
    const TDetailsView &v = solver_->View;
    if (Details_Grid->Rows() != v.DetailsRows)
        Details_Grid->SetRows(v.DetailsRows);
    for (int r = 1; r <= v.DetailsRows; ++r)
        for (int c = 1; c <= rcCount; ++c)
            Details_Grid->SetCell(c, r, v.DetailsCell[c][r]);
    for (int c = 2; c <= rcCount; ++c)
        SumGrid->SetCell(c, 1, v.SumCell[c]);
    SizeDetailsColumns();
    ButOk->setEnabled(v.ButOkEnabled);
}

void TDetailsFrm::Calc_GridClickCell(int, int row)
{
    if (!CalcData || solving_)
        return;
    const TSolver &s = *solver_;
    // A tolerance cell opens its list by itself (Calc_GridStartCellEdit).
    if (row >= s.RowFertFirst) {
        solver_->ForceFertilizer(row - s.RowFertFirst + 1);
        ShowView();
    }
}

void TDetailsFrm::Calc_GridStartCellEdit(int col, int row, bool &cancel)
{
    if (!CalcData || solving_ || row != solver_->RowTolerance || col < 2) {
        cancel = true;
        return;
    }
    SavedTolerance = Calc_Grid->Cell(col, row);
}

void TDetailsFrm::Calc_GridComboInit(int, int, TsComboList &list)
{
    list.Clear();
    // The lines name the choice; the cell takes its sign.
    list.Add(GetDynText(QStringLiteral("Equal")), QStringLiteral("="));
    list.Add(GetDynText(QStringLiteral("Minimum")), QStringLiteral("<="));
    list.Background = ColorFromWin(kComboBack);
    list.SelectionBackground = ColorFromWin(kComboSelection);
    list.SelectionText = Qt::white;
    list.Font = PointFont("Arial", 8);
    list.HasFont = true;
    list.VisibleRows = 2;
}

void TDetailsFrm::Calc_GridComboRollUp(int col, int row)
{
    const QString value = Calc_Grid->Cell(col, row);
    solver_->Tolerance[col - 1] = value;
    // Only a changed tolerance of a completed solve is solved anew.
    if (solver_->View.VariantPanelEnabled && value != SavedTolerance) {
        LayoutCalcGrid(1);
        ButRunClick();
    }
}

void TDetailsFrm::VariantGroupClick(int ItemIndex)
{
    if (solving_)
        return;
    solver_->VariantGroupClick(ItemIndex);
    ShowView();
}

void TDetailsFrm::ButPrevVarClick()
{
    if (solving_)
        return;
    solver_->ButPrevVarClick();
    ShowView();
}

void TDetailsFrm::ButNextVarClick()
{
    if (solving_)
        return;
    solver_->ButNextVarClick();
    ShowView();
}

void TDetailsFrm::MenuManualEditClick()
{
    EditManualFerts();
}

void TDetailsFrm::EditManualFerts()
{
    if (!CalcData || !ManualCalcFrm || solving_)
        return;
    TCalc &calc = *CalcData;
    TManualCalcFrm &dialog = *ManualCalcFrm;
    dialog.CalcData = CalcData;
    // A fertilizer left out of the calculation is no automatic one: with every other one set by
    // hand nothing would be left to solve for.
    dialog.TakesPart = [this](int row) { return solver_->TakesPart(row); };
    TsGrid *g = dialog.FertGrid;
    dialog.SetGridBackground(ColorFromWin(kPaleBlue));
    const int fullCount = qBound(0, calc.FullCount, kMaxChosenFerts);
    g->SetRows(fullCount);
    for (int i = 1; i <= fullCount; ++i) {
        g->SetCell(2, i, calc.AllFertFields[colName][i]);
        dialog.SetRowMode(calc.ManualFlag[i] != 0.0 ? 1 : 0, i);
    }
    g->setCurrentIndex(QModelIndex());
    for (int i = 1; i <= fullCount; ++i)
        g->SetChecked(1, i, calc.ManualFlag[i] != 0.0);
    CenterOnMainForm(dialog);
    const int result = Modal::Exec(dialog);
    dialog.TakesPart = nullptr;
    if (result != mrOk)
        return;

    bool changed = false;
    for (int i = 1; i <= fullCount; ++i)
        if (solver_->TakeManualRow(i, g->Checked(1, i), g->Cell(3, i)))
            changed = true;
    if (!changed)
        return;
    solver_->SplitManualFerts();
    LayoutCalcGrid(3);
    solver_->ReportManualOvershoot();
    ButRunClick();
}
