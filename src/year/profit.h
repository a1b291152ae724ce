// The yearly profit-and-loss report.
#pragma once
#include <cstdint>
#include <string>

#include "player.h"

void DoProfitLoss(TVarkandPlayer& P, int32_t AWeather, bool ACombatHappened);
// AValue in decimal, padded on the left with spaces to AWidth (never cut).
std::string RightJust(int64_t AValue, int32_t AWidth);
