// The full army battle.
#pragma once
#include <cstdint>

#include "combat/context.h"

// Rounds to the nearest whole number, a half to the even neighbour; values
// beyond the 64-bit range end at its limits.
int64_t RoundHalfEven(double AValue);

// One round's figures: AYo and AHi hold the two strengths and receive the
// round's draws, then the overrides of round AUU (later ones win).
void RoundFigures(const TVarkandStats& A, const TVarkandStats& D, int64_t AUU, int32_t AX,
                  double& Yo, double& Hi);

// False only when the attacker has no soldiers. An execution sets
// C.Executed; deleting the defender's files is left to the caller, who does
// it with the saves.
bool DoFight1(TRaidContext& C);
