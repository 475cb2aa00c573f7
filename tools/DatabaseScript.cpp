/*
 * Turns SQL script text into statements and runs them through the Firebird client. Scan is the one
 * lexer: ScriptStatements and TranslateLiterals both drive it with callbacks, so they agree on
 * literals, comments and terminators. CreateDatabaseFile makes an empty file through the client
 * API. BuildDatabaseFile creates the file under a ".part" name, runs the schema and then the data
 * script through RunScript, and renames it into place only after both succeed. Every failure
 * surfaces as AppError.
 */
#include "tools/DatabaseScript.h"

#include <ibase.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "frame/Database.h"
#include "platform/AppError.h"

namespace {

// fb_interpret moves the status pointer forward on each call and returns nonzero while messages
// remain. The parts are joined with " - ", each cut to the 512-byte buffer.
QString EngineMessage(const ISC_STATUS *status)
{
    QString message;
    char buffer[512];
    while (fb_interpret(buffer, sizeof buffer, &status)) {
        if (!message.isEmpty())
            message += QStringLiteral(" - ");
        message += QString::fromLocal8Bit(buffer);
    }
    return message;
}

// A SQL string literal with each quote doubled; for example, O'Nil becomes 'O''Nil'.
QString Quoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Matches only at the start of the trimmed statement, in any case; the SET forms must end at a
// word boundary.
bool IsClientCommand(const QString &statement)
{
    static const QRegularExpression command(
        QStringLiteral("^(COMMIT|ROLLBACK|SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|TERM)\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return command.match(statement).hasMatch();
}

// Walks a script, calling `text` for code, `literal` for the content of each '...' literal
// (quotes undoubled) and `end` at each ';' outside quotes and comments.
template <typename Code, typename Literal, typename End>
void Scan(const QString &script, Code text, Literal literal, End end)
{
    const int n = script.size();
    int i = 0;
    while (i < n) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int close = script.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            text(QStringLiteral(" "));
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString content;
            ++i;
            while (i < n) {
                if (script.at(i) == c) {
                    if (i + 1 < n && script.at(i + 1) == c) {
                        content += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                content += script.at(i++);
            }
            // Reached only when the script ends before a closing quote.
            if (i >= n)
                throw AppError(QStringLiteral("Незакрытая кавычка в сценарии"));
            ++i;
            if (c == QLatin1Char('\''))
                literal(content);
            else
                text(QLatin1Char('"') + QString(content).replace(QLatin1String("\""), QLatin1String("\"\""))
                     + QLatin1Char('"'));
        } else if (c == QLatin1Char(';')) {
            end();
            ++i;
        } else {
            text(QString(c));
            ++i;
        }
    }
}

} // namespace

// A ':' in the absolute path is refused, as is an existing file. With both handles zero, CREATE
// DATABASE attaches the new database, so it is detached right after.
void CreateDatabaseFile(const QString &path, const QString &password)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.contains(QLatin1Char(':')) || QFileInfo::exists(absolute))
        throw AppError(QStringLiteral("Нельзя создать базу данных: ") + path);
    EnsureFirebirdLockFolder();
    const QByteArray statement = "CREATE DATABASE " + QFile::encodeName(Quoted(absolute))
        + " USER 'SYSDBA' PASSWORD " + Quoted(password).toUtf8()
        + " PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1251";
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, statement.constData(), SQL_DIALECT_V6,
                                   nullptr))
        throw AppError(EngineMessage(status));
    if (isc_detach_database(status, &db))
        throw AppError(EngineMessage(status));
}

// Text and re-quoted literals build up in current until a ';'. Trailing text after the last ';'
// that is not blank throws, while a trailing comment is fine: "select 1; -- end" leaves only
// whitespace.
QStringList ScriptStatements(const QString &script)
{
    QStringList statements;
    QString current;
    Scan(script, [&](const QString &text) { current += text; },
         [&](const QString &content) { current += Quoted(content); },
         [&] {
             const QString statement = current.trimmed();
             if (!statement.isEmpty() && !IsClientCommand(statement))
                 statements << statement;
             current.clear();
         });
    if (!current.trimmed().isEmpty())
        throw AppError(QStringLiteral("Оператор без завершающей ';': ") + current.trimmed());
    return statements;
}

// Lines split on '\n'. The translation is trimmed, which also drops a '\r', but the key is kept
// exactly. A repeated key replaces the earlier pair, since QHash::insert overwrites. A line needs
// exactly one tab.
TNameTable ReadNameTable(const QString &text)
{
    TNameTable names;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList pair = line.split(QLatin1Char('\t'));
        if (pair.size() != 2 || pair[0].isEmpty() || pair[1].trimmed().isEmpty())
            throw AppError(QStringLiteral("Строка таблицы имён без пары: ") + line);
        names.insert(pair[0], pair[1].trimmed());
    }
    return names;
}

// Literals are looked up by their content with quotes undoubled. The ';' added here reaches Scan's
// end callback, which does nothing, so the result carries no terminator.
QString TranslateLiterals(const QString &statement, const TNameTable &names)
{
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    QString translated;
    Scan(statement + QLatin1Char(';'), [&](const QString &text) { translated += text; },
         [&](const QString &content) {
             const auto found = names.constFind(content);
             if (found != names.constEnd())
                 translated += Quoted(*found);
             else if (cyrillic.match(content).hasMatch())
                 throw AppError(QStringLiteral("Нет перевода для '") + content + QLatin1Char('\''));
             else
                 translated += Quoted(content);
         },
         [] {});
    return translated;
}

// One transaction and one query serve the whole script; each statement replaces the query text and
// clears the parameters. An engine error is rethrown with the statement appended after a newline.
void RunScript(TDatabase &database, const QString &script, const TNameTable *names)
{
    TTransaction transaction(database);
    TQuery query(transaction);
    const QStringList statements = ScriptStatements(script);
    for (const QString &statement : statements) {
        query.SQL = QStringList{names ? TranslateLiterals(statement, *names) : statement};
        query.Params.clear();
        try {
            ExecQuery(query);
        } catch (const AppError &e) {
            throw AppError(e.message() + QStringLiteral("\n") + statement);
        }
    }
}

// Any earlier .part file is removed first, since CreateDatabaseFile refuses an existing file. The
// database object lives inside the try, so it is closed and destroyed before a failed .part file
// is removed. The old path is replaced only after both scripts ran.
void BuildDatabaseFile(const QString &path, const QString &schemaScript,
                       const QString &dataScript, const TNameTable *names)
{
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    try {
        CreateDatabaseFile(part, DatabasePasswordSetting());
        TDatabase database(QStringLiteral("BuildDatabaseFile"));
        database.SetDBName(part);
        database.Open();
        RunScript(database, schemaScript);
        RunScript(database, dataScript, names);
        database.Close();
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    QFile::remove(path);
    if (!QFile::rename(part, path))
        throw AppError(QStringLiteral("Не удалось записать ") + path);
}

// Decodes the whole file as UTF-8; only a failed open throws.
QString ReadTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Не удалось прочитать ") + path);
    return QString::fromUtf8(file.readAll());
}
