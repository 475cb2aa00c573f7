#pragma once
// Names a water analysis before it is stored. The grower may still correct the values and the
// EC; OK closes the dialog only with a name and an EC that reads as a number. The main window
// fills it, stores the row and takes the values back.

#include <functional>

#include "frame/FormBase.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TsGrid;

class TSaveWaterFrm : public TDialogForm
{
    Q_OBJECT
public:
    TSaveWaterFrm();
    void FormCreate() {}

    // A value cell keeps only a number from 0 below 10000.
    void OnEndCellEdit(int col, int row);
    // Closes with OK once the name is filled (at most 40 characters the database can hold; the
    // blanks around it are dropped) and the EC is a number from 0 below 10000; an empty EC counts
    // as 0.
    void W_SaveClick();
    // Stores what the dialog holds once its checks pass, while it is still open; false (the
    // grower was told why) keeps it open with what was typed. None set: OK closes at once.
    std::function<bool()> Store;

    QLabel *W_Label1;
    QLabel *W_Label2;
    QLabel *W_Label3;
    QDateEdit *W_Date;
    QLineEdit *W_Name;
    QLineEdit *W_EC;
    TsGrid *W_Grid;
    QPushButton *W_Save;
    QPushButton *W_Cancel;

protected:
    void FitToTexts() override;
    // Every opening starts in the name field, whatever had the keyboard when it last closed.
    QWidget *OpeningFocus() override;
};

extern TSaveWaterFrm *SaveWaterFrm;
