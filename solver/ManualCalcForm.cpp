/*
 * The dialog for adding fertilizers by hand: a grid of tick, name and amount. Ticking a row, or
 * double-clicking its amount, unlocks the amount cell, fills it from CalcData's ManualAmount and
 * colours the row white; unticking locks the cell again and shows the automatic caption. Each
 * amount is parsed and rewritten when its edit ends. OK turns ticked rows whose amount is zero
 * back to automatic, then closes only if some unticked row still takes part in the automatic
 * solve; otherwise a message is shown and the dialog stays open.
 */
#include "solver/ManualCalcForm.h"

#include <QLabel>
#include <QToolButton>

#include "frame/DesignWidgets.h"
#include "frame/ErrorReport.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "platform/NumText.h"
#include "solver/Solver.h"

TManualCalcFrm *ManualCalcFrm = nullptr;

namespace {

constexpr int kTickCol = 1;
constexpr int kNameCol = 2;
constexpr int kAmountCol = 3;

} // namespace

TManualCalcFrm::TManualCalcFrm() : TDialogForm(QStringLiteral("ManualCalcFrm"))
{
    setWindowTitle(QStringLiteral(" Ручное добавление удобрений"));
    setFixedSize(570, 322);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);

    HintText1 = new QLabel(this);
    HintText1->setObjectName(QStringLiteral("HintText1"));
    HintText1->setText(QStringLiteral(
        "Ручное добавление удобрений используется в тех случаях, когда необходимо использовать "
        "заданное количество одного или нескольких удобрений, либо для моментальной проверки "
        "ручных расчетов.\n \nНе забывайте, что ручное добавление удобрений НЕ МОЖЕТ дать решения "
        "более точного, чем в полностью автоматическом расчете.\n\nЕсли хотите добавить удобрение "
        "вручную, поставьте галочку напротив этого удобрения и в появившемся поле введите "
        "требуемое количество в килограммах (или литрах)."));
    HintText1->setWordWrap(true);
    HintText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont hintFont(QStringLiteral("Arial"));
    hintFont.setPixelSize(12);
    hintFont.setItalic(true);
    HintText1->setFont(hintFont);
    HintText1->setGeometry(12, 12, 238, 298);

    FertGrid = new TsGrid(this);
    FertGrid->setObjectName(QStringLiteral("FertGrid"));
    FertGrid->setGeometry(262, 12, 296, 250);
    FertGrid->SetCols(3);
    FertGrid->SetHeadingHeight(25);
    FertGrid->SetDefaultRowHeight(20);
    FertGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FertGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FertGrid->SetHeading(kTickCol, QStringLiteral("Ручн"));
    FertGrid->SetHeading(kNameCol, QStringLiteral("Удобрение"));
    FertGrid->SetHeading(kAmountCol, QStringLiteral("кг/л"));
    FertGrid->SetColWidth(kTickCol, 37);
    FertGrid->SetColWidth(kNameCol, 180);
    FertGrid->SetColWidth(kAmountCol, 60);
    FertGrid->SetColControlType(kTickCol, ctCheckBox);
    FertGrid->SetColAlignment(kTickCol, Qt::AlignLeft | Qt::AlignVCenter);
    FertGrid->SetColAlignment(kNameCol, Qt::AlignLeft | Qt::AlignVCenter);
    // The amount column is read-only as a whole; SetRowMode lifts that per cell, only for ticked
    // rows.
    FertGrid->SetColReadOnly(kNameCol, true);
    FertGrid->SetColReadOnly(kAmountCol, true);
    FertGrid->SetColMaxLength(kAmountCol, 10);
    // Tab goes from tick to tick and to the amounts set by hand, past the names, then on to OK.
    FertGrid->SetTabKeys(tkEditableCells);
    SetGridBackground(Qt::white);
    FertGrid->OnCheckChanged = [this](int col, int row) { FertGridCheckChanged(col, row); };
    FertGrid->OnDblClickCell = [this](int col, int row) { FertGridDblClickCell(col, row); };
    FertGrid->OnEndCellEdit = [this](int col, int row, bool &) { FertGridEndCellEdit(col, row); };

    const TLook buttonLook = TLook().PictureSize(28);
    ButOK =
        DesignSpeedButton(this, "ButOK", QString(), QStringLiteral("Подтвердить"),
                          QStringLiteral(":/pictures/ok.svg"), QRect(472, 272, 40, 40), buttonLook);
    ButCancel = DesignSpeedButton(this, "ButCancel", QString(), QStringLiteral("Отмена"),
                                  QStringLiteral(":/pictures/cancel.svg"), QRect(518, 272, 40, 40),
                                  buttonLook);
    connect(ButOK, &QToolButton::clicked, this, ReportedCommand([this] { ButOKClick(); }));
    connect(ButCancel, &QToolButton::clicked, this, ReportedCommand([this] { ButCancelClick(); }));
}

QWidget *TManualCalcFrm::OpeningFocus()
{
    // With no rows, no current cell is set, but focus still goes to the grid.
    if (FertGrid->Rows() > 0)
        FertGrid->SetCurrentCell(kTickCol, 1);
    return FertGrid;
}

void TManualCalcFrm::SetGridBackground(const QColor &color)
{
    QPalette p = FertGrid->palette();
    p.setColor(QPalette::Base, color);
    FertGrid->setPalette(p);
}

void TManualCalcFrm::SetRowMode(int Manual, int Row)
{
    // Rows outside the grid are ignored, so callers may pass any row index.
    if (Row < 1 || Row > FertGrid->Rows())
        return;
    // Only the modes 1 (by hand) and 0 (automatic) change anything; any other value leaves the row
    // as it is.
    if (Manual == 1) {
        FertGrid->SetCellReadOnly(kAmountCol, Row, false);
        FertGrid->SetRowColor(Row, Qt::white);
        // With no record, or a row past kMaxChosenFerts, the amount starts at 0 instead of reading
        // past ManualAmount.
        const double amount = CalcData && Row <= kMaxChosenFerts ? CalcData->ManualAmount[Row] : 0.0;
        FertGrid->SetCell(kAmountCol, Row, FloatToStr(amount));
    } else if (Manual == 0) {
        // Removes the cell's own read-only setting, so the column's read-only rule applies to it
        // again.
        FertGrid->ResetCellReadOnly(kAmountCol, Row);
        FertGrid->SetRowColor(Row, QColor());
        FertGrid->SetCell(kAmountCol, Row, GetDynText(QStringLiteral("Auto")));
    }
}

double TManualCalcFrm::GetAmount(int Row) const
{
    return TSolver::ManualAmountFromText(FertGrid->Cell(kAmountCol, Row));
}

void TManualCalcFrm::FertGridCheckChanged(int col, int row)
{
    if (col == kTickCol)
        SetRowMode(FertGrid->Checked(kTickCol, row) ? 1 : 0, row);
}

void TManualCalcFrm::FertGridDblClickCell(int col, int row)
{
    // Acts only on the amount cell of a row in range that is not yet ticked; a ticked row is
    // already editable.
    if (col != kAmountCol || row < 1 || row > FertGrid->Rows() || FertGrid->Checked(kTickCol, row))
        return;
    FertGrid->setCurrentIndex(QModelIndex());
    FertGrid->SetChecked(kTickCol, row, true);
    SetRowMode(1, row);
}

void TManualCalcFrm::FertGridEndCellEdit(int col, int row)
{
    // Writing back FloatToStr of the parsed value leaves in the cell exactly the number GetAmount
    // will read on OK.
    if (col == kAmountCol)
        FertGrid->SetCell(kAmountCol, row, FloatToStr(GetAmount(row)));
}

void TManualCalcFrm::ButOKClick()
{
    // Commits an edit still open, so an amount typed just before OK is the one checked below.
    FertGrid->EndEdit();
    bool automatic = false;
    for (int i = 1; i <= FertGrid->Rows(); ++i) {
        // A ticked row whose amount parses as 0 is reset to automatic rather than forced in with
        // nothing.
        if (FertGrid->Checked(kTickCol, i) && GetAmount(i) == 0.0) {
            FertGrid->setCurrentIndex(QModelIndex());
            FertGrid->SetChecked(kTickCol, i, false);
            SetRowMode(0, i);
        }
        // With TakesPart unset every row counts; with it set, only unticked rows it accepts leave
        // work for the solver. For example, if all three rows are ticked with amounts 1, 2 and 3,
        // automatic stays false and OK does not close.
        if (!FertGrid->Checked(kTickCol, i) && (!TakesPart || TakesPart(i)))
            automatic = true;
    }
    if (automatic) {
        done(mrOk);
        return;
    }
    // The message is shown only when its window exists; either way the dialog stays open for the
    // grower to untick a row.
    if (MessageFrm)
        MessageFrm->ShowMsg(GetMessageText(QStringLiteral("NoAutoFerts")), MesInfo, msgOk);
}

void TManualCalcFrm::ButCancelClick()
{
    done(mrCancel);
}
