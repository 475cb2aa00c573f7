#pragma once
// The about box: the program's picture with its title, version year and the organisation it
// serves.

#include <functional>

#include "frame/FormBase.h"

class QLabel;

class TAboutFrm : public TDialogForm
{
    Q_OBJECT
public:
    TAboutFrm();

    // Refreshes the texts from the program's title and year and the organisation setting.
    void FormActivate();

    // Where the program's title with its version and its year come from (the main window's, taken
    // each time the box is shown, so that it follows a change of language).
    std::function<QString()> ProgramTitle;
    std::function<QString()> ProgramYear;

    QLabel *Image1;
    QLabel *LabelVersion;
    QLabel *LabelYear;
    QLabel *LabelHoz;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern TAboutFrm *AboutFrm;
