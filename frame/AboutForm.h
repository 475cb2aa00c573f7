#pragma once
// The about box: the program's picture with its title, version year and the organisation it
// serves.

#include "frame/FormBase.h"

class QLabel;

class TAboutFrm : public TDialogForm
{
    Q_OBJECT
public:
    TAboutFrm();

    // Refreshes the texts from the main window's title and year and the organisation setting.
    void FormActivate();

    QLabel *Image1;
    QLabel *LabelVersion;
    QLabel *LabelYear;
    QLabel *LabelHoz;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern TAboutFrm *AboutFrm;
