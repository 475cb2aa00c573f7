#pragma once
// The program started for a test: its windows in the test's own process, or the built program (or
// a driver of it) as a process of its own.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

// Creates the program's windows and starts the main window as the program's start does: the
// chosen language loaded, the settings and the database of the program folder read; then shows
// it. False when the language cannot be loaded: the windows made, the main window not started.
[[nodiscard]] bool StartMainWindow();
// The same with the shipped language files installed into `programFolder`, `language` (a file
// name) chosen.
[[nodiscard]] bool StartMainWindow(const QString &programFolder, const QString &language);

// The built program.
QString ProgramFile();

// This process's environment for a program the test starts: the engine's lock files in
// `lockFolder` (a lock file there shows the database attached), on the offscreen platform, or on
// the X display `display` where one is named.
QProcessEnvironment ProgramEnvironment(const QString &lockFolder, const QByteArray &display = QByteArray());

// Starts `file` with `arguments` in `env` and waits until it runs. False when it does not start:
// program.errorString() tells why.
[[nodiscard]] bool StartProcess(QProcess &program, const QProcessEnvironment &env,
                                const QString &file = ProgramFile(), const QStringList &arguments = {});
