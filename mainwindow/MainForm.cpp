/*
 * The main window's start-up, settings and shutdown. The constructor builds the scrolling panel
 * and the hidden logo player, then finds the program folder and the languages. InitProgram, run
 * later, reports any folder warning, reads config.ini, connects the database and starts an empty
 * calculation. SaveSettings writes the settings back on close; it erases the [Hoz] and [Ferts]
 * sections only when the database was connected or read in this run. changeEvent places the window
 * once more on the first activation that knows its frame, and the database helpers pass straight
 * through to the shared TProgramDatabase.
 */
#include "mainwindow/MainForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

#include "frame/DBConnectionForm.h"
#include "frame/ErrorReport.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/ParamsForm.h"
#include "frame/SharedUtils.h"
#include "frame/Statements.h"
#include "frame/WindowPlacement.h"
#include "frame/params.h"
#include "mainwindow/ProgramFolder.h"
#include "mainwindow/TablesExchange.h"
#include "platform/AppError.h"
#include "platform/FlashPlayer.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "refdata/TablesForm.h"
#include "solver/calc.h"

TMainFrm *MainFrm = nullptr;

namespace {

const QString kProgramVersion = QStringLiteral("1.3");
// The config.ini keys of section "Menu", one per navigation group in the order of HeaderStates;
// the array size is kNavigationGroups, so a new group needs a key here.
const char *const kMenuKeys[TMainFrm::kNavigationGroups] = {"Data", "Settings", "Help"};

} // namespace

// The reference members are bound to the parts of `database`, so the window must not outlive it.
TMainFrm::TMainFrm(TProgramDatabase &database)
    : Database(database), LumoDB(database.LumoDB), TransactionRw(database.TransactionRw),
      TransactionConstant(database.TransactionConstant), ds(database.ds), q(database.q),
      ds_culture(database.ds_culture), DataSourceCulture(database.DataSourceCulture)
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("ВАМО Хортена"));
    resize(kDesignWidth, kDesignHeight);
    // Every group starts open until LoadSettings reads its stored state.
    for (THeaderState &state : HeaderStates)
        state = hsOpened;

    // The panel keeps its design size; a window cut to a small screen scrolls it.
    MainScroll = new QScrollArea(this);
    MainScroll->setObjectName(QStringLiteral("MainScroll"));
    MainScroll->setWidgetResizable(true);
    MainScroll->setFrameShape(QFrame::NoFrame);
    MainPanel = new QWidget;
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    // The minimum size holds the panel at its design size: a larger window stretches it, while a
    // smaller one scrolls it.
    MainPanel->setMinimumSize(kDesignWidth, kPanelHeight);
    MainScroll->setWidget(MainPanel);
    setCentralWidget(MainScroll);

    logo_flash = new TShockwaveFlash(MainPanel);
    logo_flash->setObjectName(QStringLiteral("logo_flash"));
    // The logo stays hidden unless ShowLogo finds a playable movie.
    logo_flash->setGeometry(8, 272, 193, 80);
    logo_flash->hide();

    // The components must exist before FormCreate, and FormCreate must set ProgramPath before
    // EnumLanguages reads it.
    CreateComponents();
    FormCreate();
}

TMainFrm::~TMainFrm()
{
    // These objects are created by InitProgram; Param is reset so that a later test of Param finds
    // none.
    delete tablesExchange_;
    delete CalcData;
    delete Param;
    Param = nullptr;
}

void TMainFrm::FormCreate()
{
    ProgramPath = GetProgramPath();
    ShowLogo();
    EnumLanguages(ProgramPath);
}

QString TMainFrm::GetProgramPath()
{
    // The folder is chosen from the registry path, the executable's path and the current
    // directory; the warning key is kept because it can only be translated once a language is
    // loaded.
    const TProgramFolder folder = ResolveProgramFolder(
        Registry::ReadLocalMachineString(QStringLiteral("Software\\Vamo\\Hortena"),
                                         QStringLiteral("Path")),
        QCoreApplication::applicationFilePath(), QDir::currentPath());
    FolderWarning = folder.warningKey;
    return folder.path;
}

void TMainFrm::ShowLogo()
{
    const QString movie = ProgramPath + QStringLiteral("/View/Logo.swf");
    const int version = logo_flash->FlashVersion();
    // With no movie file, or a Flash version below the one asked for, the logo stays hidden.
    if (!QFileInfo::exists(movie) || version < 0x60000)
        return;
    // The logo is shown only when the movie loads, plays and has exactly one frame; otherwise it
    // is stopped and stays hidden.
    if (logo_flash->LoadMovie(movie) && logo_flash->IsPlaying() && logo_flash->TotalFrames() == 1)
        logo_flash->show();
    else
        logo_flash->Stop();
}

void TMainFrm::InitProgram()
{
    if (!FolderWarning.isEmpty())
        MessageFrm->ShowMsg(GetMessageText(FolderWarning), MesWarn, msgOk);
    SetTitleText();
    YearText = QStringLiteral("2006");
    // Param must exist before LoadSettings, which fills it.
    Param = new TParam;
    CalcData = new TCalc;
    ConfigFile = ProgramPath + QStringLiteral("/config.ini");
    LoadSettings();
    // If NewCalc fails on a connected database, ReadConnectedDatabase closes the connection and
    // returns false. NewCalc then runs once more with the database unconnected.
    if (!ReadConnectedDatabase([this] { NewCalc(true); }))
        NewCalc(true); // without the database that could not be read
}

void TMainFrm::SetTitleText()
{
    // For example, a translated title "T" gives "T 1.3".
    TitleText = GetDynText(QStringLiteral("ProgramTitle")) + QLatin1Char(' ') + kProgramVersion;
}

bool TMainFrm::HeaderStateToBool(THeaderState state)
{
    return state == hsOpened;
}

THeaderState TMainFrm::BoolToHeaderState(bool open)
{
    return open ? hsOpened : hsClosed;
}

QString TMainFrm::DefaultDatabaseFile() const
{
    QString file = QStringLiteral("LumoDB_Rus.fdb");
    // With no language files, or the language Russian, the Russian file is used; any other name,
    // such as "English", gives ProgramPath/DataBase/LumoDB_Eng.fdb.
    if (!LangFiles.isEmpty()) {
        const QString name = CurrentLangName();
        if (name != QStringLiteral("Русский") && name != QLatin1String("Russian"))
            file = QStringLiteral("LumoDB_Eng.fdb");
    }
    return ProgramPath + QStringLiteral("/DataBase/") + file;
}

void TMainFrm::ConnectDatabase()
{
    try {
        OpenDatabase();
    } catch (const AppError &e) {
        // Only AppError is caught; the database is left unconnected and other exceptions
        // propagate.
        MessageFrm->ShowMsg(ConnectFailureText(e, NoConnectionText()), MesErr, msgOk);
    }
}

void TMainFrm::OpenDatabase()
{
    Database.OpenDatabase();
}

bool TMainFrm::ReadConnectedDatabase(const std::function<void()> &read)
{
    // The state is taken before `read` runs. A failure while nothing was connected is rethrown, so
    // the caller sees the error unchanged.
    const bool connected = DatabaseConnected();
    try {
        read();
    } catch (const AppError &e) {
        if (!connected)
            throw; // nothing was connected: not a database that cannot be read
        LumoDB.Close();
        MessageFrm->ShowMsg(ConnectFailureText(e, UnreadableDataBaseText(LumoDB.DBName())), MesErr,
                            msgOk);
        return false;
    }
    // Once true, DatabaseWasRead stays true for the rest of the run, even after a disconnect.
    DatabaseWasRead = DatabaseWasRead || DatabaseConnected();
    return true;
}

void TMainFrm::ExecQuery(TQuery &Query)
{
    Database.ExecQuery(Query);
}

QString TMainFrm::VarToSqlFloat(const QVariant &Value)
{
    return ::VarToSqlFloat(Value);
}

void TMainFrm::ClearDataSetSQL(TDataSet &DataSet)
{
    ::ClearDataSetSQL(DataSet);
}

QString TMainFrm::GetCultureId(const QString &Name)
{
    return Database.GetCultureId(Name);
}

bool TMainFrm::CheckDBConnected()
{
    return Database.CheckDBConnected();
}

void TMainFrm::OnClickMenuDataBase()
{
    // The dialog is placed at a fixed offset from the main window's position.
    DBConnectionFrm->move(x() + 187, y() + 177);
    DBConnectionFrm->db_edit->setText(LumoDB.DBName());
    Modal::Exec(*DBConnectionFrm);
}

void TMainFrm::LoadSettings()
{
    // With no language files the built-in language name is used.
    Param->LangName = LangFiles.isEmpty() ? BuiltinLanguageName() : CurrentLangName();
    ProfileFile ini(ConfigFile);
    const QString mainForm = QStringLiteral("MainForm");

    // The whole window, frame included, stays in the work area; cut to it, its panel scrolls, with
    // a scroll bar only in the direction that lacks room.
    placeAsked_ = QPoint(ini.ReadInteger(mainForm, QStringLiteral("Left"), 0),
                         ini.ReadInteger(mainForm, QStringLiteral("Top"), 0));
    // Null margins mean the window system has not yet reported the frame; changeEvent then places
    // the window again on the first activation that has them.
    placedInFrame_ = !WindowFrameMargins(*this).isNull();
    PlaceInWorkArea(*this, placeAsked_, QSize(kDesignWidth, kDesignHeight));
    // The maximized state is set after the normal placement, so restoring the window returns it to
    // the placed rectangle.
    setWindowState(ini.ReadBool(mainForm, QStringLiteral("Maximized"), false)
                       ? Qt::WindowMaximized : Qt::WindowNoState);

    MoveMascot = ini.ReadBool(mainForm, QStringLiteral("MoveTomat"), true);
    for (int i = 0; i < kNavigationGroups; ++i)
        HeaderStates[i] = BoolToHeaderState(
            ini.ReadBool(QStringLiteral("Menu"), QLatin1String(kMenuKeys[i]), true));
    // This must run after HeaderStates and MoveMascot are read, since it applies them.
    ApplyFrameSettings();

    // The name must be set before ConnectDatabase; DefaultDatabaseFile needs LangFiles already
    // enumerated.
    LumoDB.SetDBName(ini.ReadString(QStringLiteral("DBase"), QStringLiteral("Name"),
                                    DefaultDatabaseFile()));
    ConnectDatabase();

    // A chart kind the list does not have shows the macro levels.
    const int diagram = ini.ReadInteger(QStringLiteral("Diagram"), QStringLiteral("Type"), 0);
    // For example, a stored 7 with three chart kinds in the list gives 0.
    gb4_combo_diagram->setCurrentIndex(diagram >= 0 && diagram < gb4_combo_diagram->count() ? diagram : 0);
    ReadParams(ini, *Param, GetDynText(QStringLiteral("DefaultHozName")));
    label_hoz->setText(Param->Hoz_Name);
}

void TMainFrm::SaveSettings()
{
    ProfileFile ini(ConfigFile);
    const QString mainForm = QStringLiteral("MainForm");
    // x() and y() include the window frame, matching the point LoadSettings passes back to
    // PlaceInWorkArea.
    ini.WriteInteger(mainForm, QStringLiteral("Top"), y());
    ini.WriteInteger(mainForm, QStringLiteral("Left"), x());
    ini.WriteBool(mainForm, QStringLiteral("Maximized"), isMaximized());
    for (int i = 0; i < kNavigationGroups; ++i)
        ini.WriteBool(QStringLiteral("Menu"), QLatin1String(kMenuKeys[i]),
                      HeaderStateToBool(HeaderStates[i]));
    ini.WriteString(QStringLiteral("DBase"), QStringLiteral("Name"), LumoDB.DBName());
    ini.WriteBool(QStringLiteral("DBase"), QStringLiteral("Connected"), DatabaseConnected());
    // The last choice and the ticks are only known with the database connected; a run that had
    // it and lost it (the grower disconnected) leaves the next start without them, a run that
    // never had it leaves them as it found them.
    const bool connected = DatabaseConnected();
    const bool chosenHere = connected || DatabaseWasRead;
    if (chosenHere)
        ini.EraseSection(QStringLiteral("Hoz"));
    // Empty choices are not written, so a list with nothing chosen leaves no key.
    if (connected) {
        const QPair<const char *, QComboBox *> choices[] = {
            {"Ceh", combo_ceh}, {"Teplic", combo_teplic}, {"Culture", combo_culture}};
        for (const auto &choice : choices)
            if (!choice.second->currentText().isEmpty())
                ini.WriteString(QStringLiteral("Hoz"), QLatin1String(choice.first),
                                choice.second->currentText());
    }
    ini.WriteInteger(QStringLiteral("Diagram"), QStringLiteral("Type"),
                     gb4_combo_diagram->currentIndex());
    if (chosenHere)
        ini.EraseSection(QStringLiteral("Ferts"));
    if (connected)
        for (int r = 1; r <= gb3_Grid->Rows(); ++r)
            if (!gb3_Grid->Cell(3, r).isEmpty())
                ini.WriteInteger(QStringLiteral("Ferts"), gb3_Grid->Cell(3, r),
                                 gb3_Grid->Checked(1, r) ? 1 : 0);
    WriteParams(ini, *Param);
    ini.UpdateFile();
}

void TMainFrm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The window is placed again only once: on the first activation, when the frame is still
    // unknown.
    if (event->type() != QEvent::ActivationChange || placedInFrame_ || !isActiveWindow())
        return;
    if (WindowFrameMargins(*this).isNull())
        return;
    placedInFrame_ = true;
    // Placed as if without a frame, the window may stand with its title bar or bottom off the
    // work area, or its inside a border's width past the screen's side: placed again with the
    // frame it has, it keeps where it stands when that is where it belongs.
    const TWindowPlacement place = FitToWorkArea(placeAsked_.y(), placeAsked_.x(),
                                                 QSize(kDesignWidth, kDesignHeight),
                                                 WorkAreaOf(*this), WindowFrameMargins(*this));
    // Only a normal, unmaximized window that stands away from the fitted rectangle is moved.
    if (windowState() == Qt::WindowNoState && place.rect != QRect(pos(), size()))
        PlaceInWorkArea(*this, placeAsked_, QSize(kDesignWidth, kDesignHeight));
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    OnCloseForm();
    event->accept();
}

void TMainFrm::OnCloseForm()
{
    // A visible tables window gets its close handling before the settings are written.
    if (TablesFrm && TablesFrm->isVisible())
        TablesFrm->OnTableClose();
    // The program closes even when its settings cannot be written; the grower is told why.
    if (Param)
        RunReported([this] { SaveSettings(); });
    FreeSections();
}

void TMainFrm::MExitClick()
{
    // Confirmation is asked only while a result is shown; any answer but OK keeps the program
    // open.
    if (CalcDone) {
        const int answer = MessageFrm->ShowMsg(GetMessageText(QStringLiteral("ExitWarning")),
                                               MesConf, msgOkCancel);
        if (answer != TDialogForm::mrOk)
            return;
    }
    // close() reaches closeEvent, which saves the settings through OnCloseForm.
    close();
}
