// The archive window over a fresh database: filling, sorting, deleting and asking to load.
#include <QtTest>

#include <QPushButton>

#include "frame/Grid.h"
#include "frame/MessageForm.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/Archive.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempDatabase.h"

namespace {

// Three saved calculations: names, departments and cultures sort differently.
void AddArchive(TempDatabase &t)
{
    // Insertion order is Весна, Зима, Апрель. By name it is Апрель, Весна, Зима and by date Зима,
    // Весна, Апрель, so each heading gives a distinct order to check.
    t.Exec("insert into t_ceh (id_ceh, name_ceh) values (1, 'Цех 1')");
    t.Exec("insert into t_ceh (id_ceh, name_ceh) values (2, 'Цех 2')");
    t.Exec("insert into t_teplic (id_teplic, id_ceh, name_teplic) values (11, 1, 'Теплица А')");
    t.Exec("insert into t_teplic (id_teplic, id_ceh, name_teplic) values (21, 2, 'Теплица В')");
    t.Exec("insert into t_culture (id_culture, name_culture) values (101, 'Томат')");
    t.Exec("insert into t_culture (id_culture, name_culture) values (102, 'Огурец')");
    const struct {
        const char *name, *ceh, *teplic, *culture, *date;
    } saved[] = {{"Весна", "1", "11", "101", "01.03.2024"},
                 {"Зима", "2", "21", "102", "15.01.2024"},
                 {"Апрель", "2", "21", "101", "01.04.2024"}};
    TArchive archive(t.ds, t.q);
    for (const auto &s : saved) {
        Sql::TArchRecord r;
        r.name = s.name;
        r.cehKey = s.ceh;
        r.teplicKey = s.teplic;
        r.cultureKey = s.culture;
        r.date = s.date;
        // Every row gets the same packed targets, EC and tank A, which the tests read back through
        // CurrentRecord.
        r.slevel = "#1$#12,5$#1,5$#2$#$#8$#5$#2$";
        r.ec = "2,5";
        r.bakA = "#KNO3@12,5 кг$";
        r.bak = "1000";
        r.razb = "100";
        archive.Store(r, false);
    }
}

// Collects column 2, the name, of grid rows 1 to Rows().
QStringList Names(const TsGrid &grid)
{
    QStringList names;
    for (int r = 1; r <= grid.Rows(); ++r)
        names << grid.Cell(2, r);
    return names;
}

} // namespace

class TestArchForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void fillShowsTheListAndTheButtons();
    void emptyArchive();
    void headingSortsAndMakesTheFirstRowCurrent_data();
    void headingSortsAndMakesTheFirstRowCurrent();
    void deleteKeepsTheRowPosition();
    void loadAsksOnlyWhileAResultIsShown_data();
    void loadAsksOnlyWhileAResultIsShown();
    void doubleClickLoadsOnlyTheCurrentRow();
    void sortsAndDeletesKeepToTheRowsHeld();

private:
    TempDatabase *t_ = nullptr;
    TArchive *archive_ = nullptr;
    // Returned by the CalcShown callback set in init, so a test decides whether the form thinks a
    // result is on screen.
    bool calcShown_ = false;
};

void TestArchForm::initTestCase()
{
    // Message boxes, and the ModalAnswers that answer them, go through the one MessageFrm, created
    // once for all tests and deleted and nulled at the end.
    MessageFrm = new TMessageFrm;
}

void TestArchForm::cleanupTestCase()
{
    delete MessageFrm;
    MessageFrm = nullptr;
}

void TestArchForm::init()
{
    // Each test gets a fresh database, archive and form, so rows stored or deleted in one test
    // never reach the next.
    t_ = new TempDatabase;
    archive_ = new TArchive(t_->ds, t_->q);
    ArchFrm = new TArchFrm;
    ArchFrm->Archive = archive_;
    calcShown_ = false;
    ArchFrm->CalcShown = [this] { return calcShown_; };
}

void TestArchForm::cleanup()
{
    // Torn down in reverse order: the form points at archive_, and archive_ works on t_'s dataset
    // and query.
    delete ArchFrm;
    ArchFrm = nullptr;
    delete archive_;
    delete t_;
}

void TestArchForm::fillShowsTheListAndTheButtons()
{
    AddArchive(*t_);
    ArchFrm->FillArchGrid(kListModeLoad, Sql::ArchOrders().first());
    TsGrid &grid = *ArchFrm->CalcGrid;
    // Grid column c holds record item c - 1. Of the 19 columns, only 2 to 6 are shown: name,
    // department, greenhouse, culture and date.
    QCOMPARE(grid.Cols(), 19);
    QCOMPARE(Names(grid), (QStringList{"Весна", "Зима", "Апрель"}));
    QCOMPARE(grid.CurrentRow(), 1);
    QCOMPARE(ArchFrm->CurrentRecord().mid(1, 6),
             (QStringList{"Весна", "Цех 1", "Теплица А", "Томат", "01.03.2024",
                          "#1$#12,5$#1,5$#2$#$#8$#5$#2$"}));
    QCOMPARE(ArchFrm->CurrentRecord().at(acEc), "2,5");
    QCOMPARE(ArchFrm->CurrentRecord().at(acBakA), "#KNO3@12,5 кг$");
    for (int c = 1; c <= 19; ++c)
        QCOMPARE(grid.ColVisible(c), c >= 2 && c <= 6);
    // Opened to load, the window offers Load and hides Delete. Opened as the archive, it shows
    // Delete too.
    QVERIFY(ArchFrm->ButLoad->isEnabled());
    QVERIFY(ArchFrm->ButDel->isHidden());

    ArchFrm->FillArchGrid(kListModeArch, Sql::ArchOrders().first());
    QVERIFY(!ArchFrm->ButDel->isHidden());
    QVERIFY(ArchFrm->ButDel->isEnabled());
}

void TestArchForm::emptyArchive()
{
    ArchFrm->FillArchGrid(kListModeArch, Sql::ArchOrders().first());
    QCOMPARE(ArchFrm->CalcGrid->Rows(), 0);
    QVERIFY(!ArchFrm->ButLoad->isEnabled());
    QVERIFY(!ArchFrm->ButDel->isEnabled());
    QVERIFY(ArchFrm->CurrentRecord().isEmpty());
    int key = Qt::Key_Return;
    // KeyDown takes the key by reference. With no rows, Return loads nothing and result stays 0.
    ArchFrm->KeyDown(key);
    QCOMPARE(ArchFrm->result(), 0);
}

void TestArchForm::headingSortsAndMakesTheFirstRowCurrent_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("names");
    // Culture sorts Огурец before Томат, and the two Томат rows keep their department order. Date
    // puts 15.01 before 01.03 before 01.04.
    QTest::newRow("name") << 2 << QStringList{"Апрель", "Весна", "Зима"};
    QTest::newRow("department") << 3 << QStringList{"Весна", "Зима", "Апрель"};
    QTest::newRow("culture") << 5 << QStringList{"Зима", "Весна", "Апрель"};
    QTest::newRow("date") << 6 << QStringList{"Зима", "Весна", "Апрель"};
}

void TestArchForm::headingSortsAndMakesTheFirstRowCurrent()
{
    QFETCH(int, column);
    QFETCH(QStringList, names);
    AddArchive(*t_);
    // Starting from refresh mode with row 3 current shows that a heading click both sets the mode
    // back to kListModeArch and moves the current row to 1.
    ArchFrm->ListMode = kListModeArchRefresh;
    ArchFrm->FillArchGrid(kListModeArch, Sql::ArchOrders().first());
    ArchFrm->CalcGrid->SetCurrentRow(3);
    ArchFrm->CalcGridHeadingClick(column);
    QCOMPARE(Names(*ArchFrm->CalcGrid), names);
    QCOMPARE(ArchFrm->CalcGrid->CurrentRow(), 1);
    QCOMPARE(ArchFrm->ListMode, kListModeArch);
    QVERIFY(!ArchFrm->ButDel->isHidden());
}

void TestArchForm::deleteKeepsTheRowPosition()
{
    AddArchive(*t_);
    ModalAnswers answers;
    ArchFrm->ListMode = kListModeArch;
    ArchFrm->ListOrder = Sql::ArchOrders().at(1); // Апрель, Весна, Зима
    ArchFrm->FillArchGrid(ArchFrm->ListMode, ArchFrm->ListOrder);

    // Cancel deletes nothing.
    ArchFrm->CalcGrid->SetCurrentRow(2);
    // Answer 2 is Cancel. The deletes below have nothing queued and go through.
    answers.Queue(2);
    ArchFrm->ButDelClick();
    QCOMPARE(answers.shown.at(0).text, "Вы действительно хотите удалить расчет?");
    QCOMPARE(t_->Count("t_arch"), 3);

    // A middle row: the next one takes its place.
    ArchFrm->ButDelClick();
    // From Апрель, Весна, Зима with row 2 current, Весна goes and Зима moves up into row 2, which
    // stays current. The mode switches to kListModeArchRefresh.
    QCOMPARE(Names(*ArchFrm->CalcGrid), (QStringList{"Апрель", "Зима"}));
    QCOMPARE(ArchFrm->CalcGrid->CurrentRow(), 2);
    QCOMPARE(ArchFrm->ListMode, kListModeArchRefresh);
    // The last row: the new last one.
    ArchFrm->ButDelClick();
    // Row 2 was now the last row, so the new last row, 1, becomes current.
    QCOMPARE(Names(*ArchFrm->CalcGrid), QStringList{"Апрель"});
    QCOMPARE(ArchFrm->CalcGrid->CurrentRow(), 1);
    ArchFrm->ButDelClick();
    QCOMPARE(ArchFrm->CalcGrid->Rows(), 0);
    QVERIFY(!ArchFrm->ButLoad->isEnabled());
    QVERIFY(!ArchFrm->ButDel->isEnabled());
    QCOMPARE(t_->Count("t_arch"), 0);
}

void TestArchForm::loadAsksOnlyWhileAResultIsShown_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("result");
    // The question is asked only while a result is shown. Then OK loads with result 1 and Cancel
    // leaves result 0.
    QTest::newRow("no result shown") << false << 1 << 0 << 1;
    QTest::newRow("result shown, OK") << true << 1 << 1 << 1;
    QTest::newRow("result shown, Cancel") << true << 2 << 1 << 0;
}

void TestArchForm::loadAsksOnlyWhileAResultIsShown()
{
    QFETCH(bool, shown);
    QFETCH(int, answer);
    QFETCH(int, asked);
    QFETCH(int, result);
    AddArchive(*t_);
    ArchFrm->FillArchGrid(kListModeLoad, Sql::ArchOrders().first());
    calcShown_ = shown;
    // The button and the Return key are tried in turn. Each gets fresh answers and a result reset
    // to 0, so the second way cannot pass on the first one's result.
    for (int way = 0; way < 2; ++way) {
        ModalAnswers answers;
        answers.Queue(answer);
        ArchFrm->setResult(0);
        if (way == 0) {
            ArchFrm->ButLoadClick();
        } else {
            int key = Qt::Key_Return;
            ArchFrm->KeyDown(key);
        }
        QCOMPARE(answers.shown.size(), asked);
        if (asked)
            QCOMPARE(answers.shown.at(0).text,
                     "Текущий расчет будет закрыт.\nВы действительно хотите продолжить?");
        QCOMPARE(ArchFrm->result(), result);
    }
}

void TestArchForm::doubleClickLoadsOnlyTheCurrentRow()
{
    AddArchive(*t_);
    ArchFrm->FillArchGrid(kListModeLoad, Sql::ArchOrders().first());
    ArchFrm->CalcGrid->SetCurrentRow(2);
    // Row 2 is current. A double click on row 1 does nothing; one on row 2 loads Зима, the second
    // row in department order.
    ArchFrm->CalcGridDblClickCell(3, 1);
    QCOMPARE(ArchFrm->result(), 0);
    ArchFrm->CalcGridDblClickCell(3, 2);
    QCOMPARE(ArchFrm->result(), 1);
    QCOMPARE(ArchFrm->CurrentRecord().at(acName), "Зима");
}

// The list is read at its opening; sorting and deleting work on the rows it holds, which carry
// each calculation's key and shown columns only.
void TestArchForm::sortsAndDeletesKeepToTheRowsHeld()
{
    AddArchive(*t_);
    ModalAnswers answers;
    ArchFrm->ListMode = kListModeArch;
    ArchFrm->ListOrder = Sql::ArchOrders().first();
    ArchFrm->FillArchGrid(ArchFrm->ListMode, ArchFrm->ListOrder);
    TsGrid &grid = *ArchFrm->CalcGrid;
    // Only the list columns are filled; the cells after kArchListColumnCount stay empty, yet
    // CurrentRecord still gives the packed targets after the sort below.
    for (int r = 1; r <= grid.Rows(); ++r)
        for (int c = kArchListColumnCount + 1; c <= kArchColumnCount; ++c)
            QVERIFY(grid.Cell(c, r).isEmpty());

    // Saved from elsewhere while the window is open: it shows at the next opening.
    t_->Exec("insert into t_arch (name_arch, id_ceh, id_teplic, id_culture, date_arch) "
             "values ('Август', 1, 11, 101, '2024-08-01')");
    // The heading click sorts the rows already held, so Август, inserted above, is not shown.
    ArchFrm->CalcGridHeadingClick(2);
    QCOMPARE(Names(grid), (QStringList{"Апрель", "Весна", "Зима"}));
    QCOMPARE(grid.CurrentRow(), 1);
    // Row 1, Апрель, is current after the sort and is the one deleted.
    ArchFrm->ButDelClick();
    QCOMPARE(Names(grid), (QStringList{"Весна", "Зима"}));
    ArchFrm->CalcGridHeadingClick(6);
    QCOMPARE(Names(grid), (QStringList{"Зима", "Весна"}));
    QCOMPARE(ArchFrm->CurrentRecord().at(acSlevel), "#1$#12,5$#1,5$#2$#$#8$#5$#2$");

    // ReleaseList empties the grid. The refill reads the database again, now finding Август, and
    // uses ListOrder, which the last heading click set to date order.
    ArchFrm->ReleaseList();
    QCOMPARE(grid.Rows(), 0);
    QVERIFY(ArchFrm->CurrentRecord().isEmpty());
    ArchFrm->FillArchGrid(ArchFrm->ListMode, ArchFrm->ListOrder);
    QCOMPARE(Names(grid), (QStringList{"Зима", "Весна", "Август"}));
}

// The window needs a full GUI application.
QTEST_MAIN(TestArchForm)
#include "TestArchForm.moc"
