#include "app/Startup.h"

#include <cstdio>
#include <thread>
#include <unistd.h>

#include <QApplication>
#include <QDialog>

#include "frame/AboutForm.h"
#include "frame/DBConnectionForm.h"
#include "frame/ErrorReport.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/ParamsForm.h"
#include "frame/ProgramDatabase.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/ConversionForm.h"
#include "mainwindow/MainForm.h"
#include "platform/ProcessEnd.h"
#include "platform/TerminationSignals.h"
#include "refdata/HintForm.h"
#include "refdata/HozForm.h"
#include "refdata/SaveLevelForm.h"
#include "refdata/SaveMicroForm.h"
#include "refdata/SaveWaterForm.h"
#include "refdata/TablesForm.h"
#include "solver/DetailsForm.h"
#include "solver/ManualCalcForm.h"

namespace {

// The database objects the windows share; they live from the first window made to the last
// destroyed.
TProgramDatabase *programDatabase = nullptr;

bool endRequested = false; // a signal asked the program to end

// How far RunProgram is: what an end through exit() from a library still has to do.
enum class RunStage {
    Outside,  // not in RunProgram: the message loop is not the program's to end
    Starting, // the windows made, the settings and the database being read
    Running,  // the message loop: nothing of the end done yet
    Ending,   // the main window closed (its settings written), the windows being destroyed
};
RunStage runStage = RunStage::Outside;
std::thread::id programThread; // the thread of RunProgram and of every window

template <typename Form>
void Create(Form *&instance)
{
    instance = new Form;
    RegisterApplicationForm(instance);
}

template <typename Form>
void Destroy(Form *&instance)
{
    delete instance;
    instance = nullptr;
}

} // namespace

void CreateForms()
{
    programDatabase = new TProgramDatabase;
    TProgramDatabase &database = *programDatabase;
    MainFrm = new TMainFrm(database);
    RegisterApplicationForm(MainFrm);
    Create(TablesFrm);
    TablesFrm->SetDatabase(database.ds, database.q, database.ds_culture);
    TablesFrm->FindCultureRow = [](TsGrid &grid) { return MainFrm->FindCultureRow(&grid); };
    TablesFrm->PasteLevel = [] { MainFrm->PasteLevel(); };
    TablesFrm->PasteMicro = [] { MainFrm->PasteMicro(); };
    TablesFrm->PasteWater = [] { MainFrm->PasteWater(); };
    Create(SaveWaterFrm);
    Create(SaveLevelFrm);
    Create(DBConnectionFrm);
    DBConnectionFrm->SetDatabase(database);
    DBConnectionFrm->SetDatabaseFolder(MainFrm->ProgramPath + QStringLiteral("/DataBase"));
    DBConnectionFrm->AfterConnect = [] {
        if (!MainFrm->ReadConnectedDatabase([] { MainFrm->FillCehAndFerts(true); }))
            MainFrm->FillCehAndFerts(false); // the lists of no database
    };
    DBConnectionFrm->MayDisconnect = [] { return MainFrm->MayCloseCalc(true); };
    DBConnectionFrm->AfterDisconnect = [] { MainFrm->NewCalc(false); };
    Create(HozFrm);
    HozFrm->SetDatabase(database);
    HozFrm->SetMainWindow(MainFrm);
    THozFrm::ReloadMainLists = [](bool hoz, bool culture, bool fert) {
        if (MainFrm)
            MainFrm->ReloadAfterHoz(hoz, culture, fert);
    };
    Create(DetailsFrm);
    Create(ParamsFrm);
    Create(AboutFrm);
    AboutFrm->ProgramTitle = [] { return MainFrm->TitleText; };
    AboutFrm->ProgramYear = [] { return MainFrm->YearText; };
    Create(ArchFrm);
    Create(SaveMicroFrm);
    Create(ConversionFrm);
    Create(HintFrm);
    Create(MessageFrm);
    Create(ManualCalcFrm);
}

void DestroyForms()
{
    UnregisterApplicationForms();
    Destroy(ManualCalcFrm);
    Destroy(MessageFrm);
    Destroy(HintFrm);
    Destroy(ConversionFrm);
    Destroy(SaveMicroFrm);
    Destroy(ArchFrm);
    Destroy(AboutFrm);
    Destroy(ParamsFrm);
    Destroy(DetailsFrm);
    Destroy(HozFrm);
    Destroy(DBConnectionFrm);
    Destroy(SaveLevelFrm);
    Destroy(SaveWaterFrm);
    Destroy(TablesFrm);
    Destroy(MainFrm);
    Destroy(programDatabase);
    // Windows made after these start with nobody asked to end.
    endRequested = false;
    Modal::EndWithoutQuestions(false);
}

void EndOnSignal()
{
    endRequested = true;
    // Nobody is there to answer: no window may wait for a question from here on, and the open ones
    // close as cancelled without asking theirs (pending edits are dropped, never committed).
    Modal::EndWithoutQuestions();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->done(Modal::CancelResult(*dialog));
    }
    // The main window closes once the handlers that showed those windows have returned; the
    // loops of windows they might still open end at once.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (MainFrm && MainFrm->isVisible())
                MainFrm->close();
            if (runStage != RunStage::Outside)
                QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
}

namespace {

// A run ended by a library through exit() (Qt's X11 platform ends the process so when the
// display goes away, as at a logout) ends as a termination signal ends it: nobody is asked, the
// spreadsheet program of a report being made is ended and the report's folder removed, the
// settings are written unless start-up is still reading them, the database is closed. Then the
// process ends at once, without the libraries' exit handlers: the end the program needs is done.
void EndRunAtExit(int status)
{
    // The windows and the database belong to the program's thread; exit() from another one is
    // left to the libraries, under the watchdog.
    ProcessEnd::StartWatchdog(status);
    ProcessEnd::EndHelpers(); // the command that started them never returns
    if (std::this_thread::get_id() != programThread)
        return;
    Modal::EndWithoutQuestions();
    if (runStage == RunStage::Running && MainFrm)
        RunReported([] { MainFrm->OnCloseForm(); });
    if (programDatabase)
        RunReported([] { programDatabase->LumoDB.Close(); });
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace

int RunProgram()
{
    runStage = RunStage::Starting;
    programThread = std::this_thread::get_id();
    ProcessEnd::SetEndAtExit(EndRunAtExit);
    ProcessEnd::RunFirstAtExit(); // every attach puts it first again
    QObject::connect(TerminationSignals::Install(), &TerminationSignals::EndRequested, qApp, [] {
        ProcessEnd::StartWatchdog(0);
        EndOnSignal();
    });
    int exitCode = 1;
    RunReported([] {
        CreateForms();
        LoadLanguage(); // a file that does not fit reports itself; the built-in texts stay
        MainFrm->InitProgram();
        if (!endRequested)
            MainFrm->show();
    });
    if (endRequested) {
        // Asked to end while starting: as a close of the main window would have.
        if (MainFrm)
            RunReported([] { MainFrm->OnCloseForm(); });
        exitCode = 0;
    } else if (MainFrm && MainFrm->isVisible()) {
        runStage = RunStage::Running;
        exitCode = QApplication::exec();
    }
    // The process ends after this: however the rest of the end goes, it ends in time.
    runStage = RunStage::Ending;
    ProcessEnd::StartWatchdog(exitCode);
    DestroyForms();
    ProcessEnd::SetEndAtExit(nullptr);
    runStage = RunStage::Outside;
    return exitCode;
}
