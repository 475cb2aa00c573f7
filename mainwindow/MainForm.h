#pragma once
// The main window: start-up of the program's state, its settings and the ways out; the
// selection panel, the input grids with their chart, the run with its results, the archive of
// calculations and the printed report.

#include <functional>

#include <QMainWindow>

#include "frame/Database.h"
#include "frame/ProgramDatabase.h"
#include "mainwindow/ShownCalc.h"

class QAction;
class QBarCategoryAxis;
class QBoxLayout;
class QChartView;
class QComboBox;
class QDateEdit;
class QGraphicsSimpleTextItem;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedBarSeries;
class QToolBar;
class QToolButton;
class QValueAxis;
class TCalc;
class TMascot;
class TNavigationBar;
class TsGrid;
class TShockwaveFlash;
class TTablesExchange;

// Open or closed group of the navigation bar.
enum THeaderState { hsOpened, hsClosed };

class TMainFrm : public QMainWindow
{
    Q_OBJECT
public:
    // The whole window, menu and tool bar included.
    static constexpr int kDesignWidth = 1024;
    static constexpr int kDesignHeight = 740;
    // The panel below the menu and the tool bar: what the design size leaves for it.
    static constexpr int kPanelHeight = 672;
    static constexpr int kNavigationGroups = 3;

    // The window works on `database`, which outlives it.
    explicit TMainFrm(TProgramDatabase &database);
    ~TMainFrm() override;

    // Second start-up step, once every window exists and the language is loaded.
    void InitProgram();
    // The about box's title in the language in use: taken at start-up and after a change of
    // language, so that the box never shows the title of the language left behind.
    void SetTitleText();
    // The program folder; a folder found only by falling back is noted in FolderWarning.
    QString GetProgramPath();
    void ShowLogo();
    void OnCloseForm();
    // The menu command "Выход": asks first while a calculation is shown.
    void MExitClick();

    void LoadSettings();
    void SaveSettings();
    static bool HeaderStateToBool(THeaderState state);
    static THeaderState BoolToHeaderState(bool open);

    // ---- selection panel and fertilizer list ---------------------------------------------------
    // Empties inputs and results; with `reselect` the last department, greenhouse and culture
    // are chosen again.
    void NewCalc(bool reselect);
    // A new calculation for the department, greenhouse and culture chosen now (config.ini holds
    // only the choice of the last exit).
    void NewCalcKeepingChoice();
    // Drops a shown result because an input changed; nothing happens while none is shown.
    void ClearResults();
    void OnClickCeh();
    void OnClickTeplic();
    void FillCultures();
    // Stores the ticks of the fertilizer list in config.ini.
    void SaveFertChecks();
    // Fills the fertilizer list from the database, each fertilizer with its stored tick.
    void FillFertList();
    // The key of the shown department, greenhouse, culture (empty when none is chosen).
    QString CehKey() const;
    QString TeplicKey() const;
    QString CultureKey() const;
    // Chooses the item with the key; false (and nothing chosen) when the list has no such item.
    static bool SelectByKey(QComboBox *combo, const QString &key);
    // Chooses the department, greenhouse and culture of these keys again, each list filled as a
    // click on the one above fills it; an empty or vanished key leaves its list and those below
    // as that click left them.
    void SelectChoice(const QString &cehKey, const QString &teplicKey, const QString &cultureKey);
    // The command "Организация и набор удобрений": the organisation window over the main window.
    void OnClickMenuHoz();
    // After the organisation window committed: the lists it changed are read again, keeping the
    // chosen department, greenhouse, culture and the ticks where they still exist.
    void ReloadAfterHoz(bool hozCommitted, bool cultureCommitted, bool fertCommitted);

    // ---- input grids and chart --------------------------------------------------------------
    // The one way anything but the grower's typing writes the input grids gb2_Grid1..gb2_Grid4:
    // as if the grower had typed `text` into the cell (start handler, the text, end handler), so
    // that validation, sums, the "to add" row, the chart and the dropping of a result follow.
    void WriteInputCell(TsGrid *grid, int col, int row, const QString &text);

    void gb2_Grid1StartCellEdit(int DataCol, int DataRow, bool &Cancel);
    void gb2_Grid1CellEdit(int DataCol, int DataRow, bool ByUser);
    void t_data_OnEndCellEdit(int DataCol, int DataRow, bool &Cancel);
    void gb2_Grid2StartCellEdit(int DataCol, int DataRow, bool &Cancel);
    void gb2_Grid2EndCellEdit(int DataCol, int DataRow, bool &Cancel);
    void gb2_Grid3StartCellEdit(int DataCol, int DataRow, bool &Cancel);
    void gb2_Grid3CellEdit(int DataCol, int DataRow, bool ByUser);
    void gb2_Grid3EndCellEdit(int DataCol, int DataRow, bool &Cancel);
    void gb2_Grid4EndCellEdit(int DataCol, int DataRow, bool &Cancel);
    // Keeps Esc, Ctrl and the letter Z away from the macro and micro grids.
    static void GridKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void OnClickDiagramCombo();
    void DrawChart();
    // The percent marks the chart shows over its bars, in bar order.
    QStringList ChartMarks() const;

    // ---- run and results ----------------------------------------------------------------------
    // Completes every edit still open in the window's grids (input grids, tank lists, tank C), as
    // leaving the cell would: what the grower is still typing is part of what the window shows.
    // Every command that reads the cells calls it first. A cell that is merely current is no edit.
    void CompleteEdits();
    void OnButRun();
    // Fills CalcData with the ticked fertilizers (at most the record's 100) and the amounts to
    // add; gives the number of ticked fertilizers found, which may exceed what the record holds.
    int FillCalcInput();
    // Whether the calculation on the screen may be closed: asks "CloseCalc" where closing it
    // would lose a shown result or, with `typedInputs`, what the grower typed into the inputs (for
    // a command that empties them by the way, as disconnecting does). Completes an open edit
    // first. True with nothing to lose or on OK.
    bool MayCloseCalc(bool typedInputs);
    void OnToolNew();
    void gb4_Grid3EndCellEdit(int DataCol, int DataRow, bool &Cancel);
    // An amount the grower edited in the list of tank A or B keeps only what a saved calculation
    // can carry.
    void gb4_TankEndCellEdit(TsGrid *tank, int DataCol, int DataRow);
    void EnableCalcActions(bool Value);

    // ---- settings and extended input ---------------------------------------------------------
    // The settings command: the settings dialog, then what its changes call for (another
    // language, the organisation label, the tank caption, the "to add" row, the pH cell, dropping
    // a shown result).
    void OnClickMenuParams();
    // The extended input over row Row of the macro grid: 1 the targets, 2 the water analysis.
    void ShowMacroConversion(int Row);
    void bfill_levelClick();
    void bfill_analysClick();
    void bfill_microClick();
    // ---- reference tables ---------------------------------------------------------------------
    // Edit the three tables; pick a macro level, a micro level, a water analysis into the input
    // grids; store the current targets or water analysis as a new row.
    void OnClickMenuTables();
    void bload_levelClick();
    void bload_microClick();
    void bload_analysClick();
    void bsave_levelClick();
    void bsave_microClick();
    void bsave_analysClick();
    void SetTablesFormMode(bool Edit);
    int FindCultureRow(TsGrid *Grid);
    // Called by the tables window: the current row of its page into the input grids.
    void PasteLevel();
    void PasteMicro();
    void PasteWater();
    // ---- archive and printed report ------------------------------------------------------------
    // What the window shows of the calculation, as texts.
    TShownCalc ShownCalc() const;
    void OnToolSave();
    void OnToolLoad();
    void OnClickMenuArch();
    void FillArchGrid(const QString &Mode, const QString &OrderBy);
    // Puts the current row of the archive list onto the window.
    void LoadCalc();
    void DeleteSavedCalc();
    void OnToolPrint();

    // The database file used when config.ini names none: Russian or English by the language.
    QString DefaultDatabaseFile() const;
    // Connects LumoDB's file; a failure is reported to the grower and leaves it unconnected.
    void ConnectDatabase();
    // Opens LumoDB's file and checks that it is this program's database. A file that opens but is
    // not (another schema, an empty database) is closed again and MessageError
    // "UnreadableDataBase" raised; any other failure of the opening is raised as it came.
    void OpenDatabase();
    // Runs `read`, which fills the window from the database just connected. A database that
    // cannot be read even so (a damaged file) counts as not connected: the connection is closed
    // and the grower told why, and false is returned. True when `read` went through.
    bool ReadConnectedDatabase(const std::function<void()> &read);
    bool DatabaseConnected() const { return LumoDB.Connected(); }
    // The lists were read from a connected database in this run, and with them the last choice
    // and the ticks of config.ini: from then on the window holds them. A run that never had the
    // database leaves [Hoz] and [Ferts] of config.ini as it found them.
    bool DatabaseWasRead = false;

    // Fills the department list (reselecting the last department when asked) and the fertilizer
    // list from the database.
    void FillCehAndFerts(bool reselect);

    // The SQL helpers every window uses (see frame/Database.h and frame/Statements.h).
    void ExecQuery(TQuery &Query);
    static QString VarToSqlFloat(const QVariant &Value);
    static void ClearDataSetSQL(TDataSet &DataSet);
    QString GetCultureId(const QString &Name);
    // True when the database is connected and answers; otherwise tells the grower so.
    bool CheckDBConnected();
    // The command "Смена Базы Данных": the connection dialog over the main window.
    void OnClickMenuDataBase();

    QString ProgramPath;
    // The warning the search for the program folder left ("PathNotFound", "NoRegistryPath"), told
    // once the language is loaded: the language files are found through that very folder.
    QString FolderWarning;
    QString ConfigFile;
    QString TitleText;
    QString YearText;
    TCalc *CalcData = nullptr;
    bool CalcDone = false; // a calculation result is shown
    int EditGrid = 0;      // input grid whose edit started last: 1 macro, 2 sums, 3 micro, 0 none
    QString EditOldValue;  // that cell's text when its edit started

    bool MoveMascot = true;                         // the mascot follows the mouse
    THeaderState HeaderStates[kNavigationGroups];   // " Данные", "Настройки", " Справка"

    // The program's shared database objects, under the names the window's code uses.
    TProgramDatabase &Database;
    TDatabase &LumoDB;
    TTransaction &TransactionRw;
    TTransaction &TransactionConstant;
    TDataSet &ds;
    TQuery &q;
    TDataSet &ds_culture;
    TDataSource &DataSourceCulture;

    QScrollArea *MainScroll;
    QWidget *MainPanel;
    TShockwaveFlash *logo_flash;
    QLabel *label_hoz;

    // Every command three times over: the main menu, the tool bar and the navigation bar.
    QMenuBar *MainMenu;
    QAction *SSave;  // "Сохранить": only while a result is shown
    QAction *SPrint; // "Напечатать": only while a result is shown
    QToolBar *ToolBar;
    QToolButton *ToolButton1; // "Новый расчет"
    QToolButton *ToolButton2; // "Загрузить расчет"
    QToolButton *ToolButton3; // "Сохранить расчет"
    QToolButton *ToolButton4; // "Отчет для печати"
    TNavigationBar *MenuBar;
    QToolButton *bHoz;    // "Организация и набор удобрений"
    QToolButton *bTables; // "Уровни и Анализы воды"
    QToolButton *bArch;   // "Проведенные Расчеты"
    // The navigation bar stands above the fertilizer list in the window's left column.
    QWidget *LeftColumn;
    QBoxLayout *LeftColumnLayout;

    // The mascot that looks at the mouse, with its pop-up menu.
    TMascot *Mascot;
    QMenu *tomato_menu;
    void PlaceMascot(bool Left, bool Up);
    void TomatoOn();
    void TomatoOff();
    void OnClickMenuAbout();

    // Loading and storing levels and analyses, beside the input grids.
    QToolButton *bload_level;
    QToolButton *bsave_level;
    QToolButton *bload_analys;
    QToolButton *bsave_analys;
    QToolButton *bload_micro;
    QToolButton *bsave_micro;

    // Parameters of the calculation.
    QGroupBox *GroupBox_1;
    QLabel *gb1_label1;
    QLabel *gb1_label2;
    QLabel *gb1_label3;
    QLabel *gb1_label4;
    QLabel *gb1_label5;
    QComboBox *combo_ceh;
    QComboBox *combo_teplic;
    QComboBox *combo_culture;
    QLineEdit *gb1_name;
    QDateEdit *gb1_date;

    // Input grids.
    QGroupBox *GroupBox_2;
    TsGrid *gb2_Grid1; // macro targets, water analysis, "to add"
    TsGrid *gb2_Grid2; // anion and cation sums, water EC
    TsGrid *gb2_Grid3; // micro targets
    TsGrid *gb2_Grid4; // pH
    QToolButton *bfill_level;  // extended input of the macro targets
    QToolButton *bfill_analys; // extended input of the water analysis
    QToolButton *bfill_micro;  // extended input of the micro targets

    // Fertilizers to use.
    QGroupBox *GroupBox_3;
    QGroupBox *gb3_RadioGroup;
    QRadioButton *gb3_RadioAll;
    TsGrid *gb3_Grid;

    // Results: tanks, figures, chart.
    QGroupBox *GroupBox_4;
    QLabel *gb4_tankA;
    QLabel *gb4_tankB;
    QLabel *gb4_tankC;
    TsGrid *gb4_Grid1;
    TsGrid *gb4_Grid2;
    TsGrid *gb4_Grid3;
    QLabel *gb4_LabelMistake;
    QLabel *gb4_LabelMistakeVal;
    QLabel *gb4_LabelEC1;
    QLabel *gb4_LabelECVal1;
    QLabel *gb4_LabelMS1;
    QLabel *gb4_LabelEC;
    QLabel *gb4_LabelECVal;
    QLabel *gb4_LabelMS;
    QLabel *gb4_LabelPrice;
    QLabel *gb4_LabelPriceN;
    QLabel *gb4_LabelRub;
    QPushButton *gb4_ButRun;
    QChartView *gb4_chart;
    QStackedBarSeries *Series1;
    QLabel *LabelDiagram;
    QComboBox *gb4_combo_diagram;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void CreateComponents();
    void CreateMenus();
    void ArrangeInputButtons();
    // The navigation groups' open states and the mascot's mode, once the settings are read.
    void ApplyFrameSettings();
    void SetMoveMascot(bool move);
    void CreateSelectionPanel();
    void CreateInputGrids();
    void CreateResults();
    // The buttons of the settings and the extended input.
    void CreateDialogCommands();
    void CreateTableCommands();
    // The order of Tab through the panel, and which controls stay out of it.
    void SetKeyboardOrder();
    TTablesExchange &TablesExchange();
    TTablesExchange *tablesExchange_ = nullptr;
    // The stored department, greenhouse and culture names of the section "Hoz".
    QString StoredHoz(const QString &key) const;
    // The caption of the results group with the current tank volume and dilution.
    void SetTankCaption();
    // Tank lists emptied to 8 rows, acid emptied, labels "~".
    void ClearTanks();
    // The cell's text, or while the grower types into it an acceptable typed text.
    QString LiveCell(TsGrid *grid, int col, int row) const;
    void UpdateSums();
    void UpdateToAdd(int col);
    bool MacroChartShown() const;
    void PlaceChartMarks();
    // Shows the archive list ("load" or "arch") over the window and loads the chosen calculation.
    void OpenArchive(const QString &mode, int topOffset);

    // Where LoadSettings was asked to put the window. The window system tells the frame (title
    // bar, borders) only once the window is up: until the window was placed knowing its frame,
    // the first activation places it again where its title bar, bottom or inside stand off the
    // work area.
    QPoint placeAsked_;
    bool placedInFrame_ = false;

    QList<QGraphicsSimpleTextItem *> chartMarks_;
    QStringList chartMarkTexts_;
    QBarCategoryAxis *chartAxisX_ = nullptr;
    QValueAxis *chartAxisY_ = nullptr;
};

extern TMainFrm *MainFrm;
