#include "frame/FormBase.h"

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

#include <QGuiApplication>
#include <QScreen>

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
