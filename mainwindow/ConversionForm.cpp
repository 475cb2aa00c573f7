/*
 * Builds the dialog that converts a row of element values between two units and hands the
 * standard-unit row back. It owns two grids, one per element group, but only ActiveGrid is shown
 * and only its edits run the conversion rules. Prepare chooses that grid for the mode, fills it
 * through the TGridCells adapter, widens its columns to fit and lays the window out around it.
 * Result is meaningful only after a Prepare, and OK first commits the edit still open so the row
 * it reads is final.
 */
#include "mainwindow/ConversionForm.h"

#include <algorithm>

#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include "frame/DesignWidgets.h"
#include "frame/Elements.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/params.h"
#include "platform/NumText.h"

// The instance the main window's conversion commands call through this pointer; it starts null.
TConversionFrm *ConversionFrm = nullptr;

namespace {

constexpr unsigned int kInfoColor = 0xE1FFFF; // the platform's tooltip yellow
constexpr unsigned int kNavy = 0x800000;
// Design widths in pixels: SizeColumns only widens from these, never narrows below them.
constexpr int kLabelColumnWidth = 106;
constexpr int kHeadingHeight = 25;
// Heading and row heights feed FitGridToColumns, which sizes the grid for exactly three rows.
constexpr int kRowHeight = 40;
constexpr int kMacroColumnWidth = 50;
constexpr int kMicroColumnWidth = 52;
// The factors are shown at 4 places, none of them reaching 100.
constexpr int kFactorPlaces = 4;
// The window frame the placement figures include: borders and the caption.
constexpr int kFrameWidth = 8;
// Subtracted in Layout because setFixedSize takes the client area, while the placement figures
// include the frame.
constexpr int kFrameHeight = 34;

// The conversion rules read and write the cells of one grid.
class TGridCells : public TConversionCells
{
public:
    // Keeps the grid without owning it; every adapter in this file lives on the stack for one
    // call.
    explicit TGridCells(TsGrid *grid) : grid_(grid) {}
    QString Cell(int col, int row) const override { return grid_->Cell(col, row); }
    void SetCell(int col, int row, const QString &text) override { grid_->SetCell(col, row, text); }

private:
    TsGrid *grid_;
};

// Exactly as wide and high as its columns and visible rows.
void FitGridToColumns(TsGrid *grid)
{
    // The hidden exact-factor row is not counted, hence three rows. Example: with a frame of 1 and
    // columns totalling 400, the size is 402 × (2 + 25 + 120) = 402 × 147.
    grid->setFixedSize(2 * grid->frameWidth() + grid->ColsWidth(),
                       2 * grid->frameWidth() + kHeadingHeight + 3 * kRowHeight);
}

TsGrid *MakeGrid(QWidget *parent, const char *name, const QStringList &elements, int columnWidth,
                 const QStringList &labels)
{
    auto *grid = new TsGrid(parent);
    grid->setObjectName(QLatin1String(name));
    // Column 1 holds the row labels, and element i of the list goes to column i + 2.
    grid->SetCols(elements.size() + 1);
    // The rows run to kExactFactorRow, which is hidden below, so only the three rows above it
    // show.
    grid->SetRows(kExactFactorRow);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->SetDefaultAlignment(Qt::AlignCenter);
    grid->SetHeadingOn(true);
    grid->SetHeadingHeight(kHeadingHeight);
    grid->SetHeadingColor(ColorFromWin(kInfoColor));
    grid->SetDefaultRowHeight(kRowHeight);

    grid->SetColWidth(1, kLabelColumnWidth);
    grid->SetColReadOnly(1, true);
    grid->SetColColor(1, ColorFromWin(kInfoColor));
    grid->SetColFont(1, PixelFont(QStringLiteral("Georgia"), 12, true, true));
    grid->SetColTextColor(1, ColorFromWin(kNavy));
    for (int c = 2; c <= grid->Cols(); ++c) {
        grid->SetHeading(c, elements[c - 2]);
        grid->SetColWidth(c, columnWidth);
        grid->SetColMaxLength(c, kTypedNumberLength);
        grid->SetHeadingFont(c, PixelFont(QStringLiteral("Times New Roman"), 13, true, false));
    }
    const QFont cellFont = PixelFont(QStringLiteral("Arial"), 11, false, false);
    QFont bold = cellFont;
    bold.setBold(true);
    QFont italic = cellFont;
    italic.setItalic(true);
    grid->SetRowFont(kStandardRow, bold);
    grid->SetRowFont(kFactorRow, italic);
    grid->SetRowColor(kFactorRow, ColorFromWin(kInfoColor));
    // Only the two unit rows take typing; the factor row is shown, not entered.
    grid->SetRowReadOnly(kFactorRow, true);
    grid->SetRowFont(kAlternativeRow, bold);
    grid->SetRowVisible(kExactFactorRow, false);
    // Grid rows are 1-based, so label r lands in row r + 1.
    for (int r = 0; r < labels.size(); ++r)
        grid->SetCell(1, r + 1, labels[r]);

    FitGridToColumns(grid);
    return grid;
}

// The columns as wide as the texts they show need, at least their design widths: the row labels,
// every element column as wide as the widest of them (its heading, the factor at 4 places, a
// value below 10000 at the precision set, what it holds now).
void SizeColumns(TsGrid *grid, int elementWidth, int places)
{
    // The label column grows to its content but never drops below its design width.
    grid->SetColWidth(1, std::max(kLabelColumnWidth, grid->ColWidthForContent(1)));
    // Every element column gets one common width, the largest any column needs, so the grid stays
    // uniform.
    int width = elementWidth;
    for (int c = 2; c <= grid->Cols(); ++c)
        width = std::max({width, grid->ColWidthForHeading(c), grid->ColWidthForContent(c),
                          grid->ColWidthForText(grid->CellFont(c, kFactorRow), FigureSample(2, kFactorPlaces)),
                          grid->ColWidthForText(grid->CellFont(c, kStandardRow), FigureSample(4, places)),
                          grid->ColWidthForText(grid->CellFont(c, kAlternativeRow), FigureSample(4, places))});
    for (int c = 2; c <= grid->Cols(); ++c)
        grid->SetColWidth(c, width);
    // The fixed size must follow the new column widths, or the grid would clip or leave a gap.
    FitGridToColumns(grid);
}

} // namespace

TConversionFrm::TConversionFrm() : TDialogForm(QStringLiteral("ConversionFrm"))
{
    setWindowTitle(QStringLiteral("Преобразование единиц измерения"));

    HintText = new QLabel(this);
    HintText->setObjectName(QStringLiteral("HintText"));
    HintText->setText(QStringLiteral(
        "Режим расширенного ввода используется в тех случаях, когда  необходимо ввести данные в "
        "альтернативных единицах измерения. \nНиже вы видите таблицу, первая строка которой "
        "отображает данные в стандартных единицах измерения, нижняя - в альтернативных, а средняя "
        "строка показывает коэффициент перевода (согласно молекулярной массе).\nВы можете вводить "
        "данные в любые ячейки, они будут автоматически преобразованы."));
    HintText->setAlignment(Qt::AlignCenter);
    HintText->setWordWrap(true);
    HintText->setFont(PixelFont(QStringLiteral("Arial"), 11, false, true));
    QPalette palette = HintText->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    HintText->setPalette(palette);

    const TLook buttonLook = TLook().PictureSize(28);
    ButOK = DesignSpeedButton(this, "ButOK", QString(), QStringLiteral("Подтвердить"),
                              QStringLiteral(":/pictures/ok.svg"), QRect(0, 0, 40, 40), buttonLook);
    ButCancel =
        DesignSpeedButton(this, "ButCancel", QString(), QStringLiteral("Отмена"),
                          QStringLiteral(":/pictures/cancel.svg"), QRect(0, 0, 40, 40), buttonLook);

    // Grid1 shows elements 1 to kMacroCount, and Grid2 shows kFirstMicro to kElementCount.
    Grid1 = MakeGrid(this, "Grid1", ElementSymbols(1, kMacroCount), kMacroColumnWidth,
                     {QStringLiteral("ммоль/л"), QStringLiteral("Koэффициент"),
                      QStringLiteral("мг/л")});
    Grid2 = MakeGrid(this, "Grid2", ElementSymbols(kFirstMicro, kElementCount), kMicroColumnWidth,
                     {QStringLiteral("мг/л"), QStringLiteral("Koэффициент"),
                      QStringLiteral("мкмоль/л")});
    ActiveGrid = Grid1;
    for (TsGrid *grid : {Grid1, Grid2}) {
        // Both grids keep their callbacks while hidden, so each one checks that it is the active
        // grid before running any rule.
        grid->OnCellEdit = [this, grid](int col, int row, bool) {
            if (grid == ActiveGrid)
                GridCellEdit(col, row);
        };
        grid->OnEndCellEdit = [this, grid](int col, int row, bool &) {
            if (grid == ActiveGrid)
                EndCellEdit(col, row);
        };
        // Typing converts into the other unit's row at once; an edit dropped by Esc puts that row
        // back as well, or OK would hand back the conversion of a value the grower took back.
        grid->OnStartCellEdit = [this, grid](int col, int row, bool &) {
            // A partner row of 0 means the row has no other-unit row, so nothing is saved or
            // restored for it.
            if (grid == ActiveGrid && ConversionPartnerRow(row) != 0)
                partnerAtEditStart_ = ActiveGrid->Cell(col, ConversionPartnerRow(row));
        };
        grid->OnDropCellEdit = [this, grid](int col, int row) {
            if (grid == ActiveGrid && ConversionPartnerRow(row) != 0)
                ActiveGrid->SetCell(col, ConversionPartnerRow(row), partnerAtEditStart_);
        };
    }
    // Only Grid1 shows until Prepare selects the micro grid.
    Grid2->hide();

    connect(ButOK, &QToolButton::clicked, this, ReportedCommand([this] { ButOKClick(); }));
    connect(ButCancel, &QToolButton::clicked, this, ReportedCommand([this] { ButCancelClick(); }));
    // 105 is the hint's design height for the macro grid; Prepare lays out again with 135 for the
    // micro grid.
    Layout(105);
    FormCreate();
}

int TConversionFrm::Places() const
{
    // Falls back to the parameter's default precision when no parameters are loaded.
    return Param ? Param->Toch_Conversion : ParamLimits::Toch_Conversion.defaultValue;
}

void TConversionFrm::Layout(int hintHeight)
{
    // Placement figures count the window with its frame, as the other dialogs do.
    const int w = ActiveGrid->width();
    // The hint as high as its lines need at this width, at least its design height.
    hintHeight = std::max(hintHeight, HintText->heightForWidth(w - 16));
    // (46 − 8) / 2 = 19 px on each side of the grid.
    const int left = (46 - kFrameWidth) / 2; // the grid centred in the window
    // Indented 8 px more than the grid on both sides: it starts at 27 and is w − 16 wide.
    HintText->setGeometry(left + 8, 8, w - 16, hintHeight);
    ActiveGrid->move(left, hintHeight + 23);
    // Both buttons are 40 px wide and align to the grid's right edge: OK at w − 87 and Cancel at w
    // − 31, 16 px apart.
    ButOK->move(w - 87, hintHeight + 172);
    ButCancel->move(w - 31, hintHeight + 172);
    // Example: with w = 400 and a hint of 105, the client area is 438 × 324, the grid sits at y =
    // 128 and the buttons at y = 277.
    setFixedSize(w + 46 - kFrameWidth, hintHeight + 253 - kFrameHeight);
}

void TConversionFrm::Prepare(TConversionMode mode, const QStringList &mainRow)
{
    mode_ = mode;
    const bool micro = mode == cmMicro;
    if (mode == cmTargets)
        setWindowTitle(GetDynText(QStringLiteral("ConFrmCaption2")));
    else if (mode == cmWater)
        setWindowTitle(GetDynText(QStringLiteral("ConFrmCaption3")));
    else
        setWindowTitle(GetDynText(QStringLiteral("ConFrmCaption1")));
    // Grid1 serves both targets and water, so column 2's read-only flag is set again on every
    // Prepare: locked for targets, editable for water.
    if (!micro)
        Grid1->SetColReadOnly(2, mode == cmTargets);
    Grid1->setVisible(!micro);
    Grid2->setVisible(micro);
    ActiveGrid = micro ? Grid2 : Grid1;
    // An edit left open from an earlier showing would otherwise write its text over the values
    // filled in next.
    if (ActiveGrid->Editing())
        ActiveGrid->CancelEdit();
    TGridCells cells(ActiveGrid);
    // Filling comes before sizing so that ColWidthForContent measures the new texts.
    FillConversionGrid(cells, mode, mainRow, Places());
    SizeColumns(ActiveGrid, micro ? kMicroColumnWidth : kMacroColumnWidth, Places());
    Layout(micro ? 135 : 105);
    // Starts on the first converted column of the standard row.
    ActiveGrid->SetCurrentCell(ConversionFirstColumn(mode), kStandardRow);
}

QStringList TConversionFrm::Result() const
{
    return ConversionResult(TGridCells(ActiveGrid), mode_);
}

void TConversionFrm::ConvertCell(int Col, int Row)
{
    // The global-scope qualifier calls the free conversion function, not this member.
    TGridCells cells(ActiveGrid);
    ::ConvertCell(cells, Col, Row, Places());
}

void TConversionFrm::EndCellEdit(int DataCol, int DataRow)
{
    // Read-only cells, such as the factor row and column 2 in targets mode, skip the end-of-edit
    // rule.
    if (ActiveGrid->CellReadOnly(DataCol, DataRow))
        return;
    TGridCells cells(ActiveGrid);
    ConversionEndCellEdit(cells, DataCol, DataRow, Places());
}

void TConversionFrm::GridCellEdit(int DataCol, int DataRow)
{
    TGridCells cells(ActiveGrid);
    // Passes the editor's text because the cell itself does not hold the typed value yet.
    ConversionGridCellEdit(cells, DataCol, DataRow, ActiveGrid->EditText(), Places());
}

void TConversionFrm::ButOKClick()
{
    // A value still being typed counts as entered.
    ActiveGrid->EndEdit();
    // Runs the end-of-edit rule on the current cell as well, so the standard row is final before
    // Result reads it.
    EndCellEdit(ActiveGrid->CurrentCol(), ActiveGrid->CurrentRow());
    done(mrOk);
}

void TConversionFrm::ButCancelClick()
{
    // Cancelling drops the typed text instead of committing it.
    if (ActiveGrid->Editing())
        ActiveGrid->CancelEdit();
    done(mrCancel);
}
