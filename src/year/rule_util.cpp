/*
 * Holds small arithmetic and text helpers that the year's rule files share.
 */
#include "year/rule_util.h"

#include "platform/text.h"

int64_t RandRange(int64_t ALo, int64_t AHi, const TDraw& ADraw) {
  if (AHi <= ALo) return ALo;
  // Asking for 40 to 75 draws Random(36) and adds 40.
  return ADraw.Random(AHi - ALo + 1) + ALo;
}

int64_t DivOrZero(int64_t ANumerator, int64_t ADenominator) {
  if (ADenominator == 0) return 0;
  if (ADenominator == -1) return static_cast<int64_t>(0 - static_cast<uint64_t>(ANumerator));
  return ANumerator / ADenominator;
}

std::string PurchaseCostLine(int64_t ACost) {
  return FormatNum("|07This purchase cost |0F%d|07 dollars.", ACost);
}
