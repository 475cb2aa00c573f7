#include "frame/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>

namespace Modal {
namespace {
Responder &CurrentResponder()
{
    static Responder responder;
    return responder;
}
} // namespace

int Exec(QDialog &dialog)
{
    if (CurrentResponder())
        return CurrentResponder()(dialog);
    // A parentless dialog still belongs over the window that opened it.
    QWidget *owner = QApplication::activeWindow();
    if (!dialog.parentWidget() && owner && owner != &dialog) {
        dialog.winId();
        if (dialog.windowHandle() && owner->windowHandle())
            dialog.windowHandle()->setTransientParent(owner->windowHandle());
    }
    return dialog.exec();
}

void SetResponder(Responder responder)
{
    CurrentResponder() = std::move(responder);
}

} // namespace Modal
