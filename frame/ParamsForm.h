#pragma once
// The settings dialog: language, organisation name and calculation parameters. It shows copies of
// the settings, refilled at each opening; the main window takes over what it holds on OK.

#include "frame/FormBase.h"
#include "frame/ParamsChanges.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TParamsFrm : public TDialogForm
{
    Q_OBJECT
public:
    TParamsFrm();

    // Fills the controls from the settings and the language list; done at each opening.
    void FormActivate();
    // Asks, then sets every number to its default; the language and the name stay.
    void ButDefaultsClick();
    void FormCreate() {}

    // What the controls hold now.
    TParamsChoice Choice() const;
    // Shows `choice` (each counter keeps to its range).
    void ShowChoice(const TParamsChoice &choice);
    // True when the language choice shows the button-face look of "no language file".
    bool NoLanguageFiles() const { return noLanguageFiles_; }

    QGroupBox *GB0;
    QLabel *label_lang;
    QComboBox *combo_lang;
    QLabel *label_hoz_name;
    QLineEdit *hoz_name;

    QGroupBox *GB1;
    QLabel *label_hco3;
    QSpinBox *hco3_cel;
    QLabel *label_hco3_cel;
    QSpinBox *hco3_drob;
    QLabel *label_hco3_drob;
    QLabel *label_toch_conversion;
    QSpinBox *edit_toch_conversion;
    QLabel *label_toch_conversion2;

    QGroupBox *GB2;
    QLabel *label_bak;
    QSpinBox *edit_bak;
    QLabel *label_bak2;
    QLabel *label_razb;
    QSpinBox *edit_razb;
    QLabel *label_toch;
    QLabel *label_toch_calc;
    QSpinBox *edit_toch_calc;
    QLabel *label_toch_details;
    QSpinBox *edit_toch_details;
    QLabel *label_toch_raspr;
    QSpinBox *edit_toch_raspr;
    QLabel *label_toch_raspr_micro;
    QSpinBox *edit_toch_raspr_micro;
    QLabel *label_hno3A;
    QSpinBox *hno3A_cel;
    QLabel *label_hno3A_cel;
    QSpinBox *hno3A_drob;
    QLabel *label_hno3A_drob;
    QLabel *label_hno3B;
    QSpinBox *hno3B_cel;
    QLabel *label_hno3B_cel;
    QSpinBox *hno3B_drob;
    QLabel *label_hno3B_drob;
    QLabel *label_pH;
    QSpinBox *pH_cel;
    QLabel *label_pH_cel;
    QSpinBox *pH_drob;
    QLabel *label_pH_drob;
    QLabel *label_oedf;
    QSpinBox *oedf_cel;
    QLabel *label_oedf_cel;
    QSpinBox *oedf_drob;
    QLabel *label_oedf_drob;
    QLabel *Image1;

    QPushButton *ButOk;
    QPushButton *ButCancel;
    QPushButton *ButDefaults;

protected:
    void FitToTexts() override;

private:
    bool noLanguageFiles_ = false;
};

extern TParamsFrm *ParamsFrm;

// The language text the settings show when the program has no language file.
QString BuiltinLanguageName();
