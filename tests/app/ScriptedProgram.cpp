// The program as the grower runs it, given one command once its main window is up, for the tests
// that start the program as a process and cannot click in it:
//
//   ScriptedProgram print     shows a (blank) result and prints it
//
// Everything else is the program itself: its start-up, its windows and its end.

#include <QApplication>
#include <QTimer>

#include "app/Startup.h"
#include "frame/ErrorReport.h"
#include "mainwindow/MainForm.h"

int main(int argc, char **argv)
{
    HortenaApplication app(argc, argv);
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTimer grower;
    grower.setInterval(50);
    QObject::connect(&grower, &QTimer::timeout, [&grower, command] {
        // Not while start-up or one of its messages is still on the screen.
        if (!MainFrm || !MainFrm->isVisible() || QApplication::activeModalWidget())
            return;
        grower.stop();
        if (command == QLatin1String("print")) {
            MainFrm->CalcDone = true;
            MainFrm->OnToolPrint();
        }
    });
    grower.start();
    return RunProgram();
}
