/*
 * Builds one schema database per test run from data/schema.sql and gives each test its own copy.
 * Attachment wraps a connection with a transaction, data set and query on it, and SelectRows reads
 * any select as texts. SchemaCopy is the first base of TempDatabase, so its file is copied before
 * Attachment opens it.
 */
#include "tests/support/TempDatabase.h"

#include <QFile>

#include "tools/DatabaseScript.h"

QString SourceDir()
{
    // Empty when the variable is unset.
    return qEnvironmentVariable("HORTENA_SOURCE_DIR");
}

QString ProgramDir()
{
    return qEnvironmentVariable("HORTENA_PROGRAM_DIR");
}

namespace {

// The schema is built once per test run; each test copies the file.
QString SchemaFile()
{
    // Static, so the folder and file live until the test program ends and only the first call pays
    // for the build.
    static QTemporaryDir dir;
    static QString file;
    if (file.isEmpty()) {
        const QString path = dir.path() + QStringLiteral("/schema.fdb");
        // The file is created with the password setting before it is opened and filled from the
        // script.
        CreateDatabaseFile(path, DatabasePasswordSetting());
        TDatabase db(QStringLiteral("SchemaFile"));
        db.SetDBName(path);
        db.Open();
        RunScript(db, ReadTextFile(SourceDir() + QStringLiteral("/data/schema.sql")));
        db.Close();
        // Set last, so an empty `file` means the build has not finished yet.
        file = path;
    }
    return file;
}

} // namespace

Attachment::Attachment(const QString &objectName, const QString &database) : db(objectName)
{
    db.SetDBName(database);
    // The members tr, ds and q are already built on db when this body runs, because members are
    // initialised before the body.
    db.Open();
}

void Attachment::Exec(const QString &statement)
{
    TQuery query(tr);
    query.SQL = QStringList{statement};
    ExecQuery(query);
}

QList<QStringList> Attachment::Rows(const QString &select)
{
    return SelectRows(db, select);
}

int Attachment::Count(const QString &table)
{
    // count(*) gives one row of one column, read as an int.
    return Rows(QStringLiteral("select count(*) from ") + table).at(0).at(0).toInt();
}

SchemaCopy::SchemaCopy() : file_(dir_.path() + QStringLiteral("/test.fdb"))
{
    // A copy for each object, so a test's changes never reach the schema file or another test.
    QFile::copy(SchemaFile(), file_);
}

// file_ already holds the copied file here, because the SchemaCopy base is built before the
// Attachment base.
TempDatabase::TempDatabase() : Attachment(QStringLiteral("TempDatabase"), file_) {}

QList<QStringList> SelectRows(TDatabase &db, const QString &select)
{
    TTransaction tr(db);
    TDataSet dataSet(tr);
    dataSet.SelectSQL = QStringList{select};
    dataSet.Open();
    QList<QStringList> rows;
    // Each record becomes one row of texts.
    for (int r = 0; r < dataSet.RecordCount(); ++r)
        rows << dataSet.Record(r);
    return rows;
}

void EndOtherAttachments(const QString &file)
{
    // A temporary attachment of its own deletes from the monitoring table every attachment but its
    // own, and Exec commits the deletion.
    Attachment(QStringLiteral("EndOtherAttachments"), file)
        .Exec(QStringLiteral("delete from mon$attachments where mon$attachment_id <> current_connection"));
}
