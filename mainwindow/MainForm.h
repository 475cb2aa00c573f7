#pragma once
// The main window: start-up of the program's state, its settings and the ways out.

#include <QMainWindow>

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
    // Connects DatabaseName; a failure is reported to the grower and leaves it unconnected.
    void ConnectDatabase();
    bool DatabaseConnected() const;

    QString ProgramPath;
    QString ConfigFile;
    QString TitleText;
    QString YearText;
    TCalc *CalcData = nullptr;
    bool CalcDone = false; // a calculation result is shown

    bool MoveMascot = true;                         // the mascot follows the mouse
    THeaderState HeaderStates[kNavigationGroups];   // " Данные", "Настройки", " Справка"
    QString DatabaseName;                           // the database file of the connection
    int DiagramType = 0;                            // chart kind: macro or micro levels

    QScrollArea *MainScroll;
    QWidget *MainPanel;
    TShockwaveFlash *logo_flash;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
};

extern TMainFrm *MainFrm;
