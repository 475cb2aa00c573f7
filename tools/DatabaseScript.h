#pragma once
// Building database files from SQL scripts: the program folder's database files at build time,
// and fresh databases for the tests.

#include <QHash>
#include <QString>
#include <QStringList>

class TDatabase;

// Creates an empty database file at `path` (a local path that does not exist yet): SQL dialect 3,
// default character set WIN1251. Failures raise AppError with the engine's message.
void CreateDatabaseFile(const QString &path, const QString &password);

// The statements of a script, each without its terminating ';'. Comments are dropped; ';' inside
// string literals and quoted names does not end a statement; the client's own commands (COMMIT,
// SET ...) are left out, since every statement is committed as it runs.
QStringList ScriptStatements(const QString &script);

// Russian names and their English counterparts, one pair a line separated by a tab; empty lines
// and lines starting with '#' are skipped.
using TNameTable = QHash<QString, QString>;
TNameTable ReadNameTable(const QString &text);

// The statement with every string literal found in `names` replaced by its counterpart. A
// literal with Cyrillic letters that the table lacks raises AppError.
QString TranslateLiterals(const QString &statement, const TNameTable &names);

// Runs every statement of the script on the open connection, each committed at once; with
// `names`, the literals are translated first. A refused statement raises AppError naming it.
void RunScript(TDatabase &database, const QString &script, const TNameTable *names = nullptr);

// Builds `path` from the schema script and the sample-data script (translated with `names` when
// given): written beside it first and moved into place only when complete.
void BuildDatabaseFile(const QString &path, const QString &schemaScript,
                       const QString &dataScript, const TNameTable *names = nullptr);

// The whole text of a UTF-8 file; AppError when it cannot be read.
QString ReadTextFile(const QString &path);
