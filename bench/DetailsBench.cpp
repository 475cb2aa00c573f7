// Calculation window benchmark: opening the window on 71 automatic fertilizers with priorities, up
// to the first painting of the grids with the result, beside the bare library calculation on the
// same sets, so that the ratio shows what the window adds. Target: every opening under 100 ms.
// Exits 1 when the target is missed or a calculation fails.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <chrono>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QEvent>

#include "bench/LargeSet.h"
#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "frame/params.h"
#include "platform/ProfileFile.h"
#include "solver/DetailsForm.h"
#include "solver/ManualCalcForm.h"
#include "solver/Solver.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes the first painting of the result grids after the activation has solved.
class FirstPaint : public QObject
{
public:
    bool calcPainted = false;
    bool detailsPainted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !DetailsFrm->ActivationPending()) {
            if (watched == DetailsFrm->Calc_Grid->viewport())
                calcPainted = true;
            else if (watched == DetailsFrm->Details_Grid->viewport())
                detailsPainted = true;
        }
        return false;
    }
};

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TParam param; // a config.ini in the current folder, else the defaults
    ReadParams(ProfileFile(QStringLiteral("config.ini")), param, QString());

    MessageFrm = new TMessageFrm;
    DetailsFrm = new TDetailsFrm;
    ManualCalcFrm = new TManualCalcFrm;
    int messages = 0;
    DetailsFrm->Solver().OnMessage = [&messages](const QString &, const QString &, int) { ++messages; };
    FirstPaint paint;
    DetailsFrm->Calc_Grid->viewport()->installEventFilter(&paint);
    DetailsFrm->Details_Grid->viewport()->installEventFilter(&paint);

    auto calc = std::make_unique<TCalc>();
    auto solver = std::make_unique<TSolver>(calc.get(), &param);
    const int sets = 100;
    double windowMs = 0.0;
    double worstMs = 0.0;
    double libraryMs = 0.0;
    for (int s = 0; s < sets; ++s) {
        bench::FillLargeSet(*calc, 1000u + s);
        auto start = Clock::now();
        if (!solver->Activate())
            return 1;
        libraryMs += Ms(Clock::now() - start);

        bench::FillLargeSet(*calc, 1000u + s);
        DetailsFrm->CalcData = calc.get();
        DetailsFrm->Params = &param;
        paint.calcPainted = paint.detailsPainted = false;
        start = Clock::now();
        DetailsFrm->show();
        while (!(paint.calcPainted && paint.detailsPainted))
            QCoreApplication::processEvents();
        const double ms = Ms(Clock::now() - start);
        windowMs += ms;
        worstMs = qMax(worstMs, ms);
        DetailsFrm->hide();
        QCoreApplication::processEvents();
    }
    std::printf("library, whole calculation:      %.3f ms per set (%d sets of %d fertilizers)\n",
                libraryMs / sets, sets, kMaxAutoFerts);
    std::printf("window, opening to first paint:  %.3f ms per set, worst %.3f ms\n", windowMs / sets,
                worstMs);
    std::printf("window / library:                %.2f\n", windowMs / libraryMs);
    if (messages > 0)
        std::printf("messages shown during the runs:  %d\n", messages);
    constexpr double kTargetMs = 100.0;
    const bool met = worstMs < kTargetMs;
    std::printf("slowest opening under %.0f ms:     %s\n", kTargetMs, met ? "ok" : "MISSED");
    return met ? 0 : 1;
}
