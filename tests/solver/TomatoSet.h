#pragma once
// A greenhouse tomato feed on rockwool: fourteen common fertilizers and acids with their usual
// compositions, and what they must add to a bicarbonate-rich well water.

#include "tests/solver/SolverFixtures.h"

namespace fx {

inline QVector<Fert> TomatoFerts()
{
    // Columns beyond the composition: EC per g/l, price per kg (per litre for a liquid), tank.
    auto extra = [](Fert f, const char *siemens, const char *price, const char *bak) {
        return f.set(colSiemens, QString::fromLatin1(siemens))
            .set(colPrice, QString::fromLatin1(price))
            .set(colBak, QString::fromLatin1(bak));
    };
    return {
        // 5Ca(NO3)2.NH4NO3.10H2O, counted per mmol of Ca.
        extra(Fert("Кальциевая селитра").mmol("216,1").el(NO3, "2,2").el(NH4, "0,2").el(Ca, "1"),
              "1,2", "45", "1"),
        extra(Fert("Калийная селитра").mmol("101,1").el(NO3, "1").el(K, "1"), "1,3", "120", ""),
        extra(Fert("Монокалийфосфат").mmol("136,1").el(P, "1").el(K, "1"), "0,7", "200", "2"),
        extra(Fert("Сульфат калия").mmol("174,3").el(S, "1").el(K, "2"), "1,5", "90", "2"),
        extra(Fert("Сульфат магния").mmol("246,5").el(S, "1").el(Mg, "1"), "0,6", "40", "2"),
        extra(Fert("Нитрат магния").mmol("256,4").el(NO3, "2").el(Mg, "1"), "0,9", "80", ""),
        extra(Fert("Аммиачная селитра").mmol("80,04").el(NO3, "1").el(NH4, "1"), "1,6", "30", ""),
        // Acids: composition of the pure acid in percent, concentration and density of the product.
        extra(Fert("Азотная кислота 60%").percent("60").set(colPlotnost, "1,37").el(HCO3, "1,6")
                  .el(NO3, "22,2"),
              "", "60", ""),
        extra(Fert("Ортофосфорная кислота 75%").percent("75").set(colPlotnost, "1,58")
                  .el(HCO3, "3,1").el(P, "31,6"),
              "", "150", "2"),
        extra(Fert("Хелат железа ДТПА 6%").percent("100").el(Fe, "6"), "", "900", "1"),
        extra(Fert("Сульфат марганца").percent("100").el(S, "19").el(Mn, "32,5"), "", "250", "2"),
        extra(Fert("Сульфат цинка").percent("100").el(S, "11,1").el(Zn, "22,7"), "", "200", "2"),
        extra(Fert("Бура").percent("100").el(B, "11,3"), "", "120", "2"),
        extra(Fert("Молибдат натрия").percent("100").el(Mo, "39,6"), "", "3000", "2"),
    };
}

// What the fertilizers must add, mmol/l and mg/l: a tomato feed of NO3 23, NH4 1,2, P 1,5, S 4,4,
// K 9,5, Ca 5,4, Mg 2,4 over a water with HCO3 4 (0,5 kept), NO3 0,5, S 1,2, Ca 1, Mg 0,4;
// micro elements Fe 0,84, Mn 0,55, Zn 0,33, B 0,32, Mo 0,05 mg/l.
inline void TomatoNeed(TCalc &calc)
{
    SetNeed(calc, {{HCO3, 3.5}, {NO3, 22.5}, {P, 1.5}, {S, 3.2}, {NH4, 1.2}, {K, 9.5},
                   {Ca, 4.4}, {Mg, 2.0}, {Fe, 0.84}, {Mn, 0.55}, {Zn, 0.33}, {B, 0.32},
                   {Mo, 0.05}});
}

} // namespace fx
