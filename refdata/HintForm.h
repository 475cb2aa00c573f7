#pragma once
// The guide to the fertilizer table: a semi-transparent window over the organisation window with
// one long centred text, closed by any click or any key.

#include "frame/FormBase.h"

class QLabel;

class THintFrm : public TDialogForm
{
    Q_OBJECT
public:
    THintFrm();

    void FormCreate();
    void OnAnyClick();

    QLabel *HintText;

    // The guide's built-in text, lines separated by '\n'.
    static QString BuiltinGuide();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern THintFrm *HintFrm;
