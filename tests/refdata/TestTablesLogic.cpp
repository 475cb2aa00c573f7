/*
 * Tests the tables page logic: which number texts RangeNumberText keeps, which shown row
 * ValidatePage reports first, and how CommitPage stores a page's pending changes in one
 * transaction. Page plays the grid: it loads rows from a temporary database filled by Fill, and it
 * records edits, adds and deletes into a TDBWork change list. Act turns short action texts into
 * those calls. Table reads the stored rows back as '|'-joined texts for comparison. A refused
 * commit must leave the database, the page cells and the change list as they were, with no
 * transaction left open.
 */
#include <QtTest>

#include <QSet>

#include "frame/Statements.h"
#include "refdata/TablesLogic.h"
#include "tests/support/TempDatabase.h"

// The number rule, the checks before a commit and the commit of a page as one transaction.
class TestTablesLogic : public QObject
{
    Q_OBJECT
private slots:
    void numberRule_data();
    void numberRule();
    void validation_data();
    void validation();
    void commitStoresAddedChangedAndDeletedRows_data();
    void commitStoresAddedChangedAndDeletedRows();
    void refusedCommitStoresNothingAndKeepsThePage_data();
    void refusedCommitStoresNothingAndKeepsThePage();
    void rowsChangedElsewhereAreNotOverwritten_data();
    void rowsChangedElsewhereAreNotOverwritten();
    void pageWithoutChangesWritesNothing();
};

namespace {

// A page as the grid holds it, with the change list the grid's edits would have made.
class Page : public TPageRows
{
public:
    // The change list is initialised at construction, so Edit, Add and Delete can record into it
    // straight away.
    explicit Page(TTablePage page) : page_(page) { work.InitList(); }

    int Rows() const override { return int(cells.size()); }
    // Rows and columns are 1-based here. QList::value returns an empty string for any row or
    // column out of range, so a short row reads as empty cells.
    QString Cell(int col, int row) const override { return cells.value(row - 1).value(col - 1); }
    // Deleted rows are only hidden and stay in cells, so later rows keep their numbers.
    bool RowShown(int row) const override { return !hidden.contains(row); }
    // Only loaded rows have a version; an added row reads an empty one.
    QString RowVersion(int row) const override { return versions.value(row - 1); }
    // As the grid's list offers them: each culture of the fixture with its key.
    QString CultureKey(int row) const override
    {
        // A culture name missing from this hash, such as "Перец", gives an empty key. The micro
        // test case that expects NoCulture relies on this.
        static const QHash<QString, QString> keys{{"Томат", "1"}, {"Огурец", "2"}};
        return keys.value(Cell(2, row));
    }

    void Load(TempDatabase &t)
    {
        if (page_ == tpLevels)
            Sql::SelectLevelRows(t.ds);
        else if (page_ == tpMicro)
            Sql::SelectMicroRows(t.ds);
        else
            Sql::SelectWaterRows(t.ds);
        t.ds.Open();
        cells.clear();
        versions.clear();
        // Water records carry one trailing column and the other pages two; these are cut from the
        // cells. RecordVersion still reads the full record.
        for (int r = 0; r < t.ds.RecordCount(); ++r) {
            const QStringList &record = t.ds.Record(r);
            cells << record.mid(0, record.size() - (page_ == tpWater ? 1 : 2));
            versions << RecordVersion(record);
        }
        t.ds.Close();
        if (page_ == tpLevels)
            Sql::SelectLevelColumns(t.ds);
        else if (page_ == tpMicro)
            Sql::SelectMicroColumns(t.ds);
        else
            Sql::SelectWaterColumns(t.ds);
        t.ds.Open();
        // These are the field names of the page's columns, indexed from 0. Edit passes the name of
        // the edited column with each change.
        fields = t.ds.FieldNames();
        t.ds.Close();
    }
    // Column 1 is filled for loaded rows and empty for added ones, because Add starts each new row
    // with an empty cell. Added rows therefore get a negative number: for example, an added row 3
    // becomes -3.
    int Signed(int row) const { return Cell(1, row).isEmpty() ? -row : row; }
    void Edit(int col, int row, const QString &text)
    {
        const QString old = Cell(col, row);
        cells[row - 1][col - 1] = text;
        // Only a real change is recorded. Typing the text already in the cell adds nothing, as
        // pageWithoutChangesWritesNothing checks.
        if (old != text)
            work.AddChange(1, Signed(row), fields.value(col - 1), col, old, text);
    }
    int Add(const QStringList &values)
    {
        // New rows are padded to the field count so that Edit's cells[row-1][col-1] stays in range
        // for any column.
        QStringList row{QString()};
        row << values;
        while (row.size() < fields.size())
            row << QString();
        cells << row;
        // The change is keyed by the negated new row count: with two loaded rows, the first add is
        // recorded as -3.
        work.AddChange(1, -Rows(), QString(), 0, QString(), QString());
        return Rows();
    }
    void Delete(int row)
    {
        hidden.insert(row);
        // Deletes are recorded with 0 as the first argument, where edits and adds use 1.
        work.AddChange(0, Signed(row), QString(), 0, QString(), QString());
    }

    QList<QStringList> cells;
    QStringList versions; // of the rows loaded
    QSet<int> hidden;
    QStringList fields;
    TDBWork work;

private:
    TTablePage page_;
};

// Two cultures, two levels, one micro level, two water analyses.
void Fill(TempDatabase &t)
{
    // Later tests refer to the first level, micro level and analysis inserted here by id 1 and to
    // the second level by id 2, so this order matters.
    t.Exec("insert into t_culture (id_culture,name_culture) values (1,'Томат')");
    t.Exec("insert into t_culture (id_culture,name_culture) values (2,'Огурец')");
    t.Exec("insert into t_level (id_culture,name_level,HCO3,NO3,K) values (1,'Томат весна',0.5,16,9)");
    t.Exec("insert into t_level (id_culture,name_level,NO3,K) values (2,'Огурец лето',17,8.5)");
    t.Exec("insert into t_micro (id_culture,name_micro,FE,MN) values (1,'Томат',15,10)");
    t.Exec("insert into t_water (date_water,name_water,ec_water,HCO3,CA) "
           "values ('2024-03-01','Скважина',0.4,4.2,1.5)");
    t.Exec("insert into t_water (date_water,name_water,ec_water,MG) "
           "values ('2024-04-01','Дождевая',0.1,0.2)");
}

// Each row is joined with '|', so a null column shows as nothing between bars, as in "Томат|Томат
// весна|0,5|16||||9||".
QStringList Table(TempDatabase &t, const QString &select)
{
    QStringList rows;
    for (const QStringList &row : t.Rows(select))
        rows << row.join(QLatin1Char('|'));
    return rows;
}

const char *kLevels = "select c.name_culture,l.name_level,l.HCO3,l.NO3,l.P,l.S,l.NH4,l.K,l.CA,l.MG "
                      "from t_level l join t_culture c on c.id_culture=l.id_culture order by l.id_level";
const char *kMicros = "select c.name_culture,m.name_micro,m.FE,m.MN,m.ZN,m.B,m.CU,m.MO "
                      "from t_micro m join t_culture c on c.id_culture=m.id_culture order by m.id_micro";
const char *kWaters = "select date_water,name_water,ec_water,HCO3,NO3,P,S,NH4,K,CA,MG "
                      "from t_water order by id_water";

QString Select(TTablePage page)
{
    // Any page other than levels and micro reads the water query.
    return QLatin1String(page == tpLevels ? kLevels : page == tpMicro ? kMicros : kWaters);
}

// The grower's actions, one per text: "edit col row text", "add v1;v2;...", "del row".
void Act(Page &page, const QStringList &actions)
{
    for (const QString &action : actions) {
        // Fields are split on single spaces. "edit 3 1 Томат осень" gives column 3, row 1 and the
        // text "Томат осень", because section(' ', 3) keeps everything from field 3 on. "edit 9 1
        // " gives an empty text. The values of add are split on ';', and empty parts leave their
        // cells empty.
        const QString verb = action.section(QLatin1Char(' '), 0, 0);
        if (verb == QLatin1String("edit"))
            page.Edit(action.section(' ', 1, 1).toInt(), action.section(' ', 2, 2).toInt(),
                      action.section(' ', 3));
        else if (verb == QLatin1String("add"))
            page.Add(action.section(' ', 1).split(QLatin1Char(';')));
        else if (verb == QLatin1String("del"))
            page.Delete(action.section(' ', 1).toInt());
    }
}

} // namespace

void TestTablesLogic::numberRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("zeroAllowed");
    QTest::addColumn<QString>("kept");
    // "kept" is the number in comma form, or empty when the text is refused. For example, "12.50"
    // is kept as "12,5", and 10000 is refused as past the upper bound.
    QTest::newRow("point") << "12.50" << true << "12,5";
    QTest::newRow("comma") << "9999,99" << true << "9999,99";
    QTest::newRow("zero allowed") << "0" << true << "0";
    QTest::newRow("zero refused") << "0" << false << "";
    QTest::newRow("small above zero") << "0.001" << false << "0,001";
    QTest::newRow("upper bound") << "10000" << true << "";
    QTest::newRow("negative") << "-1" << true << "";
    QTest::newRow("word") << "много" << true << "";
    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("blanks around") << " 12.5 " << true << "12,5";
    QTest::newRow("blanks only") << "  " << true << "";
}

void TestTablesLogic::numberRule()
{
    QFETCH(QString, typed);
    QFETCH(bool, zeroAllowed);
    QTEST(RangeNumberText(typed, 0.0, zeroAllowed), "kept");
}

void TestTablesLogic::validation_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<QStringList>>("rows"); // columns 1 .. 4
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("shownRow");
    QTest::addColumn<QString>("text");

    // A row that passes every check: column 1 is filled, with a culture and a name.
    const QStringList good{"1", "Томат", "Весна", ""};
    QTest::newRow("no rows") << int(tpLevels) << QList<QStringList>{} << QList<int>{} << "" << 0 << "";
    QTest::newRow("all pass") << int(tpMicro) << QList<QStringList>{good, good} << QList<int>{}
                              << "" << 0 << "";
    // The second row lacks both a culture and a name, and only the culture is reported, so the
    // culture is checked first.
    QTest::newRow("culture before name")
        << int(tpLevels) << QList<QStringList>{good, {"", "", "", ""}} << QList<int>{}
        << "ChooseCulture" << 2 << "Выберите культуру...  (строка 2)";
    // Row 2 is hidden, so the nameless row 4 is reported as shown row 3.
    QTest::newRow("hidden rows are not counted")
        << int(tpLevels)
        << QList<QStringList>{good, {"", "", "", ""}, good, {"", "Огурец", "", ""}}
        << QList<int>{2} << "InputLevelName" << 3 << "Введите название уровня...  (строка 3)";
    QTest::newRow("water date first")
        << int(tpWater) << QList<QStringList>{{"", "", "", "x"}} << QList<int>{} << "ChooseDate" << 1
        << "Задайте дату...  (строка 1)";
    QTest::newRow("water name")
        << int(tpWater) << QList<QStringList>{{"", "01.03.2024", "", ""}} << QList<int>{}
        << "InputWaterName" << 1 << "Введите название анализа воды...  (строка 1)";
    QTest::newRow("water EC empty")
        << int(tpWater) << QList<QStringList>{{"", "01.03.2024", "Скважина", ""}} << QList<int>{}
        << "InputCorrectEc" << 1 << "Введите корректное значение ЕС воды...  (строка 1)";
    // An EC of "0" passes, while an empty EC is refused in the case above.
    QTest::newRow("water EC zero passes")
        << int(tpWater) << QList<QStringList>{{"", "01.03.2024", "Скважина", "0"}} << QList<int>{}
        << "" << 0 << "";
}

void TestTablesLogic::validation()
{
    QFETCH(int, page);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, hidden);
    QFETCH(QString, text);
    Page grid{TTablePage(page)};
    grid.cells = rows;
    for (int r : hidden)
        grid.hidden.insert(r);
    const TValidationFailure failure = ValidatePage(TTablePage(page), grid);
    QTEST(failure.Key, "key");
    QTEST(failure.ShownRow, "shownRow");
    // An empty key with shown row 0 means the page passed; the message is compared only where one
    // is expected.
    if (!text.isEmpty())
        QCOMPARE(ValidationText(failure), text);
}

void TestTablesLogic::commitStoresAddedChangedAndDeletedRows_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("stored");

    // Only the last of the two name edits is stored. Emptying column 9 stores K as null, and "edit
    // 2 2" moves the second level to the tomato culture.
    QTest::newRow("level: name changed twice, element emptied, culture changed")
        << int(tpLevels)
        << QStringList{"edit 3 1 Томат 1", "edit 3 1 Томат осень", "edit 9 1 ", "edit 2 2 Томат"}
        << QStringList{"Томат|Томат осень|0,5|16||||||", "Томат|Огурец лето||17||||8,5||"};
    QTest::newRow("level: rows changed alike keep their own values")
        << int(tpLevels) << QStringList{"edit 5 1 20", "edit 5 2 21", "edit 6 1 1", "edit 6 2 2"}
        << QStringList{"Томат|Томат весна|0,5|20|1|||9||", "Огурец|Огурец лето||21|2|||8,5||"};
    // The quote in the name is stored as typed, and the empty HCO3 cell stays null instead of
    // becoming 0.
    QTest::newRow("level: added with a quote, HCO3 stays null")
        << int(tpLevels) << QStringList{"add Огурец;Д'Артаньян;;1,5;;;;;;2"}
        << QStringList{"Томат|Томат весна|0,5|16||||9||", "Огурец|Огурец лето||17||||8,5||",
                       "Огурец|Д'Артаньян||1,5||||||2"};
    QTest::newRow("level: changed then deleted gives only the delete")
        << int(tpLevels) << QStringList{"edit 4 1 20", "del 1"}
        << QStringList{"Огурец|Огурец лето||17||||8,5||"};
    QTest::newRow("level: added and deleted again writes nothing")
        << int(tpLevels) << QStringList{"add Томат;Лишний", "del 3"}
        << QStringList{"Томат|Томат весна|0,5|16||||9||", "Огурец|Огурец лето||17||||8,5||"};
    QTest::newRow("micro: changed and added")
        << int(tpMicro) << QStringList{"edit 5 1 0", "add Огурец;Огурец;20;;;0,5"}
        << QStringList{"Томат|Томат|15|0||||", "Огурец|Огурец|20|||0,5||"};
    // Dates inserted as '2024-03-01' read back as "01.03.2024".
    QTest::newRow("water: new row with EC and empty Mg, HCO3 typed")
        << int(tpWater) << QStringList{"add 05.05.2024;Пруд;1,2;3"}
        << QStringList{"01.03.2024|Скважина|0,4|4,2||||||1,5|", "01.04.2024|Дождевая|0,1||||||||0,2",
                       "05.05.2024|Пруд|1,2|3|||||||"};
    QTest::newRow("water: date and name changed, one deleted")
        << int(tpWater) << QStringList{"edit 2 1 02.03.2024", "edit 3 1 Скважина 2", "del 2"}
        << QStringList{"02.03.2024|Скважина 2|0,4|4,2||||||1,5|"};
}

void TestTablesLogic::commitStoresAddedChangedAndDeletedRows()
{
    QFETCH(int, page);
    QFETCH(QStringList, actions);
    TempDatabase t;
    Fill(t);
    Page grid{TTablePage(page)};
    grid.Load(t);
    Act(grid, actions);
    // Every commit case must pass validation first.
    QCOMPARE(ValidatePage(TTablePage(page), grid).ShownRow, 0);
    CommitPage(TTablePage(page), grid, grid.work, t.ds, t.q);
    QTEST(Table(t, Select(TTablePage(page))), "stored");
    // After a successful commit the change list is emptied and no transaction stays open.
    QVERIFY(grid.work.IsEmpty());
    QVERIFY(!t.tr.InTransaction());
}

void TestTablesLogic::refusedCommitStoresNothingAndKeepsThePage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("constraint"); // added to the table before the commit
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("noCulture");
    QTest::addColumn<QString>("row"); // how the message names the row
    QTest::addColumn<QString>("reason"); // what else it says; empty: the engine's words

    // A name longer than its column, put into the cell below the grid's own length limit.
    QTest::newRow("name too long for its column")
        << int(tpLevels) << "" << QStringList{"edit 4 1 20", "del 2", "add Огурец;" + QString(45, 'x')}
        << false << "(строка 2)"
        << "Текст не помещается в базу данных, наибольшее число знаков: 40";
    QTest::newRow("name the database cannot hold")
        << int(tpLevels) << "" << QStringList{"edit 4 1 20", "del 2", "add Огурец;Jalapeño 辣椒"}
        << false << "(строка 2)"
        << "База данных не может хранить эти знаки, замените их: «ñ», «辣», «椒»";
    // The edit of row 1 is allowed, but the added row's EC of 60 breaks the check constraint, and
    // the message names it as shown row 3.
    QTest::newRow("database refuses the second row")
        << int(tpWater) << "alter table t_water add constraint ck_ec check (ec_water < 50)"
        << QStringList{"edit 4 1 1", "add 05.05.2024;Пруд;60"} << false << "(строка 3)" << "";
    // Row 1 is hidden, so the refused edit of row 2 is named as shown row 1.
    QTest::newRow("database refuses a deleted row's neighbour")
        << int(tpWater) << "alter table t_water add constraint ck_ec check (ec_water < 50)"
        << QStringList{"del 1", "edit 4 2 70"} << false << "(строка 1)" << "";
    QTest::newRow("culture no longer in the database")
        << int(tpMicro) << "" << QStringList{"edit 4 1 3", "add Перец;Перец"} << true << "(строка 2)"
        << "Не удается найти культуру в базе данных.";
}

void TestTablesLogic::refusedCommitStoresNothingAndKeepsThePage()
{
    QFETCH(int, page);
    QFETCH(QString, constraint);
    QFETCH(QStringList, actions);
    TempDatabase t;
    Fill(t);
    if (!constraint.isEmpty())
        t.Exec(constraint);
    const QStringList before = Table(t, Select(TTablePage(page)));
    Page grid{TTablePage(page)};
    grid.Load(t);
    Act(grid, actions);
    // Snapshots of the cells and the pending count prove that the refused commit touched neither.
    const QList<QStringList> cells = grid.cells;
    const int pending = grid.work.Count();
    try {
        CommitPage(TTablePage(page), grid, grid.work, t.ds, t.q);
        QFAIL("the commit was not refused");
    } catch (const TCommitError &e) {
        QTEST(e.NoCulture, "noCulture");
        QVERIFY2(e.message().startsWith(
                     QStringLiteral("Изменения не сохранены, в базе данных ничего не изменилось.")),
                 qPrintable(e.message()));
        QFETCH(QString, row);
        QVERIFY2(e.message().contains(row), qPrintable(e.message()));
        QFETCH(QString, reason);
        if (!reason.isEmpty())
            QVERIFY2(e.message().endsWith(QLatin1Char('\r') + reason), qPrintable(e.message()));
    }
    QCOMPARE(Table(t, Select(TTablePage(page))), before);
    QCOMPARE(grid.work.Count(), pending);
    QCOMPARE(grid.cells, cells);
    QVERIFY(!t.tr.InTransaction());
    // The refused commit must also leave the query text empty.
    QVERIFY(t.q.SQL.isEmpty());

    // Once the grower mends the page, the same pending changes are stored, each once.
    if (page == tpLevels && !actions.first().startsWith("edit 2"))
        grid.cells.last()[2] = QStringLiteral("Огурец осень");
    else if (page == tpWater && constraint.size() && actions.size() == 2 && actions[1].startsWith("add"))
        grid.cells.last()[3] = QStringLiteral("6");
    else
        return;
    // The same change list is committed again. Levels end with two rows, because row 2 was deleted
    // and one row added; water ends with three.
    CommitPage(TTablePage(page), grid, grid.work, t.ds, t.q);
    const QStringList after = Table(t, Select(TTablePage(page)));
    QCOMPARE(after.size(), page == tpLevels ? 2 : 3);
    QVERIFY(after.last().contains(page == tpLevels ? "Огурец осень" : "Пруд|6"));
}

void TestTablesLogic::rowsChangedElsewhereAreNotOverwritten_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("elsewhere"); // what another workstation commits after the page was read
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("row"); // how the message names it
    // Another connection changes row 1 after the page was loaded. Its stored version then differs
    // from the one the page read, so the edit here is refused.
    QTest::newRow("level changed there, changed here")
        << int(tpLevels) << "update t_level set NO3 = 18 where id_level = 1"
        << QStringList{"edit 9 1 11"} << true << "строка 1";
    QTest::newRow("level deleted there, changed here")
        << int(tpLevels) << "delete from t_level where id_level = 1" << QStringList{"edit 9 1 11"}
        << true << "строка 1";
    // Water and micro rows are named in the message by their name in «», while level rows are
    // named by number.
    QTest::newRow("analysis changed there, deleted here")
        << int(tpWater) << "update t_water set ec_water = 0.5 where id_water = 1"
        << QStringList{"del 1"} << true << "строка «Скважина»";
    QTest::newRow("micro level deleted there and here")
        << int(tpMicro) << "delete from t_micro where id_micro = 1" << QStringList{"del 1"} << true
        << "строка «Томат»";
    // Only row 2 was changed elsewhere, so editing row 1 and adding a row goes through. Both
    // changes and the new third level are checked at the end.
    QTest::newRow("another row changed there")
        << int(tpLevels) << "update t_level set NO3 = 18 where id_level = 2"
        << QStringList{"edit 9 1 11", "add Томат;Новый"} << false << "";
}

void TestTablesLogic::rowsChangedElsewhereAreNotOverwritten()
{
    QFETCH(int, page);
    QFETCH(QString, elsewhere);
    QFETCH(QStringList, actions);
    QFETCH(bool, refused);
    TempDatabase t;
    Fill(t);
    Page grid{TTablePage(page)};
    grid.Load(t);
    Act(grid, actions);
    {
        // The other workstation: a connection of its own to the same database.
        TDatabase other(QStringLiteral("other workstation"));
        other.SetDBName(t.path());
        other.Open();
        TTransaction tr(other);
        TQuery q(tr);
        q.SQL = QStringList{elsewhere};
        ExecQuery(q);
    }
    // Read after the other workstation's change, so a refused commit must leave exactly its rows.
    const QStringList before = Table(t, Select(TTablePage(page)));
    const int pending = grid.work.Count();
    try {
        CommitPage(TTablePage(page), grid, grid.work, t.ds, t.q);
        QVERIFY2(!refused, "a row changed elsewhere was overwritten");
    } catch (const TCommitError &e) {
        QVERIFY2(refused, qPrintable(e.message()));
        QFETCH(QString, row);
        QCOMPARE(e.message(), QStringLiteral("Изменения не сохранены, в базе данных ничего не изменилось.\r"
                                             "(%1)\r"
                                             "Эти данные только что изменены на другом рабочем месте.\r"
                                             "Изменение не сохранено: повторите его.").arg(row));
        QCOMPARE(Table(t, Select(TTablePage(page))), before); // the other workstation's rows
        QCOMPARE(grid.work.Count(), pending);
        QVERIFY(!t.tr.InTransaction());
        return;
    }
    // Both changes are there.
    QCOMPARE(t.Rows("select NO3, K from t_level where id_level in (1, 2) order by id_level"),
             (QList<QStringList>{{"16", "11"}, {"18", "8,5"}}));
    QCOMPARE(t.Count("t_level"), 3);
}

void TestTablesLogic::pageWithoutChangesWritesNothing()
{
    TempDatabase t;
    Fill(t);
    Page grid(tpLevels);
    grid.Load(t);
    // Column 5 of the first level already holds "16".
    grid.Edit(5, 1, QStringLiteral("16")); // the same text: no change
    QVERIFY(grid.work.IsEmpty());
    const QStringList before = Table(t, Select(tpLevels));
    CommitPage(tpLevels, grid, grid.work, t.ds, t.q);
    QCOMPARE(Table(t, Select(tpLevels)), before);
}

QTEST_MAIN(TestTablesLogic)
#include "TestTablesLogic.moc"
