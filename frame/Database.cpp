#include "frame/Database.h"

#include <cerrno>
#include <unistd.h>

#include <memory>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include "frame/SharedUtils.h"
#include "platform/AppError.h"
#include "platform/ProcessEnd.h"
#include "platform/TerminationSignals.h"

namespace {

const QString kDefaultPassword = QStringLiteral("plumbtoad");
const QString kUser = QStringLiteral("SYSDBA");

// The engine's own words first; the driver's only when the engine said nothing.
QString ErrorText(const QSqlError &error)
{
    if (!error.databaseText().isEmpty())
        return error.databaseText();
    if (!error.driverText().isEmpty())
        return error.driverText();
    return QStringLiteral("Ошибка базы данных");
}

QString NotConnectedText()
{
    return QStringLiteral("Нет подключения к базе данных");
}

// A constraint a statement may run into, with the message that tells the grower why.
struct TConstraintText {
    const char *Constraint;
    const char *MessageKey;
};

// Unique constraints that two workstations can run into by saving the same name at nearly the
// same time; the grower is told in words which name was taken.
const TConstraintText kTakenNames[] = {
    {"UQ_ARCH_NAME", "CalcNameTaken"},
};

// Foreign keys that a statement runs into when the department, greenhouse or culture it files a
// row under was deleted at another workstation since it was read; the grower is told which.
const TConstraintText kDeletedParents[] = {
    {"FK_TEPLIC_CEH", "CehDeletedElsewhere"},
    {"FK_ARCH_CEH", "CehDeletedElsewhere"},
    {"FK_TEPL_CULT_TEPLIC", "TeplicDeletedElsewhere"},
    {"FK_ARCH_TEPLIC", "TeplicDeletedElsewhere"},
    {"FK_TEPL_CULT_CULTURE", "CultureDeletedElsewhere"},
    {"FK_ARCH_CULTURE", "CultureDeletedElsewhere"},
    {"FK_LEVEL_CULTURE", "CultureDeletedElsewhere"},
    {"FK_MICRO_CULTURE", "CultureDeletedElsewhere"},
};

// The message key of the constraint the engine names in its error, from `table`; null when none.
template <size_t N>
const char *ConstraintMessage(const QSqlError &error, const TConstraintText (&table)[N])
{
    for (const TConstraintText &entry : table) {
        const QString quoted = QLatin1Char('"') + QLatin1String(entry.Constraint) + QLatin1Char('"');
        if (error.databaseText().contains(quoted, Qt::CaseInsensitive))
            return entry.MessageKey;
    }
    return nullptr;
}

// Raises the error of a refused statement: the message of a taken name, of a row another
// workstation changed at the same moment or of a row filed under one deleted there, else the
// engine's words.
[[noreturn]] void ThrowStatementError(const QSqlError &error)
{
    // Firebird's SQLCODE for an update conflict: a row this statement changes was changed by a
    // transaction that committed after this one began.
    if (error.nativeErrorCode() == QLatin1String("-913"))
        throw MessageError(QStringLiteral("ChangedElsewhere"), ErrorText(error));
    // Firebird's SQLCODE for a violated primary or unique key.
    if (error.nativeErrorCode() == QLatin1String("-803"))
        if (const char *key = ConstraintMessage(error, kTakenNames))
            throw MessageError(QLatin1String(key), ErrorText(error));
    // Firebird's SQLCODE for a violated foreign key.
    if (error.nativeErrorCode() == QLatin1String("-530"))
        if (const char *key = ConstraintMessage(error, kDeletedParents))
            throw MessageError(QLatin1String(key), ErrorText(error));
    throw AppError(ErrorText(error));
}

// Raises again the failure being handled, unless the connection no longer answers (a server that
// stopped, a network cut): then the connection is closed, as the check before every command
// closes it, and the grower is told what that check tells, not the client library's words about
// the lost line. Called only inside a catch block.
[[noreturn]] void RethrowUnlessConnectionLost(TDatabase &database)
{
    if (database.Connected() && !database.Probe())
        throw MessageError(QStringLiteral("NoDataBase"), NotConnectedText());
    throw;
}

} // namespace

QString DatabasePasswordSetting()
{
    const QString password = qEnvironmentVariable("HORTENA_DB_PASSWORD");
    return password.isEmpty() ? kDefaultPassword : password;
}

QString ServerPasswordSetting()
{
    return qEnvironmentVariable("HORTENA_DB_PASSWORD");
}

void EnsureFirebirdLockFolder()
{
    QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
    if (folder.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (base.isEmpty() || !QFileInfo(base).isWritable())
            base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (base.isEmpty())
            base = QDir::tempPath() + QStringLiteral("/hortena-") + QString::number(getuid());
        folder = base + QStringLiteral("/hortena-firebird");
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    }
    QDir().mkpath(folder);
}

bool IsLocalDatabaseFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // A network share or a server name would send the login elsewhere.
    if (path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1String("//")))
        return false;
    const QFileInfo file(path);
    // Any ':' lets the client library read a host (host:path, host/port:path, inet://...).
    if (file.absoluteFilePath().contains(QLatin1Char(':')))
        return false;
    return file.exists() && file.isFile();
}

bool IsServerDatabaseName(const QString &name)
{
    // host[/port]:path. The host is a name or an IPv4 address; a single letter is a drive.
    static const QRegularExpression form(QStringLiteral(
        "^([A-Za-z0-9](?:[A-Za-z0-9._-]*[A-Za-z0-9])?)(?:/([0-9]{1,5}))?:(.+)$"));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch() || match.captured(1).size() < 2)
        return false;
    if (match.hasCaptured(2)) {
        const int port = match.captured(2).toInt();
        if (port < 1 || port > 65535)
            return false;
    }
    const QString path = match.captured(3);
    // "inet://host/..." and the like: protocol forms the program does not use.
    if (path.startsWith(QLatin1String("//")))
        return false;
    for (const QChar c : path)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------

TDatabase::TDatabase(const QString &connectionName) : connectionName_(connectionName)
{
    EnsureFirebirdLockFolder(); // before the client library first reads its configuration
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName_);
}

TDatabase::~TDatabase()
{
    Close();
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase TDatabase::Connection() const
{
    return QSqlDatabase::database(connectionName_, false);
}

bool TDatabase::Connected() const
{
    return Connection().isOpen();
}

void TDatabase::Open()
{
    if (Connected())
        return;
    QString databaseName;
    QString password;
    if (IsLocalDatabaseFile(dbName_)) {
        EnsureFirebirdLockFolder();
        databaseName = QFileInfo(dbName_).absoluteFilePath();
        password = Password;
    } else if (IsServerDatabaseName(dbName_)) {
        // Only the farm's own setting goes to another machine, never the program's default.
        password = ServerPasswordSetting();
        if (password.isEmpty())
            throw MessageError(QStringLiteral("NoServerPassword"),
                               QStringLiteral("HORTENA_DB_PASSWORD не задан: нет пароля для сервера ")
                                   + dbName_);
        databaseName = dbName_;
    } else {
        throw AppError(QStringLiteral("Файл базы данных не найден на этом компьютере: ") + dbName_);
    }
    QSqlDatabase db = Connection();
    if (!db.isValid())
        throw AppError(ErrorText(db.lastError()));
    db.setDatabaseName(databaseName);
    db.setUserName(kUser);
    db.setPassword(password);
    const bool opened = db.open();
    db.setPassword(QString()); // the driver needs it only to log in
    // The client library has just put its own signal handlers in place; ours must win, so that a
    // logout or Ctrl+C still ends the program in order. The same holds for the exit handlers of
    // the engine and plugins it has just loaded: the program's closes the database before them.
    TerminationSignals::Reassert();
    ProcessEnd::RunFirstAtExit();
    if (!opened) {
        const QString message = ErrorText(db.lastError());
        db.close();
        // The engine locks a local file for the one process that has it open: another copy of
        // the program (or another program) holds it. The engine tells only in its own words.
        if (message.contains(QLatin1String("\"lock\" operation"), Qt::CaseInsensitive)
            || message.contains(QLatin1String("already opened with engine instance"),
                                Qt::CaseInsensitive))
            throw MessageError(QStringLiteral("DataBaseInUse"), message);
        // A server that does not accept the password of the setting: not a missing installation.
        if (message.contains(QLatin1String("user name and password are not defined"),
                             Qt::CaseInsensitive))
            throw MessageError(QStringLiteral("LoginRefused"), message);
        throw AppError(message);
    }
}

void TDatabase::Close()
{
    for (TDataSet *dataSet : std::as_const(dataSets_))
        dataSet->Close();
    // The engine retries opening its shared files for as long as errno says "interrupted", even
    // after a call that succeeded; a termination signal that broke the event loop's wait leaves
    // that value behind, and the detach would never return.
    errno = 0;
    Connection().close();
}

bool TDatabase::Probe()
{
    if (!Connected())
        return false;
    bool answers = false;
    {
        QSqlQuery query(Connection());
        answers = query.exec(QStringLiteral("select 1 from rdb$database")) && query.next();
    }
    if (!answers)
        Close();
    return answers;
}

// ---------------------------------------------------------------------------------------------

void TTransaction::StartTransaction()
{
    QSqlDatabase db = DefaultDatabase.Connection();
    if (!DefaultDatabase.Connected())
        throw AppError(NotConnectedText());
    if (active_)
        throw AppError(QStringLiteral("Транзакция уже начата"));
    if (!db.transaction())
        throw AppError(ErrorText(db.lastError()));
    active_ = true;
}

void TTransaction::Commit()
{
    if (!active_)
        return;
    active_ = false;
    QSqlDatabase db = DefaultDatabase.Connection();
    if (!db.commit())
        throw AppError(ErrorText(db.lastError()));
}

void TTransaction::Rollback()
{
    if (!active_)
        return;
    active_ = false;
    DefaultDatabase.Connection().rollback();
}

// ---------------------------------------------------------------------------------------------

TDataSet::TDataSet(TTransaction &transaction) : Transaction(transaction)
{
    Transaction.DefaultDatabase.dataSets_.append(this);
}

TDataSet::~TDataSet()
{
    Transaction.DefaultDatabase.dataSets_.removeOne(this);
}

void TDataSet::RunSelect(const std::function<void(QSqlQuery &query)> &read)
{
    Close();
    TDatabase &database = Transaction.DefaultDatabase;
    if (!database.Connected())
        throw AppError(NotConnectedText());
    const bool ownTransaction = !Transaction.InTransaction();
    try {
        if (ownTransaction)
            Transaction.StartTransaction();
    } catch (...) {
        RethrowUnlessConnectionLost(database);
    }
    try {
        QSqlQuery query(database.Connection());
        query.setForwardOnly(true);
        if (!query.prepare(StatementText(SelectSQL)))
            throw AppError(ErrorText(query.lastError()));
        for (const QVariant &value : std::as_const(Params))
            query.addBindValue(value);
        if (!query.exec())
            throw AppError(ErrorText(query.lastError()));
        read(query);
    } catch (...) {
        if (ownTransaction)
            Transaction.Rollback();
        Close();
        RethrowUnlessConnectionLost(database);
    }
    if (ownTransaction) {
        try {
            Transaction.Commit();
        } catch (...) {
            Close();
            RethrowUnlessConnectionLost(database);
        }
    }
}

void TDataSet::Open()
{
    RunSelect([this](QSqlQuery &query) {
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            fieldNames_ << record.fieldName(c);
        while (query.next()) {
            QStringList row;
            row.reserve(record.count());
            for (int c = 0; c < record.count(); ++c)
                row << DatabaseValueText(query.value(c));
            rows_ << row;
        }
        if (query.lastError().isValid())
            throw AppError(ErrorText(query.lastError()));
    });
    active_ = true;
}

QStringList TDataSet::ColumnNames()
{
    QStringList names;
    // The executed statement has its cursor open and describes its columns; no row is fetched.
    RunSelect([&names](QSqlQuery &query) {
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            names << record.fieldName(c);
    });
    return names;
}

void TDataSet::Close()
{
    rows_.clear();
    fieldNames_.clear();
    active_ = false;
}

// ---------------------------------------------------------------------------------------------

QString StatementText(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

QString DatabaseValueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return VarToStr(value);
    }
}

namespace {

// Runs the prepared statement with the values held in Query inside the transaction already
// started; its RETURNING values as texts. A failure raises AppError with the engine's message
// (MessageError for a taken name or a row changed elsewhere).
QStringList RunPrepared(QSqlQuery &query, const TQuery &Query)
{
    QStringList returned;
    for (const QVariant &value : std::as_const(Query.Params))
        query.addBindValue(value);
    if (!query.exec() || query.lastError().isValid())
        ThrowStatementError(query.lastError());
    if (Query.ExpectedRows >= 0 && query.numRowsAffected() != Query.ExpectedRows)
        throw MessageError(QStringLiteral("ChangedElsewhere"),
                           QStringLiteral("Строка изменена или удалена на другом рабочем месте "
                                          "(затронуто строк: %1)").arg(query.numRowsAffected()));
    if (query.isSelect() && query.next()) {
        for (int c = 0; c < query.record().count(); ++c)
            returned << DatabaseValueText(query.value(c));
    }
    return returned;
}

// The statement held in Query, prepared on the connection.
void Prepare(QSqlQuery &query, const TQuery &Query)
{
    if (!query.prepare(StatementText(Query.SQL)))
        throw AppError(ErrorText(query.lastError()));
}

// Runs the statement held in Query inside the transaction already started, as RunPrepared.
QStringList RunStatement(TDatabase &database, const TQuery &Query)
{
    QSqlQuery query(database.Connection());
    Prepare(query, Query);
    return RunPrepared(query, Query);
}

} // namespace

void ExecQuery(TQuery &Query)
{
    ExecQueries({&Query});
}

void ExecQueries(const QList<TQuery *> &Queries)
{
    if (Queries.isEmpty())
        return;
    TTransaction &transaction = Queries.first()->Transaction;
    TDatabase &database = transaction.DefaultDatabase;
    if (!database.Connected())
        throw AppError(NotConnectedText());
    try {
        if (!transaction.InTransaction())
            transaction.StartTransaction();
    } catch (...) {
        RethrowUnlessConnectionLost(database);
    }
    QList<QStringList> returned;
    try {
        for (const TQuery *query : Queries)
            returned << RunStatement(database, *query);
    } catch (...) {
        transaction.Rollback();
        RethrowUnlessConnectionLost(database);
    }
    try {
        transaction.Commit(); // a refused commit keeps the texts in the queries, as any failure does
    } catch (...) {
        RethrowUnlessConnectionLost(database);
    }
    for (int i = 0; i < Queries.size(); ++i) {
        Queries.at(i)->Returned = returned.at(i);
        Queries.at(i)->SQL.clear();
        Queries.at(i)->Params.clear();
        Queries.at(i)->ExpectedRows = -1;
    }
}

void ExecInTransaction(TQuery &Query)
{
    if (!Query.Transaction.InTransaction())
        throw AppError(QStringLiteral("Транзакция не начата"));
    Query.Returned = RunStatement(Query.Transaction.DefaultDatabase, Query);
    Query.SQL.clear();
    Query.Params.clear();
    Query.ExpectedRows = -1;
}

TStatementBatch::TStatementBatch(TTransaction &transaction) : transaction_(transaction) {}

TStatementBatch::~TStatementBatch() = default;

void TStatementBatch::Exec(TQuery &Query)
{
    if (!transaction_.InTransaction())
        throw AppError(QStringLiteral("Транзакция не начата"));
    const QString text = StatementText(Query.SQL);
    auto found = prepared_.constFind(text);
    if (found == prepared_.constEnd()) {
        // A commit's statements come in few shapes; a long run of different ones keeps no more
        // of them prepared than this.
        constexpr int kMostPrepared = 32;
        if (prepared_.size() >= kMostPrepared)
            prepared_.clear();
        auto query = std::make_shared<QSqlQuery>(transaction_.DefaultDatabase.Connection());
        Prepare(*query, Query);
        found = prepared_.insert(text, query);
    }
    Query.Returned = RunPrepared(**found, Query);
    Query.SQL.clear();
    Query.Params.clear();
    Query.ExpectedRows = -1;
}

QString VarToSqlFloat(const QVariant &Value)
{
    QString text = Value.toString();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

void ClearDataSetSQL(TDataSet &DataSet)
{
    DataSet.InsertSQL.clear();
    DataSet.DeleteSQL.clear();
    DataSet.UpdateSQL.clear();
    DataSet.SelectSQL.clear();
    DataSet.Params.clear();
}
