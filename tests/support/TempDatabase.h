#pragma once
// A fresh embedded database file in a temporary folder, built from the schema script the program
// ships, with a connection and the database objects the program uses on it.

#include <QTemporaryDir>

#include "frame/Database.h"

class TempDatabase
{
public:
    TempDatabase();

    QString path() const { return dir_.path() + QStringLiteral("/test.fdb"); }
    // Runs a statement of fixture data (no outside values) and commits it.
    void Exec(const QString &statement);
    // The rows of a select, as texts.
    QList<QStringList> Rows(const QString &select);
    int Count(const QString &table);

private:
    QTemporaryDir dir_;

public:
    TDatabase db{QStringLiteral("TempDatabase")};
    TTransaction tr{db};
    TDataSet ds{tr};
    TQuery q{tr};
};

// The rows of a select on the connection, as texts.
QList<QStringList> SelectRows(TDatabase &db, const QString &select);

// Ends every other attachment to the database file, as a stopped server would.
void EndOtherAttachments(const QString &file);

// The source tree and the built program folder, as CTest hands them to every test.
QString SourceDir();
QString ProgramDir();
