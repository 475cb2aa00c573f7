#include "frame/Statements.h"

#include <QDate>
#include <QRegularExpression>

#include "frame/AppError.h"
#include "frame/NumText.h"

namespace Sql {
namespace {

enum class Kind { Key, Text, Number, Integer, Date };

struct Column {
    const char *name;
    Kind kind;
    int width = 0;
};

// The columns of each table but its key, in table order: an insert names them all, an update
// the changed ones; the statements take the names from here.
const QList<Column> kLevelColumns = {
    {"id_culture", Kind::Key}, {"name_level", Kind::Text, kLongNameWidth},
    {"HCO3", Kind::Number}, {"NO3", Kind::Number}, {"P", Kind::Number}, {"S", Kind::Number},
    {"NH4", Kind::Number}, {"K", Kind::Number}, {"CA", Kind::Number}, {"MG", Kind::Number}};

const QList<Column> kMicroColumns = {
    {"id_culture", Kind::Key}, {"name_micro", Kind::Text, kLongNameWidth},
    {"FE", Kind::Number}, {"MN", Kind::Number}, {"ZN", Kind::Number},
    {"B", Kind::Number}, {"CU", Kind::Number}, {"MO", Kind::Number}};

const QList<Column> kWaterColumns = {
    {"date_water", Kind::Date}, {"name_water", Kind::Text, kLongNameWidth},
    {"ec_water", Kind::Number},
    {"HCO3", Kind::Number}, {"NO3", Kind::Number}, {"P", Kind::Number}, {"S", Kind::Number},
    {"NH4", Kind::Number}, {"K", Kind::Number}, {"CA", Kind::Number}, {"MG", Kind::Number}};

const QList<Column> kFertColumns = {
    {"name_fert", Kind::Text, kNameWidth}, {"info", Kind::Text, kLongNameWidth},
    {"massa", Kind::Number}, {"percent", Kind::Number}, {"plotnost", Kind::Number},
    {"siemens", Kind::Number}, {"priority", Kind::Number}, {"price", Kind::Number},
    {"bak", Kind::Integer}, {"edin", Kind::Integer},
    {"hco3", Kind::Number}, {"no3", Kind::Number}, {"p", Kind::Number}, {"s", Kind::Number},
    {"nh4", Kind::Number}, {"k", Kind::Number}, {"ca", Kind::Number}, {"mg", Kind::Number},
    {"fe", Kind::Number}, {"mn", Kind::Number}, {"zn", Kind::Number}, {"b", Kind::Number},
    {"cu", Kind::Number}, {"mo", Kind::Number}};

// A table whose rows the statements below insert, update and delete by key.
struct Table {
    const char *name;
    const char *key;
    const QList<Column> &columns; // every column but the key, in table order
};

const Table kLevel{"t_level", "id_level", kLevelColumns};
const Table kMicro{"t_micro", "id_micro", kMicroColumns};
const Table kWater{"t_water", "id_water", kWaterColumns};
const Table kFert{"t_fert", "id_fert", kFertColumns};

QVariant Param(const Column &column, const QString &text)
{
    switch (column.kind) {
    case Kind::Key:
    case Kind::Integer:
        return Integer(text);
    case Kind::Text:
        return Text(text, column.width);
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

void SetStatement(TQuery &q, const QStringList &lines, const QVariantList &params)
{
    q.SQL = lines;
    q.Params = params;
}

// "?,?,...,?" for n parameters.
QString Marks(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// "insert into <table> (<columns>)" / "values(?,...) returning <key>", one text per column.
void SetInsert(TQuery &q, const Table &table, const QStringList &texts)
{
    if (texts.size() != table.columns.size())
        throw AppError(QStringLiteral("Ожидалось значений: %1, передано: %2")
                           .arg(table.columns.size()).arg(texts.size()));
    QStringList names;
    QVariantList params;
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

// "update <table> set" / the changed columns / "where <keyColumn>=?".
void SetUpdate(TQuery &q, const Table &table, const QString &key, const TChanges &changes)
{
    if (changes.isEmpty())
        throw AppError(QStringLiteral("Нет изменённых столбцов"));
    QStringList sets;
    QVariantList params;
    for (const auto &change : changes) {
        const Column *found = nullptr;
        for (const Column &column : table.columns) {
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
    params << Integer(key);
    SetStatement(q,
                 {QStringLiteral("update %1 set").arg(QLatin1String(table.name)),
                  sets.join(QLatin1Char(',')),
                  QStringLiteral("where %1=?").arg(QLatin1String(table.key))},
                 params);
}

void SetDelete(TQuery &q, const char *table, const char *keyColumn, const QString &key)
{
    SetStatement(q,
                 {QStringLiteral("delete from %1 where %2=?")
                      .arg(QLatin1String(table), QLatin1String(keyColumn))},
                 {Integer(key)});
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
    const int value = digits.match(text).hasMatch() ? text.toInt(&ok) : 0;
    if (!ok)
        throw AppError(QStringLiteral("\"%1\" не является целым числом").arg(text));
    return value;
}

QVariant Text(const QString &text, int width)
{
    // The driver would cut a longer text silently; the database refuses it in its own words.
    if (text.size() > width)
        throw AppError(QStringLiteral("arithmetic exception, numeric overflow, or string "
                                      "truncation - string right truncation - expected length "
                                      "%1, actual %2").arg(width).arg(text.size()));
    return text.isNull() ? QString(QLatin1String("")) : text; // an empty text, not null
}

QVariant Date(const QString &text)
{
    if (text.isEmpty())
        return QVariant(); // null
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
    SetSelect(ds, {QStringLiteral("select * from t_ceh order by name_ceh")});
}

void InsertCeh(TQuery &q, const QString &name)
{
    SetStatement(q, {QStringLiteral("insert into t_ceh (name_ceh) values(?) returning id_ceh")},
                 {Text(name, kNameWidth)});
}

void UpdateCeh(TQuery &q, const QString &key, const QString &name)
{
    SetStatement(q, {QStringLiteral("update t_ceh set name_ceh=? where id_ceh=?")},
                 {Text(name, kNameWidth), Integer(key)});
}

void DeleteCeh(TQuery &q, const QString &key)
{
    SetDelete(q, "t_ceh", "id_ceh", key);
}

void SelectCehId(TDataSet &ds, const QString &name)
{
    SetSelect(ds, {QStringLiteral("select id_ceh from t_ceh where name_ceh=?")},
              {Text(name, kNameWidth)});
}

// --- t_teplic ----------------------------------------------------------------------------------

void SelectTeplicNames(TDataSet &ds, const QString &cehName)
{
    SetSelect(ds,
              {QStringLiteral("select name_teplic from t_teplic"),
               QStringLiteral("where id_ceh=(select id_ceh from t_ceh where name_ceh=?)")},
              {Text(cehName, kNameWidth)});
}

void SelectTeplicRows(TDataSet &ds, const QString &cehKey)
{
    SetSelect(ds,
              {QStringLiteral("select id_teplic,name_teplic from t_teplic"),
               QStringLiteral("where id_ceh=? order by name_teplic")},
              {Integer(cehKey)});
}

void InsertTeplic(TQuery &q, const QString &cehKey, const QString &name)
{
    SetStatement(q,
                 {QStringLiteral("insert into t_teplic (id_ceh,name_teplic) values(?,?) "
                                 "returning id_teplic")},
                 {Integer(cehKey), Text(name, kNameWidth)});
}

void UpdateTeplic(TQuery &q, const QString &key, const QString &name)
{
    SetStatement(q, {QStringLiteral("update t_teplic set name_teplic=? where id_teplic=?")},
                 {Text(name, kNameWidth), Integer(key)});
}

void DeleteTeplic(TQuery &q, const QString &key)
{
    SetDelete(q, "t_teplic", "id_teplic", key);
}

void SelectTeplicId(TDataSet &ds, const QString &name, const QString &cehKey)
{
    SetSelect(ds,
              {QStringLiteral("select id_teplic from t_teplic where"),
               QStringLiteral("name_teplic=? and id_ceh=?")},
              {Text(name, kNameWidth), Integer(cehKey)});
}

// --- t_culture ---------------------------------------------------------------------------------

QStringList CultureListSQL()
{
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
                 {Text(name, kNameWidth)});
}

void DeleteCulture(TQuery &q, const QString &key)
{
    SetDelete(q, "t_culture", "id_culture", key);
}

// --- t_tepl_cult -------------------------------------------------------------------------------

void SelectTeplicCultureNames(TDataSet &ds, const QString &cehName, const QString &teplicName)
{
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
    SetStatement(q,
                 {QStringLiteral("delete from t_tepl_cult where id_teplic=? and id_culture = ?")},
                 {Integer(teplicKey), Integer(cultureKey)});
}

// --- t_fert ------------------------------------------------------------------------------------

void SelectFertList(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("select id_fert,name_fert,hco3 from t_fert order by hco3,name_fert")});
}

void SelectFertRows(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("select * from t_fert order by hco3,name_fert")});
}

void InsertFert(TQuery &q, const QString &shortName, const QString &fullName,
                const QStringList &values)
{
    SetInsert(q, kFert, QStringList{shortName, fullName} + values);
}

void UpdateFert(TQuery &q, const QString &key, const TChanges &changes)
{
    SetUpdate(q, kFert, key, changes);
}

void DeleteFert(TQuery &q, const QString &key)
{
    SetDelete(q, "t_fert", "id_fert", key);
}

// --- t_level, t_micro --------------------------------------------------------------------------

void SelectLevelRows(TDataSet &ds)
{
    SetSelect(ds,
              {QStringLiteral("select id_level,name_culture,name_level,HCO3,NO3,P,S,NH4,K,CA,MG"),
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
    SetInsert(q, kLevel, QStringList{cultureKey, name} + values);
}

void UpdateLevel(TQuery &q, const QString &key, const TChanges &changes)
{
    SetUpdate(q, kLevel, key, changes);
}

void DeleteLevel(TQuery &q, const QString &key)
{
    SetDelete(q, "t_level", "id_level", key);
}

void SelectMicroRows(TDataSet &ds)
{
    SetSelect(ds,
              {QStringLiteral("select id_micro,name_culture,name_micro,FE,MN,ZN,B,CU,MO"),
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
    SetInsert(q, kMicro, QStringList{cultureKey, name} + values);
}

void UpdateMicro(TQuery &q, const QString &key, const TChanges &changes)
{
    SetUpdate(q, kMicro, key, changes);
}

void DeleteMicro(TQuery &q, const QString &key)
{
    SetDelete(q, "t_micro", "id_micro", key);
}

// --- t_water -----------------------------------------------------------------------------------

void SelectWaterRows(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("select * from t_water order by date_water,id_water")});
}

void SelectWaterColumns(TDataSet &ds)
{
    SetSelect(ds, {QStringLiteral("SELECT * FROM T_WATER")});
}

void InsertWater(TQuery &q, const QString &date, const QString &name, const QString &ec,
                 const QStringList &values)
{
    SetInsert(q, kWater, QStringList{date, name, ec} + values);
}

void UpdateWater(TQuery &q, const QString &key, const TChanges &changes)
{
    SetUpdate(q, kWater, key, changes);
}

void DeleteWater(TQuery &q, const QString &key)
{
    SetDelete(q, "t_water", "id_water", key);
}

// --- t_arch ------------------------------------------------------------------------------------

const QStringList &ArchOrders()
{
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
    const QVariantList params = {
        Text(r.name, kArchNameWidth), Integer(r.cehKey), Integer(r.teplicKey),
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
    SetDelete(q, "t_arch", "id_arch", key);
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
    SetSelect(ds, {QStringLiteral("select 1,id_ceh,name_ceh,dense_rank() over (order by name_ceh) "
                                  "from t_ceh"),
                   QStringLiteral("union all select 2,id_teplic,name_teplic,dense_rank() over "
                                  "(order by name_teplic) from t_teplic"),
                   QStringLiteral("union all select 3,id_culture,name_culture,dense_rank() over "
                                  "(order by name_culture) from t_culture")});
}

void SelectArchRow(TDataSet &ds, const QString &key)
{
    SetSelect(ds,
              {QStringLiteral("select id_arch,name_arch,name_ceh,name_teplic,name_culture,"),
               QStringLiteral("date_arch,t_arch.slevel,t_arch.swater,t_arch.smicro,"),
               QStringLiteral("ec,price,bak_a,bak_b,bak,razb,mistake,kislota_proc,kislota_kol,ph"),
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
    SetSelect(ds, {QStringLiteral("select id_teplic from t_teplic where id_teplic=? and id_ceh=?")},
              {Integer(key), Integer(cehKey)});
}

void SelectCultureKey(TDataSet &ds, const QString &key)
{
    SetSelect(ds, {QStringLiteral("select id_culture from t_culture where id_culture=?")},
              {Integer(key)});
}

} // namespace Sql

QString GetCultureId(TDataSet &ds, const QString &Name)
{
    Sql::SelectCultureId(ds, Name);
    ds.Open();
    const QString key = ds.RecordCount() != 0 ? ds.Value(0, 0) : QString();
    ds.Close();
    return key;
}
