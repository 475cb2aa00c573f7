#pragma once
// Number texts and rounding, the one place the whole program turns numbers into text and back.
//
// Growers' figures are shown, stored in settings and handed between windows as text with ','
// as the decimal separator, whatever the machine's locale says, so that files written here and
// on a Russian Windows machine read the same.

#include <QString>

// Rounds to `places` decimal places: the value divided by 10^-places, rounded to the nearest whole
// number with halves going to the even neighbour, multiplied back, all in double precision.
// (0.125 -> 0.12, 0.375 -> 0.38, 2.5 at 0 places -> 2, 0.15 at 1 place -> 0.1.)
double RoundTo(double value, int places);

// The number in general form: up to 15 significant digits, no trailing zeros, ',' as decimal
// separator; scientific form ("1,5E-7", "2E20") below 0,00001 and from 10^15 on.
QString FloatToStr(double value);

// True when `text` is a number exactly as FloatToStr writes numbers (sign, digits, ',' fraction,
// exponent). "", "-", "~", "1.5", "inf", "nan", hex and group separators are no numbers.
bool TryStrToFloat(const QString &text, double &value);
bool IsNumberText(const QString &text);
double StrToFloatDef(const QString &text, double defaultValue);

// What the grower types or pastes, as a number text: blanks (and line breaks, tabs) around it
// are ignored, and a '.' counts as the decimal separator too. Every place where a number is typed
// reads it through here.
QString GrowerText(const QString &typed);
bool TryGrowerStrToFloat(const QString &typed, double &value);
// Characters a number typed into a grid cell may have.
constexpr int kTypedNumberLength = 10;

// FloatToStr(RoundTo(value, places)).
QString RoundedText(double value, int places);

// The display rule for shown results: the value rounded to `places`; a value that rounds to zero
// gets one more decimal place at a time, up to five; a value that is zero even then shows `noValue`
// ("~" in result labels, "-" in result cells).
QString DisplayText(double value, int places, const QString &noValue);

// The place limit of the display rule.
constexpr int kMaxDisplayPlaces = 5;

// A figure of `whole` digits and `places` decimals ("0000,000"): as wide as any such figure in a
// font whose digits are of one width (as the digits of the fonts the windows use are), for sizing
// the place a figure is shown in.
QString FigureSample(int whole, int places);
