// The rules of the year's population change.
#pragma once
#include <cstdint>
#include <string>

#include "combat/action_rules.h"  // TShownLines
#include "platform/random.h"
#include "rules/player.h"
#include "year/year_state.h"

struct TPopulationOutcome {
  TVarkandStats Stats;            // the realm's figures after the change
  int64_t PeopleStarved = 0;      // the year's starved people, never below 0
  TShownLines Shown;              // the report below its heading
};

// Births, natural deaths, immigration and the starved of year Y, and the
// toll of a sickness curse, named ASicknessName, whose year it also counts.
TPopulationOutcome ResolvePopulation(const TVarkandPlayer& P, const TYearState& Y,
                                     const std::string& ASicknessName, const TDraw& ADraw);
