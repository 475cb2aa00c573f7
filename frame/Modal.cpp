#include "frame/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>

#include "frame/FormBase.h"
#include "frame/LangTexts.h"

namespace Modal {
namespace {
Responder &CurrentResponder()
{
    static Responder responder;
    return responder;
}

bool ending = false;
} // namespace

int CancelResult(const QDialog &dialog)
{
    return qobject_cast<const TDialogForm *>(&dialog) ? int(TDialogForm::mrCancel)
                                                       : int(QDialog::Rejected);
}

void EndWithoutQuestions(bool on)
{
    ending = on;
}

bool EndingWithoutQuestions()
{
    return ending;
}

int Exec(QDialog &dialog)
{
    if (ending)
        return CancelResult(dialog);
    // One opening: what the language file lacks is reported once, however often the window looks
    // it up while it is open.
    const TLangReportsOnce reportedOnce;
    if (CurrentResponder())
        return CurrentResponder()(dialog);
    // A parentless dialog still belongs over the window that opened it.
    QWidget *owner = QApplication::activeWindow();
    if (!dialog.parentWidget() && owner && owner != &dialog) {
        dialog.winId();
        if (dialog.windowHandle() && owner->windowHandle())
            dialog.windowHandle()->setTransientParent(owner->windowHandle());
    }
    const int result = dialog.exec();
    // A window that closes together with the one it opened (a question whose answer closes the
    // window that asked it) can leave the keyboard with no window at all, where the window
    // manager gave it to the closing window: it goes back to the window the dialog opened over.
    QWidget *active = QApplication::activeWindow();
    if (owner && owner != &dialog && owner->isVisible() && (!active || !active->isVisible()))
        owner->activateWindow();
    return result;
}

void SetResponder(Responder responder)
{
    CurrentResponder() = std::move(responder);
}

} // namespace Modal
