/*
 * Empties the calculation record on construction and on Clear: counts, element needs, hand-set
 * amounts and field text go blank, and molar masses come from the element table.
 */
#include "solver/calc.h"

TCalc::TCalc()
{
    Clear();
}

void TCalc::Clear()
{
    Count = 0;
    FullCount = 0;
    // Bounds are inclusive, so index 0 is set too and every slot of the tables sized kElementCount
    // + 1 is filled.
    for (int i = 0; i <= kElementCount; ++i) {
        MolarMass[i] = kElements[i].molarMass;
        Need[i] = 0.0;
        NeedFull[i] = 0.0;
    }
    for (int r = 0; r <= kMaxChosenFerts; ++r) {
        ManualFlag[r] = 0.0;
        ManualAmount[r] = 0.0;
        for (int c = 0; c <= kFertColumnCount; ++c) {
            FertFields[c][r].clear();
            AllFertFields[c][r].clear();
        }
    }
}
