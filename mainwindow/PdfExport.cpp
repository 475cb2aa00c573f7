#include "mainwindow/PdfExport.h"

#include <csignal>
#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QUrl>

#include "platform/ProcessEnd.h"

QProcessEnvironment SpreadsheetEnvironment(const QString &tempFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program's own password for a database server, and the database client's.
    environment.remove(QStringLiteral("HORTENA_DB_PASSWORD"));
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    // LibreOffice keeps a folder of its own in the temporary folder and leaves it there when it
    // is ended before it is through; in the report's folder it goes with the report.
    for (const char *name : {"TMPDIR", "TMP", "TEMP"})
        environment.insert(QLatin1String(name), tempFolder);
    return environment;
}

TPdfExport::TPdfExport(QObject *parent) : QObject(parent)
{
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, &TPdfExport::OnTimeLimit);
    connect(&process_, &QProcess::finished, this, &TPdfExport::OnProcessFinished);
}

TPdfExport::~TPdfExport()
{
    Stop();
}

bool TPdfExport::Start(const QString &program, const QString &workbookPath, const QString &outDir,
                       int timeLimitMs, QString *error)
{
    pdfPath_ = outDir + QLatin1Char('/') + QFileInfo(workbookPath).completeBaseName()
        + QStringLiteral(".pdf");
    // A profile of its own in the report's folder: the grower's open LibreOffice windows, if
    // any, are not disturbed, and nothing is left behind.
    const QString profile =
        QUrl::fromLocalFile(outDir + QStringLiteral("/profile")).toString(QUrl::FullyEncoded);
    process_.setProgram(program);
    process_.setArguments({QStringLiteral("-env:UserInstallation=") + profile,
                           QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"),
                           QStringLiteral("pdf"), QStringLiteral("--outdir"), outDir,
                           workbookPath});
    const QString tempFolder = outDir + QStringLiteral("/temp");
    QDir().mkpath(tempFolder);
    process_.setProcessEnvironment(SpreadsheetEnvironment(tempFolder));
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // In the child before the program is loaded: a process group of its own, which its helpers
    // join, so that one signal reaches them all.
    process_.setChildProcessModifier([] { ::setpgid(0, 0); });
    process_.start();
    // Only the start is waited for; it is known at once whether the program could be loaded.
    if (!process_.waitForStarted(10000)) {
        state_ = Failed;
        error_ = process_.errorString();
        *error = error_;
        return false;
    }
    group_ = process_.processId();
    // An end of the program that never comes back here (the display gone, the watchdog) ends
    // the group all the same.
    ProcessEnd::SetHelperGroup(pid_t(group_));
    state_ = Running;
    limit_.start(timeLimitMs);
    return true;
}

void TPdfExport::Stop()
{
    if (state_ != Running)
        return;
    state_ = Stopped;
    limit_.stop();
    EndGroup();
}

void TPdfExport::Wait()
{
    if (state_ != Running)
        return;
    QEventLoop loop;
    connect(this, &TPdfExport::Finished, &loop, &QEventLoop::quit);
    loop.exec();
}

void TPdfExport::OnProcessFinished(int exitCode, QProcess::ExitStatus status)
{
    if (state_ != Running)
        return; // ended by Stop or the time limit, which have said what happened
    limit_.stop();
    const QString output = QString::fromLocal8Bit(process_.readAll()).trimmed();
    // Helpers the program may have left behind go with it.
    EndGroup();
    if (status == QProcess::NormalExit && exitCode == 0 && QFileInfo(pdfPath_).isFile()) {
        state_ = Done;
    } else {
        state_ = Failed;
        error_ = output.isEmpty() ? QStringLiteral("the spreadsheet program made no PDF file")
                                  : output;
    }
    emit Finished();
}

void TPdfExport::OnTimeLimit()
{
    if (state_ != Running)
        return;
    state_ = TimedOut;
    error_ = QStringLiteral("the spreadsheet program did not finish within %1 s")
                 .arg(limit_.interval() / 1000);
    EndGroup();
    emit Finished();
}

void TPdfExport::EndGroup()
{
    if (group_ > 0) {
        ::kill(-pid_t(group_), SIGKILL);
        ProcessEnd::SetHelperGroup(0);
    }
    if (process_.state() != QProcess::NotRunning)
        process_.waitForFinished(3000); // killed: a matter of milliseconds
}
