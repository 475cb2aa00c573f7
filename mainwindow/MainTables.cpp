// The main window's commands for the reference tables: the buttons that reach them and the
// commands themselves, which hand the work to the exchange with the tables window and the save
// dialogs.

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QToolButton>

#include "frame/DesignWidgets.h"
#include "frame/ErrorReport.h"
#include "frame/Grid.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/TablesExchange.h"

// Creates six small buttons on GroupBox_2 at fixed pixel places, a load button with the paste
// picture and its save button 26 pixels to its right, one pair per row: macro level, water
// analysis and micro level. Each click is wrapped by ReportedCommand and runs the matching command
// below.
void TMainFrm::CreateTableCommands()
{
    // Beside the rows they fill: targets and water of the macro grid, the micro grid.
    bload_level = DesignSpeedButton(
        GroupBox_2, "bload_level", QString(), QStringLiteral("Загрузить уровень макроэлементов"),
        QStringLiteral(":/pictures/tbl_paste.svg"), QRect(724, 44, 24, 22));
    bsave_level = DesignSpeedButton(
        GroupBox_2, "bsave_level", QString(), QStringLiteral("Сохранить уровень макроэлементов"),
        QStringLiteral(":/pictures/tbl_save.svg"), QRect(750, 44, 24, 22));
    bload_analys = DesignSpeedButton(
        GroupBox_2, "bload_analys", QString(), QStringLiteral("Загрузить анализ воды"),
        QStringLiteral(":/pictures/tbl_paste.svg"), QRect(724, 66, 24, 22));
    bsave_analys = DesignSpeedButton(
        GroupBox_2, "bsave_analys", QString(), QStringLiteral("Сохранить анализ воды"),
        QStringLiteral(":/pictures/tbl_save.svg"), QRect(750, 66, 24, 22));
    bload_micro = DesignSpeedButton(
        GroupBox_2, "bload_micro", QString(), QStringLiteral("Загрузить уровень микроэлементов"),
        QStringLiteral(":/pictures/tbl_paste.svg"), QRect(540, 140, 24, 22));
    bsave_micro = DesignSpeedButton(
        GroupBox_2, "bsave_micro", QString(), QStringLiteral("Сохранить уровень микроэлементов"),
        QStringLiteral(":/pictures/tbl_save.svg"), QRect(566, 140, 24, 22));

    connect(bload_level, &QToolButton::clicked, this,
            ReportedCommand([this] { bload_levelClick(); }));
    connect(bsave_level, &QToolButton::clicked, this,
            ReportedCommand([this] { bsave_levelClick(); }));
    connect(bload_analys, &QToolButton::clicked, this,
            ReportedCommand([this] { bload_analysClick(); }));
    connect(bsave_analys, &QToolButton::clicked, this,
            ReportedCommand([this] { bsave_analysClick(); }));
    connect(bload_micro, &QToolButton::clicked, this,
            ReportedCommand([this] { bload_microClick(); }));
    connect(bsave_micro, &QToolButton::clicked, this,
            ReportedCommand([this] { bsave_microClick(); }));
}

// Builds the exchange on first use and keeps that one instance from then on. It gets the three
// grids and callbacks that read the culture and the date when they are called, not when the
// exchange is built, so later changes in the combo or the date edit are seen.
TTablesExchange &TMainFrm::TablesExchange()
{
    if (!tablesExchange_) {
        TInputGrids inputs;
        inputs.Macro = gb2_Grid1;
        inputs.Ec = gb2_Grid2;
        inputs.Micro = gb2_Grid3;
        inputs.WriteInputCell = [this](TsGrid *grid, int col, int row, const QString &text) {
            WriteInputCell(grid, col, row, text);
        };
        // The key is the current item's data as a string, not its shown text.
        inputs.CultureKey = [this] { return combo_culture->currentData().toString(); };
        inputs.Date = [this] { return gb1_date->date(); };
        tablesExchange_ = new TTablesExchange(this, ds, q, inputs);
    }
    return *tablesExchange_;
}

// Each load command opens the tables window in its own mode: tcEditTables from the menu, and a
// pick mode (level, micro or water) from the buttons. When CheckDBConnected returns false nothing
// opens.
void TMainFrm::OnClickMenuTables()
{
    if (CheckDBConnected())
        TablesExchange().OpenTables(tcEditTables);
}

void TMainFrm::bload_levelClick()
{
    if (CheckDBConnected())
        TablesExchange().OpenTables(tcPickLevel);
}

void TMainFrm::bload_microClick()
{
    if (CheckDBConnected())
        TablesExchange().OpenTables(tcPickMicro);
}

void TMainFrm::bload_analysClick()
{
    if (CheckDBConnected())
        TablesExchange().OpenTables(tcPickWater);
}

// CompleteEdits runs before the connection check, so pending grid edits are completed even when
// the check fails and nothing is stored.
void TMainFrm::bsave_levelClick()
{
    CompleteEdits(); // the dialog shows and stores what the grower sees
    if (CheckDBConnected())
        TablesExchange().StoreLevel();
}

void TMainFrm::bsave_microClick()
{
    CompleteEdits(); // the dialog shows and stores what the grower sees
    if (CheckDBConnected())
        TablesExchange().StoreMicro();
}

void TMainFrm::bsave_analysClick()
{
    CompleteEdits(); // the dialog shows and stores what the grower sees
    if (CheckDBConnected())
        TablesExchange().StoreWater();
}

// This and the wrappers below forward to the exchange without a connection check; whichever is
// called first creates it.
void TMainFrm::SetTablesFormMode(bool Edit)
{
    TablesExchange().SetTablesFormMode(Edit);
}

// Grid is dereferenced, so it must not be null.
int TMainFrm::FindCultureRow(TsGrid *Grid)
{
    return TablesExchange().FindCultureRow(*Grid);
}

void TMainFrm::PasteLevel()
{
    TablesExchange().PasteLevel();
}

void TMainFrm::PasteMicro()
{
    TablesExchange().PasteMicro();
}

void TMainFrm::PasteWater()
{
    TablesExchange().PasteWater();
}
