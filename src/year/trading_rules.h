// The rules of land and grain trading with the Barbarians: the year's
// prices and how much a purchase may take.
#pragma once
#include <cstdint>

#include "platform/random.h"
#include "rules/config.h"

struct TTradePrices {
  int64_t SE = 0;  // what the caller pays per unit (the Barbarians sell)
  int64_t BU = 0;  // what the caller receives per unit (the Barbarians buy)
};

// The land prices for a realm of AAcres: big landholders get worse prices,
// once above 10,000 acres and again above 50,000.
TTradePrices DrawLandPrices(int64_t AAcres, const TVarkandConfig& C, const TDraw& ADraw);
// The grain prices for a realm of ABushels, drawn in hundredths of a dollar
// and at least a dollar: big granaries get a worse buying price, once above
// 100,000 bushels and again above 150,000.
TTradePrices DrawGrainPrices(int64_t ABushels, const TVarkandConfig& C, const TDraw& ADraw);

// The range a purchase's cap is drawn from, each time the caller buys.
struct TPurchaseCapRange {
  int64_t Lo = 0;
  int64_t Hi = 0;
};
inline constexpr TPurchaseCapRange kLandCapRange{45778, 46178};
inline constexpr TPurchaseCapRange kGrainCapRange{466678, 467178};

// The most units a caller with AMoney may buy at ASE each: a draw from
// ARange, no more than the money affords, never below 0.
int64_t DrawPurchaseCap(const TPurchaseCapRange& ARange, int64_t AMoney, int64_t ASE,
                        const TDraw& ADraw);
