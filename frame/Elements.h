#pragma once
// The elements a feed solution is made of, in the one order every grid, table column, statement,
// chart and calculation of the program uses: the macro elements HCO3 .. Mg, in mmol/l, then the
// micro elements Fe .. Mo, in mg/l. Element e is kElements[e]; as the grower and the fertilizer
// table count them, e runs from 1, and index 0 is unused.

#include <QStringList>

constexpr int kElementCount = 14;
constexpr int kMacroCount = 8;

// What an element is in the solution: the bicarbonate the acid takes away, an anion or a cation
// of the ion sums, or a micro element.
enum class TElementKind { Bicarbonate, Anion, Cation, Micro };

struct TElement {
    const char *symbol; // as headings, the chart and the calculation window show it
    const char *column; // its column in t_level or t_micro, in t_water and in t_fert
    TElementKind kind;
    // What one mmol/l counts in its ion sum (anions and cations; the bicarbonate counts with the
    // anions).
    int charge;
    // Milligrams per millimole for a macro element (NO3 and NH4 counted as nitrogen), milligrams
    // per micromole for a micro element.
    double molarMass;
    // Its bar in the main window's chart, and its heading over the grids' columns (0x00BBGGRR).
    unsigned int chartColor;
    unsigned int headingColor;
};

inline constexpr TElement kElements[kElementCount + 1] = {
    {"", "", TElementKind::Bicarbonate, 0, 0.0, 0x000000, 0x000000},
    {"HCO3", "HCO3", TElementKind::Bicarbonate, 1, 61.017329, 0x4488FF, 0x000000},
    {"NO3", "NO3", TElementKind::Anion, 1, 14.006747, 0x008000, 0x6200C4},
    {"P", "P", TElementKind::Anion, 1, 30.973763, 0xFFFF00, 0x6200C4},
    {"S", "S", TElementKind::Anion, 2, 32.066601, 0x000080, 0x6200C4},
    {"NH4", "NH4", TElementKind::Cation, 1, 14.006747, 0x00FFFF, 0x800000},
    {"K", "K", TElementKind::Cation, 1, 39.098309, 0xFF0000, 0x800000},
    {"Ca", "CA", TElementKind::Cation, 2, 40.0784, 0x0000FF, 0x800000},
    {"Mg", "MG", TElementKind::Cation, 2, 24.305059, 0x00FF00, 0x800000},
    {"Fe", "FE", TElementKind::Micro, 0, 0.055847301, 0x00FFFF, 0x808000},
    {"Mn", "MN", TElementKind::Micro, 0, 0.054938049, 0xFF0000, 0x808000},
    {"Zn", "ZN", TElementKind::Micro, 0, 0.065391998, 0x0000FF, 0x808000},
    {"B", "B", TElementKind::Micro, 0, 0.0108115, 0x008000, 0x808000},
    {"Cu", "CU", TElementKind::Micro, 0, 0.063546299, 0xFFFFFF, 0x808000},
    {"Mo", "MO", TElementKind::Micro, 0, 0.095941002, 0xFFFF00, 0x808000},
};

// Where the micro elements begin, and how many there are.
constexpr int kFirstMicro = kMacroCount + 1;
constexpr int kMicroCount = kElementCount - kMacroCount;

// The symbols of the elements `first` to `last`, in element order.
inline QStringList ElementSymbols(int first, int last)
{
    QStringList symbols;
    for (int e = first; e <= last; ++e)
        symbols << QLatin1String(kElements[e].symbol);
    return symbols;
}

// Every amount the grower types (an element's level or analysis, a water EC) stays below this.
constexpr double kMaxAmount = 10000.0;
