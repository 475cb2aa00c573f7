#include "frame/params.h"

#include "platform/ProfileFile.h"

TParam *Param = nullptr;

namespace {

const QString kParams = QStringLiteral("Params");

int ReadRanged(const ProfileFile &file, const ParamLimits::IntRange &range)
{
    const int value = file.ReadInteger(kParams, QLatin1String(range.key), range.defaultValue);
    return value < range.min || value > range.max ? range.defaultValue : value;
}

} // namespace

bool TParam::operator==(const TParam &o) const
{
    return Bak == o.Bak && Razb == o.Razb && Toch_Calc == o.Toch_Calc
        && Toch_Details == o.Toch_Details && Toch_Raspr == o.Toch_Raspr
        && Toch_Raspr_Micro == o.Toch_Raspr_Micro && Toch_Conversion == o.Toch_Conversion
        && OEDF == o.OEDF && HNO3A == o.HNO3A && HNO3B == o.HNO3B && HCO3 == o.HCO3
        && PH == o.PH && Hoz_Name == o.Hoz_Name && LangName == o.LangName;
}

void ReadParams(const ProfileFile &file, TParam &param, const QString &defaultHozName)
{
    using namespace ParamLimits;
    param.Hoz_Name = file.ReadString(kParams, QStringLiteral("Hoz_Name"), defaultHozName);
    param.HCO3 = file.ReadFloat(kParams, QStringLiteral("HCO3"), HCO3);
    param.Toch_Conversion = ReadRanged(file, Toch_Conversion);
    param.Bak = ReadRanged(file, Bak);
    param.Razb = ReadRanged(file, Razb);
    param.Toch_Calc = ReadRanged(file, Toch_Calc);
    param.Toch_Details = ReadRanged(file, Toch_Details);
    param.Toch_Raspr = ReadRanged(file, Toch_Raspr);
    param.Toch_Raspr_Micro = ReadRanged(file, Toch_Raspr_Micro);
    param.HNO3A = file.ReadFloat(kParams, QStringLiteral("HNO3A"), HNO3A);
    param.HNO3B = file.ReadFloat(kParams, QStringLiteral("HNO3B"), HNO3B);
    param.OEDF = file.ReadFloat(kParams, QStringLiteral("OEDF"), OEDF);
    param.PH = file.ReadFloat(kParams, QStringLiteral("PH"), PH);
}

void WriteParams(ProfileFile &file, const TParam &param)
{
    file.WriteString(kParams, QStringLiteral("Hoz_Name"), param.Hoz_Name);
    file.WriteFloat(kParams, QStringLiteral("HCO3"), param.HCO3);
    file.WriteInteger(kParams, QStringLiteral("Toch_Conversion"), param.Toch_Conversion);
    file.WriteInteger(kParams, QStringLiteral("Bak"), param.Bak);
    file.WriteInteger(kParams, QStringLiteral("Razb"), param.Razb);
    file.WriteInteger(kParams, QStringLiteral("Toch_Calc"), param.Toch_Calc);
    file.WriteInteger(kParams, QStringLiteral("Toch_Details"), param.Toch_Details);
    file.WriteInteger(kParams, QStringLiteral("Toch_Raspr"), param.Toch_Raspr);
    file.WriteInteger(kParams, QStringLiteral("Toch_Raspr_Micro"), param.Toch_Raspr_Micro);
    file.WriteFloat(kParams, QStringLiteral("HNO3A"), param.HNO3A);
    file.WriteFloat(kParams, QStringLiteral("HNO3B"), param.HNO3B);
    file.WriteFloat(kParams, QStringLiteral("OEDF"), param.OEDF);
    file.WriteFloat(kParams, QStringLiteral("pH"), param.PH);
}
