#pragma once
// The main window: start-up of the program's state, its settings and the ways out.

#include <QMainWindow>

#include "frame/Database.h"

class QScrollArea;
class TCalc;
class TShockwaveFlash;

// Open or closed group of the navigation bar.
enum THeaderState { hsOpened, hsClosed };

class TMainFrm : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 1024;
    static constexpr int kDesignHeight = 740;
    static constexpr int kNavigationGroups = 3;

    TMainFrm();
    ~TMainFrm() override;

    // Second start-up step, once every window exists and the language is loaded.
    void InitProgram();
    QString GetProgramPath();
    void ShowLogo();
    void OnCloseForm();
    // The menu command "Выход": asks first while a calculation is shown.
    void MExitClick();

    void LoadSettings();
    void SaveSettings();
    static bool HeaderStateToBool(THeaderState state);
    static THeaderState BoolToHeaderState(bool open);

    // Empties inputs and results; with `reselect` the last department, greenhouse and culture
    // are chosen again.
    void NewCalc(bool reselect);

    // The database file used when config.ini names none: Russian or English by the language.
    QString DefaultDatabaseFile() const;
    // Connects LumoDB's file; a failure is reported to the grower and leaves it unconnected.
    void ConnectDatabase();
    bool DatabaseConnected() const { return LumoDB.Connected(); }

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
    QString ConfigFile;
    QString TitleText;
    QString YearText;
    TCalc *CalcData = nullptr;
    bool CalcDone = false; // a calculation result is shown

    bool MoveMascot = true;                         // the mascot follows the mouse
    THeaderState HeaderStates[kNavigationGroups];   // " Данные", "Настройки", " Справка"
    int DiagramType = 0;                            // chart kind: macro or micro levels

    // The shared database objects; the tables and organisation windows work through ds and q.
    TDatabase LumoDB{QStringLiteral("LumoDB")};
    TTransaction TransactionRw{LumoDB};
    TTransaction TransactionConstant{LumoDB};
    TDataSet ds{TransactionRw};
    TQuery q{TransactionRw};
    TDataSet ds_culture{TransactionConstant};
    TDataSource DataSourceCulture{&ds_culture, false};

    QScrollArea *MainScroll;
    QWidget *MainPanel;
    TShockwaveFlash *logo_flash;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
};

extern TMainFrm *MainFrm;
