#pragma once
// The settings dialog's values and what taking them over changes. The dialog edits copies only;
// when it closes with OK the main window takes over the values that differ and acts on each change:
// another language is loaded, the organisation label and the tank group's caption are rewritten,
// the water's HCO3 "to add" cell is recomputed, the pH cell is set, and a shown result that no
// longer matches the settings is dropped.

#include <QString>

#include "frame/params.h"

// A one-decimal setting as the dialog edits it: whole part and tenths digit.
struct TTenths {
    int Whole = 0;
    int Tenths = 0;
    bool operator==(const TTenths &o) const { return Whole == o.Whole && Tenths == o.Tenths; }
};

// The value rounded to one decimal place and split into its whole part and its tenths digit (5,6
// gives 5 and 6; 0,8 gives 0 and 8), each moved to the nearest end of its counter's range when it
// lies outside: the whole part 0 .. maxWhole, the tenths 0 .. 9 (7,5 with maxWhole 5 gives 5 and 5;
// 60 with maxWhole 50 gives 50 and 0; -1,5 gives 0 and 0).
TTenths SplitTenths(double value, int maxWhole);
// The number whole,tenths, exactly as the decimal text reads (5 and 6 give 5,6).
double JoinTenths(const TTenths &value);
// The value moved to the nearest end of the range when it lies outside.
int ClampToRange(int value, const ParamLimits::IntRange &range);

// What the dialog's controls hold.
struct TParamsChoice {
    QString LangName;  // the text of the chosen language
    int LangIndex = 0; // its position among the language files, from 1 (0: no language file)
    QString Hoz_Name;
    int Bak = 0;
    int Razb = 0;
    int Toch_Conversion = 0;
    int Toch_Calc = 0;
    int Toch_Details = 0;
    int Toch_Raspr = 0;
    int Toch_Raspr_Micro = 0;
    TTenths HCO3;
    TTenths HNO3A;
    TTenths HNO3B;
    TTenths OEDF;
    TTenths PH;
};

// The controls' values for the settings, each inside its control's range. The language is left
// to the caller, who knows the language files.
TParamsChoice ChoiceFromParams(const TParam &param);
// The defaults of every number; the language and the organisation name stay.
void SetDefaultNumbers(TParamsChoice &choice);

struct TParamsChanges {
    TParam Param;              // the settings with the choice taken over; LangName not yet
    bool Language = false;     // a language of another name was chosen: load it
    bool HozName = false;      // the organisation name changed: show it
    bool TankCaption = false;  // tank volume or dilution changed: rewrite the tank group's caption
    bool ToAdd = false;        // the HCO3 setting changed: recompute the water HCO3 "to add" cell
    bool PHCell = false;       // the default pH changed: write it into the pH cell
    bool DropResult = false;   // a shown result no longer matches the settings
};

// Compares the choice with the settings in use, as numbers and exact texts; a value that did not
// change triggers nothing. The precisions are always taken and never drop a result.
TParamsChanges CompareParams(const TParam &current, const TParamsChoice &choice);
