// Choosing a target and the battle menu.
#pragma once
#include <cstdint>
#include <string>

#include "rules/player.h"

// True when a fight was fought (battle, joust or raid).
bool DoBattleMenu(TVarkandPlayer& APlayer, const std::string& APlayersDir,
                  const std::string& ADataDir, int64_t AAttackerArmyStarved);
// The cursing dialogue of the investment phase.
void DoCurseUser(TVarkandPlayer& P);
