// The random events, one of which strikes every year.
#pragma once
#include <cstdint>

#include "player.h"

void InitEventTable();
int32_t EventCount();
void TriggerRandomEvent(TVarkandPlayer& P);
void DisasterKill(TVarkandPlayer& P);
void RunSlaveTrader(TVarkandPlayer& P);
