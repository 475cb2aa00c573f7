/*
 * Lays out a temporary Hortena program folder holding the shipped database files, and points
 * XDG_CONFIG_DIRS at a store folder of its own, where Record writes the installation record as
 * hortena/registry.ini. The destructor restores the variable as it was.
 */
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>

TempProgramFolder::TempProgramFolder(bool recordIt)
{
    // Saved first so that the destructor can put back what the process had; a variable that was
    // unset comes back set to the empty text.
    savedXdg_ = qgetenv("XDG_CONFIG_DIRS");
    QDir(dir_.path()).mkpath(QStringLiteral("Hortena/DataBase"));
    // The database files the program ships, as an installation has them.
    const QString shipped = qEnvironmentVariable("HORTENA_PROGRAM_DIR") + QStringLiteral("/DataBase/");
    for (const char *file : {"LumoDB_Rus.fdb", "LumoDB_Eng.fdb"})
        QFile::copy(shipped + QLatin1String(file), databaseDir() + QLatin1String(file));
    QDir(dir_.path()).mkpath(QStringLiteral("xdg"));
    // The variable is changed for the whole process, so programs the test starts inherit it while
    // this object lives.
    qputenv("XDG_CONFIG_DIRS", storeDir().toLocal8Bit());
    if (recordIt)
        Record(path());
}

TempProgramFolder::~TempProgramFolder()
{
    qputenv("XDG_CONFIG_DIRS", savedXdg_);
}

QString TempProgramFolder::path() const
{
    return dir_.path() + QStringLiteral("/Hortena");
}

QString TempProgramFolder::databaseDir() const
{
    return path() + QStringLiteral("/DataBase/");
}

QString TempProgramFolder::configFile() const
{
    return path() + QStringLiteral("/config.ini");
}

QString TempProgramFolder::storeDir() const
{
    return dir_.path() + QStringLiteral("/xdg");
}

void TempProgramFolder::Record(const QString &programFolder)
{
    QDir(storeDir()).mkpath(QStringLiteral("hortena"));
    QFile store(storeDir() + QStringLiteral("/hortena/registry.ini"));
    store.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // An ini section named like the registry key, with Path set to the folder text exactly as
    // given, for example "Path=/tmp/abc/Hortena".
    store.write("[Software\\Vamo\\Hortena]\nPath=" + programFolder.toUtf8() + "\n");
}
