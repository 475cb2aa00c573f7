// The main window's side of a calculation: the run command, the calculation record it fills, the
// taking over of a confirmed result, the new-calculation command and the tank-C amount.

#include <QGroupBox>
#include <QLabel>
#include <QSet>

#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/Statements.h"
#include "frame/WindowPlacement.h"
#include "frame/params.h"
#include "mainwindow/ArchCodecs.h"
#include "mainwindow/InputRules.h"
#include "mainwindow/MainForm.h"
#include "platform/NumText.h"
#include "solver/DetailsForm.h"
#include "solver/calc.h"

namespace {

constexpr int kTankRows = 8;

double NumberOrZero(const QString &text)
{
    return StrToFloatDef(text, 0.0);
}

// The figure rounded to 2 places, or "~" when the calculation has none.
QString Figure(const TFigure &figure)
{
    return figure.known ? RoundedText(figure.value, 2) : QStringLiteral("~");
}

void AppendRow(TsGrid *grid, const QString &name, const QString &amount)
{
    const int row = grid->Rows() + 1;
    grid->SetRows(row);
    grid->SetCell(1, row, name);
    grid->SetCell(2, row, amount);
}

} // namespace

int TMainFrm::FillCalcInput()
{
    CalcData->Clear();
    QSet<QString> ticked;
    for (int r = 1; r <= gb3_Grid->Rows(); ++r)
        if (gb3_Grid->Checked(1, r) && !gb3_Grid->Cell(3, r).isEmpty())
            ticked.insert(gb3_Grid->Cell(3, r));

    Sql::SelectFertRows(ds);
    ds.Open();
    int found = 0;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        if (!ticked.contains(ds.Value(r, 0)))
            continue;
        ++found;
        // The record holds 100; the run refuses more before anything is solved.
        if (found > kMaxChosenFerts)
            continue;
        CalcData->Count = found;
        for (int c = 1; c <= kFertColumnCount && c <= ds.FieldCount(); ++c)
            CalcData->FertFields[c][found] = ds.Value(r, c - 1);
    }
    ds.Close();

    for (int i = 1; i <= kMacroCount; ++i)
        CalcData->Need[i] = NumberOrZero(gb2_Grid1->Cell(i + 1, 3));
    for (int i = kMacroCount + 1; i <= kElementCount; ++i)
        CalcData->Need[i] = NumberOrZero(gb2_Grid3->Cell(i - kMacroCount + 1, 1));
    return found;
}

void TMainFrm::CompleteEdits()
{
    // The fertilizer list only takes ticks, which need no completing.
    for (TsGrid *grid :
         {gb2_Grid1, gb2_Grid2, gb2_Grid3, gb2_Grid4, gb4_Grid1, gb4_Grid2, gb4_Grid3}) {
        if (!grid->Editing())
            continue;
        const int col = grid->EditCol();
        const int row = grid->EditRow();
        grid->EndEdit();
        // The edit is over: a later comparison with the cell's old text starts from what it
        // holds now.
        if (grid == gb2_Grid1 || grid == gb2_Grid2 || grid == gb2_Grid3)
            EditOldValue = grid->Cell(col, row);
    }
}

void TMainFrm::OnButRun()
{
    // The record gets what the grower sees. Only an edit that is really open is completed: the
    // last edit's old text belongs to its own cell, and held against whichever cell is current it
    // would drop a result that nothing changed.
    CompleteEdits();

    if (!CheckDBConnected())
        return;
    // The ticks are what the grower changes next: the keyboard goes to the list, on a row.
    const auto toFertList = [this] {
        if (gb3_Grid->CurrentRow() < 1 && gb3_Grid->Rows() > 0)
            gb3_Grid->SetCurrentCell(1, 1);
        gb3_Grid->setFocus(Qt::OtherFocusReason);
    };
    const int found = FillCalcInput();
    if (found > kMaxChosenFerts) {
        MessageFrm->ShowMsg(GetMessageText(QStringLiteral("TooManyChosenFerts")), MesWarn, msgOk);
        toFertList();
        return;
    }
    if (CalcData->Count == 0) {
        MessageFrm->ShowMsg(GetMessageText(QStringLiteral("ChooseFert")), MesInfo, msgOk);
        toFertList();
        return;
    }

    // The calculation window over the main window, cut to the screen's work area, solving this
    // window's record.
    DetailsFrm->CalcData = CalcData;
    PlaceInWorkArea(*DetailsFrm, pos(), DetailsFrm->size());
    DetailsFrm->setWindowState(isMaximized() ? Qt::WindowMaximized : Qt::WindowNoState);
    if (Modal::Exec(*DetailsFrm) != TDialogForm::mrOk)
        return;

    // The confirmed result.
    const TCalcResult result = DetailsFrm->Result();
    CalcDone = true;
    gb4_Grid1->SetRows(0);
    gb4_Grid2->SetRows(0);
    for (const TTankDose &dose : result.tankA)
        AppendRow(gb4_Grid1, dose.name, dose.amount);
    for (const TTankDose &dose : result.tankB)
        AppendRow(gb4_Grid2, dose.name, dose.amount);
    gb4_Grid3->SetCell(1, 2, result.acid.name);
    gb4_Grid3->SetCell(1, 3, result.acid.amount);
    if (Param->OEDF > 0.0)
        AppendRow(gb4_Grid2, GetDynText(QStringLiteral("Oedf")),
                  FloatToStr(Param->OEDF) + QLatin1Char(' ') + GetDynText(QStringLiteral("Kg")));
    for (TsGrid *tank : {gb4_Grid1, gb4_Grid2})
        if (tank->Rows() < kTankRows)
            tank->SetRows(kTankRows);

    gb4_LabelMistakeVal->setText(Figure(result.error));
    gb4_LabelPriceN->setText(result.price.known ? FloatToStr(result.price.value)
                                                : QStringLiteral("~"));
    // The total from the calculated EC as shown beside it.
    const QString ec = Figure(result.ec);
    gb4_LabelECVal1->setText(ec);
    gb4_LabelECVal->setText(RoundedText(NumberOrZero(gb2_Grid2->Cell(2, 2)) + NumberOrZero(ec), 2));
    SetTankCaption();
    // Saving and printing first: a settings file that cannot be written must not take them away
    // from a result the grower sees.
    EnableCalcActions(true);
    SaveFertChecks();
}

bool TMainFrm::MayCloseCalc(bool typedInputs)
{
    // An edit left open would otherwise put its text into the new calculation once the grower
    // leaves the cell; completed, it counts as typed.
    CompleteEdits();
    if (!CalcDone && !(typedInputs && InputsTyped(ShownCalc(), FloatToStr(Param->PH))))
        return true;
    return MessageFrm->ShowMsg(GetMessageText(QStringLiteral("CloseCalc")), MesConf, msgOkCancel)
           == TDialogForm::mrOk;
}

void TMainFrm::OnToolNew()
{
    // Asked for to empty the inputs: only a shown result is worth the question.
    if (!MayCloseCalc(false))
        return;
    NewCalcKeepingChoice();
}

void TMainFrm::gb4_Grid3EndCellEdit(int DataCol, int DataRow, bool &)
{
    if (DataCol != 1 || DataRow != 3)
        return;
    gb4_Grid3->SetCell(1, 3, InputRules::TankCAmountText(gb4_Grid3->Cell(1, 3),
                                                         GetDynText(QStringLiteral("Litr"))));
}

void TMainFrm::gb4_TankEndCellEdit(TsGrid *tank, int DataCol, int DataRow)
{
    if (DataCol == 2)
        tank->SetCell(2, DataRow, WithoutSeparators(tank->Cell(2, DataRow)));
}
