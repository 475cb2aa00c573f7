/*
 * Turns the shown calculation into a printed report. ReportPlan lays out the values as sheet
 * cells, and Fill writes them into a copy of the template through TReportWorkbook. Print then has
 * TPdfExport convert that workbook under a TReportProgressFrm and hands the PDF to the preview.
 * Print takes these steps in that order inside one temporary folder, registered with ProcessEnd
 * while it runs, and stops after one message at the first step that fails.
 */
#include "mainwindow/Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "mainwindow/PdfExport.h"
#include "mainwindow/ReportProgressForm.h"
#include "mainwindow/ReportWorkbook.h"
#include "platform/NumText.h"
#include "platform/ProcessEnd.h"

const char *const kSpreadsheetProgram = "soffice";

namespace {

TReportCell Text(int row, int column, const QString &text)
{
    TReportCell cell;
    cell.row = row;
    cell.column = column;
    cell.text = text;
    return cell;
}

// A level cell: its number as a number, anything else as the empty text.
TReportCell Level(int row, int column, const QString &shown)
{
    TReportCell cell = Text(row, column, QString());
    double value = 0.0;
    // When the shown text is no number the cell stays text with the empty text, so Fill blanks the
    // template's cell instead of leaving what it held.
    if (TryStrToFloat(shown, value)) {
        cell.isNumber = true;
        cell.number = value;
    }
    return cell;
}

QString Dyn(const char *key)
{
    return GetDynText(QString::fromLatin1(key));
}

void TankLines(QList<TReportCell> &cells, const QList<TTankRow> &rows, int nameColumn,
               int amountColumn)
{
    // Line j goes to sheet row 25 + j, so only the template's rows 26..38 are used and rows past
    // kReportTankLines are dropped, with ReportPlan warning about them. A row with an empty name
    // or amount is skipped but keeps its sheet row, leaving a gap.
    for (int j = 1; j <= rows.size() && j <= kReportTankLines; ++j) {
        const TTankRow &row = rows.at(j - 1);
        if (row.name.isEmpty() || row.amount.isEmpty())
            continue;
        cells << Text(25 + j, nameColumn, row.name) << Text(25 + j, amountColumn, row.amount);
    }
}

int Say(const QString &text, int kind)
{
    return MessageFrm->ShowMsg(text, kind, msgOk);
}

// The report's folder while a print command works in it: removed by the command when it returns,
// and by the program's end when the command never does (the display gone, the watchdog).
class TReportFolder
{
public:
    explicit TReportFolder(const QString &path)
    {
        ProcessEnd::SetTemporaryFolder(QFile::encodeName(path).toStdString());
    }
    // Clearing the registration leaves the removal to QTemporaryDir. In Print this object is
    // declared after the folder, so it is destroyed first and ProcessEnd never holds the folder
    // after it is gone.
    ~TReportFolder() { ProcessEnd::SetTemporaryFolder(std::string()); }
    TReportFolder(const TReportFolder &) = delete;
    TReportFolder &operator=(const TReportFolder &) = delete;
};

} // namespace

// The positions are fixed by the template: heading rows 1..9, macro levels at rows 14..16 columns
// 2..9, micro levels at row 20 columns 2..7, tanks A and B from row 26, tank C and acid at rows
// 40..41, signatures at row 44.
TReportPlan ReportPlan(const TShownCalc &calc)
{
    TReportPlan plan;
    QList<TReportCell> &c = plan.cells;
    const QString colon = QStringLiteral(":");
    c << Text(1, 1, calc.hoz) << Text(3, 1, Dyn("FeedSolutionCalc"))
      << Text(5, 1, Dyn("Name") + colon) << Text(5, 2, calc.name)
      << Text(6, 1, calc.labelDate + colon) << Text(6, 2, calc.date)
      << Text(7, 1, Dyn("ShortCeh") + colon) << Text(7, 2, calc.ceh)
      << Text(8, 1, calc.labelTeplic + colon) << Text(8, 2, calc.teplic)
      << Text(9, 1, calc.labelCulture + colon) << Text(9, 2, calc.culture);
    c << Text(5, 6, Dyn("PrintEc1") + QStringLiteral(" = ") + calc.ec + QLatin1Char(' ')
                        + Dyn("PrintEc2"))
      << Text(6, 6, Dyn("PrintPh") + QStringLiteral(" = ") + calc.ph);
    double price = 0.0;
    // The price line appears only for a price that parses above zero; a zero or unreadable price
    // blanks the cell.
    c << Text(7, 6,
              TryStrToFloat(calc.price, price) && price > 0
                  ? Dyn("PrintPrice1") + QStringLiteral(" = ") + calc.price + QLatin1Char(' ')
                        + Dyn("PrintPrice2")
                  : QString());
    c << Text(11, 1, Dyn("MacroElements") + colon) << Text(18, 1, Dyn("MicroElements") + colon)
      << Text(12, 3, Dyn("PrintAnion") + QStringLiteral(" (") + calc.anionSum + QLatin1Char(' ')
                         + Dyn("PrintMmol") + QLatin1Char(')'))
      << Text(12, 6, Dyn("PrintKation") + QStringLiteral(" (") + calc.cationSum
                         + QLatin1Char(' ') + Dyn("PrintMmol") + QLatin1Char(')'))
      << Text(13, 1, calc.macroHeading);
    // Always three macro rows: value() gives the empty text for a label or row the calculation
    // lacks, so a short list blanks cells instead of reading past its end.
    for (int r = 1; r <= 3; ++r)
        c << Text(13 + r, 1, QLatin1Char(' ') + calc.macroLabels.value(r - 1));
    c << Text(19, 1, calc.microHeading) << Text(20, 1, QLatin1Char(' ') + calc.microLabel);
    for (int r = 1; r <= 3; ++r)
        for (int col = 2; col <= 9; ++col)
            c << Level(13 + r, col, calc.macro.value(r - 1).value(col - 2));
    for (int col = 2; col <= 7; ++col)
        c << Level(20, col, calc.micro.value(col - 2));
    // Only the caption from its first '(' on is kept: "Results (1:100)" gives "(1:100)", and a
    // caption without '(' gives the empty text.
    const int open = calc.resultsCaption.indexOf(QLatin1Char('('));
    c << Text(22, 2, Dyn("PrintRazbav"))
      << Text(23, 2, open >= 0 ? calc.resultsCaption.mid(open) : QString());
    c << Text(25, 2, calc.tankALabel);
    TankLines(c, calc.tankA, 2, 5);
    c << Text(25, 6, calc.tankBLabel);
    TankLines(c, calc.tankB, 6, 9);
    // The count of cells so far is the index of the tank C label, so Fill warns just before
    // writing it, after both tanks' lines.
    if (calc.tankA.size() > kReportTankLines || calc.tankB.size() > kReportTankLines)
        plan.warningBefore = int(c.size());
    c << Text(40, 6, calc.tankCLabel) << Text(41, 6, calc.acidName)
      << Text(41, 9, calc.acidAmount) << Text(44, 1, QLatin1Char(' ') + Dyn("Curator"))
      << Text(44, 6, QLatin1Char(' ') + Dyn("Sign"));
    return plan;
}

QString TReport::TemplatePath() const
{
    return ProgramPath + QStringLiteral("/Reports/Template.xlsx");
}

// A program text with a '/' is a path, accepted only as an existing executable file; a bare name
// is searched on the PATH.
QString TReport::FindProgram(const QString &program)
{
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

bool TReport::Fill(const TShownCalc &calc, const QString &templatePath,
                   const QString &workbookPath, const std::function<void()> &warn,
                   bool *templateFailed, QString *error)
{
    *templateFailed = false;
    TReportWorkbook book;
    // The isFile check catches a missing template before anything is unpacked. Both it and a
    // failed Open set templateFailed, while a failed Save later leaves it false.
    if (!QFileInfo(templatePath).isFile() || !book.Open(templatePath, error)) {
        *templateFailed = true;
        return false;
    }
    const TReportPlan plan = ReportPlan(calc);
    for (int i = 0; i < plan.cells.size(); ++i) {
        // With warningBefore at -1 no index matches, so warn runs at most once and only for an
        // oversized tank grid.
        if (i == plan.warningBefore && warn)
            warn();
        const TReportCell &cell = plan.cells.at(i);
        if (cell.isNumber)
            book.SetNumber(cell.row, cell.column, cell.number);
        else
            book.SetText(cell.row, cell.column, cell.text);
    }
    return book.Save(workbookPath, error);
}

bool TReport::Print(const TShownCalc &calc, bool calcDone)
{
    if (!calcDone) {
        Say(GetMessageText(QStringLiteral("NoCalc")), MesInfo);
        return false;
    }
    // The program is looked up before the temporary folder exists, so a missing spreadsheet
    // program leaves nothing behind.
    const QString program = FindProgram(SpreadsheetProgram);
    if (program.isEmpty()) {
        Say(GetMessageText(QStringLiteral("ExcelError")), MesErr);
        return false;
    }
    // QTemporaryDir replaces the XXXXXX with a unique text and removes the folder with its
    // contents on every return below.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/hortena-report-XXXXXX"));
    if (!folder.isValid()) {
        Say(GetMessageText(QStringLiteral("FillPrintError")), MesErr);
        return false;
    }
    const TReportFolder folderHeld(folder.path());
    const QString workbook = folder.path() + QStringLiteral("/Report.xlsx");
    bool templateFailed = false;
    QString error;
    const bool filled = Fill(
        calc, TemplatePath(), workbook,
        [] { Say(GetMessageText(QStringLiteral("TooManyFerts")), MesWarn); }, &templateFailed,
        &error);
    // Checked before `filled`, which is false here too, so a bad template gets the message naming
    // its path instead of the general one.
    if (templateFailed) {
        Say(GetMessageText(QStringLiteral("TemplateError1")) + QLatin1Char(' ')
                + QDir::toNativeSeparators(TemplatePath()) + QLatin1Char('\r')
                + GetMessageText(QStringLiteral("TemplateError2")),
            MesErr);
        return false;
    }
    if (!filled) {
        Say(GetMessageText(QStringLiteral("FillPrintError")), MesErr);
        return false;
    }

    // The windows go on painting while the spreadsheet program works; the box's Cancel, a time
    // limit or the program's own end stop it, and the folder goes with this command either way.
    TPdfExport conversion;
    if (!conversion.Start(program, workbook, folder.path(), ConversionTimeLimit, &error)) {
        Say(GetMessageText(QStringLiteral("ExcelError")), MesErr);
        return false;
    }
    int answer = TDialogForm::mrOk;
    {
        // The box is in its own block so that it, and with it its link to the conversion's
        // Finished signal, is destroyed before the conversion is stopped or waited on.
        TReportProgressFrm box(conversion);
        answer = Modal::Exec(box);
    }
    // A Cancel stops the conversion and ends the command with no message.
    if (answer == TDialogForm::mrCancel) {
        conversion.Stop();
        return false;
    }
    conversion.Wait(); // the box was answered in the grower's place before the end
    if (conversion.CurrentState() != TPdfExport::Done) {
        Say(GetMessageText(QStringLiteral("ExcelError")), MesErr);
        return false;
    }
    const QString pdf = conversion.PdfPath();
    // A set Preview replaces the preview window; the default names the printed document after the
    // calculation's name.
    const std::function<bool(const QString &)> preview =
        Preview ? Preview : [&calc](const QString &path) { return ShowPrintPreview(path, calc.name); };
    if (!preview(pdf)) {
        Say(GetMessageText(QStringLiteral("WinPrintError")), MesErr);
        return false;
    }
    return true;
}
