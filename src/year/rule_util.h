// Small helpers the year's rules share: ranged draws, a division that
// cannot trap, and what a purchase cost. Nothing here talks to the caller.
#pragma once
#include <cstdint>
#include <string>

#include "platform/random.h"

// A whole number from ALo to AHi inclusive from the random source ADraw:
// Random(AHi - ALo + 1) + ALo. When AHi <= ALo it is ALo and nothing is drawn.
int64_t RandRange(int64_t ALo, int64_t AHi, const TDraw& ADraw);

// ANumerator div ADenominator, truncating. A denominator of 0 gives 0, and
// INT64_MIN div -1 wraps instead of trapping.
int64_t DivOrZero(int64_t ANumerator, int64_t ADenominator);

// What a purchase cost, as every purchase of the year tells it.
std::string PurchaseCostLine(int64_t ACost);
