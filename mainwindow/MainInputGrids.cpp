// The main window's input grids (macro targets and water analysis, sums and water EC, micro
// targets, pH) with what follows every change of a cell, and the element chart.
//
// The rules themselves live in InputRules; here they are applied to the grids.

#include <limits>

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "frame/Grid.h"
#include "frame/params.h"
#include "mainwindow/InputRules.h"
#include "mainwindow/MainForm.h"
#include "platform/NumText.h"

using namespace InputRules;

namespace {

// Written in the Windows byte order that ColorFromWin reads, like the colours the layout uses.
constexpr unsigned int kMarkColor = 0xFFDCB9; // light blue behind the percent marks

} // namespace

// ---- the one entry point for writers ----------------------------------------------------------

void TMainFrm::WriteInputCell(TsGrid *grid, int col, int row, const QString &text)
{
    // An edit the grower left open in that grid is completed first, so that it cannot put its
    // text over this one afterwards.
    if (grid->Editing())
        grid->EndEdit();
    // Start, then write, then end: this replays a typed edit. The start handler stores the cell's
    // current text in EditOldValue before it is overwritten. The end handler then compares the new
    // text with it and clears the results only on a real change. gb2_Grid4 has no start handler,
    // so for it only the end step runs.
    bool cancel = false;
    if (grid == gb2_Grid1)
        gb2_Grid1StartCellEdit(col, row, cancel);
    else if (grid == gb2_Grid2)
        gb2_Grid2StartCellEdit(col, row, cancel);
    else if (grid == gb2_Grid3)
        gb2_Grid3StartCellEdit(col, row, cancel);
    // The raw text goes in as given; the grid's end handler then puts it into its shown form.
    grid->SetCell(col, row, text);
    if (grid == gb2_Grid1)
        t_data_OnEndCellEdit(col, row, cancel);
    else if (grid == gb2_Grid2)
        gb2_Grid2EndCellEdit(col, row, cancel);
    else if (grid == gb2_Grid3)
        gb2_Grid3EndCellEdit(col, row, cancel);
    else if (grid == gb2_Grid4)
        gb2_Grid4EndCellEdit(col, row, cancel);
}

// ---- start of an edit -------------------------------------------------------------------------

void TMainFrm::gb2_Grid1StartCellEdit(int DataCol, int DataRow, bool &)
{
    // EditGrid and EditOldValue are read by the end and typing handlers that follow, so this must
    // run before the cell changes.
    EditGrid = 1;
    EditOldValue = gb2_Grid1->Cell(DataCol, DataRow);
}

void TMainFrm::gb2_Grid2StartCellEdit(int DataCol, int DataRow, bool &)
{
    EditGrid = 2;
    EditOldValue = gb2_Grid2->Cell(DataCol, DataRow);
}

void TMainFrm::gb2_Grid3StartCellEdit(int DataCol, int DataRow, bool &)
{
    EditGrid = 3;
    EditOldValue = gb2_Grid3->Cell(DataCol, DataRow);
}

// ---- the macro grid ---------------------------------------------------------------------------

QString TMainFrm::LiveCell(TsGrid *grid, int col, int row) const
{
    // While that very cell is open in its editor, the typed text is used if it reads as a number
    // of any size. For example, with "10" stored and "12" typed, the sums and chart follow 12.
    // Otherwise the stored text is returned.
    if (grid->Editing() && grid->EditCol() == col && grid->EditRow() == row) {
        const QString typed = grid->EditText();
        QString shown;
        if (TypedValue(typed, std::numeric_limits<double>::infinity(), shown))
            return typed;
    }
    return grid->Cell(col, row);
}

void TMainFrm::UpdateSums()
{
    QStringList targets;
    // Columns 2 to 9 of row 1 are the eight macro target levels; column 1 holds the row captions.
    for (int c = 2; c <= 9; ++c)
        targets << LiveCell(gb2_Grid1, c, 1);
    const TIonSums sums = IonSums(targets);
    gb2_Grid2->SetCell(1, 1, FloatToStr(sums.anion));
    gb2_Grid2->SetCell(2, 1, FloatToStr(sums.cation));
    // The sums row is coloured by whether IonBalanced judges anions and cations to balance.
    gb2_Grid2->SetRowColor(1, ColorFromWin(IonBalanced(sums) ? kBalancedColor : kUnbalancedColor));
    // Only the macro chart reads these targets, so the micro chart is left as it is.
    if (MacroChartShown())
        DrawChart();
}

void TMainFrm::UpdateToAdd(int col)
{
    // Column 1 is the caption column and has no solution value.
    if (col < 2 || col > 9)
        return;
    // Row 3 comes from the target in row 1 and the water analysis in row 2 of the same column. col
    // - 2 turns columns 2..9 into element positions 0..7.
    gb2_Grid1->SetCell(col, 3,
                       ToAddText(col - 2, LiveCell(gb2_Grid1, col, 1), LiveCell(gb2_Grid1, col, 2),
                                 Param->HCO3));
    // Only column 2 matters here, because the macro chart's first bar reads row 3 of that column
    // rather than a target.
    if (col == 2 && MacroChartShown())
        DrawChart();
}

void TMainFrm::t_data_OnEndCellEdit(int DataCol, int DataRow, bool &)
{
    // The stored text is first put into its shown form, so that the comparison with EditOldValue
    // sees the final text.
    gb2_Grid1->SetCell(DataCol, DataRow, ElementCellText(gb2_Grid1->Cell(DataCol, DataRow)));
    const QString text = gb2_Grid1->Cell(DataCol, DataRow);
    // A target change also moves the sums; a water change only drops the result. Both rows feed
    // row 3, so UpdateToAdd runs in either case.
    if (DataRow == 1) {
        if (text != EditOldValue)
            ClearResults();
        UpdateSums();
    } else if (DataRow == 2 && text != EditOldValue) {
        ClearResults();
    }
    UpdateToAdd(DataCol);
}

void TMainFrm::gb2_Grid1CellEdit(int DataCol, int DataRow, bool)
{
    QString shown;
    // Called while typing. Text that does not read as an amount up to kMaxAmount leaves everything
    // as it was, so a half-typed number changes nothing.
    if (!TypedValue(gb2_Grid1->EditText(), kMaxAmount, shown))
        return;
    if (DataRow == 1) {
        if (shown != EditOldValue)
            ClearResults();
        UpdateSums();
    } else if (DataRow == 2 && shown != EditOldValue) {
        ClearResults();
    }
    UpdateToAdd(DataCol);
}

void TMainFrm::GridKeyDown(int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Escape || Key == Qt::Key_Control || Key == Qt::Key_Z)
        Key = 0;
}

// ---- sums grid, micro grid, pH ----------------------------------------------------------------

void TMainFrm::gb2_Grid2EndCellEdit(int DataCol, int DataRow, bool &)
{
    // Only cell (2,2), the water EC, takes input; the rest of this grid is read-only or a caption.
    if (DataCol != 2 || DataRow != 2)
        return;
    gb2_Grid2->SetCell(2, 2, WaterEcText(gb2_Grid2->Cell(2, 2)));
    if (ValueDiffers(EditOldValue, gb2_Grid2->Cell(2, 2)))
        ClearResults();
}

void TMainFrm::gb2_Grid3CellEdit(int, int, bool)
{
    QString shown;
    if (!TypedValue(gb2_Grid3->EditText(), std::numeric_limits<double>::infinity(), shown))
        return;
    if (shown != EditOldValue)
        ClearResults();
    // The micro chart reads this grid, so it is redrawn only while it is the chart shown.
    if (!MacroChartShown())
        DrawChart();
}

void TMainFrm::gb2_Grid3EndCellEdit(int DataCol, int DataRow, bool &)
{
    gb2_Grid3->SetCell(DataCol, DataRow, ElementCellText(gb2_Grid3->Cell(DataCol, DataRow)));
    if (ValueDiffers(EditOldValue, gb2_Grid3->Cell(DataCol, DataRow)))
        ClearResults();
    if (!MacroChartShown())
        DrawChart();
}

void TMainFrm::gb2_Grid4EndCellEdit(int DataCol, int DataRow, bool &)
{
    if (DataCol != 1 || DataRow != 1)
        return;
    // The typed pH is put into its shown form, with Param->PH passed to PhText.
    gb2_Grid4->SetCell(1, 1, PhText(gb2_Grid4->Cell(1, 1), Param->PH));
}

// ---- the chart --------------------------------------------------------------------------------

bool TMainFrm::MacroChartShown() const
{
    // Any index but 1 counts as the macro chart, including -1 when nothing is chosen.
    return gb4_combo_diagram->currentIndex() != 1;
}

void TMainFrm::OnClickDiagramCombo()
{
    DrawChart();
}

void TMainFrm::DrawChart()
{
    Series1->clear();
    // With no choice made, the first kind is chosen so that kind is 0 or 1 below.
    if (gb4_combo_diagram->currentIndex() < 0)
        gb4_combo_diagram->setCurrentIndex(0);
    const int kind = gb4_combo_diagram->currentIndex();
    QStringList values;
    // Kind 1 takes the six micro targets. The macro kind takes eight values: the computed row-3
    // value of column 2 first, then the targets of columns 3 to 9.
    if (kind == 1) {
        for (int c = 2; c <= 7; ++c)
            values << LiveCell(gb2_Grid3, c, 1);
    } else {
        values << gb2_Grid1->Cell(2, 3);
        for (int c = 3; c <= 9; ++c)
            values << LiveCell(gb2_Grid1, c, 1);
    }
    const QVector<TChartBar> bars = ChartBars(kind, values);
    // The texts are kept for PlaceChartMarks, which also runs on every plotAreaChanged.
    chartMarkTexts_ = InputRules::ChartMarks(bars);

    double top = 0.0;
    for (int i = 0; i < bars.size(); ++i) {
        top = std::max(top, bars[i].value);
        auto *set = new QBarSet(bars[i].label);
        const QColor color = ColorFromWin(bars[i].color);
        QLinearGradient gradient(0, 0, 1, 0);
        gradient.setCoordinateMode(QGradient::ObjectMode);
        gradient.setColorAt(0.0, color.lighter(160));
        gradient.setColorAt(0.5, color);
        gradient.setColorAt(1.0, color.darker(130));
        set->setBrush(gradient);
        // Every bar in one dark outline, so that a light one (Cu is white) stands out on the
        // white chart.
        set->setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        // Each set is nonzero only in its own slot. With three bars, set 1 is {0, v1, 0}, so the
        // stacked series shows one bar of that set's colour per slot.
        for (int j = 0; j < bars.size(); ++j)
            *set << (j == i ? bars[i].value : 0.0);
        Series1->append(set);
    }
    // The axis names the elements of the chosen kind, with bars or without.
    const QStringList labels = ChartLabels(kind);
    chartAxisX_->setCategories(labels);
    chartAxisX_->setRange(labels.first(), labels.last());
    // Room above the highest bar for its mark.
    chartAxisY_->setRange(0.0, top > 0.0 ? top * 1.2 : 1.0);
    PlaceChartMarks();
}

QStringList TMainFrm::ChartMarks() const
{
    return chartMarkTexts_;
}

void TMainFrm::PlaceChartMarks()
{
    QChart *chart = gb4_chart->chart();
    // Marks left over from a longer chart are deleted. Going from eight macro bars to six micro
    // bars removes two.
    while (chartMarks_.size() > chartMarkTexts_.size())
        delete chartMarks_.takeLast();
    const QList<QBarSet *> sets = Series1->barSets();
    for (int i = 0; i < chartMarkTexts_.size() && i < sets.size(); ++i) {
        // Marks are made only when missing and are reused after that. The background rectangle is
        // the mark's only child, which the cast below relies on.
        if (chartMarks_.size() <= i) {
            auto *mark = new QGraphicsSimpleTextItem(chart);
            QFont font = mark->font();
            font.setPixelSize(11);
            mark->setFont(font);
            mark->setZValue(10);
            auto *back = new QGraphicsRectItem(mark);
            back->setBrush(ColorFromWin(kMarkColor));
            back->setPen(QPen(Qt::gray));
            back->setFlag(QGraphicsItem::ItemStacksBehindParent);
            chartMarks_ << mark;
        }
        QGraphicsSimpleTextItem *mark = chartMarks_[i];
        mark->setText(chartMarkTexts_[i]);
        const QRectF box = mark->boundingRect();
        static_cast<QGraphicsRectItem *>(mark->childItems().value(0))
            ->setRect(box.adjusted(-3, -1, 3, 1));
        // The top of bar i is slot i at the value set i holds there; the mark is centred 6 pixels
        // above it.
        const QPointF top = chart->mapToPosition(QPointF(i, sets[i]->at(i)), Series1);
        mark->setPos(top.x() - box.width() / 2, top.y() - box.height() - 6);
    }
}
