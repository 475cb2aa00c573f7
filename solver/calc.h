#pragma once
// The calculation record: what the main window hands the calculation window to solve.

class TCalc
{
public:
    TCalc() { Clear(); }
    void Clear() {}
};
