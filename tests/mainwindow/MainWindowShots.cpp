// Screenshots of the main window for looking at it: starts the program on a fresh copy of the
// shipped sample database, enters a tomato calculation, and saves the window as PNG files.
//
//   MainWindowShots <output folder> [Russian.lng|English.lng]
//
// Run under a real or virtual X display (xvfb-run -a -s '-screen 0 1280x1024x24').

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/Startup.h"
#include "frame/DBConnectionForm.h"
#include "frame/Database.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/Modal.h"
#include "mainwindow/MainForm.h"
#include "solver/DetailsForm.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/TempProgramFolder.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The built program folder and the source tree's language files, unless told otherwise.
    if (qEnvironmentVariableIsEmpty("HORTENA_PROGRAM_DIR"))
        qputenv("HORTENA_PROGRAM_DIR", QByteArray(HORTENA_BUILD_PROGRAM_DIR));
    if (qEnvironmentVariableIsEmpty("HORTENA_SOURCE_DIR"))
        qputenv("HORTENA_SOURCE_DIR", QByteArray(HORTENA_BUILD_SOURCE_DIR));
    EnsureFirebirdLockFolder();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString language = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Russian.lng");
    QDir().mkpath(out);
    TempProgramFolder folder;
    InstallShippedLanguages(folder.path(), language);
    CreateForms();
    LoadLanguage();
    MainFrm->InitProgram();
    MainFrm->show();
    QApplication::processEvents();
    MainFrm->grab().save(out + QStringLiteral("/main-empty.png"));

    // The platform's own windows in the program's language: the database file chooser, opened
    // where the database lies, and the calendar of the date.
    Modal::SetResponder([out](QDialog &dialog) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(out + QStringLiteral("/db-chooser.png"));
        dialog.hide();
        return int(QDialog::Rejected);
    });
    DBConnectionFrm->db_edit->setText(MainFrm->LumoDB.DBName());
    DBConnectionFrm->db_opendialogClick();
    Modal::SetResponder({});
    MainFrm->gb1_date->calendarWidget()->grab().save(out + QStringLiteral("/calendar.png"));

    MainFrm->combo_ceh->setCurrentIndex(0);
    MainFrm->OnClickCeh();
    MainFrm->combo_teplic->setCurrentIndex(0);
    MainFrm->OnClickTeplic();
    MainFrm->gb1_name->setText(QStringLiteral("Томат, март"));

    // A tomato target and a water analysis, as a grower types them.
    const char *const target[] = {"", "17", "1,5", "1,5", "1", "7,5", "4,5", "2"};
    const char *const water[] = {"3,6", "0,2", "", "0,4", "", "0,1", "1,2", "0,6"};
    const char *const micro[] = {"0,8", "0,55", "0,33", "0,3", "0,05", "0,05"};
    for (int c = 2; c <= 9; ++c) {
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, c, 1, QString::fromUtf8(target[c - 2]));
        MainFrm->WriteInputCell(MainFrm->gb2_Grid1, c, 2, QString::fromUtf8(water[c - 2]));
    }
    for (int c = 2; c <= 7; ++c)
        MainFrm->WriteInputCell(MainFrm->gb2_Grid3, c, 1, QString::fromUtf8(micro[c - 2]));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid2, 2, 2, QStringLiteral("0,4"));
    // A tomato set of the sample fertilizers (the first ten in the English file).
    const QStringList set{"Кальциевая селитра", "Калийная селитра", "Монокалийфосфат",
                          "Сульфат магния", "Сульфат калия", "Азотная кислота 60%",
                          "Хелат железа DTPA", "Сульфат марганца", "Сульфат цинка", "Борная кислота",
                          "Сульфат меди", "Молибдат натрия"};
    for (int r = 1; r <= MainFrm->gb3_Grid->Rows(); ++r)
        MainFrm->gb3_Grid->SetChecked(1, r, set.contains(MainFrm->gb3_Grid->Cell(2, r))
                                                || (language != QLatin1String("Russian.lng") && r <= 10));
    QApplication::processEvents();
    MainFrm->grab().save(out + QStringLiteral("/main-input.png"));

    MainFrm->gb4_combo_diagram->setCurrentIndex(1);
    MainFrm->DrawChart();
    QApplication::processEvents();
    MainFrm->grab().save(out + QStringLiteral("/main-micro.png"));
    MainFrm->gb4_combo_diagram->setCurrentIndex(0);
    MainFrm->DrawChart();

    // The run: the calculation window solves and the grower confirms.
    Modal::SetResponder([out](QDialog &dialog) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(out + QStringLiteral("/details.png"));
        dialog.hide();
        return 1;
    });
    MainFrm->OnButRun();
    QApplication::processEvents();
    MainFrm->grab().save(out + QStringLiteral("/main-result.png"));
    Modal::SetResponder({});
    DestroyForms();
    return 0;
}
