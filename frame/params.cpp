/*
 * Reads and writes the "Params" section of the settings file into a TParam, and compares two
 * records. One key table drives both directions, so the keys are written in exactly the order they
 * are read: Hoz_Name first, then each table entry. Integer settings outside their usable range
 * read as the default, while doubles fall back to their default only when the file gives none.
 */
#include "frame/params.h"

#include "platform/ProfileFile.h"

TParam *Param = nullptr;

namespace {

const QString kParams = QStringLiteral("Params");

int ReadUsable(const ProfileFile &file, const ParamLimits::IntRange &range)
{
    const int value = file.ReadInteger(kParams, QLatin1String(range.key), range.defaultValue);
    // Only the usable range is checked, not the dialog's: a stored Bak of 5000 is kept, a Bak of 0
    // (below usableMin 1) reads as 1000, a Toch_Calc of 16 (above 15) reads as 3.
    return value < range.usableMin || value > range.usableMax ? range.defaultValue : value;
}

} // namespace

bool TParam::operator==(const TParam &o) const
{
    // LangName takes part in the comparison although it is never read or written here.
    return Bak == o.Bak && Razb == o.Razb && Toch_Calc == o.Toch_Calc
        && Toch_Details == o.Toch_Details && Toch_Raspr == o.Toch_Raspr
        && Toch_Raspr_Micro == o.Toch_Raspr_Micro && Toch_Conversion == o.Toch_Conversion
        && OEDF == o.OEDF && HNO3A == o.HNO3A && HNO3B == o.HNO3B && HCO3 == o.HCO3
        && PH == o.PH && Hoz_Name == o.Hoz_Name && LangName == o.LangName;
}

namespace {

// The numeric keys of the section, in the order they are read and written after Hoz_Name.
struct TParamKey {
    const char *name;
    // Each entry sets either intField with range, or doubleField with doubleDefault; the other
    // pair stays null and 0, and intField alone chooses the branch below.
    int TParam::*intField;
    const ParamLimits::IntRange *range;
    double TParam::*doubleField;
    double doubleDefault;
};

// The order of this table is the order of the keys in the written section.
const TParamKey kParamKeys[] = {
    {"HCO3", nullptr, nullptr, &TParam::HCO3, ParamLimits::HCO3},
    {"Toch_Conversion", &TParam::Toch_Conversion, &ParamLimits::Toch_Conversion, nullptr, 0},
    {"Bak", &TParam::Bak, &ParamLimits::Bak, nullptr, 0},
    {"Razb", &TParam::Razb, &ParamLimits::Razb, nullptr, 0},
    {"Toch_Calc", &TParam::Toch_Calc, &ParamLimits::Toch_Calc, nullptr, 0},
    {"Toch_Details", &TParam::Toch_Details, &ParamLimits::Toch_Details, nullptr, 0},
    {"Toch_Raspr", &TParam::Toch_Raspr, &ParamLimits::Toch_Raspr, nullptr, 0},
    {"Toch_Raspr_Micro", &TParam::Toch_Raspr_Micro, &ParamLimits::Toch_Raspr_Micro, nullptr, 0},
    {"HNO3A", nullptr, nullptr, &TParam::HNO3A, ParamLimits::HNO3A},
    {"HNO3B", nullptr, nullptr, &TParam::HNO3B, ParamLimits::HNO3B},
    {"OEDF", nullptr, nullptr, &TParam::OEDF, ParamLimits::OEDF},
    {"pH", nullptr, nullptr, &TParam::PH, ParamLimits::PH}, // names match without case: "PH" too
};

const QString kHozName = QStringLiteral("Hoz_Name");

} // namespace

void ReadParams(const ProfileFile &file, TParam &param, const QString &defaultHozName)
{
    param.Hoz_Name = file.ReadString(kParams, kHozName, defaultHozName);
    for (const TParamKey &key : kParamKeys) {
        if (key.intField)
            param.*key.intField = ReadUsable(file, *key.range);
        else
            param.*key.doubleField = file.ReadFloat(kParams, QLatin1String(key.name), key.doubleDefault);
    }
}

void WriteParams(ProfileFile &file, const TParam &param)
{
    file.WriteString(kParams, kHozName, param.Hoz_Name);
    for (const TParamKey &key : kParamKeys) {
        if (key.intField)
            file.WriteInteger(kParams, QLatin1String(key.name), param.*key.intField);
        else
            file.WriteFloat(kParams, QLatin1String(key.name), param.*key.doubleField);
    }
}
