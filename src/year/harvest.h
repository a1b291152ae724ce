// Harvest, feeding the people and the army, and population change.
#pragma once
#include <cstdint>
#include <string>

#include "player.h"

int64_t ComputeHarvest(const TVarkandPlayer& P, int32_t AWeather);
// False after a revolt (no grain left to feed the people).
bool RunHarvest();
// Returns how many units of the group starved.
int64_t DoFeedPhase(int64_t AUnits, int32_t AFeedPerUnit, const std::string& ALabel,
                    const std::string& AVerb);
void DoFeedPeople();
void DoFeedArmy();
void DoPopulation();
