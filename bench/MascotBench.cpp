// The mascot following the mouse: 1000 mouse moves over the main window's areas, as the grower's
// mouse sweeps across it. Prints the cost of one move (handling and the repaints it causes) and
// which widgets were repainted, and where: only the place of the mascot may be (its pictures are
// transparent, so what lies beneath them is painted again there, and nothing else).
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <chrono>
#include <cstdio>

#include <QApplication>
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

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("HORTENA_PROGRAM_DIR"))
        qputenv("HORTENA_PROGRAM_DIR",
                (QCoreApplication::applicationDirPath() + QStringLiteral("/../Hortena")).toLocal8Bit());
    EnsureFirebirdLockFolder();
    TempProgramFolder folder;
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
    QCoreApplication::processEvents();

    // A sweep: over the navigation bar, the macro grid, the fertilizer list, the results.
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

    std::printf("%d mouse moves, the mascot turned %d times\n", moves, turns);
    std::printf("cost per move: %.3f ms\n", ms / moves);
    std::printf("widgets repainted (paint events):\n");
    for (auto it = counter.paints.cbegin(); it != counter.paints.cend(); ++it)
        std::printf("  %-40s %d\n", qPrintable(it.key()), it.value());
    const bool onlyMascot = counter.outsideMascot == 0;
    std::printf("%s\n", onlyMascot ? "only the mascot's place was repainted: ok"
                                   : "places beyond the mascot were repainted: MISSED");
    MainFrm->close();
    DestroyForms();
    return onlyMascot ? 0 : 1;
}
