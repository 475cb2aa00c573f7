#pragma once
// Databases for tests: a connection of the test's own to one that exists, and a fresh embedded
// database file in a temporary folder, built from the schema script the program ships, with such a
// connection to it.

#include <QTemporaryDir>

#include "frame/Database.h"

// A connection of the test's own to a database that exists, a file or a name on a server, with
// the database objects the program uses on it.
class Attachment
{
public:
    Attachment(const QString &objectName, const QString &database);

    // Runs a statement of fixture data (no outside values) and commits it.
    void Exec(const QString &statement);
    // The rows of a select, as texts.
    QList<QStringList> Rows(const QString &select);
    int Count(const QString &table);

    TDatabase db;
    TTransaction tr{db};
    TDataSet ds{tr};
    TQuery q{tr};
};

// A copy of the schema's database file in a temporary folder of its own.
class SchemaCopy
{
protected:
    SchemaCopy();

    QTemporaryDir dir_;
    QString file_;
};

// The fresh file and the connection to it. The copy comes first and goes last: the connection is
// made to it and closed before it goes.
class TempDatabase : private SchemaCopy, public Attachment
{
public:
    TempDatabase();

    QString path() const { return file_; }
};

// The rows of a select on the connection, as texts.
QList<QStringList> SelectRows(TDatabase &db, const QString &select);

// Ends every other attachment to the database file, as a stopped server would.
void EndOtherAttachments(const QString &file);

// The source tree and the built program folder, as CTest hands them to every test.
QString SourceDir();
QString ProgramDir();
