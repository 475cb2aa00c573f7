/*
 * Qt Test case for the main window's run command: each test works in a TempProgramFolder, lets
 * ModalAnswers answer every modal dialog, starts the forms with Start and calls OnButRun.
 * AnswerDetails installs the answer for the calculation window: its onShow callback runs first,
 * usually FillDetails to plant a solved result, then the chosen answer is returned. The tests
 * treat 1 as accepting and 2 as cancelling. They then read CalcData, the tank grids, labels and
 * tool buttons, and the stored settings. cleanup destroys the forms after every test, so each test
 * builds them afresh.
 */
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/ErrorReport.h"
#include "frame/Grid.h"
#include "frame/Statements.h"
#include "frame/params.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/Archive.h"
#include "mainwindow/ConversionForm.h"
#include "mainwindow/MainForm.h"
#include "platform/NumText.h"
#include "platform/ProfileFile.h"
#include "refdata/TablesForm.h"
#include "solver/DetailsForm.h"
#include "solver/Solver.h"
#include "solver/calc.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempProgramFolder.h"

// The run command and the taking over of a confirmed result, with the calculation window answered
// in the grower's place.
class TestMainRun : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void openEditIsCompletedBeforeTheRecordIsFilled();
    void recordHoldsExactlyTheTickedFertilizersInTableOrder();
    void refusals_data();
    void refusals();
    void confirmedResultIsTakenOver_data();
    void confirmedResultIsTakenOver();
    void cancelKeepsTheEarlierResult();
    void cancelKeepsAResultNothingChanged_data();
    void cancelKeepsAResultNothingChanged();
    void resultStaysSavableWhenTheTicksCannotBeStored();
    void newCalculationTakesNoTypingAlong();
    void tankCAmount_data();
    void tankCAmount();
};

namespace {

// One row of kResult: the fertilizer's name and its tank A, B and C amounts as display text, "-"
// where the tank gets none.
struct TResultRow {
    const char *name, *a, *b, *c;
};

// What a calculation window shows after it solved: tank A, B and C amounts per fertilizer.
const TResultRow kResult[] = {
    {"Кальциевая селитра", "25,3 кг", "-", "-"},
    {"Сульфат магния", "-", "12 кг", "-"},
    {"Азотная кислота", "-", "-", "3,5 л"},
    {"Калийная селитра", "10,2 кг", "5 кг", "-"},
};

// Forms must exist before InitProgram runs; each test calls this after creating its folder and its
// ModalAnswers.
void Start()
{
    CreateForms();
    MainFrm->InitProgram();
    MainFrm->show();
}

// Puts a solution into the calculation window as a solve does; `rows` of kResult with the figures
// as the variant panel shows them ("~": none).
void FillDetails(int rows, const QString &celFunc, const QString &price, const QString &ec)
{
    // Rows are numbered from 1 and read kResult[r - 1], so `rows` must stay within 0..4, the size
    // of kResult.
    TDetailsView &view = DetailsFrm->Solver().View;
    view.DetailsRows = rows;
    for (int r = 1; r <= rows; ++r) {
        view.DetailsCell[rcName][r] = QString::fromUtf8(kResult[r - 1].name);
        view.DetailsCell[rcTankA][r] = QString::fromUtf8(kResult[r - 1].a);
        view.DetailsCell[rcTankB][r] = QString::fromUtf8(kResult[r - 1].b);
        view.DetailsCell[rcTankC][r] = QString::fromUtf8(kResult[r - 1].c);
    }
    // Binds each text to the figure it fills; known records whether TryStrToFloat parsed it, so
    // "812,5" is known and "~" is not.
    const std::pair<const QString &, TFigure &> figures[] = {
        {celFunc, view.CelFunc}, {price, view.Price}, {ec, view.EC}};
    for (const auto &[text, figure] : figures)
        figure.known = TryStrToFloat(text, figure.value);
}

// Answers the calculation window with `answer` after `onShow` ran; message boxes with OK.
void AnswerDetails(ModalAnswers &answers, int answer, std::function<void()> onShow)
{
    // answer and onShow are captured by value because the responder outlives this call; any other
    // dialog, such as a message box, gets 1.
    answers.respond = [answer, onShow](QDialog &dialog) {
        if (&dialog != DetailsFrm)
            return 1;
        // Runs before the answer is returned, so whatever onShow writes or reads happens while the
        // calculation window is open.
        if (onShow)
            onShow();
        return answer;
    };
}

// Sets the tick in column 1 of every row, so rows not listed are unticked; row numbers are
// 1-based.
void Tick(const QList<int> &rows)
{
    for (int r = 1; r <= MainFrm->gb3_Grid->Rows(); ++r)
        MainFrm->gb3_Grid->SetChecked(1, r, rows.contains(r));
}

// Each row becomes "column 1|column 2"; an empty row reads "|", which the tests compare against
// QStringList(8, "|").
QStringList Tank(TsGrid *grid)
{
    QStringList rows;
    for (int r = 1; r <= grid->Rows(); ++r)
        rows << grid->Cell(1, r) + QLatin1Char('|') + grid->Cell(2, r);
    return rows;
}

// Shows the tables window and pastes row `row` of its page.
int PickRow(QDialog &dialog, int row)
{
    // The window is shown first so the Return key reaches its current page grid and pastes the
    // current row.
    dialog.show();
    TsGrid *grid = static_cast<TTablesFrm *>(&dialog)->CurrentPageGrid();
    grid->SetCurrentRow(row);
    QTest::keyClick(grid, Qt::Key_Return);
    return dialog.result();
}

// Answers the archive window by choosing the row named `name` and loading it.
int ChooseInArchive(QDialog &dialog, const QString &name)
{
    // If several rows carry `name`, the last one becomes current. Dialogs other than the archive
    // window get 1.
    TsGrid *grid = ArchFrm->CalcGrid;
    if (&dialog != ArchFrm)
        return 1;
    for (int r = 1; r <= grid->Rows(); ++r)
        if (grid->Cell(acName + 1, r) == name)
            grid->SetCurrentRow(r);
    // The result is reset before the click, so the returned value is whatever the load button
    // sets.
    ArchFrm->setResult(0);
    ArchFrm->ButLoad->click();
    return ArchFrm->result();
}

} // namespace

void TestMainRun::cleanup()
{
    // Runs after each test function, so the next Start begins with new forms.
    DestroyForms();
}

// The NO3 target (column 3, row 1) is left open in its editor with "12.5" typed when Run is
// pressed; the water row holds 2.
void TestMainRun::openEditIsCompletedBeforeTheRecordIsFilled()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    Tick({1});
    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 3, 2, QStringLiteral("2"));
    TsGrid *macro = MainFrm->gb2_Grid1;
    QVERIFY(macro->StartEdit(3, 1));
    auto *editor = macro->findChild<QLineEdit *>();
    QTest::keyClicks(editor, QStringLiteral("12.5"));
    QVERIFY(macro->Editing());

    // Captured inside onShow, that is while the calculation window is open, so they show what the
    // run used, not what the window later shows.
    double need = -1.0;
    QString anions;
    AnswerDetails(answers, 2, [&] {
        need = MainFrm->CalcData->Need[2];
        anions = MainFrm->gb2_Grid2->Cell(1, 1);
    });
    MainFrm->OnButRun();
    QVERIFY(!macro->Editing());
    QCOMPARE(macro->Cell(3, 1), QStringLiteral("12,5"));
    // Need[2] comes from column 3 of the macro grid: 12,5 typed less 2 in the water row gives
    // 10,5.
    QCOMPARE(need, 10.5); // 12,5 less the water's 2
    QCOMPARE(anions, QStringLiteral("12,5"));
    QCOMPARE(MainFrm->EditOldValue, QStringLiteral("12,5"));
}

// The fertilizer grid's columns 2 and 3 are reversed top to bottom: row r trades with row rows + 1
// - r. The ticked ids therefore follow the grid's new order, while the record must follow the
// query's order.
void TestMainRun::recordHoldsExactlyTheTickedFertilizersInTableOrder()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    // The list in another order than the table's: the record still follows the table.
    TsGrid *ferts = MainFrm->gb3_Grid;
    const int rows = ferts->Rows();
    QVERIFY(rows > 10);
    for (int r = 1; r <= rows / 2; ++r) {
        for (int c = 2; c <= 3; ++c) {
            const QString top = ferts->Cell(c, r);
            ferts->SetCell(c, r, ferts->Cell(c, rows + 1 - r));
            ferts->SetCell(c, rows + 1 - r, top);
        }
    }
    Tick({2, 4, 7, 9, rows});
    QStringList tickedIds;
    // Ids are read from column 3 after the reversal, so they name the fertilizers now shown in
    // those rows.
    for (int r : {2, 4, 7, 9, rows})
        tickedIds << ferts->Cell(3, r);

    MainFrm->WriteInputCell(MainFrm->gb2_Grid1, 7, 1, QStringLiteral("6"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid3, 2, 1, QStringLiteral("0,8"));
    MainFrm->WriteInputCell(MainFrm->gb2_Grid3, 7, 1, QStringLiteral("0,05"));
    AnswerDetails(answers, 2, {});
    MainFrm->OnButRun();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown[0].objectName, QStringLiteral("DetailsFrm"));

    // expected holds the matching records in the order SelectFertRows returns them, the order
    // CalcData must keep.
    Sql::SelectFertRows(MainFrm->ds);
    MainFrm->ds.Open();
    QList<QStringList> expected;
    for (int r = 0; r < MainFrm->ds.RecordCount(); ++r)
        if (tickedIds.contains(MainFrm->ds.Value(r, 0)))
            expected << MainFrm->ds.Record(r);
    MainFrm->ds.Close();
    const TCalc &calc = *MainFrm->CalcData;
    QCOMPARE(calc.Count, 5);
    for (int k = 1; k <= 5; ++k)
        for (int c = 1; c <= kFertColumnCount; ++c)
            QCOMPARE(calc.FertFields[c][k], expected[k - 1][c - 1]);
    // Only five slots are filled; slot 6 stays empty.
    QCOMPARE(calc.FertFields[1][6], QString());
    // Index 0 is unused. The three values written above land at Need[6] (macro column 7), Need[9]
    // (micro column 2) and Need[14] (micro column 7); every other element is 0.
    const double need[] = {0, 0, 0, 0, 0, 0, 6, 0, 0, 0.8, 0, 0, 0, 0, 0.05};
    for (int i = 1; i <= kElementCount; ++i)
        QCOMPARE(calc.Need[i], need[i]);
}

// Each case must end with exactly one message, checked by its title and text.
void TestMainRun::refusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing ticked") << "none" << "Информация" << "Необходимо выбрать удобрения.";
    QTest::newRow("not connected") << "closed" << "Предупреждение" << "База данных не подключена";
    QTest::newRow("101 ticked")
        << "101" << "Предупреждение"
        << "Выбрано слишком много удобрений.\nВ расчет можно взять не более 100 удобрений.";
}

// "none" runs the freshly started window as is; "closed" ticks a row and then closes the database.
void TestMainRun::refusals()
{
    QFETCH(QString, situation);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    if (situation == QLatin1String("closed")) {
        Tick({1});
        MainFrm->LumoDB.Close();
    } else if (situation == QLatin1String("101")) {
        // massa .. price empty, bak 0, edin 1, no elements.
        const QStringList values = QStringList(6, QString()) + QStringList{"0", "1"}
                                   + QStringList(14, QString());
        // Inserts fertilizers until the list holds 101 rows. Each row gets 22 values: six empty,
        // "0" and "1", then fourteen empty.
        for (int i = MainFrm->gb3_Grid->Rows(); i < 101; ++i) {
            Sql::InsertFert(MainFrm->q, QStringLiteral("Удобрение %1").arg(i), QString(), values);
            MainFrm->ExecQuery(MainFrm->q);
        }
        MainFrm->FillFertList();
        QCOMPARE(MainFrm->gb3_Grid->Rows(), 101);
        for (int r = 1; r <= 101; ++r)
            MainFrm->gb3_Grid->SetChecked(1, r, true);
    }
    // Exactly one dialog shown and CalcDone still false: the refusal comes before the calculation
    // window opens.
    MainFrm->OnButRun();
    QCOMPARE(answers.shown.size(), 1);
    QTEST(answers.shown[0].title, "title");
    QTEST(answers.shown[0].text, "text");
    QVERIFY(!MainFrm->CalcDone);
}

void TestMainRun::confirmedResultIsTakenOver_data()
{
    // totalEc is the shown EC 1,23 plus the water's EC: 1,23 + 0,4 = 1,63, or 1,23 with "0".
    // mistake is celFunc cut to two decimals, 0,1234 to 0,12, and "~" stays "~". With oedf 0,8
    // tank B gains an "ОЭДФ|0,8 кг" row.
    QTest::addColumn<double>("oedf");
    QTest::addColumn<QString>("celFunc");
    QTest::addColumn<QString>("waterEc");
    QTest::addColumn<QStringList>("tankB");
    QTest::addColumn<QString>("mistake");
    QTest::addColumn<QString>("totalEc");
    QTest::newRow("OEDF 0,8") << 0.8 << "0,1234" << "0,4"
                              << QStringList{"Сульфат магния|12 кг", "Калийная селитра|5 кг",
                                             "ОЭДФ|0,8 кг"}
                              << "0,12" << "1,63";
    QTest::newRow("no OEDF, no error, no water EC")
        << 0.0 << "~" << "0" << QStringList{"Сульфат магния|12 кг", "Калийная селитра|5 кг"}
        << "~" << "1,23";
}

// Bak 500 must appear in the result caption. The ids of ticked rows 1 and 3 are joined in grid
// order so they can be compared with the stored ticks.
void TestMainRun::confirmedResultIsTakenOver()
{
    QFETCH(double, oedf);
    QFETCH(QString, celFunc);
    QFETCH(QString, waterEc);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    Param->OEDF = oedf;
    Param->Bak = 500;
    Tick({1, 3});
    const QString ids = MainFrm->gb3_Grid->Cell(3, 1) + MainFrm->gb3_Grid->Cell(3, 3);
    MainFrm->WriteInputCell(MainFrm->gb2_Grid2, 2, 2, waterEc);
    // Answer 1 accepts. All four kResult rows are planted with price 812,5 and EC 1,2345, which
    // shows as 1,23.
    AnswerDetails(answers, 1, [&] { FillDetails(4, celFunc, QStringLiteral("812,5"),
                                                QStringLiteral("1,2345")); });
    MainFrm->OnButRun();

    QVERIFY(MainFrm->CalcDone);
    // Tank A has eight rows: kResult rows 1 and 4, which have an A amount, then six blank rows.
    const QStringList tankA = Tank(MainFrm->gb4_Grid1);
    QCOMPARE(tankA.size(), 8);
    QCOMPARE(tankA.mid(0, 2),
             (QStringList{"Кальциевая селитра|25,3 кг", "Калийная селитра|10,2 кг"}));
    QCOMPARE(tankA.mid(2), QStringList(6, QStringLiteral("|")));
    QFETCH(QStringList, tankB);
    const QStringList shownB = Tank(MainFrm->gb4_Grid2);
    QCOMPARE(shownB.size(), 8);
    QCOMPARE(shownB.mid(0, tankB.size()), tankB);
    // Tank C keeps the acid's name in row 2 and its amount in row 3 of column 1.
    QCOMPARE(MainFrm->gb4_Grid3->Cell(1, 2), QStringLiteral("Азотная кислота"));
    QCOMPARE(MainFrm->gb4_Grid3->Cell(1, 3), QStringLiteral("3,5 л"));
    QTEST(MainFrm->gb4_LabelMistakeVal->text(), "mistake");
    QCOMPARE(MainFrm->gb4_LabelPriceN->text(), QStringLiteral("812,5"));
    QCOMPARE(MainFrm->gb4_LabelECVal1->text(), QStringLiteral("1,23"));
    QTEST(MainFrm->gb4_LabelECVal->text(), "totalEc");
    QCOMPARE(MainFrm->GroupBox_4->title(),
             QStringLiteral(" Распределение по бакам (на 500 л маточного раствора, разбавление 1:100) "));
    QVERIFY(MainFrm->ToolButton3->isEnabled());
    QVERIFY(MainFrm->ToolButton4->isEnabled());
    // The ticks of the accepted calculation are kept.
    ProfileFile ini(folder.configFile());
    QString stored;
    for (const QString &id : ini.ReadSection(QStringLiteral("Ferts")))
        if (ini.ReadInteger(QStringLiteral("Ferts"), id, 0) == 1)
            stored += id;
    QCOMPARE(stored, ids);
}

// The first run is accepted with kResult rows 1 and 2, so tank A holds only the first fertilizer
// and the mistake shows 0,5.
void TestMainRun::cancelKeepsTheEarlierResult()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    Tick({1});
    AnswerDetails(answers, 1, [] { FillDetails(2, QStringLiteral("0,5"), QStringLiteral("100"),
                                               QStringLiteral("1")); });
    MainFrm->OnButRun();
    const QStringList tankA = Tank(MainFrm->gb4_Grid1);
    QCOMPARE(MainFrm->gb4_LabelMistakeVal->text(), QStringLiteral("0,5"));

    // The calculation window solves afresh and the grower cancels: nothing of it is shown.
    AnswerDetails(answers, 2, [] { FillDetails(4, QStringLiteral("0,9"), QStringLiteral("999"),
                                               QStringLiteral("3")); });
    // The second run plants other figures but is cancelled (2), so the grids, labels and CalcDone
    // keep the first result.
    MainFrm->OnButRun();
    QVERIFY(MainFrm->CalcDone);
    QCOMPARE(Tank(MainFrm->gb4_Grid1), tankA);
    QCOMPARE(MainFrm->gb4_LabelMistakeVal->text(), QStringLiteral("0,5"));
    QCOMPARE(MainFrm->gb4_LabelPriceN->text(), QStringLiteral("100"));
    QVERIFY(MainFrm->ToolButton3->isEnabled());

    // No tank amounts at all: empty lists of 8 rows, the figures still taken over.
    AnswerDetails(answers, 1, [] {
        FillDetails(0, QStringLiteral("0,25"), QStringLiteral("0"), QStringLiteral("~"));
    });
    // The third run is accepted with zero rows. OEDF is set to 0 so no ОЭДФ row is added to tank
    // B; EC "~" is shown as "~".
    Param->OEDF = 0.0;
    MainFrm->OnButRun();
    QCOMPARE(Tank(MainFrm->gb4_Grid1), QStringList(8, QStringLiteral("|")));
    QCOMPARE(Tank(MainFrm->gb4_Grid2), QStringList(8, QStringLiteral("|")));
    QCOMPARE(MainFrm->gb4_Grid3->Cell(1, 3), QString());
    QCOMPARE(MainFrm->gb4_LabelMistakeVal->text(), QStringLiteral("0,25"));
    QCOMPARE(MainFrm->gb4_LabelECVal1->text(), QStringLiteral("~"));
    QVERIFY(MainFrm->ToolButton4->isEnabled());
}

// Eight rows: each of the four actions after a result that was either taken over from a run or
// loaded from the archive.
void TestMainRun::cancelKeepsAResultNothingChanged_data()
{
    QTest::addColumn<bool>("loaded"); // the result was loaded from the archive, else taken over
    QTest::addColumn<QString>("done"); // what the grower did since, changing no value
    for (const bool loaded : {false, true}) {
        const char *from = loaded ? "loaded" : "run";
        QTest::addRow("%s, the same NO3 typed again", from) << loaded << "retyped";
        QTest::addRow("%s, the same level picked again", from) << loaded << "level";
        QTest::addRow("%s, the same water analysis picked again", from) << loaded << "water";
        QTest::addRow("%s, extended input confirmed unchanged", from) << loaded << "conversion";
    }
}

// After each of these the grower's cursor rests on another cell, P, with no edit open: a run
// cancelled in the calculation window leaves the result shown, savable and printable.
void TestMainRun::cancelKeepsAResultNothingChanged()
{
    QFETCH(bool, loaded);
    QFETCH(QString, done);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    TMainFrm &m = *MainFrm;
    // Picks the first ceh and teplic and the last culture. The name is what ChooseInArchive later
    // looks for in the archive.
    m.combo_ceh->setCurrentIndex(0);
    m.OnClickCeh();
    m.combo_teplic->setCurrentIndex(0);
    m.OnClickTeplic();
    m.combo_culture->setCurrentIndex(m.combo_culture->count() - 1);
    m.gb1_name->setText(QStringLiteral("Без изменений"));
    Tick({1});
    // Both the level and the water analysis are pasted from row 1 of the tables window, filling
    // NO3 target and water cells.
    answers.respond = [](QDialog &dialog) { return PickRow(dialog, 1); };
    m.bload_levelClick();
    m.bload_analysClick();
    TsGrid *macro = m.gb2_Grid1;
    QVERIFY(!macro->Cell(3, 1).isEmpty());
    QVERIFY(!macro->Cell(3, 2).isEmpty());
    AnswerDetails(answers, 1, [] { FillDetails(4, QStringLiteral("0,5"), QStringLiteral("100"),
                                               QStringLiteral("1")); });
    m.OnButRun();
    QVERIFY(m.CalcDone);
    // Saving, clearing with NewCalc(false) and loading by name makes the shown result come from
    // the archive.
    if (loaded) {
        m.OnToolSave();
        QCOMPARE(answers.shown.last().text, QStringLiteral("Расчет успешно сохранен."));
        m.NewCalc(false);
        answers.respond = [](QDialog &dialog) { return ChooseInArchive(dialog, "Без изменений"); };
        m.OnToolLoad();
        QVERIFY(m.CalcDone);
    }

    // Retypes the same NO3 value over the whole editor text and closes the edit, so no value
    // changes.
    if (done == QLatin1String("retyped")) {
        const QString no3 = macro->Cell(3, 1);
        QVERIFY(macro->StartEdit(3, 1));
        auto *editor = macro->findChild<QLineEdit *>();
        editor->selectAll();
        editor->insert(no3);
        macro->EndEdit();
    } else if (done == QLatin1String("conversion")) {
        // Answers whatever dialog opens by showing the conversion window and pressing OK without
        // changes.
        answers.respond = [](QDialog &) {
            ConversionFrm->show();
            ConversionFrm->ButOK->click();
            return ConversionFrm->result();
        };
        m.bfill_analysClick();
    } else {
        answers.respond = [](QDialog &dialog) { return PickRow(dialog, 1); };
        if (done == QLatin1String("level"))
            m.bload_levelClick();
        else
            m.bload_analysClick();
    }
    // Moves the cursor to another cell, P, with no edit open, then snapshots the shown result.
    macro->SetCurrentCell(4, 1);
    QVERIFY(!macro->Editing());
    QVERIFY(m.CalcDone);
    const TShownCalc shown = m.ShownCalc();
    QCOMPARE(shown.tankA.at(0).name, QStringLiteral("Кальциевая селитра"));

    // Cleared so that the count below covers only the cancelled run, where only the calculation
    // window may appear.
    answers.shown.clear();
    AnswerDetails(answers, 2, [] { FillDetails(2, QStringLiteral("0,9"), QStringLiteral("999"),
                                               QStringLiteral("3")); });
    m.OnButRun();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown.at(0).objectName, QStringLiteral("DetailsFrm"));
    QVERIFY(m.CalcDone);
    const TShownCalc after = m.ShownCalc();
    QCOMPARE(after.macro, shown.macro);
    QCOMPARE(after.tankA, shown.tankA);
    QCOMPARE(after.tankB, shown.tankB);
    QCOMPARE(after.acidName, shown.acidName);
    QCOMPARE(after.acidAmount, shown.acidAmount);
    QCOMPARE(after.price, shown.price);
    QCOMPARE(after.mistake, shown.mistake);
    QCOMPARE(after.ec, shown.ec);
    QCOMPARE(after.resultsCaption, shown.resultsCaption);
    QVERIFY(m.ToolButton3->isEnabled());
    QVERIFY(m.ToolButton4->isEnabled());
    QVERIFY(m.SSave->isEnabled());
    QVERIFY(m.SPrint->isEnabled());
}

// The settings file is replaced by a directory of the same name, so the ticks cannot be written
// there.
void TestMainRun::resultStaysSavableWhenTheTicksCannotBeStored()
{
    TempProgramFolder folder;
    QFile::remove(folder.configFile());
    QVERIFY(QDir().mkdir(folder.configFile())); // a settings file that cannot be written
    ModalAnswers answers;
    Start();
    Tick({1});
    AnswerDetails(answers, 1, [] { FillDetails(1, QStringLiteral("0,5"), QStringLiteral("100"),
                                               QStringLiteral("1")); });
    // The failure appears as an error message, yet the accepted result is still shown and the save
    // and print buttons stay enabled.
    QVERIFY(!RunReported([] { MainFrm->OnButRun(); }));
    QCOMPARE(answers.shown.last().objectName, QStringLiteral("MessageFrm"));
    QCOMPARE(answers.shown.last().title, QStringLiteral("Ошибка"));
    QVERIFY(MainFrm->CalcDone);
    QCOMPARE(MainFrm->gb4_Grid1->Cell(1, 1), QStringLiteral("Кальциевая селитра"));
    QVERIFY(MainFrm->ToolButton3->isEnabled());
    QVERIFY(MainFrm->ToolButton4->isEnabled());
    MainFrm->hide();
}

// "Новый расчет" while a target is still being typed: the new calculation starts empty, also
// once the grower leaves the cell.
void TestMainRun::newCalculationTakesNoTypingAlong()
{
    // "13" is inserted into an open NO3 editor, then "Новый расчет" runs before the edit is
    // closed.
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    TsGrid *macro = MainFrm->gb2_Grid1;
    QVERIFY(macro->StartEdit(3, 1));
    macro->findChild<QLineEdit *>()->insert(QStringLiteral("13"));
    MainFrm->OnToolNew();
    // Closing the edit after the reset must not write the typed "13" back; the to-add cell and the
    // anion total read "0".
    macro->EndEdit();
    QCOMPARE(macro->Cell(3, 1), QString());
    QCOMPARE(macro->Cell(3, 3), QStringLiteral("0"));
    QCOMPARE(MainFrm->gb2_Grid2->Cell(1, 1), QStringLiteral("0"));
}

// Entered text and the tank C amount it leaves, as the rows show: "7" gains " л", "12,5 л" shows
// as "12 л", and 150 and -1 leave the cell empty.
void TestMainRun::tankCAmount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("amount");
    QTest::newRow("7") << "7" << "7 л";
    QTest::newRow("12,5 л") << "12,5 л" << "12 л";
    QTest::newRow("150") << "150" << "";
    QTest::newRow("-1") << "-1" << "";
}

void TestMainRun::tankCAmount()
{
    QFETCH(QString, typed);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    TsGrid *tankC = MainFrm->gb4_Grid3;
    // Row 1 holds the acid's name and cannot be edited; the amount is edited in row 3.
    QVERIFY(!tankC->StartEdit(1, 1)); // "Кислота" stays
    QVERIFY(tankC->StartEdit(1, 3));
    tankC->findChild<QLineEdit *>()->insert(typed);
    tankC->EndEdit();
    QTEST(tankC->Cell(1, 3), "amount");
}

QTEST_MAIN(TestMainRun)
#include "TestMainRun.moc"
