// The main window's archive and print commands on the shipped sample database: a shown result
// saved, loaded back into a fresh window exactly as shown, and printed through the preview.
#include <QtTest>

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QToolButton>

#include "app/Startup.h"
#include "frame/Database.h"
#include "frame/Grid.h"
#include "mainwindow/ArchForm.h"
#include "mainwindow/Archive.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Report.h"
#include "frame/Langs.h"
#include "mainwindow/ReportWorkbook.h"
#include "solver/DetailsForm.h"
#include "tests/support/Environment.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TempProgramFolder.h"

class TestMainArchive : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void savedCalculationLoadsIntoAFreshWindow();
    void loadIsRefusedWhileAResultIsShownAndCancelled();
    void loadedResultOutlivesACancelledRun_data();
    void loadedResultOutlivesACancelledRun();
    void editedTankAmountsSaveAsShown_data();
    void editedTankAmountsSaveAsShown();
    void nameIsNoLongerThanTheArchiveKeeps();
    void calculationGoneElsewhereIsNotLoaded_data();
    void calculationGoneElsewhereIsNotLoaded();
    void calculationSavedOverKeepsItsPlace_data();
    void calculationSavedOverKeepsItsPlace();
    void cellStillTypedIsSavedAndPrinted_data();
    void cellStillTypedIsSavedAndPrinted();
    void printShowsThePreview();
    void reportFollowsTheLanguage();
};

namespace {

void Start()
{
    CreateForms();
    MainFrm->InitProgram();
}

void Pick(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    if (combo == MainFrm->combo_ceh)
        MainFrm->OnClickCeh();
    else if (combo == MainFrm->combo_teplic)
        MainFrm->OnClickTeplic();
}

// A calculation as a run leaves it on the window: inputs typed, a confirmed result shown.
void ShowCalculation(const QString &name)
{
    TMainFrm &m = *MainFrm;
    Pick(m.combo_ceh, 0);
    Pick(m.combo_teplic, 0);
    Pick(m.combo_culture, m.combo_culture->count() - 1);
    m.gb1_name->setText(name);
    m.gb1_date->setDate(QDate(2024, 3, 15));
    const QStringList targets{"0,5", "12,5", "1,5", "2", "", "8", "5", "2"};
    const QStringList water{"0,4", "", "0,1", "0,3", "0,02", "0,2", "1,1", "0,5"};
    const QStringList micro{"15", "10", "5", "30", "0,75", ""};
    for (int c = 2; c <= 9; ++c) {
        m.WriteInputCell(m.gb2_Grid1, c, 1, targets.at(c - 2));
        m.WriteInputCell(m.gb2_Grid1, c, 2, water.at(c - 2));
    }
    for (int c = 2; c <= 7; ++c)
        m.WriteInputCell(m.gb2_Grid3, c, 1, micro.at(c - 2));
    m.WriteInputCell(m.gb2_Grid2, 2, 2, "0,45");
    m.WriteInputCell(m.gb2_Grid4, 1, 1, "5,8");

    // The result, as the run hands it over.
    const QList<QPair<QString, QString>> tankA{{"Кальциевая селитра", "45,2 кг"}, {"KNO3", "12,5 кг"}};
    const QList<QPair<QString, QString>> tankB{{"Сульфат магния", "20 кг"}, {"MKP", "8,25 кг"},
                                               {"ОЭДФ", "0,8 кг"}};
    m.gb4_Grid1->SetRows(8);
    m.gb4_Grid2->SetRows(8);
    for (int r = 0; r < tankA.size(); ++r) {
        m.gb4_Grid1->SetCell(1, r + 1, tankA.at(r).first);
        m.gb4_Grid1->SetCell(2, r + 1, tankA.at(r).second);
    }
    for (int r = 0; r < tankB.size(); ++r) {
        m.gb4_Grid2->SetCell(1, r + 1, tankB.at(r).first);
        m.gb4_Grid2->SetCell(2, r + 1, tankB.at(r).second);
    }
    m.gb4_Grid3->SetCell(1, 2, "Азотная кислота");
    m.gb4_Grid3->SetCell(1, 3, "3,5 л");
    m.gb4_LabelECVal->setText("2,35");
    m.gb4_LabelECVal1->setText("1,9");
    m.gb4_LabelPriceN->setText("1234,56");
    m.gb4_LabelMistakeVal->setText("~");
    m.GroupBox_4->setTitle(ResultsCaption("500", "200"));
    m.CalcDone = true;
    m.EnableCalcActions(true);
}

// Answers the archive window by choosing the row named `name` (OK), message boxes with OK.
void ChooseInArchive(ModalAnswers &answers, const QString &name, int answer = 1)
{
    answers.respond = [name, answer](QDialog &dialog) {
        if (&dialog != ArchFrm)
            return 1;
        TsGrid *grid = ArchFrm->CalcGrid;
        for (int r = 1; r <= grid->Rows(); ++r)
            if (grid->Cell(acName + 1, r) == name)
                grid->SetCurrentRow(r);
        if (answer != 1)
            return answer;
        // "Загрузить", as the grower loads.
        ArchFrm->setResult(0);
        ArchFrm->ButLoad->click();
        return ArchFrm->result();
    };
}

void CompareShown(const TShownCalc &a, const TShownCalc &b)
{
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.date, b.date);
    QCOMPARE(a.ceh, b.ceh);
    QCOMPARE(a.teplic, b.teplic);
    QCOMPARE(a.culture, b.culture);
    QCOMPARE(a.macro, b.macro);
    QCOMPARE(a.anionSum, b.anionSum);
    QCOMPARE(a.cationSum, b.cationSum);
    QCOMPARE(a.waterEc, b.waterEc);
    QCOMPARE(a.micro, b.micro);
    QCOMPARE(a.ph, b.ph);
    QCOMPARE(a.ec, b.ec);
    QCOMPARE(a.ec1, b.ec1);
    QCOMPARE(a.price, b.price);
    QCOMPARE(a.mistake, b.mistake);
    QCOMPARE(a.resultsCaption, b.resultsCaption);
    QCOMPARE(a.tankA, b.tankA);
    QCOMPARE(a.tankB, b.tankB);
    QCOMPARE(a.acidName, b.acidName);
    QCOMPARE(a.acidAmount, b.acidAmount);
}

} // namespace

void TestMainArchive::cleanup()
{
    DestroyForms();
    FreeSections();
    LangFiles.clear();
    CurrentLang = 0;
}

void TestMainArchive::savedCalculationLoadsIntoAFreshWindow()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    QVERIFY(MainFrm->combo_ceh->count() > 0);
    ShowCalculation("Томат, весна");
    const TShownCalc shown = MainFrm->ShownCalc();
    QVERIFY(!shown.culture.isEmpty());
    QVERIFY(MainFrm->ToolButton3->isEnabled());
    MainFrm->OnToolSave();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown.at(0).text, "Расчет успешно сохранен.");

    // A fresh window over the same program folder.
    DestroyForms();
    Start();
    QVERIFY(!MainFrm->CalcDone);
    answers.shown.clear();
    ChooseInArchive(answers, "Томат, весна");
    MainFrm->OnToolLoad();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown.at(0).objectName, "ArchFrm");
    QVERIFY(ArchFrm->ButDel->isHidden());
    QCOMPARE(ArchFrm->CalcGrid->Rows(), 0); // the closed window holds no rows
    QVERIFY(MainFrm->CalcDone);
    QVERIFY(MainFrm->ToolButton3->isEnabled());
    QVERIFY(MainFrm->ToolButton4->isEnabled());

    TShownCalc expected = shown;
    expected.ec1 = "1,9"; // 2,35 minus the water EC 0,45, unrounded
    CompareShown(MainFrm->ShownCalc(), expected);
    // The row to add followed the loaded targets and analysis, as after typing.
    QCOMPARE(MainFrm->gb2_Grid1->Cell(3, 3), shown.macro.at(2).at(1));
}

void TestMainArchive::loadIsRefusedWhileAResultIsShownAndCancelled()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    ShowCalculation("Первый");
    MainFrm->OnToolSave();
    ShowCalculation("Второй");
    MainFrm->gb2_Grid1->SetCell(2, 1, "0,5");
    const TShownCalc before = MainFrm->ShownCalc();

    // The archive window is closed without loading: nothing changes.
    answers.shown.clear();
    ChooseInArchive(answers, "Первый", 2);
    MainFrm->OnClickMenuArch();
    QVERIFY(!ArchFrm->ButDel->isHidden());
    QCOMPARE(ArchFrm->CalcGrid->Rows(), 0);
    CompareShown(MainFrm->ShownCalc(), before);
    QVERIFY(MainFrm->CalcDone);
}

void TestMainArchive::loadedResultOutlivesACancelledRun_data()
{
    QTest::addColumn<QString>("current"); // the grid whose cell is current when the run starts
    QTest::newRow("micro grid") << "micro";
    QTest::newRow("macro grid") << "macro";
    QTest::newRow("no grid") << "none";
}

// The grower typed into a micro cell before loading; the loaded calculation is then run and the
// calculation window cancelled: the loaded result stays as it was, whichever cell is current.
void TestMainArchive::loadedResultOutlivesACancelledRun()
{
    QFETCH(QString, current);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    ShowCalculation("Томат, весна");
    MainFrm->OnToolSave();
    MainFrm->NewCalc(false);
    TsGrid *micro = MainFrm->gb2_Grid3;
    QVERIFY(micro->StartEdit(2, 1));
    micro->findChild<QLineEdit *>()->insert("3");
    micro->EndEdit();

    ChooseInArchive(answers, "Томат, весна");
    MainFrm->OnToolLoad();
    QVERIFY(MainFrm->CalcDone);
    const TShownCalc loaded = MainFrm->ShownCalc();
    QCOMPARE(loaded.micro.at(0), "15");
    MainFrm->gb3_Grid->SetChecked(1, 1, true);
    for (TsGrid *grid : {MainFrm->gb2_Grid1, MainFrm->gb2_Grid2, micro})
        grid->setCurrentCell(-1, -1); // no current cell
    if (current == "micro")
        micro->SetCurrentCell(2, 1);
    else if (current == "macro")
        MainFrm->gb2_Grid1->SetCurrentCell(3, 1);

    answers.shown.clear();
    answers.respond = [](QDialog &dialog) { return &dialog == DetailsFrm ? 2 : 1; };
    MainFrm->OnButRun();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown.at(0).objectName, "DetailsFrm");
    QVERIFY(MainFrm->CalcDone);
    CompareShown(MainFrm->ShownCalc(), loaded);
    QVERIFY(MainFrm->ToolButton3->isEnabled());
    QVERIFY(MainFrm->ToolButton4->isEnabled());
}

void TestMainArchive::editedTankAmountsSaveAsShown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the amount after the edit, saved and loaded back
    QTest::newRow("separators") << "1,4 kg$#Evil@9" << "1,4 kgEvil9";
    QTest::newRow("only separators") << "#@$" << "";
    QTest::newRow("emptied") << "" << "";
    QTest::newRow("another amount") << "50 кг" << "50 кг";
}

// An amount the grower edits in tank A comes back from the archive as the list showed it, in its
// own row: no row made up from its text, no fertilizer lost for an emptied amount.
void TestMainArchive::editedTankAmountsSaveAsShown()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    ShowCalculation("Правка");
    TsGrid *tankA = MainFrm->gb4_Grid1;
    QVERIFY(tankA->StartEdit(2, 1));
    auto *editor = tankA->findChild<QLineEdit *>();
    editor->selectAll();
    editor->del();
    editor->insert(typed);
    tankA->EndEdit();
    QCOMPARE(tankA->Cell(2, 1), shown);
    const TShownCalc before = MainFrm->ShownCalc();
    MainFrm->OnToolSave();
    QCOMPARE(answers.shown.last().text, "Расчет успешно сохранен.");

    MainFrm->NewCalc(false);
    ChooseInArchive(answers, "Правка");
    MainFrm->OnToolLoad();
    const QList<TTankRow> expected{{"Кальциевая селитра", shown}, {"KNO3", "12,5 кг"}, {}, {},
                                   {}, {}, {}, {}};
    QCOMPARE(MainFrm->ShownCalc().tankA, expected);
    QCOMPARE(MainFrm->ShownCalc().tankB, before.tankB);
}

// The name field takes no more than the archive's column holds, so a long name is saved.
void TestMainArchive::nameIsNoLongerThanTheArchiveKeeps()
{
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    ShowCalculation(QString());
    MainFrm->gb1_name->insert(QString(Sql::kArchNameWidth + 10, QChar(0x0416))); // pasted
    QCOMPARE(MainFrm->gb1_name->text().size(), Sql::kArchNameWidth);
    const QString name = MainFrm->gb1_name->text();
    MainFrm->OnToolSave();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown.at(0).text, "Расчет успешно сохранен.");

    MainFrm->NewCalc(false);
    ChooseInArchive(answers, name);
    MainFrm->OnToolLoad();
    QCOMPARE(MainFrm->gb1_name->text(), name);
}

void TestMainArchive::calculationGoneElsewhereIsNotLoaded_data()
{
    QTest::addColumn<bool>("savedOver"); // saved again under its name, else deleted
    QTest::addColumn<bool>("resultShown");
    QTest::addColumn<bool>("goneWhileAsked"); // gone while the close question is open
    for (const bool savedOver : {false, true}) {
        const char *gone = savedOver ? "saved over" : "deleted";
        QTest::addRow("%s, nothing shown", gone) << savedOver << false << false;
        QTest::addRow("%s, a result shown", gone) << savedOver << true << false;
        QTest::addRow("%s while the close question is open", gone) << savedOver << true << true;
    }
}

// Another workstation deletes the calculation chosen in the list, or saves another one under its
// name (which gives it a new key): "Загрузить" tells the grower it is gone, the list stays open
// with the rows the archive holds now, and the calculation on the window stays as it was.
void TestMainArchive::calculationGoneElsewhereIsNotLoaded()
{
    QFETCH(bool, savedOver);
    QFETCH(bool, resultShown);
    QFETCH(bool, goneWhileAsked);
    TempProgramFolder folder;
    ModalAnswers answers;
    Start();
    ShowCalculation("Уходит");
    const TShownCalc saved = MainFrm->ShownCalc();
    MainFrm->OnToolSave();
    ShowCalculation("Остается");
    MainFrm->OnToolSave();
    if (resultShown)
        ShowCalculation("На экране");
    else
        MainFrm->NewCalc(false);
    const TShownCalc before = MainFrm->ShownCalc();
    QCOMPARE(MainFrm->CalcDone, resultShown);

    const auto otherWorkstation = [&] {
        TDatabase other(QStringLiteral("other workstation"));
        other.SetDBName(folder.databaseDir() + "LumoDB_Rus.fdb");
        other.Open();
        TTransaction transaction(other);
        TDataSet ds(transaction);
        TQuery q(transaction);
        TArchive archive(ds, q);
        if (savedOver) {
            const TArchSaveCheck check = archive.CheckSave(saved, 1000, 100);
            QVERIFY(check.exists);
            archive.Store(check.record, true);
        } else {
            for (const QStringList &row : archive.List(Sql::ArchOrders().first()))
                if (row.at(acName) == "Уходит")
                    archive.Delete(row.at(acId));
        }
    };
    QString oldKey;
    QStringList listed;
    QString listedKey;
    int closedWith = -1;
    answers.shown.clear();
    answers.respond = [&](QDialog &dialog) {
        if (&dialog == ArchFrm) {
            TsGrid *grid = ArchFrm->CalcGrid;
            for (int r = 1; r <= grid->Rows(); ++r)
                if (grid->Cell(acName + 1, r) == "Уходит") {
                    grid->SetCurrentRow(r);
                    oldKey = grid->Cell(acId + 1, r);
                }
            if (!goneWhileAsked)
                otherWorkstation();
            ArchFrm->setResult(0);
            ArchFrm->ButLoad->click();
            closedWith = ArchFrm->result();
            for (int r = 1; r <= grid->Rows(); ++r) {
                listed << grid->Cell(acName + 1, r);
                if (grid->Cell(acName + 1, r) == "Уходит")
                    listedKey = grid->Cell(acId + 1, r);
            }
            return closedWith == 1 ? 1 : 2; // the grower closes the list
        }
        if (goneWhileAsked && answers.shown.last().text.startsWith("Текущий расчет будет закрыт"))
            otherWorkstation();
        return 1;
    };
    MainFrm->OnToolLoad();

    QStringList texts;
    for (const ShownDialog &shown : answers.shown)
        texts << shown.text;
    QStringList expected{QString()};
    if (goneWhileAsked)
        expected << "Текущий расчет будет закрыт.\nВы действительно хотите продолжить?";
    expected << "Этот расчет удален или заново сохранен на другом рабочем месте.\n"
                "Список расчетов обновлен: выберите расчет еще раз.";
    QCOMPARE(texts, expected);
    QCOMPARE(closedWith, 0); // the list stayed open
    QVERIFY(!oldKey.isEmpty());
    if (savedOver) {
        QCOMPARE(listed.size(), 2);
        QVERIFY(!listedKey.isEmpty());
        QVERIFY(listedKey != oldKey);
    } else {
        QCOMPARE(listed, QStringList{"Остается"});
    }
    QCOMPARE(MainFrm->CalcDone, resultShown);
    CompareShown(MainFrm->ShownCalc(), before);
    QCOMPARE(MainFrm->ToolButton3->isEnabled(), resultShown);
    QCOMPARE(MainFrm->ToolButton4->isEnabled(), resultShown);
}

void TestMainArchive::calculationSavedOverKeepsItsPlace_data()
{
    // The sample's "Овощной цех" / "Теплица 1" / "Томат", one of them held twice (key 900, listed
    // after the sample's), the calculation saved under the one added.
    QTest::addColumn<QString>("twin"); // "department", "greenhouse" or "culture"
    QTest::addColumn<bool>("unlinked"); // the culture's link to the greenhouse gone before loading
    QTest::newRow("department held twice") << "department" << false;
    QTest::newRow("greenhouse held twice") << "greenhouse" << false;
    QTest::newRow("culture held twice") << "culture" << false;
    QTest::newRow("culture held twice, no longer grown in the greenhouse") << "culture" << true;
}

// Loaded and saved over, a calculation stays filed where it was saved, by the keys it holds; one
// whose culture the greenhouse no longer grows loads with no culture chosen, and is not saved
// over until one is.
void TestMainArchive::calculationSavedOverKeepsItsPlace()
{
    QFETCH(QString, twin);
    QFETCH(bool, unlinked);
    TempProgramFolder folder;
    QStringList saved; // the keys of department, greenhouse and culture it is saved under
    {
        Attachment db(QStringLiteral("fixture"), folder.databaseDir() + "LumoDB_Rus.fdb");
        const auto sample = [&db](const QString &select) { return db.Rows(select).value(0).value(0); };
        saved = QStringList{sample("select id_ceh from t_ceh where name_ceh = 'Овощной цех'"),
                            sample("select id_teplic from t_teplic where name_teplic = 'Теплица 1'"),
                            sample("select id_culture from t_culture where name_culture = 'Томат'")};
        if (twin == "department") {
            db.Exec("insert into t_ceh (id_ceh,name_ceh) values (900,'Овощной цех')");
            db.Exec("insert into t_teplic (id_teplic,id_ceh,name_teplic) values (900,900,'Теплица 1')");
            db.Exec("insert into t_tepl_cult (id_teplic,id_culture) values (900," + saved[2] + ")");
            saved[0] = saved[1] = "900";
        } else if (twin == "greenhouse") {
            db.Exec("insert into t_teplic (id_teplic,id_ceh,name_teplic) values (900," + saved[0]
                    + ",'Теплица 1')");
            db.Exec("insert into t_tepl_cult (id_teplic,id_culture) values (900," + saved[2] + ")");
            saved[1] = "900";
        } else {
            db.Exec("insert into t_culture (id_culture,name_culture) values (900,'Томат')");
            db.Exec("insert into t_tepl_cult (id_teplic,id_culture) values (" + saved[1] + ",900)");
            saved[2] = "900";
        }
    }
    ModalAnswers answers;
    Start();
    const auto chosen = [] {
        return QStringList{MainFrm->CehKey(), MainFrm->TeplicKey(), MainFrm->CultureKey()};
    };
    const auto stored = [] {
        return SelectRows(MainFrm->LumoDB, "select id_ceh,id_teplic,id_culture from t_arch"
                                           " where name_arch = 'Двойник'");
    };
    ShowCalculation("Двойник");
    MainFrm->SelectChoice(saved[0], saved[1], saved[2]);
    QCOMPARE(chosen(), saved);
    MainFrm->OnToolSave();
    QCOMPARE(stored(), QList<QStringList>{saved});
    if (unlinked) {
        TQuery query(MainFrm->TransactionRw);
        query.SQL = QStringList{"delete from t_tepl_cult where id_culture = 900"};
        ExecQuery(query);
    }

    MainFrm->NewCalc(false);
    answers.shown.clear();
    ChooseInArchive(answers, "Двойник");
    MainFrm->OnToolLoad();
    QVERIFY(MainFrm->CalcDone);
    const QStringList loaded = unlinked ? QStringList{saved[0], saved[1], QString()} : saved;
    QCOMPARE(chosen(), loaded);
    answers.shown.clear();
    MainFrm->OnToolSave(); // "Перезаписать" where it asks
    QStringList texts;
    for (const ShownDialog &shown : answers.shown)
        texts << shown.text;
    if (unlinked)
        QCOMPARE(texts, QStringList{"Выберите культуру."});
    else
        QCOMPARE(texts.size(), 2); // the question, then "Расчет успешно сохранен."
    QCOMPARE(stored(), QList<QStringList>{saved});
}

void TestMainArchive::cellStillTypedIsSavedAndPrinted_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // the cell once its edit is complete
    QTest::addColumn<int>("sheetRow");   // the report's cell; 0: no result is left to print
    QTest::addColumn<int>("sheetCol");
    QTest::addColumn<QString>("command");
    for (const char *command : {"save", "print"}) {
        QTest::addRow("tank A amount, %s", command)
            << "gb4_Grid1" << 2 << 1 << "30 кг" << "30 кг" << 26 << 5 << command;
        QTest::addRow("tank B amount, %s", command)
            << "gb4_Grid2" << 2 << 2 << "9 кг" << "9 кг" << 27 << 9 << command;
        QTest::addRow("tank C amount, %s", command)
            << "gb4_Grid3" << 1 << 3 << "7" << "7 л" << 41 << 9 << command;
        // A new NO3 target is a changed input: the result goes, nothing is saved or printed.
        QTest::addRow("macro target, %s", command)
            << "gb2_Grid1" << 3 << 1 << "13" << "13" << 0 << 0 << command;
    }
}

// The tool bar buttons take no focus, so what the grower is typing is still in its editor when
// the command starts: the command completes it and stores or prints what the window then shows.
void TestMainArchive::cellStillTypedIsSavedAndPrinted()
{
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, sheetRow);
    QFETCH(int, sheetCol);
    QFETCH(QString, command);
    TempProgramFolder folder;
    QDir(folder.path()).mkpath("Reports");
    QVERIFY(QFile::copy(ProgramDir() + "/Reports/Template.xlsx",
                        folder.path() + "/Reports/Template.xlsx"));
    // A spreadsheet program that keeps the filled workbook and gives one page.
    QTemporaryDir bin;
    {
        QPdfWriter writer(bin.filePath("pages.pdf"));
        QPainter painter(&writer);
        painter.drawText(100, 100, "Отчет");
    }
    const QByteArray dir = QFile::encodeName(bin.path());
    const QString soffice = bin.filePath(kSpreadsheetProgram);
    {
        QFile file(soffice);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nfor last; do :; done\ncp \"$last\" " + dir + "/filled.xlsx\ncp " + dir
                   + "/pages.pdf \"$(dirname \"$last\")/Report.pdf\"\n");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    EnvironmentValue path("PATH", dir + ':' + qgetenv("PATH"));

    ModalAnswers answers;
    Start();
    ShowCalculation("Правка");
    auto *cells = MainFrm->findChild<TsGrid *>(grid);
    QVERIFY(cells->StartEdit(col, row));
    auto *editor = cells->findChild<QLineEdit *>();
    editor->selectAll();
    editor->del();
    editor->insert(typed);
    QVERIFY(cells->Editing());
    answers.shown.clear();
    if (command == "save")
        MainFrm->OnToolSave();
    else
        MainFrm->OnToolPrint();
    QVERIFY(!cells->Editing());
    QCOMPARE(cells->Cell(col, row), shown);
    const TShownCalc after = MainFrm->ShownCalc();

    if (sheetRow == 0) {
        QVERIFY(!MainFrm->CalcDone);
        QCOMPARE(answers.shown.size(), 1);
        QCOMPARE(answers.shown.at(0).text, "Расчет не проведен.");
        QVERIFY(!QFileInfo::exists(bin.filePath("filled.xlsx")));
        ChooseInArchive(answers, "Правка");
        MainFrm->OnClickMenuArch();
        QVERIFY(!ArchFrm->ButLoad->isEnabled()); // the archive holds nothing
        return;
    }
    QVERIFY(MainFrm->CalcDone);
    if (command == "save") {
        QCOMPARE(answers.shown.size(), 1);
        QCOMPARE(answers.shown.at(0).text, "Расчет успешно сохранен.");
        MainFrm->NewCalc(false);
        ChooseInArchive(answers, "Правка");
        MainFrm->OnToolLoad();
        const TShownCalc loaded = MainFrm->ShownCalc();
        QCOMPARE(loaded.tankA, after.tankA);
        QCOMPARE(loaded.tankB, after.tankB);
        QCOMPARE(loaded.acidAmount, after.acidAmount);
        QCOMPARE(cells->Cell(col, row), shown);
    } else {
        QCOMPARE(answers.shown.size(), 2);
        QCOMPARE(answers.shown.at(1).objectName, "PrintPreviewFrm");
        QMap<QPair<int, int>, TSheetCell> filled;
        QString error;
        QVERIFY2(ReadActiveSheet(bin.filePath("filled.xlsx"), &filled, &error), qPrintable(error));
        QCOMPARE(filled.value({sheetRow, sheetCol}).text, shown);
    }
}

void TestMainArchive::printShowsThePreview()
{
    if (TReport::FindProgram(kSpreadsheetProgram).isEmpty())
        QSKIP("LibreOffice is installed by tools/install-deps.sh");
    TempProgramFolder folder;
    QDir(folder.path()).mkpath("Reports");
    QVERIFY(QFile::copy(ProgramDir() + "/Reports/Template.xlsx",
                        folder.path() + "/Reports/Template.xlsx"));
    ModalAnswers answers;
    Start();
    MainFrm->OnToolPrint();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown.at(0).text, "Расчет не проведен.");

    ShowCalculation("Печать");
    answers.shown.clear();
    MainFrm->OnToolPrint();
    QCOMPARE(answers.shown.size(), 2);
    QCOMPARE(answers.shown.at(0).objectName, "ReportProgressFrm");
    QCOMPARE(answers.shown.at(1).objectName, "PrintPreviewFrm");
}

void TestMainArchive::reportFollowsTheLanguage()
{
    TempProgramFolder folder;
    InstallShippedLanguages(folder.path(), "English.lng");
    ModalAnswers answers;
    CreateForms();
    QVERIFY(LoadLanguage());
    MainFrm->InitProgram();
    ShowCalculation("Spring");
    QMap<QString, QString> cells;
    for (const TReportCell &cell : ReportPlan(MainFrm->ShownCalc()).cells)
        cells.insert(CellName(cell.row, cell.column), cell.text);
    QCOMPARE(cells.value("A1"), "Green Valley Agricultural Complex Ltd");
    QCOMPARE(cells.value("A3"), "Feed solution calculation");
    QCOMPARE(cells.value("A7"), "Dept.:");
    QCOMPARE(cells.value("A8"), "Greenhouse:");
    QCOMPARE(cells.value("F5"), "EC = 2,35 mS/cm");
    QCOMPARE(cells.value("B23"), "(per 500 l of stock solution, dilution 1:200) ");
    QCOMPARE(cells.value("B25"), "Tank A");
    QCOMPARE(cells.value("A44"), " Calculated by");
}

QTEST_MAIN(TestMainArchive)
#include "TestMainArchive.moc"
