// The full army battle.
#pragma once
#include <cstdint>

#include "combat/context.h"

// Rounds to the nearest whole number, a half to the even neighbour; values
// beyond the 64-bit range end at its limits.
int64_t RoundHalfEven(double AValue);

// False only when the attacker has no soldiers. An execution sets
// C.Executed; deleting the defender's files is left to the caller, who does
// it with the saves.
bool DoFight1(TRaidContext& C);
