/*
 * Tests the script tools and the database files shipped in the program folder. The first tests
 * feed small inline scripts to ScriptStatements, ReadNameTable, TranslateLiterals and
 * BuildDatabaseFile. The rest open a temporary copy of each shipped file through ShippedCopy. They
 * check row counts, the language of the names, that the two files differ only in text, and that
 * the sample fertilizers, target levels and water analyses keep the rules the program checks. Rows
 * come back as strings, so numeric checks go through Num and IsNumber.
 */
#include <QtTest>

#include <QRegularExpression>

#include "frame/Database.h"
#include "platform/AppError.h"
#include "platform/NumText.h"
#include "tests/support/TempDatabase.h"
#include "tools/DatabaseScript.h"

class TestDatabaseScript : public QObject
{
    Q_OBJECT
private slots:
    void splitsScriptsIntoStatements_data();
    void splitsScriptsIntoStatements();
    void unterminatedStatementIsRefused();
    void translatesLiterals();
    void refusedStatementLeavesNoFile();
    void shippedFilesHoldTheSampleData_data();
    void shippedFilesHoldTheSampleData();
    void shippedFilesDifferOnlyInNames();
    void sampleFertilizersSuitTheSolver();
    void sampleLevelsAndAnalysesAreBalanced_data();
    void sampleLevelsAndAnalysesAreBalanced();
};

namespace {

// Matches any character in the Cyrillic block; the English file may hold none, and the Russian
// file's first culture name must hold one.
const QRegularExpression kCyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
// Any Unicode letter. A Russian-file column holding one is treated as a name that may differ in
// the English file; any other column must match exactly.
const QRegularExpression kLetter(QStringLiteral("\\p{L}"));
// The tables compared row by row and column by column between the two shipped files.
const QStringList kTables = {"t_ceh", "t_teplic", "t_culture", "t_tepl_cult", "t_fert",
                             "t_level", "t_micro", "t_water", "t_arch"};

// A copy of a shipped database file, opened; the build's own file stays untouched.
class ShippedCopy
{
public:
    // Copies from ProgramDir()/DataBase into the temporary folder. The copy is then given owner
    // read-write permissions, so it can be opened whatever the shipped file's permissions are.
    explicit ShippedCopy(const QString &fileName)
    {
        const QString copy = dir_.path() + QLatin1Char('/') + fileName;
        // A missing shipped file throws here with its name, rather than failing later on an empty
        // database.
        if (!QFile::copy(ProgramDir() + QStringLiteral("/DataBase/") + fileName, copy))
            throw AppError(QStringLiteral("no shipped file ") + fileName);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        db.SetDBName(copy);
        db.Open();
    }

    // Each result row as a list of column strings, so callers compare text and convert with Num
    // where they need numbers.
    QList<QStringList> Rows(const QString &select) { return SelectRows(db, select); }

private:
    // Declared before db, so the folder is created first and destroyed last; the database object
    // goes away before its file's folder is removed.
    QTemporaryDir dir_;

public:
    // The address of a live object is unique, so the two copies open together in
    // shippedFilesDifferOnlyInNames get different names.
    TDatabase db{QStringLiteral("shipped-") + QString::number(quintptr(this))};
};

// Only whether TryStrToFloat accepts the text; the parsed value is thrown away.
bool IsNumber(const QString &text)
{
    double v = 0;
    return TryStrToFloat(text, v);
}

// Falls back to 0.0 on text that does not parse, so an empty column adds nothing to the balance
// sums.
double Num(const QString &text)
{
    return StrToFloatDef(text, 0.0);
}

} // namespace

// Each row pairs a script with the statements expected once whitespace is simplified. The rows
// cover ';' inside a literal, a doubled quote, both comment forms, client commands and a quoted
// name.
void TestDatabaseScript::splitsScriptsIntoStatements_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("two statements") << "select 1 from a;\nselect 2 from b;"
                                    << QStringList{"select 1 from a", "select 2 from b"};
    QTest::newRow("';' in a literal") << "insert into t values ('a;b');"
                                      << QStringList{"insert into t values ('a;b')"};
    QTest::newRow("doubled quote") << "select 'O''Nil;' from x;"
                                   << QStringList{"select 'O''Nil;' from x"};
    QTest::newRow("comments") << "-- a; comment\nselect 1 /* ; */ from x; -- end"
                              << QStringList{"select 1 from x"};
    // SET SQL DIALECT, SET NAMES and both COMMIT forms are all dropped, leaving only the select.
    QTest::newRow("client commands") << "SET SQL DIALECT 3;\nset names UTF8;\nselect 1 from x;\n"
                                        "COMMIT;\ncommit work;"
                                     << QStringList{"select 1 from x"};
    QTest::newRow("quoted name") << "create table \"a;b\" (x integer);"
                                 << QStringList{"create table \"a;b\" (x integer)"};
}

void TestDatabaseScript::splitsScriptsIntoStatements()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QStringList simplified;
    for (const QString &statement : ScriptStatements(script))
        simplified << statement.simplified();
    QCOMPARE(simplified, statements);
}

// The first script's last statement lacks ';', so ScriptStatements throws after scanning. In the
// second, the quote never closes, so Scan throws.
void TestDatabaseScript::unterminatedStatementIsRefused()
{
    QVERIFY_THROWS_EXCEPTION(AppError, ScriptStatements(QStringLiteral("select 1;\nselect 2")));
    QVERIFY_THROWS_EXCEPTION(AppError, ScriptStatements(QStringLiteral("select 'a;")));
}

// The comment line and blank line are skipped, giving two pairs. The apostrophe in the translation
// comes back doubled. The date literal has no entry and no Cyrillic, so it passes unchanged. A
// Cyrillic literal the table lacks throws, and so does a line without a tab.
void TestDatabaseScript::translatesLiterals()
{
    const TNameTable names = ReadNameTable(QStringLiteral(
        "# comment\n\nТомат\tGrower's tomato\nЦех 1\tUnit 1\n"));
    QCOMPARE(names.size(), 2);
    QCOMPARE(TranslateLiterals(QStringLiteral("insert into t values ('Томат', 'x', '15.01.2024')"),
                               names),
             QStringLiteral("insert into t values ('Grower''s tomato', 'x', '15.01.2024')"));
    QVERIFY_THROWS_EXCEPTION(AppError,
                             TranslateLiterals(QStringLiteral("select 'Огурец' from x"), names));
    QVERIFY_THROWS_EXCEPTION(AppError, ReadNameTable(QStringLiteral("Томат without a tab\n")));
}

// The first insert is valid and the second names a table the schema lacks. RunScript appends the
// refused statement, so the message must contain t_nothing.
void TestDatabaseScript::refusedStatementLeavesNoFile()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/broken.fdb");
    const QString schema = ReadTextFile(SourceDir() + QStringLiteral("/data/schema.sql"));
    try {
        BuildDatabaseFile(path, schema,
                          QStringLiteral("insert into t_ceh (name_ceh) values ('a');\n"
                                         "insert into t_nothing values (1);\n"));
        QFAIL("a broken script built a file");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QLatin1String("t_nothing")), qPrintable(e.message()));
    }
    // Neither broken.fdb nor broken.fdb.part may remain.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestDatabaseScript::shippedFilesHoldTheSampleData_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("russian");
    QTest::newRow("Russian") << "LumoDB_Rus.fdb" << true;
    QTest::newRow("English") << "LumoDB_Eng.fdb" << false;
}

void TestDatabaseScript::shippedFilesHoldTheSampleData()
{
    QFETCH(QString, file);
    QFETCH(bool, russian);
    ShippedCopy shipped(file);
    auto count = [&](const QString &table) {
        // count(*) comes back as text and is converted with toInt.
        return shipped.Rows("select count(*) from " + table).at(0).at(0).toInt();
    };
    QVERIFY(count("t_ceh") >= 2);
    QVERIFY(count("t_teplic") >= 3);
    QVERIFY(count("t_culture") >= 5);
    QVERIFY(count("t_fert") >= 15);
    QVERIFY(count("t_water") >= 2 && count("t_water") <= 3);
    QCOMPARE(count("t_arch"), 0);
    // Every culture grows somewhere and has macro and micro target levels.
    QCOMPARE(shipped.Rows("select count(*) from t_culture c where not exists"
                          " (select 1 from t_tepl_cult l where l.id_culture = c.id_culture)"
                          " or not exists (select 1 from t_level l where l.id_culture = c.id_culture)"
                          " or not exists (select 1 from t_micro m where m.id_culture = c.id_culture)")
                 .at(0).at(0),
             QString("0"));
    // The names are in the file's language.
    for (const char *select :
         {"select name_ceh from t_ceh", "select name_teplic from t_teplic",
          "select name_culture from t_culture", "select name_fert || info from t_fert",
          "select name_level from t_level", "select name_micro from t_micro",
          "select name_water from t_water"}) {
        // Every name must be non-empty in both files; only the English file is checked for
        // Cyrillic characters.
        for (const QStringList &row : shipped.Rows(select)) {
            QVERIFY2(!row.at(0).isEmpty(), qPrintable(select));
            if (!russian)
                QVERIFY2(!row.at(0).contains(kCyrillic), qPrintable(row.at(0)));
        }
    }
    // In the Russian file, only the first culture name is checked for Cyrillic.
    if (russian)
        QVERIFY(shipped.Rows("select name_culture from t_culture").at(0).at(0).contains(kCyrillic));
}

// Both selects order by the first two columns, so row i of one file is meant to match row i of the
// other. A value such as "12,5" has no letter and must be equal in both. A Russian name need only
// be non-empty in English.
void TestDatabaseScript::shippedFilesDifferOnlyInNames()
{
    ShippedCopy rus(QStringLiteral("LumoDB_Rus.fdb"));
    ShippedCopy eng(QStringLiteral("LumoDB_Eng.fdb"));
    for (const QString &table : kTables) {
        const QString select = "select * from " + table + " order by 1, 2";
        const QList<QStringList> r = rus.Rows(select);
        const QList<QStringList> e = eng.Rows(select);
        QCOMPARE(e.size(), r.size());
        for (int i = 0; i < r.size(); ++i) {
            for (int c = 0; c < r[i].size(); ++c) {
                if (r[i][c].contains(kLetter))
                    QVERIFY2(!e[i][c].isEmpty(), qPrintable(table));
                else
                    QCOMPARE(e[i][c], r[i][c]);
            }
        }
    }
}

// Checks each row of t_fert from the Russian file against the editor's rules, then counts the
// kinds of rows the sample must contain.
void TestDatabaseScript::sampleFertilizersSuitTheSolver()
{
    ShippedCopy shipped(QStringLiteral("LumoDB_Rus.fdb"));
    // The last two checks depend on this order putting rows with an empty Hco3 before those with
    // Hco3 set.
    const QList<QStringList> ferts = shipped.Rows("select * from t_fert order by hco3, name_fert");
    // Column positions in "select *": Name=1, Massa=3, then one apart up to Fe=19 (Percent 4 …
    // Edin 10, Hco3 11, No3 12 … Mg 18), with Mo pinned at 24. So No3..Mg is columns 12–18 and
    // Fe..Mo is columns 19–24.
    enum { Name = 1, Massa = 3, Percent, Plotnost, Siemens, Priority, Price, Bak, Edin, Hco3,
           No3, P, S, Nh4, K, Ca, Mg, Fe, Mo = 24 };
    int mmol = 0, percent = 0, liquid = 0, micro = 0, nitric = 0, phosphoric = 0;
    for (const QStringList &f : ferts) {
        const QString name = f[Name];
        bool macro = false, hasMicro = false;
        // A row is macro if any of columns 12–18 is set, and has micro if any of columns 19–24 is
        // set.
        for (int c = No3; c <= Mg; ++c)
            macro = macro || !f[c].isEmpty();
        for (int c = Fe; c <= Mo; ++c)
            hasMicro = hasMicro || !f[c].isEmpty();
        const bool acid = !f[Hco3].isEmpty();
        const bool inMmol = f[Edin] == "1";
        // The rules the fertilizer editor checks before it stores a row.
        QVERIFY2(!name.isEmpty(), qPrintable(name));
        QVERIFY2(acid || macro || hasMicro, qPrintable(name));
        QVERIFY2(!(acid && hasMicro), qPrintable(name));
        QVERIFY2(!(hasMicro && inMmol), qPrintable(name));
        // The mmol rows are exactly the ones that have Massa.
        QVERIFY2(inMmol == !f[Massa].isEmpty(), qPrintable(name));
        QVERIFY2(f[Edin] == "1" || f[Edin] == "2", qPrintable(name));
        QVERIFY2(QStringList({"0", "1", "2"}).contains(f[Bak]), qPrintable(name));
        // Values the editor keeps: positive, caps at 100 (percent, contents) and 10 (priority).
        for (int c = Massa; c <= Price; ++c)
            QVERIFY2(f[c].isEmpty() || Num(f[c]) > 0, qPrintable(name));
        QVERIFY2(f[Percent].isEmpty() || Num(f[Percent]) <= 100, qPrintable(name));
        QVERIFY2(Num(f[Priority]) >= 1 && Num(f[Priority]) <= 10, qPrintable(name));
        QVERIFY2(f[Hco3].isEmpty() || f[Hco3] == "1", qPrintable(name));
        for (int c = No3; c <= Mo; ++c)
            QVERIFY2(f[c].isEmpty() || (IsNumber(f[c]) && Num(f[c]) > 0 && Num(f[c]) <= 100),
                     qPrintable(name));
        // Each bool adds 0 or 1 to its tally.
        mmol += inMmol;
        percent += !inMmol;
        liquid += !f[Plotnost].isEmpty();
        // Rows with micro elements and no macro element.
        micro += hasMicro && !macro;
        nitric += acid && !f[No3].isEmpty();
        phosphoric += acid && !f[P].isEmpty();
    }
    // Both unit kinds must appear; at least two rows have Plotnost and six are micro-only. Exactly
    // one acid carries No3 and exactly one carries P.
    QVERIFY(mmol > 0 && percent > 0);
    QVERIFY(liquid >= 2);
    QVERIFY(micro >= 6);
    QCOMPARE(nitric, 1);
    QCOMPARE(phosphoric, 1);
    // Acids sort last: the fertilizer list shows them after the fertilizers.
    QVERIFY(!ferts.last()[Hco3].isEmpty());
    QVERIFY(ferts.first()[Hco3].isEmpty());
}

// Each select returns the name and then eight ions, in the order the enum in the test indexes.
void TestDatabaseScript::sampleLevelsAndAnalysesAreBalanced_data()
{
    QTest::addColumn<QString>("select");
    QTest::newRow("macro target levels")
        << "select name_level, HCO3, NO3, P, S, NH4, K, CA, MG from t_level";
    QTest::newRow("water analyses")
        << "select name_water, HCO3, NO3, P, S, NH4, K, CA, MG from t_water";
}

// The main window's sums: anions HCO3 + NO3 + P + 2 S, cations NH4 + K + 2 Ca + 2 Mg (mmol/l,
// each charge counted), an empty value adding nothing; more than 0,5 apart colours the sums red.
// A shipped row must not greet a new grower with that red.
void TestDatabaseScript::sampleLevelsAndAnalysesAreBalanced()
{
    QFETCH(QString, select);
    ShippedCopy shipped(QStringLiteral("LumoDB_Rus.fdb"));
    const QList<QStringList> rows = shipped.Rows(select);
    QVERIFY(!rows.isEmpty());
    // Indexes into the columns of the fetched select.
    enum { Name, Hco3, No3, P, S, Nh4, K, Ca, Mg };
    for (const QStringList &r : rows) {
        // For example, with HCO3 1, NO3 10, P 1.5, S 1.5 the anions are 1+10+1.5+3 = 15.5. With
        // NH4 1, K 7, Ca 3, Mg 1 the cations are 1+7+6+2 = 16. The gap of 0.5 still passes, since
        // the limit is inclusive.
        const double anions = Num(r[Hco3]) + Num(r[No3]) + Num(r[P]) + 2 * Num(r[S]);
        const double cations = Num(r[Nh4]) + Num(r[K]) + 2 * Num(r[Ca]) + 2 * Num(r[Mg]);
        QVERIFY2(anions > 0 && cations > 0, qPrintable(r[Name]));
        QVERIFY2(std::abs(cations - anions) <= 0.5,
                 qPrintable(QStringLiteral("%1: anions %2, cations %3")
                                .arg(r[Name], FloatToStr(anions), FloatToStr(cations))));
    }
}

// A GUI-less main; these tests need no QApplication.
QTEST_GUILESS_MAIN(TestDatabaseScript)
#include "TestDatabaseScript.moc"
