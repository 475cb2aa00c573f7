// The main window's commands for the reference tables: the buttons that reach them and the
// commands themselves, which hand the work to the exchange with the tables window and the save
// dialogs.

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QToolButton>

#include "frame/Grid.h"
#include "frame/Pictures.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/TablesExchange.h"

namespace {

QToolButton *SpeedButton(QWidget *parent, const char *name, const char *picture, const char *hint,
                         int x, int y)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(RenderPicture(QLatin1String(picture), 18)));
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setToolTip(QString::fromUtf8(hint));
    button->setGeometry(x, y, 24, 22);
    return button;
}

} // namespace

void TMainFrm::CreateTableCommands()
{
    // Beside the rows they fill: targets and water of the macro grid, the micro grid.
    bload_level = SpeedButton(GroupBox_2, "bload_level", ":/pictures/tbl_paste.svg",
                              "Загрузить уровень макроэлементов", 724, 44);
    bsave_level = SpeedButton(GroupBox_2, "bsave_level", ":/pictures/tbl_save.svg",
                              "Сохранить уровень макроэлементов", 750, 44);
    bload_analys = SpeedButton(GroupBox_2, "bload_analys", ":/pictures/tbl_paste.svg",
                               "Загрузить анализ воды", 724, 66);
    bsave_analys = SpeedButton(GroupBox_2, "bsave_analys", ":/pictures/tbl_save.svg",
                               "Сохранить анализ воды", 750, 66);
    bload_micro = SpeedButton(GroupBox_2, "bload_micro", ":/pictures/tbl_paste.svg",
                              "Загрузить уровень микроэлементов", 540, 140);
    bsave_micro = SpeedButton(GroupBox_2, "bsave_micro", ":/pictures/tbl_save.svg",
                              "Сохранить уровень микроэлементов", 566, 140);

    connect(bload_level, &QToolButton::clicked, this, [this] { bload_levelClick(); });
    connect(bsave_level, &QToolButton::clicked, this, [this] { bsave_levelClick(); });
    connect(bload_analys, &QToolButton::clicked, this, [this] { bload_analysClick(); });
    connect(bsave_analys, &QToolButton::clicked, this, [this] { bsave_analysClick(); });
    connect(bload_micro, &QToolButton::clicked, this, [this] { bload_microClick(); });
    connect(bsave_micro, &QToolButton::clicked, this, [this] { bsave_microClick(); });
}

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
        inputs.Culture = [this] { return combo_culture->currentText(); };
        inputs.CultureKey = [this] { return combo_culture->currentData().toString(); };
        inputs.Date = [this] { return gb1_date->date(); };
        tablesExchange_ = new TTablesExchange(this, ds, q, inputs);
    }
    return *tablesExchange_;
}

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

void TMainFrm::bsave_levelClick()
{
    if (CheckDBConnected())
        TablesExchange().StoreLevel();
}

void TMainFrm::bsave_microClick()
{
    if (CheckDBConnected())
        TablesExchange().StoreMicro();
}

void TMainFrm::bsave_analysClick()
{
    if (CheckDBConnected())
        TablesExchange().StoreWater();
}

void TMainFrm::SetTablesFormMode(bool Edit)
{
    TablesExchange().SetTablesFormMode(Edit);
}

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
