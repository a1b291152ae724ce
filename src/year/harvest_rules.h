// The rules of the harvest, the revolt and feeding.
#pragma once
#include <cstdint>
#include <string>

#include "combat/action_rules.h"  // TShownLines
#include "platform/random.h"
#include "rules/config.h"
#include "rules/player.h"

// The year's yield before curses of a realm with figures S in weather
// AWeather; a small realm that cannot feed its serfs draws a little help.
int64_t ComputeHarvest(const TVarkandStats& S, const TVarkandConfig& C, int32_t AWeather,
                       const TDraw& ADraw);

struct THarvestOutcome {
  TVarkandStats Stats;  // the realm's figures after the harvest (and a revolt)
  int64_t Yield = 0;    // what was harvested, after the harvest curse
  // No grain left: the realm revolted, and nobody is asked to feed.
  bool Revolted = false;
  int64_t PeopleStarved = 0;  // the revolt's starved, 0 without one
  int64_t ArmyStarved = 0;
  TShownLines Shown;
};

// The harvest of realm P in weather AWeather: the yield, the harvest curse
// (named ACurseName) and its year, and the revolt of a realm without grain.
THarvestOutcome ResolveHarvest(const TVarkandPlayer& P, const TVarkandConfig& C, int32_t AWeather,
                               const std::string& ACurseName, const TDraw& ADraw);

// What a group needs from the granary and what the caller is offered to
// give: the need, or all there is when that is less.
struct TFeedNeed {
  int64_t Required = 0;
  int64_t Suggested = 0;
};
TFeedNeed FeedNeedOf(int64_t ABushels, int64_t AUnits, int32_t AFeedPerUnit);

// How many units of a group starve when AGiven bushels of their need
// ARequired are given; a group that needs no grain per head has nobody
// starving.
int64_t StarvedBy(const TFeedNeed& ANeed, int64_t AGiven, int32_t AFeedPerUnit);
