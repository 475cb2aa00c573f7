/*
 * Qt tests that run the Sql statement builders against a fresh TempDatabase, then check the stored
 * rows with direct queries. A builder only fills the query t.q or the data set t.ds. Run, which
 * calls ExecQuery, or opening the data set then carries it out, so a refused value can be shown to
 * leave t.q.SQL empty. The helpers below insert rows and return the key each insert reports.
 * AddFarm builds a chain of related rows, so cascade deletes, row-version checks and name handling
 * can be seen next to rows that must stay untouched.
 */
#include <QtTest>

#include <functional>

#include "frame/Statements.h"
#include "platform/AppError.h"
#include "tests/support/TempDatabase.h"

class TestStatements : public QObject
{
    Q_OBJECT
private slots:
    void tablesHaveTheirColumnsInOrder_data();
    void tablesHaveTheirColumnsInOrder();
    void keysIncreaseAfterDeletes();
    void deletingADepartmentDeletesWhatRefersToIt();
    void deletingACultureDeletesWhatRefersToIt();
    void namesRoundTripUnchanged_data();
    void namesRoundTripUnchanged();
    void getCultureId();
    void numberTexts_data();
    void numberTexts();
    void dateTexts_data();
    void dateTexts();
    void refusedValuesSendNothing_data();
    void refusedValuesSendNothing();
    void textsTheColumnCannotHoldAreToldInTheProgramsWords_data();
    void textsTheColumnCannotHoldAreToldInTheProgramsWords();
    void namesAsTheDatabaseComparesThem_data();
    void namesAsTheDatabaseComparesThem();
    void namesHoldNoLineBreaksOrInvisibleCharacters_data();
    void namesHoldNoLineBreaksOrInvisibleCharacters();
    void rowsAreChangedOnlyAsTheyWereRead();
    void updatesNameOnlyKnownColumns();
    void archiveListComesInParts();
    void culturesOfAGreenhouse();
};

namespace {

// Runs the built query and returns the first value it reported back, which for the insert builders
// is the new key. QStringList::value gives an empty string when nothing was returned.
QString Run(TQuery &q)
{
    ExecQuery(q);
    return q.Returned.value(0);
}

// Opens the data set, reads one column from every record in order, then closes it, so the next
// builder starts on a closed data set.
QStringList Column(TDataSet &ds, int column)
{
    ds.Open();
    QStringList values;
    for (int r = 0; r < ds.RecordCount(); ++r)
        values << ds.Value(r, column);
    ds.Close();
    return values;
}

// Each Add helper builds one insert and runs it at once. Keys travel between helpers as text, just
// as the builders take them.
QString AddCeh(TempDatabase &t, const QString &name)
{
    Sql::InsertCeh(t.q, name);
    return Run(t.q);
}

QString AddTeplic(TempDatabase &t, const QString &ceh, const QString &name)
{
    Sql::InsertTeplic(t.q, ceh, name);
    return Run(t.q);
}

QString AddCulture(TempDatabase &t, const QString &name)
{
    Sql::InsertCulture(t.q, name);
    return Run(t.q);
}

void Link(TempDatabase &t, const QString &teplic, const QString &culture)
{
    Sql::InsertTeplicCulture(t.q, teplic, culture);
    Run(t.q);
}

QString AddLevel(TempDatabase &t, const QString &culture, const QString &name)
{
    // Eight element values in t_level's column order, HCO3 to MG. HCO3 is left empty and the
    // numbers are typed with a decimal comma.
    Sql::InsertLevel(t.q, culture, name, {"", "14", "1,5", "2", "1", "7", "4,5", "2"});
    return Run(t.q);
}

QString AddMicro(TempDatabase &t, const QString &culture, const QString &name)
{
    // Six values for t_micro's FE to MO columns.
    Sql::InsertMicro(t.q, culture, name, {"1,33", "0,62", "0,11", "0,44", "0,02", "0,048"});
    return Run(t.q);
}

QString AddWater(TempDatabase &t, const QString &name)
{
    // Date, name, EC, then eight element values for t_water. The empty cells are stored as null
    // (see numberTexts).
    Sql::InsertWater(t.q, "15.01.2024", name, "0,62", {"4,2", "0,1", "", "0,6", "", "0,05", "1,9", "0,8"});
    return Run(t.q);
}

QString AddArch(TempDatabase &t, const QString &name, const QString &ceh, const QString &teplic,
                const QString &culture)
{
    // A fully filled archive row. archiveListComesInParts reads every field back and compares it
    // with these exact texts, so a change here must be made there too.
    Sql::TArchRecord r;
    r.name = name;
    r.cehKey = ceh;
    r.teplicKey = teplic;
    r.cultureKey = culture;
    r.date = "01.02.2024";
    r.slevel = "#1$#12,5$#1,5$#2$#$#8$#5$#2$";
    r.swater = "#4$#$#$#$#$#$#$#$#0,6$";
    r.smicro = "#1$#0,5$#0,3$#0,2$#0,05$#0,05$";
    r.ec = "2,5";
    r.price = "1234,56";
    r.bakA = "#KNO3@12,5 кг$";
    r.bakB = "#ОЭДФ@0,8 кг$";
    r.bak = "1000";
    r.razb = "100";
    r.mistake = "0,012";
    r.kislotaProc = "Азотная кислота";
    r.kislotaKol = "3 л";
    r.ph = "5,7";
    Sql::InsertArch(t.q, r);
    return Run(t.q);
}

// One department with a greenhouse growing one culture, with a level, a micro level and an
// archived calculation; returns the keys.
struct Farm {
    // Keys as text, in the form the inserts returned them.
    QString ceh, teplic, culture, level, micro, arch;
};

// Rows are created parent first. The greenhouse needs the t_ceh key; the link, level and micro
// need the culture key; the archive row refers to all three. The tag keeps names distinct when two
// farms share one database.
Farm AddFarm(TempDatabase &t, const QString &tag)
{
    Farm f;
    f.ceh = AddCeh(t, "Цех " + tag);
    f.teplic = AddTeplic(t, f.ceh, "Теплица " + tag);
    f.culture = AddCulture(t, "Культура " + tag);
    Link(t, f.teplic, f.culture);
    f.level = AddLevel(t, f.culture, "Уровень " + tag);
    f.micro = AddMicro(t, f.culture, "Микро " + tag);
    f.arch = AddArch(t, "Расчёт " + tag, f.ceh, f.teplic, f.culture);
    return f;
}

// The row's version as the program reads it with the row.
QString Version(TempDatabase &t, const QString &table, const QString &key)
{
    // The key column comes from the table name: mid(2) drops "t_", so "t_ceh" gives id_ceh. Only
    // tables whose key follows that pattern work here, and the key must exist, because the first
    // row is taken without a check.
    return t.Rows("select rdb$record_version from " + table + " where id_" + table.mid(2) + "="
                  + key).at(0).at(0);
}

int CountWhere(TempDatabase &t, const QString &table, const QString &condition)
{
    // The condition is pasted into the statement as it stands. Callers build it only from keys the
    // helpers returned.
    return t.Rows("select count(*) from " + table + " where " + condition).at(0).at(0).toInt();
}

} // namespace

// Expected column names, in upper case as the database reports them and in table order. The tests
// read values by column index, so a reordered column would break them.
void TestStatements::tablesHaveTheirColumnsInOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("t_ceh") << "t_ceh" << QStringList{"ID_CEH", "NAME_CEH"};
    QTest::newRow("t_teplic") << "t_teplic" << QStringList{"ID_TEPLIC", "ID_CEH", "NAME_TEPLIC"};
    QTest::newRow("t_culture") << "t_culture" << QStringList{"ID_CULTURE", "NAME_CULTURE"};
    QTest::newRow("t_tepl_cult") << "t_tepl_cult" << QStringList{"ID_TEPLIC", "ID_CULTURE"};
    QTest::newRow("t_fert") << "t_fert"
        << QStringList{"ID_FERT", "NAME_FERT", "INFO", "MASSA", "PERCENT", "PLOTNOST", "SIEMENS",
                       "PRIORITY", "PRICE", "BAK", "EDIN", "HCO3", "NO3", "P", "S", "NH4", "K",
                       "CA", "MG", "FE", "MN", "ZN", "B", "CU", "MO"};
    QTest::newRow("t_level") << "t_level"
        << QStringList{"ID_LEVEL", "ID_CULTURE", "NAME_LEVEL", "HCO3", "NO3", "P", "S", "NH4",
                       "K", "CA", "MG"};
    QTest::newRow("t_micro") << "t_micro"
        << QStringList{"ID_MICRO", "ID_CULTURE", "NAME_MICRO", "FE", "MN", "ZN", "B", "CU", "MO"};
    QTest::newRow("t_water") << "t_water"
        << QStringList{"ID_WATER", "DATE_WATER", "NAME_WATER", "EC_WATER", "HCO3", "NO3", "P",
                       "S", "NH4", "K", "CA", "MG"};
    QTest::newRow("t_arch") << "t_arch"
        << QStringList{"ID_ARCH", "NAME_ARCH", "ID_CEH", "ID_TEPLIC", "ID_CULTURE", "DATE_ARCH",
                       "SLEVEL", "SWATER", "SMICRO", "EC", "PRICE", "BAK_A", "BAK_B", "BAK",
                       "RAZB", "MISTAKE", "KISLOTA_PROC", "KISLOTA_KOL", "PH"};
}

void TestStatements::tablesHaveTheirColumnsInOrder()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TempDatabase t;
    // A new database has every table empty, so opening reports the field names and no rows.
    t.ds.SelectSQL = QStringList{"select * from " + table};
    t.ds.Open();
    QCOMPARE(t.ds.FieldNames(), columns);
    QCOMPARE(t.ds.RecordCount(), 0);
}

void TestStatements::keysIncreaseAfterDeletes()
{
    TempDatabase t;
    const QString first = AddCeh(t, "А");
    const QString second = AddCeh(t, "Б");
    // Keys grow with each insert.
    QVERIFY(second.toInt() > first.toInt());
    Sql::DeleteCeh(t.q, second);
    Run(t.q);
    Sql::DeleteCeh(t.q, first);
    Run(t.q);
    const QString third = AddCeh(t, "В");
    // A deleted key is not handed out again. The third key is above the second, even though both
    // earlier rows are gone.
    QVERIFY2(third.toInt() > second.toInt(), qPrintable(third));

    // The same holds for t_water keys.
    const QString water = AddWater(t, "Скважина");
    Sql::DeleteWater(t.q, water);
    Run(t.q);
    QVERIFY(AddWater(t, "Скважина").toInt() > water.toInt());
}

void TestStatements::deletingADepartmentDeletesWhatRefersToIt()
{
    TempDatabase t;
    const Farm gone = AddFarm(t, "1");
    const Farm kept = AddFarm(t, "2");
    AddWater(t, "Скважина");
    // An archived calculation of the other department that names this department's greenhouse
    // goes with the greenhouse.
    const QString crossing = AddArch(t, "Смешанный", kept.ceh, gone.teplic, kept.culture);

    // One delete of the t_ceh row must cascade through its greenhouses to their culture links and
    // to every archive row that names one of them.
    Sql::DeleteCeh(t.q, gone.ceh);
    Run(t.q);

    QCOMPARE(CountWhere(t, "t_teplic", "id_ceh=" + gone.ceh), 0);
    QCOMPARE(CountWhere(t, "t_tepl_cult", "id_teplic=" + gone.teplic), 0);
    QCOMPARE(CountWhere(t, "t_arch", "id_arch in (" + gone.arch + "," + crossing + ")"), 0);
    // The culture itself and its levels belong to no department.
    QCOMPARE(CountWhere(t, "t_culture", "id_culture=" + gone.culture), 1);
    QCOMPARE(CountWhere(t, "t_level", "id_culture=" + gone.culture), 1);
    // The other department, its rows and the water analyses stay.
    QCOMPARE(t.Count("t_ceh"), 1);
    QCOMPARE(CountWhere(t, "t_teplic", "id_ceh=" + kept.ceh), 1);
    QCOMPARE(t.Count("t_tepl_cult"), 1);
    QCOMPARE(CountWhere(t, "t_arch", "id_arch=" + kept.arch), 1);
    QCOMPARE(t.Count("t_water"), 1);
}

void TestStatements::deletingACultureDeletesWhatRefersToIt()
{
    TempDatabase t;
    const Farm gone = AddFarm(t, "1");
    const Farm kept = AddFarm(t, "2");
    AddWater(t, "Скважина");

    // Deleting a culture removes its levels, micro levels, greenhouse links and archive rows.
    // Greenhouses and the other farm's rows stay.
    Sql::DeleteCulture(t.q, gone.culture);
    Run(t.q);

    QCOMPARE(CountWhere(t, "t_level", "id_culture=" + gone.culture), 0);
    QCOMPARE(CountWhere(t, "t_micro", "id_culture=" + gone.culture), 0);
    QCOMPARE(CountWhere(t, "t_tepl_cult", "id_culture=" + gone.culture), 0);
    QCOMPARE(CountWhere(t, "t_arch", "id_arch=" + gone.arch), 0);
    QCOMPARE(t.Count("t_teplic"), 2); // greenhouses stay
    QCOMPARE(t.Count("t_level"), 1);
    QCOMPARE(t.Count("t_micro"), 1);
    QCOMPARE(CountWhere(t, "t_arch", "id_arch=" + kept.arch), 1);
    QCOMPARE(t.Count("t_water"), 1);
}

void TestStatements::namesRoundTripUnchanged_data()
{
    // Names with quotes, comment markers and statement text. Each must be stored and found back
    // exactly as typed, and must leave other rows untouched.
    QTest::addColumn<QString>("name");
    QTest::newRow("single quote") << "Цех О'Нил";
    QTest::newRow("two quotes") << "''";
    QTest::newRow("closing the literal") << "x' or '1'='1";
    QTest::newRow("statement text") << "a');drop table t_ceh";
    QTest::newRow("comment") << "a' --";
}

void TestStatements::namesRoundTripUnchanged()
{
    QFETCH(QString, name);
    TempDatabase t;
    // A second farm, whose rows and archive entry must survive everything done with the odd name.
    const Farm other = AddFarm(t, "другой");

    // Department: insert, list, lookup, update.
    const QString ceh = AddCeh(t, name);
    Sql::SelectCehNames(t.ds);
    QVERIFY(Column(t.ds, 0).contains(name));
    Sql::SelectCehId(t.ds, name);
    QCOMPARE(Column(t.ds, 0), QStringList{ceh});
    // Swapping the first character gives a different name of the same shape. Each update passes
    // the version read just before it, and the second update restores the name for the steps
    // below.
    const QString renamed = "Z" + name.mid(1);
    Sql::UpdateCeh(t.q, ceh, Version(t, "t_ceh", ceh), renamed);
    Run(t.q);
    Sql::SelectCehId(t.ds, renamed);
    QCOMPARE(Column(t.ds, 0), QStringList{ceh});
    Sql::UpdateCeh(t.q, ceh, Version(t, "t_ceh", ceh), name);
    Run(t.q);

    // Greenhouse and culture under that department, found through the names.
    const QString teplic = AddTeplic(t, ceh, name);
    Sql::SelectTeplicNames(t.ds, name);
    QCOMPARE(Column(t.ds, 0), QStringList{name});
    Sql::SelectTeplicId(t.ds, name, ceh);
    QCOMPARE(Column(t.ds, 0), QStringList{teplic});
    Sql::UpdateTeplic(t.q, teplic, Version(t, "t_teplic", teplic), name);
    Run(t.q);
    const QString culture = AddCulture(t, name);
    QCOMPARE(GetCultureId(t.ds, name), culture);
    Link(t, teplic, culture);
    Sql::SelectTeplicCultureNames(t.ds, name, name);
    QCOMPARE(Column(t.ds, 0), QStringList{name});

    // Fertilizer, levels, analyses, archive.
    QStringList fertValues(22);
    fertValues[6] = "0"; // bak
    fertValues[7] = "2"; // edin
    Sql::InsertFert(t.q, name, name, fertValues);
    const QString fert = Run(t.q);
    // The update map names the info column. Reading back then checks the stored name in column 1
    // and the changed info in column 2.
    Sql::UpdateFert(t.q, fert, Version(t, "t_fert", fert), {{"info", name + name}});
    Run(t.q);
    Sql::SelectFertRows(t.ds);
    t.ds.Open();
    QCOMPARE(t.ds.Value(0, 1), name);
    QCOMPARE(t.ds.Value(0, 2), name + name);
    t.ds.Close();
    AddLevel(t, culture, name);
    AddMicro(t, culture, name);
    AddWater(t, name);
    Sql::SelectLevelRows(t.ds);
    QVERIFY(Column(t.ds, 2).contains(name));
    Sql::SelectMicroRows(t.ds);
    QVERIFY(Column(t.ds, 2).contains(name));
    Sql::SelectWaterRows(t.ds);
    QCOMPARE(Column(t.ds, 2), QStringList{name});
    const QString arch = AddArch(t, name, ceh, teplic, culture);
    Sql::SelectArchId(t.ds, name);
    QCOMPARE(Column(t.ds, 0), QStringList{arch});
    // The archive list carries the name in column 1.
    Sql::SelectArchByName(t.ds);
    QVERIFY(Column(t.ds, 1).contains(name));
    Sql::SelectArchRow(t.ds, arch);
    QCOMPARE(Column(t.ds, 1), QStringList{name});
    // Deleting by name must remove only this archive row. The other farm's row stays, as the
    // counts below confirm.
    Sql::DeleteArchByName(t.q, name);
    Run(t.q);

    // Nothing else was touched.
    QCOMPARE(t.Count("t_ceh"), 2);
    QCOMPARE(t.Count("t_arch"), 1);
    // The other farm's archive row is still found under its own name.
    Sql::SelectArchId(t.ds, "Расчёт другой");
    QCOMPARE(Column(t.ds, 0), QStringList{other.arch});
}

void TestStatements::getCultureId()
{
    TempDatabase t;
    AddCulture(t, "Огурец");
    const QString key = AddCulture(t, "Томат");
    QCOMPARE(GetCultureId(t.ds, "Томат"), key);
    // An unknown name gives empty text.
    QCOMPARE(GetCultureId(t.ds, "Перец"), QString());
    QCOMPARE(GetCultureId(t.ds, "томат"), QString()); // names are matched exactly
    // GetCultureId leaves the data set closed after each lookup.
    QVERIFY(!t.ds.Active());
    // "Томат " is "Томат" to the database: a lookup that would find both finds none.
    t.Exec("insert into t_culture (name_culture) values ('Томат ')");
    // When more than one row matches, the lookup returns empty text rather than picking one.
    QCOMPARE(GetCultureId(t.ds, "Томат"), QString());
    // Other names are not affected by the ambiguous pair.
    QCOMPARE(GetCultureId(t.ds, "Огурец"),
             t.Rows("select id_culture from t_culture where name_culture = 'Огурец'").at(0).at(0));
}

void TestStatements::numberTexts_data()
{
    QTest::addColumn<QString>("typed");
    // A point or a comma both store the same number, read back with a comma, and an empty cell
    // stores null, not zero.
    QTest::addColumn<QString>("stored"); // as the program reads it back; "null" for null
    QTest::newRow("comma") << "1,25" << "1,25";
    QTest::newRow("point as typed") << "1.25" << "1,25";
    QTest::newRow("empty cell") << "" << "null";
    QTest::newRow("zero") << "0" << "0";
    QTest::newRow("small") << "0,0001" << "0,0001";
    QTest::newRow("many digits") << "12,3456789012345" << "12,3456789012345";
}

void TestStatements::numberTexts()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TempDatabase t;
    const QString culture = AddCulture(t, "Томат");
    Sql::InsertLevel(t.q, culture, "Уровень", {"", typed, "", "", "", "", "", ""});
    const QString level = Run(t.q);
    const QList<QStringList> rows =
        t.Rows("select NO3, NO3 is null, NO3 = 1.25 from t_level where id_level=" + level);
    // A null is shown as "null" so it can be compared with the table's column.
    QCOMPARE(rows.at(0).at(1) == "true" ? QString("null") : rows.at(0).at(0), stored);
    if (stored == "1,25")
        QCOMPARE(rows.at(0).at(2), QString("true")); // the double 1.25 itself
    // Every other element cell was empty and is null.
    QCOMPARE(CountWhere(t, "t_level", "P is null and S is null and MG is null and HCO3 is null"), 1);
}

void TestStatements::dateTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Dates come back as dd.MM.yyyy. A date without leading zeros is padded, and an empty date
    // reads back as empty text.
    QTest::newRow("short form") << "05.03.2024" << "05.03.2024";
    QTest::newRow("without leading zeros") << "5.3.2024" << "05.03.2024";
    QTest::newRow("empty") << "" << "";
}

void TestStatements::dateTexts()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TempDatabase t;
    // Eight empty element cells, so only the date varies between rows.
    Sql::InsertWater(t.q, typed, "Скважина", "0,5", QStringList(8, QString()));
    Run(t.q);
    Sql::SelectWaterRows(t.ds);
    // Column 1 of the water rows is the date.
    QCOMPARE(Column(t.ds, 1), QStringList{stored});
}

void TestStatements::refusedValuesSendNothing_data()
{
    // Each row names one kind of value that a builder must refuse by throwing, before any
    // statement text is set.
    QTest::addColumn<QString>("what");
    QTest::newRow("number text") << "number";
    QTest::newRow("key with SQL") << "key";
    QTest::newRow("impossible date") << "date";
    QTest::newRow("name too long") << "name";
    QTest::newRow("long name in a lookup") << "lookup";
}

void TestStatements::refusedValuesSendNothing()
{
    QFETCH(QString, what);
    TempDatabase t;
    const QString ceh = AddCeh(t, "Цех");
    const QString culture = AddCulture(t, "Томат");
    // One builder per row: a number with two decimal commas, a key with extra condition text, 31
    // February, a name of 21 letters, and a lookup name over 100 characters long.
    try {
        if (what == "number")
            Sql::InsertLevel(t.q, culture, "Уровень", {"", "1,2,3", "", "", "", "", "", ""});
        else if (what == "key")
            Sql::DeleteCeh(t.q, ceh + " or 1=1");
        else if (what == "date")
            Sql::InsertWater(t.q, "31.02.2024", "x", "", QStringList(8, QString()));
        else if (what == "name")
            Sql::UpdateCeh(t.q, ceh, Version(t, "t_ceh", ceh), QString(21, QChar(0x0416)));
        else
            Sql::SelectCehId(t.ds, QString(100, QChar(0x0416)) + "Цех");
        // Reached only when the builder accepted the value.
        QFAIL("the value was taken");
    } catch (const AppError &) {
    }
    // Nothing was built and nothing changed: the single t_ceh row keeps its name, and no level or
    // water row appeared.
    QVERIFY(t.q.SQL.isEmpty());
    QCOMPARE(t.Count("t_ceh"), 1);
    QCOMPARE(t.Rows("select name_ceh from t_ceh").at(0).at(0), QString("Цех"));
    QCOMPARE(t.Count("t_level") + t.Count("t_water"), 0);
}

void TestStatements::textsTheColumnCannotHoldAreToldInTheProgramsWords_data()
{
    // Each row gives a text, a column width, and the expected refusal key and detail. The detail
    // starts with a blank and lists each unstorable character once, in order of first appearance.
    // A character outside the basic plane is named whole, not as two halves.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("key");    // empty: the column takes it
    QTest::addColumn<QString>("detail"); // what the message names
    QTest::newRow("Cyrillic and signs of the code page") << "Томат «Ёлка» № 1 – 5 €" << 40 << "" << "";
    // Width counts characters: 20 letters fit a width of 20, and 21 are refused with the width
    // named in the detail.
    QTest::newRow("exactly the width") << QString(20, QChar(0x0416)) << 20 << "" << "";
    QTest::newRow("one over the width") << QString(21, QChar(0x0416)) << 20 << "TextTooLong" << " 20";
    QTest::newRow("a calculation name of 10000") << QString(10000, 'x') << 250 << "TextTooLong" << " 250";
    QTest::newRow("letters of other scripts, each once")
        << "Jalapeño 辣椒 ñ" << 40 << "TextNotStorable" << " «ñ», «辣», «椒»";
    QTest::newRow("a sign outside the basic plane") << "Роза 🌹" << 40 << "TextNotStorable" << " «🌹»";
}

void TestStatements::textsTheColumnCannotHoldAreToldInTheProgramsWords()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, key);
    QFETCH(QString, detail);
    // TextRefusal reports the refusal without throwing. A text it accepts passes through Sql::Text
    // unchanged.
    const std::optional<MessageError> refusal = Sql::TextRefusal(text, width);
    QCOMPARE(refusal.has_value(), !key.isEmpty());
    if (!refusal) {
        QCOMPARE(Sql::Text(text, width).toString(), text);
        return;
    }
    QCOMPARE(refusal->key(), key);
    QCOMPARE(refusal->detail(), detail);
    // A statement with such a text in a column of that width is refused before anything is sent.
    TempDatabase t;
    try {
        // Picks a builder whose column has this width, so the same refusal must come from a real
        // statement. A width matching neither constant goes to the archive-name lookup.
        if (width == Sql::kNameWidth)
            Sql::InsertCulture(t.q, text);
        else if (width == Sql::kLongNameWidth)
            Sql::InsertWater(t.q, "01.03.2024", text, "0,5", QStringList(8, QString()));
        else
            Sql::SelectArchId(t.ds, text);
        QFAIL("the text was taken");
    } catch (const MessageError &e) {
        QCOMPARE(e.key(), key);
        QCOMPARE(e.detail(), detail);
    }
    // The refusal came before t.q was filled.
    QVERIFY(t.q.SQL.isEmpty());
}

void TestStatements::namesAsTheDatabaseComparesThem_data()
{
    // Trailing blanks are ignored. Leading blanks, letter case and a trailing no-break blank are
    // not.
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal") << "Томат" << "Томат" << true;
    QTest::newRow("trailing blanks") << "Томат  " << "Томат" << true;
    QTest::newRow("blank only and empty") << "   " << "" << true;
    QTest::newRow("leading blank") << " Томат" << "Томат" << false;
    QTest::newRow("letter case") << "томат" << "Томат" << false;
    QTest::newRow("trailing no-break blank") << "Томат\u00A0" << "Томат" << false;
}

void TestStatements::namesAsTheDatabaseComparesThem()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // SameName must agree with how the database compares, which is checked next.
    QCOMPARE(Sql::SameName(a, b), same);
    // As the database itself compares them.
    TempDatabase t;
    // An empty name becomes a single blank on both sides. Since trailing blanks are ignored, that
    // compares the same as empty, so the expected result still holds.
    Sql::InsertCeh(t.q, a.isEmpty() ? QStringLiteral(" ") : a);
    Run(t.q);
    Sql::SelectCehId(t.ds, b.isEmpty() ? QStringLiteral(" ") : b);
    QCOMPARE(Column(t.ds, 0).size(), same ? 1 : 0);
}

void TestStatements::namesHoldNoLineBreaksOrInvisibleCharacters_data()
{
    // Control characters, line and paragraph separators and invisible format characters are
    // refused, including the soft hyphen. The detail names the first one as U+ with four hex
    // digits. The no-break blank and the printable signs of the code page are allowed.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("named"); // what the refusal names; empty: the name is taken
    QTest::newRow("line feed") << "Томат\nчерри" << " U+000A";
    QTest::newRow("carriage return") << "Томат\rчерри" << " U+000D";
    QTest::newRow("tab") << "Томат\tчерри" << " U+0009";
    QTest::newRow("U+0001") << "Томат\u0001" << " U+0001";
    QTest::newRow("U+007F") << "Томат\u007F" << " U+007F";
    QTest::newRow("zero-width space") << "Томат\u200Bчерри" << " U+200B";
    QTest::newRow("line feed at the end, not cut") << "  Томат\n" << " U+000A";
    QTest::newRow("soft hyphen, which the code page has") << "То\u00ADмат" << " U+00AD";
    QTest::newRow("line separator") << "Томат\u2028черри" << " U+2028";
    QTest::newRow("the first of two is named") << "Т\u200Eо\nмат" << " U+200E";
    QTest::newRow("no-break blank") << "Теплица\u00A01" << "";
    QTest::newRow("signs of the code page") << "Цех «Ёлка» № 1 – €" << "";
}

void TestStatements::namesHoldNoLineBreaksOrInvisibleCharacters()
{
    QFETCH(QString, name);
    QFETCH(QString, named);
    // Blanks around a name go; what else stands around it stays, to be refused.
    const QString trimmed = Sql::TrimName(QStringLiteral(" \u00A0") + name + QStringLiteral("  "));
    // FirstForbiddenNameChar gives the index of the first refused character, or a negative value;
    // NameRefusal must agree with it.
    QCOMPARE(Sql::FirstForbiddenNameChar(trimmed) >= 0, !named.isEmpty());
    const std::optional<MessageError> refusal = Sql::NameRefusal(trimmed, Sql::kNameWidth);
    QCOMPARE(refusal.has_value(), !named.isEmpty());
    if (refusal) {
        QCOMPARE(refusal->key(), QStringLiteral("NameCharNotAllowed"));
        QCOMPARE(refusal->detail(), named);
    }

    // Every statement that stores a name refuses it before anything is sent, and stores nothing.
    TempDatabase t;
    const Farm farm = AddFarm(t, "1");
    // One row with every stored name list and the t_fert and t_water counts. It is taken before
    // and after, to show that no refused statement wrote anything.
    auto stored = [&] {
        return t.Rows("select (select list(name_ceh) from t_ceh), (select list(name_teplic) from "
                      "t_teplic), (select list(name_culture) from t_culture), (select "
                      "list(name_level) from t_level), (select list(name_micro) from t_micro), "
                      "(select list(name_arch) from t_arch), (select count(*) from t_fert), "
                      "(select count(*) from t_water) from rdb$database");
    };
    const QList<QStringList> before = stored();
    // massa .. price empty, tank 0, unit 2 (%), no composition
    const QStringList fertValues = QStringList(6, QString()) + QStringList{"0", "2"}
                                   + QStringList(14, QString());
    // Versions are read once, before any statement runs, because an accepted UpdateCeh or
    // UpdateLevel would change them.
    const QString cehVersion = Version(t, "t_ceh", farm.ceh);
    const QString levelVersion = Version(t, "t_level", farm.level);
    // Every builder that stores a name, each given the trimmed name. InsertFert is tried with it
    // in each of its two name arguments.
    const QList<std::function<void()>> statements = {
        [&] { Sql::InsertCeh(t.q, trimmed); },
        [&] { Sql::UpdateCeh(t.q, farm.ceh, cehVersion, trimmed); },
        [&] { Sql::InsertTeplic(t.q, farm.ceh, trimmed); },
        [&] { Sql::InsertCulture(t.q, trimmed); },
        [&] { Sql::InsertFert(t.q, trimmed, "Полное", fertValues); },
        [&] { Sql::InsertFert(t.q, "KNO3", trimmed, fertValues); },
        [&] { Sql::InsertLevel(t.q, farm.culture, trimmed, QStringList(8, QString())); },
        [&] { Sql::UpdateLevel(t.q, farm.level, levelVersion, {{"name_level", trimmed}}); },
        [&] { Sql::InsertMicro(t.q, farm.culture, trimmed, QStringList(6, QString())); },
        [&] { Sql::InsertWater(t.q, "01.03.2024", trimmed, "0,5", QStringList(8, QString())); },
        [&] { AddArch(t, trimmed, farm.ceh, farm.teplic, farm.culture); },
    };
    for (const std::function<void()> &statement : statements) {
        try {
            // When the name is allowed, each statement runs, so later ones see its rows. When it
            // is refused, the builder must throw before filling t.q.
            statement();
            if (refusal)
                QFAIL(qPrintable("the name was taken: " + t.q.SQL.join(' ')));
            // AddArch already ran its own insert, so only a query still pending is run.
            if (!t.q.SQL.isEmpty())
                Run(t.q);
        } catch (const MessageError &e) {
            QVERIFY2(refusal, qPrintable(e.message()));
            QCOMPARE(e.key(), QStringLiteral("NameCharNotAllowed"));
            QVERIFY(t.q.SQL.isEmpty());
        }
    }
    if (refusal) {
        QCOMPARE(stored(), before);
        return;
    }
    // A name it may hold is stored as it stands.
    QCOMPARE(t.Rows("select name_ceh from t_ceh where id_ceh=" + farm.ceh).at(0).at(0), trimmed);
    QCOMPARE(CountWhere(t, "t_fert", "name_fert='KNO3'"), 1);
}

void TestStatements::rowsAreChangedOnlyAsTheyWereRead()
{
    TempDatabase t;
    const Farm farm = AddFarm(t, "1");
    // Read before the update that follows, so it is stale afterwards.
    const QString read = Version(t, "t_ceh", farm.ceh);
    // The row changes after it was read: an update or delete naming it as read finds no row.
    Sql::UpdateCeh(t.q, farm.ceh, read, "Цех А");
    Run(t.q);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                Sql::UpdateCeh(t.q, farm.ceh, read, "Цех Б");
            else
                Sql::DeleteCeh(t.q, farm.ceh, read);
            // Called directly rather than through Run, so the MessageError with key
            // ChangedElsewhere reaches the catch.
            ExecQuery(t.q);
            QFAIL("a row changed since it was read was written over");
        } catch (const MessageError &e) {
            QCOMPARE(e.key(), QStringLiteral("ChangedElsewhere"));
        }
        QVERIFY(!t.q.SQL.isEmpty()); // left for the caller, as after any failure
        // The failed statement leaves no open transaction.
        QVERIFY(!t.tr.InTransaction());
    }
    // The name from the first update stands, and the greenhouse was not cascaded away.
    QCOMPARE(t.Rows("select name_ceh from t_ceh"), (QList<QStringList>{{"Цех А"}}));
    QCOMPARE(t.Count("t_teplic"), 1);

    // A row deleted meanwhile: neither updated nor deleted "again" in silence.
    const QString level = Version(t, "t_level", farm.level);
    t.Exec("delete from t_level where id_level = " + farm.level);
    // The level row was deleted outside the builders. The versioned update and the plain
    // DeleteLevel must both throw rather than affect no row silently.
    Sql::UpdateLevel(t.q, farm.level, level, {{"NO3", "12"}});
    QVERIFY_THROWS_EXCEPTION(MessageError, ExecQuery(t.q));
    Sql::DeleteLevel(t.q, farm.level);
    QVERIFY_THROWS_EXCEPTION(MessageError, ExecQuery(t.q));
    // The culture still exists, so this delete succeeds; the repeated delete finds no row and
    // throws.
    Sql::DeleteCulture(t.q, farm.culture);
    Run(t.q); // still there: it goes, with what refers to it
    Sql::DeleteCulture(t.q, farm.culture);
    QVERIFY_THROWS_EXCEPTION(MessageError, ExecQuery(t.q));

    // The row as read, with what a delete cascades to.
    Sql::DeleteCeh(t.q, farm.ceh, Version(t, "t_ceh", farm.ceh));
    Run(t.q);
    QCOMPARE(t.Count("t_ceh") + t.Count("t_teplic"), 0);
    // The archive list still deletes by key alone, with no such check.
    Sql::DeleteArch(t.q, farm.arch);
    // The builder sets ExpectedRows to -1 here, unlike the checked deletes above.
    QCOMPARE(t.q.ExpectedRows, -1);
}

void TestStatements::updatesNameOnlyKnownColumns()
{
    TempDatabase t;
    const QString culture = AddCulture(t, "Томат");
    const QString level = AddLevel(t, culture, "Уровень");
    // Column names as the database reports them, and in any other case.
    Sql::UpdateLevel(t.q, level, Version(t, "t_level", level),
                     {{"NAME_LEVEL", "Новый"}, {"no3", "15,5"}, {"HCO3", ""}});
    QCOMPARE(t.q.SQL, (QStringList{"update t_level set", "name_level=?,NO3=?,HCO3=?",
                                   "where id_level=? and rdb$record_version=?"}));
    Run(t.q);
    // The empty HCO3 value reads back as empty text.
    QCOMPARE(t.Rows("select name_level, NO3, HCO3 from t_level").at(0),
             (QStringList{"Новый", "15,5", ""}));

    const QString version = Version(t, "t_level", level);
    // A column text that is not a plain column of the table is refused, and so is the key column
    // of t_fert.
    QVERIFY_THROWS_EXCEPTION(AppError,
                             Sql::UpdateLevel(t.q, level, version, {{"name_level=name_level", "x"}}));
    QVERIFY_THROWS_EXCEPTION(AppError, Sql::UpdateFert(t.q, "1", version, {{"id_fert", "2"}}));
    // Every update names the row as it was read.
    QVERIFY_THROWS_EXCEPTION(AppError, Sql::UpdateLevel(t.q, level, QString(), {{"NO3", "1"}}));
    QVERIFY_THROWS_EXCEPTION(AppError,
                             Sql::UpdateLevel(t.q, level, version + " or 1=1", {{"NO3", "1"}}));
    QVERIFY(t.q.SQL.isEmpty());
}

void TestStatements::archiveListComesInParts()
{
    TempDatabase t;
    const Farm farm = AddFarm(t, "1");
    // A second archive row for the same farm, whose name sorts before "Расчёт 1".
    const QString later = AddArch(t, "Апрель", farm.ceh, farm.teplic, farm.culture);
    const QString twin = AddCeh(t, "Цех 1"); // a second department of the same name
    const QString other = AddCeh(t, "Ёлки");

    // Each record holds the key, name, the three filing keys and the date, ordered by name, so
    // "Апрель" comes first.
    Sql::SelectArchByName(t.ds);
    t.ds.Open();
    QCOMPARE(t.ds.RecordCount(), 2);
    QCOMPARE(t.ds.Record(0),
             (QStringList{later, "Апрель", farm.ceh, farm.teplic, farm.culture, "01.02.2024"}));
    QCOMPARE(t.ds.Record(1).at(0), farm.arch);

    // Ranks in the database's order of names, equal names sharing one ("Ё" comes before "Ц").
    Sql::SelectArchPlaces(t.ds);
    t.ds.Open();
    // Compared as a set, so the order in which the rows arrive is not checked. In the expected
    // set, the first field is 1 for t_ceh rows, 2 for the greenhouse and 3 for the culture.
    QSet<QStringList> places;
    for (int r = 0; r < t.ds.RecordCount(); ++r)
        places << t.ds.Record(r);
    QCOMPARE(places, (QSet<QStringList>{{"1", farm.ceh, "Цех 1", "2"},
                                        {"1", twin, "Цех 1", "2"},
                                        {"1", other, "Ёлки", "1"},
                                        {"2", farm.teplic, "Теплица 1", "1"},
                                        {"3", farm.culture, "Культура 1", "1"}}));

    // The whole row, for loading it, with the keys it is filed under.
    Sql::SelectArchRow(t.ds, farm.arch);
    t.ds.Open();
    QCOMPARE(t.ds.RecordCount(), 1);
    QCOMPARE(t.ds.Record(0),
             (QStringList{farm.arch, "Расчёт 1", "Цех 1", "Теплица 1", "Культура 1", "01.02.2024",
                          "#1$#12,5$#1,5$#2$#$#8$#5$#2$", "#4$#$#$#$#$#$#$#$#0,6$",
                          "#1$#0,5$#0,3$#0,2$#0,05$#0,05$", "2,5", "1234,56", "#KNO3@12,5 кг$",
                          "#ОЭДФ@0,8 кг$", "1000", "100", "0,012", "Азотная кислота", "3 л",
                          "5,7", farm.ceh, farm.teplic, farm.culture}));
    // One above the newest archive key, so no row matches.
    Sql::SelectArchRow(t.ds, QString::number(later.toInt() + 1));
    t.ds.Open();
    QCOMPARE(t.ds.RecordCount(), 0);
    t.ds.Close();
}

void TestStatements::culturesOfAGreenhouse()
{
    TempDatabase t;
    const Farm farm = AddFarm(t, "1");
    const QString second = AddCulture(t, "Арбуз");
    Link(t, farm.teplic, second);
    // Each row joins the culture with its link row, so ID_CULTURE appears twice; "Арбуз" sorts
    // first by name.
    Sql::SelectTeplicCultureRows(t.ds, farm.teplic);
    t.ds.Open();
    QCOMPARE(t.ds.FieldNames(), (QStringList{"ID_CULTURE", "NAME_CULTURE", "ID_TEPLIC", "ID_CULTURE"}));
    QCOMPARE(t.ds.Record(0), (QStringList{second, "Арбуз", farm.teplic, second}));
    QCOMPARE(t.ds.RecordCount(), 2);
    t.ds.Close();

    // Removing the link leaves the culture row itself; only the greenhouse's list shrinks.
    Sql::DeleteTeplicCulture(t.q, farm.teplic, second);
    Run(t.q);
    Sql::SelectTeplicCultureRows(t.ds, farm.teplic);
    QCOMPARE(Column(t.ds, 1), QStringList{"Культура 1"});
    QCOMPARE(t.Count("t_culture"), 2);
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestStatements)
#include "TestStatements.moc"
