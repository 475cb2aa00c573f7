#pragma once
// A program folder in a temporary place, with the shipped database files and an installation
// record that names it, so that a test starts the program as a grower's machine would.

#include <QTemporaryDir>

class TempProgramFolder
{
public:
    // With `recordIt` false no installation record exists.
    explicit TempProgramFolder(bool recordIt = true);
    ~TempProgramFolder();

    QString path() const;        // the program folder
    QString configFile() const;  // config.ini in it
    QString databaseDir() const; // its DataBase folder, with a trailing '/'
    QString storeDir() const;    // the folder XDG_CONFIG_DIRS points at

    // Writes the installation record with any folder text.
    void Record(const QString &programFolder);

private:
    QTemporaryDir dir_;
    QByteArray savedXdg_;
};
