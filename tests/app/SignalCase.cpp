// The program as a process for the termination tests: its real start-up, windows and message loop
// (RunProgram), brought the grower's way into a state that a termination signal must not hang in,
// then left waiting. It prints "ready" once there; the test sends the signal.
//
//   hortena_signalcase idle              the main window, waiting for the grower
//   hortena_signalcase organisation      the organisation window with a department renamed, not
//                                        committed
//   hortena_signalcase fertilizers       the organisation window with a fertilizer deleted, not
//                                        committed
//   hortena_signalcase closing-question  the organisation window with a department renamed, asking
//                                        whether to drop the change on closing
//   hortena_signalcase print             a (blank) result being printed: the progress box up while
//                                        the spreadsheet program converts (the test puts one that
//                                        hangs first on PATH; it says when it runs, not "ready")
//
// For a database on a server, which the test may stop answering before it lets the program go on:
// these print "ready", with the keys of the rows they changed where they changed some, and do the
// command once a line comes on the standard input.
//
//   hortena_signalcase archive           then opens the archive window (it reads the list)
//   hortena_signalcase fertilizer-commit the organisation window with the prices of the first and
//                                        the last fertilizer changed ("ready <key> <key>"), then
//                                        commits the set
//   hortena_signalcase level-commit      the tables window with K of the first and the last level
//                                        changed ("ready <key> <key>"), then commits the levels
//
// Every window waits in its real modal loop; only the input box is answered, with the name
// "Переименован" typed.

#include <cstdio>
#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/ErrorReport.h"
#include "frame/Grid.h"
#include "frame/InputBox.h"
#include "frame/Modal.h"
#include "mainwindow/MainForm.h"
#include "refdata/HozForm.h"
#include "refdata/TablesForm.h"
#include "refdata/TablesLogic.h"
#include "solver/calc.h"
#include "tests/support/GridCells.h"

namespace {

void Ready(const QStringList &keys = {})
{
    const QByteArray line = (QStringList{QStringLiteral("ready")} + keys).join(QLatin1Char(' ')).toUtf8();
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// Runs `command` once a line comes on the standard input.
void OnLine(const std::function<void()> &command)
{
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(input, &QSocketNotifier::activated, qApp, [input, command] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) == 1 && byte != '\n')
            return;
        input->setEnabled(false);
        input->deleteLater();
        command();
    });
}

void RenameDepartment()
{
    HozFrm->OnCellClicked(1, RowOf(HozFrm->hoz_Grid, 1, QStringLiteral("Овощной цех")));
    HozFrm->OnClickRenameHoz();
}

// Runs `inside` within the organisation window's modal loop, opened by the grower's command.
void InOrganisationWindow(const std::function<void()> &inside)
{
    QTimer::singleShot(0, inside);
    MainFrm->OnClickMenuHoz();
}

void Bring(const QString &state)
{
    if (state == QLatin1String("organisation")) {
        InOrganisationWindow([] {
            RenameDepartment();
            Ready();
        });
    } else if (state == QLatin1String("fertilizers")) {
        InOrganisationWindow([] {
            HozFrm->fert_Grid->SetCurrentRow(
                RowOf(HozFrm->fert_Grid, 2, QStringLiteral("Калийная селитра")));
            HozFrm->fert_delClick();
            Ready();
        });
    } else if (state == QLatin1String("closing-question")) {
        InOrganisationWindow([] {
            RenameDepartment();
            QTimer::singleShot(0, [] { Ready(); }); // runs inside the question's loop
            static_cast<QDialog *>(HozFrm)->reject(); // as Escape or the close button asks
        });
    } else if (state == QLatin1String("archive")) {
        Ready();
        OnLine([] { MainFrm->bArch->click(); });
    } else if (state == QLatin1String("fertilizer-commit")) {
        InOrganisationWindow([] {
            TsGrid *grid = HozFrm->fert_Grid;
            QStringList keys;
            for (const int row : {1, grid->Rows()}) {
                HozFrm->fert_GridStartCellEdit(colPrice, row);
                grid->SetCell(colPrice, row, QStringLiteral("12345"));
                HozFrm->fert_GridEndCellEdit(colPrice, row);
                keys << grid->Cell(colId, row);
            }
            Ready(keys);
            OnLine([] { HozFrm->fert_commitClick(); });
        });
    } else if (state == QLatin1String("level-commit")) {
        QTimer::singleShot(0, [] {
            TablesFrm->PageControl->setCurrentIndex(tpLevels);
            TsGrid *grid = TablesFrm->tl_Grid;
            QStringList keys;
            for (const int row : {1, grid->Rows()}) {
                TypeInCell(grid, 9, row, QStringLiteral("11"));
                keys << grid->Cell(1, row);
            }
            Ready(keys);
            OnLine([] { TablesFrm->tl_ButCommit->click(); });
        });
        MainFrm->bTables->click();
    } else if (state == QLatin1String("print")) {
        MainFrm->CalcDone = true;
        MainFrm->OnToolPrint();
    } else {
        Ready();
    }
}

} // namespace

int main(int argc, char **argv)
{
    HortenaApplication app(argc, argv);
    const QString state = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    Modal::SetResponder([](QDialog &dialog) {
        if (auto *box = qobject_cast<TInputBox *>(&dialog)) {
            box->Edit->setText(QStringLiteral("Переименован"));
            return 1;
        }
        return dialog.exec();
    });
    // The first event the message loop handles: start-up is through, the main window shown.
    QTimer::singleShot(0, [state] { Bring(state); });
    return RunProgram();
}
