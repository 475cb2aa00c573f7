// The mascot following the mouse: 1000 mouse moves over the main window's areas, as the grower's
// mouse sweeps across it. Measures the cost of one move (handling and the repaints it causes) and
// which widgets were repainted, and where: only the place of the mascot may be (its pictures are
// transparent, so what lies beneath them is painted again there, and nothing else), and it must be
// repainted each time the mascot turns.
//
// Repaints are only seen on a real display: run it under X (xvfb-run -a build/bench/MascotBench).
// On a platform without one (offscreen) nothing is painted and it refuses to judge.
// Targets: a move costs at most 0,1 ms; every turn repaints the mascot's place, nothing else.
// Exits non-zero when a target is missed.

#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>

#include "app/Startup.h"
#include "frame/Database.h"
#include "frame/Grid.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Mascot.h"
#include "mainwindow/NavigationBar.h"
#include "tests/support/TempProgramFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the paint events of every widget of the application.
class PaintCounter : public QObject
{
public:
    QHash<QString, int> paints;
    QRect mascot;         // the mascot's place, in global coordinates
    int outsideMascot = 0; // paints that reached beyond it

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QString name = watched->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                name = watched->parent() ? watched->parent()->objectName() + QStringLiteral("/")
                                               + QLatin1String(watched->metaObject()->className())
                                         : QLatin1String(watched->metaObject()->className());
            ++paints[name];
            auto *widget = static_cast<QWidget *>(watched);
            const QRect painted = static_cast<QPaintEvent *>(event)->region().boundingRect();
            if (!mascot.contains(QRect(widget->mapToGlobal(painted.topLeft()), painted.size())))
                ++outsideMascot;
        }
        return false;
    }
};

} // namespace

constexpr double kTargetMsPerMove = 0.1;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        std::printf("the %s platform paints nothing: run under a display (xvfb-run -a %s)\n",
                    qPrintable(platform), argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("HORTENA_PROGRAM_DIR"))
        qputenv("HORTENA_PROGRAM_DIR",
                (QCoreApplication::applicationDirPath() + QStringLiteral("/../Hortena")).toLocal8Bit());
    EnsureFirebirdLockFolder();
    TempProgramFolder folder;
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
    // Measured once the window is on the display and painted.
    QElapsedTimer waiting;
    waiting.start();
    while (!(MainFrm->windowHandle() && MainFrm->windowHandle()->isExposed())
           && waiting.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // A sweep: over the navigation bar, the macro grid, the fertilizer list, the results, and down
    // the window's right edge.
    struct Area {
        QWidget *widget;
        QPoint from;
        QPoint step;
    };
    const auto viewport = [](TsGrid *grid) { return grid->viewport(); };
    const Area areas[] = {
        {MainFrm->MenuBar, {5, 5}, {1, 2}},
        {viewport(MainFrm->gb2_Grid1), {5, 5}, {3, 0}},
        {viewport(MainFrm->gb3_Grid), {5, 5}, {1, 1}},
        {viewport(MainFrm->gb4_Grid1), {5, 5}, {1, 1}},
        {MainFrm->MainPanel, {250, 5}, {1, 3}},
        {MainFrm->MainPanel, {1000, 5}, {0, 3}}, // right of the mascot, down past it
    };
    PaintCounter counter;
    QLabel *shown = MainFrm->Mascot->Shown();
    counter.mascot = QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size());
    app.installEventFilter(&counter);
    constexpr int moves = 1000;
    int turns = 0;
    TMascotLook last = MainFrm->Mascot->Look();
    const auto t0 = Clock::now();
    for (int i = 0; i < moves; ++i) {
        const Area &area = areas[(i / 50) % std::size(areas)];
        const int k = i % 50;
        const QPoint pos = area.from + area.step * k * 4;
        QMouseEvent move(QEvent::MouseMove, pos, area.widget->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area.widget, &move);
        QCoreApplication::processEvents(); // the repaints the move asked for
        if (!(MainFrm->Mascot->Look() == last)) {
            ++turns;
            last = MainFrm->Mascot->Look();
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    app.removeEventFilter(&counter);

    int paints = 0;
    std::printf("platform %s; %d mouse moves, the mascot turned %d times\n", qPrintable(platform),
                moves, turns);
    const double perMove = ms / moves;
    const bool fast = perMove <= kTargetMsPerMove;
    std::printf("cost per move: %.4f ms (target %.1f ms): %s\n", perMove, kTargetMsPerMove,
                fast ? "ok" : "MISSED");
    std::printf("widgets repainted (paint events):\n");
    for (auto it = counter.paints.cbegin(); it != counter.paints.cend(); ++it) {
        std::printf("  %-40s %d\n", qPrintable(it.key()), it.value());
        paints += it.value();
    }
    // A turn that repainted nothing would mean the check saw nothing at all.
    const bool seen = turns > 0 && paints >= turns;
    std::printf("%d paint events for %d turns: %s\n", paints, turns,
                seen ? "ok" : "MISSED (the repaints were not seen)");
    const bool onlyMascot = counter.outsideMascot == 0;
    std::printf("%s\n", onlyMascot ? "only the mascot's place was repainted: ok"
                                   : "places beyond the mascot were repainted: MISSED");
    MainFrm->close();
    DestroyForms();
    return fast && seen && onlyMascot ? 0 : 1;
}
