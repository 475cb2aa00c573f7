#pragma once
// The settings record: the calculation parameters every part of the program reads.

#include <limits>

#include <QString>

class ProfileFile;

// Defaults, the ranges the settings dialog allows, and what the program can work with at all.
// A stored value outside the dialog's range is kept as it stands (the dialog moves it to the
// nearest end of its range when the grower opens it); only a value the arithmetic cannot take
// (a tank volume or dilution of 0 or less, a precision below 0 or finer than a double holds)
// reads as the default. Every precision in between is one the display rules show as asked (the
// tank amounts included), so a hand-edited precision never blanks a result.
namespace ParamLimits {
struct IntRange {
    const char *key;
    int defaultValue;
    int min; // the settings dialog's range
    int max;
    int usableMin; // the values a stored setting may take
    int usableMax;
};
// Decimal places a double still holds: about 15 significant digits.
constexpr int MaxPrecision = 15;
constexpr int MaxCount = std::numeric_limits<int>::max();
constexpr IntRange Bak{"Bak", 1000, 100, 2000, 1, MaxCount};
constexpr IntRange Razb{"Razb", 100, 10, 300, 1, MaxCount};
constexpr IntRange Toch_Calc{"Toch_Calc", 3, 1, 5, 0, MaxPrecision};
constexpr IntRange Toch_Details{"Toch_Details", 3, 3, 5, 0, MaxPrecision};
constexpr IntRange Toch_Raspr{"Toch_Raspr", 1, 0, 3, 0, MaxPrecision};
constexpr IntRange Toch_Raspr_Micro{"Toch_Raspr_Micro", 3, 1, 5, 0, MaxPrecision};
constexpr IntRange Toch_Conversion{"Toch_Conversion", 3, 1, 5, 0, MaxPrecision};
constexpr double HCO3 = 1.0;
constexpr double HNO3A = 3.0;
constexpr double HNO3B = 30.0;
constexpr double OEDF = 0.8;
constexpr double PH = 5.7;
// The settings dialog edits each one-decimal value as a whole part from 0 to its maximum and a
// tenths digit from 0 to 9.
constexpr int HCO3_MaxWhole = 5;
constexpr int HNO3A_MaxWhole = 30;
constexpr int HNO3B_MaxWhole = 50;
constexpr int OEDF_MaxWhole = 10;
constexpr int PH_MaxWhole = 9;
} // namespace ParamLimits

class TParam
{
public:
    // A record made anywhere (a program of its own using the solver included) starts with the
    // settings' defaults: a tank volume or dilution of 0 would divide by zero.
    int Bak = ParamLimits::Bak.defaultValue;             // volume of one stock tank, litres
    int Razb = ParamLimits::Razb.defaultValue;           // dilution of the stock solution, 1:N
    int Toch_Calc = ParamLimits::Toch_Calc.defaultValue; // decimal places of the calculation table,
                                                         // objective and reduced need
    int Toch_Details = ParamLimits::Toch_Details.defaultValue; // decimal places of the details table
    int Toch_Raspr = ParamLimits::Toch_Raspr.defaultValue; // decimal places of the tank distribution
    int Toch_Raspr_Micro = ParamLimits::Toch_Raspr_Micro.defaultValue; // the same for fertilizers
                                                                       // without macro elements
    int Toch_Conversion = ParamLimits::Toch_Conversion.defaultValue; // places of the unit conversion
    double OEDF = ParamLimits::OEDF;   // kg of OEDF put into tank B
    double HNO3A = ParamLimits::HNO3A; // litres of nitric acid kept in tank A
    double HNO3B = ParamLimits::HNO3B; // most litres of nitric acid put into tank B
    double HCO3 = ParamLimits::HCO3;   // mmol/l of bicarbonate left in the solution
    double PH = ParamLimits::PH;       // default pH
    QString Hoz_Name;         // organisation name
    QString LangName;         // display name of the current language; not stored in config.ini

    bool operator==(const TParam &other) const;
    bool operator!=(const TParam &other) const { return !(*this == other); }
};

// The one settings record of the program, created at start-up and kept until exit.
extern TParam *Param;

// The section "Params" of config.ini. Reading applies the defaults to missing, unreadable and
// unusable values; writing puts the keys in their fixed order, the pH under "pH".
void ReadParams(const ProfileFile &file, TParam &param, const QString &defaultHozName);
void WriteParams(ProfileFile &file, const TParam &param);
