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
// Every window waits in its real modal loop; only the input box is answered, with the name
// "Переименован" typed.

#include <cstdio>

#include <QLineEdit>
#include <QTimer>

#include "app/Startup.h"
#include "frame/ErrorReport.h"
#include "frame/Grid.h"
#include "frame/InputBox.h"
#include "frame/Modal.h"
#include "mainwindow/MainForm.h"
#include "refdata/HozForm.h"

namespace {

void Ready()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

int RowOf(TsGrid *grid, int col, const QString &text)
{
    for (int r = 1; r <= grid->Rows(); ++r)
        if (grid->Cell(col, r) == text)
            return r;
    return 0;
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
