// The main window's settings command and its extended input of the element grids.

#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

#include "frame/DesignWidgets.h"
#include "frame/ErrorReport.h"
#include "frame/FormBase.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/ParamsForm.h"
#include "frame/params.h"
#include "mainwindow/ConversionForm.h"
#include "mainwindow/MainForm.h"
#include "platform/NumText.h"

namespace {

// The cells of columns 2 to `lastCol` of a grid's row.
QStringList RowCells(const TsGrid *grid, int row, int lastCol)
{
    QStringList cells;
    for (int c = 2; c <= lastCol; ++c)
        cells << grid->Cell(c, row);
    return cells;
}

} // namespace

void TMainFrm::CreateDialogCommands()
{
    // Beside the rows they fill: the targets and the water analysis right of the sums grid, the
    // micro targets right of the pH cell.
    const QString macroHint = QStringLiteral("Расширенный ввод (ммоль - мг)");
    const QRect grid1 = gb2_Grid1->geometry();
    const int rowTop = grid1.top() + gb2_Grid1->horizontalHeader()->height() + 1;
    const int left = gb2_Grid2->geometry().right() + 8;
    bfill_level =
        DesignSpeedButton(GroupBox_2, "bfill_level", QString(), macroHint,
                          QStringLiteral(":/pictures/convert.svg"), QRect(left, rowTop, 26, 20));
    bfill_analys = DesignSpeedButton(GroupBox_2, "bfill_analys", QString(), macroHint,
                                     QStringLiteral(":/pictures/convert.svg"),
                                     QRect(left, rowTop + 21, 26, 20));
    const QRect grid4 = gb2_Grid4->geometry();
    bfill_micro = DesignSpeedButton(GroupBox_2, "bfill_micro", QString(),
                                    QStringLiteral("Расширенный ввод (мг - мкмоль)"),
                                    QStringLiteral(":/pictures/convert.svg"),
                                    QRect(grid4.right() + 8, grid4.bottom() - 21, 26, 20));
    connect(bfill_level, &QToolButton::clicked, this,
            ReportedCommand([this] { bfill_levelClick(); }));
    connect(bfill_analys, &QToolButton::clicked, this,
            ReportedCommand([this] { bfill_analysClick(); }));
    connect(bfill_micro, &QToolButton::clicked, this,
            ReportedCommand([this] { bfill_microClick(); }));
}

void TMainFrm::OnClickMenuParams()
{
    // What the grower is still typing belongs to the calculation shown now: a language switch
    // starts a new one, which must not take it along once the cell is left.
    CompleteEdits();
    ParamsFrm->move(x() + 196, y() + 99);
    ParamsFrm->FormActivate();
    if (Modal::Exec(*ParamsFrm) != TDialogForm::mrOk)
        return;
    const TParamsChoice choice = ParamsFrm->Choice();
    const TParamsChanges changes = CompareParams(*Param, choice);

    if (changes.Language) {
        if (ChangeLanguage(choice.LangIndex)) {
            Param->LangName = choice.LangName;
            SetTitleText();
            NewCalcKeepingChoice();
        } else {
            // The language in use stays, and so does whatever the grower has on the screen.
            MessageFrm->ShowMsg(GetMessageText(QStringLiteral("LangLoadError")), MesErr, msgOk);
        }
    }
    const QString langName = Param->LangName;
    *Param = changes.Param;
    Param->LangName = langName;

    if (changes.HozName)
        label_hoz->setText(Param->Hoz_Name);
    if (changes.TankCaption)
        SetTankCaption();
    if (changes.ToAdd) // the water's HCO3 again, for its "to add" with the new setting
        WriteInputCell(gb2_Grid1, 2, 2, gb2_Grid1->Cell(2, 2));
    if (changes.PHCell)
        WriteInputCell(gb2_Grid4, 1, 1, FloatToStr(Param->PH));
    if (changes.DropResult)
        ClearResults();
}

void TMainFrm::ShowMacroConversion(int Row)
{
    // What the grower is still typing into the row counts as entered.
    CompleteEdits();
    const TConversionMode mode = Row == 1 ? cmTargets : cmWater;
    ConversionFrm->Prepare(mode, RowCells(gb2_Grid1, Row, ConversionLastColumn(mode)));
    ConversionFrm->move(x() + 223, y() + 119);
    if (Modal::Exec(*ConversionFrm) != TDialogForm::mrOk)
        return;
    const QStringList values = ConversionFrm->Result();
    const int first = ConversionFirstColumn(mode);
    for (int c = first; c <= ConversionLastColumn(mode); ++c)
        WriteInputCell(gb2_Grid1, c, Row, values.value(c - first));
}

void TMainFrm::bfill_levelClick()
{
    ShowMacroConversion(1);
}

void TMainFrm::bfill_analysClick()
{
    ShowMacroConversion(2);
}

void TMainFrm::bfill_microClick()
{
    CompleteEdits();
    ConversionFrm->Prepare(cmMicro, RowCells(gb2_Grid3, 1, ConversionLastColumn(cmMicro)));
    ConversionFrm->move(x() + 312, y() + 119);
    if (Modal::Exec(*ConversionFrm) != TDialogForm::mrOk)
        return;
    const QStringList values = ConversionFrm->Result();
    const int first = ConversionFirstColumn(cmMicro);
    for (int c = first; c <= ConversionLastColumn(cmMicro); ++c)
        WriteInputCell(gb2_Grid3, c, 1, values.value(c - first));
}
