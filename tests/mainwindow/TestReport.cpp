// The printed report: the filled workbook against the cell map, damaged templates, the messages of
// every stop, the conversion's end in every way with a stand-in spreadsheet program (shell
// scripts), and one real conversion to pages by LibreOffice.
#include <QtTest>

#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include "frame/MessageForm.h"
#include "mainwindow/PrintPreviewForm.h"
#include "mainwindow/Report.h"
#include "mainwindow/ReportWorkbook.h"
#include "resources/BuiltinTexts.h"
#include "mainwindow/ShownCalc.h"
#include "tests/support/Environment.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDatabase.h"

// Registering TShownCalc lets it serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(TShownCalc)

using TCells = QMap<QPair<int, int>, TSheetCell>;
using TExpected = QMap<QString, QString>;

namespace {

// Builds one tank's rows named "stem 1", "stem 2", … with amounts "1,5 кг", "2,5 кг", …, then pads
// them with empty rows up to kTankGridRows. A count above kTankGridRows gets no padding and keeps
// every row; Tank(13, …) ends with "… 13" at "13,5 кг".
QList<TTankRow> Tank(int fertilizers, const QString &stem)
{
    QList<TTankRow> rows;
    for (int i = 1; i <= fertilizers; ++i)
        rows.append(TTankRow{QStringLiteral("%1 %2").arg(stem).arg(i), QStringLiteral("%1,5 кг").arg(i)});
    while (rows.size() < kTankGridRows)
        rows.append(TTankRow());
    return rows;
}

// One calculation with every field set. Tanks A and B have two rows each, padded to the grid, and
// tank C is left as constructed. Some macro and micro values are empty, "-" or "~", which the cell
// map expects as empty cells.
TShownCalc FullCalc()
{
    TShownCalc c;
    c.hoz = "ООО «Тепличный комбинат»";
    c.name = "Томат, весна";
    c.date = "15.03.2024";
    c.ceh = "Цех 1";
    c.teplic = "Теплица Б";
    c.culture = "Томат";
    c.labelTeplic = "Теплица";
    c.labelCulture = "Культура";
    c.labelDate = "Дата";
    c.macroHeading = "( ммоль/л )";
    c.macroLabels = {"Уровни", "Анализ воды", "Раствор"};
    c.macro = {{"0,5", "12,5", "1,5", "2", "", "8", "5", "2"},
               {"0,4", "", "0,1", "0,3", "0,02", "0,2", "1,1", "0,5"},
               {"-", "12,5", "1,4", "1,7", "~", "7,8", "3,9", "1,5"}};
    c.anionSum = "17,6";
    c.cationSum = "17,4";
    c.waterEc = "0,45";
    c.microHeading = "( мг/л )";
    c.microLabel = "Уровни ";
    c.micro = {"15", "10", "5", "30", "0,75", ""};
    c.ph = "5,8";
    c.ec = "2,35";
    c.ec1 = "1,9";
    c.price = "1234,56";
    c.mistake = "0,012";
    c.resultsCaption = " Распределение по бакам (на 1000 л маточного раствора, разбавление 1:100) ";
    c.tankALabel = "Бак А";
    c.tankBLabel = "Бак Б";
    c.tankCLabel = "Бак С";
    c.tankA = {{"Кальциевая селитра", "45,2 кг"}, {"KNO3", "12,5 кг"}};
    c.tankB = {{"Сульфат магния", "20 кг"}, {"ОЭДФ", "0,8 кг"}};
    while (c.tankA.size() < kTankGridRows)
        c.tankA.append(TTankRow());
    while (c.tankB.size() < kTankGridRows)
        c.tankB.append(TTankRow());
    c.acidName = "Азотная кислота 56%";
    c.acidAmount = "3,2 л";
    return c;
}

// The shipped template is found under Reports in the program folder.
QString TemplateFile()
{
    return ProgramDir() + "/Reports/Template.xlsx";
}

// When the sheet cannot be read, the error is only warned about and an empty map comes back, so
// callers check for emptiness.
TCells ReadBack(const QString &path)
{
    TCells cells;
    QString error;
    if (!ReadActiveSheet(path, &cells, &error))
        qWarning() << error;
    return cells;
}

QString Name(const QPair<int, int> &cell)
{
    return CellName(cell.first, cell.second);
}

// A workbook's parts, in order.
using TParts = QList<QPair<QString, QByteArray>>;

// Returns every entry of the archive in its stored order with its unpacked bytes. Open and read
// results are not checked.
TParts ReadParts(const QString &path)
{
    TParts parts;
    QuaZip zip(path);
    zip.open(QuaZip::mdUnzip);
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        parts.append({zip.getCurrentFileName(), file.readAll()});
    }
    return parts;
}

// Writes the parts, in list order, into a newly created archive at path.
void WriteParts(const QString &path, const TParts &parts)
{
    QuaZip zip(path);
    zip.open(QuaZip::mdCreate);
    for (const auto &part : parts) {
        QuaZipFile file(&zip);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first));
        file.write(part.second);
    }
}

// Returns the content of the named part for reading or assignment. An absent name appends an empty
// part at the end, so assigning to it adds a new part. An append may move the list's items, so a
// reference from an earlier call is only good while nothing is appended.
QByteArray &Part(TParts &parts, const QString &name)
{
    for (auto &part : parts)
        if (part.first == name)
            return part.second;
    parts.append({name, QByteArray()});
    return parts.last().second;
}

// The report sheet's part in the shipped template; the damage and active-sheet tests swap or
// compare it.
const QString kSheet = QStringLiteral("xl/worksheets/sheet1.xml");

// The template message for the template at `path`, in the built-in words.
QString TemplateMessage(const QString &path)
{
    // The two built-in texts are joined with a space before the path and a line break after it.
    return BuiltinMessageText(QStringLiteral("TemplateError1")) + QLatin1Char(' ') + path
        + QLatin1Char('\n') + BuiltinMessageText(QStringLiteral("TemplateError2"));
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void filledWorkbookHoldsTheCellMap_data();
    void filledWorkbookHoldsTheCellMap();
    void printStops_data();
    void printStops();
    void reportBecomesPagesInThePreview();
    void wrappedTextGrowsItsRow_data();
    void wrappedTextGrowsItsRow();
    void longNamePrintsWhole_data();
    void longNamePrintsWhole();
    void templateSavedBySpreadsheetProgramStillFills();
    void printThatFailsIsTold_data();
    void printThatFailsIsTold();
    void damagedTemplateIsRefused_data();
    void damagedTemplateIsRefused();
    void fillsTheActiveSheet_data();
    void fillsTheActiveSheet();
    void conversionEnds_data();
    void conversionEnds();
};

void TestReport::printThatFailsIsTold_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("wholeReport"); // the report's own file, or pages drawn one by one
    QTest::newRow("to a file") << true << true;
    QTest::newRow("pages to a file") << true << false;
    QTest::newRow("to a folder that is not there") << false << true;
    QTest::newRow("pages to a folder that is not there") << false << false;
}

// Makes a one-page PDF, loads it into the preview window and clicks Print. The print dialog is
// answered by pointing the printer at a PDF file. With a missing folder the write fails, and a
// second dialog, the message form, must tell so.
void TestReport::printThatFailsIsTold()
{
    QFETCH(bool, writable);
    QFETCH(bool, wholeReport);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    {
        // The inner block ends the painter and writer so the PDF is complete before it is loaded.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Отчет"));
    }
    TPrintPreviewFrm window;
    QVERIFY(window.LoadFile(pdf));
    const QString target = writable ? dir.filePath("printed.pdf") : dir.filePath("missing/printed.pdf");
    ModalAnswers answers;
    answers.respond = [&](QDialog &dialog) {
        if (auto *print = qobject_cast<QPrintDialog *>(&dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(target);
            // A range of page 1 to 1 takes the page-by-page path named by the wholeReport column.
            if (!wholeReport) {
                print->printer()->setPrintRange(QPrinter::PageRange);
                print->printer()->setFromTo(1, 1);
            }
            return int(QDialog::Accepted);
        }
        // Any other dialog, here the failure message, is closed at once with the result 1.
        return 1;
    };
    window.ButPrint->click();
    QCOMPARE(QFileInfo(target).isFile(), writable);
    if (writable) {
        QCOMPARE(answers.shown.size(), 1); // the print dialog alone
    } else {
        QCOMPARE(answers.shown.size(), 2);
        QCOMPARE(answers.shown.at(1).objectName, QStringLiteral("MessageFrm"));
        QCOMPARE(answers.shown.at(1).text, BuiltinMessageText(QStringLiteral("PrintFailed")));
    }
}

// Messages are shown through the global MessageFrm, so it must exist before any slot. Without the
// shipped template every test would fail, so its absence stops the run here.
void TestReport::initTestCase()
{
    MessageFrm = new TMessageFrm;
    QVERIFY2(QFileInfo(TemplateFile()).isFile(), qPrintable(TemplateFile()));
}

void TestReport::cleanupTestCase()
{
    delete MessageFrm;
    MessageFrm = nullptr;
}

void TestReport::filledWorkbookHoldsTheCellMap_data()
{
    QTest::addColumn<TShownCalc>("calc");
    QTest::addColumn<int>("warnings");
    // Cells checked by name: a text, a number ("=" + value) or "" for a cell without value.
    QTest::addColumn<TExpected>("expected");

    // Cells expected alike in every row, including labels the code writes with a leading space,
    // such as " Уровни", and the template's own texts at the end.
    const QMap<QString, QString> common = {
        {"A1", "ООО «Тепличный комбинат»"}, {"A3", "Расчет питательного раствора"},
        {"A5", "Название:"}, {"B5", "Томат, весна"}, {"A6", "Дата:"}, {"B6", "15.03.2024"},
        {"A7", "Подр-ие:"}, {"B7", "Цех 1"}, {"A8", "Теплица:"}, {"B8", "Теплица Б"},
        {"A9", "Культура:"}, {"B9", "Томат"}, {"F5", "ЕС = 2,35 мСм/см"}, {"F6", "pH = 5,8"},
        {"A11", "Макроэлементы:"}, {"A18", "Микроэлементы:"}, {"C12", "Анионы (17,6 ммоль)"},
        {"F12", "Катионы (17,4 ммоль)"}, {"A13", "( ммоль/л )"}, {"A14", " Уровни"},
        {"A15", " Анализ воды"}, {"A16", " Раствор"}, {"A19", "( мг/л )"}, {"A20", " Уровни "},
        {"B14", "=0.5"}, {"C14", "=12.5"}, {"F14", ""}, {"I14", "=2"}, {"C15", ""},
        {"F15", "=0.02"}, {"B16", ""}, {"F16", ""}, {"B20", "=15"}, {"F20", "=0.75"},
        {"G20", ""}, {"B22", "Распределение удобрений по бакам"},
        {"B23", "(на 1000 л маточного раствора, разбавление 1:100) "}, {"B25", "Бак А"},
        {"F25", "Бак Б"}, {"F40", "Бак С"}, {"A44", " Расчет произвел"}, {"F44", " Подпись"},
        {"B13", "HCO3"}, {"I13", "Mg"}, {"G19", "Mo"}}; // the template's own texts stay

    QMap<QString, QString> full = common;
    full.insert({{"F7", "Цена = 1234,56 руб"}, {"B26", "Кальциевая селитра"}, {"E26", "45,2 кг"},
                 {"B27", "KNO3"}, {"E27", "12,5 кг"}, {"B28", ""}, {"F26", "Сульфат магния"},
                 {"I26", "20 кг"}, {"F27", "ОЭДФ"}, {"I27", "0,8 кг"},
                 {"F41", "Азотная кислота 56%"}, {"I41", "3,2 л"}});
    QTest::newRow("full calculation") << FullCalc() << 0 << full;

    // With 13 rows in tank A and 14 in tank B, one warning is expected. Row 38 (26 + 12) holds the
    // 13th fertilizer of each tank, and row 39 stays empty because the 14th is not written. A
    // price of "0" leaves F7 empty, and a missing acid leaves F41 and I41 empty.
    TShownCalc crowded = FullCalc();
    crowded.tankA = Tank(13, "Удобрение А");
    crowded.tankB = Tank(14, "Удобрение Б");
    crowded.acidName.clear();
    crowded.acidAmount.clear();
    crowded.price = "0";
    QMap<QString, QString> crowdedCells = common;
    crowdedCells.insert({{"F7", ""}, {"B26", "Удобрение А 1"}, {"B38", "Удобрение А 13"},
                         {"E38", "13,5 кг"}, {"F38", "Удобрение Б 13"}, {"I38", "13,5 кг"},
                         {"F39", ""}, {"I39", ""}, {"F41", ""}, {"I41", ""}});
    QTest::newRow("13 and 14 tank rows, no acid, price 0") << crowded << 1 << crowdedCells;

    // Both tanks over the limit still yield one warning, and B39 stays empty for the 14th and 15th
    // rows of tank A. A price that is not a number also leaves F7 empty.
    TShownCalc bothOver = crowded;
    bothOver.tankA = Tank(15, "Удобрение А");
    bothOver.price = "~";
    QMap<QString, QString> bothOverCells = crowdedCells;
    bothOverCells.insert("B39", "");
    QTest::newRow("both tanks over 13, price no number") << bothOver << 1 << bothOverCells;
}

void TestReport::filledWorkbookHoldsTheCellMap()
{
    QFETCH(TShownCalc, calc);
    QFETCH(int, warnings);
    QFETCH(TExpected, expected);

    QTemporaryDir dir;
    const QString path = dir.path() + "/Report.xlsx";
    int warned = 0;
    // templateFailed starts true so the check below proves Fill cleared it.
    bool templateFailed = true;
    QString error;
    // Fill calls the lambda once per warning, which the row's warnings column counts.
    QVERIFY2(TReport::Fill(calc, TemplateFile(), path, [&] { ++warned; }, &templateFailed, &error),
             qPrintable(error));
    QVERIFY(!templateFailed);
    QCOMPARE(warned, warnings);

    const TCells before = ReadBack(TemplateFile());
    const TCells after = ReadBack(path);
    QVERIFY(!after.isEmpty());

    // Every written cell holds its value in its kind and keeps the template's look.
    const TReportPlan plan = ReportPlan(calc);
    // Each cell in the plan must already exist in the template, keep its style and hold its value
    // in the right kind: a number, an empty cell for empty text, or text.
    for (const TReportCell &w : plan.cells) {
        const QPair<int, int> key{w.row, w.column};
        QVERIFY2(after.contains(key), qPrintable(Name(key)));
        const TSheetCell &cell = after.value(key);
        QVERIFY2(before.contains(key), qPrintable(Name(key) + " is no cell of the template"));
        QCOMPARE(cell.style, before.value(key).style);
        if (w.isNumber) {
            QCOMPARE(cell.kind, TSheetCell::Number);
            QCOMPARE(cell.number, w.number);
        } else if (w.text.isEmpty()) {
            QCOMPARE(cell.kind, TSheetCell::Empty);
        } else {
            QCOMPARE(cell.kind, TSheetCell::Text);
            QCOMPARE(cell.text, w.text);
        }
    }
    // Cells not written are as the template has them.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // A linear search over the plan for this template cell; plans are small.
        bool written = false;
        for (const TReportCell &w : plan.cells)
            written = written || (w.row == it.key().first && w.column == it.key().second);
        if (!written) {
            QCOMPARE(after.value(it.key()).kind, it.value().kind);
            QCOMPARE(after.value(it.key()).text, it.value().text);
        }
    }

    // The cell map itself, cell by cell.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString &name = it.key();
        // Only the first letter sets the column, so names here are one letter and a row: "F14" is
        // column 6, row 14.
        int column = name.at(0).unicode() - 'A' + 1;
        const TSheetCell cell = after.value({name.mid(1).toInt(), column});
        const QString &want = it.value();
        if (want.isEmpty()) {
            QVERIFY2(cell.kind == TSheetCell::Empty, qPrintable(name + ": " + cell.text));
        } else if (want.startsWith('=')) {
            QVERIFY2(cell.kind == TSheetCell::Number, qPrintable(name));
            QCOMPARE(cell.number, want.mid(1).toDouble());
        } else {
            QVERIFY2(cell.kind == TSheetCell::Text, qPrintable(name));
            QCOMPARE(cell.text, want);
        }
    }
}

void TestReport::printStops_data()
{
    QTest::addColumn<bool>("calcDone");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<QString>("message"); // "%1" stands for the template's path
    // Without a shown result, Print stops before anything else, even with a usable program and
    // template.
    QTest::newRow("no result shown") << false << "soffice" << true << "Расчет не проведен.";
    QTest::newRow("no spreadsheet program")
        << true << "/nonexistent/soffice" << true
        << "Не удалось запустить LibreOffice Calc.\nПроверьте, установлено ли это приложение на "
           "компьютер.";
    // /bin/false starts but ends in failure, which gives the same message as a program that cannot
    // be found.
    QTest::newRow("spreadsheet program fails")
        << true << "/bin/false" << true
        << "Не удалось запустить LibreOffice Calc.\nПроверьте, установлено ли это приложение на "
           "компьютер.";
    // Without a template, its message comes even though the program would also fail, so the
    // template is checked before any run.
    QTest::newRow("missing template")
        << true << "/bin/false" << false
        << "Не удалось открыть шаблон %1\nФайл не существует или произошла ошибка вызова "
           "LibreOffice Calc.";
}

// Each stop makes Print return false without calling Preview. The last dialog shown carries the
// expected message.
void TestReport::printStops()
{
    QFETCH(bool, calcDone);
    QFETCH(QString, program);
    QFETCH(bool, withTemplate);
    QFETCH(QString, message);

    QTemporaryDir folder;
    if (withTemplate) {
        QDir(folder.path()).mkpath("Reports");
        QVERIFY(QFile::copy(TemplateFile(), folder.path() + "/Reports/Template.xlsx"));
    }
    ModalAnswers answers;
    TReport report;
    report.ProgramPath = folder.path();
    report.SpreadsheetProgram = program;
    bool previewed = false;
    report.Preview = [&](const QString &) { return previewed = true; };
    QVERIFY(!report.Print(FullCalc(), calcDone));
    QVERIFY(!previewed);
    // The progress box is up while the spreadsheet program runs, and only then.
    const bool started = calcDone && withTemplate && !TReport::FindProgram(program).isEmpty();
    // The progress box counts as one more shown dialog before the message.
    QCOMPARE(answers.shown.size(), started ? 2 : 1);
    if (started)
        QCOMPARE(answers.shown.at(0).objectName, QStringLiteral("ReportProgressFrm"));
    // The row's "%1" becomes the path of the template that was looked for.
    QCOMPARE(answers.shown.last().text, QString(message).replace("%1", folder.path() + "/Reports/Template.xlsx"));
}

void TestReport::reportBecomesPagesInThePreview()
{
    // A real conversion by LibreOffice, with pdftotext to read back the pages.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (TReport::FindProgram(kSpreadsheetProgram).isEmpty() || pdftotext.isEmpty())
        QSKIP("LibreOffice and poppler-utils are installed by tools/install-deps.sh");

    TShownCalc calc = FullCalc();
    // Fourteen rows in tank B bring the tank warning, and only 13 are printed, as checked below.
    calc.tankB = Tank(14, "Удобрение Б");
    ModalAnswers answers;
    TReport report;
    report.ProgramPath = ProgramDir();
    QString pdf;
    QString text;
    int pages = 0;
    QTemporaryDir printed;
    // Preview runs inside Print while the PDF still exists. It reads the text out, loads the file
    // into the preview window and prints it twice: whole to a file, and as page pictures.
    report.Preview = [&](const QString &path) {
        pdf = path;
        QProcess run;
        run.start(pdftotext, {"-layout", path, "-"});
        run.waitForFinished(30000);
        text = QString::fromUtf8(run.readAllStandardOutput());
        TPrintPreviewFrm window;
        if (!window.LoadFile(path))
            return false;
        pages = window.PageCount();
        // What the Print button sends to a printer: to a PDF file the report as it is, to a
        // printer (here one whose pages are checked) a picture of each page.
        QPrinter toFile(QPrinter::HighResolution);
        toFile.setOutputFormat(QPrinter::PdfFormat);
        toFile.setOutputFileName(printed.filePath("report.pdf"));
        window.PrintTo(toFile);
        QPrinter toPaper(QPrinter::HighResolution);
        toPaper.setOutputFormat(QPrinter::PdfFormat);
        toPaper.setOutputFileName(printed.filePath("paper.pdf"));
        toPaper.setPrintRange(QPrinter::PageRange);
        toPaper.setFromTo(1, 1);
        window.PrintTo(toPaper);
        return true;
    };
    QVERIFY(report.Print(calc, true));
    QCOMPARE(answers.shown.size(), 2); // the tank warning, once, then the progress box
    QCOMPARE(answers.shown.at(0).text,
             "Шаблонный документ не предназначен для такого большого количества удобрений.\n"
             "Допишите не поместившиеся удобрения самостоятельно.");
    QCOMPARE(answers.shown.at(1).objectName, QStringLiteral("ReportProgressFrm"));
    QCOMPARE(answers.shown.at(1).title, QStringLiteral("Отчет для печати"));
    // The whole report, with its crowded tank, fits on one page.
    QCOMPARE(pages, 1);
    QVERIFY2(text.contains("ООО «Тепличный комбинат»"), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("Кальциевая селитра\\s+45,2 кг")), qPrintable(text));
    QVERIFY2(text.contains("ЕС = 2,35 мСм/см"), qPrintable(text));
    QVERIFY2(text.contains("Удобрение Б 13") && !text.contains("Удобрение Б 14"), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("12,5\\s+1,5\\s+2")), qPrintable(text)); // numbers shown with ','
    QProcess toFileText;
    toFileText.start(pdftotext, {"-layout", printed.filePath("report.pdf"), "-"});
    toFileText.waitForFinished(30000);
    // Printing the report whole must give exactly the text of the converted PDF.
    QCOMPARE(QString::fromUtf8(toFileText.readAllStandardOutput()), text);
    QPdfDocument paper;
    QCOMPARE(paper.load(printed.filePath("paper.pdf")), QPdfDocument::Error::None);
    QCOMPARE(paper.pageCount(), 1);
    // The page picture is rendered at 210 x 297 pixels; more than 100 dark pixels show it is not
    // blank.
    const QImage page = paper.render(0, QSize(210, 297));
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
    // Nothing of the report is left on disk.
    QVERIFY(!pdf.isEmpty());
    // The folder that held the PDF must be removed once Print returns.
    QVERIFY(!QFileInfo::exists(QFileInfo(pdf).absolutePath()));
}

void TestReport::wrappedTextGrowsItsRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines"); // at least, 0: the row keeps the template's height
    // The 23-character phrase repeated 11 times gives 253 characters, cut to 250.
    const QString longName = QString(QStringLiteral("Томат весенний оборот, ")).repeated(11).left(250);
    QTest::newRow("a short name") << 5 << "Томат, весна" << 0;
    QTest::newRow("a name of 250 characters") << 5 << longName << 5;
    // Row 6, column 2 of the template has no wrapping style, so the row height stays unset.
    QTest::newRow("a long text where the cell does not wrap") << 6 << longName << 0;
}

// A text written into a cell whose style wraps makes the row as high as its lines; another cell's
// text leaves the row as the template has it.
void TestReport::wrappedTextGrowsItsRow()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, lines);
    // The workbook is opened and saved directly, with one cell set, without the rest of the
    // report.
    TReportWorkbook book;
    QString error;
    QVERIFY2(book.Open(TemplateFile(), &error), qPrintable(error));
    book.SetText(row, 2, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("Report.xlsx");
    QVERIFY2(book.Save(path, &error), qPrintable(error));
    double height = 0;
    // Scans every worksheet part for the row element whose r attribute is the row. Its ht
    // attribute reads as 0 when absent.
    for (const auto &part : ReadParts(path)) {
        if (!part.first.startsWith("xl/worksheets/"))
            continue;
        QXmlStreamReader sheet(part.second);
        while (!sheet.atEnd())
            if (sheet.readNext() == QXmlStreamReader::StartElement && sheet.name() == QLatin1String("row")
                && sheet.attributes().value("r").toInt() == row)
                height = sheet.attributes().value("ht").toDouble();
    }
    // At least 11 points per line are expected; 0 means the row must have no ht of its own.
    if (lines == 0)
        QCOMPARE(height, 0.0);
    else
        QVERIFY2(height >= lines * 11.0, qPrintable(QString::number(height)));
    QCOMPARE(ReadBack(path).value({row, 2}).text, text);
}

void TestReport::longNamePrintsWhole_data()
{
    QTest::addColumn<bool>("organisation"); // the organisation's name, else the calculation's
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("below"); // the text printed next under the name
    // Appends the part with a two-digit counter and a space until the length is reached, then
    // cuts: "Tomato spring cycle 01, Tomato spring cycle 02, …".
    auto longName = [](const QString &part, int length) {
        QString name;
        for (int i = 1; name.size() < length; ++i)
            name += part.arg(i, 2, 10, QLatin1Char('0')) + QLatin1Char(' ');
        return name.left(length);
    };
    // As long as the name field takes (250 characters), in either alphabet.
    QTest::newRow("calculation, Russian")
        << false << longName(QStringLiteral("Томат весенний оборот %1,"), 250) << 250 << "Дата:";
    QTest::newRow("calculation, English")
        << false << longName(QStringLiteral("Tomato spring cycle %1,"), 250) << 250 << "Дата:";
    // The organisation's name is free text: one line, and several.
    const QString heading = QStringLiteral("Расчет питательного раствора");
    // A 30-character name fits on one line; a 123-character one needs several.
    for (const int length : {30, 123}) {
        QTest::addRow("organisation of %d, Russian", length)
            << true << longName(QStringLiteral("Тепличный комбинат %1"), length) << length
            << heading;
        QTest::addRow("organisation of %d, English", length)
            << true << longName(QStringLiteral("Greenhouse complex %1"), length) << length
            << heading;
    }
}

// A long name prints whole, over as many lines as it needs, and the page stays one.
void TestReport::longNamePrintsWhole()
{
    QFETCH(bool, organisation);
    QFETCH(QString, name);
    QFETCH(QString, below);
    QTEST(int(name.size()), "length");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (TReport::FindProgram(kSpreadsheetProgram).isEmpty() || pdftotext.isEmpty())
        QSKIP("LibreOffice and poppler-utils are installed by tools/install-deps.sh");
    // The conditional picks which field takes the long name.
    TShownCalc calc = FullCalc();
    (organisation ? calc.hoz : calc.name) = name;
    ModalAnswers answers;
    TReport report;
    report.ProgramPath = ProgramDir();
    QString text;
    int pages = 0;
    report.Preview = [&](const QString &path) {
        QProcess run;
        // Without -layout, pdftotext gives reading order, so a wrapped name comes out line after
        // line.
        run.start(pdftotext, {path, "-"}); // in reading order
        run.waitForFinished(30000);
        text = QString::fromUtf8(run.readAllStandardOutput());
        QPdfDocument pdf;
        pdf.load(path);
        pages = pdf.pageCount();
        return true;
    };
    QVERIFY(report.Print(calc, true));
    QCOMPARE(pages, 1);
    // simplified() turns line breaks into single spaces, so a name wrapped over lines still
    // matches as one string.
    const QString printed = text.simplified();
    QVERIFY2(printed.contains(name.simplified()), qPrintable(text));
    // The row below comes after the name's last line, not over it.
    QVERIFY2(printed.indexOf(below) > printed.indexOf(name.simplified()), qPrintable(text));
    QVERIFY2(printed.contains(QStringLiteral("15.03.2024")), qPrintable(text));
}

void TestReport::templateSavedBySpreadsheetProgramStillFills()
{
    // A farm restyles the template in its spreadsheet program and saves it: that program lays the
    // workbook out in its own way (its own part names, shared texts, styles).
    const QString program = TReport::FindProgram(kSpreadsheetProgram);
    if (program.isEmpty())
        QSKIP("LibreOffice is installed by tools/install-deps.sh");
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("in");
    QVERIFY(QFile::copy(TemplateFile(), dir.filePath("in/Template.xlsx")));
    QProcess save;
    // A profile folder inside the temporary folder keeps the conversion away from the user's own
    // profile. The output keeps the name Template.xlsx in dir.
    save.start(program, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                         "--headless", "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir",
                         dir.path(), dir.filePath("in/Template.xlsx")});
    QVERIFY(save.waitForFinished(120000));
    const QString resaved = dir.filePath("Template.xlsx");
    // If no file was written, the program's output is shown as the failure text.
    QVERIFY2(QFileInfo(resaved).isFile(), save.readAll().constData());

    const QString filled = dir.filePath("Report.xlsx");
    bool templateFailed = true;
    QString error;
    QVERIFY2(TReport::Fill(FullCalc(), resaved, filled, {}, &templateFailed, &error),
             qPrintable(error));
    const TCells before = ReadBack(resaved);
    const TCells after = ReadBack(filled);
    QCOMPARE(after.value({1, 1}).text, "ООО «Тепличный комбинат»");
    QCOMPARE(after.value({14, 3}).kind, TSheetCell::Number);
    QCOMPARE(after.value({14, 3}).number, 12.5);
    QCOMPARE(after.value({26, 5}).text, "45,2 кг");
    QCOMPARE(after.value({13, 2}).text, "HCO3"); // the template's own text stays
    // The three cells must carry a non-default style in the resaved template, and the filled
    // report keeps that same style.
    for (const QPair<int, int> &cell : {QPair<int, int>{14, 3}, {26, 5}, {5, 6}}) {
        QVERIFY(before.value(cell).style != 0);
        QCOMPARE(after.value(cell).style, before.value(cell).style);
    }
}

void TestReport::damagedTemplateIsRefused_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QByteArray>("content"); // put in place of the part, or added
    // Each row starts from the shipped parts and changes one of them.
    TParts shipped = ReadParts(TemplateFile());
    const QByteArray sheet = Part(shipped, kSheet);

    // A few kilobytes packed, and read recursively it overflowed the stack.
    QByteArray nested = sheet;
    // 20 000 nested r elements are put into an inline-string cell at A50.
    nested.replace("<sheetData>", "<sheetData><row r=\"50\"><c r=\"A50\" t=\"inlineStr\"><is>"
                                      + QByteArray("<r>").repeated(20000)
                                      + QByteArray("</r>").repeated(20000) + "</is></c></row>");
    QTest::newRow("20 000 elements nested in a cell") << kSheet << nested;
    // 40 MB of zero bytes packs very small, so the file stays under the 200 KB checked below while
    // unpacking to 40 MB.
    QTest::newRow("a part unpacking to 40 MB")
        << "xl/media/image1.png" << QByteArray(40 * 1024 * 1024, '\0');
    QByteArray large = sheet;
    // The 5 MB comes from a comment of spaces before the cell data.
    large.replace("<sheetData>", "<!--" + QByteArray(5 * 1024 * 1024, ' ') + "--><sheetData>");
    QTest::newRow("a sheet of 5 MB") << kSheet << large;
    QByteArray cut = sheet;
    // Dropping the last 40 bytes leaves the XML unclosed.
    cut.chop(40);
    QTest::newRow("a sheet cut short") << kSheet << cut;
    QByteArray chart = sheet; // a chart sheet, for one, has no cells
    // The whole sheetData element, with its content, is removed.
    const int data = chart.indexOf("<sheetData>");
    chart.remove(data, chart.indexOf("</sheetData>") + int(strlen("</sheetData>")) - data);
    QTest::newRow("a sheet without cells") << kSheet << chart;
}

void TestReport::damagedTemplateIsRefused()
{
    QFETCH(QString, part);
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("Reports");
    const QString path = folder.path() + "/Reports/Template.xlsx";
    TParts parts = ReadParts(TemplateFile());
    // The damaged content replaces the named part, or is added as a new one when the template
    // lacks it.
    Part(parts, part) = content;
    WriteParts(path, parts);
    // The packed file stays small, so any refusal comes from what it unpacks to, not from its size
    // on disk.
    QVERIFY(QFileInfo(path).size() < 200 * 1024);

    bool templateFailed = false;
    QString error;
    QVERIFY(!TReport::Fill(FullCalc(), path, folder.filePath("Report.xlsx"), {}, &templateFailed,
                           &error));
    QVERIFY2(templateFailed, qPrintable(error));
    // A refused template leaves no report file behind.
    QVERIFY(!QFileInfo::exists(folder.filePath("Report.xlsx")));

    // The print command says which template it could not use, and stops there.
    ModalAnswers answers;
    TReport report;
    report.ProgramPath = folder.path();
    // /bin/true would succeed, so the only stop is the template, and its message is the one
    // dialog.
    report.SpreadsheetProgram = "/bin/true";
    report.Preview = [](const QString &) { return true; };
    QVERIFY(!report.Print(FullCalc(), true));
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown.at(0).text, TemplateMessage(path));
}

void TestReport::fillsTheActiveSheet_data()
{
    // The shipped template with a second sheet, of notes, marked as the one it opens on or not.
    QTest::addColumn<bool>("notesFirst");
    QTest::newRow("notes first, the report sheet active") << true;
    QTest::newRow("the report sheet first, notes active") << false;
}

// Adds a notes sheet to the shipped template, wires it into the workbook, its relationships and
// content types, and marks the second sheet active. Fill must write the active sheet and leave the
// other one byte for byte.
void TestReport::fillsTheActiveSheet()
{
    QFETCH(bool, notesFirst);
    TParts parts = ReadParts(TemplateFile());
    Part(parts, "xl/worksheets/notes.xml") =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Заметки</t></is></c>"
        "</row></sheetData></worksheet>";
    QByteArray &book = Part(parts, "xl/workbook.xml");
    const QByteArray notesSheet = "<sheet name=\"Notes\" sheetId=\"9\" r:id=\"rId9\"/>";
    // With notes listed first, the report sheet becomes index 1, so names bound to sheet index 0
    // are moved to 1 to stay on it.
    if (notesFirst) {
        book.replace("<sheets>", "<sheets>" + notesSheet);
        book.replace("localSheetId=\"0\"", "localSheetId=\"1\"");
    } else {
        book.replace("</sheets>", notesSheet + "</sheets>");
    }
    // activeTab counts from 0, so this selects the report sheet when notes come first, and the
    // notes otherwise.
    book.replace("<workbookView ", "<workbookView activeTab=\"1\" "); // the second sheet
    QByteArray &rels = Part(parts, "xl/_rels/workbook.xml.rels");
    rels.replace("</Relationships>",
                 "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                 "2006/relationships/worksheet\" Target=\"worksheets/notes.xml\"/></Relationships>");
    QByteArray &types = Part(parts, "[Content_Types].xml");
    types.replace("</Types>", "<Override PartName=\"/xl/worksheets/notes.xml\" ContentType=\""
                              "application/vnd.openxmlformats-officedocument.spreadsheetml."
                              "worksheet+xml\"/></Types>");
    const QString notes = QStringLiteral("xl/worksheets/notes.xml");
    // Whichever sheet is active gets the report, even the notes sheet.
    const QString active = notesFirst ? kSheet : notes;
    const QString other = notesFirst ? notes : kSheet;
    QTemporaryDir dir;
    const QString templatePath = dir.filePath("Template.xlsx");
    WriteParts(templatePath, parts);

    const QString filled = dir.filePath("Report.xlsx");
    bool templateFailed = true;
    QString error;
    QVERIFY2(TReport::Fill(FullCalc(), templatePath, filled, {}, &templateFailed, &error), qPrintable(error));
    TParts after = ReadParts(filled);
    // Part appends an empty part when a name is missing, so comparing through it still fails if
    // the filled workbook lacks the part.
    QCOMPARE(Part(after, other), Part(parts, other)); // untouched
    QVERIFY(Part(after, active) != Part(parts, active));
    const TCells cells = ReadBack(filled);
    QCOMPARE(cells.value({1, 1}).text, QStringLiteral("ООО «Тепличный комбинат»"));
    QCOMPARE(cells.value({26, 2}).text, QStringLiteral("Кальциевая селитра"));
}

void TestReport::conversionEnds_data()
{
    // What the spreadsheet program does: "pdf" makes the file and ends, "none" ends without it,
    // "hang" never ends. Each starts a helper process first, as LibreOffice does.
    QTest::addColumn<QString>("program");
    // How the progress box is answered: "shown" (it stays until the conversion ends), "at once"
    // (answered OK before the end), "cancel" (its Cancel clicked while the program runs).
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("limit"); // ms
    QTest::addColumn<bool>("previewed");
    QTest::addColumn<bool>("excelError");
    // "shown" boxes stay open until the conversion closes them, while "at once" boxes are answered
    // before the program ends; both must reach the preview.
    QTest::newRow("pages made, box shown") << "pdf" << "shown" << 60000 << true << false;
    QTest::newRow("pages made, box answered at once") << "pdf" << "at once" << 60000 << true << false;
    QTest::newRow("no pages made") << "none" << "shown" << 60000 << false << true;
    // A 500 ms limit stops the hanging program and shows the ExcelError message.
    QTest::newRow("hangs until the time limit, box shown") << "hang" << "shown" << 500 << false << true;
    QTest::newRow("hangs until the time limit, box answered at once")
        << "hang" << "at once" << 500 << false << true;
    // Cancel ends the run without the ExcelError message.
    QTest::newRow("hangs, Cancel") << "hang" << "cancel" << 60000 << false << false;
}

void TestReport::conversionEnds()
{
    QFETCH(QString, program);
    QFETCH(QString, box);
    QFETCH(int, limit);
    QFETCH(bool, previewed);
    QFETCH(bool, excelError);

    // A server password in the program's environment must not reach the spreadsheet program.
    EnvironmentValue password("HORTENA_DB_PASSWORD", "secret-server-password");
    // Both password variables are set in this process; the env dump written by the script must
    // show neither.
    EnvironmentValue clientPassword("ISC_PASSWORD", "secret-client-password");
    QTemporaryDir bin;
    {
        QPdfWriter writer(bin.filePath("pages.pdf"));
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Отчет"));
    }
    // The script uses $last for its final argument, the file to convert. It dumps its environment
    // and makes a folder in TMPDIR, defaulting to /tmp. It starts a background sleep as a helper
    // and records its own pid, the helper's pid and the file. It writes the record to started.tmp
    // and renames it, so started never appears half written.
    const QByteArray dir = QFile::encodeName(bin.path());
    // Like LibreOffice, it keeps a folder of its own in the temporary folder it is given.
    QByteArray script = "#!/bin/sh\nfor last; do :; done\nenv > " + dir + "/env\n"
                        "mkdir \"${TMPDIR:-/tmp}/luX.tmp\"\n"
                        "sleep 600 >/dev/null 2>&1 &\n"
                        "echo $$ $! \"$last\" > " + dir + "/started.tmp\n"
                        "mv " + dir + "/started.tmp " + dir + "/started\n";
    // "pdf" puts Report.pdf next to the file it was given, "hang" waits for the 600-second helper,
    // and "none" ends with no output.
    if (program == "pdf")
        script += "cp " + dir + "/pages.pdf \"$(dirname \"$last\")/Report.pdf\"\n";
    else if (program == "hang")
        script += "wait\n";
    const QString soffice = bin.filePath("soffice");
    {
        QFile file(soffice);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        // The script must be executable to run as the spreadsheet program.
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }

    QTemporaryDir folder;
    QDir(folder.path()).mkpath("Reports");
    QVERIFY(QFile::copy(TemplateFile(), folder.path() + "/Reports/Template.xlsx"));
    const QString startedFile = bin.filePath("started");
    ModalAnswers answers;
    // Dialogs other than the progress box, and the box in the "at once" rows, are answered with 1
    // at once. Otherwise the box runs modally until the code closes it. In the "cancel" rows, a
    // timer first polls every 20 ms for the started file, then clicks ButCancel.
    answers.respond = [&](QDialog &dialog) {
        if (dialog.objectName() != QLatin1String("ReportProgressFrm") || box == "at once")
            return 1;
        if (box == "cancel") {
            auto *poll = new QTimer(&dialog);
            connect(poll, &QTimer::timeout, &dialog, [&dialog, poll, startedFile] {
                if (!QFileInfo::exists(startedFile))
                    return;
                poll->stop();
                dialog.findChild<QPushButton *>("ButCancel")->click();
            });
            poll->start(20);
        }
        return dialog.exec();
    };
    TReport report;
    report.ProgramPath = folder.path();
    report.SpreadsheetProgram = soffice;
    report.ConversionTimeLimit = limit;
    QString shownPdf;
    // Preview succeeds only when the handed file loads as a PDF.
    report.Preview = [&](const QString &pdf) {
        shownPdf = pdf;
        return QPdfDocument().load(pdf) == QPdfDocument::Error::None;
    };
    // The temporary folder the program is given, checked for what is left behind.
    QTemporaryDir systemTemp;
    {
        // TMPDIR points to systemTemp only while Print runs, so anything the program leaves there
        // is found below.
        EnvironmentValue temp("TMPDIR", QFile::encodeName(systemTemp.path()));
        QCOMPARE(report.Print(FullCalc(), true), previewed);
    }
    QCOMPARE(!shownPdf.isEmpty(), previewed);
    // The progress box is always first; the ExcelError message comes second only in the failing
    // rows.
    QCOMPARE(answers.shown.size(), excelError ? 2 : 1);
    QCOMPARE(answers.shown.at(0).objectName, QStringLiteral("ReportProgressFrm"));
    if (excelError)
        QCOMPARE(answers.shown.at(1).text, BuiltinMessageText(QStringLiteral("ExcelError")).replace('\r', '\n'));

    // The program, its helper and the report's folder are gone, whichever way it ended.
    QFile started(bin.filePath("started"));
    QVERIFY(started.open(QIODevice::ReadOnly));
    // The three fields are the script's pid, the helper's pid and the file it was given.
    const QList<QByteArray> noted = started.readAll().simplified().split(' ');
    QCOMPARE(noted.size(), 3);
    QVERIFY(!Runs(noted.at(0).toLongLong()));
    // The helper may take up to a second to be gone after the script has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!Runs(noted.at(1).toLongLong()), 1000);
    // The report's folder is the folder of the file the program was given, and it must be removed.
    const QString reportFolder = QFileInfo(QFile::decodeName(noted.at(2))).absolutePath();
    QVERIFY(!QFileInfo::exists(reportFolder));
    // Nothing may remain in systemTemp, not even the folder the script made in TMPDIR.
    const QStringList left = QDir(systemTemp.path())
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));

    QFile env(bin.filePath("env"));
    QVERIFY(env.open(QIODevice::ReadOnly));
    const QByteArray environment = env.readAll();
    // PATH must still reach the program, while both password variables and their values must not.
    QVERIFY(environment.contains("\nPATH=") || environment.startsWith("PATH="));
    QVERIFY(!environment.contains("HORTENA_DB_PASSWORD"));
    QVERIFY(!environment.contains("secret-"));
    // TMPDIR is pointed inside the report's folder, so the program's own temporary folder goes
    // away with the report's.
    QVERIFY2(environment.contains("\nTMPDIR=" + QFile::encodeName(reportFolder) + '/'),
             environment.constData());
}

QTEST_MAIN(TestReport)
#include "TestReport.moc"
