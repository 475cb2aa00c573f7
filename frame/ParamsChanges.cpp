/*
 * Moves values between the stored settings and the settings dialog's counters, and works out what
 * accepting the dialog changes. Whole numbers are kept inside their ParamLimits ranges.
 * One-decimal values are split into whole and tenths counters on the way in, and joined back
 * through decimal text on the way out. CompareParams starts from the current settings, takes over
 * each value that differs, and records for each group of values whether any of them changed.
 */
#include "frame/ParamsChanges.h"

#include <cmath>

#include <QtGlobal>

#include "platform/NumText.h"

TTenths SplitTenths(double value, int maxWhole)
{
    // Counted in tenths, so that 5,6 is 56 and not 55,999...; each counter then keeps to its own
    // range, as every counter of the dialog does: 7,5 with a whole part up to 5 shows 5 and 5.
    double tenths = std::round(RoundTo(value, 1) * 10.0);
    // A NaN setting shows as 0 and 0.
    if (std::isnan(tenths))
        tenths = 0.0;
    const double whole = std::trunc(tenths / 10.0);
    const double digit = tenths - whole * 10.0;
    return {static_cast<int>(qBound(0.0, whole, double(maxWhole))),
            static_cast<int>(qBound(0.0, digit, 9.0))};
}

double JoinTenths(const TTenths &value)
{
    // Through the text, so that 5 and 6 give the double nearest to 5,6 as the settings file reads it.
    return StrToFloatDef(QStringLiteral("%1,%2").arg(value.Whole).arg(value.Tenths), 0.0);
}

int ClampToRange(int value, const ParamLimits::IntRange &range)
{
    return qBound(range.min, value, range.max);
}

// LangName and LangIndex stay empty here, as the header leaves them to the caller.
TParamsChoice ChoiceFromParams(const TParam &param)
{
    TParamsChoice choice;
    choice.Hoz_Name = param.Hoz_Name;
    choice.Bak = ClampToRange(param.Bak, ParamLimits::Bak);
    choice.Razb = ClampToRange(param.Razb, ParamLimits::Razb);
    choice.Toch_Conversion = ClampToRange(param.Toch_Conversion, ParamLimits::Toch_Conversion);
    choice.Toch_Calc = ClampToRange(param.Toch_Calc, ParamLimits::Toch_Calc);
    choice.Toch_Details = ClampToRange(param.Toch_Details, ParamLimits::Toch_Details);
    choice.Toch_Raspr = ClampToRange(param.Toch_Raspr, ParamLimits::Toch_Raspr);
    choice.Toch_Raspr_Micro = ClampToRange(param.Toch_Raspr_Micro, ParamLimits::Toch_Raspr_Micro);
    choice.HCO3 = SplitTenths(param.HCO3, ParamLimits::HCO3_MaxWhole);
    choice.HNO3A = SplitTenths(param.HNO3A, ParamLimits::HNO3A_MaxWhole);
    choice.HNO3B = SplitTenths(param.HNO3B, ParamLimits::HNO3B_MaxWhole);
    choice.OEDF = SplitTenths(param.OEDF, ParamLimits::OEDF_MaxWhole);
    choice.PH = SplitTenths(param.PH, ParamLimits::PH_MaxWhole);
    return choice;
}

// Hoz_Name, LangName and LangIndex are left as they are.
void SetDefaultNumbers(TParamsChoice &choice)
{
    choice.Bak = ParamLimits::Bak.defaultValue;
    choice.Razb = ParamLimits::Razb.defaultValue;
    choice.Toch_Conversion = ParamLimits::Toch_Conversion.defaultValue;
    choice.Toch_Calc = ParamLimits::Toch_Calc.defaultValue;
    choice.Toch_Details = ParamLimits::Toch_Details.defaultValue;
    choice.Toch_Raspr = ParamLimits::Toch_Raspr.defaultValue;
    choice.Toch_Raspr_Micro = ParamLimits::Toch_Raspr_Micro.defaultValue;
    choice.HCO3 = SplitTenths(ParamLimits::HCO3, ParamLimits::HCO3_MaxWhole);
    choice.HNO3A = SplitTenths(ParamLimits::HNO3A, ParamLimits::HNO3A_MaxWhole);
    choice.HNO3B = SplitTenths(ParamLimits::HNO3B, ParamLimits::HNO3B_MaxWhole);
    choice.OEDF = SplitTenths(ParamLimits::OEDF, ParamLimits::OEDF_MaxWhole);
    choice.PH = SplitTenths(ParamLimits::PH, ParamLimits::PH_MaxWhole);
}

namespace {

// Takes `chosen` into `field` when it differs; true when it did.
template<typename T>
bool Take(T &field, const T &chosen)
{
    // Compared with ==, so a joined double takes over only when it differs exactly from the stored
    // one.
    if (field == chosen)
        return false;
    field = chosen;
    return true;
}

} // namespace

TParamsChanges CompareParams(const TParam &current, const TParamsChoice &choice)
{
    TParamsChanges changes;
    TParam &param = changes.Param;
    // Starting from a copy of the current settings, every field not taken over keeps its value,
    // LangName included.
    param = current;
    // Compares names, not positions, so a different file with the same name counts as no change.
    changes.Language = choice.LangName != current.LangName;
    changes.HozName = Take(param.Hoz_Name, choice.Hoz_Name);

    // Take comes before ||, so it always runs. The other order would stop taking values over once
    // one had changed.
    bool changed = Take(param.Bak, choice.Bak);
    changed = Take(param.Razb, choice.Razb) || changed;
    // Only Bak and Razb have been gathered at this point, so TankCaption reflects just those two.
    changes.TankCaption = changed;
    changes.ToAdd = Take(param.HCO3, JoinTenths(choice.HCO3));
    // An HCO3 change both recomputes the "to add" cell and drops the result.
    changed = changes.ToAdd || changed;
    changed = Take(param.HNO3A, JoinTenths(choice.HNO3A)) || changed;
    changed = Take(param.HNO3B, JoinTenths(choice.HNO3B)) || changed;
    changed = Take(param.OEDF, JoinTenths(choice.OEDF)) || changed;
    // Kept out of changed: a pH change alone sets the pH cell but keeps the shown result.
    changes.PHCell = Take(param.PH, JoinTenths(choice.PH));

    param.Toch_Conversion = choice.Toch_Conversion;
    param.Toch_Calc = choice.Toch_Calc;
    param.Toch_Details = choice.Toch_Details;
    param.Toch_Raspr = choice.Toch_Raspr;
    param.Toch_Raspr_Micro = choice.Toch_Raspr_Micro;
    // Set by Bak, Razb, HCO3, HNO3A, HNO3B and OEDF, but not by pH or the precisions.
    changes.DropResult = changed;
    return changes;
}
