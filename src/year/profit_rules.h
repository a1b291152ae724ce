// The rules of the yearly profit-and-loss report.
#pragma once
#include <cstdint>

#include "combat/action_rules.h"  // TShownLines
#include "platform/random.h"
#include "rules/player.h"

struct TProfitOutcome {
  int64_t Net = 0;    // the year's profit, a loss below 0
  int64_t Money = 0;  // the realm's money with it
  TShownLines Shown;  // the report below its heading
};

// The year's income and expenses of a realm with figures S in weather
// AWeather, fewer after a year with a fight.
TProfitOutcome ResolveProfitLoss(const TVarkandStats& S, int32_t AWeather, bool ACombatHappened,
                                 const TDraw& ADraw);
