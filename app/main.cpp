/*
 * Starts the program: makes the application object, then returns RunProgram's exit code.
 */
#include "app/Startup.h"
#include "frame/ErrorReport.h"

int main(int argc, char **argv)
{
    // Made first, since RunProgram expects the application object to exist already.
    HortenaApplication app(argc, argv);
    return RunProgram();
}
