/*
 * Takes over the program's modal responder for the object's lifetime. Each dialog shown is
 * recorded in `shown`, then answered by `respond` when set, otherwise by the next queued answer,
 * otherwise by 1.
 */
#include "tests/support/ModalAnswers.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>

#include "frame/MessageForm.h"
#include "frame/Modal.h"

ModalAnswers::ModalAnswers()
{
    Modal::SetResponder([this](QDialog &dialog) {
        ShownDialog seen;
        seen.objectName = dialog.objectName();
        seen.title = dialog.windowTitle();
        // The text comes from a platform message box, otherwise from a child label named MsgLabel;
        // with neither it stays empty.
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            seen.text = box->text();
        else if (auto *label = dialog.findChild<QLabel *>(QStringLiteral("MsgLabel")))
            seen.text = label->text();
        if (auto *box = qobject_cast<TMessageFrm *>(&dialog))
            seen.picture = box->PictureIndex();
        shown.append(seen);
        if (respond)
            return respond(dialog);
        return answers_.isEmpty() ? 1 : answers_.dequeue();
    });
}

ModalAnswers::~ModalAnswers()
{
    // The empty responder replaces the lambda, whose captured `this` is about to go.
    Modal::SetResponder({});
}
