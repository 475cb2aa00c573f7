// The print command on the main window, from the command to the print preview on the screen,
// while the window is asked to repaint every 20 ms. Targets: the preview shown under 5 s (filling
// the template and LibreOffice Calc's conversion; about 1,5 s on an idle computer), and the main
// window repainted throughout: no gap between two of its paints longer than 100 ms from the
// command until the conversion has ended, nor longer than 200 ms until the preview is up (which
// draws the pages first). Also prints the template fill on its own and the longest gap between
// two turns of the event loop. Three rounds; the worst counts. Exit code 1 when a target is
// missed, 2 when the report could not be made at all.
//
//   ReportBench        (run from the build folder; needs LibreOffice Calc; under xvfb-run for a
//                       real X server, on the offscreen platform when there is no display)

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "app/Startup.h"
#include "frame/Database.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Report.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The paints of the main window (any part of it), as they happen.
class PaintWatch : public QObject
{
public:
    QList<Clock::time_point> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == MainFrm)
            paints.append(Clock::now());
        return false;
    }
};

struct Gap {
    double ms = 0.0;
    double at = 0.0; // where it began, in ms after `from`
};

// The longest gap within [from, to] between the points in `times` (from and to count as points).
Gap LongestGap(QList<Clock::time_point> times, Clock::time_point from, Clock::time_point to)
{
    times.append(from);
    times.append(to);
    std::sort(times.begin(), times.end());
    Gap longest;
    Clock::time_point last = from;
    for (const Clock::time_point t : times) {
        if (t < from || t > to)
            continue;
        if (Ms(last, t) > longest.ms)
            longest = Gap{Ms(last, t), Ms(from, last)};
        last = t;
    }
    return longest;
}

// The window is asked to repaint this often (ms): a little faster than the eye needs.
constexpr int kRepaintEvery = 20;

int missed = 0;

void Report(const char *what, double ms, double target)
{
    std::printf("%-52s %9.1f ms  (target %6.0f ms)  %s\n", what, ms, target,
                ms < target ? "ok" : "TOO SLOW");
    missed += ms < target ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("HORTENA_PROGRAM_DIR"))
        qputenv("HORTENA_PROGRAM_DIR", HORTENA_PROGRAM_DIR);
    EnsureFirebirdLockFolder();
    QApplication app(argc, argv);
    if (TReport::FindProgram(QString::fromLatin1(kSpreadsheetProgram)).isEmpty()) {
        std::printf("LibreOffice Calc (soffice) is not installed: tools/install-deps.sh\n");
        return 2;
    }

    TempProgramFolder folder;
    QDir(folder.path()).mkpath(QStringLiteral("Reports"));
    const QString shippedTemplate =
        qEnvironmentVariable("HORTENA_PROGRAM_DIR") + QStringLiteral("/Reports/Template.xlsx");
    QFile::copy(shippedTemplate, folder.path() + QStringLiteral("/Reports/Template.xlsx"));
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
    QCoreApplication::processEvents();

    // The template fill alone.
    {
        QTemporaryDir dir;
        bool templateFailed = false;
        QString error;
        const auto start = Clock::now();
        if (!TReport::Fill(MainFrm->ShownCalc(), shippedTemplate, dir.filePath(QStringLiteral("Report.xlsx")),
                           {}, &templateFailed, &error)) {
            std::printf("the template could not be filled: %s\n", qPrintable(error));
            return 2;
        }
        Report("template filled (workbook written)", Ms(start, Clock::now()), 100);
    }

    // The window is asked to repaint all the time, as a moving mouse or a window dragged over it
    // would; it repaints when the event loop turns.
    QList<Clock::time_point> turns;
    QTimer ticker;
    ticker.setInterval(kRepaintEvery);
    QObject::connect(&ticker, &QTimer::timeout, [&turns] {
        turns.append(Clock::now());
        MainFrm->update();
    });
    PaintWatch watch;
    app.installEventFilter(&watch);
    ticker.start();

    double worstPreview = 0.0;
    double worstConverting = 0.0;
    double worstPaintGap = 0.0;
    double worstTurnGap = 0.0;
    for (int round = 1; round <= 3; ++round) {
        Clock::time_point shown;
        Clock::time_point boxUp;
        Clock::time_point boxDown;
        QStringList messages;
        ModalAnswers answers;
        answers.respond = [&](QDialog &dialog) {
            if (dialog.objectName() == QLatin1String("ReportProgressFrm")) {
                boxUp = Clock::now();
                const int result = dialog.exec(); // the real box, until the conversion has ended
                boxDown = Clock::now();
                return result;
            }
            if (dialog.objectName() == QLatin1String("PrintPreviewFrm")) {
                dialog.show();
                QCoreApplication::processEvents();
                shown = Clock::now();
                dialog.hide();
                return int(QDialog::Rejected);
            }
            messages << answers.shown.last().text;
            return 1;
        };
        watch.paints.clear();
        turns.clear();
        MainFrm->CalcDone = true;
        const auto command = Clock::now();
        MainFrm->OnToolPrint();
        if (shown == Clock::time_point()) {
            std::printf("round %d: no preview (%s)\n", round, qPrintable(messages.join(QLatin1Char(' '))));
            return 2;
        }
        const double preview = Ms(command, shown);
        const Gap converting = LongestGap(watch.paints, command, boxDown);
        const Gap paintGap = LongestGap(watch.paints, command, shown);
        const Gap turnGap = LongestGap(turns, command, shown);
        std::printf("round %d: preview after %.0f ms (progress box %.0f..%.0f ms); longest gaps "
                    "between paints of the main window: %.1f ms (at %.0f ms) until the conversion "
                    "ended, %.1f ms (at %.0f ms) until the preview; between event-loop turns "
                    "%.1f ms (at %.0f ms)\n",
                    round, preview, Ms(command, boxUp), Ms(command, boxDown), converting.ms,
                    converting.at, paintGap.ms, paintGap.at, turnGap.ms, turnGap.at);
        worstPreview = std::max(worstPreview, preview);
        worstConverting = std::max(worstConverting, converting.ms);
        worstPaintGap = std::max(worstPaintGap, paintGap.ms);
        worstTurnGap = std::max(worstTurnGap, turnGap.ms);
    }
    ticker.stop();
    app.removeEventFilter(&watch);

    Report("print command to the preview on the screen", worstPreview, 5000);
    Report("longest paint gap of the main window, converting", worstConverting, 100);
    Report("longest paint gap of the main window, whole command", worstPaintGap, 200);
    std::printf("%-52s %9.1f ms\n", "longest gap between event-loop turns", worstTurnGap);

    MainFrm->close();
    DestroyForms();
    return missed > 0 ? 1 : 0;
}
