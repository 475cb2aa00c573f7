// The main window's archive commands (save, load, the archive list) and the print command.

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>

#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/Statements.h"
#include "frame/params.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/Archive.h"
#include "mainwindow/ArchSave.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Report.h"
#include "platform/NumText.h"

namespace {

QString ChosenText(const QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

QList<TTankRow> TankRows(const TsGrid *grid)
{
    QList<TTankRow> rows;
    for (int r = 1; r <= grid->Rows(); ++r)
        rows.append(TTankRow{grid->Cell(1, r), grid->Cell(2, r)});
    return rows;
}

void ShowTank(TsGrid *grid, const QList<TTankRow> &rows)
{
    grid->SetRows(0);
    grid->SetRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grid->SetCell(1, r + 1, rows.at(r).name);
        grid->SetCell(2, r + 1, rows.at(r).amount);
    }
}

} // namespace

TShownCalc TMainFrm::ShownCalc() const
{
    TShownCalc c;
    c.hoz = label_hoz->text();
    c.name = gb1_name->text();
    c.date = gb1_date->text();
    c.ceh = ChosenText(combo_ceh);
    c.teplic = ChosenText(combo_teplic);
    c.culture = ChosenText(combo_culture);
    c.cehKey = CehKey();
    c.teplicKey = TeplicKey();
    c.cultureKey = CultureKey();
    c.labelTeplic = gb1_label3->text();
    c.labelCulture = gb1_label4->text();
    c.labelDate = gb1_label5->text();
    c.macroHeading = gb2_Grid1->Heading(1);
    for (int r = 1; r <= 3; ++r) {
        c.macroLabels << gb2_Grid1->Cell(1, r);
        QStringList row;
        for (int col = 2; col <= 9; ++col)
            row << gb2_Grid1->Cell(col, r);
        c.macro << row;
    }
    c.anionSum = gb2_Grid2->Cell(1, 1);
    c.cationSum = gb2_Grid2->Cell(2, 1);
    c.waterEc = gb2_Grid2->Cell(2, 2);
    c.microHeading = gb2_Grid3->Heading(1);
    c.microLabel = gb2_Grid3->Cell(1, 1);
    for (int col = 2; col <= 7; ++col)
        c.micro << gb2_Grid3->Cell(col, 1);
    c.ph = gb2_Grid4->Cell(1, 1);
    c.ec = gb4_LabelECVal->text();
    c.ec1 = gb4_LabelECVal1->text();
    c.price = gb4_LabelPriceN->text();
    c.mistake = gb4_LabelMistakeVal->text();
    c.resultsCaption = GroupBox_4->title();
    c.tankALabel = gb4_tankA->text();
    c.tankBLabel = gb4_tankB->text();
    c.tankCLabel = gb4_tankC->text();
    c.tankA = TankRows(gb4_Grid1);
    c.tankB = TankRows(gb4_Grid2);
    c.acidName = gb4_Grid3->Cell(1, 2);
    c.acidAmount = gb4_Grid3->Cell(1, 3);
    return c;
}

void TMainFrm::OnToolSave()
{
    CompleteEdits();
    // A target or an analysis the grower was still typing is a changed input: it has dropped the
    // result, and there is no calculation left to save.
    if (!CalcDone) {
        MessageFrm->ShowMsg(GetMessageText(QStringLiteral("NoCalc")), MesInfo, msgOk);
        return;
    }
    TArchive archive(ds, q);
    TCalcField toFill = TCalcField::None;
    SaveCalc(archive, ShownCalc(), Param->Bak, Param->Razb, &toFill);
    // The grower fills next what the message asked for.
    QWidget *field = toFill == TCalcField::Ceh       ? static_cast<QWidget *>(combo_ceh)
                     : toFill == TCalcField::Teplic  ? static_cast<QWidget *>(combo_teplic)
                     : toFill == TCalcField::Culture ? static_cast<QWidget *>(combo_culture)
                     : toFill == TCalcField::Name    ? static_cast<QWidget *>(gb1_name)
                                                     : nullptr;
    if (field)
        field->setFocus(Qt::OtherFocusReason);
}

void TMainFrm::OpenArchive(const QString &mode, int topOffset)
{
    if (!CheckDBConnected())
        return;
    TArchive archive(ds, q);
    ArchFrm->Archive = &archive;
    // The window lives on hidden until the next opening, which reads the list afresh: its rows
    // go once the chosen calculation is loaded, or a read has failed.
    struct Closing {
        ~Closing()
        {
            ArchFrm->ReleaseList();
            ArchFrm->Archive = nullptr;
        }
    } closing;
    ArchFrm->CalcShown = [this] { return CalcDone; };
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    ArchFrm->PlaceOver(frameGeometry(), topOffset,
                       screen ? screen->availableGeometry().width() : 1 << 20);
    ArchFrm->ListMode = mode;
    ArchFrm->ListOrder = Sql::ArchOrders().first();
    FillArchGrid(ArchFrm->ListMode, ArchFrm->ListOrder);
    // The list has the keyboard at once: Enter loads the current row.
    ArchFrm->CalcGrid->setFocus();
    if (Modal::Exec(*ArchFrm) == 1)
        LoadCalc();
}

void TMainFrm::OnToolLoad()
{
    OpenArchive(kListModeLoad, 100);
}

void TMainFrm::OnClickMenuArch()
{
    OpenArchive(kListModeArch, 96);
}

void TMainFrm::FillArchGrid(const QString &Mode, const QString &OrderBy)
{
    ArchFrm->FillArchGrid(Mode, OrderBy);
}

void TMainFrm::DeleteSavedCalc()
{
    ArchFrm->DeleteSavedCalc();
}

void TMainFrm::LoadCalc()
{
    const QStringList record = ArchFrm->ChosenRecord();
    if (record.isEmpty())
        return;
    const TLoadedCalc calc = DecodeArchRow(record);

    NewCalc(false);
    gb1_name->setText(calc.name);
    // By the keys it was saved under, so that saving it again files it where it was: names need
    // not be unique. One that is gone (or no longer linked) is left unchosen.
    SelectByKey(combo_ceh, calc.cehKey);
    OnClickCeh();
    SelectByKey(combo_teplic, calc.teplicKey);
    OnClickTeplic();
    SelectByKey(combo_culture, calc.cultureKey);
    const QDate date = QDate::fromString(calc.date, QStringLiteral("dd.MM.yyyy"));
    if (date.isValid())
        gb1_date->setDate(date);

    // Every input cell goes in as if typed, so the grids check it and the sums, the row to add
    // and the chart follow.
    for (const TCellGroup &cell : calc.targets)
        WriteInputCell(gb2_Grid1, cell.column, 1, cell.text);
    for (const TCellGroup &cell : calc.water)
        WriteInputCell(gb2_Grid1, cell.column, 2, cell.text);
    if (calc.hasWaterEc)
        WriteInputCell(gb2_Grid2, 2, 2, calc.waterEc);
    for (const TCellGroup &cell : calc.micro)
        WriteInputCell(gb2_Grid3, cell.column, 1, cell.text);

    gb4_LabelMistakeVal->setText(calc.mistake);
    gb4_LabelECVal->setText(calc.ec);
    // The fertilizers' part of the EC, from the water EC the grid now holds.
    double ec = 0.0;
    double water = 0.0;
    if (!TryStrToFloat(gb2_Grid2->Cell(2, 2), water))
        water = 0.0;
    gb4_LabelECVal1->setText(TryStrToFloat(calc.ec, ec) ? FloatToStr(ec - water)
                                                        : QStringLiteral("~"));
    gb4_LabelPriceN->setText(calc.price);

    gb4_Grid3->SetCell(1, 2, calc.acidName);
    gb4_Grid3->SetCell(1, 3, calc.acidAmount);
    WriteInputCell(gb2_Grid4, 1, 1, calc.ph);

    ShowTank(gb4_Grid1, calc.tankA);
    ShowTank(gb4_Grid2, calc.tankB);
    GroupBox_4->setTitle(calc.resultsCaption);

    CalcDone = true;
    EnableCalcActions(true);
}

void TMainFrm::OnToolPrint()
{
    CompleteEdits();
    TReport report;
    report.ProgramPath = ProgramPath;
    report.Print(ShownCalc(), CalcDone);
}
