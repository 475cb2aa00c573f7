#include "frame/ErrorReport.h"

#include <exception>

#include <QMessageBox>

#include "frame/AppError.h"
#include "frame/Langs.h"
#include "frame/Modal.h"
#include "frame/SharedUtils.h"

void ShowErrorReport(const QString &message)
{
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
