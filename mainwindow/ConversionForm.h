#pragma once
// The extended input: macro targets and water analyses entered in mg/l, micro targets in µmol/l.
// One grid row shows the standard unit, one the factor, one the alternative unit; what is typed
// into either unit row is converted into the other at once. The opener fills the dialog from a row
// of the main window's input grid and, on OK, writes the standard row back through that grid's own
// edit rules.

#include <QStringList>

#include "frame/FormBase.h"
#include "mainwindow/Conversion.h"

class QLabel;
class QToolButton;
class TsGrid;

class TConversionFrm : public TDialogForm
{
    Q_OBJECT
public:
    TConversionFrm();

    // Sets the dialog up for `mode` over the main grid's row (its cells of columns 2 onward):
    // caption, the grid of the mode, the layout, and every cell.
    void Prepare(TConversionMode mode, const QStringList &mainRow);
    // The standard-unit row OK hands back, one text per converted column, from
    // ConversionFirstColumn(Mode()).
    QStringList Result() const;
    TConversionMode Mode() const { return mode_; }

    // The cell rules on ActiveGrid (see mainwindow/Conversion.h).
    void ConvertCell(int Col, int Row);
    void EndCellEdit(int DataCol, int DataRow);
    void GridCellEdit(int DataCol, int DataRow);
    void ButOKClick();
    void ButCancelClick();
    void FormActivate() {}
    void FormCreate() {}

    QLabel *HintText;
    QToolButton *ButOK;
    QToolButton *ButCancel;
    TsGrid *Grid1; // macro elements: mmol/l and mg/l
    TsGrid *Grid2; // micro elements: mg/l and µmol/l
    TsGrid *ActiveGrid;

private:
    void Layout(int hintHeight);
    int Places() const;

    TConversionMode mode_ = cmTargets;
    QString partnerAtEditStart_; // the other unit's cell as it stood when the edit began
};

extern TConversionFrm *ConversionFrm;
