#pragma once
// The guide to the fertilizer table: a semi-transparent window over the organisation window with
// one long centred text, closed by any click or any key.

#include "frame/FormBase.h"

class QLabel;
class QScrollArea;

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

    // Places the text in the guide as it stands now, whose frame adds `frame` to its size: wrapped
    // at its design width, or at the guide's where that is narrower, and centred against the
    // guide's outer size; a text taller than the guide starts at its top and scrolls.
    void PlaceText(const QSize &frame);
    QScrollArea *TextScroll() const { return scroll_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *scroll_;
    QWidget *panel_; // what scrolls: the text on the guide's colour
};

extern THintFrm *HintFrm;
