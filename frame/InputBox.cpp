/*
 * Builds a modal text prompt and runs it. The TInputBox constructor lays out a plain-text label, a
 * line edit preset to the default and an OK/Cancel button box. InputBox shows the box through
 * Modal::Exec and reads the edit back only when the result is Accepted.
 */
#include "frame/InputBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/Modal.h"

TInputBox::TInputBox(const QString &caption, const QString &prompt, const QString &defaultText,
                     const QString &okText, const QString &cancelText)
{
    setObjectName(QStringLiteral("InputBox"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Prompt = new QLabel(this);
    Prompt->setObjectName(QStringLiteral("InputBoxPrompt"));
    // The program breaks its lines with character 13 alone.
    QString shown = prompt;
    // CRLF pairs are replaced first so each becomes one break: "a\r\nb" gives "a\nb", where
    // converting lone \r first would give two breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Prompt->setText(shown);
    // Plain text keeps a prompt that contains markup-like characters shown literally.
    Prompt->setTextFormat(Qt::PlainText);
    Prompt->setWordWrap(false);

    Edit = new QLineEdit(defaultText, this);
    Edit->setObjectName(QStringLiteral("InputBoxEdit"));
    // The whole default is selected, so typing replaces it.
    Edit->selectAll();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (!okText.isEmpty())
        buttons->button(QDialogButtonBox::Ok)->setText(okText);
    if (!cancelText.isEmpty())
        buttons->button(QDialogButtonBox::Cancel)->setText(cancelText);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addWidget(Edit);
    layout->addWidget(buttons);
    setMinimumWidth(340);
}

QString InputBox(const QString &caption, const QString &prompt, const QString &defaultText,
                 const QString &okText, const QString &cancelText)
{
    TInputBox box(caption, prompt, defaultText, okText, cancelText);
    // The box lives on the stack until the function returns, so its edit can still be read after
    // the dialog closes.
    if (Modal::Exec(box) == QDialog::Accepted)
        return box.Edit->text();
    return defaultText;
}
