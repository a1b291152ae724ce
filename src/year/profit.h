// The yearly profit-and-loss report.
#pragma once
#include <cstdint>

#include "rules/player.h"

void DoProfitLoss(TVarkandPlayer& P, int32_t AWeather, bool ACombatHappened);
