// The yearly profit-and-loss report.
#pragma once
#include <cstdint>

#include "rules/player.h"
#include "ui/call.h"

void DoProfitLoss(TCall& ACall, TVarkandPlayer& P, int32_t AWeather, bool ACombatHappened);
