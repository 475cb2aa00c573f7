#include "frame/ErrorReport.h"

#include <cstdio>
#include <exception>

#include <QMessageBox>

#include "frame/LangTexts.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/SharedUtils.h"
#include "platform/AppError.h"

namespace {

// A language error is told in the program's message box; before the windows exist or after they
// are gone, in the error box.
void ShowLangErrorInWindow(const QString &text)
{
    if (MessageFrm)
        MessageFrm->ShowMsg(text, MesErr, msgOk);
    else
        ShowErrorReport(LinesForDisplay(text));
}

// Installed before the program starts: every program that has windows to report in links this
// report.
const bool LangErrorsShownInWindows = (SetLangErrorDisplay(ShowLangErrorInWindow), true);

} // namespace

void ReportOnErrorOutput(const QString &message)
{
    const QByteArray line = (QString::fromLatin1(kApplicationTitle) + QStringLiteral(": ") + message
                             + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void ShowErrorReport(const QString &message)
{
    if (Modal::EndingWithoutQuestions()) {
        ReportOnErrorOutput(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), message,
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorReport"));
    Modal::Exec(box);
}

QString MessageErrorText(const MessageError &error)
{
    return LinesForDisplay(GetErrorText(error));
}

bool RunReported(const std::function<void()> &work)
{
    // One command: what the language file lacks is reported once, also when the windows it opens
    // look it up while they are prepared and shown.
    const TLangReportsOnce reportedOnce;
    try {
        work();
        return true;
    } catch (const MessageError &e) {
        ShowErrorReport(MessageErrorText(e));
    } catch (const AppError &e) {
        ShowErrorReport(e.message());
    } catch (const std::exception &e) {
        ShowErrorReport(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorReport(QStringLiteral("Unknown error"));
    }
    return false;
}

HortenaApplication::HortenaApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(kApplicationTitle));
}

bool HortenaApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    RunReported([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
