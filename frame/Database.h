#pragma once
// The database objects of the program: the one connection (to a local file through the embedded
// Firebird engine, or to a database on a Firebird server), the transactions on it, the read
// datasets and the statement object. Widget-free, so that they can be owned by the main window and
// tested on their own.
//
// Qt's driver opens and closes the connection; transactions and statements go through the
// Firebird client library on it, because only there can a transaction be given a lock time-out
// and a failure be told by the engine's error codes rather than its English words.
//
// Statements are texts with '?' for every outside value; the values travel as bound parameters
// (see frame/Statements.h), never inside the text. Values read come back as the program's texts:
// numbers with ',' as decimal separator, dates as dd.MM.yyyy, null as the empty text.

#include <functional>
#include <memory>

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDataSet;
class TEngineStatement;
class TTransaction;

// How long a statement waits for a row that another workstation's transaction holds (an update
// or delete not yet committed there) before it gives up: a workstation that hangs in the middle
// of a commit never freezes the others.
inline constexpr int kLockTimeoutSeconds = 5;

// How long a call to a database server may go without an answer (a server that hangs, a network
// cable pulled) before the program gives the connection up, closes it and tells the grower that
// the database is not connected. Longer than the lock time-out, after which a waiting server
// answers.
inline constexpr int kServerAnswerSeconds = 15;

// The login's password: HORTENA_DB_PASSWORD when the environment sets it, else the program's
// default. It is never shown, logged or stored.
QString DatabasePasswordSetting();

// The password for a database server: HORTENA_DB_PASSWORD, or the empty text when it is not set.
// The program's default password is for the embedded engine alone and never leaves this computer.
QString ServerPasswordSetting();

// The embedded engine keeps its lock files in FIREBIRD_LOCK. When the environment names no such
// folder, one in the user's runtime (else cache) folder is set, so that any user can connect;
// the folder is created when missing. Must run before the first connection.
void EnsureFirebirdLockFolder();

// The room the embedded engine's files take in its lock folder while `file` is attached: the lock
// table (LockMemSize as the engine's configuration sets it for that database), the table of the
// attachments' state and the trace configuration. The engine maps these files into memory and
// dies by a signal (SIGBUS) when it touches a page the disk cannot give, so it must not be reached
// without that room.
qint64 FirebirdLockFilesSize(const QString &file);

// Checks the folder FIREBIRD_LOCK names before `file` is attached through the embedded engine
// (the client library takes that folder once in a process, when it first reads its
// configuration, so EnsureFirebirdLockFolder must have run). Raises MessageError, naming the
// folder: "LockFolderNotWritable" when it cannot be made or written, "LockFolderFull" when its
// disk has less room left than FirebirdLockFilesSize(file).
void CheckFirebirdLockFolder(const QString &file);

// True when `path` names an existing regular file on this machine, written so that the client
// library cannot take it for a server name (host:path, host/port:path, \\host\..., inet://...).
bool IsLocalDatabaseFile(const QString &path);

// True when `name` names a database on a Firebird server, in the forms "host:path" and
// "host/port:path": a host name or IPv4 address of at least two characters (a single letter before
// ':' is a Windows drive, as in "C:\farm.fdb"), a port from 1 to 65535, and a path or alias that
// the server resolves. Network shares (\\host\...), "//host/..." and protocol forms
// ("inet://...") are no server names.
bool IsServerDatabaseName(const QString &name);

// The connection to one database (`LumoDB`): SQL dialect 3, user SYSDBA; a local file through the
// embedded engine, a server name through the server.
class TDatabase
{
public:
    explicit TDatabase(const QString &connectionName);
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    // The database file; kept when a connection to it fails (the settings store it at exit).
    QString DBName() const { return dbName_; }
    void SetDBName(const QString &name) { dbName_ = name; }

    QString Password = DatabasePasswordSetting();

    bool Connected() const;
    // True while the connection is to a database on a server.
    bool OnServer() const { return onServer_ && Connected(); }
    // Opens the connection to DBName; nothing happens when it is open already. A local file opens
    // with Password; a server name only with ServerPasswordSetting(), and without that setting
    // MessageError "NoServerPassword" is raised before anything is sent. A name that is neither,
    // and any failure of the engine or the server, raise AppError (with the engine's message) and
    // leave the connection closed; a local file that another process holds open (another copy of
    // the program) raises MessageError "DataBaseInUse", a server that refuses the password
    // MessageError "LoginRefused". A local file is not attached while the engine's lock folder
    // lacks room or cannot be written (see CheckFirebirdLockFolder).
    void Open();
    // Closes the connection and every dataset on it.
    void Close();
    // Asks the database for information; a connection that does not answer is closed at once,
    // silently. True when connected and answering.
    bool Probe();

    QSqlDatabase Connection() const;

private:
    friend class TDataSet;
    friend class TTransaction;
    QString connectionName_;
    QString dbName_;
    bool onServer_ = false; // the last connection opened is to a server
    QList<TDataSet *> dataSets_;
    QList<TTransaction *> transactions_;
};

// A transaction role on the connection (`TransactionRw`, `TransactionConstant`): a dataset reads
// inside one that starts when it opens and ends when its rows are read; the statement object runs
// each statement in one of its own, committed at once. A transaction sees the database as it was
// when it started, and waits for a row another transaction holds no longer than
// kLockTimeoutSeconds. A transaction that is not committed is rolled back, also when the
// connection closes.
class TTransaction
{
public:
    explicit TTransaction(TDatabase &database);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;

    TDatabase &DefaultDatabase;

    bool InTransaction() const { return handle_ != 0; }
    // Failures raise AppError with the engine's message, or MessageError as the statements'
    // failures (see ExecQuery); a failed commit is rolled back.
    void StartTransaction();
    void Commit();
    void Rollback(); // never fails

    // The engine's handle of the running transaction, 0 when none runs.
    unsigned int Handle() const { return handle_; }

private:
    unsigned int handle_ = 0;
};

// A read dataset (`ds`, `ds_culture`): a select, opened, read as texts, closed. Opening reads every
// row at once (the count is counted, not asked of the driver) and ends the read transaction.
class TDataSet
{
public:
    explicit TDataSet(TTransaction &transaction);
    ~TDataSet();
    TDataSet(const TDataSet &) = delete;
    TDataSet &operator=(const TDataSet &) = delete;

    TTransaction &Transaction;

    // Statement texts as lines; only the select is run, the other three are kept for their users.
    QStringList SelectSQL;
    QStringList InsertSQL;
    QStringList UpdateSQL;
    QStringList DeleteSQL;
    // Values of the select's parameters, in the order of its '?' marks.
    QVariantList Params;

    // Runs the select and reads every row; an open dataset is closed first. A failure raises
    // AppError with the engine's message and leaves the dataset closed; when the connection no
    // longer answers (a server gone away) it is closed and MessageError "NoDataBase" is raised.
    // A database that cannot be read (a damaged page) raises MessageError "UnreadableDataBase",
    // naming the file; the connection stays open while the engine keeps it.
    void Open();
    void Close();
    bool Active() const { return active_; }
    // The column names of the select as the database describes the prepared statement (in its own
    // letter case), without reading a row: for learning a table's columns, however long it is.
    // The dataset is left closed. A failure raises AppError with the engine's message.
    QStringList ColumnNames();

    int RecordCount() const { return int(rows_.size()); }
    int FieldCount() const { return int(fieldNames_.size()); }
    // Column names as the database reports them, in its own letter case.
    const QStringList &FieldNames() const { return fieldNames_; }
    // Row and column count from 0.
    const QStringList &Record(int row) const { return rows_.at(row); }
    // Every row read, in order.
    const QList<QStringList> &Records() const { return rows_; }
    QString Value(int row, int column) const { return rows_.at(row).at(column); }

private:
    friend class TDatabase;
    // Closes the dataset, then prepares the select, binds its values and runs it in the dataset's
    // transaction (its own when none is open) and hands the statement to `read`.
    void RunSelect(const std::function<void(TEngineStatement &statement)> &read);
    QList<QStringList> rows_;
    QStringList fieldNames_;
    bool active_ = false;
};

// The list source of the culture drop-down cells (`DataSourceCulture`): the culture dataset,
// never put into editing by the grid.
struct TDataSource {
    TDataSet *DataSet = nullptr;
    bool AutoEdit = false;
};

// The statement object (`q`): one insert, update or delete at a time, committed at once.
class TQuery
{
public:
    explicit TQuery(TTransaction &transaction) : Transaction(transaction) {}

    TTransaction &Transaction;
    QStringList SQL;
    QVariantList Params;
    // The number of rows the statement must change, or -1 for any number. An update or delete
    // of a row the grower read earlier names the row as it was read; when another workstation
    // has changed or deleted it since, no row answers, and the statement is refused.
    int ExpectedRows = -1;
    // The values a RETURNING clause gave back (the new key of an insert), as texts.
    QStringList Returned;
};

// The statement's lines joined as the engine receives them.
QString StatementText(const QStringList &lines);

// A value read from the database as the program's text: numbers with ',' (FloatToStr), dates
// as dd.MM.yyyy, null as the empty text.
QString DatabaseValueText(const QVariant &value);

// The SQL helpers of the main window, free of it.

// Runs the statement held in Query (SQL and Params) in a transaction of its own and commits it;
// then empties Query's text and parameters and its ExpectedRows. A failure (a failed commit
// included) raises AppError with the engine's message and leaves the text in Query; statements
// run before stay committed.
// Refusals that come from another workstation raise MessageError instead: "CalcNameTaken"
// when a calculation of that name was just saved, "ChangedElsewhere" when a row the statement
// changes was just changed (update conflict) or, for a statement that expects a number of rows,
// when another number of rows answered (the row was changed or deleted since it was read),
// "LockedElsewhere" when a row it changes is held by a transaction there that did not end within
// kLockTimeoutSeconds, and "...DeletedElsewhere" when the department, greenhouse or culture a row
// is filed under was deleted there. A database that cannot grow (its disk is full) raises
// MessageError "DataBaseFull", one that cannot be read (a damaged page) "UnreadableDataBase",
// both naming the file. A connection that no longer answers is closed and raises MessageError
// "NoDataBase", as the check before a command tells it.
void ExecQuery(TQuery &Query);
// Runs the statements held in Queries, in order, in one transaction (that of the first) and
// commits once: all stored, or, when one fails, none of them (rolled back) and AppError raised.
// Afterwards each query is as ExecQuery leaves it.
void ExecQueries(const QList<TQuery *> &Queries);
// Runs the statement held in Query inside the transaction its caller started on Query.Transaction,
// without committing, for a commit whose later statements need what earlier ones returned; then
// empties Query's text and parameters. A failure raises AppError with the engine's message (or
// MessageError, as ExecQuery) and leaves the transaction open for the caller to roll back; the
// text stays in Query.
void ExecInTransaction(TQuery &Query);

// Statements run one after another inside the transaction their caller started, each as
// ExecInTransaction runs it, but every statement text is prepared once and then run again with
// the next values: for a commit of many rows whose statements differ in their values alone.
// The prepared statements hold resources of the database engine until the batch goes, so a batch
// lives no longer than the commit it serves.
class TStatementBatch
{
public:
    explicit TStatementBatch(TTransaction &transaction);
    ~TStatementBatch();
    TStatementBatch(const TStatementBatch &) = delete;
    TStatementBatch &operator=(const TStatementBatch &) = delete;

    // As ExecInTransaction(Query).
    void Exec(TQuery &Query);

private:
    TTransaction &transaction_;
    QHash<QString, std::shared_ptr<TEngineStatement>> prepared_; // by statement text
};

// A grid value as number text for SQL: every ',' becomes '.', nothing else changes.
QString VarToSqlFloat(const QVariant &Value);

// Empties the dataset's insert, delete, update and select texts, in this order, and its
// parameters.
void ClearDataSetSQL(TDataSet &DataSet);
