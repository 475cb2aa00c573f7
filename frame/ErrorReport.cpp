#include "frame/ErrorReport.h"

#include <cstdio>
#include <exception>

#include "frame/LangTexts.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/SharedUtils.h"
#include "platform/AppError.h"

namespace {

// Shows a message of the error report in the program's message box, with the caption and picture
// of `kind`. Before the program's windows exist or after they are gone, a box of its own is made
// for the one message: the grower sees the same box at every moment.
void ShowError(const QString &message, int kind)
{
    if (Modal::EndingWithoutQuestions()) {
        ReportOnErrorOutput(message);
        return;
    }
    if (MessageFrm) {
        MessageFrm->ShowMsg(message, kind, msgOk);
        return;
    }
    TMessageFrm box;
    box.ShowMsg(message, kind, msgOk);
}

// The kind of message an error is told as: a command that needs the database while none answers
// is warned, as the check before every command warns; anything else is an error.
int ErrorKind(const MessageError &error)
{
    return error.key() == QLatin1String("NoDataBase") ? MesWarn : MesErr;
}

// A language error is told as any other error.
void ShowLangErrorInWindow(const QString &text)
{
    ShowError(LinesForDisplay(text), MesErr);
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
    ShowError(message, MesErr);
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
        ShowError(MessageErrorText(e), ErrorKind(e));
    } catch (const AppError &e) {
        ShowError(e.message(), MesErr);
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
