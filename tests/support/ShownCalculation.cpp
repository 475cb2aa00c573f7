/*
 * Puts the main window directly into the state a finished calculation leaves, without running one.
 */
#include "tests/support/ShownCalculation.h"

#include <QComboBox>
#include <QLineEdit>

#include "frame/Grid.h"
#include "mainwindow/MainForm.h"

void ShowCalculation(const QString &name)
{
    TMainFrm &m = *MainFrm;
    m.combo_ceh->setCurrentIndex(0);
    // Each click handler runs right after its choice and before the next combo is set, as a user's
    // click would.
    m.OnClickCeh();
    m.combo_teplic->setCurrentIndex(0);
    m.OnClickTeplic();
    m.combo_culture->setCurrentIndex(0);
    m.gb1_name->setText(name);
    m.WriteInputCell(m.gb2_Grid1, 3, 1, QStringLiteral("14"));
    m.gb4_Grid1->SetCell(1, 1, QStringLiteral("Кальциевая селитра"));
    m.gb4_Grid1->SetCell(2, 1, QStringLiteral("45,2 кг"));
    // The flag and the enabled actions mark the result as counted, so the window is ready for
    // saving.
    m.CalcDone = true;
    m.EnableCalcActions(true);
}
