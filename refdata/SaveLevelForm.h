#pragma once
// Names a level of macro elements before it is stored. The grower may still correct the values; OK closes the
// dialog only with a name and a culture. The main window fills it, stores the row and takes the
// values back.

#include <functional>

#include "frame/FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TsGrid;

class TSaveLevelFrm : public TDialogForm
{
    Q_OBJECT
public:
    TSaveLevelFrm();
    void FormCreate() {}

    // A value cell keeps only a number above 0 and below 10000.
    void OnEndCellEdit(int col, int row);
    // Closes with OK once the name is filled (at most 40 characters the database can hold; the
    // blanks around it are dropped) and a culture is chosen.
    void L_SaveClick();
    // Stores what the dialog holds once its checks pass, while it is still open; false (the
    // grower was told why) keeps it open with what was typed. None set: OK closes at once.
    std::function<bool()> Store;

    QLabel *L_Label1;
    QLabel *L_Label2;
    QLineEdit *L_Name;
    QComboBox *L_Combo;
    TsGrid *L_Grid;
    QPushButton *L_Save;
    QPushButton *L_Cancel;

protected:
    void FitToTexts() override;
    // Every opening starts in the name field, whatever had the keyboard when it last closed.
    QWidget *OpeningFocus() override;
};

extern TSaveLevelFrm *SaveLevelFrm;
