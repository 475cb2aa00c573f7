#pragma once
// The sort the solver's tables use: neighbours swap only when strictly out of order, passes
// repeat until one swaps nothing, so equal keys keep their order.

// outOfOrder(k): entries k and k + 1 must swap; swap(k) swaps them. Sorts positions first..last.
template <typename OutOfOrder, typename Swap>
void BubbleSort(int first, int last, OutOfOrder outOfOrder, Swap swap)
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int k = first; k < last; ++k) {
            if (outOfOrder(k)) {
                swap(k);
                swapped = true;
            }
        }
    }
}
