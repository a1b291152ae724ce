/*
 * Draws the year's land and grain prices from the configured ranges, and the random cap on a
 * single purchase.
 */
#include "year/trading_rules.h"

#include "year/rule_util.h"

TTradePrices DrawLandPrices(int64_t AAcres, const TVarkandConfig& C, const TDraw& ADraw) {
  TTradePrices p;
  p.SE = RandRange(C.MinSPriceL, C.MaxSPriceL, ADraw);
  p.BU = RandRange(C.MinBPriceL, C.MaxBPriceL, ADraw);
  // Each threshold passed redraws the prices: the selling price between itself and the maximum,
  // the buying price between the minimum and itself. The prices can thus only get worse; 60,000
  // acres narrow them twice.
  for (int64_t threshold : {10000, 50000}) {
    if (AAcres > threshold) {
      p.SE = RandRange(p.SE, C.MaxSPriceL, ADraw);
      p.BU = RandRange(C.MinBPriceL, p.BU, ADraw);
    }
  }
  return p;
}

TTradePrices DrawGrainPrices(int64_t ABushels, const TVarkandConfig& C, const TDraw& ADraw) {
  TTradePrices p;
  p.SE = RandRange(C.MinSPriceG, C.MaxSPriceG, ADraw);
  p.BU = RandRange(C.MinBPriceG, C.MaxBPriceG, ADraw);
  for (int64_t threshold : {100000, 150000}) {
    if (ABushels > threshold) p.BU = RandRange(C.MinBPriceG, p.BU, ADraw);
  }
  // Grain prices are drawn in hundredths: 250 becomes 2, and anything under 100 is raised to 1.
  p.SE /= 100;
  p.BU /= 100;
  if (p.SE < 1) p.SE = 1;
  if (p.BU < 1) p.BU = 1;
  return p;
}

int64_t DrawPurchaseCap(const TPurchaseCapRange& ARange, int64_t AMoney, int64_t ASE,
                        const TDraw& ADraw) {
  int64_t cap = RandRange(ARange.Lo, ARange.Hi, ADraw);
  // A price of zero or less skips the money limit.
  if (ASE > 0 && AMoney / ASE < cap) cap = AMoney / ASE;
  return cap < 0 ? 0 : cap;
}
