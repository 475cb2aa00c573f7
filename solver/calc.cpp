#include "solver/calc.h"

// Grams per mole for the macro elements (nitrogen for NO3 and NH4), grams per millimole for the
// micro elements.
const double kMolarMass[kElementCount + 1] = {
    0.0,         61.017329,   14.006747,   30.973763,   32.066601,   14.006747,
    39.098309,   40.0784,     24.305059,   0.055847301, 0.054938049, 0.065391998,
    0.0108115,   0.063546299, 0.095941002,
};

TCalc::TCalc()
{
    Clear();
}

void TCalc::Clear()
{
    Count = 0;
    FullCount = 0;
    for (int i = 0; i <= kElementCount; ++i) {
        MolarMass[i] = kMolarMass[i];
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
