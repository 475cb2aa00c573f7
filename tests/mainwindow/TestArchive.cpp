// The archive on a fresh database: saving, replacing, listing, decoding and deleting.
#include <QtTest>

#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "mainwindow/Archive.h"
#include "mainwindow/ArchSave.h"
#include "platform/AppError.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempDatabase.h"

// Lets TCellGroup values travel in a QVariant, as in the codec tests.
Q_DECLARE_METATYPE(TCellGroup)

namespace {

// Two departments; the first has two greenhouses, the second one; three cultures.
void AddFarms(TempDatabase &t)
{
    // Keys are fixed so tests can name them. Department 1 has greenhouses 11 and 12, department 2
    // has 21, and the cultures are 101 to 103.
    t.Exec("insert into t_ceh (id_ceh, name_ceh) values (1, 'Цех 1')");
    t.Exec("insert into t_ceh (id_ceh, name_ceh) values (2, 'Цех 2')");
    t.Exec("insert into t_teplic (id_teplic, id_ceh, name_teplic) values (11, 1, 'Теплица А')");
    t.Exec("insert into t_teplic (id_teplic, id_ceh, name_teplic) values (12, 1, 'Теплица Б')");
    t.Exec("insert into t_teplic (id_teplic, id_ceh, name_teplic) values (21, 2, 'Теплица В')");
    t.Exec("insert into t_culture (id_culture, name_culture) values (101, 'Томат')");
    t.Exec("insert into t_culture (id_culture, name_culture) values (102, 'Огурец')");
    t.Exec("insert into t_culture (id_culture, name_culture) values (103, 'Перец')");
}

// A calculation with every field filled. The name holds single quotes, each tank holds eight rows
// with blank ones after the named, and the keys match the names in AddFarms.
TShownCalc FullCalc()
{
    TShownCalc c;
    c.hoz = "Тепличный комбинат";
    c.name = "Томат, весна 'ранний'";
    c.date = "15.03.2024";
    c.ceh = "Цех 1";
    c.teplic = "Теплица Б";
    c.culture = "Томат";
    c.cehKey = "1";
    c.teplicKey = "12";
    c.cultureKey = "101";
    // Rows of targets, water and a third row. Only the first two come back, as targets and water,
    // on loading.
    c.macro = {{"0,5", "12,5", "1,5", "2", "", "8", "5", "2"},
               {"0,4", "", "0,1", "0,3", "0,02", "0,2", "1,1", "0,5"},
               {"-", "12,5", "1,4", "1,7", "", "7,8", "3,9", "1,5"}};
    c.waterEc = "0,45";
    c.micro = {"15", "10", "5", "30", "0,75", ""};
    c.ph = "5,8";
    c.ec = "2,35";
    c.ec1 = "1,9";
    c.price = "1234,56";
    c.mistake = "0,012";
    // The caption carries a stock volume of 1000 and a dilution of 100, in the form CaptionBak and
    // CaptionRazb read.
    c.resultsCaption = " Распределение по бакам (на 1000 л маточного раствора, разбавление 1:100) ";
    c.tankA = {{"Кальциевая селитра", "45,2 кг"}, {"KNO3", "12,5 кг"}, {}, {}, {}, {}, {}, {}};
    c.tankB = {{"Сульфат магния", "20 кг"}, {"MKP", "8,25 кг"}, {"ОЭДФ", "0,8 кг"},
               {}, {}, {}, {}, {}};
    c.acidName = "Азотная кислота 56%";
    c.acidAmount = "3,2 л";
    return c;
}

QList<TCellGroup> Groups(const QStringList &cells)
{
    QList<TCellGroup> groups;
    for (int i = 0; i < cells.size(); ++i)
        groups.append(TCellGroup{i + 2, cells.at(i)});
    return groups;
}

// Takes the acName item of each list row.
QStringList Names(const QList<QStringList> &rows)
{
    QStringList names;
    for (const QStringList &row : rows)
        names << row.at(acName);
    return names;
}

} // namespace

class TestArchive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void savedCalculationLoadsBackAsShown();
    void saveRefusesWhatItCannotPlace_data();
    void saveRefusesWhatItCannotPlace();
    void saveFilesTheRowUnderTheChosenKeys();
    void nameTheDatabaseCannotHoldIsRefusedInTheProgramsWords_data();
    void nameTheDatabaseCannotHoldIsRefusedInTheProgramsWords();
    void errorLabelWithoutNumberIsStoredAsNull();
    void sameNameIsReplacedOnlyWhenAgreed();
    void replaceThatFailsHalfwayKeepsTheOldRow();
    void captionGivesVolumeAndDilution_data();
    void captionGivesVolumeAndDilution();
    void listOrdersAndDelete();
    void currentRowAfterFill_data();
    void currentRowAfterFill();
    void emptyArchive();
    void longListsComeBackWhole();
    void listIsInTheDatabasesOrder_data();
    void listIsInTheDatabasesOrder();
};

void TestArchive::initTestCase()
{
    MessageFrm = new TMessageFrm;
}

void TestArchive::cleanupTestCase()
{
    delete MessageFrm;
    MessageFrm = nullptr;
}

void TestArchive::savedCalculationLoadsBackAsShown()
{
    TempDatabase t;
    AddFarms(t);
    ModalAnswers answers;
    TArchive archive(t.ds, t.q);
    const TShownCalc shown = FullCalc();
    QVERIFY(SaveCalc(archive, shown, 500, 50));
    // A successful save reports it in exactly one message.
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown.at(0).text, "Расчет успешно сохранен.");

    const QList<QStringList> rows = archive.List(Sql::ArchOrders().first());
    QCOMPARE(rows.size(), 1);
    // A list row carries only kArchListColumnCount items. Record gives all kArchRecordCount,
    // starting with the same list items, and DecodeArchRow turns it back into shown fields.
    QCOMPARE(rows.at(0).size(), kArchListColumnCount);
    const QStringList record = archive.Record(rows.at(0).at(acId));
    QCOMPARE(record.size(), int(kArchRecordCount));
    QCOMPARE(record.mid(0, kArchListColumnCount), rows.at(0));
    const TLoadedCalc loaded = DecodeArchRow(record);
    QCOMPARE(loaded.name, shown.name);
    QCOMPARE(loaded.ceh, shown.ceh);
    QCOMPARE(loaded.teplic, shown.teplic);
    QCOMPARE(loaded.culture, shown.culture);
    QCOMPARE(loaded.cehKey, shown.cehKey);
    QCOMPARE(loaded.teplicKey, shown.teplicKey);
    QCOMPARE(loaded.cultureKey, shown.cultureKey);
    QCOMPARE(loaded.date, shown.date);
    QCOMPARE(loaded.targets, Groups(shown.macro.at(0)));
    QCOMPARE(loaded.water, Groups(shown.macro.at(1)));
    QVERIFY(loaded.hasWaterEc);
    QCOMPARE(loaded.waterEc, shown.waterEc);
    QCOMPARE(loaded.micro, Groups(shown.micro));
    QCOMPARE(loaded.ph, shown.ph);
    QCOMPARE(loaded.ec, shown.ec);
    QCOMPARE(loaded.ec1, "1,9"); // 2,35 - 0,45, unrounded
    QCOMPARE(loaded.price, shown.price);
    QCOMPARE(loaded.mistake, shown.mistake);
    QCOMPARE(loaded.tankA, shown.tankA);
    QCOMPARE(loaded.tankB, shown.tankB);
    QCOMPARE(loaded.acidName, shown.acidName);
    QCOMPARE(loaded.acidAmount, shown.acidAmount);
    QCOMPARE(loaded.resultsCaption, shown.resultsCaption);
}

void TestArchive::saveRefusesWhatItCannotPlace_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    // An empty department, greenhouse, culture or name is refused first. Then come keys the
    // database cannot place: 9 and 999 are not there, and greenhouse 21 exists but under
    // department 2 while the calculation keeps department 1.
    QTest::newRow("no department") << "ceh" << "" << "" << "Выберите подразделение.";
    QTest::newRow("no greenhouse") << "teplic" << "" << "" << "Выберите теплицу.";
    QTest::newRow("no culture") << "culture" << "" << "" << "Выберите культуру.";
    QTest::newRow("no name") << "name" << "" << "" << "Введите название расчета.";
    QTest::newRow("department gone")
        << "ceh" << "Цех 9" << "9" << "Не удается найти подразделение в базе данных.";
    QTest::newRow("greenhouse of another department")
        << "teplic" << "Теплица В" << "21" << "Не удается найти теплицу в базе данных.";
    QTest::newRow("culture gone")
        << "culture" << "Роза" << "999" << "Не удается найти культуру в базе данных.";
}

void TestArchive::saveRefusesWhatItCannotPlace()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, key);
    QFETCH(QString, message);
    TempDatabase t;
    AddFarms(t);
    TShownCalc calc = FullCalc();
    // Chooses which shown field the row empties or changes. The name has no key, so targetKey is
    // null for it.
    QString *target = field == "ceh"      ? &calc.ceh
                      : field == "teplic" ? &calc.teplic
                      : field == "culture" ? &calc.culture
                                           : &calc.name;
    *target = value;
    QString *targetKey = field == "ceh"      ? &calc.cehKey
                         : field == "teplic" ? &calc.teplicKey
                         : field == "culture" ? &calc.cultureKey
                                              : nullptr;
    if (targetKey)
        *targetKey = key;
    ModalAnswers answers;
    TArchive archive(t.ds, t.q);
    QVERIFY(!SaveCalc(archive, calc, 1000, 100));
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown.at(0).text, message);
    // A refused save stores nothing.
    QCOMPARE(t.Count("t_arch"), 0);
}

// An older database may hold two greenhouses and two cultures of one name: the row goes to the
// ones chosen, and deleting the others leaves it in place.
void TestArchive::saveFilesTheRowUnderTheChosenKeys()
{
    // Greenhouse 13 shares the name of 12, and culture 104 that of 101. The row must carry keys 13
    // and 104, and deleting 12 and 101 must leave it listed.
    TempDatabase t;
    AddFarms(t);
    t.Exec("insert into t_teplic (id_teplic, id_ceh, name_teplic) values (13, 1, 'Теплица Б')");
    t.Exec("insert into t_culture (id_culture, name_culture) values (104, 'Томат')");
    ModalAnswers answers;
    TArchive archive(t.ds, t.q);
    TShownCalc calc = FullCalc();
    calc.teplicKey = "13";
    calc.cultureKey = "104";
    QVERIFY(SaveCalc(archive, calc, 1000, 100));
    QCOMPARE(t.Rows("select id_ceh, id_teplic, id_culture from t_arch"),
             (QList<QStringList>{{"1", "13", "104"}}));

    t.Exec("delete from t_teplic where id_teplic = 12");
    t.Exec("delete from t_culture where id_culture = 101");
    const QList<QStringList> rows = archive.List(Sql::ArchOrders().first());
    QCOMPARE(Names(rows), QStringList{calc.name});
    QCOMPARE(rows.at(0).at(acTeplic), "Теплица Б");
}

void TestArchive::nameTheDatabaseCannotHoldIsRefusedInTheProgramsWords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("named"); // what the message names
    // The name column holds 250 characters. The other rows hold characters it cannot store, which
    // the message names either by the letter itself or by code point.
    QTest::newRow("longer than its column") << QString(10000, QLatin1Char('x')) << "250";
    QTest::newRow("letters of other scripts") << "Jalapeño 辣椒" << "«ñ», «辣», «椒»";
    // Pasted into its one-line field, where a line break shows as a blank.
    QTest::newRow("line feed") << "Весна\n2024" << "U+000A";
    QTest::newRow("carriage return") << "Весна\r2024" << "U+000D";
    QTest::newRow("tab") << "Весна\t2024" << "U+0009";
    QTest::newRow("U+0001") << "Весна\u0001" << "U+0001";
    QTest::newRow("U+007F") << "Весна\u007F" << "U+007F";
    QTest::newRow("zero-width space") << "Вес\u200Bна" << "U+200B";
}

void TestArchive::nameTheDatabaseCannotHoldIsRefusedInTheProgramsWords()
{
    QFETCH(QString, name);
    QFETCH(QString, named);
    TempDatabase t;
    AddFarms(t);
    ModalAnswers answers;
    TArchive archive(t.ds, t.q);
    TShownCalc calc = FullCalc();
    calc.name = name;
    // Told in a message box, or by the error the save ends with.
    QString told;
    // SaveCalc may refuse with a message box and false, or end with an AppError. The error text is
    // taken first, and the last message only when no error came.
    try {
        QVERIFY(!SaveCalc(archive, calc, 1000, 100));
    } catch (const AppError &e) {
        told = GetErrorText(e);
    }
    if (told.isEmpty() && !answers.shown.isEmpty())
        told = answers.shown.last().text;
    QVERIFY2(told.contains(named), qPrintable(told));
    // The refusal must be in the program's words, not the database's wording about truncation or
    // length.
    QVERIFY2(!told.contains(QLatin1String("truncation"))
                 && !told.contains(QLatin1String("expected length")),
             qPrintable(told));
    QCOMPARE(t.Count("t_arch"), 0);
    // A refused save leaves no transaction open.
    QVERIFY(!t.tr.InTransaction());
}

void TestArchive::errorLabelWithoutNumberIsStoredAsNull()
{
    TempDatabase t;
    AddFarms(t);
    ModalAnswers answers;
    TArchive archive(t.ds, t.q);
    TShownCalc calc = FullCalc();
    // A mistake of "~" is stored as null, which Rows shows as "", and comes back as "~". A price
    // of 0 is stored and loaded as 0.
    calc.mistake = "~";
    calc.price = "0";
    QVERIFY(SaveCalc(archive, calc, 1000, 100));
    QCOMPARE(t.Rows("select mistake, price from t_arch"), (QList<QStringList>{{"", "0"}}));
    const TLoadedCalc loaded =
        DecodeArchRow(archive.Record(archive.List(Sql::ArchOrders().first()).at(0).at(acId)));
    QCOMPARE(loaded.mistake, "~");
    QCOMPARE(loaded.price, "0");
}

void TestArchive::sameNameIsReplacedOnlyWhenAgreed()
{
    TempDatabase t;
    AddFarms(t);
    ModalAnswers answers;
    TArchive archive(t.ds, t.q);
    TShownCalc first = FullCalc();
    // The first save uses department 2. The second uses the same name under department 1 and is
    // still asked about, so names are matched across departments.
    first.ceh = "Цех 2";
    first.teplic = "Теплица В";
    first.cehKey = "2";
    first.teplicKey = "21";
    QVERIFY(SaveCalc(archive, first, 1000, 100));
    TShownCalc other = FullCalc();
    other.name = "Другой";
    QVERIFY(SaveCalc(archive, other, 1000, 100));

    // Same name in another department: asked; Cancel keeps the old row.
    TShownCalc second = FullCalc();
    // Only pH differs from the stored row, so the checks below show which version the table holds.
    second.ph = "6,1";
    answers.shown.clear();
    // Queued 2 is Cancel: SaveCalc returns false, and the old row keeps department 2 and pH 5,8.
    answers.Queue(2);
    QVERIFY(!SaveCalc(archive, second, 1000, 100));
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown.at(0).text,
             "Расчет с таким названием уже существует.\nПерезаписать его?");
    QCOMPARE(t.Rows("select name_ceh, ph from t_arch join t_ceh on t_ceh.id_ceh = t_arch.id_ceh "
                    "where name_arch = 'Томат, весна ''ранний'''"),
             (QList<QStringList>{{"Цех 2", "5,8"}}));

    // OK replaces it.
    answers.shown.clear();
    // With nothing queued, the question is agreed to, giving two messages: the question and the
    // success. The row now has department 1 and pH 6,1, and Другой keeps the count at 2.
    QVERIFY(SaveCalc(archive, second, 1000, 100));
    QCOMPARE(answers.shown.size(), 2);
    QCOMPARE(t.Rows("select name_ceh, ph from t_arch join t_ceh on t_ceh.id_ceh = t_arch.id_ceh "
                    "where name_arch = 'Томат, весна ''ранний'''"),
             (QList<QStringList>{{"Цех 1", "6,1"}}));
    QCOMPARE(t.Count("t_arch"), 2);
}

void TestArchive::replaceThatFailsHalfwayKeepsTheOldRow()
{
    TempDatabase t;
    AddFarms(t);
    ModalAnswers answers;
    TArchive archive(t.ds, t.q);
    QVERIFY(SaveCalc(archive, FullCalc(), 1000, 100));
    const QList<QStringList> before = t.Rows("select * from t_arch");

    // The delete runs, then the insert is refused by the database (a culture gone meanwhile).
    Sql::TArchRecord record = PackCalc(FullCalc(), "1", "12", "999", 1000, 100);
    // Store with true deletes the old row first. Culture 999 makes the insert fail, and the throw
    // must leave the table as before and the query's SQL cleared.
    QVERIFY_THROWS_EXCEPTION(AppError, archive.Store(record, true));
    QCOMPARE(t.Rows("select * from t_arch"), before);
    QVERIFY(t.q.SQL.isEmpty());

    // The connection is fit for the next save.
    record.cultureKey = "101";
    // Store returns a non-empty text once the insert succeeds.
    QVERIFY(!archive.Store(record, true).isEmpty());
    QCOMPARE(t.Count("t_arch"), 1);
}

void TestArchive::captionGivesVolumeAndDilution_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("bak");
    QTest::addColumn<QString>("razb");
    // Volume and dilution are read from the caption's parenthesis, in either language.
    QTest::newRow("built-in texts")
        << " Распределение по бакам (на 1000 л маточного раствора, разбавление 1:100) "
        << "1000" << "100";
    QTest::newRow("English texts")
        << " Distribution over the tanks (per 500 l of stock solution, dilution 1:200) "
        << "500" << "200";
    QTest::newRow("no numbers there") << " Распределение по бакам " << "750" << "80";
    // Without the closing blank, the volume is still found but the dilution falls back.
    QTest::newRow("no closing blank")
        << " Распределение по бакам (на 1000 л маточного раствора, разбавление 1:100)"
        << "1000" << "80";
    QTest::newRow("words instead of numbers")
        << " (на много л, разбавление 1:сто) " << "750" << "80";
}

void TestArchive::captionGivesVolumeAndDilution()
{
    QFETCH(QString, caption);
    QFETCH(QString, bak);
    QFETCH(QString, razb);
    // The second argument is what comes back when the caption yields no number: 750 for the
    // volume, 80 for the dilution.
    QCOMPARE(CaptionBak(caption, 750), bak);
    QCOMPARE(CaptionRazb(caption, 80), razb);
}

void TestArchive::listOrdersAndDelete()
{
    TempDatabase t;
    AddFarms(t);
    ModalAnswers answers;
    TArchive archive(t.ds, t.q);
    const struct {
        // Three saves whose department, greenhouse, culture and date orders differ, so each order
        // from ArchOrders gives its own list.
        const char *name, *date, *ceh, *teplic, *culture, *cehKey, *teplicKey, *cultureKey;
    } saved[] = {{"Б", "03.01.2024", "Цех 1", "Теплица Б", "Огурец", "1", "12", "102"},
                 {"В", "01.02.2023", "Цех 2", "Теплица В", "Перец", "2", "21", "103"},
                 {"А", "02.01.2024", "Цех 1", "Теплица А", "Томат", "1", "11", "101"}};
    for (const auto &s : saved) {
        TShownCalc calc = FullCalc();
        calc.name = s.name;
        calc.date = s.date;
        calc.ceh = s.ceh;
        calc.teplic = s.teplic;
        calc.culture = s.culture;
        calc.cehKey = s.cehKey;
        calc.teplicKey = s.teplicKey;
        calc.cultureKey = s.cultureKey;
        QVERIFY(SaveCalc(archive, calc, 1000, 100));
    }
    const QStringList orders = Sql::ArchOrders();
    QCOMPARE(Names(archive.List(orders.at(0))), (QStringList{"А", "Б", "В"})); // department
    QCOMPARE(Names(archive.List(orders.at(1))), (QStringList{"А", "Б", "В"})); // name
    QCOMPARE(Names(archive.List(orders.at(2))), (QStringList{"А", "Б", "В"})); // greenhouse
    // Cultures sort Огурец (Б), Перец (В), Томат (А).
    QCOMPARE(Names(archive.List(orders.at(3))), (QStringList{"Б", "В", "А"})); // culture
    QCOMPARE(Names(archive.List(orders.at(4))), (QStringList{"В", "А", "Б"})); // by date, not text

    // In department order, row 1 is Б. After deleting it, Record for its key gives nothing.
    const QList<QStringList> rows = archive.List(orders.at(0));
    archive.Delete(rows.at(1).at(acId));
    QCOMPARE(Names(archive.List(orders.at(0))), (QStringList{"А", "В"}));
    QVERIFY(archive.Record(rows.at(1).at(acId)).isEmpty());

    // A culture deleted takes its calculations with it.
    t.Exec("delete from t_culture where id_culture = 103");
    // After culture 103 is deleted, В, filed under it, is found neither in the list nor by Record.
    QCOMPARE(Names(archive.List(orders.at(0))), QStringList{"А"});
    QVERIFY(archive.Record(rows.at(2).at(acId)).isEmpty());
}

void TestArchive::currentRowAfterFill_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expected");
    // Opening to load and clicking a heading start at row 1. After a delete, the current row is
    // kept but held to the new row count, so row 4 of 3 becomes 3, and no rows give 0.
    QTest::newRow("opened to load") << "load" << 4 << 5 << 1;
    QTest::newRow("heading click") << "arch" << 4 << 5 << 1;
    QTest::newRow("middle row deleted: the next takes its place") << "arch_refresh" << 2 << 3 << 2;
    QTest::newRow("last row deleted: the new last") << "arch_refresh" << 4 << 3 << 3;
    QTest::newRow("only row deleted") << "arch_refresh" << 1 << 0 << 0;
    QTest::newRow("empty archive opened") << "arch" << 0 << 0 << 0;
}

void TestArchive::currentRowAfterFill()
{
    QFETCH(QString, mode);
    QFETCH(int, current);
    QFETCH(int, rows);
    QFETCH(int, expected);
    QCOMPARE(ArchListCurrentRow(mode, current, rows), expected);
}

void TestArchive::emptyArchive()
{
    TempDatabase t;
    AddFarms(t);
    TArchive archive(t.ds, t.q);
    for (const QString &order : Sql::ArchOrders())
        QVERIFY(archive.List(order).isEmpty());
    // Only the list's own orders are taken.
    QVERIFY_THROWS_EXCEPTION(AppError, archive.List("name_arch; delete from t_arch"));
    QVERIFY_THROWS_EXCEPTION(AppError, archive.List("id_arch"));
}

void TestArchive::longListsComeBackWhole()
{
    // A tank list thousands of characters long and a short one both load back whole.
    TempDatabase t;
    AddFarms(t);
    ModalAnswers answers;
    TArchive archive(t.ds, t.q);
    TShownCalc shortOne = FullCalc();
    shortOne.name = "Короткий";
    shortOne.tankB.clear();
    QVERIFY(SaveCalc(archive, shortOne, 1000, 100));
    TShownCalc longOne = FullCalc();
    longOne.name = "Длинный";
    longOne.tankA.clear();
    // 150 rows with non-Latin signs in each name make a packed list over 4000 characters.
    for (int i = 1; i <= 150; ++i)
        longOne.tankA.append(TTankRow{QStringLiteral("Удобрение №%1 «Ёж»").arg(i), QStringLiteral("%1,125 кг").arg(i)});
    QVERIFY(WriteTankList(longOne.tankA).size() > 4000);
    QVERIFY(SaveCalc(archive, longOne, 1000, 100));

    // Order 1 is by name, so Длинный comes first and rows 0 and 1 are known.
    const QList<QStringList> rows = archive.List(Sql::ArchOrders().at(1)); // by name
    QCOMPARE(Names(rows), (QStringList{"Длинный", "Короткий"}));
    const TLoadedCalc longLoaded = DecodeArchRow(archive.Record(rows.at(0).at(acId)));
    const TLoadedCalc shortLoaded = DecodeArchRow(archive.Record(rows.at(1).at(acId)));
    QCOMPARE(longLoaded.tankA, longOne.tankA);
    QCOMPARE(shortLoaded.tankA, shortOne.tankA);
    // The cleared tank B loads the same as the reader gives for empty text, a grid of blank rows.
    QCOMPARE(shortLoaded.tankB, ReadTankList(QString()));
}

void TestArchive::listIsInTheDatabasesOrder_data()
{
    QTest::addColumn<QString>("order");
    // One data row per list order, named by its order text.
    for (const QString &order : Sql::ArchOrders())
        QTest::newRow(qPrintable(order)) << order;
}

// The list is put in order by the program from the database's ranks of the names: it must come
// out as the database's own "order by" puts it, for names whose order is not the alphabet's
// (Ё, letter case, signs, digits), names the database holds equal (a trailing blank), equal
// dates and no date.
void TestArchive::listIsInTheDatabasesOrder()
{
    QFETCH(QString, order);
    TempDatabase t;
    // Six departments whose names differ only by a trailing blank, letter case or Ё. Each gets
    // greenhouse c, named т1 or Т1 by parity, and greenhouse 10 + c, named Т10, or Ёж where c is
    // divisible by 3.
    const char *const cehs[] = {"Цех", "Цех ", "ёлки", "Apple", "apple", "Яр"};
    for (int c = 1; c <= 6; ++c) {
        t.Exec(QStringLiteral("insert into t_ceh (id_ceh, name_ceh) values (%1, '%2')")
                   .arg(c).arg(QString::fromUtf8(cehs[c - 1])));
        t.Exec(QStringLiteral("insert into t_teplic (id_teplic, id_ceh, name_teplic) values "
                              "(%1, %2, '%3')")
                   .arg(c).arg(c).arg(c % 2 ? QStringLiteral("т1") : QStringLiteral("Т1")));
        t.Exec(QStringLiteral("insert into t_teplic (id_teplic, id_ceh, name_teplic) values "
                              "(%1, %2, '%3')")
                   .arg(10 + c).arg(c).arg(c % 3 ? QStringLiteral("Т10") : QStringLiteral("Ёж")));
    }
    const char *const cultures[] = {"Томат", "томат", "Ёж", "Zucchini"};
    for (int k = 1; k <= 4; ++k)
        t.Exec(QStringLiteral("insert into t_culture (id_culture, name_culture) values (%1, '%2')")
                   .arg(k).arg(QString::fromUtf8(cultures[k - 1])));
    // Fifteen names whose database order is not the alphabet's: case pairs, Е and Ё, digits as
    // text, signs and a leading blank.
    const char *const names[] = {"а", "А", "Ё", "ё", "Е", "b", "B", "№ 5", "«Весна»", "Весна",
                                 "Весна 2", "10", "9", "Яблоня", " пробел"};
    const char *const dates[] = {"'2024-03-01'", "'2023-12-31'", "null", "'2024-03-01'"};
    // Row i goes to department 1 + i % 6, to that department's second greenhouse when i % 4 is 0,
    // and to culture and date by i % 4. For i = 4 that is department 5, greenhouse 15 (Т10),
    // culture 1 and '2024-03-01'. Every row with i % 4 == 2 has no date.
    for (int i = 0; i < 15; ++i)
        t.Exec(QStringLiteral("insert into t_arch (name_arch, id_ceh, id_teplic, id_culture, "
                              "date_arch) values ('%1', %2, %3, %4, %5)")
                   .arg(QString::fromUtf8(names[i]))
                   .arg(1 + i % 6)
                   .arg(i % 4 ? 1 + i % 6 : 11 + i % 6)
                   .arg(1 + i % 4)
                   .arg(QLatin1String(dates[i % 4])));

    // The expected names come from the database's own order by over the same join.
    QStringList expected;
    for (const QStringList &row :
         t.Rows("select name_arch from t_arch, t_ceh, t_teplic, t_culture "
                "where t_arch.id_ceh = t_ceh.id_ceh and t_arch.id_teplic = t_teplic.id_teplic "
                "and t_arch.id_culture = t_culture.id_culture order by " + order))
        expected << row.at(0);
    TArchive archive(t.ds, t.q);
    TArchRanks ranks;
    // List also fills ranks, which ArchListOrder uses to put other rows of the same list back in
    // this order.
    const QList<QStringList> rows = archive.List(order, &ranks);
    QCOMPARE(Names(rows), expected);

    // Any other order of the same rows, put back into this one with the ranks read.
    QList<QStringList> shuffled = archive.List(Sql::ArchOrders().at(1));
    // The name-ordered list, reversed, stands for any other order. ArchListOrder returns indexes
    // into it in the order wanted.
    std::reverse(shuffled.begin(), shuffled.end());
    QStringList sorted;
    for (int at : ArchListOrder(shuffled, order, ranks))
        sorted << shuffled.at(at).at(acName);
    QCOMPARE(sorted, expected);
}

// The archive's message boxes need a full GUI application.
QTEST_MAIN(TestArchive)
#include "TestArchive.moc"
