#include "frame/FormBase.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "frame/WindowPlacement.h"

TDialogForm::TDialogForm(const QString &instanceName, QWidget *parent) : QDialog(parent)
{
    setObjectName(instanceName);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void TDialogForm::reject()
{
    done(mrCancel);
}

void TDialogForm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        const QSize placedSize = size();
        FitToTexts();
        if (QWidget *first = OpeningFocus())
            first->setFocus(Qt::OtherFocusReason);
        // Opened beside the main window, a window its texts have widened may reach past the
        // screen's work area: it moves back from the right and bottom edges.
        KeepInWorkArea(size() != placedSize);
        keptSinceShown_ = false;
    }
    QDialog::showEvent(event);
}

void TDialogForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Minimised, the window keeps its place for the keyboard; closed, it forgets it.
    if (!event->spontaneous())
        if (QWidget *focused = focusWidget())
            focused->clearFocus();
}

void TDialogForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !keptSinceShown_) {
        keptSinceShown_ = true;
        KeepInWorkArea(false);
    }
}

void TDialogForm::KeepInWorkArea(bool resized)
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen || windowState() != Qt::WindowNoState)
        return;
    // The window stands where its frame's corner is; the frame as far as the window system has
    // told it yet (before the first showing, as the main window has it).
    const QPoint corner = CornerInWorkArea(pos(), size(), WindowFrameMargins(*this),
                                           screen->availableGeometry());
    // The modal loop has the window system make a window before it shows it. Resized then (its
    // texts fitted), before the window system has told its frame, the window would take the
    // place it was given for its inside's and open the first time higher, by its title bar, than
    // it opens later: the place is told again as its frame's.
    const QWindow *handle = windowHandle();
    const bool frameUntold = handle && handle->handle() && handle->frameMargins().isNull();
    if (corner != pos() || (resized && frameUntold && testAttribute(Qt::WA_Moved)))
        MoveFrameTo(*this, corner);
}

namespace {
QList<QWidget *> &Forms()
{
    static QList<QWidget *> forms;
    return forms;
}
} // namespace

const QList<QWidget *> &ApplicationForms()
{
    return Forms();
}

void RegisterApplicationForm(QWidget *form)
{
    Forms().append(form);
}

void UnregisterApplicationForms()
{
    Forms().clear();
}

QWidget *ApplicationMainForm()
{
    return Forms().isEmpty() ? nullptr : Forms().first();
}

void CenterOnMainForm(QWidget &window)
{
    QRect over;
    if (QWidget *main = ApplicationMainForm(); main && main->isVisible())
        over = main->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    if (over.isEmpty())
        return;
    window.move(over.center() - QPoint(window.width() / 2, window.height() / 2));
}
