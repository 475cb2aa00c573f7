#include "frame/Database.h"

#include <firebird/Interface.h>
#include <ibase.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include "frame/SharedUtils.h"
#include "platform/AppError.h"
#include "platform/ProcessEnd.h"
#include "platform/TerminationSignals.h"

static_assert(std::is_same_v<unsigned int, isc_tr_handle>,
              "TTransaction keeps the engine's transaction handle as unsigned int");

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

// The message key of the constraint `name`, from `table`; null when none.
template <size_t N>
const char *ConstraintMessage(const QString &name, const TConstraintText (&table)[N])
{
    for (const TConstraintText &entry : table)
        if (name.compare(QLatin1String(entry.Constraint), Qt::CaseInsensitive) == 0)
            return entry.MessageKey;
    return nullptr;
}

// ---- what the engine answers ----------------------------------------------------------------

// One error code of the engine, with the values its message names (constraint and table names,
// file names, numbers), in order.
struct TEngineCode {
    ISC_STATUS Code = 0;
    QStringList Arguments;
};

// A call the engine refused, as its status vector told it.
struct TEngineFailure {
    QList<TEngineCode> Codes;
    int SystemError = 0; // the operating system's error number, when the engine passed one on
    QString Text;        // the engine's own words

    const TEngineCode *Find(ISC_STATUS code) const
    {
        for (const TEngineCode &entry : Codes)
            if (entry.Code == code)
                return &entry;
        return nullptr;
    }
    bool Has(ISC_STATUS code) const { return Find(code) != nullptr; }
    QString Argument(ISC_STATUS code, int index) const
    {
        const TEngineCode *entry = Find(code);
        return entry ? entry->Arguments.value(index) : QString();
    }
};

TEngineFailure ReadFailure(const ISC_STATUS *status)
{
    TEngineFailure failure;
    auto argument = [&failure](const QString &value) {
        if (!failure.Codes.isEmpty())
            failure.Codes.last().Arguments << value;
    };
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_warning)
            break; // the warnings after the error tell nothing about it
        switch (kind) {
        case isc_arg_gds:
            failure.Codes.append(TEngineCode{*p++, {}});
            break;
        case isc_arg_string:
            argument(QString::fromUtf8(reinterpret_cast<const char *>(*p++)));
            break;
        case isc_arg_cstring: {
            const int length = int(*p++);
            argument(QString::fromUtf8(reinterpret_cast<const char *>(*p++), length));
            break;
        }
        case isc_arg_number:
            argument(QString::number(*p++));
            break;
        case isc_arg_unix:
            failure.SystemError = int(*p++);
            break;
        default: // the SQL state, or a system's error code of another kind: one value
            ++p;
            break;
        }
    }
    char buffer[512];
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor)) {
        if (!failure.Text.isEmpty())
            failure.Text += QStringLiteral(" - ");
        failure.Text += QString::fromUtf8(buffer);
    }
    if (failure.Text.isEmpty())
        failure.Text = QStringLiteral("Ошибка базы данных");
    return failure;
}

bool Failed(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

// The engine's handle of the connection, 0 when it is closed.
isc_db_handle DatabaseHandle(const TDatabase &database)
{
    const QSqlDatabase connection = database.Connection();
    if (!connection.isOpen() || !connection.driver())
        return 0;
    const QVariant handle = connection.driver()->handle();
    return handle.metaType() == QMetaType::fromType<isc_db_handle>() ? handle.value<isc_db_handle>() : 0;
}

// ---- a server that does not answer ----------------------------------------------------------

// The client library waits for a server's answer as long as the connection stands, and a server
// that hangs, or whose cable is pulled, leaves it standing for many minutes. The one watcher gives
// up a connection whose server has not answered the program's call within kServerAnswerSeconds:
// it closes the client's side (the call then fails at once, and the server rolls back what was not
// committed, as for a client gone). Only the program's thread calls the database.
class TServerWatch
{
public:
    static TServerWatch &Instance()
    {
        static TServerWatch *watch = new TServerWatch; // lives to the process's end, as its thread
        return *watch;
    }

    // The program's call to the server on `db` starts: it must be answered within the time.
    void Arm(isc_db_handle db)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A later deadline for the same connection needs no wake-up: the watcher, woken at the
        // earlier one, waits on.
        const bool wake = db_ != db;
        db_ = db;
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(kServerAnswerSeconds);
        if (wake)
            changed_.notify_one();
    }
    // The program waits on the server no longer.
    void Disarm()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        db_ = 0;
    }

private:
    TServerWatch()
    {
        std::thread([this] { Watch(); }).detach();
    }

    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (!db_) {
                changed_.wait(lock);
                continue;
            }
            if (changed_.wait_until(lock, deadline_) == std::cv_status::no_timeout || !db_
                || std::chrono::steady_clock::now() < deadline_)
                continue;
            // Under the lock: the program's thread cannot have let go of the connection meanwhile.
            ISC_STATUS_ARRAY status = {};
            isc_db_handle db = db_;
            fb_cancel_operation(status, &db, fb_cancel_abort);
            db_ = 0;
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    isc_db_handle db_ = 0; // the connection waited on, 0 while none is
    std::chrono::steady_clock::time_point deadline_;
};

// A call, or a run of calls, of the program to the database: on a server's connection, each
// start counts the time anew, and the server must answer within it.
class TServerWait
{
public:
    explicit TServerWait(const TDatabase &database)
    {
        // Nothing here may need an object with a destructor of its own: the program's end at
        // exit() closes the database after the exit handlers registered later have run.
        if (!database.OnServer())
            return;
        if (const isc_db_handle db = DatabaseHandle(database)) {
            TServerWatch::Instance().Arm(db);
            armed_ = true;
            ++depth_;
        }
    }
    ~TServerWait()
    {
        if (armed_ && --depth_ == 0)
            TServerWatch::Instance().Disarm();
    }
    TServerWait(const TServerWait &) = delete;
    TServerWait &operator=(const TServerWait &) = delete;

private:
    static inline int depth_ = 0; // the waits open, one inside the other
    bool armed_ = false;
};

[[noreturn]] void ThrowFailure(TDatabase &database, const TEngineFailure &failure);

// As ThrowFailure, for the status vector of the call that failed; read before any other call, whose
// answer could take the place of the texts it points to.
[[noreturn]] void ThrowFailure(TDatabase &database, const ISC_STATUS *status)
{
    ThrowFailure(database, ReadFailure(status));
}

} // namespace

// ---------------------------------------------------------------------------------------------

// One statement prepared on the connection inside a transaction, with room for the values it
// takes and the columns it gives. Values travel as the program's Qt values: numbers as int,
// qlonglong or double, dates as QDate, texts as QString, null as a null QVariant.
class TEngineStatement
{
public:
    TEngineStatement(TTransaction &transaction, const QString &text);
    ~TEngineStatement();
    TEngineStatement(const TEngineStatement &) = delete;
    TEngineStatement &operator=(const TEngineStatement &) = delete;

    // Runs the statement with `values`, in the order of its '?' marks. The row a statement with
    // a RETURNING clause gives is then in Returned(); a select's rows come from Fetch.
    void Execute(const QVariantList &values);
    // The next row of a select into `row`; false after the last.
    bool Fetch(QVariantList &row);
    // The rows the last run inserted, updated or deleted.
    int RowsAffected();
    QStringList ColumnNames() const;
    const QVariantList &Returned() const { return returned_; }

private:
    // Room for the values of one side of the statement (its parameters or its columns).
    struct TArea {
        std::unique_ptr<char[]> memory;
        std::vector<std::vector<char>> data;
        std::vector<short> nulls;
        XSQLDA *Da() const { return reinterpret_cast<XSQLDA *>(memory.get()); }
        int Count() const { return memory ? Da()->sqld : 0; }
    };

    [[noreturn]] void Fail(const ISC_STATUS *status);
    // Describes one side of the prepared statement into `area` and gives each value its room.
    void Describe(TArea &area, bool input);
    void Bind(const QVariantList &values);
    QVariant Read(const XSQLVAR &var);
    QVariant ReadBlob(ISC_QUAD *id);
    void ReadRow(QVariantList &row);

    TTransaction &transaction_;
    isc_db_handle db_ = 0;
    isc_stmt_handle statement_ = 0;
    int type_ = 0;
    bool cursorOpen_ = false;
    TArea input_;
    TArea output_;
    QVariantList returned_;
};

namespace {

// Dates and times as the engine counts them: days from 17 November 1858, and ten-thousandths of a
// second from midnight.
const QDate kEngineDayZero(1858, 11, 17);

ISC_DATE EngineDate(const QDate &date)
{
    return ISC_DATE(kEngineDayZero.daysTo(date));
}

ISC_TIME EngineTime(const QTime &time)
{
    return ISC_TIME(QTime(0, 0).msecsTo(time)) * 10;
}

// A value the program binds counts as null as the database driver counted it: no value, or an
// empty text, date or byte array that was never given one.
bool IsNullValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDate:
        return value.toDate().isNull();
    case QMetaType::QTime:
        return value.toTime().isNull();
    case QMetaType::QDateTime:
        return value.toDateTime().isNull();
    default:
        return false;
    }
}

double Scaled(const QVariant &value, short scale)
{
    return std::floor(0.5 + value.toDouble() * std::pow(10.0, -scale));
}

} // namespace

TEngineStatement::TEngineStatement(TTransaction &transaction, const QString &text)
    : transaction_(transaction)
{
    const TServerWait wait(transaction_.DefaultDatabase);
    db_ = DatabaseHandle(transaction_.DefaultDatabase);
    ISC_STATUS_ARRAY status = {};
    if (isc_dsql_allocate_statement(status, &db_, &statement_))
        Fail(status);
    const QByteArray sql = text.toUtf8();
    isc_tr_handle tr = transaction_.Handle();
    if (isc_dsql_prepare(status, &tr, &statement_, 0, sql.constData(),
                         SQL_DIALECT_V6, nullptr))
        Fail(status);
    const char item = isc_info_sql_stmt_type;
    char answer[16] = {};
    if (isc_dsql_sql_info(status, &statement_, 1, &item, sizeof answer, answer))
        Fail(status);
    const short length = short(isc_vax_integer(answer + 1, 2));
    type_ = int(isc_vax_integer(answer + 3, length));
    Describe(input_, true);
    Describe(output_, false);
}

TEngineStatement::~TEngineStatement()
{
    if (statement_) {
        const TServerWait wait(transaction_.DefaultDatabase);
        ISC_STATUS_ARRAY status = {};
        isc_dsql_free_statement(status, &statement_, DSQL_drop); // gone with a closed connection
    }
}

void TEngineStatement::Fail(const ISC_STATUS *status)
{
    ThrowFailure(transaction_.DefaultDatabase, status);
}

void TEngineStatement::Describe(TArea &area, bool input)
{
    ISC_STATUS_ARRAY status = {};
    short room = 0;
    for (;;) {
        area.memory.reset(new char[XSQLDA_LENGTH(std::max<short>(room, 1))]());
        XSQLDA *da = area.Da();
        da->version = SQLDA_VERSION1;
        da->sqln = std::max<short>(room, 1);
        const ISC_STATUS failed = input ? isc_dsql_describe_bind(status, &statement_, SQL_DIALECT_V6, da)
                                        : isc_dsql_describe(status, &statement_, SQL_DIALECT_V6, da);
        if (failed)
            Fail(status);
        if (da->sqld <= da->sqln)
            break;
        room = da->sqld;
    }
    XSQLDA *da = area.Da();
    area.data.assign(size_t(da->sqld), {});
    area.nulls.assign(size_t(da->sqld), 0);
    for (int i = 0; i < da->sqld; ++i) {
        XSQLVAR &var = da->sqlvar[i];
        switch (var.sqltype & ~1) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TIMESTAMP:
        case SQL_BOOLEAN:
        case SQL_BLOB:
            break;
        case SQL_TEXT:
        case SQL_VARYING:
            if (!input)
                break;
            Q_FALLTHROUGH();
        default:
            // Texts the program sends go with their own length; a kind the program does not
            // read comes as text.
            var.sqltype = SQL_VARYING | (var.sqltype & 1);
            var.sqllen = input ? 0 : 256;
            break;
        }
        if (input && (var.sqltype & ~1) == SQL_BLOB) {
            var.sqltype = SQL_VARYING; // the engine makes the text into the column's blob
            var.sqllen = 0;
        }
        if (input)
            var.sqltype |= 1; // every value may be null
        const bool varying = (var.sqltype & ~1) == SQL_VARYING;
        area.data[size_t(i)].assign(size_t(var.sqllen) + (varying ? sizeof(short) : 0) + 1, 0);
        var.sqldata = area.data[size_t(i)].data();
        var.sqlind = &area.nulls[size_t(i)];
    }
}

void TEngineStatement::Bind(const QVariantList &values)
{
    XSQLDA *da = input_.Da();
    if (values.size() != input_.Count())
        throw AppError(QStringLiteral("Число значений (%1) не совпадает с числом параметров (%2)")
                           .arg(values.size())
                           .arg(input_.Count()));
    for (int i = 0; i < input_.Count(); ++i) {
        XSQLVAR &var = da->sqlvar[i];
        const QVariant &value = values.at(i);
        *var.sqlind = IsNullValue(value) ? -1 : 0;
        if (*var.sqlind)
            continue;
        std::vector<char> &room = input_.data[size_t(i)];
        char *data = room.data();
        switch (var.sqltype & ~1) {
        case SQL_VARYING: {
            const QByteArray text = value.toString().toUtf8();
            if (text.size() > 32765)
                throw AppError(QStringLiteral("Текст слишком длинный для базы данных"));
            room.assign(sizeof(short) + size_t(text.size()) + 1, 0);
            const short length = short(text.size());
            std::memcpy(room.data(), &length, sizeof length);
            std::memcpy(room.data() + sizeof length, text.constData(), size_t(text.size()));
            var.sqldata = room.data();
            var.sqllen = length;
            break;
        }
        case SQL_SHORT: {
            const short number = var.sqlscale < 0 ? short(Scaled(value, var.sqlscale)) : short(value.toInt());
            std::memcpy(data, &number, sizeof number);
            break;
        }
        case SQL_LONG: {
            const qint32 number = var.sqlscale < 0 ? qint32(Scaled(value, var.sqlscale)) : qint32(value.toInt());
            std::memcpy(data, &number, sizeof number);
            break;
        }
        case SQL_INT64: {
            const qint64 number = var.sqlscale < 0 ? qint64(Scaled(value, var.sqlscale)) : value.toLongLong();
            std::memcpy(data, &number, sizeof number);
            break;
        }
        case SQL_FLOAT: {
            const float number = float(value.toDouble());
            std::memcpy(data, &number, sizeof number);
            break;
        }
        case SQL_DOUBLE: {
            const double number = value.toDouble();
            std::memcpy(data, &number, sizeof number);
            break;
        }
        case SQL_TYPE_DATE: {
            const ISC_DATE date = EngineDate(value.toDate());
            std::memcpy(data, &date, sizeof date);
            break;
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME time = EngineTime(value.toTime());
            std::memcpy(data, &time, sizeof time);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime moment = value.toDateTime();
            ISC_TIMESTAMP stamp;
            stamp.timestamp_date = EngineDate(moment.date());
            stamp.timestamp_time = EngineTime(moment.time());
            std::memcpy(data, &stamp, sizeof stamp);
            break;
        }
        case SQL_BOOLEAN:
            *data = value.toBool() ? 1 : 0;
            break;
        default: // SQL_NULL: only whether the value is null
            break;
        }
    }
}

void TEngineStatement::Execute(const QVariantList &values)
{
    const TServerWait wait(transaction_.DefaultDatabase);
    ISC_STATUS_ARRAY status = {};
    if (cursorOpen_) {
        isc_dsql_free_statement(status, &statement_, DSQL_close);
        cursorOpen_ = false;
    }
    returned_.clear();
    Bind(values);
    XSQLDA *input = input_.Count() > 0 ? input_.Da() : nullptr;
    isc_tr_handle tr = transaction_.Handle();
    if (type_ == isc_info_sql_stmt_exec_procedure && output_.Count() > 0) {
        // A RETURNING clause (or a procedure's answer): one row, given by the run itself.
        if (isc_dsql_execute2(status, &tr, &statement_, SQL_DIALECT_V6,
                              input, output_.Da()))
            Fail(status);
        ReadRow(returned_);
        return;
    }
    if (isc_dsql_execute(status, &tr, &statement_, SQL_DIALECT_V6, input))
        Fail(status);
    cursorOpen_ = type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

bool TEngineStatement::Fetch(QVariantList &row)
{
    row.clear();
    if (!cursorOpen_)
        return false;
    const TServerWait wait(transaction_.DefaultDatabase);
    ISC_STATUS_ARRAY status = {};
    const ISC_STATUS result = isc_dsql_fetch(status, &statement_, SQL_DIALECT_V6, output_.Da());
    if (result == 100) {
        isc_dsql_free_statement(status, &statement_, DSQL_close);
        cursorOpen_ = false;
        return false;
    }
    if (result)
        Fail(status);
    ReadRow(row);
    return true;
}

void TEngineStatement::ReadRow(QVariantList &row)
{
    row.clear();
    XSQLDA *da = output_.Da();
    for (int i = 0; i < output_.Count(); ++i)
        row << Read(da->sqlvar[i]);
}

QVariant TEngineStatement::Read(const XSQLVAR &var)
{
    const char *data = var.sqldata;
    const bool scaled = var.sqlscale < 0;
    const double scale = std::pow(10.0, var.sqlscale);
    const int kind = var.sqltype & ~1;
    if ((var.sqltype & 1) && *var.sqlind) {
        QMetaType type;
        switch (kind) {
        case SQL_VARYING:
        case SQL_TEXT:
            type = QMetaType::fromType<QString>();
            break;
        case SQL_SHORT:
        case SQL_LONG:
            type = scaled ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
            break;
        case SQL_INT64:
            type = scaled ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>();
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            type = QMetaType::fromType<double>();
            break;
        case SQL_TYPE_DATE:
            type = QMetaType::fromType<QDate>();
            break;
        case SQL_TYPE_TIME:
            type = QMetaType::fromType<QTime>();
            break;
        case SQL_TIMESTAMP:
            type = QMetaType::fromType<QDateTime>();
            break;
        case SQL_BLOB:
            type = QMetaType::fromType<QByteArray>();
            break;
        case SQL_BOOLEAN:
            type = QMetaType::fromType<bool>();
            break;
        default:
            break;
        }
        return QVariant(type);
    }
    switch (kind) {
    case SQL_VARYING: {
        short length = 0;
        std::memcpy(&length, data, sizeof length);
        return QString::fromUtf8(data + sizeof length, length);
    }
    case SQL_TEXT:
        return QString::fromUtf8(data, var.sqllen);
    case SQL_SHORT: {
        short number = 0;
        std::memcpy(&number, data, sizeof number);
        return scaled ? QVariant(number * scale) : QVariant(int(number));
    }
    case SQL_LONG: {
        qint32 number = 0;
        std::memcpy(&number, data, sizeof number);
        return scaled ? QVariant(number * scale) : QVariant(int(number));
    }
    case SQL_INT64: {
        qint64 number = 0;
        std::memcpy(&number, data, sizeof number);
        return scaled ? QVariant(double(number) * scale) : QVariant(qlonglong(number));
    }
    case SQL_FLOAT: {
        float number = 0;
        std::memcpy(&number, data, sizeof number);
        return double(number);
    }
    case SQL_DOUBLE: {
        double number = 0;
        std::memcpy(&number, data, sizeof number);
        return number;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE date = 0;
        std::memcpy(&date, data, sizeof date);
        return kEngineDayZero.addDays(date);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME time = 0;
        std::memcpy(&time, data, sizeof time);
        return QTime(0, 0).addMSecs(int(time / 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP stamp;
        std::memcpy(&stamp, data, sizeof stamp);
        return QDateTime(kEngineDayZero.addDays(stamp.timestamp_date),
                         QTime(0, 0).addMSecs(int(stamp.timestamp_time / 10)));
    }
    case SQL_BOOLEAN:
        return bool(*data);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        return ReadBlob(&id);
    }
    default:
        return QVariant();
    }
}

QVariant TEngineStatement::ReadBlob(ISC_QUAD *id)
{
    ISC_STATUS_ARRAY status = {};
    isc_blob_handle blob = 0;
    isc_tr_handle tr = transaction_.Handle();
    if (isc_open_blob2(status, &db_, &tr, &blob, id, 0, nullptr))
        Fail(status);
    QByteArray bytes;
    char segment[16384];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS result = isc_get_segment(status, &blob, &length, sizeof segment, segment);
        if (result != 0 && status[1] != isc_segment)
            break;
        bytes.append(segment, length);
    }
    if (status[1] != isc_segstr_eof) {
        const TEngineFailure failure = ReadFailure(status);
        ISC_STATUS_ARRAY closing = {};
        isc_close_blob(closing, &blob);
        ThrowFailure(transaction_.DefaultDatabase, failure);
    }
    isc_close_blob(status, &blob);
    return bytes;
}

int TEngineStatement::RowsAffected()
{
    const TServerWait wait(transaction_.DefaultDatabase);
    ISC_STATUS_ARRAY status = {};
    const char item = isc_info_sql_records;
    char answer[64] = {};
    if (isc_dsql_sql_info(status, &statement_, 1, &item, sizeof answer, answer))
        Fail(status);
    int counted = 0;
    for (const char *p = answer + 3; *p != isc_info_end && p < answer + sizeof answer - 3;) {
        const char kind = *p++;
        const short length = short(isc_vax_integer(p, 2));
        p += 2;
        const int value = int(isc_vax_integer(p, length));
        p += length;
        const bool counts = (type_ == isc_info_sql_stmt_update && kind == isc_info_req_update_count)
                            || (type_ == isc_info_sql_stmt_delete && kind == isc_info_req_delete_count)
                            || (type_ == isc_info_sql_stmt_insert && kind == isc_info_req_insert_count)
                            || (type_ == isc_info_sql_stmt_select && kind == isc_info_req_select_count)
                            || (type_ == isc_info_sql_stmt_exec_procedure
                                && (kind == isc_info_req_insert_count || kind == isc_info_req_update_count
                                    || kind == isc_info_req_delete_count));
        if (counts)
            counted += value;
    }
    return counted;
}

QStringList TEngineStatement::ColumnNames() const
{
    QStringList names;
    const XSQLDA *da = output_.Da();
    for (int i = 0; i < output_.Count(); ++i)
        names << QString::fromUtf8(da->sqlvar[i].aliasname, da->sqlvar[i].aliasname_length).trimmed();
    return names;
}

namespace {

// The transactions the program starts: each sees the database as it was at its start, writes, and
// waits for a row another transaction holds at most kLockTimeoutSeconds.
const char kTransactionParameters[] = {
    isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait, isc_tpb_lock_timeout, 4,
    char(kLockTimeoutSeconds & 0xFF), char((kLockTimeoutSeconds >> 8) & 0xFF),
    char((kLockTimeoutSeconds >> 16) & 0xFF), char((kLockTimeoutSeconds >> 24) & 0xFF)};

// A short look that must never wait: reads what is committed now.
const char kLookParameters[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                isc_tpb_rec_version, isc_tpb_nowait};

isc_tr_handle StartEngineTransaction(isc_db_handle db, const char *parameters, int length,
                                     ISC_STATUS *status)
{
    isc_tr_handle transaction = 0;
    isc_start_transaction(status, &transaction, 1, &db, length, parameters);
    return Failed(status) ? 0 : transaction;
}

// Ends a transaction that is not to be kept; when the engine cannot (the connection is gone), the
// client lets go of it all the same.
void DiscardEngineTransaction(isc_tr_handle &transaction)
{
    if (!transaction)
        return;
    ISC_STATUS_ARRAY status = {};
    if (isc_rollback_transaction(status, &transaction))
        fb_disconnect_transaction(status, &transaction);
    transaction = 0;
}

// True while the transaction of that number is still running: it has neither committed nor rolled
// back. Asked of the engine's monitoring tables, outside the caller's transaction.
bool TransactionRunning(const TDatabase &database, qint64 number)
{
    const TServerWait wait(database);
    isc_db_handle db = DatabaseHandle(database);
    if (!db || number <= 0)
        return false;
    ISC_STATUS_ARRAY status = {};
    isc_tr_handle transaction = StartEngineTransaction(db, kLookParameters, sizeof kLookParameters, status);
    if (!transaction)
        return false;
    const QByteArray sql = QByteArrayLiteral("select count(*) from mon$transactions where mon$transaction_id = ")
                           + QByteArray::number(number);
    std::unique_ptr<char[]> memory(new char[XSQLDA_LENGTH(1)]());
    XSQLDA *da = reinterpret_cast<XSQLDA *>(memory.get());
    da->version = SQLDA_VERSION1;
    da->sqln = 1;
    ISC_INT64 count = 0;
    short null = 0;
    bool running = false;
    isc_stmt_handle statement = 0;
    if (!isc_dsql_allocate_statement(status, &db, &statement)
        && !isc_dsql_prepare(status, &transaction, &statement, 0, sql.constData(), SQL_DIALECT_V6, da)
        && da->sqld == 1) {
        da->sqlvar[0].sqltype = SQL_INT64 | 1;
        da->sqlvar[0].sqlscale = 0;
        da->sqlvar[0].sqllen = sizeof count;
        da->sqlvar[0].sqldata = reinterpret_cast<char *>(&count);
        da->sqlvar[0].sqlind = &null;
        running = !isc_dsql_execute(status, &transaction, &statement, SQL_DIALECT_V6, nullptr)
                  && isc_dsql_fetch(status, &statement, SQL_DIALECT_V6, da) == 0 && !null && count > 0;
    }
    if (statement)
        isc_dsql_free_statement(status, &statement, DSQL_drop);
    DiscardEngineTransaction(transaction);
    return running;
}

// The file as the grower chose it, for the messages that name it.
QString FileDetail(const TDatabase &database)
{
    return QLatin1Char(' ') + database.DBName();
}

// A page the engine found broken, or a read or write of the file that failed for another reason
// than room: the file cannot be worked with.
bool DatabaseDamaged(const TEngineFailure &failure)
{
    for (const ISC_STATUS code : {isc_bug_check, isc_db_corrupt, isc_badpage, isc_badpagtyp,
                                  isc_page_type_err, isc_bad_checksum, isc_io_error})
        if (failure.Has(code))
            return true;
    return false;
}

// The file cannot grow: its disk is full, or a limit on the size of files or on the user's share
// of the disk is reached.
bool DatabaseCannotGrow(const TEngineFailure &failure)
{
    return failure.Has(isc_io_error)
           && (failure.SystemError == ENOSPC || failure.SystemError == EDQUOT || failure.SystemError == EFBIG);
}

// A row the statement needs is held by another transaction: that transaction did not end within
// the time-out (it still runs), or the two waited for each other.
bool HeldElsewhere(const TDatabase &database, const TEngineFailure &failure)
{
    if (failure.Has(isc_lock_timeout) || failure.Has(isc_lock_conflict))
        return true;
    if (failure.Has(isc_update_conflict)) {
        // The engine tells an update conflict alike whether the other transaction committed its
        // change of the row or still holds it; only the second goes away by trying again.
        return TransactionRunning(database, failure.Argument(isc_concurrent_transaction, 0).toLongLong());
    }
    return failure.Has(isc_deadlock);
}

// Raises the error of a call the engine refused, in the program's words where they exist: a
// database that cannot be read or cannot grow, a row another workstation holds, changed or deleted,
// a name it saved, a connection that no longer answers (closed, as the check before every command
// closes it); else the engine's words.
[[noreturn]] void ThrowFailure(TDatabase &database, const TEngineFailure &failure)
{
    if (DatabaseCannotGrow(failure))
        throw MessageError(QStringLiteral("DataBaseFull"), failure.Text, FileDetail(database));
    if (DatabaseDamaged(failure)) {
        // The engine may have dropped the connection over a broken page; then it is closed here,
        // so that the program never counts a connection that is gone.
        database.Probe();
        throw MessageError(QStringLiteral("UnreadableDataBase"), failure.Text, FileDetail(database));
    }
    if (HeldElsewhere(database, failure))
        throw MessageError(QStringLiteral("LockedElsewhere"), failure.Text);
    if (failure.Has(isc_update_conflict))
        throw MessageError(QStringLiteral("ChangedElsewhere"), failure.Text);
    if (failure.Has(isc_unique_key_violation))
        if (const char *key = ConstraintMessage(failure.Argument(isc_unique_key_violation, 0), kTakenNames))
            throw MessageError(QLatin1String(key), failure.Text);
    if (failure.Has(isc_foreign_key))
        if (const char *key = ConstraintMessage(failure.Argument(isc_foreign_key, 0), kDeletedParents))
            throw MessageError(QLatin1String(key), failure.Text);
    if (database.Connected() && !database.Probe())
        throw MessageError(QStringLiteral("NoDataBase"), NotConnectedText());
    throw AppError(failure.Text);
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

qint64 FirebirdLockFilesSize(const QString &file)
{
    // The table of the attachments' state starts at this size whatever the configuration says;
    // the trace configuration and the engine's empty marker files take a few kilobytes.
    constexpr qint64 kStateTableBytes = 1024 * 1024;
    constexpr qint64 kSmallFilesBytes = 64 * 1024;
    constexpr qint64 kDefaultLockTableBytes = 1024 * 1024;
    qint64 lockTable = kDefaultLockTableBytes;
    Firebird::IConfigManager *configuration = Firebird::fb_get_master_interface()->getConfigManager();
    if (Firebird::IFirebirdConf *settings =
            configuration->getDatabaseConf(QFile::encodeName(file).constData())) {
        const unsigned key = settings->getKey("LockMemSize");
        if (key != ~0u)
            lockTable = std::max<qint64>(settings->asInteger(key), 0);
        settings->release();
    }
    return lockTable + kStateTableBytes + kSmallFilesBytes;
}

void CheckFirebirdLockFolder(const QString &file)
{
    const QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
    const QString detail = QLatin1Char(' ') + folder;
    const QByteArray path = QFile::encodeName(folder);
    if (!QDir().mkpath(folder) || ::access(path.constData(), W_OK | X_OK) != 0)
        throw MessageError(QStringLiteral("LockFolderNotWritable"),
                           QStringLiteral("Папка блокировок ядра недоступна для записи: ") + folder, detail);
    struct statvfs disk = {};
    if (::statvfs(path.constData(), &disk) != 0)
        return; // the disk does not tell its room; the engine tells what goes wrong
    const qint64 room = qint64(disk.f_bavail) * qint64(disk.f_frsize);
    const qint64 needed = FirebirdLockFilesSize(file);
    if (room < needed)
        throw MessageError(QStringLiteral("LockFolderFull"),
                           QStringLiteral("В папке блокировок ядра %1 свободно %2 байт, нужно %3")
                               .arg(folder)
                               .arg(room)
                               .arg(needed),
                           detail);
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
    bool server = false;
    if (IsLocalDatabaseFile(dbName_)) {
        EnsureFirebirdLockFolder();
        databaseName = QFileInfo(dbName_).absoluteFilePath();
        CheckFirebirdLockFolder(databaseName);
        password = Password;
    } else if (IsServerDatabaseName(dbName_)) {
        // Only the farm's own setting goes to another machine, never the program's default.
        password = ServerPasswordSetting();
        if (password.isEmpty())
            throw MessageError(QStringLiteral("NoServerPassword"),
                               QStringLiteral("HORTENA_DB_PASSWORD не задан: нет пароля для сервера ")
                                   + dbName_);
        databaseName = dbName_;
        server = true;
    } else {
        throw AppError(QStringLiteral("Файл базы данных не найден на этом компьютере: ") + dbName_);
    }
    QSqlDatabase db = Connection();
    if (!db.isValid())
        throw AppError(ErrorText(db.lastError()));
    onServer_ = server;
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
    const TServerWait wait(*this);
    for (TDataSet *dataSet : std::as_const(dataSets_))
        dataSet->Close();
    // The connection closes only when none of its transactions is left running.
    for (TTransaction *transaction : std::as_const(transactions_))
        transaction->Rollback();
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
        const TServerWait wait(*this);
        QSqlQuery query(Connection());
        answers = query.exec(QStringLiteral("select 1 from rdb$database")) && query.next();
    }
    if (!answers)
        Close();
    return answers;
}

// ---------------------------------------------------------------------------------------------

TTransaction::TTransaction(TDatabase &database) : DefaultDatabase(database)
{
    DefaultDatabase.transactions_.append(this);
}

TTransaction::~TTransaction()
{
    Rollback();
    DefaultDatabase.transactions_.removeOne(this);
}

void TTransaction::StartTransaction()
{
    if (!DefaultDatabase.Connected())
        throw AppError(NotConnectedText());
    if (InTransaction())
        throw AppError(QStringLiteral("Транзакция уже начата"));
    const TServerWait wait(DefaultDatabase);
    ISC_STATUS_ARRAY status = {};
    const isc_tr_handle transaction = StartEngineTransaction(
        DatabaseHandle(DefaultDatabase), kTransactionParameters, sizeof kTransactionParameters, status);
    if (!transaction)
        ThrowFailure(DefaultDatabase, status);
    handle_ = transaction;
}

void TTransaction::Commit()
{
    if (!InTransaction())
        return;
    isc_tr_handle transaction = handle_;
    handle_ = 0;
    const TServerWait wait(DefaultDatabase);
    ISC_STATUS_ARRAY status = {};
    if (isc_commit_transaction(status, &transaction)) {
        const TEngineFailure failure = ReadFailure(status);
        DiscardEngineTransaction(transaction); // nothing of it stays
        ThrowFailure(DefaultDatabase, failure);
    }
}

void TTransaction::Rollback()
{
    const TServerWait wait(DefaultDatabase);
    DiscardEngineTransaction(handle_);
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

void TDataSet::RunSelect(const std::function<void(TEngineStatement &statement)> &read)
{
    Close();
    TDatabase &database = Transaction.DefaultDatabase;
    if (!database.Connected())
        throw AppError(NotConnectedText());
    const bool ownTransaction = !Transaction.InTransaction();
    if (ownTransaction)
        Transaction.StartTransaction();
    try {
        TEngineStatement statement(Transaction, StatementText(SelectSQL));
        statement.Execute(Params);
        read(statement);
    } catch (...) {
        if (ownTransaction)
            Transaction.Rollback();
        Close();
        throw;
    }
    if (ownTransaction) {
        try {
            Transaction.Commit();
        } catch (...) {
            Close();
            throw;
        }
    }
}

void TDataSet::Open()
{
    RunSelect([this](TEngineStatement &statement) {
        fieldNames_ = statement.ColumnNames();
        QVariantList values;
        while (statement.Fetch(values)) {
            QStringList row;
            row.reserve(values.size());
            for (const QVariant &value : std::as_const(values))
                row << DatabaseValueText(value);
            rows_ << row;
        }
    });
    active_ = true;
}

QStringList TDataSet::ColumnNames()
{
    QStringList names;
    // The executed statement has its cursor open and describes its columns; no row is fetched.
    RunSelect([&names](TEngineStatement &statement) { names = statement.ColumnNames(); });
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
// (MessageError where the program has words for it).
QStringList RunPrepared(TEngineStatement &statement, const TQuery &Query)
{
    statement.Execute(Query.Params);
    if (Query.ExpectedRows >= 0) {
        const int rows = statement.RowsAffected();
        if (rows != Query.ExpectedRows)
            throw MessageError(QStringLiteral("ChangedElsewhere"),
                               QStringLiteral("Строка изменена или удалена на другом рабочем месте "
                                              "(затронуто строк: %1)").arg(rows));
    }
    QStringList returned;
    for (const QVariant &value : statement.Returned())
        returned << DatabaseValueText(value);
    return returned;
}

// Runs the statement held in Query inside the transaction already started, as RunPrepared.
QStringList RunStatement(TTransaction &transaction, const TQuery &Query)
{
    TEngineStatement statement(transaction, StatementText(Query.SQL));
    return RunPrepared(statement, Query);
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
    if (!transaction.InTransaction())
        transaction.StartTransaction();
    QList<QStringList> returned;
    try {
        for (const TQuery *query : Queries)
            returned << RunStatement(transaction, *query);
    } catch (...) {
        transaction.Rollback();
        throw;
    }
    transaction.Commit(); // a refused commit keeps the texts in the queries, as any failure does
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
    Query.Returned = RunStatement(Query.Transaction, Query);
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
        found = prepared_.insert(text, std::make_shared<TEngineStatement>(transaction_, text));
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
