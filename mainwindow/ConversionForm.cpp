#include "mainwindow/ConversionForm.h"

#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include "frame/DesignWidgets.h"
#include "frame/Elements.h"
#include "frame/ErrorReport.h"
#include "frame/Fonts.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "platform/NumText.h"
#include "frame/params.h"

TConversionFrm *ConversionFrm = nullptr;

namespace {

constexpr unsigned int kInfoColor = 0xE1FFFF; // the platform's tooltip yellow
constexpr unsigned int kNavy = 0x800000;
constexpr int kLabelColumnWidth = 106;
constexpr int kHeadingHeight = 25;
constexpr int kRowHeight = 40;
// The window frame the placement figures include: borders and the caption.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 34;

// The conversion rules read and write the cells of one grid.
class TGridCells : public TConversionCells
{
public:
    explicit TGridCells(TsGrid *grid) : grid_(grid) {}
    QString Cell(int col, int row) const override { return grid_->Cell(col, row); }
    void SetCell(int col, int row, const QString &text) override { grid_->SetCell(col, row, text); }

private:
    TsGrid *grid_;
};

TsGrid *MakeGrid(QWidget *parent, const char *name, const QStringList &elements, int columnWidth,
                 const QStringList &labels)
{
    auto *grid = new TsGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->SetCols(elements.size() + 1);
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
    grid->SetRowReadOnly(kFactorRow, true);
    grid->SetRowFont(kAlternativeRow, bold);
    grid->SetRowVisible(kExactFactorRow, false);
    for (int r = 0; r < labels.size(); ++r)
        grid->SetCell(1, r + 1, labels[r]);

    // Exactly as wide and high as its columns and visible rows.
    int width = 2 * grid->frameWidth();
    for (int c = 1; c <= grid->Cols(); ++c)
        width += columnWidth * (c > 1) + kLabelColumnWidth * (c == 1);
    grid->setFixedSize(width, 2 * grid->frameWidth() + kHeadingHeight + 3 * kRowHeight);
    return grid;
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

    Grid1 = MakeGrid(this, "Grid1", ElementSymbols(1, kMacroCount), 50,
                     {QStringLiteral("ммоль/л"), QStringLiteral("Koэффициент"),
                      QStringLiteral("мг/л")});
    Grid2 = MakeGrid(this, "Grid2", ElementSymbols(kFirstMicro, kElementCount), 52,
                     {QStringLiteral("мг/л"), QStringLiteral("Koэффициент"),
                      QStringLiteral("мкмоль/л")});
    ActiveGrid = Grid1;
    for (TsGrid *grid : {Grid1, Grid2}) {
        grid->OnCellEdit = [this, grid](int col, int row, bool) {
            if (grid == ActiveGrid)
                GridCellEdit(col, row);
        };
        grid->OnEndCellEdit = [this, grid](int col, int row, bool &) {
            if (grid == ActiveGrid)
                EndCellEdit(col, row);
        };
    }
    Grid2->hide();

    connect(ButOK, &QToolButton::clicked, this, ReportedCommand([this] { ButOKClick(); }));
    connect(ButCancel, &QToolButton::clicked, this, ReportedCommand([this] { ButCancelClick(); }));
    Layout(105);
    FormCreate();
}

int TConversionFrm::Places() const
{
    return Param ? Param->Toch_Conversion : ParamLimits::Toch_Conversion.defaultValue;
}

void TConversionFrm::Layout(int hintHeight)
{
    // Placement figures count the window with its frame, as the other dialogs do.
    const int w = ActiveGrid->width();
    const int left = (46 - kFrameWidth) / 2; // the grid centred in the window
    HintText->setGeometry(left + 8, 8, w - 16, hintHeight);
    ActiveGrid->move(left, hintHeight + 23);
    ButOK->move(w - 87, hintHeight + 172);
    ButCancel->move(w - 31, hintHeight + 172);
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
    if (!micro)
        Grid1->SetColReadOnly(2, mode == cmTargets);
    Grid1->setVisible(!micro);
    Grid2->setVisible(micro);
    ActiveGrid = micro ? Grid2 : Grid1;
    if (ActiveGrid->Editing())
        ActiveGrid->CancelEdit();
    Layout(micro ? 135 : 105);
    TGridCells cells(ActiveGrid);
    FillConversionGrid(cells, mode, mainRow, Places());
    ActiveGrid->SetCurrentCell(ConversionFirstColumn(mode), kStandardRow);
}

QStringList TConversionFrm::Result() const
{
    return ConversionResult(TGridCells(ActiveGrid), mode_);
}

void TConversionFrm::ConvertCell(int Col, int Row)
{
    TGridCells cells(ActiveGrid);
    ::ConvertCell(cells, Col, Row, Places());
}

void TConversionFrm::EndCellEdit(int DataCol, int DataRow)
{
    if (ActiveGrid->CellReadOnly(DataCol, DataRow))
        return;
    TGridCells cells(ActiveGrid);
    ConversionEndCellEdit(cells, DataCol, DataRow, Places());
}

void TConversionFrm::GridCellEdit(int DataCol, int DataRow)
{
    TGridCells cells(ActiveGrid);
    ConversionGridCellEdit(cells, DataCol, DataRow, ActiveGrid->EditText(), Places());
}

void TConversionFrm::ButOKClick()
{
    // A value still being typed counts as entered.
    ActiveGrid->EndEdit();
    EndCellEdit(ActiveGrid->CurrentCol(), ActiveGrid->CurrentRow());
    done(mrOk);
}

void TConversionFrm::ButCancelClick()
{
    if (ActiveGrid->Editing())
        ActiveGrid->CancelEdit();
    done(mrCancel);
}
