#pragma once
// The calculation record: what the main window hands the calculation window to solve.
//
// Tables are numbered from 1 as the grower and the fertilizer table count them; index 0 of every
// table is unused. FertFields[c][r] is column c of fertilizer r.

#include <QString>

#include "frame/Elements.h"

// The columns of t_fert, in table order.
constexpr int kFertColumnCount = 25;
// Chosen fertilizers the record holds; automatic fertilizers the solver's tableau holds
// (100 columns: the right-hand side, 28 deviation variables and the fertilizers).
constexpr int kMaxChosenFerts = 100;
constexpr int kMaxAutoFerts = 71;

// Column numbers of a fertilizer row; element e sits in column e + colElementBase.
enum TFertColumn {
    colId = 1,
    colName = 2,
    colInfo = 3,
    colMassa = 4,    // mg per mmol of the fertilizer
    colPercent = 5,  // concentration, %
    colPlotnost = 6, // density, kg per litre
    colSiemens = 7,  // EC contribution
    colPriority = 8,
    colPrice = 9,
    colBak = 10,     // "1" tank A, "2" tank B, anything else automatic
    colEdin = 11,    // "1": composition in mmol per mmol, anything else percent
    colElementBase = 11,
    colHco3 = 12,
    colNo3 = 13,
    colMg = 19,
};

class TCalc
{
public:
    TCalc();
    // Empties the record and sets the molar masses from the element table.
    void Clear();

    int Count;     // fertilizers in FertFields: all chosen ones, or the automatic ones while solving
    int FullCount; // chosen fertilizers in AllFertFields
    double MolarMass[kElementCount + 1];
    QString FertFields[kFertColumnCount + 1][kMaxChosenFerts + 1];
    QString AllFertFields[kFertColumnCount + 1][kMaxChosenFerts + 1];
    double ManualFlag[kMaxChosenFerts + 1];   // 1: amount set by hand, 0: chosen by the solver
    double ManualAmount[kMaxChosenFerts + 1]; // hand-set kg (litres for a liquid) per stock tank
    double Need[kElementCount + 1];           // what the automatic fertilizers must add
    double NeedFull[kElementCount + 1];       // the same before the hand-set fertilizers
};
