// Small helpers the year's phases share: ranged draws, reading amounts and
// keys, and laying out numbers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A whole number from ALo to AHi inclusive: Random(AHi - ALo + 1) + ALo.
// When AHi <= ALo it is ALo and nothing is drawn.
int64_t RandRange(int64_t ALo, int64_t AHi);

// Reads an amount with the digits-only editor, then writes a blank line.
std::string ReadAmount();

// Reads one key, upper-cased (ASCII), and echoes it on a line of its own.
char ReadMenuKey();

// AFormat with its "%d" replaced by AValue in decimal.
std::string FormatNum(const std::string& AFormat, int64_t AValue);

// AValue in decimal right-aligned in AWidth places; a longer number is kept whole.
std::string PadNum(int64_t AValue, size_t AWidth);

// ANumerator div ADenominator, truncating. A denominator of 0 gives 0, and
// INT64_MIN div -1 wraps instead of trapping.
int64_t DivOrZero(int64_t ANumerator, int64_t ADenominator);
