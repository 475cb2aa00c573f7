/*
 * Starts the program for a test in one of two ways: in this process, by creating the forms,
 * loading the language and initialising and showing the main window, or as a separate process from
 * the built program file. The separate process gets an environment that sets its engine lock
 * folder and its display platform.
 */
#include "tests/support/ProgramStart.h"

#include <QProcess>

#include "app/Startup.h"
#include "frame/Langs.h"
#include "mainwindow/MainForm.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/TempDatabase.h"

bool StartMainWindow()
{
    CreateForms();
    // When loading fails the forms exist, but InitProgram and show are skipped.
    if (!LoadLanguage())
        return false;
    MainFrm->InitProgram();
    MainFrm->show();
    return true;
}

bool StartMainWindow(const QString &programFolder, const QString &language)
{
    InstallShippedLanguages(programFolder, language);
    return StartMainWindow();
}

QString ProgramFile()
{
    // The built program is the file Hortena in HORTENA_PROGRAM_DIR.
    return ProgramDir() + QStringLiteral("/Hortena");
}

QProcessEnvironment ProgramEnvironment(const QString &lockFolder, const QByteArray &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder);
    // With no display named, the program runs offscreen; otherwise it runs on the xcb platform
    // with DISPLAY set to the given name, such as ":1".
    if (display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    }
    return env;
}

bool StartProcess(QProcess &program, const QProcessEnvironment &env, const QString &file,
                  const QStringList &arguments)
{
    program.setProcessEnvironment(env);
    program.start(file, arguments);
    // waitForStarted uses Qt's default timeout and gives false when the program fails to start.
    return program.waitForStarted();
}
