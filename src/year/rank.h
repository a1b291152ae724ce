// Rank, crowning and winning the round.
#pragma once

#include "rules/player.h"
#include "ui/call.h"

// Sets the realm's rank from the realm and reports a change. Reaching rank 3
// is logged; where that wins the round, ARoundOver is set. True when this caller
// has won the round; false also when the round was won by somebody else while
// this year was played (the round is over all the same).
bool CheckRankAndWin(TCall& ACall, TVarkandPlayer& P, bool& ARoundOver);
void ShowWonBanner(TCall& ACall);

// True once the round has been won (by anybody, in any call).
bool RoundOverFlagExists(const std::string& ADataDir);
