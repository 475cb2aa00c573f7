// The main window's frame: the main menu, the tool bar and the navigation bar, which offer every
// command of the program; the mascot; the about box.

#include <QAction>
#include <QBoxLayout>
#include <QChartView>
#include <QPushButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "frame/AboutForm.h"
#include "frame/ComponentKind.h"
#include "frame/ErrorReport.h"
#include "frame/Grid.h"
#include "frame/Modal.h"
#include "frame/Pictures.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Mascot.h"
#include "mainwindow/NavigationBar.h"
#include "platform/ProfileFile.h"

namespace {

// The program's pictures at the sizes the frame shows them.
QIcon CommandIcon(const char *name)
{
    // Builds the picture's resource path from its name, so "cmd_new" is read from
    // ":/pictures/cmd_new.svg".
    const QString resource = QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name));
    QIcon icon;
    // Each icon carries renders at 16, 24 and 32 pixels. Menus, the navigation bar and the
    // 32-pixel tool buttons then each get a pixmap drawn at their own size instead of one scaled
    // picture.
    for (const int size : {16, 24, 32})
        icon.addPixmap(RenderPicture(resource, size));
    return icon;
}

// Adds a menu item whose object name is name, so it can be looked up by name. The menu is the
// connection's context object, so the command is disconnected when the menu is destroyed.
QAction *AddItem(QMenu *menu, const char *name, const QString &caption, const char *picture,
                 std::function<void()> command)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    // A null picture gives an item without an icon. CommandIcon is only called with a real name.
    if (picture)
        action->setIcon(CommandIcon(picture));
    QObject::connect(action, &QAction::triggered, menu, ReportedCommand(command));
    return action;
}

// The submenu and the action that opens it get the same object name, so a lookup by name finds one
// or the other depending on the type asked for.
QMenu *AddSubMenu(QWidget *owner, QMenu *parent, const char *name, const QString &caption)
{
    QMenu *menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    Q_UNUSED(owner);
    return menu;
}

// A tool button of fixed size 39x38 around a 32-pixel icon, flat until hovered (auto-raise). The
// hint becomes its tooltip, and the bar is the connection's context object.
QToolButton *AddToolButton(QToolBar *bar, const char *name, const QString &hint, const char *picture,
                           std::function<void()> command)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    SetComponentKind(button, ckToolButton);
    button->setToolTip(hint);
    button->setIcon(CommandIcon(picture));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(39, 38);
    button->setAutoRaise(true);
    QObject::connect(button, &QToolButton::clicked, bar, ReportedCommand(command));
    bar->addWidget(button);
    return button;
}

} // namespace

// Reparents label_hoz, inserts into LeftColumnLayout and reads the geometry of the grids and group
// boxes, so all of these must exist before this runs. The order is main menu, tool bar, navigation
// bar, input buttons, then mascot.
void TMainFrm::CreateMenus()
{
    // ---- main menu ----------------------------------------------------------------------------
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    // setMenuBar makes the window the owner of the bar.
    setMenuBar(MainMenu);

    QMenu *data = MainMenu->addMenu(QStringLiteral("Данные"));
    data->setObjectName(QStringLiteral("MData"));
    // These three commands call the same handlers as the navigation bar's bHoz, bTables and bArch
    // buttons, so both paths act alike.
    AddItem(data, "SHoz", QStringLiteral("Организация и набор удобрений"), "cmd_hoz",
            [this] { OnClickMenuHoz(); });
    AddItem(data, "SLev", QStringLiteral("Уровни и анализы воды"), "cmd_tables",
            [this] { OnClickMenuTables(); });
    AddItem(data, "SArch", QStringLiteral("Проведенные расчеты"), "cmd_arch",
            [this] { OnClickMenuArch(); });

    QMenu *settings = MainMenu->addMenu(QStringLiteral("Настройки"));
    settings->setObjectName(QStringLiteral("MSettings"));
    AddItem(settings, "SBD", QStringLiteral("Смена  Базы Данных"), "cmd_database",
            [this] { OnClickMenuDataBase(); });
    AddItem(settings, "SSettings", QStringLiteral("Индивидульные параметры"), "cmd_settings",
            [this] { OnClickMenuParams(); });

    QMenu *levels = MainMenu->addMenu(QStringLiteral("Уровни"));
    levels->setObjectName(QStringLiteral("MLevels"));
    AddItem(levels, "SEditLev", QStringLiteral("Редактировать таблицы..."), "cmd_tables",
            [this] { OnClickMenuTables(); });
    // Three submenus under Levels, each with load, save and fill items. They call the handlers
    // named after the row buttons that ArrangeInputButtons places.
    QMenu *macro = AddSubMenu(this, levels, "SMacro", QStringLiteral("Уровни макроэлементов"));
    AddItem(macro, "smacro_load", QStringLiteral("Загрузить"), "cmd_load_small",
            [this] { bload_levelClick(); });
    AddItem(macro, "smacro_save", QStringLiteral("Сохранить"), "cmd_save_small",
            [this] { bsave_levelClick(); });
    AddItem(macro, "smacro_fill", QStringLiteral("Ввести в миллиграммах"), "cmd_fill",
            [this] { bfill_levelClick(); });
    QMenu *water = AddSubMenu(this, levels, "SWater", QStringLiteral("Анализы воды"));
    AddItem(water, "swater_load", QStringLiteral("Загрузить"), "cmd_load_small",
            [this] { bload_analysClick(); });
    AddItem(water, "swater_save", QStringLiteral("Сохранить"), "cmd_save_small",
            [this] { bsave_analysClick(); });
    AddItem(water, "swater_fill", QStringLiteral("Ввести в миллиграммах"), "cmd_fill",
            [this] { bfill_analysClick(); });
    QMenu *micro = AddSubMenu(this, levels, "SMicro", QStringLiteral("Уровни микроэлементов"));
    AddItem(micro, "smicro_load", QStringLiteral("Загрузить"), "cmd_load_small",
            [this] { bload_microClick(); });
    AddItem(micro, "smicro_save", QStringLiteral("Сохранить"), "cmd_save_small",
            [this] { bsave_microClick(); });
    AddItem(micro, "smicro_fill", QStringLiteral("Ввести в микромолях"), "cmd_fill",
            [this] { bfill_microClick(); });

    QMenu *calc = MainMenu->addMenu(QStringLiteral("Расчет"));
    calc->setObjectName(QStringLiteral("MCalc"));
    AddItem(calc, "SNew", QStringLiteral("Создать новый"), "cmd_new", [this] { OnToolNew(); });
    AddItem(calc, "SLoad", QStringLiteral("Загрузить..."), "cmd_load", [this] { OnToolLoad(); });
    // SSave and SPrint are kept as members so that EnableCalcActions can switch them together with
    // ToolButton3 and ToolButton4.
    SSave = AddItem(calc, "SSave", QStringLiteral("Сохранить"), "cmd_save", [this] { OnToolSave(); });
    SPrint = AddItem(calc, "SPrint", QStringLiteral("Напечатать"), "cmd_print",
                     [this] { OnToolPrint(); });
    AddItem(calc, "SRun", QStringLiteral("Рассчитать"), "cmd_run", [this] { OnButRun(); });

    QMenu *help = MainMenu->addMenu(QStringLiteral("Помощь"));
    help->setObjectName(QStringLiteral("MHelp"));
    AddItem(help, "SAbout", QStringLiteral("О программе"), "cmd_about",
            [this] { OnClickMenuAbout(); });

    // "Выход" is an item of the bar itself, as the grower knows it.
    QAction *exit = MainMenu->addAction(QStringLiteral("Выход"));
    exit->setObjectName(QStringLiteral("MExit"));
    // The exit item lives on the bar itself, so it is connected here with the window as context
    // object rather than through AddItem.
    connect(exit, &QAction::triggered, this, ReportedCommand([this] { MExitClick(); }));

    // ---- tool bar -----------------------------------------------------------------------------
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    // Not movable, not floatable, its toggle action disabled and its context menu suppressed, so
    // the grower can neither move nor hide the bar.
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->toggleViewAction()->setEnabled(false);
    ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar);
    // Four command buttons separated by separators. ToolButton3 and ToolButton4 are the ones
    // EnableCalcActions switches on and off.
    ToolButton1 = AddToolButton(ToolBar, "ToolButton1", QStringLiteral("Новый расчет"), "cmd_new",
                                [this] { OnToolNew(); });
    ToolBar->addSeparator();
    ToolButton2 = AddToolButton(ToolBar, "ToolButton2", QStringLiteral("Загрузить расчет"),
                                "cmd_load", [this] { OnToolLoad(); });
    ToolBar->addSeparator();
    ToolButton3 = AddToolButton(ToolBar, "ToolButton3", QStringLiteral("Сохранить расчет"),
                                "cmd_save", [this] { OnToolSave(); });
    ToolBar->addSeparator();
    ToolButton4 = AddToolButton(ToolBar, "ToolButton4", QStringLiteral("Отчет для печати"),
                                "cmd_print", [this] { OnToolPrint(); });
    // The organisation's name stands at the right end of the bar.
    auto *spacer = new QWidget(ToolBar);
    // The expanding spacer takes all free width, which pushes label_hoz to the right end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar->addWidget(spacer);
    // The label keeps a width of at least 200 pixels on one line, right-aligned with a 12-pixel
    // gap to the bar's edge.
    label_hoz->setParent(ToolBar);
    label_hoz->setMinimumWidth(200);
    label_hoz->setWordWrap(false);
    label_hoz->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_hoz->setContentsMargins(0, 0, 12, 0);
    ToolBar->addWidget(label_hoz);

    // ---- navigation bar -------------------------------------------------------------------------
    MenuBar = new TNavigationBar(LeftColumn);
    const int hData = MenuBar->AddGroup(QStringLiteral("hData"), QStringLiteral(" Данные"),
                                        CommandIcon("grp_data"));
    bHoz = MenuBar->AddButton(hData, QStringLiteral("bHoz"),
                              QStringLiteral("Организация и набор удобрений"), CommandIcon("cmd_hoz"),
                              [this] { OnClickMenuHoz(); });
    // Supplies are not part of this program; the place keeps its number in the language files.
    MenuBar->AddButton(hData, QStringLiteral("bSuppl"), QStringLiteral("Снабжение"), QIcon(), {},
                       false);
    bTables = MenuBar->AddButton(hData, QStringLiteral("bTables"),
                                 QStringLiteral("Уровни и Анализы воды"), CommandIcon("cmd_tables"),
                                 [this] { OnClickMenuTables(); });
    bArch = MenuBar->AddButton(hData, QStringLiteral("bArch"), QStringLiteral("Проведенные Расчеты"),
                               CommandIcon("cmd_arch"), [this] { OnClickMenuArch(); });
    const int hSettings = MenuBar->AddGroup(QStringLiteral("hSettings"), QStringLiteral("Настройки"),
                                            CommandIcon("grp_settings"));
    MenuBar->AddButton(hSettings, QStringLiteral("bDataBase"), QStringLiteral("Смена Базы Данных"),
                       CommandIcon("cmd_database"), [this] { OnClickMenuDataBase(); });
    MenuBar->AddButton(hSettings, QStringLiteral("bParams"),
                       QStringLiteral("Индивидуальные Параметры"), CommandIcon("cmd_settings"),
                       [this] { OnClickMenuParams(); });
    const int hHelp = MenuBar->AddGroup(QStringLiteral("hHelp"), QStringLiteral(" Справка"),
                                        CommandIcon("grp_help"));
    MenuBar->AddButton(hHelp, QStringLiteral("bManual"), QStringLiteral("Описание"), QIcon(), {},
                       false);
    MenuBar->AddButton(hHelp, QStringLiteral("bAbout"), QStringLiteral("О программе"),
                       CommandIcon("cmd_about"), [this] { OnClickMenuAbout(); });
    // Inserted at index 0 so the navigation bar sits above whatever the left column already holds.
    LeftColumnLayout->insertWidget(0, MenuBar);
    // Each open or close is stored by group index in HeaderStates, which ApplyFrameSettings later
    // reads back for groups 0 to kNavigationGroups-1.
    connect(MenuBar, &TNavigationBar::GroupToggled, this, [this](int group, bool open) {
        HeaderStates[group] = BoolToHeaderState(open);
    });

    // Runs after the bars are built, so it reads the grids' positions as they now stand.
    ArrangeInputButtons();

    // ---- mascot ---------------------------------------------------------------------------------
    Mascot = new TMascot(GroupBox_2, QPoint(712, 122));
    // One context menu shared by all four mascot pictures.
    tomato_menu = new QMenu(this);
    tomato_menu->setObjectName(QStringLiteral("tomato_menu"));
    // The popup handler below finds these actions by position: "on" must stay first and "off"
    // second, or the wrong command would be shown.
    QAction *on = tomato_menu->addAction(QStringLiteral("Включить персонаж"));
    on->setObjectName(QStringLiteral("MenuOn"));
    connect(on, &QAction::triggered, this, ReportedCommand([this] { TomatoOn(); }));
    QAction *off = tomato_menu->addAction(QStringLiteral("Отключить персонаж"));
    off->setObjectName(QStringLiteral("MenuOff"));
    connect(off, &QAction::triggered, this, ReportedCommand([this] { TomatoOff(); }));
    // One picture for each of the four combinations of left and up. Each gets the same custom
    // context menu.
    for (const bool left : {true, false})
        for (const bool up : {true, false}) {
            QLabel *picture = Mascot->Picture(left, up);
            picture->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(picture, &QWidget::customContextMenuRequested, this,
                    [this, picture](const QPoint &pos) {
                        // Only the command that applies is offered.
                        tomato_menu->actions().at(0)->setVisible(!MoveMascot);
                        tomato_menu->actions().at(1)->setVisible(MoveMascot);
                        // The click point is mapped from the picture's own coordinates to the
                        // screen before the popup opens.
                        tomato_menu->popup(picture->mapToGlobal(pos));
                    });
        }
    // The window's background and its larger parts; other controls keep the mouse to themselves.
    for (QWidget *area : {MainPanel, static_cast<QWidget *>(MenuBar),
                          static_cast<QWidget *>(GroupBox_1), static_cast<QWidget *>(GroupBox_2),
                          static_cast<QWidget *>(GroupBox_3), static_cast<QWidget *>(gb2_Grid1),
                          static_cast<QWidget *>(gb3_Grid), static_cast<QWidget *>(gb2_Grid2),
                          static_cast<QWidget *>(gb2_Grid3), static_cast<QWidget *>(GroupBox_4),
                          static_cast<QWidget *>(gb4_ButRun), static_cast<QWidget *>(gb4_Grid1),
                          static_cast<QWidget *>(gb4_Grid2), static_cast<QWidget *>(gb4_chart)})
        Mascot->Watch(area);
}

// Positions come from the grids' current geometry, so this must run after they are placed. Buttons
// are 20 pixels wide on a 19-pixel step, so neighbours overlap by one pixel: a left of 300 gives
// buttons at 300, 319 and 338.
void TMainFrm::ArrangeInputButtons()
{
    // Beside each row they serve: load, save and extended input, in the order of the menus.
    const int rowTop = gb2_Grid1->y() + gb2_Grid1->horizontalHeader()->height() + 1;
    const int macroLeft = gb2_Grid2->geometry().right() + 2;
    const int microLeft = gb2_Grid4->geometry().right() + 6;
    // 20 pixels above gb2_Grid4's bottom, so the 20-pixel micro buttons end level with that grid's
    // bottom.
    const int microTop = gb2_Grid4->geometry().bottom() - 20;
    const auto place = [](const QList<QToolButton *> &buttons, int left, int top) {
        for (int i = 0; i < buttons.size(); ++i) {
            buttons[i]->setGeometry(left + i * 19, top, 20, 20);
            buttons[i]->setIconSize(QSize(16, 16));
            // Raised so that a grid they overlap cannot cover them.
            buttons[i]->raise();
        }
    };
    place({bload_level, bsave_level, bfill_level}, macroLeft, rowTop);
    place({bload_analys, bsave_analys, bfill_analys}, macroLeft, rowTop + 21);
    place({bload_micro, bsave_micro, bfill_micro}, microLeft, microTop);
}

// Needs MenuBar and Mascot from CreateMenus. Restores each navigation group's open state from
// HeaderStates, then the mascot's following mode from MoveMascot.
void TMainFrm::ApplyFrameSettings()
{
    for (int i = 0; i < kNavigationGroups; ++i)
        MenuBar->SetGroupOpen(i, HeaderStateToBool(HeaderStates[i]));
    Mascot->SetFollowing(MoveMascot);
    Mascot->PlaceMascot(false, true);
}

// Updates the flag, the mascot and config.ini in one call. The file is written on each switch, not
// only when the program closes.
void TMainFrm::SetMoveMascot(bool move)
{
    MoveMascot = move;
    Mascot->SetFollowing(move);
    Mascot->PlaceMascot(false, true);
    // Written at once, so that a mascot switched off stays still after a restart.
    ProfileFile ini(ConfigFile);
    ini.WriteBool(QStringLiteral("MainForm"), QStringLiteral("MoveTomat"), move);
    ini.UpdateFile();
}

void TMainFrm::PlaceMascot(bool Left, bool Up)
{
    Mascot->PlaceMascot(Left, Up);
}

// Called from the mascot's context menu.
void TMainFrm::TomatoOn()
{
    SetMoveMascot(true);
}

void TMainFrm::TomatoOff()
{
    SetMoveMascot(false);
}

// Places the about box at a fixed offset from this window's top-left corner, calls FormActivate,
// then runs the box modally.
void TMainFrm::OnClickMenuAbout()
{
    AboutFrm->move(x() + 349, y() + 137);
    AboutFrm->FormActivate();
    Modal::Exec(*AboutFrm);
}
