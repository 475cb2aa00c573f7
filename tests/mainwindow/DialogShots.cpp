// Screenshots of the program's dialogs for looking at them: starts the program on a fresh copy of
// the shipped sample database, enters a tomato calculation, opens every dialog the grower can open
// from the main window and saves each as a PNG file.
//
//   DialogShots <output folder> [Russian.lng|English.lng]
//
// Run under a real or virtual X display (xvfb-run -a -s '-screen 0 1024x768x24'), also with
// QT_SCALE_FACTOR=1.5.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "app/Startup.h"
#include "frame/Database.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/ParamsForm.h"
#include "mainwindow/MainForm.h"
#include "solver/DetailsForm.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/TempProgramFolder.h"

namespace {

QString g_out;

void Save(QWidget &window, const QString &name)
{
    window.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    window.grab().save(g_out + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Opens a dialog through `command`, saves it as `name` and answers it with `result`; a message
// box the dialog opens on the way is saved too and answered with Cancel.
void Shoot(const QString &name, int result, const std::function<void()> &command)
{
    Modal::SetResponder([&](QDialog &dialog) {
        if (&dialog == MessageFrm) {
            Save(dialog, name + QStringLiteral("-message"));
            dialog.hide();
            return 2;
        }
        Save(dialog, name);
        dialog.hide();
        return result;
    });
    command();
    Modal::SetResponder({});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("HORTENA_PROGRAM_DIR"))
        qputenv("HORTENA_PROGRAM_DIR", QByteArray(HORTENA_BUILD_PROGRAM_DIR));
    if (qEnvironmentVariableIsEmpty("HORTENA_SOURCE_DIR"))
        qputenv("HORTENA_SOURCE_DIR", QByteArray(HORTENA_BUILD_SOURCE_DIR));
    EnsureFirebirdLockFolder();
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString language = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Russian.lng");
    QDir().mkpath(g_out);
    TempProgramFolder folder;
    InstallShippedLanguages(folder.path(), language);
    CreateForms();
    LoadLanguage();
    MainFrm->InitProgram();
    MainFrm->show();
    QApplication::processEvents();

    MainFrm->combo_ceh->setCurrentIndex(0);
    MainFrm->OnClickCeh();
    MainFrm->combo_teplic->setCurrentIndex(0);
    MainFrm->OnClickTeplic();
    const char *const target[] = {"", "17", "1,5", "1,5", "1", "7,5", "4,5", "2"};
    const char *const micro[] = {"0,8", "0,55", "0,33", "0,3", "0,05", "0,05"};
    for (int c = 2; c <= 9; ++c)
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, c, 1, QString::fromUtf8(target[c - 2]));
    for (int c = 2; c <= 7; ++c)
        MainFrm->WriteInputCell(MainFrm->gb2_Grid3, c, 1, QString::fromUtf8(micro[c - 2]));
    for (int r = 1; r <= 12 && r <= MainFrm->gb3_Grid->Rows(); ++r)
        MainFrm->gb3_Grid->SetChecked(1, r, true);

    Shoot(QStringLiteral("params"), 2, [] { MainFrm->OnClickMenuParams(); });
    // The settings dialog's question before it restores the defaults.
    Modal::SetResponder([](QDialog &dialog) {
        Save(dialog, QStringLiteral("message-question"));
        dialog.hide();
        return 2;
    });
    ParamsFrm->FormActivate();
    ParamsFrm->ButDefaultsClick();
    Modal::SetResponder({});
    Shoot(QStringLiteral("conversion-targets"), 2, [] { MainFrm->bfill_levelClick(); });
    Shoot(QStringLiteral("conversion-water"), 2, [] { MainFrm->bfill_analysClick(); });
    Shoot(QStringLiteral("conversion-micro"), 2, [] { MainFrm->bfill_microClick(); });
    Shoot(QStringLiteral("save-level"), 2, [] { MainFrm->bsave_levelClick(); });
    Shoot(QStringLiteral("save-micro"), 2, [] { MainFrm->bsave_microClick(); });
    Shoot(QStringLiteral("save-water"), 2, [] { MainFrm->bsave_analysClick(); });
    Shoot(QStringLiteral("about"), 2, [] { MainFrm->OnClickMenuAbout(); });
    Shoot(QStringLiteral("connection"), 2, [] { MainFrm->OnClickMenuDataBase(); });

    // The run, and from the calculation window the hand-set doses dialog; a solution is confirmed
    // so that the archive has one to list.
    Modal::SetResponder([](QDialog &dialog) {
        if (&dialog == DetailsFrm) {
            Save(dialog, QStringLiteral("details")); // solved once it is up
            Modal::SetResponder([](QDialog &inner) {
                Save(inner, QStringLiteral("manual"));
                inner.hide();
                return 2;
            });
            DetailsFrm->EditManualFerts();
            dialog.hide();
            return 1;
        }
        return 2;
    });
    MainFrm->OnButRun();
    Modal::SetResponder({});
    MainFrm->gb1_name->setText(QStringLiteral("Томат, март"));
    Modal::SetResponder([](QDialog &) { return 1; });
    MainFrm->OnToolSave();
    Modal::SetResponder({});
    Shoot(QStringLiteral("archive"), 2, [] { MainFrm->OnClickMenuArch(); });

    DestroyForms();
    return 0;
}
