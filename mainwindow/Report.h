#pragma once
// The printed report of the shown calculation: a copy of the template Reports/Template.xlsx with
// the calculation's cells written into the sheet it opens on, turned into pages by the spreadsheet
// program (LibreOffice Calc, run without a window, beside the event loop under a progress box with
// Cancel) and shown in the program's print preview, from which the grower prints. Everything is
// made in a private temporary folder that is gone when the command ends.

#include <functional>

#include <QList>
#include <QString>

#include "mainwindow/ShownCalc.h"

// One value of the report: the sheet cell (row, column, both from 1) and what goes into it.
struct TReportCell {
    int row = 0;
    int column = 0;
    bool isNumber = false;
    QString text;
    double number = 0.0;
};

// The tank lines the template has room for (sheet rows 26..38).
constexpr int kReportTankLines = 13;

// The report's values in writing order; `warningBefore` is the place in that order where the
// grower is told that a tank grid has more rows than the template has lines (-1: no warning).
struct TReportPlan {
    QList<TReportCell> cells;
    int warningBefore = -1;
};
TReportPlan ReportPlan(const TShownCalc &calc);

// The spreadsheet program the report needs; its name goes into the message when it is missing.
extern const char *const kSpreadsheetProgram; // "soffice" (LibreOffice)

// How long the spreadsheet program may take before the report is given up as failed. It takes
// about a second and a half on an idle office computer and has been seen to take 25 s on a busy
// one; the grower can cancel any time before.
constexpr int kConversionTimeLimitMs = 120000;

class TReport
{
public:
    // The program folder, holding Reports/Template.xlsx.
    QString ProgramPath;
    // The spreadsheet program: a name looked up on the PATH, or a path.
    QString SpreadsheetProgram = QString::fromLatin1(kSpreadsheetProgram);
    int ConversionTimeLimit = kConversionTimeLimitMs; // ms
    // Shows the pages of the PDF file and returns when the grower has closed them; false when
    // they cannot be shown. The program's print-preview window unless replaced (tests).
    std::function<bool(const QString &pdfPath)> Preview;

    // The print command: tells the grower through the message box whatever stops it (a Cancel in
    // the progress box ends it without a word). True when the preview was shown.
    bool Print(const TShownCalc &calc, bool calcDone);

    QString TemplatePath() const;

    // The first step on its own (also for the benchmark): writes the workbook without messages
    // but the tank warning, which `warn` shows; false with the reason when the template cannot be
    // read (`templateFailed` set) or the workbook cannot be written. The conversion that follows
    // is TPdfExport.
    static bool Fill(const TShownCalc &calc, const QString &templatePath,
                     const QString &workbookPath, const std::function<void()> &warn,
                     bool *templateFailed, QString *error);
    // The spreadsheet program's full path, or the empty text when it is not there.
    static QString FindProgram(const QString &program);
};

// The print-preview window over the main window: the pages of the PDF file, a Print button with
// the platform's print dialog, and Close. Returns when it is closed; false when the file holds no
// pages that can be shown. `documentName` names the printed document (and the file when printed
// to one).
bool ShowPrintPreview(const QString &pdfPath, const QString &documentName = QString());
