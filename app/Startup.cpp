#include "app/Startup.h"

#include <QApplication>

#include "frame/AboutForm.h"
#include "frame/DBConnectionForm.h"
#include "frame/ErrorReport.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/ParamsForm.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/ConversionForm.h"
#include "mainwindow/MainForm.h"
#include "refdata/HintForm.h"
#include "refdata/HozForm.h"
#include "refdata/SaveLevelForm.h"
#include "refdata/SaveMicroForm.h"
#include "refdata/SaveWaterForm.h"
#include "refdata/TablesForm.h"
#include "solver/DetailsForm.h"
#include "solver/ManualCalcForm.h"

namespace {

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
    Create(MainFrm);
    Create(TablesFrm);
    Create(SaveWaterFrm);
    Create(SaveLevelFrm);
    Create(DBConnectionFrm);
    Create(HozFrm);
    Create(DetailsFrm);
    Create(ParamsFrm);
    Create(AboutFrm);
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
}

int RunProgram()
{
    int exitCode = 1;
    RunReported([] {
        CreateForms();
        LoadLanguage(); // a file that does not fit reports itself; the built-in texts stay
        MainFrm->InitProgram();
        MainFrm->show();
    });
    if (MainFrm && MainFrm->isVisible())
        exitCode = QApplication::exec();
    DestroyForms();
    return exitCode;
}
