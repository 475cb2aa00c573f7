#pragma once
// The spreadsheet program turning the filled report workbook into a PDF file, run beside the event
// loop: the windows keep painting while it works (seconds on a busy office computer) and the
// grower can cancel it. LibreOffice starts helper processes of its own, so the program runs in a
// process group of its own and ending it ends the whole group: on Cancel, on the time limit, on
// the program's own end. It gets the program's environment without the database password, and
// keeps its temporary files in the report's folder.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

class TPdfExport : public QObject
{
    Q_OBJECT
public:
    enum State {
        NotStarted,
        Running,
        Done,     // the PDF file is there
        Failed,   // the program ended without making it
        TimedOut, // ended by the time limit
        Stopped,  // ended by Stop
    };

    explicit TPdfExport(QObject *parent = nullptr);
    // Ends a conversion still running, helpers included.
    ~TPdfExport() override;

    // Starts `program` on the workbook; the PDF file is to land in `outDir`. A conversion still
    // running after `timeLimitMs` is ended as failed. False, with the reason, when the program
    // cannot be started.
    bool Start(const QString &program, const QString &workbookPath, const QString &outDir,
               int timeLimitMs, QString *error);
    // Ends the conversion and every process it started; Finished is not emitted.
    void Stop();
    // Returns once the conversion has ended, the event loop running meanwhile.
    void Wait();

    State CurrentState() const { return state_; }
    bool IsRunning() const { return state_ == Running; }
    // The PDF file once Done.
    QString PdfPath() const { return pdfPath_; }
    // Why it failed: the spreadsheet program's own words, or the time limit.
    QString Error() const { return error_; }

signals:
    // The conversion has ended by itself or by the time limit.
    void Finished();

private:
    void OnProcessFinished(int exitCode, QProcess::ExitStatus status);
    void OnTimeLimit();
    // Kills every process of the group and collects the program itself.
    void EndGroup();

    QProcess process_;
    QTimer limit_;
    qint64 group_ = 0; // the process group, named by the program's own process number
    State state_ = NotStarted;
    QString pdfPath_;
    QString error_;
};

// The environment the spreadsheet program runs in: the program's own, without the secrets it
// holds (the database password), with `tempFolder` as its temporary folder.
QProcessEnvironment SpreadsheetEnvironment(const QString &tempFolder);
