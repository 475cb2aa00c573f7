/*
 * Turns the grower's texts into typed statement parameters and fills a dataset or query with the
 * SQL text and parameters for each table; only CheckSchema, GetCultureId and CultureExists open
 * anything themselves. Every value passes through Number, Integer, Text, Name, Date or Version.
 * These throw AppError or MessageError while the arguments are still being built, so a refused
 * value leaves the dataset or query as it was. The wide tables take their column names and kinds
 * from the Column lists, which therefore fix the insert order, the columns an update may set and
 * the columns the schema check asks for. Updates and deletes find a row by its key, and also by
 * the row version read with it when one is given.
 */
#include "frame/Statements.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringEncoder>

#include "frame/Elements.h"
#include "platform/AppError.h"
#include "platform/NumText.h"

namespace Sql {
namespace {

// Says how Param turns a column's text into a parameter value; Key and Integer both read a whole
// number.
enum class Kind { Key, Text, Name, Number, Integer, Date };

// One column as the statements name it; width is the character limit that Text and Name check, and
// it stays 0 for the kinds that have none.
struct Column {
    const char *name;
    Kind kind;
    int width = 0;
};

// The element columns from `first` to `last`, in element order.
QList<Column> ElementColumns(int first, int last)
{
    QList<Column> columns;
    // Both ends are included, so ElementColumns(1, kMacroCount) yields kMacroCount columns.
    for (int e = first; e <= last; ++e)
        columns.append({kElements[e].column, Kind::Number});
    return columns;
}

// The same, as a select names them.
QString ElementColumnNames(int first, int last)
{
    QStringList names;
    for (const Column &column : ElementColumns(first, last))
        names << QLatin1String(column.name);
    // The names joined by commas with no blanks, ready to sit inside a select list.
    return names.join(QLatin1Char(','));
}

// The columns of each table but its key, in table order: an insert names them all, an update
// the changed ones; the statements take the names from here.
const QList<Column> kLevelColumns =
    QList<Column>{{"id_culture", Kind::Key}, {"name_level", Kind::Name, kLongNameWidth}}
    + ElementColumns(1, kMacroCount);

// Micro rows hold the elements from kFirstMicro to kElementCount, level and water rows those from
// 1 to kMacroCount, and fertiliser rows all of them.
const QList<Column> kMicroColumns =
    QList<Column>{{"id_culture", Kind::Key}, {"name_micro", Kind::Name, kLongNameWidth}}
    + ElementColumns(kFirstMicro, kElementCount);

const QList<Column> kWaterColumns =
    QList<Column>{{"date_water", Kind::Date}, {"name_water", Kind::Name, kLongNameWidth},
                  {"ec_water", Kind::Number}}
    + ElementColumns(1, kMacroCount);

// Eight own columns from massa to edin come before the elements, so InsertFert's values hold those
// eight texts first and then one text per element.
const QList<Column> kFertColumns =
    QList<Column>{{"name_fert", Kind::Name, kNameWidth}, {"info", Kind::Name, kLongNameWidth},
                  {"massa", Kind::Number}, {"percent", Kind::Number},
                  {"plotnost", Kind::Number}, {"siemens", Kind::Number},
                  {"priority", Kind::Number}, {"price", Kind::Number},
                  {"bak", Kind::Integer}, {"edin", Kind::Integer}}
    + ElementColumns(1, kElementCount);

// A table whose rows the statements below insert, update and delete by key.
struct Table {
    const char *name;
    const char *key;
    // A reference: each Table below must come after the list it names, as the order in this file
    // keeps it.
    const QList<Column> &columns; // every column but the key, in table order
};

const QList<Column> kCehColumns = {{"name_ceh", Kind::Name, kNameWidth}};
const QList<Column> kTeplicColumns = {{"id_ceh", Kind::Key},
                                      {"name_teplic", Kind::Name, kNameWidth}};

// t_culture and t_tepl_cult have no Table; their statements are written out in full below.
const Table kCeh{"t_ceh", "id_ceh", kCehColumns};
const Table kTeplic{"t_teplic", "id_teplic", kTeplicColumns};
const Table kLevel{"t_level", "id_level", kLevelColumns};
const Table kMicro{"t_micro", "id_micro", kMicroColumns};
const Table kWater{"t_water", "id_water", kWaterColumns};
const Table kFert{"t_fert", "id_fert", kFertColumns};

QVariant Param(const Column &column, const QString &text)
{
    // A kind that no case lists would also reach Number, since control then passes the end of the
    // switch.
    switch (column.kind) {
    case Kind::Key:
    case Kind::Integer:
        return Integer(text);
    case Kind::Text:
        return Text(text, column.width);
    case Kind::Name:
        return Name(text, column.width);
    case Kind::Date:
        return Date(text);
    case Kind::Number:
        break;
    }
    return Number(text);
}

void SetSelect(TDataSet &ds, const QStringList &lines, const QVariantList &params = {})
{
    ClearDataSetSQL(ds);
    ds.SelectSQL = lines;
    ds.Params = params;
}

void SetStatement(TQuery &q, const QStringList &lines, const QVariantList &params,
                  int expectedRows = -1)
{
    q.SQL = lines;
    q.Params = params;
    // Updates and deletes of one row by key pass 1; inserts and all other statements keep -1.
    q.ExpectedRows = expectedRows;
}

// A row version as the database gave it: a whole number of up to 15 digits.
QVariant Version(const QString &text)
{
    // Up to 15 digits, which a qlonglong holds without overflow: "0042" gives 42, while "-1", ""
    // and "1.0" are refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (!digits.match(text).hasMatch())
        throw AppError(QStringLiteral("\"%1\" не является версией строки").arg(text));
    return text.toLongLong();
}

// "where <key>=?", and "and rdb$record_version=?" when the row's version is given; the values
// go into `params`.
QString WhereRow(const char *keyColumn, const QString &key, const QString &version,
                 QVariantList &params)
{
    // Appended in the order of their marks, after whatever values the caller already put in
    // params: first the key, then the version. A key that is not a whole number throws from
    // Integer.
    params << Integer(key);
    QString where = QStringLiteral("where %1=?").arg(QLatin1String(keyColumn));
    // With an empty version the row is matched by its key alone, as DeleteCulture uses it.
    if (!version.isEmpty()) {
        params << Version(version);
        where += QStringLiteral(" and rdb$record_version=?");
    }
    return where;
}

// The character (code point) that starts at `i`.
char32_t CharAt(const QString &text, int i)
{
    const QChar c = text.at(i);
    // A pair becomes one code point. A lone surrogate, or a high one at the end, is returned as it
    // is, and ForbiddenInName refuses it as Other_Surrogate.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

// A character no name may hold: a control or format character, a line or paragraph break, or
// one the grower cannot read (a lone surrogate, private use, unassigned).
bool ForbiddenInName(char32_t c)
{
    // Spaces of every kind, including the no-break space, are allowed here; TrimName removes those
    // at the ends.
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// A character as a message names it: between « and » when the grower can see it, else by its
// code (U+200B), since an invisible one between the marks would tell nothing.
QString ShownChar(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    // Spaces other than U+0020, such as the no-break space, and marks that combine with a
    // neighbour are shown by their code. Between the marks they would look like nothing or like a
    // plain blank.
    const bool seen = !ForbiddenInName(c) && category != QChar::Mark_NonSpacing
                      && category != QChar::Mark_Enclosing
                      && (category != QChar::Separator_Space || c == U' ');
    if (!seen)
        return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("«") + QString::fromUcs4(&c, 1) + QStringLiteral("»");
}

// "?,?,...,?" for n parameters.
QString Marks(int n)
{
    QStringList marks;
    // Marks(3) is "?,?,?"; Marks(0) is the empty text.
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// "insert into <table> (<columns>)" / "values(?,...) returning <key>", one text per column.
void SetInsert(TQuery &q, const Table &table, const QStringList &texts)
{
    // The texts must match table.columns one for one and in order; a wrong count is refused before
    // any value is read.
    if (texts.size() != table.columns.size())
        throw AppError(QStringLiteral("Ожидалось значений: %1, передано: %2")
                           .arg(table.columns.size()).arg(texts.size()));
    QStringList names;
    QVariantList params;
    // Each value is converted before SetStatement, so a refused one throws with q left as it was.
    for (int i = 0; i < texts.size(); ++i) {
        names << QLatin1String(table.columns.at(i).name);
        params << Param(table.columns.at(i), texts.at(i));
    }
    SetStatement(q,
                 {QStringLiteral("insert into %1 (%2)")
                      .arg(QLatin1String(table.name), names.join(QLatin1Char(','))),
                  QStringLiteral("values(%1) returning %2")
                      .arg(Marks(params.size()), QLatin1String(table.key))},
                 params);
}

// "update <table> set" / the changed columns / "where <key>=? and rdb$record_version=?": the
// one row as it was read.
void SetUpdate(TQuery &q, const Table &table, const QString &key, const QString &version,
               const TChanges &changes)
{
    if (changes.isEmpty())
        throw AppError(QStringLiteral("Нет изменённых столбцов"));
    QStringList sets;
    QVariantList params;
    for (const auto &change : changes) {
        const Column *found = nullptr;
        for (const Column &column : table.columns) {
            // Matched without regard to case, but the SQL takes the name from the Column list, so
            // the caller's text does not reach the statement. No table's key is in its list, so a
            // key cannot be set.
            if (change.first.compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0) {
                found = &column;
                break;
            }
        }
        if (!found)
            throw AppError(QStringLiteral("Неизвестный столбец: ") + change.first);
        sets << QLatin1String(found->name) + QStringLiteral("=?");
        params << Param(*found, change.second);
    }
    // Checked after the columns, so an unknown column is reported before a missing version.
    if (version.isEmpty())
        throw AppError(QStringLiteral("Нет версии строки ") + key);
    // params now hold the set values in order, then the key, then the version, matching the marks
    // of "a=?,b=? where key=? and rdb$record_version=?".
    const QString where = WhereRow(table.key, key, version, params);
    SetStatement(q,
                 {QStringLiteral("update %1 set").arg(QLatin1String(table.name)),
                  sets.join(QLatin1Char(',')), where},
                 params, 1);
}

// The one row of that key (as it was read, when its version is given).
void SetDelete(TQuery &q, const char *table, const char *keyColumn, const QString &key,
               const QString &version = QString())
{
    QVariantList params;
    const QString where = WhereRow(keyColumn, key, version, params);
    SetStatement(q, {QStringLiteral("delete from %1 ").arg(QLatin1String(table)) + where}, params,
                 1);
}

} // namespace

// --- Parameter values --------------------------------------------------------------------------

QVariant Number(const QString &text)
{
    if (text.isEmpty())
        return QVariant(); // null
    double value = 0.0;
    if (!TryGrowerStrToFloat(text, value))
        throw AppError(QStringLiteral("\"%1\" не является числом").arg(text));
    return value;
}

QVariant Integer(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,10}$"));
    bool ok = false;
    // ok stays false when the pattern fails. When it matches, toInt still refuses values outside
    // int, so "9999999999" is refused though it has ten digits. Unlike Number, Integer also
    // refuses the empty text.
    const int value = digits.match(text).hasMatch() ? text.toInt(&ok) : 0;
    if (!ok)
        throw AppError(QStringLiteral("\"%1\" не является целым числом").arg(text));
    return value;
}

std::optional<MessageError> TextRefusal(const QString &text, int width)
{
    // Refused here, in the program's words: the engine would answer in its own English ones, and
    // the driver might cut or replace what it cannot send.
    QStringEncoder toDatabase("windows-1251");
    // One pass over the whole text comes first; the pass below, one character at a time, runs only
    // when this one fails and serves to name the characters.
    const QByteArray encoded = toDatabase.encode(text); // encoding happens on conversion
    if (toDatabase.hasError()) {
        QStringList unstorable;
        for (int i = 0; i < text.size(); ++i) {
            // A high surrogate that is not the last unit is taken together with the next one, and
            // i then steps over that second unit.
            const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString character = text.mid(i, length);
            QStringEncoder one("windows-1251");
            const QByteArray oneEncoded = one.encode(character);
            const QString shown = ShownChar(CharAt(text, i));
            i += length - 1;
            // Each unstorable character is listed once, in the order it first appears: three of
            // the same sign give one entry.
            if (one.hasError() && !unstorable.contains(shown))
                unstorable << shown;
        }
        return MessageError(QStringLiteral("TextNotStorable"),
                            QStringLiteral("Знаки вне кодировки Windows-1251: ")
                                + unstorable.join(QLatin1Char(' ')),
                            QLatin1Char(' ') + unstorable.join(QStringLiteral(", ")));
    }
    // Width counts UTF-16 units and is checked only once the encoding passes, so a text that is
    // both too long and unstorable is reported as unstorable. 41 units for width 40 gives
    // TextTooLong with " 40".
    if (text.size() > width)
        return MessageError(QStringLiteral("TextTooLong"),
                            QStringLiteral("Текст из %1 знаков для столбца из %2")
                                .arg(text.size()).arg(width),
                            QLatin1Char(' ') + QString::number(width));
    return std::nullopt;
}

QVariant Text(const QString &text, int width)
{
    if (std::optional<MessageError> refusal = TextRefusal(text, width))
        throw *refusal;
    // A null text is sent as the empty text, so the column gets '' rather than null; an empty text
    // that is not null is returned as it is.
    return text.isNull() ? QString(QLatin1String("")) : text; // an empty text, not null
}

int FirstForbiddenNameChar(const QString &name)
{
    // Returns a UTF-16 index; for a character outside the BMP this is the index of its first unit,
    // and the second unit is skipped.
    for (int i = 0; i < name.size(); ++i) {
        const char32_t c = CharAt(name, i);
        if (ForbiddenInName(c))
            return i;
        if (QChar::requiresSurrogates(c))
            ++i;
    }
    return -1;
}

QString TrimName(const QString &name)
{
    // Only the Separator_Space category counts, so no-break spaces are trimmed but tabs and line
    // breaks are not. "  a b  " gives "a b", and a text made only of blanks gives the empty text.
    auto blank = [](QChar c) { return c.category() == QChar::Separator_Space; };
    int first = 0;
    int end = int(name.size());
    while (first < end && blank(name.at(first)))
        ++first;
    while (end > first && blank(name.at(end - 1)))
        --end;
    return name.mid(first, end - first);
}

std::optional<MessageError> NameRefusal(const QString &name, int width)
{
    const int at = FirstForbiddenNameChar(name);
    // Forbidden characters are checked first, and only the first one found is named. A name
    // without any then meets the same encoding and width checks as any text.
    if (at < 0)
        return TextRefusal(name, width);
    const QString shown = ShownChar(CharAt(name, at));
    return MessageError(QStringLiteral("NameCharNotAllowed"),
                        QStringLiteral("Недопустимый в названии знак ") + shown,
                        QLatin1Char(' ') + shown);
}

QVariant Name(const QString &name, int width)
{
    if (std::optional<MessageError> refusal = NameRefusal(name, width))
        throw *refusal;
    // Returns the value as Text gives it, so a null name is stored as the empty text.
    return Text(name, width);
}

QString NameKey(const QString &name)
{
    int end = int(name.size());
    // Only U+0020 at the end is dropped: "ab " and "ab" share a key, " ab" does not, and letter
    // case counts.
    while (end > 0 && name.at(end - 1) == QLatin1Char(' '))
        --end;
    return name.left(end);
}

bool SameName(const QString &a, const QString &b)
{
    return NameKey(a) == NameKey(b);
}

QVariant Date(const QString &text)
{
    if (text.isEmpty())
        return QVariant(); // null
    // Any day that exists is accepted in the format RecordDateText reads; the empty text gives
    // null instead of being refused.
    const QDate date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    if (!date.isValid())
        throw AppError(QStringLiteral("\"%1\" не является датой").arg(text));
    return date;
}

// --- t_ceh -------------------------------------------------------------------------------------

void SelectCehNames(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("select name_ceh from t_ceh order by name_ceh")});
}

void SelectCehRows(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("select id_ceh,name_ceh,rdb$record_version from t_ceh "
                                  "order by name_ceh")});
}

void InsertCeh(TQuery &q, const QString &name)
{
    SetStatement(q, {QStringLiteral("insert into t_ceh (name_ceh) values(?) returning id_ceh")},
                 {Name(name, kNameWidth)});
}

void UpdateCeh(TQuery &q, const QString &key, const QString &version, const QString &name)
{
    SetUpdate(q, kCeh, key, version, {{QStringLiteral("name_ceh"), name}});
}

void DeleteCeh(TQuery &q, const QString &key, const QString &version)
{
    SetDelete(q, "t_ceh", "id_ceh", key, version);
}

void SelectCehId(TDataSet &ds, const QString &name)
{
    SetSelect(ds, {QStringLiteral("select id_ceh from t_ceh where name_ceh=?")},
              {Text(name, kNameWidth)});
}

void SelectCehDependents(TDataSet &ds, const QString &key)
{
    // Converted once and bound four times, once for each mark, in the order the marks appear.
    const QVariant ceh = Integer(key);
    // One row of three counts, selected from rdb$database: the greenhouses of the ceh, the culture
    // links of those greenhouses, and the archive records that name the ceh or one of its
    // greenhouses.
    SetSelect(ds,
              {QStringLiteral("select (select count(*) from t_teplic where id_ceh=?),"),
               QStringLiteral("(select count(*) from t_tepl_cult where id_teplic in"),
               QStringLiteral("  (select id_teplic from t_teplic where id_ceh=?)),"),
               QStringLiteral("(select count(*) from t_arch where id_ceh=? or id_teplic in"),
               QStringLiteral("  (select id_teplic from t_teplic where id_ceh=?))"),
               QStringLiteral("from rdb$database")},
              {ceh, ceh, ceh, ceh});
}

// --- t_teplic ----------------------------------------------------------------------------------

void SelectTeplicNames(TDataSet &ds, const QString &cehName)
{
    // The ceh is found by its name, so the list holds the greenhouses of the ceh with exactly that
    // name.
    SetSelect(ds,
              {QStringLiteral("select name_teplic from t_teplic"),
               QStringLiteral("where id_ceh=(select id_ceh from t_ceh where name_ceh=?)")},
              {Text(cehName, kNameWidth)});
}

void SelectTeplicRows(TDataSet &ds, const QString &cehKey)
{
    SetSelect(ds,
              {QStringLiteral("select id_teplic,name_teplic,rdb$record_version from t_teplic"),
               QStringLiteral("where id_ceh=? order by name_teplic")},
              {Integer(cehKey)});
}

void InsertTeplic(TQuery &q, const QString &cehKey, const QString &name)
{
    SetStatement(q,
                 {QStringLiteral("insert into t_teplic (id_ceh,name_teplic) values(?,?) "
                                 "returning id_teplic")},
                 {Integer(cehKey), Name(name, kNameWidth)});
}

void UpdateTeplic(TQuery &q, const QString &key, const QString &version, const QString &name)
{
    SetUpdate(q, kTeplic, key, version, {{QStringLiteral("name_teplic"), name}});
}

void DeleteTeplic(TQuery &q, const QString &key, const QString &version)
{
    SetDelete(q, "t_teplic", "id_teplic", key, version);
}

void SelectTeplicId(TDataSet &ds, const QString &name, const QString &cehKey)
{
    SetSelect(ds,
              {QStringLiteral("select id_teplic from t_teplic where"),
               QStringLiteral("name_teplic=? and id_ceh=?")},
              {Text(name, kNameWidth), Integer(cehKey)});
}

void SelectTeplicDependents(TDataSet &ds, const QString &key)
{
    const QVariant teplic = Integer(key);
    // The leading 0 stands where the ceh's greenhouse count stands, so both selects give three
    // columns in the same order.
    SetSelect(ds,
              {QStringLiteral("select 0,"),
               QStringLiteral("(select count(*) from t_tepl_cult where id_teplic=?),"),
               QStringLiteral("(select count(*) from t_arch where id_teplic=?)"),
               QStringLiteral("from rdb$database")},
              {teplic, teplic});
}

// --- t_culture ---------------------------------------------------------------------------------

QStringList CultureListSQL()
{
    // TProgramDatabase sets these lines directly as ds_culture's SelectSQL, without SetSelect;
    // they take no parameters.
    return {QStringLiteral("SELECT"), QStringLiteral("    NAME_CULTURE,ID_CULTURE"),
            QStringLiteral("FROM"), QStringLiteral("    T_CULTURE"),
            QStringLiteral("ORDER BY NAME_CULTURE ")};
}

void SelectCultureId(TDataSet &ds, const QString &name)
{
    SetSelect(ds,
              {QStringLiteral("select id_culture from t_culture"),
               QStringLiteral("where name_culture=?")},
              {Text(name, kNameWidth)});
}

void SelectCultureNames(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("SELECT NAME_CULTURE FROM T_CULTURE ORDER BY NAME_CULTURE")});
}

void SelectCultureRows(TDataSet &ds)
{
    SetSelect(ds,
              {QStringLiteral("select name_culture,id_culture from t_culture order by name_culture")});
}

void InsertCulture(TQuery &q, const QString &name)
{
    SetStatement(q,
                 {QStringLiteral("insert into t_culture (name_culture) values(?) "
                                 "returning id_culture")},
                 {Name(name, kNameWidth)});
}

void DeleteCulture(TQuery &q, const QString &key)
{
    // No version here, so a culture row is deleted by its key alone.
    SetDelete(q, "t_culture", "id_culture", key);
}

void SelectCultureDependents(TDataSet &ds, const QString &key)
{
    const QVariant culture = Integer(key);
    SetSelect(ds,
              {QStringLiteral("select (select count(*) from t_level where id_culture=?),"),
               QStringLiteral("(select count(*) from t_micro where id_culture=?),"),
               QStringLiteral("(select count(*) from t_tepl_cult where id_culture=?),"),
               QStringLiteral("(select count(*) from t_arch where id_culture=?)"),
               QStringLiteral("from rdb$database")},
              {culture, culture, culture, culture});
}

// --- t_tepl_cult -------------------------------------------------------------------------------

void SelectTeplicCultureNames(TDataSet &ds, const QString &cehName, const QString &teplicName)
{
    // The culture key is selected twice, once from each table.
    SetSelect(ds,
              {QStringLiteral("select t_culture.name_culture, t_culture.id_culture, "),
               QStringLiteral("t_tepl_cult.id_culture from t_culture inner join "),
               QStringLiteral("t_tepl_cult on t_culture.id_culture=t_tepl_cult.id_culture "),
               QStringLiteral("where t_tepl_cult.id_teplic=(select id_teplic from t_teplic "),
               QStringLiteral("where id_ceh=(select id_ceh from t_ceh where name_ceh=?) "),
               QStringLiteral("and name_teplic=?)")},
              {Text(cehName, kNameWidth), Text(teplicName, kNameWidth)});
}

void SelectTeplicCultureRows(TDataSet &ds, const QString &teplicKey)
{
    // select * over the join returns the columns of both tables, so id_culture appears twice.
    SetSelect(ds,
              {QStringLiteral("select * from t_culture inner join"),
               QStringLiteral("t_tepl_cult on t_culture.id_culture="),
               QStringLiteral("t_tepl_cult.id_culture"),
               QStringLiteral("where t_tepl_cult.id_teplic=?"),
               QStringLiteral("order by name_culture")},
              {Integer(teplicKey)});
}

void InsertTeplicCulture(TQuery &q, const QString &teplicKey, const QString &cultureKey)
{
    SetStatement(q, {QStringLiteral("insert into t_tepl_cult (id_teplic,id_culture) values(?,?)")},
                 {Integer(teplicKey), Integer(cultureKey)});
}

void DeleteTeplicCulture(TQuery &q, const QString &teplicKey, const QString &cultureKey)
{
    // The link row has no key of its own; it is found by both keys.
    SetStatement(q,
                 {QStringLiteral("delete from t_tepl_cult where id_teplic=? and id_culture = ?")},
                 {Integer(teplicKey), Integer(cultureKey)});
}

// --- t_fert ------------------------------------------------------------------------------------

void SelectFertList(TDataSet &ds)
{
    // Sorted by hco3 first and then by name. Only SelectFertEditRows also reads the row version,
    // which UpdateFert and DeleteFert need.
    SetSelect(ds, {QStringLiteral("select id_fert,name_fert,hco3 from t_fert order by hco3,name_fert")});
}

void SelectFertRows(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("select * from t_fert order by hco3,name_fert")});
}

void SelectFertEditRows(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("select t_fert.*,t_fert.rdb$record_version from t_fert "
                                  "order by hco3,name_fert")});
}

void InsertFert(TQuery &q, const QString &shortName, const QString &fullName,
                const QStringList &values)
{
    // The two names come first, then the texts in kFertColumns order from massa on; if the total
    // differs from the list's size, SetInsert throws.
    SetInsert(q, kFert, QStringList{shortName, fullName} + values);
}

void UpdateFert(TQuery &q, const QString &key, const QString &version, const TChanges &changes)
{
    SetUpdate(q, kFert, key, version, changes);
}

void DeleteFert(TQuery &q, const QString &key, const QString &version)
{
    SetDelete(q, "t_fert", "id_fert", key, version);
}

// --- t_level, t_micro --------------------------------------------------------------------------

void SelectLevelRows(TDataSet &ds)
{
    // The element columns sit between name_level and id_culture, so their positions depend on
    // kMacroCount; the row version comes last.
    SetSelect(ds,
              {QStringLiteral("select id_level,name_culture,name_level,")
                   + ElementColumnNames(1, kMacroCount)
                   + QStringLiteral(",t_level.id_culture,t_level.rdb$record_version"),
               QStringLiteral("from t_level inner join t_culture"),
               QStringLiteral("on t_level.id_culture = t_culture.id_culture order by id_level")});
}

void SelectLevelColumns(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("SELECT * FROM T_LEVEL")});
}

void InsertLevel(TQuery &q, const QString &cultureKey, const QString &name,
                 const QStringList &values)
{
    // cultureKey and name come first, then kMacroCount element texts.
    SetInsert(q, kLevel, QStringList{cultureKey, name} + values);
}

void UpdateLevel(TQuery &q, const QString &key, const QString &version, const TChanges &changes)
{
    SetUpdate(q, kLevel, key, version, changes);
}

void DeleteLevel(TQuery &q, const QString &key, const QString &version)
{
    SetDelete(q, "t_level", "id_level", key, version);
}

void SelectMicroRows(TDataSet &ds)
{
    SetSelect(ds,
              {QStringLiteral("select id_micro,name_culture,name_micro,")
                   + ElementColumnNames(kFirstMicro, kElementCount)
                   + QStringLiteral(",t_micro.id_culture,t_micro.rdb$record_version"),
               QStringLiteral("from t_micro inner join t_culture"),
               QStringLiteral("on t_micro.id_culture = t_culture.id_culture order by id_micro")});
}

void SelectMicroColumns(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("SELECT * FROM T_MICRO")});
}

void InsertMicro(TQuery &q, const QString &cultureKey, const QString &name,
                 const QStringList &values)
{
    // cultureKey and name come first, then one text for each element from kFirstMicro to
    // kElementCount.
    SetInsert(q, kMicro, QStringList{cultureKey, name} + values);
}

void UpdateMicro(TQuery &q, const QString &key, const QString &version, const TChanges &changes)
{
    SetUpdate(q, kMicro, key, version, changes);
}

void DeleteMicro(TQuery &q, const QString &key, const QString &version)
{
    SetDelete(q, "t_micro", "id_micro", key, version);
}

// --- t_water -----------------------------------------------------------------------------------

void SelectWaterRows(TDataSet &ds)
{
    // Ordered by date, and by key among rows of the same date.
    SetSelect(ds, {QStringLiteral("select t_water.*,t_water.rdb$record_version from t_water "
                                  "order by date_water,id_water")});
}

void SelectWaterColumns(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("SELECT * FROM T_WATER")});
}

void InsertWater(TQuery &q, const QString &date, const QString &name, const QString &ec,
                 const QStringList &values)
{
    // date is read as d.M.yyyy, or null when empty; ec and the element texts are read as numbers.
    SetInsert(q, kWater, QStringList{date, name, ec} + values);
}

void UpdateWater(TQuery &q, const QString &key, const QString &version, const TChanges &changes)
{
    SetUpdate(q, kWater, key, version, changes);
}

void DeleteWater(TQuery &q, const QString &key, const QString &version)
{
    SetDelete(q, "t_water", "id_water", key, version);
}

// --- t_arch ------------------------------------------------------------------------------------

const QStringList &ArchOrders()
{
    // Five orders for the archive list; each names the other fields after its first, so rows equal
    // in the first field still come in a fixed order.
    static const QStringList orders = {
        QStringLiteral("name_ceh,name_teplic,name_culture,name_arch,date_arch"),
        QStringLiteral("name_arch,name_ceh,name_teplic,name_culture,date_arch"),
        QStringLiteral("name_teplic,name_ceh,name_culture,name_arch,date_arch"),
        QStringLiteral("name_culture,name_ceh,name_teplic,name_arch,date_arch"),
        QStringLiteral("date_arch,name_ceh,name_teplic,name_culture,name_arch")};
    return orders;
}

void SelectArchId(TDataSet &ds, const QString &name)
{
    // Text, not Name: looking up or deleting by name checks only encoding and width, while
    // InsertArch also refuses forbidden characters.
    SetSelect(ds,
              {QStringLiteral("select id_arch from t_arch where"), QStringLiteral("name_arch=?")},
              {Text(name, kArchNameWidth)});
}

void DeleteArchByName(TQuery &q, const QString &name)
{
    SetStatement(q, {QStringLiteral("delete from t_arch where name_arch=?")},
                 {Text(name, kArchNameWidth)});
}

void InsertArch(TQuery &q, const TArchRecord &r)
{
    // Eighteen values, in the order the column list below names them; Marks takes its count from
    // params, so the marks follow the values.
    const QVariantList params = {
        Name(r.name, kArchNameWidth), Integer(r.cehKey), Integer(r.teplicKey),
        Integer(r.cultureKey), Date(r.date), Text(r.slevel, kCellListWidth),
        Text(r.swater, kCellListWidth), Text(r.smicro, kCellListWidth), Number(r.ec),
        Number(r.price), Text(r.bakA, kTankListWidth), Text(r.bakB, kTankListWidth),
        Integer(r.bak), Integer(r.razb), Number(r.mistake), Text(r.kislotaProc, kAcidTextWidth),
        Text(r.kislotaKol, kAcidTextWidth), Number(r.ph)};
    SetStatement(q,
                 {QStringLiteral("insert into t_arch (name_arch,id_ceh,id_teplic,id_culture,"),
                  QStringLiteral("date_arch,slevel,swater,smicro,ec,price,bak_a,bak_b,bak,razb,"
                                 "mistake,kislota_proc,kislota_kol,ph)"),
                  QStringLiteral("values(%1) returning id_arch").arg(Marks(params.size()))},
                 params);
}

void DeleteArch(TQuery &q, const QString &key)
{
    SetStatement(q, {QStringLiteral("delete from t_arch where id_arch=?")}, {Integer(key)});
}

void SelectArchByName(TDataSet &ds)
{
    // Read in storage order and sorted: walking the name index instead would read a data page
    // for every row, many times over once the archive outgrows the engine's page cache.
    SetSelect(ds, {QStringLiteral("select id_arch,name_arch,id_ceh,id_teplic,id_culture,date_arch"),
                   QStringLiteral("from t_arch plan sort (t_arch natural) order by name_arch")});
}

void SelectArchPlaces(TDataSet &ds)
{
    // Ceh, greenhouse and culture rows in one result, told apart by the first column (1, 2, 3).
    // dense_rank gives equal names the same rank and leaves no gaps: names a, a, b rank 1, 1, 2.
    SetSelect(ds, {QStringLiteral("select 1,id_ceh,name_ceh,dense_rank() over (order by name_ceh) "
                                  "from t_ceh"),
                   QStringLiteral("union all select 2,id_teplic,name_teplic,dense_rank() over "
                                  "(order by name_teplic) from t_teplic"),
                   QStringLiteral("union all select 3,id_culture,name_culture,dense_rank() over "
                                  "(order by name_culture) from t_culture")});
}

void SelectArchRow(TDataSet &ds, const QString &key)
{
    // The where clause joins as inner joins, so an archive record whose ceh, greenhouse or culture
    // row is gone gives no row.
    SetSelect(ds,
              {QStringLiteral("select id_arch,name_arch,name_ceh,name_teplic,name_culture,"),
               QStringLiteral("date_arch,t_arch.slevel,t_arch.swater,t_arch.smicro,"),
               QStringLiteral("ec,price,bak_a,bak_b,bak,razb,mistake,kislota_proc,kislota_kol,ph,"),
               QStringLiteral("t_arch.id_ceh,t_arch.id_teplic,t_arch.id_culture"),
               QStringLiteral("from t_arch,t_ceh,t_teplic,t_culture"),
               QStringLiteral("where t_arch.id_ceh=t_ceh.id_ceh"),
               QStringLiteral("and t_arch.id_teplic=t_teplic.id_teplic"),
               QStringLiteral("and t_arch.id_culture=t_culture.id_culture"),
               QStringLiteral("and t_arch.id_arch=?")},
              {Integer(key)});
}

// --- The main window's selection lists --------------------------------------------------------

void SelectCehList(TDataSet &ds)
{
    // Equal names are ordered by key, so the list order is fixed.
    SetSelect(ds, {QStringLiteral("select id_ceh,name_ceh from t_ceh order by name_ceh,id_ceh")});
}

void SelectTeplicList(TDataSet &ds, const QString &cehKey)
{
    // In the order the greenhouses were added.
    SetSelect(ds,
              {QStringLiteral("select id_teplic,name_teplic from t_teplic"),
               QStringLiteral("where id_ceh=? order by id_teplic")},
              {Integer(cehKey)});
}

void SelectCultureList(TDataSet &ds, const QString &teplicKey)
{
    // The cultures of one greenhouse, in order of culture key.
    SetSelect(ds,
              {QStringLiteral("select t_culture.id_culture,t_culture.name_culture"),
               QStringLiteral("from t_culture inner join t_tepl_cult"),
               QStringLiteral("on t_culture.id_culture=t_tepl_cult.id_culture"),
               QStringLiteral("where t_tepl_cult.id_teplic=? order by t_culture.id_culture")},
              {Integer(teplicKey)});
}

void SelectCehKey(TDataSet &ds, const QString &key)
{
    SetSelect(ds, {QStringLiteral("select id_ceh from t_ceh where id_ceh=?")}, {Integer(key)});
}

void SelectTeplicKey(TDataSet &ds, const QString &key, const QString &cehKey)
{
    // Found only when the greenhouse belongs to that ceh.
    SetSelect(ds, {QStringLiteral("select id_teplic from t_teplic where id_teplic=? and id_ceh=?")},
              {Integer(key), Integer(cehKey)});
}

void SelectCultureKey(TDataSet &ds, const QString &key)
{
    SetSelect(ds, {QStringLiteral("select id_culture from t_culture where id_culture=?")},
              {Integer(key)});
}

// --- The database as a whole --------------------------------------------------------------------

void CheckSchema(TDataSet &ds)
{
    // Five tables are listed by hand, kCeh's and kTeplic's among them. The four element tables are
    // added below from their key and Column lists, so the check asks for exactly the columns their
    // inserts and updates name.
    QList<QPair<QString, QStringList>> tables = {
        {QStringLiteral("t_ceh"), {QStringLiteral("id_ceh"), QStringLiteral("name_ceh")}},
        {QStringLiteral("t_teplic"),
         {QStringLiteral("id_teplic"), QStringLiteral("id_ceh"), QStringLiteral("name_teplic")}},
        {QStringLiteral("t_culture"), {QStringLiteral("id_culture"), QStringLiteral("name_culture")}},
        {QStringLiteral("t_tepl_cult"), {QStringLiteral("id_teplic"), QStringLiteral("id_culture")}},
        {QStringLiteral("t_arch"),
         QStringLiteral("id_arch,name_arch,id_ceh,id_teplic,id_culture,date_arch,slevel,swater,"
                        "smicro,ec,price,bak_a,bak_b,bak,razb,mistake,kislota_proc,kislota_kol,ph")
             .split(QLatin1Char(','))}};
    for (const Table *table : {&kFert, &kLevel, &kMicro, &kWater}) {
        QStringList columns{QLatin1String(table->key)};
        for (const Column &column : table->columns)
            columns << QLatin1String(column.name);
        tables.append({QLatin1String(table->name), columns});
    }
    // "first 0" asks for no row, and the engine then reads none; a condition that is never true
    // ("where 1=0") would still be tried on every row of the table, at every connection.
    for (const auto &[table, columns] : std::as_const(tables)) {
        // Every listed column is named, so a missing table or column makes Open fail.
        SetSelect(ds, {QStringLiteral("select first 0 %1 from %2")
                           .arg(columns.join(QLatin1Char(',')), table)});
        try {
            ds.Open();
        } catch (const MessageError &) {
            throw; // the connection was lost meanwhile: told as such
        } catch (const AppError &e) {
            // Any other failure is reported as an unreadable database, carrying the engine's
            // message and the database name.
            throw MessageError(QStringLiteral("UnreadableDataBase"), e.message(),
                               QLatin1Char(' ') + ds.Transaction.DefaultDatabase.DBName());
        }
        ds.Close();
    }
    // Reached only when every table has opened.
    ClearDataSetSQL(ds);
}

} // namespace Sql

QString GetCultureId(TDataSet &ds, const QString &Name)
{
    Sql::SelectCultureId(ds, Name);
    ds.Open();
    // Zero rows, or more than one, give the empty text, so a name that is not unique yields no
    // key.
    const QString key = ds.RecordCount() == 1 ? ds.Value(0, 0) : QString();
    ds.Close();
    return key;
}

bool CultureExists(TDataSet &ds, const QString &key)
{
    // Checked here because Integer would throw on the empty key.
    if (key.isEmpty())
        return false;
    Sql::SelectCultureKey(ds, key);
    ds.Open();
    const bool there = ds.RecordCount() > 0;
    ds.Close();
    return there;
}
