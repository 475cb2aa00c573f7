// Opens the calculation window on the greenhouse tomato set, for a look at it under a real display
// before the main window's run command exists. Not a test and not part of the program.
//
//   ShowDetailsWindow [--english] [--priorities] [--manual] [--next N] [--shot FILE]
//                     [--dialog-shot FILE]
//
// --english      the window in English (the shipped language file)
// --priorities   fertilizer priorities as a grower might give them
// --manual       potassium sulphate set by hand at 30 kg a tank through the dialog
// --next N       N steps through the variants of the group shown
// --tolerance E  opens the tolerance list of element E (1 HCO3 .. 14 Mo)
// --shot FILE    saves the window as a PNG picture and ends; without it the window stays open
// --dialog-shot  saves the hand-set doses dialog as it is confirmed (with --manual)

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "frame/FormBase.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "solver/DetailsForm.h"
#include "solver/ManualCalcForm.h"
#include "tests/solver/TomatoSet.h"
#include "tests/support/DetailsWindow.h"
#include "tests/support/LanguageFolder.h"

using namespace fx;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"english", "English texts"},
                       {"priorities", "fertilizer priorities"},
                       {"manual", "potassium sulphate by hand"},
                       {"next", "steps through the variants", "N", "0"},
                       {"tolerance", "opens a tolerance list", "E"},
                       {"shot", "picture of the window", "FILE"},
                       {"dialog-shot", "picture of the hand-set doses dialog", "FILE"}});
    parser.process(app);
    if (qEnvironmentVariableIsEmpty("HORTENA_SOURCE_DIR"))
        qputenv("HORTENA_SOURCE_DIR", HORTENA_SOURCE_DIR_DEFAULT);

    MessageFrm = new TMessageFrm;
    DetailsFrm = new TDetailsFrm;
    ManualCalcFrm = new TManualCalcFrm;
    for (QWidget *form : {static_cast<QWidget *>(DetailsFrm), static_cast<QWidget *>(MessageFrm),
                          static_cast<QWidget *>(ManualCalcFrm)})
        RegisterApplicationForm(form);

    QTemporaryDir folder;
    InstallShippedLanguages(folder.path(), parser.isSet("english") ? QStringLiteral("English.lng")
                                                                   : QStringLiteral("Russian.lng"));
    EnumLanguages(folder.path());
    LoadLanguage();

    TCalc calc;
    QVector<Fert> ferts = TomatoFerts();
    if (parser.isSet("priorities")) {
        const char *priorities[] = {"3", "2", "1", "1", "2", "3", "1", "", "2", "1", "", "", "1", ""};
        for (int j = 0; j < ferts.size(); ++j)
            ferts[j].set(colPriority, QLatin1String(priorities[j]));
    }
    Fill(calc, ferts);
    TomatoNeed(calc);
    TParam param = DefaultParam();
    OpenDetailsWindow(calc, param);

    if (parser.isSet("manual")) {
        const QString dialogShot = parser.value("dialog-shot");
        Modal::SetResponder([&dialogShot](QDialog &dialog) {
            if (&dialog != ManualCalcFrm)
                return 1; // the overshoot warning, if any
            dialog.show();
            TsGrid *g = ManualCalcFrm->FertGrid;
            ClickGridCell(*g, 1, 4);
            g->StartEdit(3, 4);
            g->SetEditText(QStringLiteral("30"));
            g->EndEdit();
            if (!dialogShot.isEmpty())
                dialog.grab().save(dialogShot);
            ManualCalcFrm->ButOKClick();
            return dialog.result();
        });
        DetailsFrm->EditManualFerts();
        Modal::SetResponder({});
    }
    for (int k = parser.value("next").toInt(); k > 0; --k)
        DetailsFrm->ButNextVarClick();

    if (parser.isSet("tolerance"))
        ClickGridCell(*DetailsFrm->Calc_Grid, parser.value("tolerance").toInt() + 1,
                      DetailsFrm->Solver().RowTolerance);

    if (parser.isSet("shot")) {
        // The whole screen, so that an open list shows as well.
        DetailsFrm->move(0, 0);
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        QGuiApplication::primaryScreen()
            ->grabWindow(0, 0, 0, DetailsFrm->width(), DetailsFrm->height())
            .save(parser.value("shot"));
        return 0;
    }
    return app.exec();
}
