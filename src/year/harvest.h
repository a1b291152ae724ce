// Harvest, feeding the people and the army, and population change.
#pragma once
#include <cstdint>
#include <string>

#include "rules/player.h"
#include "ui/call.h"
#include "year/year_state.h"

// The harvest of the year's weather; false after a revolt (no grain left to
// feed the people), which sets the year's starvation counts.
bool RunHarvest(TCall& ACall, TVarkandPlayer& P, TYearState& Y);
// Feeds a group from ABushels; returns how many units of the group starved.
int64_t DoFeedPhase(TCall& ACall, int64_t& ABushels, int64_t AUnits, int32_t AFeedPerUnit,
                    const std::string& ALabel, const std::string& AVerb);
void DoFeedPeople(TCall& ACall, TVarkandPlayer& P, TYearState& Y);
void DoFeedArmy(TCall& ACall, TVarkandPlayer& P, TYearState& Y);
void DoPopulation(TCall& ACall, TVarkandPlayer& P, TYearState& Y);
