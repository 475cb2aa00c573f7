#pragma once
// The platform's input box: a modal dialog with a caption, a prompt above one edit field preset to
// a default text, and OK and Cancel. OK gives back the edited text; Cancel, Escape or closing the
// box gives back the default unchanged. It is shown through the modal seam (frame/Modal.h), so
// tests answer it by filling `InputBoxEdit` and returning 1.

#include <QDialog>

class QLabel;
class QLineEdit;

class TInputBox : public QDialog
{
    Q_OBJECT
public:
    // Empty button texts keep the platform's own.
    TInputBox(const QString &caption, const QString &prompt, const QString &defaultText,
              const QString &okText = QString(), const QString &cancelText = QString());

    QLabel *Prompt;
    QLineEdit *Edit;
};

// Shows the box and returns what the grower gave back (see above).
QString InputBox(const QString &caption, const QString &prompt, const QString &defaultText,
                 const QString &okText = QString(), const QString &cancelText = QString());
